// ARS > Itemised Bill Codes: the itemised bill code (up to three characters) of jacks 1 to 8, the
// rows labelled by the jacks' extensions. A change is saved only when all eight codes are there.
#pragma once

#include "console/shell/JackTable.h"
#include "console/shell/ViewFormBase.h"

class CViewARSItemisedBill : public CViewFormBase {
 public:
  static constexpr int kScreenId = 603;
  // 24 entries of 4 bytes: the code in bytes 0 to 2 (zeros after a shorter one), then a byte the
  // console never changes; the screen edits the entries of jacks 1 to 8.
  static constexpr DWORD kItemCodes = 0x10000185;

  CViewARSItemisedBill();
  const SScreenSpec* GetScreenSpec() const override { return &m_spec; }

 private:
  CJackTable m_table;
  SScreenSpec m_spec;

  DECLARE_DYNCREATE(CViewARSItemisedBill)
};
