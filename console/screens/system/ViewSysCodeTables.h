// The System screens that edit a table of codes: carrier excepted codes (108), account codes
// (105) and automatic pause insertion codes (109). Each is the shape of its table; the account
// codes add their one check (a code is empty or has all four digits).
#pragma once

#include "console/shell/CodeTableSpec.h"
#include "console/shell/ViewFormBase.h"

namespace sys_screens {

// Twenty codes of up to ten characters (digits, "*", "#", "x") in 12-byte slots.
inline constexpr SCodeTableShape kCarrierShape = {
    .screenId = 108, .moduleCode = 0x95, .item = 0x1000012C, .codes = 20, .slotSize = 12, .codeLength = 10,
    .filter = 0x01D, .firstLeft = 10, .firstRight = 135, .step = 127, .width = 125, .labelWidth = 30,
    .codeWidth = 88, .designSize = {467, 297}, .siteLoad = 0x02, .siteSave = 0x03, .invalidInputMessage = 0x01};

// Fifty account codes of four digits in 4-byte slots.
inline constexpr SCodeTableShape kAccountShape = {
    .screenId = 105, .moduleCode = 0x93, .item = 0x10000136, .codes = 50, .slotSize = 4, .codeLength = 4,
    .filter = 0x001, .firstLeft = 10, .firstRight = 100, .step = 91, .width = 90, .labelWidth = 30,
    .codeWidth = 55, .designSize = {483, 285}, .siteLoad = 0x03, .siteSave = 0x04, .invalidInputMessage = 0x02};

// Forty codes of up to eleven digits in 12-byte slots.
inline constexpr SCodeTableShape kAutomaticShape = {
    .screenId = 109, .moduleCode = 0x94, .item = 0x10000137, .codes = 40, .slotSize = 12, .codeLength = 11,
    .filter = 0x001, .firstLeft = 10, .firstRight = 142, .step = 132, .width = 132, .labelWidth = 30,
    .codeWidth = 95, .designSize = {555, 294}, .siteLoad = 0x02, .siteSave = 0x03, .invalidInputMessage = 0x01};

}  // namespace sys_screens

class CViewSysCarrier : public CViewFormBase {
 public:
  CViewSysCarrier() : CViewFormBase(141) {}
  const SScreenSpec* GetScreenSpec() const override { return &TCodeTableSpec<sys_screens::kCarrierShape>::spec; }

 protected:
  bool GridsShareRows() const override { return true; }
  DECLARE_DYNCREATE(CViewSysCarrier)
};

class CViewSysAutomatic : public CViewFormBase {
 public:
  CViewSysAutomatic() : CViewFormBase(141) {}
  const SScreenSpec* GetScreenSpec() const override { return &TCodeTableSpec<sys_screens::kAutomaticShape>::spec; }

 protected:
  bool GridsShareRows() const override { return true; }
  DECLARE_DYNCREATE(CViewSysAutomatic)
};

class CViewSysAccountCodes : public CViewFormBase {
 public:
  CViewSysAccountCodes() : CViewFormBase(141) {}
  const SScreenSpec* GetScreenSpec() const override { return &TCodeTableSpec<sys_screens::kAccountShape>::spec; }

 protected:
  bool GridsShareRows() const override { return true; }
  // The first code (in slot order) of one to three digits fails: its cell takes the focus.
  int ValidateScreenData(int& failedControl) override;
  void ReportInvalidData(int rule) override;
  DECLARE_DYNCREATE(CViewSysAccountCodes)
};
