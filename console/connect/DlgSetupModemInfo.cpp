// The modem setup dialog.
#include "console/connect/DlgSetupModemInfo.h"

#include <cstdio>
#include <cstring>

#include "comm/ClsCommunication.h"
#include "console/connect/ClsCommLink.h"
#include "console/connect/ClsConnectFiles.h"
#include "console/connect/ClsConnectHost.h"
#include "console/connect/ClsConnectSequence.h"
#include "console/connect/ClsConnectUi.h"
#include "console/connect/ClsModemControls.h"
#include "console/core/ClsAppServices.h"
#include "console/core/ClsTextTable.h"

namespace {
std::string Code(const char* format, int result) {
  char code[16] = {};
  std::snprintf(code, sizeof(code), format, static_cast<unsigned>(result) & 0xFFu);
  return code;
}
}  // namespace

BEGIN_MESSAGE_MAP(CDlgSetupModemInfo, CDialog)
  ON_BN_CLICKED(9, &CDlgSetupModemInfo::OnHelpButton)
  ON_BN_CLICKED(CClsModemControls::kDefault, &CDlgSetupModemInfo::OnDefault)
  ON_BN_CLICKED(CClsModemControls::kCustom, &CDlgSetupModemInfo::OnCustom)
  ON_EN_CHANGE(CClsModemControls::kPhone, &CDlgSetupModemInfo::OnPhoneChange)
  ON_BN_CLICKED(CClsModemControls::kTest, &CDlgSetupModemInfo::OnTest)
  ON_MESSAGE(WM_COMM_CONNECT_ANSWER, &CDlgSetupModemInfo::OnConnectAnswer)
END_MESSAGE_MAP()

SConnectInfo CDlgSetupModemInfo::BuildTestRequest(const SModemInfo& modem) {
  SConnectInfo info;
  std::memset(static_cast<void*>(&info), 0, sizeof(info));
  info.ConnectKind = 2;
  CClsConnectSequence::FillModem(info, modem, false);
  return info;
}

BOOL CDlgSetupModemInfo::OnInitDialog() {
  CDialog::OnInitDialog();
  static constexpr std::pair<int, UINT> kTexts[] = {
      {0, TextNo(12098)},    {1063, TextNo(12103)}, {1070, TextNo(12104)}, {1185, TextNo(12100)},
      {1187, TextNo(12101)}, {1188, TextNo(12102)}, {1300, TextNo(12109)}, {1295, TextNo(12129)},
      {1296, TextNo(12130)}, {1294, TextNo(12115)}, {1084, TextNo(12142)}, {1, TextNo(12143)},
      {2, TextNo(12144)},    {9, TextNo(12145)}};
  for (const auto& [id, text] : kTexts) CClsConnectUi::ApplyText(this, id, text);
  CClsConnectUi::ApplyFont(this, m_font);
  const SModemInfo modem = m_settings != nullptr ? m_settings->Modem : SModemInfo{};
  CClsModemControls::Init(this, modem, false, m_settings != nullptr);
  return TRUE;
}

void CDlgSetupModemInfo::OnDefault() { CClsModemControls::OnDefault(this); }
void CDlgSetupModemInfo::OnCustom() { CClsModemControls::OnCustom(this); }
void CDlgSetupModemInfo::OnPhoneChange() { CClsModemControls::OnPhoneChange(this); }

void CDlgSetupModemInfo::OnOK() {
  if (m_testRunning) return;
  if (m_settings != nullptr) {
    CClsModemControls::Take(this, m_settings->Modem, false);
    if (CClsConnectHost* host = CClsConnectHost::Get()) {
      CClsConnectFiles::WritePortSettings(host->GetCommPath(), *m_settings);
    }
  }
  EndDialog(IDOK);
}

void CDlgSetupModemInfo::OnCancel() {
  if (!m_testRunning) CDialog::OnCancel();
}

void CDlgSetupModemInfo::OnTest() {
  CClsConnectHost* host = CClsConnectHost::Get();
  if (host == nullptr || m_testRunning) return;
  SModemInfo modem;
  CClsModemControls::Take(this, modem, false);
  if (GetField(modem.InitString).empty()) SetField(modem.InitString, kDefaultModemInit);
  m_testRunning = true;
  BeginWaitCursor();
  SetCapture();
  CClsCommLink& link = host->GetLink();
  if (link.DemandConnect(m_hWnd, BuildTestRequest(modem), 1) == 0) {
    link.CommWinHandleClear();
    int result = 0;
    SVersionInfo version;
    link.AnswerConnect(result, version);
    EndTest();
    CClsConnectUi::Message(*host, 48, TextNo(12213), Code("00%02X4501", result));
  }
}

void CDlgSetupModemInfo::EndTest() {
  m_testRunning = false;
  EndWaitCursor();
  ReleaseCapture();
}

LRESULT CDlgSetupModemInfo::OnConnectAnswer(WPARAM, LPARAM) {
  CClsConnectHost* host = CClsConnectHost::Get();
  if (host == nullptr || !m_testRunning) return 0;
  EndTest();
  CClsCommLink& link = host->GetLink();
  link.CommWinHandleClear();
  int result = -1;
  SVersionInfo version;
  link.AnswerConnect(result, version);
  if (result >= 0 && result <= 2) {
    CClsConnectUi::Message(*host, 64, TextNo(12146), "");
  } else {
    CClsConnectUi::Message(*host, 48, TextNo(12147), Code("00%02X4502", result));
  }
  return 0;
}

BOOL CDlgSetupModemInfo::PreTranslateMessage(MSG* msg) {
  if (m_testRunning && (msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN)) return TRUE;
  return CDialog::PreTranslateMessage(msg);
}

BOOL CDlgSetupModemInfo::OnHelpInfo(HELPINFO*) {
  OnHelpButton();
  return TRUE;
}

void CDlgSetupModemInfo::OnHelpButton() {
  if (CClsAppServices* app = CClsAppServices::Get()) app->SetHelpId(4103);
}
