// Rows left out of a dialog.
#include "console/maintenance/ClsDialogRows.h"

#include <algorithm>
#include <climits>

#include "platform/ui/Wnd.h"

CClsDialogRows::CClsDialogRows(std::initializer_list<std::initializer_list<int>> rows) {
  for (const auto& row : rows) m_rows.emplace_back(row);
}

void CClsDialogRows::Apply(CWnd* dialog, const std::vector<bool>& shown) const {
  if (dialog == nullptr || m_rows.empty()) return;
  // Each row's top in the dialog's client coordinates (INT_MAX when none of its controls is there).
  std::vector<int> tops;
  for (const std::vector<int>& row : m_rows) {
    int top = INT_MAX;
    for (int id : row) {
      if (CWnd* control = dialog->GetDlgItem(id)) {
        RECT r;
        control->GetWindowRect(&r);
        dialog->ScreenToClient(&r);
        top = std::min(top, static_cast<int>(r.top));
      }
    }
    tops.push_back(top);
  }
  int shift = 0;
  for (std::size_t i = 0; i < m_rows.size(); ++i) {
    const bool keep = i + 1 == m_rows.size() || i >= shown.size() || shown[i];
    for (int id : m_rows[i]) {
      CWnd* control = dialog->GetDlgItem(id);
      if (control == nullptr) continue;
      if (!keep) {
        control->ShowWindow(SW_HIDE);
        continue;
      }
      if (shift == 0) continue;
      RECT r;
      control->GetWindowRect(&r);
      dialog->ScreenToClient(&r);
      control->MoveWindow(r.left, r.top - shift, r.right - r.left, r.bottom - r.top, FALSE);
    }
    if (!keep && i + 1 < m_rows.size() && tops[i] != INT_MAX && tops[i + 1] != INT_MAX) shift += tops[i + 1] - tops[i];
  }
  if (shift == 0) return;
  RECT w;
  dialog->GetWindowRect(&w);
  dialog->SetWindowPos(nullptr, 0, 0, w.right - w.left, w.bottom - w.top - shift, SWP_NOMOVE | SWP_NOZORDER);
}
