// The record-dialog binder.
#include "console/shell/DlgRecordBase.h"

#include <algorithm>
#include <cstdio>

#include "console/core/AppTexts.h"
#include "console/core/ClsAppServices.h"
#include "console/core/ui/DlgMessageDialog.h"
#include "console/core/ui/EditCtrlEx.h"
#include "console/shell/AppModel.h"
#include "console/shell/ButtonKeys.h"
#include "console/shell/ClsScreenHost.h"
#include "console/shell/ClsWindowManager.h"
#include "console/shell/ScreenLayout.h"
#include "platform/ui/Controls.h"

// The spec is copied, so a derived constructor can still complete it through Spec() before
// OnInitDialog reads it. Its spans remain views, however: the field, rule and layout tables they
// point at must outlive the dialog.
CDlgRecordBase::CDlgRecordBase(const SRecordDialogSpec& spec, std::size_t recordSize, CWnd* parent)
    : CDialog(spec.templateId, parent), m_spec(spec), m_binder(*this, [](int) { return nullptr; }) {
  // The buffer holds one item as long as the record type. It has to be laid out here, since
  // SetRecord copies straight into its bytes before the window exists.
  const DWORD item[] = {kRecordItem};
  m_record.Layout(item, [recordSize](DWORD) { return static_cast<int>(recordSize); });
  m_binder.SetCollectShownOnly(true);
  m_model = AppModel();
  m_pbx = AppPbxType();
}

CDlgRecordBase::~CDlgRecordBase() = default;

// Relies on each record type starting with its jack number, at offset 0.
int CDlgRecordBase::Jack() const { return static_cast<int>(m_record.GetNum(kRecordItem, 0)); }

// The list is filled in OnInitDialog, so before that no control counts as hidden.
bool CDlgRecordBase::IsControlHidden(int control) const {
  return std::find(m_hidden.begin(), m_hidden.end(), control) != m_hidden.end();
}

// A control may have several entries and must pass all of them; one without an entry is enabled.
// `models` is a bit mask by model number: 0x0A admits models 1 and 3. A model outside 0 to 31
// matches no mask but still passes entries whose mask is 0.
bool CDlgRecordBase::IsEnabledForJack(int control) const {
  for (const SRecordEnable& e : m_spec.enable) {
    if (e.control != control) continue;
    const bool model = e.models == 0 || (m_model >= 0 && m_model < 32 && ((e.models >> m_model) & 1u));
    if (!model || Jack() > JackLimit(e.limit, m_model, m_pbx)) return false;
  }
  return true;
}

BOOL CDlgRecordBase::OnInitDialog() {
  CDialog::OnInitDialog();
  m_binder.SetFields(m_spec.fields);
  if (CClsTextTable* texts = AppTexts()) {
    if (m_spec.captionNamed != 0) {
      // The head read here is the jack at offset 0, the number at 4 and the name at 8, so a spec
      // with a named caption needs a record laid out that way.
      const std::string name = m_record.GetText(kRecordItem, 8, kExtNameWidth);
      const int number = static_cast<int>(m_record.GetNum(kRecordItem, 4));
      SetWindowText(name.empty() ? texts->FormatText(m_spec.captionUnnamed, Jack(), number)
                                 : texts->FormatText(m_spec.captionNamed, Jack(), name, number));
    }
    const LOGFONT lf = texts->GetMainFont();
    m_font = std::make_unique<CFont>();
    m_font->CreateFontIndirect(&lf);
    for (CWnd* child : GetChildren()) child->SetFont(m_font.get(), TRUE);
    for (const SCaption& c : m_spec.captions) SetDlgItemText(c.control, texts->GetText(c.text).c_str());
  }
  // The edits' masks go on before their limits, as the masked edit wants them.
  for (const SScreenField& f : m_spec.fields) {
    auto* edit = dynamic_cast<CEdit*>(GetDlgItem(f.control));
    if (!edit) continue;
    if (f.editMask != 0 && !dynamic_cast<CEditCtrlEx*>(edit)) {
      auto masked = std::make_unique<CEditCtrlEx>();
      // Subclassing attaches the masked edit to the template's control. `m_edits` owns it for as
      // long as the dialog object lives, and `edit` is redirected so that the limit below goes
      // through it.
      if (masked->SubclassDlgItem(static_cast<UINT>(f.control), this)) {
        masked->SetMask(f.editMask);
        edit = masked.get();
        m_edits.push_back(std::move(masked));
      }
    }
    // A declared limit wins; otherwise a text field takes no more characters than its width in the
    // record.
    if (f.editLimit > 0)
      edit->LimitText(f.editLimit);
    else if (IsTextCodec(f.codec))
      edit->LimitText(f.width);
    if (f.options & kFieldMasked) edit->SetPasswordChar('*');
  }
  ApplyLayout(*this, m_spec.layout, m_spec.rowGroups, m_model, m_pbx, [](int length) {
    CClsScreenHost* host = CClsScreenHost::Get();
    return host ? host->GetWindowManager().Scale(length) : length;
  });
  // The same rules that ApplyLayout used are matched again, only to remember which controls went
  // away for IsControlHidden.
  for (const SLayoutRule& r : m_spec.layout) {
    if ((r.rule == ELayoutRule::Hide || r.rule == ELayoutRule::CloseUp) && LayoutRuleMatches(r, m_model, m_pbx))
      m_hidden.push_back(r.control);
  }
  // The order matters: the choice maps are there before the record is filled in, and the enable
  // rules come after Fill because they empty controls that it has just set.
  m_binder.BuildChoiceMaps();
  m_binder.Fill(m_record);
  ApplyEnableRules();
  OnFilled();
  if (CClsScreenHost* host = CClsScreenHost::Get()) host->GetWindowManager().SetHelpId(m_spec.helpId);
  return TRUE;
}

void CDlgRecordBase::ApplyEnableRules() {
  for (const SRecordEnable& e : m_spec.enable) {
    CWnd* control = GetDlgItem(e.control);
    if (!control || IsEnabledForJack(e.control)) continue;
    if (auto* list = dynamic_cast<CComboBox*>(control))
      list->ResetContent();
    else if (auto* box = dynamic_cast<CButton*>(control))
      box->SetCheck(0);
    else if (dynamic_cast<CEdit*>(control))
      control->SetWindowText("");
    // Disabling is what keeps the record's value: Collect passes over the control, so the emptied
    // content is not written back.
    control->EnableWindow(FALSE);
  }
}

void CDlgRecordBase::Report(UINT text, BYTE message, int focus) {
  char code[16] = {};
  // Module 0x02 with message 0x1F gives "0120021F". Message 0 means a refusal without a code.
  if (message != 0) std::snprintf(code, sizeof code, "0120%02X%02X", m_spec.moduleCode, message);
  CDlgMessageDialog box(this);
  box.SetStyle(CDlgMessageDialog::kIconExclamation, 0, 0);
  box.SetText(AppText(text));
  if (message != 0) box.SetCodedText(code);
  box.DoModal();
  if (CWnd* c = GetDlgItem(focus)) c->SetFocus();
}

void CDlgRecordBase::OnOK() {
  // Kept so that a refusal can undo the collection. The controls keep what was typed, and the next
  // OK collects again from the given record.
  const CItemBuffer given = m_record;
  m_binder.Collect(m_record);
  OnCollected();
  for (const SFieldRule& rule : m_spec.rules) {
    // `field` is an index into the spec's field table, not a control id; an index outside it is
    // skipped.
    if (rule.field < 0 || rule.field >= static_cast<int>(m_spec.fields.size())) continue;
    const SScreenField& f = m_spec.fields[static_cast<std::size_t>(rule.field)];
    CWnd* control = GetDlgItem(f.control);
    // A setting the jack lacks was emptied and disabled, so its rule would refuse a value the user
    // cannot change.
    if (!control || !control->IsWindowEnabled()) continue;
    bool fails = false;
    const std::string text = m_record.GetText(kRecordItem, f.offset, f.width);
    switch (rule.rule) {
      case ERule::Range: {
        const int v = static_cast<int>(m_record.GetNum(kRecordItem, f.offset));
        // Both ends are allowed: with low 1 and high 10, 0 and 11 fail.
        fails = v < rule.low || v > rule.high;
        break;
      }
      case ERule::NoneEmpty:
        fails = text.empty();
        break;
      case ERule::ZeroOrLength:
        // `low` serves as the exact length: with 4, an empty text and "1234" pass while "123"
        // fails.
        fails = !text.empty() && text.size() != static_cast<std::size_t>(rule.low);
        break;
      default:
        break;
    }
    if (fails) {
      m_record = given;
      Report(rule.text, rule.onOk, f.control);
      return;
    }
  }
  UINT text = 0;
  BYTE message = 0;
  int focus = 0;
  // Runs only after every declared rule has passed, so an override can count on the ranges and
  // lengths they enforce for enabled controls.
  if (ValidateRecord(text, message, focus) != 0) {
    m_record = given;
    Report(text, message, focus);
    return;
  }
  OnAccepted();
  EndDialog(IDOK);
}

BOOL CDlgRecordBase::PreTranslateMessage(MSG* msg) {
  if (PressFocusedButton(*this, msg)) return TRUE;
  // A spec without a Help button gives up F1 here as well.
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_F1 && m_spec.helpButton != 0) {
    OnHelpInfo(nullptr);
    return TRUE;
  }
  return CDialog::PreTranslateMessage(msg);
}

BOOL CDlgRecordBase::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (m_spec.helpButton != 0 && LOWORD(wParam) == m_spec.helpButton && HIWORD(wParam) == BN_CLICKED) {
    OnHelpInfo(nullptr);
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

BOOL CDlgRecordBase::OnHelpInfo(HELPINFO*) {
  if (CClsScreenHost* host = CClsScreenHost::Get()) host->ShowHelp(m_spec.helpId);
  return TRUE;
}
