// The connect and disconnect dialog (221): connects interactively (mode 1), disconnects
// (mode 2) or reconnects silently with the last connection's request (mode 0).
#pragma once

#include "console/connect/DlgConnectBase.h"

class CDlgLoginPBX : public CDlgConnectBase {
 public:
  static constexpr UINT kTemplateId = 221;

  explicit CDlgLoginPBX(CWnd* parent = nullptr);
  // 0, 1 or 2 stored and 0 returned; other values store 1 and are returned.
  int SetMode(int mode);
  int GetMode() const { return m_mode; }
  // The result code of the last silent reconnect's answer (-1 when none arrived).
  int GetConnectResult() const { return m_connectResult; }
  // The silent reconnect logs on with the factory password while data is restored after a
  // software install, else with the last connection's; `other` takes the other one of the two
  // (the software install asks for it when the PBX refused the first).
  void SetOtherPassword(bool other) { m_otherPassword = other; }

  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnHelpInfo(HELPINFO* info) override;

 protected:
  void OnConnectOutcome(int outcome) override;
  LRESULT OnAnswer(WPARAM wParam, LPARAM lParam);
  void OnHelpButton();
  void OnTimer(UINT_PTR id) override;
  DECLARE_MESSAGE_MAP()

 private:
  void Reconnect();

  int m_mode = 1;
  int m_connectResult = -1;
  bool m_silentRunning = false;
  bool m_otherPassword = false;
};
