// The profile editor's modem page.
#include "console/connect/TabPageEditProfileModem.h"

#include <cstdio>

#include "comm/ClsCommunication.h"
#include "console/connect/ClsCommLink.h"
#include "console/connect/ClsConnectHost.h"
#include "console/connect/ClsConnectUi.h"
#include "console/connect/ClsModemControls.h"
#include "console/connect/DlgSetupModemInfo.h"
#include "console/core/ClsAppServices.h"
#include "console/core/ClsTextTable.h"

namespace {
std::string Code(const char* format, int result) {
  char code[16] = {};
  std::snprintf(code, sizeof(code), format, static_cast<unsigned>(result) & 0xFFu);
  return code;
}
}  // namespace

BEGIN_MESSAGE_MAP(CTabPageEditProfileModem, CDialog)
  ON_BN_CLICKED(CClsModemControls::kDefault, &CTabPageEditProfileModem::OnDefault)
  ON_BN_CLICKED(CClsModemControls::kCustom, &CTabPageEditProfileModem::OnCustom)
  ON_EN_CHANGE(CClsModemControls::kPhone, &CTabPageEditProfileModem::OnPhoneChange)
  ON_BN_CLICKED(CClsModemControls::kTest, &CTabPageEditProfileModem::OnTest)
  ON_MESSAGE(WM_COMM_CONNECT_ANSWER, &CTabPageEditProfileModem::OnConnectAnswer)
END_MESSAGE_MAP()

BOOL CTabPageEditProfileModem::OnInitDialog() {
  CDialog::OnInitDialog();
  static constexpr std::pair<int, UINT> kTexts[] = {
      {1185, TextNo(12161)}, {1187, TextNo(12162)}, {1188, TextNo(12163)}, {1063, TextNo(12164)},
      {1070, TextNo(12165)}, {1300, TextNo(12170)}, {1295, TextNo(12195)}, {1296, TextNo(12196)},
      {1084, TextNo(12208)}, {1294, TextNo(12178)}};
  for (const auto& [id, text] : kTexts) CClsConnectUi::ApplyText(this, id, text);
  CClsConnectUi::ApplyFont(this, m_font);
  CClsModemControls::Init(this, m_profile.Modem, true, m_profile.Name[0] != '\0');
  CClsAppServices* app = CClsAppServices::Get();
  if (app != nullptr && app->GetMode() >= 5 && app->GetMode() <= 7) {
    if (CWnd* test = GetDlgItem(CClsModemControls::kTest)) test->EnableWindow(FALSE);
  }
  return TRUE;
}

void CTabPageEditProfileModem::OnDefault() { CClsModemControls::OnDefault(this); }
void CTabPageEditProfileModem::OnCustom() { CClsModemControls::OnCustom(this); }
void CTabPageEditProfileModem::OnPhoneChange() { CClsModemControls::OnPhoneChange(this); }

void CTabPageEditProfileModem::TakeControls(SProfileInfo& profile) {
  CClsModemControls::Take(this, profile.Modem, true);
}

void CTabPageEditProfileModem::OnTest() {
  CClsConnectHost* host = CClsConnectHost::Get();
  if (host == nullptr || m_testRunning) return;
  SModemInfo modem;
  CClsModemControls::Take(this, modem, true);
  m_testRunning = true;
  BeginWaitCursor();
  SetCapture();
  CClsCommLink& link = host->GetLink();
  if (link.DemandConnect(m_hWnd, CDlgSetupModemInfo::BuildTestRequest(modem), 1) == 0) {
    link.CommWinHandleClear();
    int result = 0;
    SVersionInfo version;
    link.AnswerConnect(result, version);
    EndTest();
    CClsConnectUi::Message(*host, 48, TextNo(12213), Code("00%02X7401", result));
  }
}

void CTabPageEditProfileModem::EndTest() {
  m_testRunning = false;
  EndWaitCursor();
  ReleaseCapture();
}

LRESULT CTabPageEditProfileModem::OnConnectAnswer(WPARAM, LPARAM) {
  CClsConnectHost* host = CClsConnectHost::Get();
  if (host == nullptr || !m_testRunning) return 0;
  EndTest();
  CClsCommLink& link = host->GetLink();
  link.CommWinHandleClear();
  int result = -1;
  SVersionInfo version;
  link.AnswerConnect(result, version);
  if (result >= 0 && result <= 2) {
    CClsConnectUi::Message(*host, 64, TextNo(12212), "");
  } else {
    CClsConnectUi::Message(*host, 48, TextNo(12213), Code("00%02X7402", result));
  }
  return 0;
}

BOOL CTabPageEditProfileModem::PreTranslateMessage(MSG* msg) {
  if (m_testRunning && (msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN)) return TRUE;
  return CDialog::PreTranslateMessage(msg);
}
