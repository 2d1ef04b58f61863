// The programmer code change dialog (1): a new code for the installer or the user level.
#pragma once

#include <memory>
#include <string>

#include "platform/ui/Dialog.h"

class CDlgProgrammerCode : public CDialog {
 public:
  static constexpr UINT kTemplateId = 1;
  static constexpr int kCode = 1002, kAgain = 1003, kCodeLabel = 1004, kAgainLabel = 1005, kHelp = 1012;

  explicit CDlgProgrammerCode(CWnd* parent = nullptr) : CDialog(kTemplateId, parent) {}
  // 1 installer, 0 user.
  void SetLevel(int level) { m_level = level; }

  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnHelpInfo(HELPINFO* info) override;
  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  void OnHelpButton();
  DECLARE_MESSAGE_MAP()

 private:
  int m_level = 1;
  std::string m_userCode;
  std::string m_installerCode;
  std::unique_ptr<CFont> m_font;
};
