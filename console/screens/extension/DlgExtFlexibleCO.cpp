#include "console/screens/extension/DlgExtFlexibleCO.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "console/core/AppTexts.h"
#include "console/screens/extension/ExtItems.h"
#include "console/shell/AppModel.h"
#include "console/shell/ButtonKeys.h"
#include "console/core/ClsAppServices.h"
#include "console/core/ClsTextTable.h"
#include "console/core/CsvString.h"
#include "console/core/TextFormat.h"
#include "console/core/ui/DlgMessageDialog.h"
#include "console/shell/ClsScreenHost.h"
#include "console/shell/ClsWindowManager.h"

namespace {


bool NamesNumber(int kind) { return kind == 0 || kind == 1; }
bool NamesExtension(int kind) { return kind == 2 || kind == 16; }
bool NamesVmExtension(int kind) { return kind == 11 || kind == 12 || kind == 15; }

void ShowHelp(int id) {
  if (CClsScreenHost* host = CClsScreenHost::Get()) host->ShowHelp(id);
}

}  // namespace

UINT CheckFlexDialString(std::string& text) {
  const int flags = NormalizeDialString(text, kFlexDialMax);
  if (flags & kDialBadFirst) return 10250;
  if (flags & kDialBracketOpen) return 10249;
  return 0;
}

void ShowFlexRefusal(CWnd* parent, UINT text, const char* code) {
  CDlgMessageDialog box(parent);
  box.SetStyle(CDlgMessageDialog::kIconExclamation, 0, 0);
  box.SetText(AppText(text));
  box.SetCodedText(code);
  box.DoModal();
}

BEGIN_MESSAGE_MAP(CDlgExtFlexibleCO, CDialog)
  ON_LBN_SELCHANGE(CDlgExtFlexibleCO::kKindList, &CDlgExtFlexibleCO::OnKindChanged)
  ON_BN_CLICKED(CDlgExtFlexibleCO::kHelpButton, &CDlgExtFlexibleCO::OnHelpButton)
END_MESSAGE_MAP()

CDlgExtFlexibleCO::CDlgExtFlexibleCO(CWnd* parent) : CDialog(kTemplateId, parent) {
  // The model decides once, here, whether the voice mail kinds are offered.
  const bool withVm = AppModel() != kModelWithoutVoiceMail;
  for (const SFlexKind& k : kFlexKinds)
    if (withVm || !k.notOnModel14) m_coKinds.Add(AppText(static_cast<UINT>(k.coEntry)), k.kind);
  for (int kind : kFlexMessageKinds) {
    const SFlexKind* k = FindFlexKind(kind, true);
    m_messageKinds.Add(AppText(static_cast<UINT>(k->coEntry)), kind);
  }
  for (int n = 1; n <= 3; ++n) {
    m_firstNumbers.Add(AppFormat(10241, n), n);
    m_secondNumbers.Add(AppFormat(10241, n), n);
  }
}

CDlgExtFlexibleCO::~CDlgExtFlexibleCO() = default;

void CDlgExtFlexibleCO::SetRequest(const FlexAssignRequest& request) {
  m_request = request;
  m_firstExtensions.RemoveAll();
  m_secondExtensions.RemoveAll();
  m_jacks.RemoveAll();
  for (int jack = 1; jack <= kFlexListedJacks; ++jack) {
    const int number = JackExtNumber(m_request.extNumbers, jack);
    const std::string name = JackName(m_request.extNames, jack);
    const std::string entry = name.empty() ? AppFormat(10243, number) : FormatText("%s (%3d)", name, number);
    m_firstExtensions.Add(entry, number);
    m_secondExtensions.Add(entry, number);
    m_jacks.Add(std::to_string(number), jack);
  }
}

void CDlgExtFlexibleCO::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, IDOK, m_ok);
  DDX_Control(dx, IDCANCEL, m_cancel);
  DDX_Control(dx, kHelpButton, m_help);
  DDX_Control(dx, kKindList, m_kindList);
  DDX_Control(dx, kEdit, m_edit);
  DDX_Control(dx, kChoiceList, m_choices);
}

BOOL CDlgExtFlexibleCO::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(m_request.button != 0 ? AppFormat(10891, m_request.button) : AppText(10892));
  if (const CClsTextTable* texts = AppTexts()) {
    const LOGFONT lf = texts->GetMainFont();
    m_font = std::make_unique<CFont>();
    m_font->CreateFontIndirect(&lf);
    for (int id : {kKindList, kPrompt, kEdit, kChoiceList, IDOK, IDCANCEL, kHelpButton})
      if (CWnd* c = GetDlgItem(id)) c->SetFont(m_font.get(), TRUE);
  }
  SetDlgItemText(IDOK, AppText(10919).c_str());
  SetDlgItemText(IDCANCEL, AppText(10920).c_str());
  SetDlgItemText(kHelpButton, AppText(10921).c_str());
  if (CWnd* prompt = GetDlgItem(kPrompt)) prompt->ShowWindow(SW_HIDE);
  if (m_choices.m_hWnd) m_choices.ShowWindow(SW_HIDE);
  if (m_edit.m_hWnd) {
    m_edit.SetMask(kDialMask);
    m_edit.LimitText(kFlexDialMax);
    m_edit.ShowWindow(SW_HIDE);
  }
  if (m_kindList.m_hWnd) {
    m_kindList.ResetContent();
    std::vector<std::string> names;
    KindList().GetNamesByNumber(names);  // ascending kinds: the not-stored entry first
    for (const std::string& name : names) m_kindList.AddString(name.c_str());
    // A kind the list does not offer selects the not-stored entry rather than nothing.
    std::string name;
    int at = KindList().LookupByNumber(m_request.kind, name) ? m_kindList.FindStringExact(-1, name.c_str()) : 0;
    m_kindList.SetCurSel(at < 0 ? 0 : at);
  }
  OnKindChanged();
  if (CClsScreenHost* host = CClsScreenHost::Get())
    host->GetWindowManager().SetHelpId(IsMessageButton() ? kHelpIdMessage : kHelpIdCO);
  return TRUE;
}

int CDlgExtFlexibleCO::SelectedKind() const {
  if (!m_kindList.m_hWnd) return 0;
  const int sel = m_kindList.GetCurSel();
  if (sel < 0) return 0;
  std::string text;
  m_kindList.GetText(sel, text);
  int kind = 0;
  return KindList().LookupByName(text, kind) ? kind : 0;
}

std::string CDlgExtFlexibleCO::ExtensionEntryOfJack(const CClsNameNumberMap& extensions, int jack) const {
  std::string numberText;
  std::string entry;
  if (!m_jacks.LookupByNumber(jack, numberText)) return entry;
  int number = 0;
  if (!ParseDigits(numberText, number)) return entry;
  extensions.LookupByNumber(number, entry);
  return entry;
}

int CDlgExtFlexibleCO::JackOfExtensionEntry(const CClsNameNumberMap& extensions) const {
  int number = 0;
  extensions.LookupByName(ChoiceText(), number);
  int jack = 0;
  m_jacks.LookupByName(std::to_string(number), jack);
  return jack;
}

std::string CDlgExtFlexibleCO::ChoiceText() const {
  std::string text;
  if (m_choices.m_hWnd && m_choices.GetCurSel() >= 0) m_choices.GetLBText(m_choices.GetCurSel(), text);
  return text;
}

void CDlgExtFlexibleCO::ShowChoices(UINT prompt, const CClsNameNumberMap& map, const std::string& selected) {
  std::vector<std::string> names;
  map.GetNamesByNumber(names);
  for (const std::string& name : names) m_choices.AddString(name.c_str());
  const int at = selected.empty() ? 0 : m_choices.FindStringExact(-1, selected.c_str());
  m_choices.SetCurSel(at < 0 ? 0 : at);
  SetDlgItemText(kPrompt, AppText(prompt).c_str());
  if (CWnd* p = GetDlgItem(kPrompt)) p->ShowWindow(SW_SHOW);
  m_choices.ShowWindow(SW_SHOW);
  m_edit.SetWindowText("");
  m_edit.ShowWindow(SW_HIDE);
}

void CDlgExtFlexibleCO::OnKindChanged() {
  if (!m_choices.m_hWnd || !m_edit.m_hWnd) return;
  const int kind = SelectedKind();
  const bool requested = kind == m_request.kind;
  m_choices.ResetContent();
  CWnd* prompt = GetDlgItem(kPrompt);
  if (NamesNumber(kind)) {
    // The list holds the number map's own names, so that OK maps the selection back.
    const CClsNameNumberMap& numbers = kind == 1 ? m_firstNumbers : m_secondNumbers;
    std::string selected;
    if (requested) numbers.LookupByNumber(m_request.number, selected);
    ShowChoices(kind == 1 ? 10893 : 10894, numbers, selected);
  } else if (NamesExtension(kind) || NamesVmExtension(kind)) {
    const CClsNameNumberMap& extensions = NamesExtension(kind) ? m_firstExtensions : m_secondExtensions;
    ShowChoices(NamesExtension(kind) ? 10895 : 11004, extensions,
                requested ? ExtensionEntryOfJack(extensions, m_request.number) : std::string());
  } else if (kind == 3) {
    m_edit.SetWindowText(FlexDialText(m_request.dial, kFlexDialMax));
    m_edit.ShowWindow(SW_SHOW);
    SetDlgItemText(kPrompt, AppText(11005).c_str());
    if (prompt) prompt->ShowWindow(SW_SHOW);
    m_choices.ShowWindow(SW_HIDE);
  } else {
    m_edit.SetWindowText("");
    m_edit.ShowWindow(SW_HIDE);
    SetDlgItemText(kPrompt, "");
    if (prompt) prompt->ShowWindow(SW_HIDE);
    m_choices.ShowWindow(SW_HIDE);
  }
}

bool CDlgExtFlexibleCO::TakeDialString() {
  std::string text = m_edit.m_hWnd ? m_edit.GetWindowTextString() : std::string();
  UINT refusal = 0;
  const char* code = nullptr;
  if (text.empty()) {
    refusal = 10246;
    code = "01202B01";
  } else {
    refusal = CheckFlexDialString(text);
    code = refusal == 10250 ? "01202B02" : "01202B03";
    // Nothing of a dial string may be left after the cleaning: that is an empty text too.
    if (!refusal && text.empty()) {
      refusal = 10246;
      code = "01202B01";
    }
    if (m_edit.m_hWnd) m_edit.SetWindowText(text);
  }
  if (refusal) {
    ShowFlexRefusal(this, refusal, code);
    if (m_edit.m_hWnd) m_edit.SetFocus();
    return false;
  }
  std::memset(m_request.dial, 0, sizeof m_request.dial);
  std::memcpy(m_request.dial, text.data(), std::min<std::size_t>(text.size(), kFlexDialMax));
  return true;
}

void CDlgExtFlexibleCO::OnOK() {
  const int kind = SelectedKind();
  int number = 0;
  if (NamesNumber(kind)) {
    (kind == 1 ? m_firstNumbers : m_secondNumbers).LookupByName(ChoiceText(), number);
  } else if (NamesExtension(kind)) {
    number = JackOfExtensionEntry(m_firstExtensions);
  } else if (NamesVmExtension(kind)) {
    number = JackOfExtensionEntry(m_secondExtensions);
  } else if (kind == 3 && !TakeDialString()) {
    return;  // the request stays as it came while the dialog is open
  }
  m_request.kind = kind;
  m_request.number = number;
  EndDialog(IDOK);
}

void CDlgExtFlexibleCO::OnHelpButton() { ShowHelp(IsMessageButton() ? kHelpIdMessage : kHelpIdCO); }

BOOL CDlgExtFlexibleCO::PreTranslateMessage(MSG* msg) {
  if (PressFocusedButton(*this, msg)) return TRUE;
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_F1) {
    CWnd* target = CWnd::FromHandle(msg->hwnd);
    if (target && (target == this || IsChild(target))) OnHelpButton();
  }
  return CDialog::PreTranslateMessage(msg);
}
