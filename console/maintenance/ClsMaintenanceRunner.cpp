// The maintenance commands and hidden service dialogs, by command id or message.
#include "console/maintenance/ClsMaintenanceRunner.h"

#include "console/core/ClsSystemData.h"
#include "console/maintenance/ClsMaintenanceHost.h"
#include "console/maintenance/ClsQuickSetup.h"
#include "console/maintenance/DlgAddInfo.h"
#include "console/maintenance/DlgHiddenProg.h"
#include "console/maintenance/DlgInstallReport.h"
#include "console/maintenance/DlgMemory.h"
#include "console/maintenance/DlgPBXInf.h"
#include "console/maintenance/DlgSetModel.h"
#include "console/maintenance/DlgTraceData.h"
#include "console/maintenance/DlgSysDataClear.h"
#include "console/maintenance/DlgSystemReset.h"
#include "console/maintenance/MaintenanceCommands.h"
#include "console/shell/ShellCommands.h"

namespace {

// Runs a dialog modally under its window key; on 3 the pair goes to the caller.
template <class Dialog>
int RunDialog(Dialog& dialog, int key, int& error, int& place) {
  dialog.SetWindowKey(key);
  const int result = static_cast<int>(dialog.DoModal());
  if (result == kMaintCommFailed) dialog.GetCommError(error, place);
  return result;
}

// The hidden service dialogs open only for an installer online with no screen open: checked
// again here, since the state may have changed since the message was posted.
bool ServiceAllowed(const CClsMaintenanceHost& host) {
  const int mode = host.GetMode();
  return host.GetLevel() == 1 && mode >= 5 && mode <= 7 && host.GetOpenScreenCount() == 0;
}

int RunService(UINT what, int& error, int& place) {
  constexpr int key = CClsMaintenanceRunner::kKeyServiceDialog;
  switch (what) {
    case WM_HIDDEN_SET_MODEL: {
      CDlgSetModel dialog;
      return RunDialog(dialog, key, error, place);
    }
    case WM_HIDDEN_TRACE: {
      CDlgTraceData dialog;
      return RunDialog(dialog, key, error, place);
    }
    case WM_HIDDEN_MEMORY: {
      CDlgMemory dialog;
      return RunDialog(dialog, key, error, place);
    }
    case WM_HIDDEN_ADD_INFO: {
      CDlgAddInfo dialog;
      return RunDialog(dialog, key, error, place);
    }
    case WM_HIDDEN_PROGRAM: {
      CDlgHiddenProg dialog;
      return RunDialog(dialog, key, error, place);
    }
    default: {
      CDlgPBXInf dialog;
      return RunDialog(dialog, key, error, place);
    }
  }
}

}  // namespace

int CClsMaintenanceRunner::Run(UINT what, WPARAM wParam, int& error, int& place) {
  CClsMaintenanceHost* host = CClsMaintenanceHost::Get();
  if (host == nullptr) return kMaintenanceNotBuilt;
  error = 0;
  place = 0;
  switch (what) {
    case ID_CMD_RESET_NORMAL:
    case ID_CMD_RESET_DEFAULT: {
      // The reset reports its own failures and ends the connection itself.
      CDlgSystemReset reset;
      reset.SetModeField(what == ID_CMD_RESET_DEFAULT ? 1 : 0);
      return reset.RunModal() ? 1 : 2;
    }
    case ID_CMD_DATA_CLEAR: {
      CDlgSysDataClear clear;
      return RunDialog(clear, kKeyMenuDialog, error, place);
    }
    case ID_CMD_OGM_CLEAR:
    case ID_CMD_BV_INITIALIZE: {
      const int result = what == ID_CMD_OGM_CLEAR ? SendDisaOgmClear() : SendBVCardInitialize();
      int ignoredPlace = 0;
      host->GetDataManager().TakeLastError(error, ignoredPlace);  // taken whatever the result
      return result;
    }
    case ID_CMD_COUNTRY_SETTING: {
      CDlgSetModel country;
      country.SetCountryMode(1);
      return RunDialog(country, kKeyMenuDialog, error, place);
    }
    case ID_CMD_SOFTWARE_INSTALL:
    case WM_HIDDEN_INSTALL:
      return CDlgInstallReport::Run(what, wParam);
    case ID_CMD_QUICK_SETUP: {
      // wParam 1 from the menu, 0 on entering mode 6. A second entry while it runs (the country
      // page's reconnect) does nothing.
      if (CClsQuickSetup::Running() != nullptr) return 0;
      CClsQuickSetup setup;
      setup.SetEntryMode(wParam == 1 ? 1 : 0);
      const int result = setup.Run();
      if (result == CClsQuickSetup::kCommFailed) setup.GetCommError(error, place);
      return result;
    }
    case WM_HIDDEN_SET_MODEL:
    case WM_HIDDEN_TRACE:
    case WM_HIDDEN_MEMORY:
    case WM_HIDDEN_ADD_INFO:
    case WM_HIDDEN_PROGRAM:
    case WM_HIDDEN_PBX_INFO:
      return ServiceAllowed(*host) ? RunService(what, error, place) : 0;
    default:
      break;
  }
  return kMaintenanceNotBuilt;
}
