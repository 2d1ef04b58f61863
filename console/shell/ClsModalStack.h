// The stack of open modal dialogs: every dialog a screen runs, and every dialog such a dialog
// runs in turn, stands on it while it runs, so that the main frame's communication failure can
// end them all, the innermost first. Each is also registered with the window manager under its
// key (the opening screen's id, or the key the screen names: 100 for a band table opened from a
// charge screen) for as long as it runs.
//
//   CDlgCopyTo dialog(...);
//   if (CClsModalStack::Instance().Run(dialog, screenId, helpId) == IDOK) ...
//   // (a screen calls CViewFormBase::RunModalDialog, which does this and activates its frame)
#pragma once

#include <vector>

#include "platform/ui/Dialog.h"

class CClsModalStack {
 public:
  static CClsModalStack& Instance();

  // Runs the dialog modally under `key`, its help id current while it runs; the help id that was
  // current before comes back after it (the key's when none was).
  INT_PTR Run(CDialog& dialog, int key, int helpId);
  int Depth() const { return static_cast<int>(m_entries.size()); }
  // The dialogs open, the outermost first (windows that exist).
  std::vector<HWND> OpenDialogs() const;
  // Ends every dialog on the stack, the innermost first: a dialog under key 3 or 100 gets
  // WM_COMM_ERROR (it reports the failure itself), every other the Cancel command. An ordinary
  // end leaves the dialogs of keys 1 and 4101 to 4105 open. The keys ended leave the window
  // manager's register at once, so that its own closing does not reach them a second time.
  void EndAll(bool ordinary = false);

 private:
  struct SEntry {
    int key;
    HWND dialog;
    const CDialog* owner;
  };
  std::vector<SEntry> m_entries;
};
