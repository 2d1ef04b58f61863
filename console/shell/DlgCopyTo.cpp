// The copy-to dialog.
#include "console/shell/DlgCopyTo.h"

#include <algorithm>

#include "console/core/AppTexts.h"
#include "console/core/ui/DlgMessageDialog.h"
#include "console/core/ui/IconButton.h"
#include "console/shell/ButtonKeys.h"
#include "platform/ui/Controls.h"

namespace {

void SetText(CWnd& dialog, int id, UINT text) {
  if (text != 0 && id != 0) dialog.SetDlgItemText(id, AppText(text).c_str());
}

void Show(CWnd* w, bool shown, bool enabled) {
  if (!w) return;
  w->ShowWindow(shown ? SW_SHOW : SW_HIDE);
  w->EnableWindow(enabled ? TRUE : FALSE);
}

}  // namespace

CDlgCopyTo::CDlgCopyTo(const SCopyToShape& shape, CWnd* parent) : CDialog(shape.templateId, parent), m_shape(shape) {}

CDlgCopyTo::~CDlgCopyTo() = default;

CListBox* CDlgCopyTo::List(int id) const { return id != 0 ? dynamic_cast<CListBox*>(GetDlgItem(id)) : nullptr; }

std::vector<int> CDlgCopyTo::Selection(int id) const {
  std::vector<int> chosen;
  CListBox* list = List(id);
  if (!list) return chosen;
  const int count = list->GetSelCount();
  if (count > 0) {
    chosen.resize(static_cast<std::size_t>(count));
    chosen.resize(static_cast<std::size_t>(std::max(list->GetSelItems(count, chosen.data()), 0)));
  } else if (count < 0 && list->GetCurSel() >= 0) {
    chosen.push_back(list->GetCurSel());  // a list of one choice
  }
  std::sort(chosen.begin(), chosen.end());
  return chosen;
}

BOOL CDlgCopyTo::OnInitDialog() {
  CDialog::OnInitDialog();
  if (!m_caption.empty()) SetWindowText(m_caption.c_str());
  // The buttons look as the console's buttons do.
  for (int id : {static_cast<int>(IDOK), static_cast<int>(IDCANCEL), m_shape.back, m_shape.next}) {
    if (id == 0 || !GetDlgItem(id) || dynamic_cast<CIconButton*>(GetDlgItem(id))) continue;
    auto button = std::make_unique<CIconButton>();
    if (button->SubclassDlgItem(static_cast<UINT>(id), this)) m_buttons.push_back(std::move(button));
  }
  if (const CClsTextTable* texts = AppTexts()) {
    const LOGFONT lf = texts->GetMainFont();
    m_font = std::make_unique<CFont>();
    m_font->CreateFontIndirect(&lf);
    for (CWnd* child : GetChildren()) child->SetFont(m_font.get(), TRUE);
  }
  SetText(*this, IDOK, m_shape.okText);
  SetText(*this, IDCANCEL, m_shape.cancelText);
  SetText(*this, m_shape.back, m_shape.backText);
  SetText(*this, m_shape.next, m_shape.nextText);
  if (TwoSteps())
    ShowFirstStep();
  else
    ShowTargetStep();
  return FALSE;  // the step has put the focus
}

void CDlgCopyTo::ShowFirstStep() {
  m_step = 1;
  SetText(*this, m_shape.prompt, m_shape.firstPrompt);
  if (m_shape.firstList != m_shape.targetList) Show(List(m_shape.targetList), false, false);
  if (CListBox* list = List(m_shape.firstList)) {
    Show(list, true, true);
    list->ResetContent();
    for (const std::string& e : m_firstEntries) list->AddString(e.c_str());
    if (m_shape.firstMultiple) {
      if (m_shape.firstAllChosen) list->SetSel(-1, TRUE);
    } else {
      list->SetCurSel(0);
    }
  }
  Show(GetDlgItem(IDOK), false, false);
  Show(GetDlgItem(m_shape.next), true, true);
  if (CWnd* back = GetDlgItem(m_shape.back)) back->EnableWindow(FALSE);
  EnableGo();
  if (CWnd* next = GetDlgItem(m_shape.next)) next->SetFocus();
}

void CDlgCopyTo::ShowTargetStep() {
  m_step = TwoSteps() ? 2 : 1;
  SetText(*this, m_shape.prompt, m_shape.targetPrompt);
  if (TwoSteps() && m_shape.firstList != m_shape.targetList) Show(List(m_shape.firstList), false, false);
  CListBox* list = List(m_shape.targetList);
  if (list) {
    Show(list, true, true);
    list->ResetContent();
    for (const SCopyTarget& t : m_targets) list->AddString(t.text.c_str());
    list->SetSel(-1, FALSE);
    for (int i : m_preselected) {
      if (i >= 0 && i < static_cast<int>(m_targets.size())) list->SetSel(i, TRUE);
    }
  }
  Show(GetDlgItem(IDOK), true, false);
  if (m_shape.next != 0) Show(GetDlgItem(m_shape.next), false, false);
  EnableGo();
  if (CWnd* back = TwoSteps() ? GetDlgItem(m_shape.back) : nullptr) {
    back->EnableWindow(TRUE);
    back->SetFocus();
  } else if (list) {
    list->SetFocus();
  }
}

void CDlgCopyTo::EnableGo() {
  const bool first = TwoSteps() && m_step == 1;
  CWnd* go = GetDlgItem(first ? m_shape.next : IDOK);
  if (go) go->EnableWindow(Selection(first ? m_shape.firstList : m_shape.targetList).empty() ? FALSE : TRUE);
}

void CDlgCopyTo::Back() {
  if (TwoSteps() && m_step == 2) ShowFirstStep();
}

void CDlgCopyTo::Next() {
  if (!TwoSteps() || m_step != 1) return;
  const std::vector<int> chosen = Selection(m_shape.firstList);
  if (chosen.empty()) return;
  m_chosenEntries = chosen;
  OnFirstChosen(chosen);
  if (m_targetsOf) m_targets = m_targetsOf(chosen);
  ShowTargetStep();
}

void CDlgCopyTo::OnOK() {
  // Only the targets' step with a target chosen ends the dialog with OK.
  if (TwoSteps() && m_step != 2) return;
  const std::vector<int> chosen = Selection(m_shape.targetList);
  if (chosen.empty()) return;
  if (m_shape.question != 0) {
    CDlgMessageDialog ask(this);
    ask.SetStyle(CDlgMessageDialog::kIconQuestion, 4, 0);
    ask.SetText(AppText(m_shape.question));
    if (ask.DoModal() != IDYES) {
      CWnd* focus = TwoSteps() ? GetDlgItem(m_shape.back) : List(m_shape.targetList);
      if (focus) focus->SetFocus();
      return;
    }
  }
  m_chosenTargets.clear();
  for (int i : chosen) {
    if (i >= 0 && i < static_cast<int>(m_targets.size())) m_chosenTargets.push_back(m_targets[static_cast<std::size_t>(i)].number);
  }
  if (m_shape.done != 0) {
    ShowWindow(SW_HIDE);
    CDlgMessageDialog done(m_pParentWnd);
    done.SetStyle(CDlgMessageDialog::kIconInformation, 0, 0);
    done.SetText(AppText(m_shape.done));
    done.DoModal();
  }
  EndDialog(IDOK);
}

BOOL CDlgCopyTo::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  if (code == BN_CLICKED && id != 0 && id == m_shape.back) {
    Back();
    return TRUE;
  }
  if (code == BN_CLICKED && id != 0 && id == m_shape.next) {
    Next();
    return TRUE;
  }
  if (code == LBN_SELCHANGE && (id == m_shape.firstList || id == m_shape.targetList)) {
    EnableGo();
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

BOOL CDlgCopyTo::PreTranslateMessage(MSG* msg) {
  if (PressFocusedButton(*this, msg)) return TRUE;
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN && msg->hwnd) {
    CListBox* first = TwoSteps() && m_step == 1 ? List(m_shape.firstList) : nullptr;
    CListBox* targets = first ? nullptr : List(m_shape.targetList);
    if (first && msg->hwnd == first->m_hWnd) {
      if (!Selection(m_shape.firstList).empty()) Next();
      return TRUE;
    }
    if (targets && msg->hwnd == targets->m_hWnd) {
      if (!Selection(m_shape.targetList).empty()) OnOK();
      return TRUE;
    }
  }
  return CDialog::PreTranslateMessage(msg);
}
