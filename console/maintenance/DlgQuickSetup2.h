// Quick Setup, step 2: the operator, the operator / CO line access digits and the numbering
// plan; the 24 extension numbers follow the plan's first default number from the default plans.
#pragma once

#include <array>

#include "console/maintenance/DlgQuickSetupPage.h"

class CDlgQuickSetup2 : public CDlgQuickSetupPage {
 public:
  static constexpr UINT kTemplateId = 226;
  static constexpr int kNumbering = 1013;
  static constexpr int kOperatorList = 1015;
  static constexpr int kLocalAccessList = 1017;
  static constexpr int kPlanList = 1019;
  static constexpr int kHelpId = 4211;
  static constexpr int kSitePlans = 0x3F;

  explicit CDlgQuickSetup2(CClsQuickSetup& setup);
  void SetBackEnabled(int enabled) { m_backEnabled = enabled; }
  int IsNumberingOn() const { return m_numbering; }
  // Writes plan `plan`'s numbers S, S + 1, ... S + 23 into the 24 number fields of both copies
  // (S the first default number of plan 1, 2, or 3 for any other plan number).
  void FillExtensionNumbers(int plan);

  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 protected:
  std::span<const SPageText> Texts() const override;
  int Heading() const override { return kNumbering; }
  void OnBack() override;
  void OnNext() override;

 private:
  void EnableLists();
  void Store();

  int m_backEnabled = 1;
  int m_numbering = 1;
  int m_operator;     // remembered list positions
  int m_localAccess;
  int m_plan;         // the plan number less 1
  std::array<int, 3> m_firstNumbers{};  // plans 1 to 3
};
