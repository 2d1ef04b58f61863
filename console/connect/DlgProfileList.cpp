// The profile list dialog.
#include "console/connect/DlgProfileList.h"

#include <cstdio>

#include "console/connect/ClsConnectHost.h"
#include "console/connect/ClsConnectUi.h"
#include "console/connect/ClsOpenWindows.h"
#include "console/connect/DlgEditProfile.h"
#include "console/core/ClsAppServices.h"
#include "console/core/ClsTextTable.h"

namespace {
constexpr UINT WM_COMM_ERROR_NOTICE = WM_USER + 494;
}

BEGIN_MESSAGE_MAP(CDlgProfileList, CDialog)
  ON_BN_CLICKED(CDlgProfileList::kNew, &CDlgProfileList::OnNew)
  ON_BN_CLICKED(CDlgProfileList::kEdit, &CDlgProfileList::OnEdit)
  ON_BN_CLICKED(CDlgProfileList::kDelete, &CDlgProfileList::OnDelete)
  ON_BN_CLICKED(CDlgProfileList::kHelp, &CDlgProfileList::OnHelpButton)
  ON_BN_CLICKED(CDlgProfileList::kClose, &CDlgProfileList::OnClose)
  ON_LBN_SELCHANGE(CDlgProfileList::kList, &CDlgProfileList::OnSelChange)
  ON_LBN_DBLCLK(CDlgProfileList::kList, &CDlgProfileList::OnEdit)
  ON_MESSAGE(WM_COMM_ERROR_NOTICE, &CDlgProfileList::OnCommError)
  ON_WM_TIMER()
END_MESSAGE_MAP()

CDlgProfileList::CDlgProfileList(CWnd* parent) : CDialog(kTemplateId, parent) {
  CClsConnectHost* host = CClsConnectHost::Get();
  m_manager = std::make_unique<CClsProfileManager>(host != nullptr ? host->GetProfilePath() : std::string(),
      [host](UINT text, const std::string& code) {
        if (host != nullptr) CClsOpenWindows::Message(CClsOpenWindows::Profiles(), *host, 16, text, code);
      });
}

CDlgProfileList::~CDlgProfileList() = default;

BOOL CDlgProfileList::OnInitDialog() {
  CDialog::OnInitDialog();
  static constexpr std::pair<int, UINT> kTexts[] = {{0, TextNo(12148)},      {kNew, TextNo(12149)},
                                                    {kEdit, TextNo(12150)},  {kDelete, TextNo(12151)},
                                                    {kHelp, TextNo(12152)},  {kClose, TextNo(12153)}};
  for (const auto& [id, text] : kTexts) CClsConnectUi::ApplyText(this, id, text);
  CClsConnectUi::ApplyFont(this, m_font);
  FillList();
  UpdateButtons();
  if (CWnd* b = GetDlgItem(kNew)) b->SetFocus();
  return FALSE;
}

void CDlgProfileList::FillList() {
  m_manager->GetNames(m_names);
  CClsProfileManager::SortNames(m_names);
  auto* list = dynamic_cast<CListBox*>(GetDlgItem(kList));
  if (list == nullptr) return;
  list->ResetContent();
  for (const std::string& name : m_names) list->AddString(name.c_str());
}

void CDlgProfileList::UpdateButtons() {
  auto* list = dynamic_cast<CListBox*>(GetDlgItem(kList));
  const bool selected = list != nullptr && list->GetCurSel() >= 0;
  if (CWnd* b = GetDlgItem(kEdit)) b->EnableWindow(selected ? TRUE : FALSE);
  if (CWnd* b = GetDlgItem(kDelete)) b->EnableWindow(selected ? TRUE : FALSE);
  if (!selected) {
    SetDefID(kNew);
    if (CWnd* b = GetDlgItem(kNew)) b->SetFocus();
  }
}

void CDlgProfileList::OnSelChange() { UpdateButtons(); }

int CDlgProfileList::RunEditor(int mode, const std::string& name, std::string& newName) {
  if (runEditor) return runEditor(mode, name, newName);
  CDlgEditProfile editor(this);
  editor.SetMode(mode, name, m_manager.get(), &newName);
  CClsConnectUi::CRegistration registered(4104, m_hWnd);
  CClsOpenWindows::CEntry listed(CClsOpenWindows::Profiles(), &editor);
  return static_cast<int>(editor.DoModal());
}

void CDlgProfileList::OnNew() {
  std::string newName;
  if (RunEditor(0, "", newName) != IDOK) return;
  FillList();
  if (auto* list = dynamic_cast<CListBox*>(GetDlgItem(kList))) {
    list->SetCurSel(newName.empty() ? -1 : list->FindString(-1, newName.c_str()));
  }
  UpdateButtons();
}

void CDlgProfileList::OnEdit() {
  auto* list = dynamic_cast<CListBox*>(GetDlgItem(kList));
  if (list == nullptr || list->GetCurSel() < 0) return;
  const int position = list->GetCurSel();
  std::string name;
  list->GetText(position, name);
  std::string unused;
  if (RunEditor(1, name, unused) != IDOK) return;
  FillList();
  list->SetCurSel(position < list->GetCount() ? position : list->GetCount() - 1);
  UpdateButtons();
}

void CDlgProfileList::OnDelete() {
  CClsConnectHost* host = CClsConnectHost::Get();
  auto* list = dynamic_cast<CListBox*>(GetDlgItem(kList));
  if (host == nullptr || list == nullptr || list->GetCurSel() < 0) return;
  const int position = list->GetCurSel();
  std::string name;
  list->GetText(position, name);
  SStoreMessage question;
  question.icon = 32;
  question.buttons = 4;
  const std::string format = host->GetText(12154) + "\n" + host->GetText(12155);
  // The name goes in as text, never as a format.
  const std::size_t at = format.find("%s");
  question.text = at == std::string::npos ? format : format.substr(0, at) + "\"" + name + "\"" + format.substr(at + 2);
  if (CClsOpenWindows::ShowMessage(CClsOpenWindows::Profiles(), *host, question) != kStoreIdYes) return;
  m_manager->Delete(name);
  FillList();
  const int count = list->GetCount();
  list->SetCurSel(count == 0 ? -1 : (position < count ? position : count - 1));
  UpdateButtons();
}

void CDlgProfileList::OnClose() { EndDialog(IDOK); }

// A communication failure closes what the list opened, one window per tick, then the list.
LRESULT CDlgProfileList::OnCommError(WPARAM, LPARAM) {
  SetTimer(1, 0);
  return 0;
}

void CDlgProfileList::OnTimer(UINT_PTR id) {
  if (id != 1) {
    CDialog::OnTimer(id);
    return;
  }
  KillTimer(1);
  // One window per tick, the innermost first, so that each ends inside its own loop.
  CClsOpenWindows& open = CClsOpenWindows::Profiles();
  if (open.CloseLast() && open.Count() > 0) {
    SetTimer(1, 0);
    return;
  }
  EndDialog(IDOK);
}

BOOL CDlgProfileList::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN) {
    CWnd* focus = CWnd::GetFocus();
    for (int id : {kNew, kEdit, kDelete, kHelp, kClose}) {
      if (focus != nullptr && focus == GetDlgItem(id)) {
        if (auto* button = dynamic_cast<CButton*>(focus)) button->Click();
        return TRUE;
      }
    }
  }
  return CDialog::PreTranslateMessage(msg);
}

BOOL CDlgProfileList::OnHelpInfo(HELPINFO*) {
  OnHelpButton();
  return TRUE;
}

void CDlgProfileList::OnHelpButton() {
  if (CClsAppServices* app = CClsAppServices::Get()) app->ShowHelp(4104);
}
