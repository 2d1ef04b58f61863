// The logon dialog (144): the programmer code sets the level; it starts offline, opens the
// file named on the command line, or connects to the PBX at once.
#pragma once

#include "console/connect/DlgConnectBase.h"

class CDlgLogon : public CDlgConnectBase {
 public:
  static constexpr UINT kTemplateId = 144;
  static constexpr int kCodeLabel = 1063, kGroup = 1064, kConnect = 1065, kCode = 1066;

  explicit CDlgLogon(CWnd* parent = nullptr);
  // 0 or 1 stored and 0 returned; other values store 0 and are returned.
  int SetOpenFileMode(int mode);
  int GetOpenFileMode() const { return m_openFileMode; }
  // 2 user code, else 1 installer code (when not empty), else 0.
  int CheckProgrammerCode(const std::string& code) const;
  bool IsExpanded() const { return m_expanded; }

  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnHelpInfo(HELPINFO* info) override;
  // Besides the keys under a running request, a key press is dropped while the window manager
  // lists any open dialog.
  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  void UpdateOk() override;
  void OnConnectOutcome(int outcome) override;
  void ShowConnectPart(bool expand);
  void OnConnectCheck();
  void OnHelpButton();
  DECLARE_MESSAGE_MAP()

 private:
  int m_openFileMode = 0;
  int m_fullWidth = 0;
  int m_fullHeight = 0;
  int m_collapsedHeight = 0;
  bool m_expanded = true;
};
