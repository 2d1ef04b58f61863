#include "console/screens/extension/DlgExtDss.h"

#include "console/core/AppTexts.h"
#include "console/core/ClsAppServices.h"
#include "console/core/ClsTextTable.h"
#include "console/core/CsvString.h"
#include "console/core/ui/DlgMessageDialog.h"
#include "console/screens/extension/ExtItems.h"
#include "console/screens/extension/ViewExtDSS.h"
#include "console/shell/AppModel.h"
#include "console/shell/ClsScreenHost.h"
#include "platform/ui/Controls.h"

namespace {

constexpr int kAllKinds[] = {0, 2, 3, 6, 7, 8, 9, 11, 12, 13, 14, 15, 16};
constexpr UINT kKindTexts[] = {11006, 11017, 11018, 11010, 11007, 11008, 11009, 11014, 11015, 11012, 11013, 11016, 11011};

bool NamesExtension(int kind) { return kind == 2 || kind == 6 || kind == 11 || kind == 12 || kind == 15 || kind == 16; }
bool IsVm(int kind) { return kind == 11 || kind == 12 || kind == 15; }

void Refuse(CWnd* parent, UINT text, const char* code) {
  CDlgMessageDialog box(parent);
  box.SetStyle(CDlgMessageDialog::kIconExclamation, 0, 0);
  box.SetText(AppText(text));
  box.SetCodedText(code);
  box.DoModal();
}

std::string EditText(CWnd* dialog, int id) {
  CWnd* edit = dialog->GetDlgItem(id);
  return edit ? edit->GetWindowTextString() : std::string();
}

void ShowHelp(int id) {
  if (CClsScreenHost* host = CClsScreenHost::Get()) host->ShowHelp(id);
}

}  // namespace

SOneTouchRefusal CheckOneTouch(std::string& text, bool keyDialog) {
  const int flags = NormalizeDialString(text, 24);
  if (flags & kDialBadFirst) return {10250, keyDialog ? "01202702" : "01202901"};
  if (flags & kDialBracketOpen) return {10249, keyDialog ? "01202703" : "01202902"};
  return {0, nullptr};
}

CDlgExtDss::CDlgExtDss(CViewExtDSS& view, int key, CWnd* parent) : CDialog(kTemplateId, parent), m_view(view), m_key(key) {
  const bool vm = AppModel() != kModelWithoutVoiceMail;
  for (int kind : kAllKinds)
    if (vm || kind < 11 || kind > 15) m_kinds.push_back(kind);
}

BOOL CDlgExtDss::OnInitDialog() {
  CDialog::OnInitDialog();
  const CClsTextTable* texts = AppTexts();
  if (texts) SetWindowText(texts->FormatText(11002, m_key).c_str());
  for (auto [id, text] : {std::pair{1, 11019u}, {2, 11020u}, {9, 11021u}, {kPrompt, 11018u}})
    if (CWnd* w = GetDlgItem(id)) w->SetWindowText(AppText(text).c_str());
  // Each entry carries its kind as its item data.
  if (auto* list = dynamic_cast<CListBox*>(GetDlgItem(kKindList))) {
    for (int kind : m_kinds) {
      for (std::size_t i = 0; i < std::size(kAllKinds); ++i)
        if (kAllKinds[i] == kind) list->SetItemData(list->AddString(AppText(kKindTexts[i]).c_str()), static_cast<DWORD_PTR>(kind));
    }
  }
  if (auto* edit = dynamic_cast<CEdit*>(GetDlgItem(kEdit))) edit->LimitText(24);
  const int kind = m_view.KeyKind(m_key);
  const bool empty = kind == 3 && m_view.KeyLabel(m_key).empty();
  SelectKind(empty ? 0 : kind);
  if (kind == 3 && !empty)
    if (CWnd* edit = GetDlgItem(kEdit)) edit->SetWindowText(m_view.KeyLabel(m_key).c_str());
  return TRUE;
}

void CDlgExtDss::SelectKind(int kind) {
  if (auto* list = dynamic_cast<CListBox*>(GetDlgItem(kKindList))) {
    int at = 0;
    for (int i = 0; i < list->GetCount(); ++i)
      if (static_cast<int>(list->GetItemData(i)) == kind) at = i;
    list->SetCurSel(at);
  }
  ShowForKind();
}

int CDlgExtDss::ChosenKind() const {
  auto* list = dynamic_cast<CListBox*>(GetDlgItem(kKindList));
  const int sel = list ? list->GetCurSel() : -1;
  return sel >= 0 ? static_cast<int>(list->GetItemData(sel)) : 0;
}

void CDlgExtDss::ShowForKind() {
  const int kind = ChosenKind();
  CWnd* prompt = GetDlgItem(kPrompt);
  CWnd* edit = GetDlgItem(kEdit);
  auto* jacks = dynamic_cast<CComboBox*>(GetDlgItem(kJackList));
  if (!prompt || !edit || !jacks) return;
  if (NamesExtension(kind)) {
    prompt->SetWindowText(AppText(IsVm(kind) ? 11004 : 11003).c_str());
    const CClsTextTable* texts = AppTexts();
    if (!m_jacksFilled && texts) {
      for (DWORD j = 1; j <= 8; ++j) {
        const std::string name = m_view.JackNameOf(j);
        const int number = m_view.JackNumberOf(j);
        jacks->AddString((name.empty() ? texts->FormatText(10243, number)
                                       : texts->FormatText(11043, static_cast<int>(j), name, number))
                             .c_str());
      }
      m_jacksFilled = true;
    }
    const DWORD jack = m_view.KeyJack(m_key);
    jacks->SetCurSel(m_view.KeyKind(m_key) == kind && jack >= 1 && jack <= 8 ? static_cast<int>(jack) - 1 : 0);
    prompt->ShowWindow(SW_SHOW);
    edit->ShowWindow(SW_HIDE);
    jacks->ShowWindow(SW_SHOW);
  } else if (kind == 3) {
    prompt->SetWindowText(AppText(11018).c_str());
    prompt->ShowWindow(SW_SHOW);
    edit->ShowWindow(SW_SHOW);
    jacks->ShowWindow(SW_HIDE);
  } else {
    prompt->ShowWindow(SW_HIDE);
    edit->ShowWindow(SW_HIDE);
    jacks->ShowWindow(SW_HIDE);
  }
}

BOOL CDlgExtDss::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == kKindList && HIWORD(wParam) == LBN_SELCHANGE) {
    ShowForKind();
    return TRUE;
  }
  if (LOWORD(wParam) == 9 && HIWORD(wParam) == BN_CLICKED) return OnHelpInfo(nullptr);
  return CDialog::OnCommand(wParam, lParam);
}

BOOL CDlgExtDss::OnHelpInfo(HELPINFO*) {
  ShowHelp(kHelpId);
  return TRUE;
}

void CDlgExtDss::OnOK() {
  const int kind = ChosenKind();
  if (kind == 0) {
    m_view.SetKey(m_key, 3, 0, std::string());  // a key that is not stored
  } else if (NamesExtension(kind)) {
    auto* jacks = dynamic_cast<CComboBox*>(GetDlgItem(kJackList));
    const int sel = jacks ? jacks->GetCurSel() : 0;
    m_view.SetKey(m_key, kind, static_cast<DWORD>(sel < 0 ? 0 : sel) + 1, std::string());
  } else if (kind == 3) {
    std::string text = EditText(this, kEdit);
    CWnd* edit = GetDlgItem(kEdit);
    if (text.empty()) {
      Refuse(this, 10246, "01202701");
      if (edit) edit->SetFocus();
      return;
    }
    if (const SOneTouchRefusal r = CheckOneTouch(text, true); r.text) {
      Refuse(this, r.text, r.code);
      if (edit) edit->SetFocus();
      return;
    }
    m_view.SetKey(m_key, 3, 0, text);
  } else {
    m_view.SetKey(m_key, kind, 0, std::string());
  }
  CDialog::OnOK();
}

CDlgExtDssPF::CDlgExtDssPF(CWnd* parent) : CDialog(kTemplateId, parent) {}

BOOL CDlgExtDssPF::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == 9 && HIWORD(wParam) == BN_CLICKED) return OnHelpInfo(nullptr);
  return CDialog::OnCommand(wParam, lParam);
}

BOOL CDlgExtDssPF::OnHelpInfo(HELPINFO*) {
  ShowHelp(kHelpId);
  return TRUE;
}

BOOL CDlgExtDssPF::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(m_caption.c_str());
  for (auto [id, text] : {std::pair{1, 11024u}, {2, 11025u}, {9, 11026u}, {1152, 11023u}})
    if (CWnd* w = GetDlgItem(id)) w->SetWindowText(AppText(text).c_str());
  if (auto* edit = dynamic_cast<CEdit*>(GetDlgItem(kEdit))) {
    edit->LimitText(24);
    edit->SetWindowText(m_text.c_str());
  }
  return TRUE;
}

void CDlgExtDssPF::OnOK() {
  std::string text = EditText(this, kEdit);
  // An empty text is accepted: the key becomes a key that is not stored.
  if (!text.empty()) {
    if (const SOneTouchRefusal r = CheckOneTouch(text, false); r.text) {
      Refuse(this, r.text, r.code);
      if (CWnd* edit = GetDlgItem(kEdit)) edit->SetFocus();
      return;
    }
  }
  m_text = text;
  CDialog::OnOK();
}
