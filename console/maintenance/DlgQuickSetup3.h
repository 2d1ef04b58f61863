// Quick Setup, step 3: the extension numbers and names of jacks 1 to 8, in a grid. A number is
// chosen from the free numbers of the plan; a number given to one of the first eight jacks is
// taken from the first later jack (9 to 24) that had it, which gets a free number instead.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "console/maintenance/DlgQuickSetupPage.h"

class CGridCtrlEx;

class CDlgQuickSetup3 : public CDlgQuickSetupPage {
 public:
  static constexpr UINT kTemplateId = 225;
  static constexpr int kNumbering = 1021;
  static constexpr int kGrid = 100;
  static constexpr int kRows = 8;
  static constexpr int kNumberColumn = 1;
  static constexpr int kNameColumn = 2;
  static constexpr int kNameLength = 10;
  static constexpr int kHelpId = 4212;
  static constexpr int kSitePlans = 0x40;

  explicit CDlgQuickSetup3(CClsQuickSetup& setup);
  ~CDlgQuickSetup3() override;
  int IsExtensionsOn() const { return m_numbering; }

  // The first candidate, in list order, that no extension of the work copy holds; 0 when none.
  int FirstFreeNumber() const;
  // The core rule: row 1 to 8 gets number v.
  void AssignNumber(int row, int v);
  const std::vector<int>& Candidates() const { return m_candidates; }
  CGridCtrlEx* Grid() const { return m_grid.get(); }

  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 protected:
  std::span<const SPageText> Texts() const override;
  int Heading() const override { return kNumbering; }
  void OnBack() override;
  void OnNext() override;

 private:
  void MakeGrid();
  void ShowBox();
  void RefreshNumberChoices();
  void ResolveDuplicateNumber(int row, int number);
  int NumberOf(int extension) const;
  // False (after the message, the cell focused) when a number cell holds no free number of the
  // plan: the page stays.
  bool CheckNumbers();
  bool StoreGrid();

  int m_numbering = 1;
  std::vector<int> m_candidates;
  std::array<std::string, kRows> m_names;
  SPlanRecord m_plan;
  std::unique_ptr<CGridCtrlEx> m_grid;
};
