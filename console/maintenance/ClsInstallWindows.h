// The modal windows that a software install has open inside its run (the choice of the file,
// the reconnect, the reset, the error dialog, message boxes and file dialogs), innermost last,
// so that a communication failure can close them one by one; and whether that closing is under
// way (a dialog closed by it ends without asking anything).
#pragma once

#include <string>

#include "console/connect/ClsOpenWindows.h"

class CClsInstallWindows {
 public:
  static CClsOpenWindows& List();
  static bool Closing();
  static void SetClosing(bool closing);

  // A coded message box through the maintenance host, listed while it runs. Its result (1 OK,
  // 2 Cancel, 6 Yes, 7 No); Cancel (2) when there is no host.
  static int Message(int icon, int buttonSet, const std::string& text, const std::string& code = std::string(),
                     int defaultButton = 0);
  // A file dialog for the files "<name> (*.<ext>)", listed while it runs, starting in `folder`
  // (a file's folder when a file is named). The path chosen, empty when it was cancelled.
  static std::string ChooseFile(bool open, const std::string& name, const char* ext, const std::string& folder,
                                CWnd* parent);
};
