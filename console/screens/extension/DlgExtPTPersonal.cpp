#include "console/screens/extension/DlgExtPTPersonal.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "console/core/AppTexts.h"
#include "console/core/ClsAppServices.h"
#include "console/core/ClsTextTable.h"
#include "console/core/EditMask.h"
#include "console/core/ui/DlgMessageDialog.h"
#include "console/screens/extension/ViewExtPTPersonal.h"
#include "console/shell/ClsScreenHost.h"
#include "platform/ui/Controls.h"

namespace {

// The dialog's texts: the caption, labels, groups, check boxes and buttons.
constexpr std::pair<int, UINT> kControlTexts[] = {
    {1135, 10825}, {1136, 10826}, {1137, 10827}, {1138, 10828}, {1085, 10829}, {1086, 10830},
    {1087, 10831}, {1128, 10832}, {1139, 10833}, {1140, 10834}, {1141, 10835}, {IDOK, 10836},
    {IDCANCEL, 10837}, {CDlgExtPTPersonal::kHelpButton, 10838}};

// The lists follow the screen's columns.
struct SList {
  int control;
  std::span<const SChoice> choices;
  std::int32_t SExtPTPersonalRecord::*field;
};
const SList kLists[] = {
    {CDlgExtPTPersonal::kLineOut, kPtLineChoices, &SExtPTPersonalRecord::lineOut},
    {CDlgExtPTPersonal::kLineIn, kPtLineChoices, &SExtPTPersonalRecord::lineIn},
    {CDlgExtPTPersonal::kIntercom, kPtIntercomChoices, &SExtPTPersonalRecord::intercomAlert},
    {CDlgExtPTPersonal::kWaitingTone, kPtWaitingToneChoices, &SExtPTPersonalRecord::waitingTone},
    {CDlgExtPTPersonal::kScreening, kPtScreeningChoices, &SExtPTPersonalRecord::screening},
};

std::string Fixed(const char* bytes, std::size_t width) { return std::string(bytes, strnlen(bytes, width)); }

}  // namespace

// --- the record -----------------------------------------------------------------------------------
std::string SExtPTPersonalRecord::Name() const { return Fixed(name, kPtNameWidth); }
void SExtPTPersonalRecord::SetName(const std::string& text) {
  std::memset(name, 0, sizeof name);
  std::memcpy(name, text.data(), std::min<std::size_t>(text.size(), kPtNameWidth));
}
std::string SExtPTPersonalRecord::Password() const { return Fixed(password, 4); }
void SExtPTPersonalRecord::SetPassword(const std::string& text) {
  std::memset(password, 0, sizeof password);
  std::memcpy(password, text.data(), std::min<std::size_t>(text.size(), 4));
}
std::string SExtPTPersonalRecord::PasswordOf(int j) const {
  return j >= 1 && j <= 24 ? Fixed(passwords[j - 1], 4) : std::string();
}

// --- the dialog -----------------------------------------------------------------------------------
BEGIN_MESSAGE_MAP(CDlgExtPTPersonal, CDialog)
  ON_BN_CLICKED(CDlgExtPTPersonal::kHelpButton, &CDlgExtPTPersonal::OnHelpButton)
END_MESSAGE_MAP()

CDlgExtPTPersonal::CDlgExtPTPersonal(CWnd* parent) : CDialog(kTemplateId, parent) {}
CDlgExtPTPersonal::~CDlgExtPTPersonal() = default;

void CDlgExtPTPersonal::SetRecord(const SExtPTPersonalRecord& record) { m_record = record; }

BOOL CDlgExtPTPersonal::OnInitDialog() {
  CDialog::OnInitDialog();
  CClsAppServices* app = CClsAppServices::Get();
  CClsTextTable* texts = AppTexts();
  const int model = app ? app->GetModel() : 0;
  const int pbx = app ? app->GetPbxType() : 0;
  const bool lacking = pbx == 2 && model != 22 && m_record.jack >= 5 && m_record.jack <= 8;
  if (texts) {
    const std::string name = m_record.Name();
    SetWindowText(name.empty() ? texts->FormatText(10824, m_record.jack, m_record.extNumber)
                               : texts->FormatText(10823, m_record.jack, name, m_record.extNumber));
    m_font = std::make_unique<CFont>();
    const LOGFONT lf = texts->GetMainFont();
    m_font->CreateFontIndirect(&lf);
    for (const auto& [id, number] : kControlTexts) {
      if (CWnd* c = GetDlgItem(id)) c->SetWindowText(texts->GetText(number));
    }
    for (CWnd* child : GetChildren()) child->SetFont(m_font.get(), TRUE);
  }
  if (m_passwordEdit.SubclassDlgItem(kPassword, this)) {
    m_passwordEdit.SetMask(CEditMask::kDigits);
    m_passwordEdit.LimitText(4);
    m_passwordEdit.SetWindowText(m_record.Password());
  }
  for (const SList& l : kLists) {
    auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(l.control));
    if (!combo) continue;
    combo->ResetContent();
    if (lacking) {
      combo->EnableWindow(FALSE);
      continue;
    }
    int selected = -1;
    for (std::size_t i = 0; i < l.choices.size(); ++i) {
      combo->AddString(texts ? texts->GetText(l.choices[i].text).c_str() : "");
      if (l.choices[i].number == m_record.*l.field) selected = static_cast<int>(i);
    }
    combo->SetCurSel(selected);
  }
  for (int co = 0; co < 3; ++co) {
    auto* check = dynamic_cast<CButton*>(GetDlgItem(kRing1 + co));
    if (!check) continue;
    check->SetCheck(!lacking && m_record.ringing[co] == 1 ? 1 : 0);
    check->EnableWindow(lacking ? FALSE : TRUE);
  }
  if (lacking) {
    for (int id : {1136, 1137, 1138, 1139, 1140, 1141}) {
      if (CWnd* c = GetDlgItem(id)) c->EnableWindow(FALSE);
    }
  }
  if (model == 14) {
    for (int id : {1141, kScreening}) {
      if (CWnd* c = GetDlgItem(id)) {
        c->ShowWindow(SW_HIDE);
        c->EnableWindow(FALSE);
      }
    }
  }
  return TRUE;
}

int CDlgExtPTPersonal::CheckPassword(const std::string& password) const {
  if (password.empty()) return 0;
  if (password.size() != 4) return 1;
  // The edit takes digits only; a text put there another way is held to the same rule.
  if (!std::all_of(password.begin(), password.end(), [](char ch) { return ch >= '0' && ch <= '9'; })) return 1;
  for (int j = 1; j <= 8; ++j) {
    if (j != m_record.jack && m_record.PasswordOf(j) == password) return 2;
  }
  return 0;
}

void CDlgExtPTPersonal::Report(int rule) {
  CClsTextTable* texts = AppTexts();
  CDlgMessageDialog box(this);
  box.SetStyle(CDlgMessageDialog::kIconExclamation, 0, 0);
  box.SetText(texts ? texts->GetText(rule == 1 ? 10246 : 10820) : std::string());
  box.SetCodedText(rule == 1 ? "01202F01" : "01202F02");
  box.DoModal();
}

void CDlgExtPTPersonal::OnOK() {
  const std::string password = m_passwordEdit.m_hWnd ? m_passwordEdit.GetWindowTextString() : m_record.Password();
  if (const int rule = CheckPassword(password)) {
    Report(rule);
    if (m_passwordEdit.m_hWnd) m_passwordEdit.SetFocus();
    return;
  }
  m_record.SetPassword(password);
  for (const SList& l : kLists) {
    auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(l.control));
    if (!combo || !combo->IsWindowEnabled()) continue;
    const int sel = combo->GetCurSel();
    if (sel >= 0 && sel < static_cast<int>(l.choices.size())) m_record.*l.field = l.choices[static_cast<std::size_t>(sel)].number;
  }
  for (int co = 0; co < 3; ++co) {
    auto* check = dynamic_cast<CButton*>(GetDlgItem(kRing1 + co));
    if (check && check->IsWindowEnabled()) m_record.ringing[co] = check->GetCheck() ? 1 : 0;
  }
  CDialog::OnOK();
}

void CDlgExtPTPersonal::OnHelpButton() {
  if (CClsScreenHost* host = CClsScreenHost::Get()) host->ShowHelp(0);
}
