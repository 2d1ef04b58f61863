// What the connection dialogs share on the window layer: language texts applied only where the
// table has them, the dialog font, the coded messages through the host, the serial port list,
// and the registration of open dialogs with the window manager.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Dialog.h"

class CClsConnectHost;
struct SStoreMessage;

class CClsConnectUi {
 public:
  // Sets the control's (id 0: the dialog's own) text to the text of the number when the
  // language table has it; the template text stays otherwise.
  static void ApplyText(CWnd* dialog, int id, UINT number);
  static std::string TextOr(UINT number, const std::string& fallback);
  // The language table's main font (created once per dialog into `font`) on every control.
  static void ApplyFont(CWnd* dialog, std::unique_ptr<CFont>& font);
  // Serial ports present on the machine, under their COM names where one maps to them.
  static std::vector<std::string> SerialPortNames();
  // Centres the dialog on its parent, then keeps it within 0..1024 by 0..740 (size unchanged).
  static void CenterWithin(CWnd* dialog);
  // A coded message through the host: icon 16 stop, 48 exclamation, 64 information.
  static int Message(CClsConnectHost& host, int icon, UINT text, const std::string& code);

  // A dialog activated again while its request runs takes the mouse capture back and shows the
  // wait cursor again (a message box on the way may have set the arrow).
  static void RetakeWaitState(CWnd* dialog);
  // With the user's "snap to default button" option on, the pointer goes to the middle of the
  // button's rectangle (screen coordinates).
  static void SnapCursorToButton(const RECT& button);
  // Number of dialogs that the window manager lists as open (0 without application services).
  static int OpenDialogCount();

  // Registers a window with the window manager under a key while it lives.
  class CRegistration {
   public:
    CRegistration(int key, HWND wnd);
    ~CRegistration();
    CRegistration(const CRegistration&) = delete;
    CRegistration& operator=(const CRegistration&) = delete;

   private:
    int m_key;
    int m_serial = 0;
  };
};
