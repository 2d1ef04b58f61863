// The connect and disconnect dialog.
#include "console/connect/DlgLoginPBX.h"

#include <cstring>

#include "comm/ClsCommunication.h"
#include "console/connect/ClsCommLink.h"
#include "console/connect/ClsConnectHost.h"
#include "console/connect/ClsConnectUi.h"
#include "console/core/ClsAppServices.h"
#include "console/core/ClsTextTable.h"

BEGIN_MESSAGE_MAP(CDlgLoginPBX, CDlgConnectBase)
  ON_BN_CLICKED(9, &CDlgLoginPBX::OnHelpButton)
  ON_MESSAGE(WM_COMM_CONNECT_ANSWER, &CDlgLoginPBX::OnAnswer)
  ON_WM_TIMER()
END_MESSAGE_MAP()

CDlgLoginPBX::CDlgLoginPBX(CWnd* parent) : CDlgConnectBase(kTemplateId, parent, kLoginPbxConnectTexts, 4101) {}

int CDlgLoginPBX::SetMode(int mode) {
  if (mode >= 0 && mode <= 2) {
    m_mode = mode;
    return 0;
  }
  m_mode = 1;
  return mode;
}

BOOL CDlgLoginPBX::OnInitDialog() {
  CDialog::OnInitDialog();
  if (m_mode == 2) {
    BeginWaitCursor();
    ShowWindow(SW_HIDE);
    m_host->GetLink().DemandDisConnect(m_hWnd, 1);
    m_host->SetConnectionKind(0);
    m_host->SetMode(2);
    EndWaitCursor();
    EndDialog(IDOK);
    return TRUE;
  }
  if (m_mode == 0) {
    Reconnect();
    return TRUE;
  }
  static constexpr std::pair<int, UINT> kTexts[] = {
      {0, TextNo(12044)},    {kPasswordLabel, TextNo(12045)}, {kUseProfile, TextNo(12046)},
      {kRs232c, TextNo(12047)}, {kUsb, TextNo(12048)},       {kModem, TextNo(12049)},
      {kSetup, TextNo(12050)}, {1, TextNo(12051)},           {2, TextNo(12052)},
      {9, TextNo(12053)}};
  for (const auto& [id, text] : kTexts) CClsConnectUi::ApplyText(this, id, text);
  InitConnectPart();
  return TRUE;
}

void CDlgLoginPBX::Reconnect() {
  m_silentRunning = true;
  ShowWindow(SW_HIDE);
  m_request = m_host->GetConnectInfo();
  if ((m_host->GetInstallMode() == 5) != m_otherPassword) {
    // Restoring data after a software install: the PBX has its factory password again.
    std::memset(m_request.Password, 0, sizeof(m_request.Password));
    const std::string factory = GetFactoryPassword();
    std::memcpy(m_request.Password, factory.data(), std::min<std::size_t>(factory.size(), 4));
  }
  if (m_sequence.Start(m_hWnd, m_request, true) != CONNECT_STARTED) {
    m_silentRunning = false;
    m_host->SetConnectionKind(0);
    EndDialog(IDCANCEL);
  }
}

void CDlgLoginPBX::OnOK() {
  if (m_requestRunning || m_answering || m_mode != 1 || !PasswordLengthOk()) return;
  SetTimer(2, 100);
  StartConnect();
}

void CDlgLoginPBX::OnTimer(UINT_PTR id) {
  if (id != 2) {
    CDlgConnectBase::OnTimer(id);
    return;
  }
  if (!m_requestRunning) {
    KillTimer(2);
    return;
  }
  // Another window may have taken the pointer meanwhile: the wait cursor and the capture
  // come back together.
  RestoreWaitCursor();
  SetCapture();
}

LRESULT CDlgLoginPBX::OnAnswer(WPARAM wParam, LPARAM lParam) {
  KillTimer(2);
  if (m_mode == 1) return OnConnectAnswer(wParam, lParam);
  if (m_mode != 0 || !m_silentRunning) return 0;
  m_silentRunning = false;
  const int outcome = m_sequence.OnAnswer(m_hWnd, true);
  m_connectResult = m_sequence.GetResult();
  EndDialog(outcome == CONNECT_SUCCEEDED ? IDOK : IDCANCEL);
  return 0;
}

void CDlgLoginPBX::OnConnectOutcome(int outcome) {
  if (outcome != CONNECT_SUCCEEDED) return;
  WriteLastChoice(m_lastChoice.ConnectToPbx);
  m_host->SetConnectInfo(m_request);
  EndDialog(IDOK);
}

BOOL CDlgLoginPBX::OnHelpInfo(HELPINFO*) {
  OnHelpButton();
  return TRUE;
}

void CDlgLoginPBX::OnHelpButton() {
  if (CClsAppServices* app = CClsAppServices::Get()) app->ShowHelp(4101);
}
