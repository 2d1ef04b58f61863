// System > Numbering Plan: the plan in force (1 to 3), the numbers and names of jacks 1 to 8,
// the second numbering plan and the operator digit assignment. A plan change gives jacks 1 to 8
// the plan's default numbers; whenever the plan or a number of jacks 1 to 8 differs from what
// was read, jacks 9 to 24 (not shown) get free numbers of the plan's range. The ranges come from
// the default plans file of the install folder; without it the screen does not open.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "console/core/DefaultPlans.h"
#include "console/shell/ViewFormBase.h"

class CViewSysNumberingPlan : public CViewFormBase {
 public:
  static constexpr DWORD kItemNumbers = 0x10000009;
  static constexpr DWORD kItemNames = 0x1000025C;
  static constexpr DWORD kItemSecondNames = 0x10000268;
  static constexpr DWORD kItemOperator = 0x10000079;
  static constexpr DWORD kItemSecondPlan = 0x1000000C;
  static constexpr int kShownJacks = 8;
  static constexpr int kSecondPlanEntries = 10;
  // Failure kinds of the second-plan check.
  static constexpr int kBadFirst = 4;
  static constexpr int kBracketOpen = 8;

  CViewSysNumberingPlan();
  const SScreenSpec* GetScreenSpec() const override { return &m_spec; }
  void OnOK() override;
  void OnApply() override;
  void OnCancel() override;

  // The numbers jack j's cell offers (j 1 to 8).
  const std::vector<std::string>& OfferedNumbers(int jack) const { return m_offered[static_cast<std::size_t>(jack - 1)]; }
  // Whether models 2 and 23 (second names) apply.
  bool HasSecondNames() const { return m_secondNames; }

 protected:
  void OnScreenBuilt() override;
  bool AcceptLoadedItems() override;
  void OnFilled() override;
  void OnCollected() override;
  void OnSaved(const CItemBuffer& previous) override;
  void OnGridNotify(CGridCtrlEx& grid, UINT code, int row, int col) override;
  int FocusRequestedControl(int id, bool atLoad) override;
  void OnPlanChange();
  void OnOperatorChange();

 private:
  void PlaceControls();
  static int ShownPlan(int plan);
  void FillPlanCombo();
  void ShowPlan(int plan);
  void SetNumberLists();
  int SelectedPlan() const;
  const SPlanRecord& Record(int plan) const { return m_records[static_cast<std::size_t>(ClampPlan(plan) - 1)]; }

  SScreenSpec m_spec;
  int m_model = 0;
  bool m_secondNames = false;
  PlanRecords m_records{};
  int m_planFileResult = 0;
  std::array<std::vector<std::string>, kShownJacks> m_offered;
  std::array<std::string, kShownJacks> m_shownNumber;  // each number cell's number before an edit
  bool m_operatorPicked = false;  // an entry of the operator list was chosen since the load

  DECLARE_MESSAGE_MAP()
  DECLARE_DYNCREATE(CViewSysNumberingPlan)
};
