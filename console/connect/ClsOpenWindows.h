// The program-wide lists of the modal windows that a family of dialogs has open (the profile
// dialogs, the connection dialogs), in the order opened, so that after a communication failure
// the console can close them one by one, the innermost first.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/ui/Dialog.h"

class CClsConnectHost;
struct SStoreMessage;

class CClsOpenWindows {
 public:
  // The list of the profile list, the profile editor and their message boxes.
  static CClsOpenWindows& Profiles();
  // The list of the logon and connect dialogs' setup dialogs and their message boxes.
  static CClsOpenWindows& Connection();

  // Appends a window that is about to run and returns the entry's serial number. A dialog object
  // has its window only while it runs, so the entry keeps the object; an entry without one
  // stands for a message box shown through the host: when it is closed, it is the modal window
  // on top. A file dialog is closed through its parent window.
  int Append(CDialog* dialog, bool fileDialog = false);
  // Removes the entry when it is still the last one (a closing may have taken it off already).
  void RemoveIfLast(int serial);
  std::size_t Count() const { return m_entries.size(); }
  // Takes the last (innermost) entry off and posts WM_COMMAND IDCANCEL to its window; false when
  // the list is empty. A window that is already gone is taken off all the same.
  bool CloseLast();

  // Keeps a window in a list while it runs (appended here, removed when this ends).
  class CEntry {
   public:
    CEntry(CClsOpenWindows& list, CDialog* dialog, bool fileDialog = false)
        : m_list(list), m_serial(list.Append(dialog, fileDialog)) {}
    ~CEntry() { m_list.RemoveIfLast(m_serial); }
    CEntry(const CEntry&) = delete;
    CEntry& operator=(const CEntry&) = delete;

   private:
    CClsOpenWindows& m_list;
    int m_serial;
  };

  // A coded message of the host, listed while it runs.
  static int ShowMessage(CClsOpenWindows& list, CClsConnectHost& host, const SStoreMessage& message);
  static int Message(CClsOpenWindows& list, CClsConnectHost& host, int icon, UINT text, const std::string& code);

 private:
  struct SEntry {
    int serial = 0;
    CDialog* dialog = nullptr;
    bool fileDialog = false;
  };
  std::vector<SEntry> m_entries;
  int m_lastSerial = 0;
};
