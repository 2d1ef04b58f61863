// The logon dialog.
#include "console/connect/DlgLogon.h"

#include <QWidget>

#include "console/connect/ClsConnectHost.h"
#include "console/connect/ClsConnectUi.h"
#include "console/connect/ClsProgrammerCodes.h"
#include "console/core/ClsAppServices.h"
#include "console/core/ClsTextTable.h"

BEGIN_MESSAGE_MAP(CDlgLogon, CDlgConnectBase)
  ON_BN_CLICKED(CDlgLogon::kConnect, &CDlgLogon::OnConnectCheck)
  ON_BN_CLICKED(9, &CDlgLogon::OnHelpButton)
END_MESSAGE_MAP()

CDlgLogon::CDlgLogon(CWnd* parent) : CDlgConnectBase(kTemplateId, parent, kLogonConnectTexts, 3001) {}

int CDlgLogon::SetOpenFileMode(int mode) {
  if (mode == 0 || mode == 1) {
    m_openFileMode = mode;
    return 0;
  }
  m_openFileMode = 0;
  return mode;
}

int CDlgLogon::CheckProgrammerCode(const std::string& code) const {
  return CClsProgrammerCodes::CheckProgrammerCode(code, m_host->GetProgrammerCode(2),
                                                  m_host->GetProgrammerCode(1));
}

BOOL CDlgLogon::OnInitDialog() {
  CDialog::OnInitDialog();
  SetIcon(LoadIconResource(128), FALSE);
  // The window layer keeps a dialog at its template's client size: that is the full size.
  RECT r;
  GetClientRect(&r);
  m_fullWidth = r.right - r.left;
  m_fullHeight = r.bottom - r.top;
  m_collapsedHeight = static_cast<int>(m_fullHeight * 0.53);
  static constexpr std::pair<int, UINT> kTexts[] = {
      {0, TextNo(11915)},    {kCodeLabel, TextNo(11916)}, {kPasswordLabel, TextNo(11917)},
      {kConnect, TextNo(11918)}, {kUseProfile, TextNo(11919)}, {kRs232c, TextNo(11920)},
      {kUsb, TextNo(11921)}, {kModem, TextNo(11922)},   {kSetup, TextNo(11923)},
      {1, TextNo(11924)},    {2, TextNo(11925)},         {9, TextNo(11926)}};
  for (const auto& [id, text] : kTexts) CClsConnectUi::ApplyText(this, id, text);
  if (auto* code = dynamic_cast<CEdit*>(GetDlgItem(kCode))) code->LimitText(16);
  ShowConnectPart(false);
  if (InitConnectPart() == FALSE) return TRUE;
  CheckDlgButton(kConnect, m_lastChoice.ConnectToPbx == 1 ? 1 : 0);
  ShowConnectPart(m_lastChoice.ConnectToPbx == 1);
  if (m_openFileMode == 1) {
    ShowConnectPart(false);
    CheckDlgButton(kConnect, 0);
    if (CWnd* c = GetDlgItem(kConnect)) c->EnableWindow(FALSE);
  }
  EnableStates();
  if (CWnd* code = GetDlgItem(kCode)) code->SetFocus();
  return FALSE;
}

void CDlgLogon::ShowConnectPart(bool expand) {
  m_expanded = expand;
  const int height = expand ? m_fullHeight : m_collapsedHeight;
  if (QWidget* w = GetWidget()) w->setFixedSize(m_fullWidth, height);
  RECT client;
  GetClientRect(&client);
  for (int id : {1, 2, 9}) {
    CWnd* button = GetDlgItem(id);
    if (button == nullptr) continue;
    RECT b;
    button->GetWindowRect(&b);
    ScreenToClient(&b);
    const int h = b.bottom - b.top;
    button->MoveWindow(b.left, client.bottom - 40 - h, b.right - b.left, h);
  }
  for (int id : {kGroup, kUseProfile, kProfileList, kPasswordLabel, kPassword, kRs232c, kUsb, kModem, kSetup}) {
    if (CWnd* c = GetDlgItem(id)) c->ShowWindow(expand ? SW_SHOW : SW_HIDE);
  }
}

void CDlgLogon::UpdateOk() {
  if (IsDlgButtonChecked(kConnect) != 0) {
    CDlgConnectBase::UpdateOk();
  } else if (CWnd* ok = GetDlgItem(IDOK)) {
    ok->EnableWindow(TRUE);
  }
}

void CDlgLogon::OnConnectCheck() {
  ShowConnectPart(IsDlgButtonChecked(kConnect) != 0);
  UpdateOk();
}

void CDlgLogon::OnOK() {
  if (m_requestRunning || m_answering) return;
  std::string code;
  GetDlgItemText(kCode, code);
  const int level = CheckProgrammerCode(code);
  if (level == 0) {
    CClsConnectUi::Message(*m_host, 16, TextNo(11927), "01213501");
    if (auto* edit = dynamic_cast<CEdit*>(GetDlgItem(kCode))) {
      edit->SetFocus();
      edit->SetSel(0, -1);
    }
    return;
  }
  m_host->SetLevel(level);
  if (m_openFileMode == 1) {
    if (m_host->LoadSystemDataFile(m_host->GetSystemDataPath()) == 1) {
      m_host->SetMode(4);
      EndDialog(IDOK);
      return;
    }
    ShowConnectPart(IsDlgButtonChecked(kConnect) != 0);
    m_openFileMode = 0;
    if (CWnd* c = GetDlgItem(kConnect)) c->EnableWindow(TRUE);
    return;
  }
  if (IsDlgButtonChecked(kConnect) == 0) {
    m_host->SetMode(2);
    WriteLastChoice(0);
    EndDialog(IDOK);
    return;
  }
  StartConnect();
}

void CDlgLogon::OnConnectOutcome(int outcome) {
  if (outcome != CONNECT_SUCCEEDED) return;  // the dialog stays for another attempt
  WriteLastChoice(1);
  m_host->SetConnectInfo(m_request);
  EndDialog(IDOK);
}

BOOL CDlgLogon::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN && CClsConnectUi::OpenDialogCount() > 0) return TRUE;
  return CDlgConnectBase::PreTranslateMessage(msg);
}

BOOL CDlgLogon::OnHelpInfo(HELPINFO*) {
  OnHelpButton();
  return TRUE;
}

void CDlgLogon::OnHelpButton() {
  if (CClsAppServices* app = CClsAppServices::Get()) app->ShowHelp(3001);
}
