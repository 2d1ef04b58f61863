// Quick Setup, step 4: for each of CO lines 1 to 3, whether it rings jacks 1 to 8 or one chosen
// jack; Next fills the nine ringing items of the work copy.
#pragma once

#include <array>

#include "console/maintenance/DlgQuickSetupPage.h"

class CDlgQuickSetup4 : public CDlgQuickSetupPage {
 public:
  static constexpr UINT kTemplateId = 134;
  static constexpr std::array<int, 3> kBoxes = {1059, 1060, 1061};
  static constexpr std::array<int, 3> kLists = {1023, 1025, 1027};
  static constexpr int kHelpId = 4213;

  explicit CDlgQuickSetup4(CClsQuickSetup& setup);
  // 1 when a set box holds a list position other than the first: only then are the nine ringing
  // items written.
  int HasRingingChoice() const;

  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 protected:
  std::span<const SPageText> Texts() const override;
  int Heading() const override { return 1256; }
  void OnBack() override;
  void OnNext() override;

 private:
  void Take();
  void EnableLists();

  std::array<int, 3> m_boxes{1, 1, 1};
  std::array<int, 3> m_positions{};
};
