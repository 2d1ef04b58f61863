// The main frame's commands, its communication failure handler, the hand-over of a file from a
// second start and the close.
#include <filesystem>

#include "console/connect/ClsConnectUi.h"
#include "console/connect/DlgLoginPBX.h"
#include "console/connect/DlgProfileList.h"
#include "console/connect/DlgProgrammerCode.h"
#include "console/core/ClsRegistry.h"
#include "console/shell/AboutDlg.h"
#include "console/shell/MainFrame.h"
#include "console/shell/ShellCommands.h"
#include "console/shell/VRLMMainteConsoleApp.h"
#include "console/shell/ViewFormBase.h"
#include "platform/ui/CommonDialogs.h"

namespace {
// Carries out the main frame's menu commands and messages, taking data, screens and mode from the
// application object. The code treats mode 2 as idle, 3 as a new document, 4 as a document from a
// file and 5 to 7 as online. Commands that replace the document run PromptSaveChanges first, then
// ResetToIdle, then the load, and set the new mode only when the load succeeded. Communication
// failures meet in OnCommFailure, which reports them and leaves the teardown to timers, so that
// running dialogs and screen calls can return first. Closing and the end of a session use the same
// save question.
constexpr int kIconStop = 16;
constexpr int kIconQuestion = 32;
constexpr int kIconInformation = 64;
constexpr int kYesNo = 4;
constexpr int kYesNoCancel = 3;

// Masks keep the code at a fixed width: a fills two hex digits and b four, so an error of 300
// (0x12C) prints as 2C. A format with a single field leaves b unused, which printf permits.
std::string Hex(const char* format, int a, int b = 0) {
  char text[32];
  std::snprintf(text, sizeof text, format, a & 0xFF, b & 0xFFFF);
  return text;
}

std::string FilterOf(const std::string& text) {
  // The language text names the files; the filter itself is the console's.
  return (text.empty() ? std::string("System Data Files") : text) + " (*.vzd)|*.vzd||";
}
}  // namespace

// Returns the button pressed, as IDYES, IDNO and so on; callers compare with IDYES, so closing the
// box in another way counts as a refusal.
int CMainFrame::Ask(int buttonSet, const std::string& text) { return App().ShowMessage(kIconQuestion, buttonSet, 0, text); }

std::string CMainFrame::RunFileDialog(BOOL open, DWORD flags, UINT filterText, const std::string& proposal) {
  CFileDialog dialog(open, "vzd", proposal.empty() ? nullptr : proposal.c_str(), flags,
                     FilterOf(Text(filterText)).c_str(), this);
  dialog.SetInitialDir(App().GetSysOpenPath().c_str());
  // The pointer refers to a local object, so it is set only around DoModal. While it is set,
  // OnCommFailure and OnOpenHandoverFile can post IDCANCEL to the dialog, and this method then
  // returns an empty path as if the user had cancelled.
  m_fileDialog = &dialog;
  const INT_PTR result = dialog.DoModal();
  m_fileDialog = nullptr;
  if (result != IDOK) return "";
  std::string path = dialog.GetPathName();
  // Only a name without any extension gets one when saving: "site" becomes "site.vzd", while
  // "site.1" stays as typed because ".1" already counts as an extension.
  if (!open && std::filesystem::path(path).extension().empty()) path += ".vzd";
  return path;
}

// --- idle and the save question -------------------------------------------------------------------------

void CMainFrame::FinishIdle() {
  // Second half of both ResetToIdle and the failure cleanup. It does not reset the data manager,
  // so the caller must have done that before. The menu bar is rebuilt last, when mode 2 and the
  // data version are in force.
  CVRLMMainteConsoleApp& app = App();
  app.GetParts().CloseAllScreens(FALSE, TRUE);
  app.GetParts().ShowProgramList(FALSE);
  app.SetMode(2);
  app.ApplyDataVersion(1);
  RebuildMenuBar();
}

// Asks nothing and drops unsaved data, so commands call PromptSaveChanges before it. The argument
// only chooses how the registered dialogs are ended. The mode is 2 afterwards, so a caller that
// loads a document must set 3 or 4 after this call.
void CMainFrame::ResetToIdle(int ordinary) {
  CVRLMMainteConsoleApp& app = App();
  app.GetDataManager().Reset();
  app.GetParts().EndRegisteredDialogs(ordinary != 0 ? TRUE : FALSE);
  FinishIdle();
}

// Returns 0 when the command may go on, also after the answer No, and 2 when it must stop: on
// Cancel, when a screen refuses to commit, or when the save fails. The mode is left as it was,
// since the callers reset it next.
int CMainFrame::PromptSaveChanges() {
  CVRLMMainteConsoleApp& app = App();
  const int mode = app.GetMode();
  const bool online = mode >= 5 && mode <= 7;
  const bool screens = app.GetParts().AnyScreenChanged() != 0;
  // Online the data manager's modified flag is not looked at: only changed screens raise the
  // question, and committing them completes the save without a file.
  const bool data = !online && mode >= 3 && app.GetDataManager().IsModified() != 0;
  if (!screens && !data) return 0;
  const int answer = Ask(kYesNoCancel, Text(online ? 10114 : 10110));
  if (answer == IDNO) return 0;
  if (answer != IDYES) return 2;
  // Screens commit before SaveFile, otherwise the file would lack the edits still held in open
  // screens.
  if (screens && !app.GetParts().CommitChangedScreens()) return 2;
  if (online) return 0;
  std::string path = app.GetSystemDataPath(0);
  // A new document has no file of its own yet, so it goes through the save dialog even if a path
  // is stored.
  if (mode == 3 || path.empty()) {
    path = RunFileDialog(FALSE, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, 10104, "");
    // No unsaved edit is lost silently: a cancelled save dialog stops the command.
    if (path.empty()) return 2;
  }
  if (app.GetDataManager().SaveFile(path) != kDataDone) return 2;
  app.SetSystemDataPath(path, 0);
  app.GetDataManager().SetModified(FALSE);
  return 0;
}

// --- File -------------------------------------------------------------------------------------------------

void CMainFrame::OnFileNew() {
  CVRLMMainteConsoleApp& app = App();
  if (PromptSaveChanges() == 2) return;
  ResetToIdle(1);
  // The default file serves as a template. Its path is not stored as the document's, and mode 3
  // sends the first Save to the file dialog. When loading fails, the mode stays 2 from
  // ResetToIdle.
  if (app.GetDataManager().LoadFile(app.GetDefaultSystemDataPath(), app.GetPbxType()) == kDataDone) app.SetMode(3);
  RebuildMenuBar();
  UpdateDateTimeNode();
  UpdateChargeFolder();
}

void CMainFrame::OnFileOpen() {
  CVRLMMainteConsoleApp& app = App();
  if (PromptSaveChanges() == 2) return;
  // The file is chosen before anything is reset, so a cancelled dialog leaves the current document
  // open. Once ResetToIdle has run the old document is gone, and a failed load ends in idle mode.
  const std::string path = RunFileDialog(TRUE, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, 10104, "");
  if (path.empty()) return;
  ResetToIdle(1);
  if (app.GetDataManager().LoadFile(path, app.GetPbxType()) == kDataDone) {
    app.SetSystemDataPath(path, 0);
    app.SetMode(4);
    app.SaveSysOpenPath(path);
    app.AddRecentFile(path);
  }
  RebuildMenuBar();
  UpdateDateTimeNode();
  UpdateChargeFolder();
}

void CMainFrame::OnFileClose() {
  if (PromptSaveChanges() == 2) return;
  ResetToIdle(1);
}

// Mode 3 is passed to OnFileSaveAs, mode 4 writes straight to the stored path, and other modes
// only refresh the menu bar.
void CMainFrame::OnFileSave() {
  CVRLMMainteConsoleApp& app = App();
  const int mode = app.GetMode();
  if (mode == 3) {
    OnFileSaveAs();
    RebuildMenuBar();
    return;
  }
  if (mode == 4) {
    CClsShellParts& parts = app.GetParts();
    const bool clean = app.GetDataManager().IsModified() == 0 && parts.AnyScreenChanged() == 0;
    // With nothing changed the commit is skipped, but the file is still written. If a changed
    // screen refuses to commit, nothing is written.
    if (clean || parts.CommitChangedScreens()) {
      const std::string path = app.GetSystemDataPath(0);
      if (app.GetDataManager().SaveFile(path) == kDataDone) {
        app.SetSystemDataPath(path, 0);
        // Cleared only after a successful write, so that after a failed save the next close or
        // open still asks about the changes.
        app.GetDataManager().SetModified(FALSE);
      }
    }
    UpdateStatusBar(1);
  }
  RebuildMenuBar();
}

void CMainFrame::OnFileSaveAs() {
  CVRLMMainteConsoleApp& app = App();
  CClsShellParts& parts = app.GetParts();
  const bool clean = app.GetDataManager().IsModified() == 0 && parts.AnyScreenChanged() == 0;
  if (clean || parts.CommitChangedScreens()) {
    const std::string current = app.GetSystemDataPath(0);
    // Only the bare name is proposed: a document stored as "C:/data/site.vzd" proposes "site", and
    // RunFileDialog adds the extension again if the user leaves it out.
    const std::string proposal = current.empty() ? "" : std::filesystem::path(current).stem().string();
    const std::string path = RunFileDialog(FALSE, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, 10104, proposal);
    if (!path.empty() && app.GetDataManager().SaveFile(path) == kDataDone) {
      app.SetSystemDataPath(path, 0);
      app.SaveSysOpenPath(path);
      app.AddRecentFile(path);
      app.GetDataManager().SetModified(FALSE);
      // From here on the document belongs to a file, so the next plain Save writes to it without a
      // dialog.
      if (app.GetMode() != 4) app.SetMode(4);
    }
  }
  UpdateStatusBar(1);
  RebuildMenuBar();
}

void CMainFrame::OnTransferToPbx() {
  CVRLMMainteConsoleApp& app = App();
  const std::string path =
      RunFileDialog(TRUE, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST, 11954, "");
  if (path.empty()) return;
  const int result = app.GetDataManager().SendFileToPbx(path, FALSE);
  int error = 0;
  int place = 0;
  // The error is fetched straight after the transfer, before other work with the data manager, and
  // is used only when the result is a communication failure. Other failures end the command
  // without a message from here.
  app.GetDataManager().TakeLastError(error, place);
  if (result == kDataCommFailed) {
    OnCommFailure(static_cast<WPARAM>(error), kPlaceTransferToPbx);
  } else if (result == kDataDone) {
    app.SaveSysOpenPath(path);
  }
}

void CMainFrame::OnTransferFromPbx() {
  CVRLMMainteConsoleApp& app = App();
  const std::string path = RunFileDialog(FALSE, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, 11961, "");
  if (path.empty()) return;
  // The data manager writes a new file beside the target and puts it in place only when all of
  // the data arrived: a failed transfer leaves an existing file as it was and creates none.
  const int result = app.GetDataManager().ReadPbxToFile(path, FALSE);
  int error = 0;
  int place = 0;
  app.GetDataManager().TakeLastError(error, place);
  if (result == kDataDone) {
    app.SaveSysOpenPath(path);
  } else if (result == kDataCommFailed) {
    OnCommFailure(static_cast<WPARAM>(error), kPlaceTransferFromPbx);
  }
}

void CMainFrame::OnProgramList() { App().GetParts().ShowProgramList(TRUE); }
void CMainFrame::OnPrint() { App().GetParts().PrintScreen(); }
void CMainFrame::OnPrintAll() { App().GetParts().PrintAll(); }
void CMainFrame::OnExit() { OnClose(); }

// --- Connect ----------------------------------------------------------------------------------------------

void CMainFrame::OnConnect() {
  CVRLMMainteConsoleApp& app = App();
  CDlgLoginPBX dialog(this);
  dialog.SetMode(1);
  INT_PTR result;
  {
    // The block ends the registration as soon as the dialog has returned, before the data version
    // and the menus change.
    CClsConnectUi::CRegistration registration(kDialogKeyConnect, 0);
    result = dialog.DoModal();
  }
  if (result == IDOK) app.ApplyDataVersion(0);
  RebuildMenuBar();
}

// Changed screens are settled while the connection still stands. On Yes a screen may refuse to
// close, and then the console stays connected; on No they are closed without that check.
void CMainFrame::OnDisconnect() {
  CVRLMMainteConsoleApp& app = App();
  CClsShellParts& parts = app.GetParts();
  if (parts.AnyScreenChanged()) {
    const int answer = app.ShowMessage(kIconQuestion, kYesNo, 0, Text(10115));
    if (answer == IDYES) {
      if (!parts.CloseAllScreens(TRUE, FALSE)) return;
    } else {
      parts.CloseAllScreens(FALSE, TRUE);
    }
  } else {
    parts.CloseAllScreens(FALSE, TRUE);
  }
  CDlgLoginPBX dialog(this);
  dialog.SetMode(2);
  {
    CClsConnectUi::CRegistration registration(kDialogKeyConnect, 0);
    dialog.DoModal();
  }
  // These steps run whatever the dialog returned: connection kind 0 and data version 1 are the
  // offline values, where OnConnect applied version 0.
  app.SetConnectionKind(0);
  app.ApplyDataVersion(1);
  RebuildMenuBar();
}

void CMainFrame::OnProfileSetup() {
  CDlgProfileList dialog(this);
  // Declared after the dialog and therefore destroyed before it, so the registration does not
  // outlive the dialog object.
  CClsConnectUi::CRegistration registration(kDialogKeyInstall, 0);
  dialog.DoModal();
}

// --- View -------------------------------------------------------------------------------------------------

void CMainFrame::OnLanguage() {
  CVRLMMainteConsoleApp& app = App();
  if (app.GetParts().RunLanguageDialog(this) != IDOK) return;
  RebuildMenuBar();
  RelabelForIconSize();
  CreateToolTips();
  UpdateFonts();
  UpdateStatusBar(1);
}

void CMainFrame::OnInstallerLevel() {
  CDlgProgrammerCode dialog(this);
  dialog.SetLevel(1);
  CClsConnectUi::CRegistration registration(kDialogKeyLanguage, 0);
  dialog.DoModal();
}

void CMainFrame::OnUserLevel() {
  CDlgProgrammerCode dialog(this);
  dialog.SetLevel(2);
  CClsConnectUi::CRegistration registration(kDialogKeyLanguage, 0);
  dialog.DoModal();
}

void CMainFrame::OnScreenCustomize() { App().GetParts().RunScreenCustomizeDialog(this); }

void CMainFrame::OnToolbar() {
  CClsRegistry r;
  DWORD shown = 1;
  if (r.Open(HKEY_CURRENT_USER, kProgramKey, 1) != ERROR_SUCCESS) return;
  // The stored value, not the window, decides which way to toggle. A missing value counts as
  // shown, so the first use hides the bar and stores 0. If the key cannot be opened, the bar stays
  // as it is.
  if (r.GetDword("ToolBar", shown) != ERROR_SUCCESS) shown = 1;
  ShowControlBar(&m_toolBar, shown == 0 ? TRUE : FALSE, FALSE);
  r.SetDword("ToolBar", shown == 0 ? 1 : 0);
}

// --- Utility ----------------------------------------------------------------------------------------------

void CMainFrame::OnMaintenance(UINT id) {
  CVRLMMainteConsoleApp& app = App();
  if (id == ID_CMD_RESET_NORMAL && Ask(kYesNo, Text(12501) + " \n" + Text(12502)) != IDYES) return;
  if (id == ID_CMD_RESET_DEFAULT && Ask(kYesNo, Text(12504) + "\n" + Text(12505) + "\n" + Text(12506)) != IDYES) return;
  int error = 0;
  int place = 0;
  // The software install takes the install mode; Quick Setup is told it came from the menu.
  const WPARAM how = id == ID_CMD_SOFTWARE_INSTALL ? app.GetInstallMode() : id == ID_CMD_QUICK_SETUP ? 1 : 0;
  const int result = app.GetParts().RunMaintenance(id, how, error, place);
  // An install that ran ends here for every result, so 3 does not reach OnCommFailure as it does
  // for the other commands. Failure handling is switched on again first, and result 2 drops the
  // connection and returns to idle mode.
  if (id == ID_CMD_SOFTWARE_INSTALL && result != kPartNotAvailable) {
    m_suppressed = 0;
    if (result == 2) {
      app.GetCommunication().DemandDisConnect(0, 1);
      app.SetMode(2);
      app.ApplyDataVersion(1);
    }
    return;
  }
  if (result == 3) OnCommFailure(static_cast<WPARAM>(error), place);
}

void CMainFrame::OnOneItemAction(UINT id) {
  CVRLMMainteConsoleApp& app = App();
  const bool ogm = id == ID_CMD_OGM_CLEAR;
  if (id != ID_CMD_OGM_CLEAR && id != ID_CMD_BV_INITIALIZE) return;
  const std::string question = ogm ? Text(12513) + "\n" + Text(12514) : Text(12508) + "\n" + Text(12510);
  if (Ask(kYesNo, question) != IDYES) return;
  int error = 0;
  int place = 0;
  const int result = app.GetParts().RunMaintenance(id, 0, error, place);
  if (result == kPartNotAvailable) return;
  // Result 1 is success and -1 a communication failure, which goes to the common handler. Anything
  // else is shown with a code: error 5 for ID_CMD_OGM_CLEAR gives "00056304", and error 0 gives
  // the fixed "012F6304".
  if (result == 1) {
    app.ShowMessage(kIconInformation, 0, 0, Text(ogm ? 12515 : 12511));
  } else if (result == -1) {
    OnCommFailure(static_cast<WPARAM>(error), ogm ? kPlaceOgmClear : kPlaceBvInitialize);
  } else {
    const std::string code = error != 0 ? Hex(ogm ? "00%02X6304" : "00%02X6305", error)
                                        : std::string(ogm ? "012F6304" : "012F6305");
    app.ShowMessage(kIconStop, 0, 0, Text(ogm ? 12516 : 12512), code);
  }
}

LRESULT CMainFrame::OnHiddenMessage(UINT message, WPARAM wParam) {
  CVRLMMainteConsoleApp& app = App();
  // Checked again here: only an installer online with no screen open reaches the service dialogs,
  // and the install ones never over a modem.
  const int mode = app.GetMode();
  if (app.GetLevel() != 1 || mode < 5 || mode > 7 || app.GetParts().GetOpenScreenCount() != 0) return 0;
  if (message == WM_HIDDEN_INSTALL && app.GetConnectionKind() == 3) return 0;
  int error = 0;
  int place = 0;
  const int result = app.GetParts().RunMaintenance(message, wParam, error, place);
  // Ends like the software install of the menu: a dialog that ran turns failure handling on again,
  // result 2 disconnects, and result 3 is not passed on.
  if (message == WM_HIDDEN_INSTALL && result != kPartNotAvailable) {
    m_suppressed = 0;
    if (result == 2) {
      app.GetCommunication().DemandDisConnect(0, 1);
      app.SetMode(2);
    }
    return 0;
  }
  if (result == 3) OnCommFailure(static_cast<WPARAM>(error), place);
  return 0;
}

// --- Window and Help ---------------------------------------------------------------------------------------

void CMainFrame::OnWindowCommand(UINT id) {
  if (id == ID_CMD_CASCADE || id == ID_CMD_ARRANGE) MDICascade();
  if (id == ID_CMD_TILE) MDITile(MDITILE_HORIZONTAL);
  if (id == ID_CMD_TILE_VERT) MDITile(MDITILE_VERTICAL);
}

void CMainFrame::OnScreenCommand(UINT id) {
  const int screen = CommandToScreenId(id);
  // An id that belongs to no screen gives no positive number and is ignored.
  if (screen > 0) App().GetParts().OpenScreen(screen, -1);
}

void CMainFrame::OnHelp() {
  // Help for the screen in front; with none, for the help id in force (0: the one the window
  // manager keeps). A modal dialog that made its own id the one in force has closed by the time
  // the menu runs: its id must not stand for the screen.
  CVRLMMainteConsoleApp& app = App();
  CMDIChildWnd* child = MDIGetActive();
  // The cast of a null pointer gives null, so having no child window, a view of another kind and a
  // screen with id 0 all fall through to the general help below.
  if (auto* screen = dynamic_cast<CViewFormBase*>(child != nullptr ? child->GetActiveView() : nullptr)) {
    if (screen->GetScreenId() != 0) {
      app.GetParts().ShowHelp(screen->GetScreenId());
      return;
    }
  }
  app.GetParts().ShowHelp(app.GetWindowManager() != nullptr ? 0 : app.GetHost().GetHelpId());
}

void CMainFrame::OnAbout() {
  CAboutDlg about(this);
  CClsConnectUi::CRegistration registration(kDialogKeyConnect, 0);
  about.DoModal();
}

// --- failures ---------------------------------------------------------------------------------------------

LRESULT CMainFrame::OnCommFailure(WPARAM error, LPARAM place) {
  // While suppressed, a failure is dropped whole: no message, no disconnect and no cleanup.
  if (m_suppressed != 0) return 0;
  CVRLMMainteConsoleApp& app = App();
  const int mode = app.GetMode();
  if (mode >= 5 && mode <= 7) {
    app.GetCommunication().DemandDisConnect(m_hWnd, 0);
    app.SetConnectionKind(0);
    // The code joins error and place: error 5 at place 0x12 reads "00050012".
    app.ShowMessage(kIconStop, 0, 0, Text(13767), Hex("00%02X%04X", static_cast<int>(error), static_cast<int>(place)));
  }
  // Posted, not sent, so the dialog closes from its own message loop. The timer likewise puts the
  // cleanup off until this handler has returned.
  if (m_fileDialog != nullptr) m_fileDialog->PostMessage(WM_COMMAND, IDCANCEL, 0);
  SetTimer(TIMER_FAILURE_CLEANUP, 0);
  return 0;
}

LRESULT CMainFrame::OnLibraryAnswer(WPARAM error, LPARAM place) {
  // Offline a late answer of the library is no failure of the document: nothing happens.
  const int mode = App().GetMode();
  // Mode 1 is not held back here. OnCommFailure then shows no message, as the mode is not online,
  // but still starts the cleanup.
  if (mode >= 2 && mode <= 4) return 0;
  return OnCommFailure(error, place);
}

// Runs in stages named by the timer id. TIMER_FAILURE_CLEANUP resets the data and asks the dialogs
// to end, TIMER_FAILURE_RETRY waits until none is registered, and then the screens are closed.
// TIMER_END_SESSION skips the waiting and goes on to close the frame.
void CMainFrame::RunFailureCleanup(UINT_PTR id) {
  CVRLMMainteConsoleApp& app = App();
  // A failure can arrive while a screen waits in its own read or write (the transfer dialog's or
  // a message box's loop runs inside it): the data and the screens stay until that call returns,
  // so that no screen is destroyed under its own feet.
  if ((id == TIMER_FAILURE_CLEANUP || id == TIMER_FAILURE_RETRY) && app.GetDataManager().IsInItemsCall()) {
    // The same id is armed again, so a first stage that was held up still does its reset later.
    SetTimer(id, 2);
    return;
  }
  if (id == TIMER_FAILURE_CLEANUP) {
    app.GetDataManager().Reset();
    app.GetParts().EndRegisteredDialogs(FALSE);
  }
  if ((id == TIMER_FAILURE_CLEANUP || id == TIMER_FAILURE_RETRY) && app.GetParts().GetRegisteredDialogCount() > 0) {
    // From now on the retry id is used, which repeats the wait without resetting the data a second
    // time.
    SetTimer(TIMER_FAILURE_RETRY, 2);
    return;
  }
  FinishIdle();
  m_screensClosed = 1;
  if (id == TIMER_END_SESSION) {
    WriteIconSize();
    SavePlacements();
    // Calls the base class directly, because this class's OnClose would ask the closing question
    // that OnQueryEndSession has already put.
    CSZBMDIFrameWndSizeDock::OnClose();
  }
}

void CMainFrame::OnTimer(UINT_PTR id) {
  if (id == TIMER_FAILURE_CLEANUP || id == TIMER_FAILURE_RETRY || id == TIMER_END_SESSION) {
    // A window timer repeats until it is killed. This must come before the cleanup, which may arm
    // the same id again; killing it afterwards would cancel that retry.
    KillTimer(id);
    RunFailureCleanup(id);
    return;
  }
  CSZBMDIFrameWndSizeDock::OnTimer(id);
}

// Returns 1 when the file was taken up, even if loading it failed, and 0 when the request was
// declined.
LRESULT CMainFrame::OnOpenHandoverFile(WPARAM, LPARAM) {
  CVRLMMainteConsoleApp& app = App();
  const std::string own = app.GetSystemDataPath(0);
  const std::string path = app.GetSystemDataPath(1);
  app.SetSystemDataPath(own.empty() ? path : own, own.empty() ? 1 : 0);
  if (own.empty()) app.SetSystemDataPath(std::string(), 0);
  const int mode = app.GetMode();
  // Modes 1 and 5 upwards, and any registered dialog, decline the request before the current
  // document is touched.
  if (mode == 1 || mode >= 5) return 0;
  if (app.GetParts().GetRegisteredDialogCount() > 0) return 0;
  if (PromptSaveChanges() == 2) {
    app.SyncRecentFileMenu();
    return 0;
  }
  if (m_fileDialog != nullptr) m_fileDialog->PostMessage(WM_COMMAND, IDCANCEL, 0);
  ResetToIdle(1);
  if (app.GetDataManager().LoadFile(path, app.GetPbxType()) == kDataDone) {
    app.SetSystemDataPath(path, 0);
    app.SetMode(4);
    app.SaveSysOpenPath(path);
  }
  RebuildMenuBar();
  UpdateDateTimeNode();
  UpdateChargeFolder();
  return 1;
}

// --- close --------------------------------------------------------------------------------------------------

void CMainFrame::WriteIconSize() {
  CClsRegistry r;
  if (r.Open(HKEY_CURRENT_USER, kProgramKey, 1) == ERROR_SUCCESS) r.SetDword("Sysmenu Disp", static_cast<DWORD>(m_largeIcons));
}

void CMainFrame::SavePlacements() {
  CClsShellParts& parts = App().GetParts();
  WINDOWPLACEMENT frame;
  if (GetWindowPlacement(&frame)) parts.WritePlacement(1, frame);
  WINDOWPLACEMENT bar;
  if (m_sideBar.IsWindow() && m_sideBar.GetWindowPlacement(&bar)) {
    RECT r;
    m_sideBar.GetWindowRect(&r);
    // The side bar is stored from the origin, so that its width counts and not its position: a bar
    // from 120 to 320 is written with left 0 and right 200.
    bar.rcNormalPosition.left = 0;
    bar.rcNormalPosition.top = 0;
    bar.rcNormalPosition.right = r.right - r.left;
    parts.WritePlacement(2, bar);
  }
}

BOOL CMainFrame::OnQueryEndSession(bool mayAsk) {
  CVRLMMainteConsoleApp& app = App();
  // An online console refuses to let the session end, and so does one that may not ask, because
  // the user could not then decide about unsaved changes.
  if (app.GetMode() >= 5) return FALSE;
  if (!mayAsk) return FALSE;
  if (Ask(kYesNo, Text(10111) + Text(10112)) != IDYES) return FALSE;
  app.GetParts().EndRegisteredDialogs(TRUE);
  if (PromptSaveChanges() == 2) return FALSE;
  app.GetDataManager().Reset();
  app.GetParts().EndRegisteredDialogs(TRUE);
  // The close is left to the timer so that the answer to the desktop is returned first.
  SetTimer(TIMER_END_SESSION, 1000);
  return TRUE;
}

void CMainFrame::OnClose() {
  CVRLMMainteConsoleApp& app = App();
  const int mode = app.GetMode();
  // Remembered before ResetToIdle sets mode 2; asked afterwards, the mode would no longer tell
  // that a connection has to be dropped.
  const bool online = mode >= 5 && mode <= 7;
  if (Ask(kYesNo, Text(10111) + "\n" + Text(10112)) != IDYES) return;
  if (PromptSaveChanges() == 2) return;
  ResetToIdle(1);
  if (online) app.GetCommunication().DemandDisConnect(m_hWnd, 1);
  WriteIconSize();
  // Icon size and placements are written while the windows still exist; the base class's close
  // comes last.
  SavePlacements();
  CSZBMDIFrameWndSizeDock::OnClose();
}
