// ARS > Route Plan: the four route plans of automatic route selection, one at a time on a tab
// strip: two columns of 80 dialled codes, the outside line group the plan takes, the digits it
// removes and the number it adds, and (not on model 14) three authorisation codes with their
// itemised bill boxes and the order in which the codes are sent.
#pragma once

#include "console/shell/ViewFormBase.h"

class CViewARSRoutePlan : public CViewFormBase {
 public:
  static constexpr int kScreenId = 602;
  static constexpr UINT kTemplateId = 166;
  static constexpr int kPlans = 4;
  // Per plan p (from 0) two code columns: 80 entries of 8 bytes, a code of up to 7 characters
  // stored padded with "x" to 7 (an empty entry is zeros), byte 7 never changed.
  static constexpr DWORD ItemCodes(int plan, int column) { return 0x1000015F + static_cast<DWORD>(4 * column + plan); }
  static constexpr DWORD kItemLineGroup = 0x1000016C;     // 32-bit per plan: 0 none, 1 to 3 the group
  static constexpr DWORD kItemRemovedDigits = 0x10000168; // 32-bit per plan: 0 to 9
  static constexpr DWORD kItemAddedNumber = 0x10000169;   // 20 bytes per plan
  // Per plan 8 entries of 20 bytes, a code of up to 19 characters in the first three; and 8 words,
  // the itemised bill box of the first three (1 on). The rest is kept as read.
  static constexpr DWORD ItemAuthCodes(int plan) { return 0x1000017D + static_cast<DWORD>(plan); }
  static constexpr DWORD ItemAuthChecks(int plan) { return 0x10000181 + static_cast<DWORD>(plan); }
  static constexpr DWORD kItemSequence = 0x10000186;      // 32-bit per plan: 0 or 1
  static constexpr int kTabs = 1075;
  static constexpr int kModelNoAuthorisation = 14;

  // Controls of plan p (from 0).
  static constexpr int CodeGrid(int plan) { return 100 + 2 * plan; }
  static constexpr int AuthGrid(int plan) { return 101 + 2 * plan; }
  static constexpr int LineGroup(int plan) { return 1259 + 4 * plan; }
  static constexpr int RemovedDigits(int plan) { return 1260 + 4 * plan; }
  static constexpr int AddedNumber(int plan) { return 1261 + 4 * plan; }
  static constexpr int Sequence(int plan) { return 1262 + 4 * plan; }

  CViewARSRoutePlan() : CViewFormBase(kTemplateId) {}
  const SScreenSpec* GetScreenSpec() const override;

 protected:
  // Rows copied in a code grid go to the code grids of every plan, those of an authorisation
  // grid to the authorisation grids.
  bool GridsShareRows(const CGridCtrlEx& from, const CGridCtrlEx& to) const override;
  // The controls of plan 1 asked for name the same control of the plan shown.
  int FocusRequestedControl(int id, bool atLoad) override;

  DECLARE_DYNCREATE(CViewARSRoutePlan)
};
