// The PBX reset dialog.
#include "console/maintenance/DlgSystemReset.h"

#include "comm/ClsCommunication.h"
#include "console/core/AppTexts.h"
#include "console/maintenance/ClsMaintenanceHost.h"

BEGIN_MESSAGE_MAP(CDlgSystemReset, CDlgMaintenanceBase)
  ON_MESSAGE(WM_COMM_RESET_ANSWER, &CDlgSystemReset::OnResetAnswer)
END_MESSAGE_MAP()

namespace {
constexpr int kRefused = 145;  // the PBX refused the reset
constexpr int kNoAnswer = 150;
}  // namespace

CDlgSystemReset::CDlgSystemReset(CWnd* parent) : CDlgMaintenanceBase(kTemplateId, parent) {}

bool CDlgSystemReset::RunModal() {
  SetInvisible(TRUE);
  return DoModal() == kMaintDone;
}

// Without the disconnect frame: the PBX restarts, nothing is there to take it. Kinds 0 and 1
// return the console to idle; the install keeps its own mode.
void CDlgSystemReset::Disconnect() {
  CClsMaintenanceHost* host = Host();
  host->GetCommunication().DemandDisConnect(m_hWnd, 0);
  if (Reports()) host->SetMode(2);
}

BOOL CDlgSystemReset::OnInitDialog() {
  CDlgMaintenanceBase::OnInitDialog();
  ShowWindow(SW_HIDE);
  m_failureText = m_type == 0 ? AppText(12503) : m_type == 1 ? AppText(12507) : std::string();
  CClsMaintenanceHost* host = Host();
  m_busy = true;
  if (host != nullptr && host->GetCommunication().DemandReset(m_hWnd, m_type)) return TRUE;
  m_busy = false;
  m_result = 0;
  if (host != nullptr) {
    host->GetCommunication().CommWinHandleClear();
    if (Reports()) {
      // Not connected, or another request runs: the connection is ended and the console goes
      // back to idle, so that it does not stay online without a link.
      Disconnect();
      Message(16, 0, m_failureText, CodeOf("00%02d4A01", 175));
    }
  }
  EndDialog(kMaintCommFailed);
  return TRUE;
}

LRESULT CDlgSystemReset::OnResetAnswer(WPARAM, LPARAM) {
  if (!m_busy) return 0;  // a late answer after the end
  m_busy = false;
  CClsCommunication& comm = Host()->GetCommunication();
  comm.CommWinHandleClear();
  int result = 0;
  comm.AnswerReset(result);
  m_result = result;
  if (result == 0) {
    Disconnect();
    EndDialog(kMaintDone);
  } else if (result == kRefused) {
    if (Reports()) Message(16, 0, m_failureText, CodeOf("00%02d4A03", result));
    EndDialog(kMaintFailed);
  } else if (result == kNoAnswer || result == COMM_ERR_COMMUNICATION) {
    if (Reports()) {
      Disconnect();
      Message(16, 0, AppText(13767), CodeOf("00%02d4A04", result));
    }
    EndDialog(kMaintCommFailed);
  } else {
    if (Reports()) Message(16, 0, m_failureText, CodeOf("00%02d4A04", result));
    EndDialog(kMaintFailed);
  }
  return 0;
}
