// The program-wide lists of open modal windows of the profile and connection dialogs.
#include "console/connect/ClsOpenWindows.h"

#include <QApplication>
#include <QWidget>

#include "console/connect/ClsConnectHost.h"

CClsOpenWindows& CClsOpenWindows::Profiles() {
  static CClsOpenWindows list;
  return list;
}

CClsOpenWindows& CClsOpenWindows::Connection() {
  static CClsOpenWindows list;
  return list;
}

int CClsOpenWindows::Append(CDialog* dialog, bool fileDialog) {
  m_entries.push_back(SEntry{++m_lastSerial, dialog, fileDialog});
  return m_lastSerial;
}

void CClsOpenWindows::RemoveIfLast(int serial) {
  if (!m_entries.empty() && m_entries.back().serial == serial) m_entries.pop_back();
}

bool CClsOpenWindows::CloseLast() {
  if (m_entries.empty()) return false;
  const SEntry entry = m_entries.back();
  m_entries.pop_back();
  CWnd* target = entry.dialog;
  if (target == nullptr) {
    // A message box of the host: the modal window on top, unless that is a dialog listed
    // below it (then the message box has ended already).
    CWnd* top = CWnd::FromWidget(QApplication::activeModalWidget());
    for (const SEntry& other : m_entries) {
      if (top != nullptr && other.dialog == top) top = nullptr;
    }
    target = top;
  }
  if (target != nullptr && entry.fileDialog) target = target->GetParent();
  if (target != nullptr && target->m_hWnd != 0) target->PostMessage(WM_COMMAND, IDCANCEL, 0);
  return true;
}

int CClsOpenWindows::ShowMessage(CClsOpenWindows& list, CClsConnectHost& host, const SStoreMessage& message) {
  CEntry listed(list, nullptr);
  return host.ShowMessage(message);
}

int CClsOpenWindows::Message(CClsOpenWindows& list, CClsConnectHost& host, int icon, UINT text,
                             const std::string& code) {
  SStoreMessage message;
  message.icon = icon;
  message.text = host.GetText(text);
  message.code = code;
  return ShowMessage(list, host, message);
}
