// Enter on a focused push button presses it: the button's command goes to its window, so that
// a button acts on Enter and not only on Space. The one home of this rule for screens and their
// dialogs (they call it first in their PreTranslateMessage).
//
//   BOOL CDlgSomething::PreTranslateMessage(MSG* msg) {
//     if (PressFocusedButton(*this, msg)) return TRUE;
//     return CDialog::PreTranslateMessage(msg);
//   }
#pragma once

#include "platform/ui/Wnd.h"

// True (and the command sent) when msg is an Enter key down on an enabled push button (plain,
// default or owner-drawn) whose parent is `window`; false for anything else.
bool PressFocusedButton(CWnd& window, const MSG* msg);
