// The PBX reset: an invisible modal dialog that sends the reset request, waits for the PBX's
// answer with the keys swallowed, and ends the connection after it. Kind 0 is the normal reset,
// 1 the reset to default (both report their failures and return the console to idle), 16 the
// reset between the steps of a software install (silent; the install handles what follows).
#pragma once

#include <string>

#include "console/maintenance/DlgMaintenanceBase.h"

class CDlgSystemReset : public CDlgMaintenanceBase {
 public:
  static constexpr UINT kTemplateId = 101;

  explicit CDlgSystemReset(CWnd* parent = nullptr);
  void SetModeField(int type) { m_type = type; }
  // True when the PBX acknowledged the reset; false for every other end.
  bool RunModal();
  // The result code of the reset answer; 0 when the request was refused.
  int GetResult() const { return m_result; }

  BOOL OnInitDialog() override;

 protected:
  LRESULT OnResetAnswer(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  bool Reports() const { return m_type == 0 || m_type == 1; }
  void Disconnect();

  int m_type = 0;
  int m_result = 0;
  std::string m_failureText;
};
