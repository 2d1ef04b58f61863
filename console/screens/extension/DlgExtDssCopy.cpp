#include "console/screens/extension/DlgExtDssCopy.h"

#include <algorithm>
#include <utility>

#include "console/core/AppTexts.h"
#include "console/core/ClsAppServices.h"
#include "console/core/ClsTextTable.h"
#include "console/core/ui/DlgMessageDialog.h"
#include "platform/ui/Controls.h"

CDlgExtDssCopy::CDlgExtDssCopy(CWnd* parent) : CDialog(kTemplateId, parent) {}

void CDlgExtDssCopy::SetEntries(std::vector<std::string> entries, int firstSelected, int lastSelected) {
  m_entries = std::move(entries);
  m_first = firstSelected;
  m_last = lastSelected;
}

BOOL CDlgExtDssCopy::OnInitDialog() {
  CDialog::OnInitDialog();
  if (!m_caption.empty()) SetWindowText(m_caption.c_str());
  for (auto [id, text] : {std::pair{kPrompt, 11028u}, {IDOK, 11048u}, {IDCANCEL, 11049u}})
    if (CWnd* w = GetDlgItem(id)) w->SetWindowText(AppText(text).c_str());
  if (auto* list = dynamic_cast<CListBox*>(GetDlgItem(kList))) {
    list->ResetContent();
    for (const std::string& e : m_entries) list->AddString(e.c_str());
    const int count = static_cast<int>(m_entries.size());
    for (int i = std::max(m_first, 0); i <= std::min(m_last, count - 1); ++i) list->SetSel(i, TRUE);
    list->SetFocus();
  }
  EnableOk();
  return FALSE;
}

std::vector<int> CDlgExtDssCopy::ListSelection() const {
  std::vector<int> chosen;
  auto* list = dynamic_cast<CListBox*>(GetDlgItem(kList));
  if (!list) return chosen;
  const int count = list->GetSelCount();
  if (count <= 0) return chosen;
  chosen.resize(static_cast<std::size_t>(count));
  chosen.resize(static_cast<std::size_t>(std::max(list->GetSelItems(count, chosen.data()), 0)));
  std::sort(chosen.begin(), chosen.end());
  return chosen;
}

void CDlgExtDssCopy::EnableOk() {
  if (CWnd* ok = GetDlgItem(IDOK)) ok->EnableWindow(ListSelection().empty() ? FALSE : TRUE);
}

BOOL CDlgExtDssCopy::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == kList && HIWORD(wParam) == LBN_SELCHANGE) {
    EnableOk();
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

void CDlgExtDssCopy::OnOK() {
  const std::vector<int> chosen = ListSelection();
  if (chosen.empty()) return;  // Enter with nothing chosen
  CDlgMessageDialog ask(this);
  ask.SetStyle(CDlgMessageDialog::kIconQuestion, 4, 0);
  ask.SetText(AppText(11050));
  if (ask.DoModal() != IDYES) {
    if (CWnd* list = GetDlgItem(kList)) list->SetFocus();
    return;
  }
  ShowWindow(SW_HIDE);
  m_selected = chosen;
  CDlgMessageDialog done(m_pParentWnd);
  done.SetStyle(CDlgMessageDialog::kIconInformation, 0, 0);
  done.SetText(AppText(11051));
  done.DoModal();
  EndDialog(IDOK);
}
