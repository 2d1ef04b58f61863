// Runs the maintenance command or hidden service dialog that the main frame asks for: the Utility
// menu's reset, clears and country setting, and the hidden service messages 1001 and 1003 to
// 1007. Each dialog is registered with the window manager under its key while it runs, and a
// result of 3 comes back with the failure pair for the main frame's failure handler.
#pragma once

#include "platform/base/Types.h"

class CClsMaintenanceHost;

// What Run returns for a command that this version does not build; the shell then says so.
constexpr int kMaintenanceNotBuilt = -2;

class CClsMaintenanceRunner {
 public:
  // Keys of the window manager.
  static constexpr int kKeyMenuDialog = 2;
  static constexpr int kKeyServiceDialog = 3003;

  // Menu command id or hidden message (its parameter serves the software install only). Results:
  // the dialog's (1 done, 2 failed or cancelled, 3 communication failure with error and place
  // set; the software install's 1, 2 or 6, see CDlgInstallReport), or for the DISA
  // message clear and the voice card initialise the write's (1, 0, -1 with error set); 0 when a
  // hidden dialog is not for this state (not an installer online with no screen open).
  int Run(UINT what, WPARAM wParam, int& error, int& place);
};
