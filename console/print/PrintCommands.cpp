// The print commands of the application.
#include "console/print/PrintCommands.h"

#include "console/print/ClsPrintJob.h"
#include "console/shell/MainFrame.h"
#include "console/shell/ScreenProtocol.h"
#include "console/shell/VRLMMainteConsoleApp.h"

// Connects print jobs to the running application through a set of callbacks, and installs the two
// print commands that use them. The callbacks look up the data manager, store, frame and level
// when called, so a job sees the state of that moment. They hold the application by reference, as
// do the installed commands, so it must outlive both.
SPrintHooks MakePrintHooks(CVRLMMainteConsoleApp& app) {
  SPrintHooks h;
  h.currentScreen = [&app] { return app.GetParts().GetCurrentScreenId(); };
  h.readItems = [&app](const CClsItemIdList& ids, void* buffer, BOOL shown) {
    return app.GetDataManager().ReadItems(ids, buffer, shown);
  };
  h.takeLastError = [&app](int& result, int& place) { return app.GetDataManager().TakeLastError(result, place); };
  h.commFailure = [&app](int result, int place) {
    // The error is posted, so the job goes on without waiting for the frame to handle it; with no
    // frame it is dropped.
    if (CMainFrame* frame = app.GetMainFrame()) {
      frame->PostMessage(WM_COMM_ERROR, static_cast<WPARAM>(result), static_cast<LPARAM>(place));
    }
  };
  h.itemSize = [&app](DWORD id) { return app.GetDataManager().GetCurrentStore().GetItemSize(id); };
  h.feature = [&app](int kind, DWORD id) { return app.GetFeatureTable().IsAvailable(kind, id); };
  // Screens are nodes offset by 1000, so screen 25 is asked for as node 1025.
  h.isScreenShown = [&app](int screenId) { return app.GetParts().IsNodeShown(0, 1000 + screenId, app.GetLevel()); };
  h.showHelp = [&app](int helpId) { app.GetParts().ShowHelp(helpId); };
  h.showMessage = [&app](const SStoreMessage& m) {
    return app.ShowMessage(m.icon, m.buttons, m.defaultButton, m.text, m.code, m.lines);
  };
  h.programFolder = [&app] { return app.GetInstallPath(); };
  h.dataFolder = [&app] { return app.GetDataPath(); };
  h.fileFolder = [&app] { return app.GetSysOpenPath(); };
  return h;
}

void BindPrintCommands(CClsShellParts& parts, CVRLMMainteConsoleApp& app) {
  parts.SetPrintCommands(
      [&app] {
        const int screenId = app.GetParts().GetCurrentScreenId();
        // Screen 0 passes this check and is left to PrintScreen.
        if (screenId != 0 && !CClsPrintJob::HasPageBuilder(screenId)) {
          CClsShellParts::TellNotAvailable("Printing this screen is");
          return kPartNotAvailable;
        }
        CClsPrintJob job(MakePrintHooks(app), app.GetMainFrame());
        return job.PrintScreen();
      },
      [&app] {
        bool any = false;
        // One screen with a page builder is enough to go on; the command is refused only when none
        // of the list has one.
        for (int screenId : CClsPrintJob::PrintAllScreens(app.GetModel(), app.GetPbxType())) {
          any = any || CClsPrintJob::HasPageBuilder(screenId);
        }
        if (!any) {
          CClsShellParts::TellNotAvailable("Printing is");
          return kPartNotAvailable;
        }
        CClsPrintJob job(MakePrintHooks(app), app.GetMainFrame());
        return job.PrintAll();
      });
}
