// TRS > Denied Codes: the dialling prefixes denied to TRS classes 2 to 5, twenty per class, as
// the four code columns of one grid.
#pragma once

#include "console/shell/ViewFormBase.h"

class CViewTRSDeniedCode : public CViewFormBase {
 public:
  static constexpr int kScreenId = 502;
  // One item per class: 20 entries of 12 bytes, a code of up to 11 characters stored padded with
  // "x" to 11 (an empty entry is zeros), then a byte the console never changes.
  static constexpr DWORD kItemCodes[] = {0x1000012E, 0x1000012F, 0x10000130, 0x10000131};
  static constexpr int kCodes = 20;
  static constexpr int kEntrySize = 12;
  static constexpr int kCodeLength = 11;

  CViewTRSDeniedCode() : CViewFormBase(141) {}
  const SScreenSpec* GetScreenSpec() const override;

  DECLARE_DYNCREATE(CViewTRSDeniedCode)
};
