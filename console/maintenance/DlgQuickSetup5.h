// Quick Setup, step 5: the PBX's date and time and its new system password (typed twice, 4 to 7
// digits); Finish takes them into the work copy and ends the wizard's pages.
#pragma once

#include <string>

#include "console/maintenance/DlgQuickSetupPage.h"
#include "console/shell/Time12.h"

class CEditCtrlEx;

class CDlgQuickSetup5 : public CDlgQuickSetupPage {
 public:
  static constexpr UINT kTemplateId = 135;
  static constexpr int kDate = 1039;
  static constexpr int kTime = 1040;
  static constexpr int kHalfDay = 1082;
  static constexpr int kPassword = 1042;
  static constexpr int kRepeat = 1044;
  static constexpr int kFinishButton = 1046;
  static constexpr int kHelpId = 4214;
  static constexpr int kPasswordLength = 7;
  static constexpr int kPasswordLeast = 4;

  explicit CDlgQuickSetup5(CClsQuickSetup& setup);
  ~CDlgQuickSetup5() override;

  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 protected:
  std::span<const SPageText> Texts() const override;
  void OnBack() override;

 private:
  void Take();
  void OnFinishButton();

  bool m_shown = false;  // the pickers were set from the PC's clock once
  SYSTEMTIME m_date{};
  SYSTEMTIME m_time{};
  int m_halfDay = 0;
  STime12 m_time12;  // the time taken from the picker and the half of the day
  std::string m_password;
  std::string m_repeat;
  std::unique_ptr<CEditCtrlEx> m_passwordEdit;
  std::unique_ptr<CEditCtrlEx> m_repeatEdit;
  std::unique_ptr<CFont> m_dateFont;
};
