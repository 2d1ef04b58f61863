// The modem test shared by the modem setup dialog and the profile page.
#include "console/connect/ClsModemTest.h"

#include <cstdio>

#include "comm/ClsCommunication.h"
#include "console/connect/ClsCommLink.h"
#include "console/connect/ClsConnectHost.h"
#include "console/connect/ClsModemControls.h"
#include "console/connect/DlgSetupModemInfo.h"

namespace {
// Runs one modem test at a time for an owner dialog. Start reads the controls, marks the test as
// running, captures the mouse and asks the link to connect; a refusal is reported there and then,
// otherwise OnConnectAnswer reports the outcome later. Both go through End.
std::string Code(int result, const char* place) {
  char code[16] = {};
  // Only the low byte is shown: a result of -1 gives 00FF before the place.
  std::snprintf(code, sizeof(code), "00%02X%s", static_cast<unsigned>(result) & 0xFFu, place);
  return code;
}
}  // namespace

void CClsModemTest::Start(CWnd* owner) {
  CClsConnectHost* host = CClsConnectHost::Get();
  if (host == nullptr || m_running) return;
  SModemInfo modem;
  CClsModemControls::Take(owner, modem, m_places.page);
  if (!m_places.page && GetField(modem.InitString).empty()) SetField(modem.InitString, kDefaultModemInit);
  m_running = true;
  BeginWaitCursor();
  owner->SetCapture();
  CClsCommLink& link = host->GetLink();
  if (link.DemandConnect(owner->GetSafeHwnd(), CDlgSetupModemInfo::BuildTestRequest(modem), 1) == 0) {
    // Refused at once: no answer will come.
    link.CommWinHandleClear();
    int result = 0;
    SVersionInfo version;
    link.AnswerConnect(result, version);
    // The mouse capture and wait cursor must be gone before the message box opens, or the user
    // would meet it with the owner still holding the mouse.
    End();
    CClsOpenWindows::Message(m_places.windows(), *host, 48, m_places.refusedText, Code(result, m_places.refusedPlace));
  }
}

void CClsModemTest::End() {
  m_running = false;
  EndWaitCursor();
  CWnd::ReleaseCapture();
}

void CClsModemTest::OnConnectAnswer() {
  CClsConnectHost* host = CClsConnectHost::Get();
  // An answer that comes while no test runs is left unread.
  if (host == nullptr || !m_running) return;
  End();
  CClsCommLink& link = host->GetLink();
  link.CommWinHandleClear();
  int result = -1;
  SVersionInfo version;
  link.AnswerConnect(result, version);
  if (IsConnectSuccess(result)) {
    CClsOpenWindows::Message(m_places.windows(), *host, 64, m_places.doneText, "");
  } else {
    CClsOpenWindows::Message(m_places.windows(), *host, 48, m_places.failedText, Code(result, m_places.failedPlace));
  }
}
