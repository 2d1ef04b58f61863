#include "console/screens/extension/DlgExtFlexibleCopy.h"

#include <algorithm>
#include <iterator>

#include "console/core/AppTexts.h"
#include "console/core/ClsAppServices.h"
#include "console/core/ClsTextTable.h"
#include "console/core/ui/DlgMessageDialog.h"
#include "console/screens/extension/ExtFlexibleJacks.h"

namespace {

// The jacks the PBX has: 4 on PBX kind 2 (other than model 22), else 8.
int JackCount() {
  const CClsAppServices* app = CClsAppServices::Get();
  return app && app->GetPbxType() == 2 && app->GetModel() != 22 ? 4 : 8;
}

// The copy text of a kind (0 for -1 and for kinds no button holds).
UINT CopyTextOf(int kind, bool messageButton) {
  if (messageButton && std::find(std::begin(kFlexMessageKinds), std::end(kFlexMessageKinds), kind) == std::end(kFlexMessageKinds))
    return 0;
  const SFlexKind* k = FindFlexKind(kind, messageButton);
  return k ? static_cast<UINT>(k->copyText) : 0;
}

// Kinds whose entry names what they hold after the kind's text.
bool HasDetail(int kind) {
  return kind == 0 || kind == 1 || kind == 2 || kind == 3 || kind == 11 || kind == 12 || kind == 15 || kind == 16;
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgExtFlexibleCopy, CDialog)
  ON_BN_CLICKED(CDlgExtFlexibleCopy::kBack, &CDlgExtFlexibleCopy::OnBack)
  ON_BN_CLICKED(CDlgExtFlexibleCopy::kNext, &CDlgExtFlexibleCopy::OnNext)
  ON_LBN_SELCHANGE(CDlgExtFlexibleCopy::kList, &CDlgExtFlexibleCopy::OnSelChange)
END_MESSAGE_MAP()

CDlgExtFlexibleCopy::CDlgExtFlexibleCopy(CWnd* parent) : CDialog(kTemplateId, parent) {
  for (int n = 1; n <= 3; ++n) {
    m_firstNumbers.Add(AppFormat(10954, n), n);
    m_secondNumbers.Add(AppFormat(10955, n), n);
  }
}

CDlgExtFlexibleCopy::~CDlgExtFlexibleCopy() = default;

void CDlgExtFlexibleCopy::SetRequest(const FlexCopyRequest& request) {
  m_request = request;
  m_firstJacks.RemoveAll();
  m_secondJacks.RemoveAll();
  for (int jack = 1; jack <= kFlexListedJacks; ++jack) {
    const int number = FlexJackExtNumber(m_request.extNumbers, jack);
    const std::string name = FlexJackName(m_request.extNames, jack);
    m_firstJacks.Add(name.empty() ? AppFormat(10957, number) : AppFormat(10956, name, number), jack);
    m_secondJacks.Add(name.empty() ? AppFormat(10959, number) : AppFormat(10958, name, number), jack);
  }
}

void CDlgExtFlexibleCopy::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, IDOK, m_ok);
  DDX_Control(dx, IDCANCEL, m_cancel);
  DDX_Control(dx, kBack, m_back);
  DDX_Control(dx, kNext, m_next);
  DDX_Control(dx, kList, m_list);
}

BOOL CDlgExtFlexibleCopy::OnInitDialog() {
  CDialog::OnInitDialog();
  const std::string name = FlexDialText(m_request.sourceName, 10);
  SetWindowText(name.empty() ? AppFormat(10928, m_request.sourceJack, m_request.sourceExtNumber)
                             : AppFormat(10927, m_request.sourceJack, name, m_request.sourceExtNumber));
  if (const CClsTextTable* texts = AppTexts()) {
    const LOGFONT lf = texts->GetMainFont();
    m_font = std::make_unique<CFont>();
    m_font->CreateFontIndirect(&lf);
    for (int id : {kInstruction, kList, IDOK, IDCANCEL, kBack, kNext})
      if (CWnd* c = GetDlgItem(id)) c->SetFont(m_font.get(), TRUE);
  }
  ShowStep1();
  return FALSE;  // the focus is on Next
}

std::string CDlgExtFlexibleCopy::JackText(const CClsNameNumberMap& map, int jack) {
  std::string text;
  map.LookupByNumber(jack, text);
  return text;
}

std::string CDlgExtFlexibleCopy::KindDetail(const FlexCopyEntry& entry, bool messageButton) const {
  std::string text;
  switch (entry.kind) {
    case 0: m_secondNumbers.LookupByNumber(entry.number, text); break;
    case 1: m_firstNumbers.LookupByNumber(entry.number, text); break;
    case 2: text = JackText(m_firstJacks, entry.number); break;
    case 3: text = FlexDialText(entry.dial, kFlexDialMax); break;
    case 11: case 12: case 15: if (!messageButton) text = JackText(m_secondJacks, entry.number); break;
    case 16: if (!messageButton) text = JackText(m_firstJacks, entry.number); break;
    default: break;
  }
  return text;
}

std::string CDlgExtFlexibleCopy::ButtonEntryText(int entry) const {
  if (entry < 0 || entry >= kButtonEntries) return std::string();
  const bool message = entry == kButtonEntries - 1;
  const bool pf = entry >= 12 && !message;
  const FlexCopyEntry& e = message ? m_request.message : pf ? m_request.pf[entry - 12] : m_request.co[entry];
  std::string text = message ? AppText(10933) : AppFormat(pf ? 10932 : 10931, pf ? entry - 11 : entry + 1);
  // A PF button holds a dial string or nothing; a kind no button holds shows as not stored.
  const UINT kindText = pf ? (e.kind == 3 ? 10953u : 0u) : CopyTextOf(e.kind, message);
  if (e.kind == -1 || kindText == 0) return text;
  if (HasDetail(e.kind) && (!message || e.kind == 2 || e.kind == 3))
    return text + " [" + AppText(kindText) + "] " + KindDetail(e, message);
  return text + " [" + AppText(kindText) + "]";
}

void CDlgExtFlexibleCopy::ShowStep1() {
  SetDlgItemText(IDOK, AppText(10919).c_str());
  SetDlgItemText(IDCANCEL, AppText(10920).c_str());
  SetDlgItemText(kBack, AppText(10963).c_str());
  SetDlgItemText(kNext, AppText(10964).c_str());
  SetDlgItemText(kInstruction, AppText(10929).c_str());
  if (m_list.m_hWnd) {
    m_list.ResetContent();
    for (int entry = 0; entry < kButtonEntries; ++entry) m_list.AddString(ButtonEntryText(entry).c_str());
    m_list.SetSel(-1, TRUE);
  }
  if (m_ok.m_hWnd) {
    m_ok.ShowWindow(SW_HIDE);
    m_ok.EnableWindow(FALSE);
  }
  if (m_next.m_hWnd) {
    m_next.ShowWindow(SW_SHOW);
    m_next.EnableWindow(TRUE);
  }
  if (m_back.m_hWnd) m_back.EnableWindow(FALSE);
  if (m_next.m_hWnd) m_next.SetFocus();
  m_step = 1;
}

int CDlgExtFlexibleCopy::SelectedCount() const {
  const int n = m_list.m_hWnd ? m_list.GetSelCount() : 0;
  return n > 0 ? n : 0;
}

void CDlgExtFlexibleCopy::OnBack() {
  if (m_step == 2) ShowStep1();
}

void CDlgExtFlexibleCopy::OnNext() {
  if (m_step != 1 || SelectedCount() == 0) return;
  // The flags say exactly what step 1 shows selected now: a button deselected after Back is
  // not copied because an earlier Next had chosen it.
  for (FlexCopyEntry& e : m_request.co) e.selected = 0;
  for (FlexCopyEntry& e : m_request.pf) e.selected = 0;
  m_request.message.selected = 0;
  int selected[kButtonEntries] = {};
  const int count = m_list.GetSelItems(kButtonEntries, selected);
  for (int i = 0; i < count; ++i) {
    const int p = selected[i];
    if (p >= 0 && p < 12) m_request.co[p].selected = 1;
    else if (p >= 12 && p < 24) m_request.pf[p - 12].selected = 1;
    else if (p == 24) m_request.message.selected = 1;
  }
  SetDlgItemText(kInstruction, AppText(10930).c_str());
  m_list.ResetContent();
  m_targetMap.RemoveAll();
  const int jacks = JackCount();
  for (int jack = 1; jack <= jacks; ++jack) {
    if (jack == m_request.sourceJack) continue;
    const int number = FlexJackExtNumber(m_request.extNumbers, jack);
    const std::string name = FlexJackName(m_request.extNames, jack);
    const std::string text = name.empty() ? AppFormat(10962, jack, number) : AppFormat(10961, jack, name, number);
    m_targetMap.Add(text, jack - 1);
    m_list.AddString(text.c_str());
  }
  if (m_ok.m_hWnd) {
    m_ok.ShowWindow(SW_SHOW);
    m_ok.EnableWindow(FALSE);
  }
  if (m_next.m_hWnd) {
    m_next.ShowWindow(SW_HIDE);
    m_next.EnableWindow(FALSE);
  }
  if (m_back.m_hWnd) {
    m_back.EnableWindow(TRUE);
    m_back.SetFocus();
  }
  m_step = 2;
}

void CDlgExtFlexibleCopy::OnOK() {
  // Only step 2 with a target chosen ends the dialog with OK.
  if (m_step != 2 || SelectedCount() == 0) return;
  CDlgMessageDialog box(this);
  box.SetStyle(CDlgMessageDialog::kIconQuestion, 4, 0);
  box.SetText(AppText(10967));
  if (box.DoModal() != IDYES) {
    if (m_back.m_hWnd) m_back.SetFocus();
    return;
  }
  m_targets.clear();
  int selected[kFlexListedJacks] = {};
  const int count = m_list.GetSelItems(kFlexListedJacks, selected);
  for (int i = 0; i < count; ++i) {
    std::string text;
    m_list.GetText(selected[i], text);
    int index = 0;
    if (m_targetMap.LookupByName(text, index)) m_targets.push_back(index);
  }
  EndDialog(IDOK);
}

void CDlgExtFlexibleCopy::OnSelChange() {
  CIconButton& button = m_step == 1 ? m_next : m_ok;
  if (button.m_hWnd) button.EnableWindow(SelectedCount() > 0 ? TRUE : FALSE);
}

BOOL CDlgExtFlexibleCopy::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN && msg->hwnd) {
    if (msg->hwnd == m_ok.m_hWnd) {
      OnOK();
      return TRUE;
    }
    if (msg->hwnd == m_cancel.m_hWnd) {
      OnCancel();
      return TRUE;
    }
    if (msg->hwnd == m_back.m_hWnd) {
      OnBack();
      return TRUE;
    }
    if (msg->hwnd == m_next.m_hWnd) {
      OnNext();
      return TRUE;
    }
    if (msg->hwnd == m_list.m_hWnd) {
      if (SelectedCount() > 0) {
        if (m_step == 1) OnNext();
        else OnOK();
      }
      return TRUE;
    }
  }
  return CDialog::PreTranslateMessage(msg);
}
