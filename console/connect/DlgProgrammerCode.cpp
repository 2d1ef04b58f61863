// The programmer code change dialog.
#include "console/connect/DlgProgrammerCode.h"

#include "console/connect/ClsConnectHost.h"
#include "console/connect/ClsConnectUi.h"
#include "console/connect/ClsProgrammerCodes.h"
#include "console/core/ClsAppServices.h"
#include "console/core/ClsTextTable.h"

BEGIN_MESSAGE_MAP(CDlgProgrammerCode, CDialog)
  ON_BN_CLICKED(CDlgProgrammerCode::kHelp, &CDlgProgrammerCode::OnHelpButton)
END_MESSAGE_MAP()

BOOL CDlgProgrammerCode::OnInitDialog() {
  CDialog::OnInitDialog();
  if (CClsConnectHost* host = CClsConnectHost::Get()) {
    m_userCode = host->GetProgrammerCode(2);
    m_installerCode = host->GetProgrammerCode(1);
  }
  if (m_level == 1) {
    CClsConnectUi::ApplyText(this, 0, TextNo(12228));
    CClsConnectUi::ApplyText(this, kCodeLabel, TextNo(12232));
    CClsConnectUi::ApplyText(this, kAgainLabel, TextNo(12233));
  } else if (m_level == 0) {
    CClsConnectUi::ApplyText(this, 0, TextNo(12229));
    CClsConnectUi::ApplyText(this, kCodeLabel, TextNo(12230));
    CClsConnectUi::ApplyText(this, kAgainLabel, TextNo(12231));
  }
  CClsConnectUi::ApplyText(this, IDOK, TextNo(12234));
  CClsConnectUi::ApplyText(this, IDCANCEL, TextNo(12235));
  CClsConnectUi::ApplyText(this, kHelp, TextNo(12236));
  CClsConnectUi::ApplyFont(this, m_font);
  for (int id : {kCode, kAgain}) {
    if (auto* edit = dynamic_cast<CEdit*>(GetDlgItem(id))) edit->LimitText(16);
  }
  return TRUE;
}

void CDlgProgrammerCode::OnOK() {
  CClsConnectHost* host = CClsConnectHost::Get();
  if (host == nullptr) return;
  std::string code;
  std::string again;
  GetDlgItemText(kCode, code);
  GetDlgItemText(kAgain, again);
  CClsProgrammerCodes::SRefusal refusal;
  if (CClsProgrammerCodes::ValidateCodes(m_level, code, again, m_userCode, m_installerCode, refusal) == FALSE) {
    SStoreMessage message;
    message.icon = 48;
    message.text = host->GetText(refusal.text) + (refusal.text2 != 0 ? host->GetText(refusal.text2) : "");
    message.code = refusal.code;
    host->ShowMessage(message);
    if (auto* edit = dynamic_cast<CEdit*>(GetDlgItem(kCode))) edit->SetFocus();
    return;
  }
  if (m_level == 0 || m_level == 1) {
    if (host->SetProgrammerCode(m_level == 0 ? 2 : 1, code) == 0) {
      CClsConnectUi::Message(*host, 16, TextNo(10263), "01013C05");
    }
  }
  EndDialog(IDOK);
}

BOOL CDlgProgrammerCode::PreTranslateMessage(MSG* msg) {
  // Enter on a button presses that button.
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN) {
    CWnd* focus = CWnd::GetFocus();
    for (int id : {static_cast<int>(IDOK), static_cast<int>(IDCANCEL), kHelp}) {
      if (focus != nullptr && focus == GetDlgItem(id)) {
        if (auto* button = dynamic_cast<CButton*>(focus)) button->Click();
        return TRUE;
      }
    }
  }
  return CDialog::PreTranslateMessage(msg);
}

BOOL CDlgProgrammerCode::OnHelpInfo(HELPINFO*) {
  OnHelpButton();
  return TRUE;
}

void CDlgProgrammerCode::OnHelpButton() {
  if (CClsAppServices* app = CClsAppServices::Get()) app->ShowHelp(4003);
}
