// The modem setup dialog.
#include "console/connect/DlgSetupModemInfo.h"

#include <cstring>

#include "comm/ClsCommunication.h"
#include "console/connect/ClsConnectFiles.h"
#include "console/connect/ClsConnectHost.h"
#include "console/connect/ClsConnectSequence.h"
#include "console/connect/ClsConnectUi.h"
#include "console/connect/ClsModemControls.h"
#include "console/core/ClsAppServices.h"
#include "console/core/ClsTextTable.h"

BEGIN_MESSAGE_MAP(CDlgSetupModemInfo, CDialog)
  ON_BN_CLICKED(9, &CDlgSetupModemInfo::OnHelpButton)
  ON_BN_CLICKED(CClsModemControls::kDefault, &CDlgSetupModemInfo::OnDefault)
  ON_BN_CLICKED(CClsModemControls::kCustom, &CDlgSetupModemInfo::OnCustom)
  ON_EN_CHANGE(CClsModemControls::kPhone, &CDlgSetupModemInfo::OnPhoneChange)
  ON_BN_CLICKED(CClsModemControls::kTest, &CDlgSetupModemInfo::OnTest)
  ON_MESSAGE(WM_COMM_CONNECT_ANSWER, &CDlgSetupModemInfo::OnConnectAnswer)
  ON_MESSAGE(WM_ACTIVATE, &CDlgSetupModemInfo::OnActivate)
END_MESSAGE_MAP()

CDlgSetupModemInfo::CDlgSetupModemInfo(CWnd* parent)
    : CDialog(kTemplateId, parent),
      m_test({&CClsOpenWindows::Connection, TextNo(12213), TextNo(12146), TextNo(12147), "4501", "4502", false}) {}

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
  if (m_test.IsRunning()) return;
  if (m_settings != nullptr) {
    CClsModemControls::Take(this, m_settings->Modem, false);
    if (CClsConnectHost* host = CClsConnectHost::Get()) {
      CClsConnectFiles::WritePortSettings(host->GetCommPath(), *m_settings);
    }
  }
  EndDialog(IDOK);
}

void CDlgSetupModemInfo::OnCancel() {
  if (!m_test.IsRunning()) CDialog::OnCancel();
}

void CDlgSetupModemInfo::OnTest() { m_test.Start(this); }

LRESULT CDlgSetupModemInfo::OnConnectAnswer(WPARAM, LPARAM) {
  m_test.OnConnectAnswer();
  return 0;
}

LRESULT CDlgSetupModemInfo::OnActivate(WPARAM wParam, LPARAM) {
  if (m_test.IsRunning() && LOWORD(static_cast<DWORD>(wParam)) != WA_INACTIVE) CClsConnectUi::RetakeWaitState(this);
  return Default();
}

BOOL CDlgSetupModemInfo::PreTranslateMessage(MSG* msg) {
  if (m_test.IsRunning() && (msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN)) return TRUE;
  return CDialog::PreTranslateMessage(msg);
}

BOOL CDlgSetupModemInfo::OnHelpInfo(HELPINFO*) {
  OnHelpButton();
  return TRUE;
}

void CDlgSetupModemInfo::OnHelpButton() {
  if (CClsAppServices* app = CClsAppServices::Get()) app->ShowHelp(4103);
}
