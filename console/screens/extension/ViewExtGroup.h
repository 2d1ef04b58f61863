// Extension > Extension Group: the group (1 to 8) of each of jacks 1 to 8, and per group its
// extension hunting, hunting kind and call pickup. A group's kind cell is greyed (and keeps its
// value) while its hunting is off. Group changes are broadcast after a save; the patch record of
// the system main screen's port change reaches the groups and the hunting items.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "console/screens/extension/ExtItems.h"
#include "console/shell/ViewFormBase.h"

class CViewExtGroup : public CViewFormBase {
 public:
  static constexpr int kScreenId = 206;
  static constexpr DWORD kItemGroups = kItemExtGroups;
  static constexpr DWORD kItemHunting = 0x10000064;
  static constexpr DWORD kItemHuntingKind = 0x10000065;
  static constexpr DWORD kItemPickup = 0x1000007F;
  static constexpr int kJackGrid = 101;
  static constexpr int kGroupGrid = 103;

  CViewExtGroup();
  // Its declaration by the model (one model has no call pickup).
  const SScreenSpec* GetScreenSpec() const override;
  void OnInitialUpdate() override;

  // Column 2 of a group's row: the kind list while hunting is on, a grey plain cell otherwise.
  void ShowKindCell(int group) { ShowCellSwitches(GetGrid(kGroupGrid), group + 1); }

 protected:
  // 100, 110 to 112: their cells; 112 on a model without pickup only empties the note line;
  // any other id the jacks' grid with note key 100.
  int FocusRequestedControl(int fieldId, bool atLoad) override;
  void OnScreenBuilt() override;
  void OnFilled() override;
  void OnCollecting() override;
  void OnItemChange(const SItemChange& change) override;

 private:
  int m_model = 0;

  DECLARE_DYNCREATE(CViewExtGroup)
};
