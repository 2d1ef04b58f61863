// TRS > Exception Codes: four tables of twenty codes that a class's denied codes let through,
// one grid per table side by side; a copied row may go to any of the four.
#pragma once

#include "console/shell/ViewFormBase.h"

class CViewTRSExceptionCode : public CViewFormBase {
 public:
  static constexpr int kScreenId = 503;
  // 80 entries of 12 bytes, tables 1 to 4 one after the other: a code of up to 11 characters
  // stored padded with "x" to 11 (an empty entry is zeros), then a byte the console never changes.
  static constexpr DWORD kItem = 0x10000132;
  static constexpr int kTables = 4;
  static constexpr int kCodes = 20;  // per table
  static constexpr int kEntrySize = 12;
  static constexpr int kCodeLength = 11;

  CViewTRSExceptionCode() : CViewFormBase(141) {}
  const SScreenSpec* GetScreenSpec() const override;

 protected:
  bool GridsShareRows() const override { return true; }

  DECLARE_DYNCREATE(CViewTRSExceptionCode)
};
