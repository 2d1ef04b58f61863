// The language dialog.
#include "console/shell/DlgLanguage.h"

#include <utility>

#include "console/core/ClsAppServices.h"
#include "console/core/ClsFileAccess.h"
#include "console/core/ClsTextTable.h"
#include "console/core/ui/DlgMessageDialog.h"

namespace {

// Offers the installed languages by name and switches the console to the chosen one through the
// hooks. OnInitDialog turns the installed bit set into combo entries and records each name's
// number in m_names; OnOK goes back from the selected name to the number, loads that language and
// then refreshes what depends on it. A failed load restores the old language and leaves the dialog
// open. The window stays registered from OnInitDialog until Unregister, which OK, Cancel and
// destruction all reach.
struct SLanguage {
  int number;
  UINT text;
};
constexpr SLanguage kLanguageTable[] = {{1, TextNo(12219)},  {2, TextNo(12219)},  {4, TextNo(12220)},
                                    {8, TextNo(12221)},  {16, TextNo(12222)}, {32, TextNo(12223)}};

// Id 0 stands for the dialog window itself, which gets its caption from here but not the font.
constexpr std::pair<int, UINT> kControlTexts[] = {{0, TextNo(12217)},
                                                  {CDlgChagneLanguage::kLabel, TextNo(12218)},
                                                  {IDOK, TextNo(12224)},
                                                  {IDCANCEL, TextNo(12225)},
                                                  {CDlgChagneLanguage::kHelp, TextNo(12226)}};

}  // namespace

BEGIN_MESSAGE_MAP(CDlgChagneLanguage, CDialog)
  ON_BN_CLICKED(CDlgChagneLanguage::kHelp, &CDlgChagneLanguage::OnHelpButton)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CDlgChagneLanguage::CDlgChagneLanguage(SLanguageHooks hooks, CWnd* parent)
    : CDialog(kTemplateId, parent), m_hooks(std::move(hooks)) {}

CDlgChagneLanguage::~CDlgChagneLanguage() { Unregister(); }

// Matches one language number, not a bit set: 4 finds its entry, 5 gives 0.
UINT CDlgChagneLanguage::LanguageText(int language) {
  for (const SLanguage& l : kLanguageTable) {
    if (l.number == language) return l.text;
  }
  return 0;
}

BOOL CDlgChagneLanguage::OnInitDialog() {
  CDialog::OnInitDialog();
  CClsAppServices* app = CClsAppServices::Get();
  if (app != nullptr) {
    app->RegisterDialog(kWindowKey, m_hWnd);
    m_registered = true;
    CClsTextTable& texts = app->GetTextTable();
    // A member, because the controls go on drawing with the font after this function returns.
    m_font = std::make_unique<CFont>();
    const LOGFONT lf = texts.GetMainFont();
    m_font->CreateFontIndirect(&lf);
    for (const auto& [id, number] : kControlTexts) {
      CWnd* target = id == 0 ? this : GetDlgItem(id);
      if (target == nullptr) continue;
      target->SetWindowText(texts.GetText(number));
      if (id != 0) target->SetFont(m_font.get());
    }
    if (CWnd* combo = GetDlgItem(kLanguages)) combo->SetFont(m_font.get());
  }

  m_names.RemoveAll();
  const int installed = m_hooks.installedLanguages ? m_hooks.installedLanguages() : 0;
  const int current = m_hooks.currentLanguage ? m_hooks.currentLanguage() : 0;
  if (auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(kLanguages))) {
    combo->ResetContent();
    for (const SLanguage& l : kLanguageTable) {
      // Each number is one bit: an installed value of 5 lists 1 and 4. Without the hook the value
      // is 0 and the list stays empty.
      if ((installed & l.number) == 0) continue;
      const std::string name = app != nullptr ? app->GetTextTable().GetText(l.text) : std::to_string(l.number);
      // American and British English read the same; the map then gives the later number.
      combo->AddString(name.c_str());
      m_names.Add(name, l.number);
    }
    std::string currentName;
    // An unknown current language leaves the name empty, and the combo opens without a selection.
    if (const UINT text = LanguageText(current); text != 0 && app != nullptr) currentName = app->GetTextTable().GetText(text);
    if (!currentName.empty()) combo->SelectString(-1, currentName.c_str());
  }
  if (app != nullptr) app->SetHelpId(kHelpId);
  return TRUE;
}

void CDlgChagneLanguage::OnOK() {
  int chosen = 0;
  if (auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(kLanguages))) {
    const int index = combo->GetCurSel();
    std::string name;
    if (index != CB_ERR) combo->GetLBText(index, name);
    // A name that is not found counts as 0, which closes the dialog below without loading
    // anything.
    if (m_names.LookupByName(name, chosen) == FALSE) chosen = 0;
  }
  const int old = m_hooks.currentLanguage ? m_hooks.currentLanguage() : 0;
  if (chosen == 0 || chosen == old) {
    Unregister();
    EndDialog(IDOK);
    return;
  }
  // The load comes first because the hooks below refresh windows and help from the new language.
  // An unset setLanguage hook counts as a failed load.
  if (m_hooks.setLanguage && m_hooks.setLanguage(chosen) != 0) {
    if (m_hooks.broadcastReloadTexts) m_hooks.broadcastReloadTexts();
    if (m_hooks.reloadProgramList) m_hooks.reloadProgramList();
    if (m_hooks.reloadScreenHelp) m_hooks.reloadScreenHelp();
    if (m_hooks.screenInfoPath) {
      const std::string path = m_hooks.screenInfoPath();
      if (!path.empty()) DeleteFileByPath(path);  // a missing file is no failure
    }
    Unregister();
    EndDialog(IDOK);
    return;
  }
  // The old texts come back; the user may pick another language or cancel.
  if (m_hooks.setLanguage && old != 0) m_hooks.setLanguage(old);
  // This path has no EndDialog, so the dialog stays open and registered after the message.
  CDlgMessageDialog box(this);
  box.SetStyle(CDlgMessageDialog::kIconStop, 0, 0);
  if (CClsAppServices* app = CClsAppServices::Get()) box.SetText(app->GetTextTable().GetText(TextNo(12227)));
  box.SetCodedText("01212101");
  box.DoModal();
}

void CDlgChagneLanguage::OnCancel() {
  Unregister();
  EndDialog(IDCANCEL);
}

void CDlgChagneLanguage::OnHelpButton() {
  if (m_hooks.showHelp) m_hooks.showHelp(kHelpId);
}

BOOL CDlgChagneLanguage::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_F1) {
    OnHelpButton();
    return TRUE;
  }
  return CDialog::PreTranslateMessage(msg);
}

void CDlgChagneLanguage::OnDestroy() {
  Unregister();
  CDialog::OnDestroy();
}

// May be called repeatedly: after OnOK or OnCancel, OnDestroy and the destructor come here again.
// The flag is cleared first, so one registration is undone once.
void CDlgChagneLanguage::Unregister() {
  if (!m_registered) return;
  m_registered = false;
  if (CClsAppServices* app = CClsAppServices::Get()) app->UnregisterDialog(kWindowKey, 0);
}
