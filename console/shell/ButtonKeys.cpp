// Enter on a focused push button.
#include "console/shell/ButtonKeys.h"

#include "platform/ui/Controls.h"
#include "platform/ui/Styles.h"

bool PressFocusedButton(CWnd& window, const MSG* msg) {
  if (!msg || msg->message != WM_KEYDOWN || msg->wParam != VK_RETURN || msg->hwnd == 0) return false;
  auto* button = dynamic_cast<CButton*>(CWnd::FromHandle(msg->hwnd));
  if (!button || button->GetParent() != &window) return false;
  const DWORD type = button->GetStyle() & BS_TYPEMASK;
  if (type != BS_PUSHBUTTON && type != BS_DEFPUSHBUTTON && type != BS_OWNERDRAW) return false;
  if (!button->IsWindowEnabled()) return true;  // a disabled button swallows its Enter
  const int id = button->GetDlgCtrlID();
  window.SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), static_cast<WORD>(BN_CLICKED)), static_cast<LPARAM>(msg->hwnd));
  return true;
}
