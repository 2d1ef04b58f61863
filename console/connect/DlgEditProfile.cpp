// The profile editor.
#include "console/connect/DlgEditProfile.h"

#include <algorithm>

#include "console/connect/ClsConnectHost.h"
#include "console/connect/ClsConnectUi.h"
#include "console/connect/ClsOpenWindows.h"
#include "console/core/EditMask.h"
#include "console/connect/DlgConnectBase.h"
#include "console/core/ClsAppServices.h"
#include "console/core/ClsTextTable.h"
#include "platform/ui/Dialog.h"

BEGIN_MESSAGE_MAP(CDlgEditProfile, CDialog)
  ON_BN_CLICKED(CDlgEditProfile::kSave, &CDlgEditProfile::OnSave)
  ON_EN_CHANGE(CDlgEditProfile::kName, &CDlgEditProfile::OnNameChange)
  ON_MESSAGE(WM_ACTIVATE, &CDlgEditProfile::OnActivate)
  ON_NOTIFY(TCN_SELCHANGE, CDlgEditProfile::kTab, &CDlgEditProfile::OnTabChange)
  ON_BN_CLICKED(CDlgEditProfile::kHelp, &CDlgEditProfile::OnHelpButton)
END_MESSAGE_MAP()

void CDlgEditProfile::SetMode(int mode, const std::string& name, CClsProfileManager* manager,
                              std::string* newName) {
  m_mode = mode;
  m_manager = manager;
  m_profile = SProfileInfo{};
  if (mode == 1 && manager != nullptr) {
    manager->GetProfile(name, &m_profile);
    m_openedName = name;
  } else {
    m_newName = newName;
  }
}

BOOL CDlgEditProfile::OnInitDialog() {
  CDialog::OnInitDialog();
  m_modemPage.SetProfile(m_profile);
  m_rs232cPage.SetProfile(m_profile);
  m_modemPage.Create(CTabPageEditProfileModem::kTemplateId, this);
  m_rs232cPage.Create(CTabPageEditProfileRs232c::kTemplateId, this);
  // (30, 140) are pixels of the template's layout at 96 dpi (its font, 9-point Arial): they grow
  // with the dialog units of the display, as the tab control and the pages do, so that a page
  // stays inside the tab control's page area at every scale.
  const SIZE now = GetBaseUnits();
  const SIZE at96 = GetDialogBaseUnits("Arial", 9, FW_NORMAL, FALSE, 96);
  const int pageX = static_cast<int>((30LL * now.cx + at96.cx / 2) / std::max<LONG>(1, at96.cx));
  const int pageY = static_cast<int>((140LL * now.cy + at96.cy / 2) / std::max<LONG>(1, at96.cy));
  for (CDialog* page : {static_cast<CDialog*>(&m_modemPage), static_cast<CDialog*>(&m_rs232cPage)}) {
    page->SetWindowPos(nullptr, pageX, pageY, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    page->ModifyStyle(0, WS_TABSTOP);
    page->ModifyStyleEx(0, WS_EX_CONTROLPARENT);  // Tab walks into the page's controls
  }
  m_rs232cPage.ShowWindow(SW_SHOW);
  m_modemPage.ShowWindow(SW_HIDE);

  static constexpr std::pair<int, UINT> kTexts[] = {
      {0, TextNo(12156)},     {1193, TextNo(12157)}, {1194, TextNo(12158)}, {1195, TextNo(12159)},
      {kRs232c, TextNo(12179)}, {kUsb, TextNo(12180)}, {kModem, TextNo(12181)},
      {kSave, TextNo(12209)}, {IDCANCEL, TextNo(12210)}, {kHelp, TextNo(12211)}};
  for (const auto& [id, text] : kTexts) CClsConnectUi::ApplyText(this, id, text);
  if (auto* name = dynamic_cast<CEdit*>(GetDlgItem(kName))) name->LimitText(20);
  if (m_passwordEdit.m_hWnd == 0) m_passwordEdit.SubclassDlgItem(kPassword, this);
  m_passwordEdit.SetMask(CEditMask::kDigits);
  m_passwordEdit.LimitText(7);
  CheckRadioButton(kRs232c, kModem, kRs232c);
  if (auto* tab = dynamic_cast<CTabCtrl*>(GetDlgItem(kTab))) {
    tab->InsertItem(0, CClsConnectUi::TextOr(12171, "RS-232C").c_str());
    tab->InsertItem(1, CClsConnectUi::TextOr(12172, "Modem").c_str());
  }
  CClsConnectUi::ApplyFont(this, m_font);
  // Tab order: the pages (made after the template's controls) come right after the tab
  // control, before Save, Cancel and Help.
  if (CWnd* tab = GetDlgItem(kTab)) {
    m_rs232cPage.SetWindowPos(tab, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    m_modemPage.SetWindowPos(&m_rs232cPage, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
  if (!m_rs232cPage.HasPorts()) {
    // No serial port on this machine: only USB is left.
    m_profile.DefaultPort = 1;
    if (CWnd* c = GetDlgItem(kRs232c)) c->EnableWindow(FALSE);
    if (CWnd* c = GetDlgItem(kModem)) c->EnableWindow(FALSE);
  }
  SetDlgItemText(kName, GetField(m_profile.Name).c_str());
  SetDlgItemText(kPassword, GetField(m_profile.Password).c_str());
  CheckRadioButton(kRs232c, kModem,
                   m_profile.DefaultPort == 1 ? kUsb : m_profile.DefaultPort == 2 ? kModem : kRs232c);
  OnNameChange();
  if (CWnd* name = GetDlgItem(kName)) name->SetFocus();
  return FALSE;
}

void CDlgEditProfile::OnNameChange() {
  std::string name;
  GetDlgItemText(kName, name);
  const bool usable = name.find_first_not_of(' ') != std::string::npos;
  if (CWnd* save = GetDlgItem(kSave)) save->EnableWindow(usable ? TRUE : FALSE);
}

void CDlgEditProfile::OnTabChange(NMHDR*, LRESULT* result) {
  auto* tab = dynamic_cast<CTabCtrl*>(GetDlgItem(kTab));
  const int item = tab != nullptr ? tab->GetCurSel() : 0;
  m_rs232cPage.ShowWindow(item == 0 ? SW_SHOW : SW_HIDE);
  m_modemPage.ShowWindow(item == 1 ? SW_SHOW : SW_HIDE);
  if (result != nullptr) *result = 0;
}

void CDlgEditProfile::OnOK() { OnSave(); }

void CDlgEditProfile::OnSave() {
  CClsConnectHost* host = CClsConnectHost::Get();
  if (m_manager == nullptr || host == nullptr) return;
  std::string name;
  std::string password;
  GetDlgItemText(kName, name);
  GetDlgItemText(kPassword, password);
  if (name.empty()) return;
  SProfileInfo profile;
  SetField(profile.Name, name);
  SetField(profile.Password, password);
  const int radio = GetCheckedRadioButton(kRs232c, kModem);
  profile.DefaultPort = static_cast<BYTE>(radio == kUsb ? 1 : radio == kModem ? 2 : 0);
  m_rs232cPage.TakeControls(profile);
  m_modemPage.TakeControls(profile);
  const std::string stored = GetField(profile.Name);
  if (m_mode == 0 && m_newName != nullptr) *m_newName = stored;
  const bool allowed = (m_mode == 1 && stored == m_openedName) || m_manager->IsNameFree(stored) == 1;
  if (allowed) {
    m_manager->Save(profile);  // write errors have told the user themselves
    EndDialog(IDOK);
    return;
  }
  SStoreMessage message;
  message.icon = 48;
  message.text = host->GetText(12214) + "\n" + host->GetText(12215);
  message.code = "01212601";
  CClsOpenWindows::ShowMessage(CClsOpenWindows::Profiles(), *host, message);
  if (auto* edit = dynamic_cast<CEdit*>(GetDlgItem(kName))) {
    edit->SetFocus();
    edit->SetSel(0, -1);
  }
}

LRESULT CDlgEditProfile::OnActivate(WPARAM wParam, LPARAM) {
  // The modem page's test holds the capture and the wait cursor for the whole editor.
  if (m_modemPage.IsTestRunning() && LOWORD(static_cast<DWORD>(wParam)) != WA_INACTIVE) {
    CClsConnectUi::RetakeWaitState(&m_modemPage);
  }
  return Default();
}

BOOL CDlgEditProfile::PreTranslateMessage(MSG* msg) {
  if (m_modemPage.IsTestRunning() && (msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN)) return TRUE;
  return CDialog::PreTranslateMessage(msg);
}

BOOL CDlgEditProfile::OnHelpInfo(HELPINFO*) {
  OnHelpButton();
  return TRUE;
}

void CDlgEditProfile::OnHelpButton() {
  if (CClsAppServices* app = CClsAppServices::Get()) app->ShowHelp(4105);
}
