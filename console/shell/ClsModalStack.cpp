// The stack of open modal dialogs.
#include "console/shell/ClsModalStack.h"

#include <algorithm>

#include <QObject>
#include <QTimer>

#include "console/shell/ClsScreenHost.h"
#include "console/shell/ClsWindowManager.h"
#include "console/shell/ScreenProtocol.h"

// Runs modal dialogs while keeping a record of those whose loops are active, so that code
// elsewhere can close them. Run queues a zero timer and enters the dialog's loop, where the timer
// adds the entry; when the loop returns, Run takes the entry out and restores the help id. EndAll
// only sends closing messages, so an entry leaves the list when its own Run unwinds.
CClsModalStack& CClsModalStack::Instance() {
  static CClsModalStack stack;
  return stack;
}

INT_PTR CClsModalStack::Run(CDialog& dialog, int key, int helpId) {
  CClsScreenHost* host = CClsScreenHost::Get();
  const int previousHelp = host ? host->GetWindowManager().GetHelpId() : 0;
  bool pushed = false;
  // The dialog's window exists only inside DoModal: it goes on the stack from the first turn of
  // its own loop.
  QObject guard;
  // The guard is the timer's context object: if DoModal returns before the timer fires, destroying
  // the guard cancels it, and the captured references to dialog and pushed are never used after
  // Run has ended.
  QTimer::singleShot(0, &guard, [this, &dialog, &pushed, host, key, helpId] {
    if (!dialog.m_hWnd) return;
    m_entries.push_back({key, dialog.m_hWnd, &dialog});
    pushed = true;
    if (host) {
      host->GetWindowManager().RegisterDialog(key, dialog.m_hWnd);
      host->GetWindowManager().SetHelpId(helpId);
    }
  });
  const INT_PTR result = dialog.DoModal();
  if (pushed) {
    const auto at = std::find_if(m_entries.begin(), m_entries.end(), [&](const SEntry& e) { return e.owner == &dialog; });
    if (at != m_entries.end()) m_entries.erase(at);
  }
  if (host) {
    // The key stays registered while an outer dialog of the same key still runs.
    const bool outerOfKey = std::any_of(m_entries.begin(), m_entries.end(), [&](const SEntry& e) { return e.key == key; });
    if (!outerOfKey) host->GetWindowManager().UnregisterDialog(key, 0);
    host->GetWindowManager().SetHelpId(previousHelp != 0 ? previousHelp : key);
  }
  return result;
}

std::vector<HWND> CClsModalStack::OpenDialogs() const {
  std::vector<HWND> open;
  for (const SEntry& e : m_entries) {
    if (CWnd::FromHandle(e.dialog)) open.push_back(e.dialog);
  }
  return open;
}

void CClsModalStack::EndAll(bool ordinary) {
  CClsScreenHost* host = CClsScreenHost::Get();
  // Works on a copy, because the messages sent below can run code that changes m_entries and would
  // invalidate the iterators.
  const std::vector<SEntry> entries = m_entries;
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
    if (ordinary && (it->key == 1 || (it->key >= 4101 && it->key <= 4105))) continue;
    if (host) host->GetWindowManager().UnregisterDialog(it->key, 0);
    CWnd* dialog = CWnd::FromHandle(it->dialog);
    if (!dialog) continue;
    if (it->key == 3 || it->key == 100)
      dialog->SendMessage(WM_COMM_ERROR, 0, 0);
    else
      dialog->SendMessage(WM_COMMAND, IDCANCEL, 0);
  }
}
