// The version selection dialog.
#include "console/core/ui/DlgVerSelect.h"

#include <utility>

#include "console/core/AppTexts.h"
#include "console/core/ClsAppServices.h"
#include "console/core/ClsTextTable.h"

namespace {

// Help is opened through the application's help hook.
void OpenHelp(int helpId) {
  if (CClsAppServices* app = CClsAppServices::Get()) app->ShowHelp(helpId);
}

constexpr std::pair<int, UINT> kControlTexts[] = {
    {0, TextNo(11934)},       {CDlgVerSelect::kTextFirst, TextNo(11935)},
    {CDlgVerSelect::kTextSecond, TextNo(11936)}, {IDOK, TextNo(11938)},
    {IDCANCEL, TextNo(11939)}, {CDlgVerSelect::kHelp, TextNo(11940)}};

}  // namespace

BEGIN_MESSAGE_MAP(CDlgVerSelect, CDialog)
  ON_BN_CLICKED(CDlgVerSelect::kHelp, &CDlgVerSelect::OnHelpButton)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CDlgVerSelect::CDlgVerSelect(CWnd* parent) : CDialog(kTemplateId, parent) {}

CDlgVerSelect::~CDlgVerSelect() { Unregister(); }

int CDlgVerSelect::Select(const std::vector<int>& path, CWnd* parent) {
  if (path.empty()) return 0;
  if (parent == nullptr) {
    CClsAppServices* app = CClsAppServices::Get();
    if (app != nullptr && app->GetMainWnd() != 0) parent = CWnd::FromHandle(app->GetMainWnd());
  }
  CDlgVerSelect dialog(parent);
  dialog.SetVersions(path);
  if (dialog.DoModal() != IDOK) return 0;
  return dialog.GetSelectedVersion();
}

BOOL CDlgVerSelect::OnInitDialog() {
  CDialog::OnInitDialog();
  CClsAppServices* app = CClsAppServices::Get();
  if (app != nullptr) {
    app->RegisterDialog(kWindowKey, m_hWnd);
    m_registered = true;
  }

  CClsTextTable* texts = AppTexts();
  if (texts != nullptr) {
    // A text the language file lacks keeps the template's label.
    for (const auto& [id, number] : kControlTexts) {
      if (!texts->HasText(number)) continue;
      CWnd* target = id == 0 ? this : GetDlgItem(id);
      if (target != nullptr) target->SetWindowText(texts->GetText(number));
    }
    // Without a message font (no `Font` value) the controls keep the template's font.
    if (texts->HasMessageFont()) {
      m_font = std::make_unique<CFont>();
      const LOGFONT lf = texts->GetMessageFont();
      m_font->CreateFontIndirect(&lf);
      for (CWnd* child : GetChildren()) child->SetFont(m_font.get());
    }
  }

  m_names.RemoveAll();
  m_selected = 0;
  auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(kVersions));
  if (combo != nullptr) {
    combo->ResetContent();
    for (int version : m_versions) {
      // The entry text is a language text: a format that does not fit the number is shown with
      // the number appended (TextFormat.h), so every entry stays distinct in the map.
      const std::string entry = texts != nullptr && texts->HasText(TextNo(11937))
                                    ? texts->FormatText(TextNo(11937), version)
                                    : std::to_string(version) + ".000";
      combo->AddString(entry.c_str());
      m_names.Add(entry, version);
    }
    if (combo->GetCount() > 0) combo->SetCurSel(combo->GetCount() - 1);
  }
  if (app != nullptr) app->SetHelpId(kHelpId);
  return TRUE;
}

void CDlgVerSelect::OnOK() {
  // An entry the map does not know (none chosen) leaves 0, which every caller takes as Cancel.
  m_selected = 0;
  if (auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(kVersions))) {
    const int index = combo->GetCurSel();
    if (index != CB_ERR) {
      std::string entry;
      combo->GetLBText(index, entry);
      int number = 0;
      if (m_names.LookupByName(entry, number) != FALSE) m_selected = number;
    }
  }
  Unregister();
  EndDialog(IDOK);
}

void CDlgVerSelect::OnCancel() {
  m_selected = 0;
  Unregister();
  EndDialog(IDCANCEL);
}

BOOL CDlgVerSelect::OnHelpInfo(HELPINFO*) {
  OnHelpButton();
  return TRUE;
}

void CDlgVerSelect::OnHelpButton() { OpenHelp(kHelpId); }

BOOL CDlgVerSelect::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_F1) {
    OnHelpButton();
    return TRUE;
  }
  return CDialog::PreTranslateMessage(msg);
}

void CDlgVerSelect::OnDestroy() {
  Unregister();
  CDialog::OnDestroy();
}

void CDlgVerSelect::Unregister() {
  if (!m_registered) return;
  m_registered = false;
  if (CClsAppServices* app = CClsAppServices::Get()) app->UnregisterDialog(kWindowKey, 0);
}
