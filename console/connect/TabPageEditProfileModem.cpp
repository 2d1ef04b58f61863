// The profile editor's modem page.
#include "console/connect/TabPageEditProfileModem.h"


#include "comm/ClsCommunication.h"
#include "console/connect/ClsConnectUi.h"
#include "console/connect/ClsModemControls.h"
#include "console/core/ClsAppServices.h"
#include "console/core/ClsTextTable.h"

BEGIN_MESSAGE_MAP(CTabPageEditProfileModem, CDialog)
  ON_BN_CLICKED(CClsModemControls::kDefault, &CTabPageEditProfileModem::OnDefault)
  ON_BN_CLICKED(CClsModemControls::kCustom, &CTabPageEditProfileModem::OnCustom)
  ON_EN_CHANGE(CClsModemControls::kPhone, &CTabPageEditProfileModem::OnPhoneChange)
  ON_BN_CLICKED(CClsModemControls::kTest, &CTabPageEditProfileModem::OnTest)
  ON_MESSAGE(WM_COMM_CONNECT_ANSWER, &CTabPageEditProfileModem::OnConnectAnswer)
END_MESSAGE_MAP()

CTabPageEditProfileModem::CTabPageEditProfileModem()
    : CDialog(kTemplateId, nullptr),
      m_test({&CClsOpenWindows::Profiles, TextNo(12213), TextNo(12212), TextNo(12213), "7401", "7402", true}) {}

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

void CTabPageEditProfileModem::OnTest() { m_test.Start(this); }

LRESULT CTabPageEditProfileModem::OnConnectAnswer(WPARAM, LPARAM) {
  m_test.OnConnectAnswer();
  return 0;
}

BOOL CTabPageEditProfileModem::PreTranslateMessage(MSG* msg) {
  if (m_test.IsRunning() && (msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN)) return TRUE;
  return CDialog::PreTranslateMessage(msg);
}
