// The software install run.
#include "console/maintenance/DlgInstallReport.h"

#include <algorithm>
#include <climits>

#include "comm/ClsCommunication.h"
#include "console/connect/DlgLoginPBX.h"
#include "console/core/AppTexts.h"
#include "console/core/ClsFileAccess.h"
#include "console/core/ClsPbxIdentity.h"
#include "console/core/ClsSystemData.h"
#include "console/core/TextFormat.h"
#include "console/maintenance/ClsDialogRows.h"
#include "console/maintenance/ClsInstallHost.h"
#include "console/maintenance/ClsInstallWindows.h"
#include "console/maintenance/ClsMaintenanceHost.h"
#include "console/maintenance/ClsMaintenanceRunner.h"
#include "console/maintenance/DlgInstallError.h"
#include "console/maintenance/DlgInstallSelect.h"
#include "console/maintenance/DlgSystemReset.h"
#include "console/shell/ScreenProtocol.h"
#include "console/shell/ShellCommands.h"
#include "platform/base/Trace.h"
#include "platform/ui/Controls.h"

namespace {

constexpr UINT WM_INSTALL_START = WM_USER + 310;  // posted by the opening: the first step
constexpr UINT_PTR kTimerReconnect = 1;
constexpr UINT_PTR kTimerClose = 2;
constexpr UINT kCloseStepMs = 100;
constexpr int kResetKindDownload = 16;
// No row of the error dialog's table carries 175, so a failure reported with it shows that table's
// last row, the general text. Codes from the PBX, such as 97 or 113, are passed on as they come.
constexpr int kRunOwnFailure = 175;
// The console's own refusals: the ROM file changed since it was chosen, or no longer readable;
// an earlier backup that could not be moved aside.
constexpr const char* kCodeRomChanged = "012F3308";
constexpr const char* kCodeRomUnreadable = "012F3309";
constexpr const char* kCodeKeepAside = "0104330A";

// Counts a nested dialog or transfer while it runs inside a handler.
class CNested {
 public:
  // Holds a reference to the dialog's own counter and takes its count back on scope exit, early
  // returns included. A copy would count down twice for one count up, hence the deleted copy
  // operations.
  explicit CNested(int& count) : m_count(count) { ++m_count; }
  ~CNested() { --m_count; }
  CNested(const CNested&) = delete;
  CNested& operator=(const CNested&) = delete;

 private:
  int& m_count;
};

}  // namespace

BEGIN_MESSAGE_MAP(CDlgInstallReport, CDlgMaintenanceBase)
  ON_WM_TIMER()
  ON_MESSAGE(WM_INSTALL_START, &CDlgInstallReport::OnStart)
  ON_MESSAGE(WM_COMM_DOWNLOAD_PROGRESS, &CDlgInstallReport::OnDownloadProgress)
  ON_MESSAGE(WM_COMM_DOWNLOAD_ANSWER, &CDlgInstallReport::OnDownloadAnswer)
  ON_MESSAGE(WM_COMM_ERROR, &CDlgInstallReport::OnCommError)
  ON_MESSAGE(CDlgInstallReport::WM_INSTALL_PROGRESS, &CDlgInstallReport::OnTransferProgress)
  ON_MESSAGE(CDlgInstallReport::WM_INSTALL_STEPDONE, &CDlgInstallReport::OnStepDone)
END_MESSAGE_MAP()

int CDlgInstallReport::s_live = 0;

// Counts itself at construction, not when the window opens: a second dialog object already sees
// s_live at 2, so its Setup and RunModal decline before any window exists.
CDlgInstallReport::CDlgInstallReport(CWnd* parent)
    : CDlgMaintenanceBase(kTemplateId, parent),
      m_backup(CClsInstallHost::Get() != nullptr ? CClsInstallHost::Get()->GetBackupFolder() : std::string(".")) {
  ++s_live;
}

CDlgInstallReport::~CDlgInstallReport() { --s_live; }

// The guard comes before the mode is stored. A second install dialog started during a run must not
// overwrite the stored mode, which the running one reads again at each step.
void CDlgInstallReport::Setup(int bootProgram, int installMode) {
  if (s_live != 1) return;
  m_boot = bootProgram;
  SetInstallMode(installMode);
}

int CDlgInstallReport::RunModal() {
  if (s_live != 1) return kRunBusy;
  m_running = true;
  return static_cast<int>(DoModal());
}

int CDlgInstallReport::Run(UINT what, WPARAM wParam) {
  CClsInstallHost* install = CClsInstallHost::Get();
  if (install == nullptr || CClsMaintenanceHost::Get() == nullptr) return kMaintenanceNotBuilt;
  CDlgInstallReport dialog;
  dialog.SetWindowKey(kWindowKey);
  // The hidden message with wParam 0 stores the mode it has just read, so an install under way is
  // left as it stands and OnStart can refuse the boot program. Any other wParam forces mode 3, the
  // update alone.
  if (what == WM_HIDDEN_INSTALL) {
    if (wParam == 0) {
      dialog.Setup(1, install->GetInstallMode());
    } else {
      dialog.Setup(0, 3);
    }
  } else {
    dialog.Setup(0, static_cast<int>(wParam));
  }
  return dialog.RunModal();
}

// Without an install host the answer is 1, the mode of no install under way.
int CDlgInstallReport::InstallMode() const {
  CClsInstallHost* install = CClsInstallHost::Get();
  return install != nullptr ? install->GetInstallMode() : 1;
}

void CDlgInstallReport::SetInstallMode(int mode) {
  VRLM_TRACE("install", "install mode %d", mode);
  if (CClsInstallHost* install = CClsInstallHost::Get()) install->SetInstallMode(mode);
}

// --- the window -------------------------------------------------------------------------------------------

BOOL CDlgInstallReport::OnInitDialog() {
  CDlgMaintenanceBase::OnInitDialog();
  // The layout is fixed by the mode at opening, while the stored mode moves on during the run.
  // m_threeSteps remembers it: a run begun in mode 1 still shows the restore on its third line
  // when the mode has become 5.
  const int mode = InstallMode();
  // The rows of the template; the lines a run does not use are left out.
  static const CClsDialogRows kRows{{kStep1}, {kStep2}, {kStep3}, {kProgress, kPercent}, {kCaution}};
  if (m_boot != 0) {
    ApplyTexts({{0, TextNo(12399)}, {kStep2, TextNo(12418)}, {kCaution, TextNo(12419)}});
    kRows.Apply(this, {false, true, false});
  } else if (mode == 1 || mode == 2) {
    m_threeSteps = true;
    ApplyTexts({{0, TextNo(12348)}, {kStep1, TextNo(12349)}, {kStep2, TextNo(12350)}, {kStep3, TextNo(12351)},
                {kCaution, TextNo(12352)}});
  } else if (mode == 3 || mode == 5) {
    m_threeSteps = false;
    ApplyTexts({{0, TextNo(12348)}, {kStep1, TextNo(12353)}, {kStep2, TextNo(12354)}, {kCaution, TextNo(12352)}});
    kRows.Apply(this, {true, true, false});
  }
  if (mode != 4 || m_boot != 0) SetProgress(0, 1);
  ApplyFont();
  CenterInArea();
  // The steps run nested dialogs: they start once this dialog's own loop runs.
  if (m_running) PostMessage(WM_INSTALL_START, 0, 0);
  return TRUE;
}

// Entry point of the chain, reached by the message OnInitDialog posts. With the boot flag only
// modes 1 and 4 go on; 2, 3 and 5 mean an install is under way. Without it the mode picks the
// step: 1 and 2 begin with the backup, 3 with the update, 5 with the restore.
LRESULT CDlgInstallReport::OnStart(WPARAM, LPARAM) {
  const int mode = InstallMode();
  if (m_boot != 0) {
    if (mode == 1 || mode == 4) {
      StartBootDownload();
      return 0;
    }
    // A boot program waits for no install: with one under way it is refused at once.
    Hide();
    CClsInstallWindows::Message(48, 0, AppText(TextNo(12417)));
    Finish(kRunFailed);
    return 0;
  }
  switch (mode) {
    case 1: {
      // A fresh install: a backup left by an earlier one is kept under a name of its own.
      std::string kept;
      // If the old backup cannot be moved aside the run ends here, before a file is chosen or the
      // mode changes, so the old data is still in place.
      if (!m_backup.KeepAside(kept)) {
        Hide();
        CClsInstallWindows::Message(48, 0, AppText(TextNo(10263)), kCodeKeepAside);
        Finish(kRunFailed);
        return 0;
      }
      StartBackup(true);
      break;
    }
    case 2:
      StartBackup(true);
      break;
    case 3:
      StartSoftwareUpdate(true);
      break;
    case 5:
      StartRestore(false);
      break;
    default:
      break;
  }
  return 0;
}

void CDlgInstallReport::OnOK() {
  if (m_commError) EndDialog(kRunDone);
}

void CDlgInstallReport::OnCancel() {
  if (m_commError) EndDialog(kRunFailed);
}

// Clears the closing flag for the whole console: left set, the next error dialog would take its
// Cancel for a communication failure and end without asking.
void CDlgInstallReport::OnEndDialog() {
  KillTimer(kTimerReconnect);
  KillTimer(kTimerClose);
  CClsInstallWindows::SetClosing(false);
  CDlgMaintenanceBase::OnEndDialog();
}

// Several paths may reach this for one run, for instance a nested step and then the close timer;
// only the first call counts. A communication failure overrides the result passed in, so even
// kRunDone becomes 2.
void CDlgInstallReport::Finish(INT_PTR result) {
  if (m_finished) return;
  m_finished = true;
  VRLM_TRACE("install", "run ends with %d%s", static_cast<int>(result), m_commError ? " (communication failure)" : "");
  EndDialog(m_commError ? kRunFailed : result);
}

void CDlgInstallReport::ShowCentred() {
  CenterInArea();
  ShowWindow(SW_SHOW);
}

void CDlgInstallReport::Hide() { ShowWindow(SW_HIDE); }

// The suppression spans the PBX's restarts, when losing the connection is part of the procedure.
// StartRestore lifts it once the data written back has been verified.
void CDlgInstallReport::Suppress(bool on) {
  if (CClsInstallHost* install = CClsInstallHost::Get()) install->SetCommErrorSuppressed(on ? 1 : 0);
}

// Waits before connecting again, to give the PBX time to restart; 15000 ms if there is no host.
// Arming again replaces a pending timer of the same id, so at most one reconnect is waiting.
// OnTimer kills it on the first tick, which makes it one-shot.
void CDlgInstallReport::ArmReconnect() {
  CClsInstallHost* install = CClsInstallHost::Get();
  SetTimer(kTimerReconnect, static_cast<UINT>(install != nullptr ? install->GetReconnectWait() : 15000));
}

void CDlgInstallReport::ShowStep(EStep step) {
  int line = kStep2;
  if (step == EStep::Backup) line = kStep1;
  if (step == EStep::Restore) line = m_threeSteps ? kStep3 : kStep2;
  if (step == EStep::Update) line = m_threeSteps ? kStep2 : kStep1;
  for (int id : {kStep1, kStep2, kStep3}) {
    if (CWnd* control = GetDlgItem(id)) control->EnableWindow(id == line ? TRUE : FALSE);
  }
}

// The bar takes int values, so both numbers are capped at INT_MAX, and a total of 0 becomes 1 to
// keep the range from being empty. The percentage is computed from the uncapped numbers. Callers
// use 0 of 1 to reset the display and 1 of 1 to fill it.
void CDlgInstallReport::SetProgress(std::uint64_t done, std::uint64_t total) {
  if (auto* bar = dynamic_cast<CProgressCtrl*>(GetDlgItem(kProgress))) {
    bar->SetRange32(0, static_cast<int>(std::min<std::uint64_t>(std::max<std::uint64_t>(total, 1), INT_MAX)));
    bar->SetPos(static_cast<int>(std::min<std::uint64_t>(done, INT_MAX)));
  }
  SetDlgItemText(kPercent, (std::to_string(CClsRomFile::Percent(done, total)) + " %").c_str());
}

LRESULT CDlgInstallReport::OnDownloadProgress(WPARAM wParam, LPARAM lParam) {
  if (lParam > 0) SetProgress(static_cast<std::uint64_t>(wParam), static_cast<std::uint64_t>(lParam));
  return 0;
}

// Progress still queued when a data transfer has ended is dropped, otherwise it would overwrite
// the display of the step that follows.
LRESULT CDlgInstallReport::OnTransferProgress(WPARAM wParam, LPARAM lParam) {
  if (m_transferRunning && lParam > 0) {
    SetProgress(static_cast<std::uint64_t>(wParam), static_cast<std::uint64_t>(lParam));
  }
  return 0;
}

LRESULT CDlgInstallReport::OnStepDone(WPARAM, LPARAM) {
  StepFinished();
  return 0;
}

// --- communication failure ----------------------------------------------------------------------------------

LRESULT CDlgInstallReport::OnCommError(WPARAM, LPARAM) {
  // Set before anything is closed: nested dialogs return into handlers of this class, which test
  // Over() and must then end the run instead of going on. The closing itself is left to a timer,
  // since this message may arrive while such a handler is still on the stack.
  m_commError = true;
  CClsInstallWindows::SetClosing(true);
  KillTimer(kTimerReconnect);
  SetTimer(kTimerClose, 0);
  return 0;
}

void CDlgInstallReport::OnTimer(UINT_PTR id) {
  // Each tick closes at most one listed window and then arms the timer again, so that the window's
  // modal loop can unwind first. A data transfer is counted in m_nested but not listed; it cannot
  // be closed from here, and the dialog waits until it returns.
  if (id == kTimerClose) {
    KillTimer(kTimerClose);
    // The innermost window first, one at a time; this dialog ends once none runs inside it.
    if (CClsInstallWindows::List().CloseLast() || m_nested > 0) {
      SetTimer(kTimerClose, kCloseStepMs);
    } else {
      Finish(kRunFailed);
    }
    return;
  }
  if (id == kTimerReconnect) {
    KillTimer(kTimerReconnect);
    if (!Over()) Reconnect();
    return;
  }
  CDlgMaintenanceBase::OnTimer(id);
}

// --- nested steps ---------------------------------------------------------------------------------------------

bool CDlgInstallReport::Choose(int selectionMode, int& result) {
  CDlgInstallSelect select(this);
  select.SetSelectionMode(selectionMode);
  {
    CNested nested(m_nested);
    CClsOpenWindows::CEntry listed(CClsInstallWindows::List(), &select);
    result = static_cast<int>(select.DoModal());
  }
  // Tested after the block above, so the counter and the window list are already back to their
  // earlier state when the run is ended.
  if (Over()) {
    Finish(kRunFailed);
    return false;
  }
  if (result == kMaintDone) m_selected = std::move(select.File());
  return true;
}

// Must be followed by a new attempt when it returns true, usually disconnect and ArmReconnect. On
// false Finish has been called already, and the caller must not touch the run any more.
bool CDlgInstallReport::Retry(int code) {
  VRLM_TRACE("install", "error %d", code);
  CDlgInstallError error(this);
  error.SetValueField(code);
  INT_PTR result = CDlgInstallError::kResultCancel;
  {
    CNested nested(m_nested);
    CClsOpenWindows::CEntry listed(CClsInstallWindows::List(), &error);
    result = error.DoModal();
  }
  if (!Over() && result == CDlgInstallError::kResultRetry) return true;
  Finish(kRunFailed);
  return false;
}

// True does not prove that the PBX was reset: it also comes back after a failed reset answered
// with Retry. Callers then arm the reconnect all the same, and Reconnect finds the PBX outside its
// download state in mode 3 and resets it again.
bool CDlgInstallReport::ResetIntoDownload() {
  CDlgSystemReset reset(this);
  reset.SetModeField(kResetKindDownload);
  bool done = false;
  {
    CNested nested(m_nested);
    CClsOpenWindows::CEntry listed(CClsInstallWindows::List(), &reset);
    done = reset.RunModal();
  }
  VRLM_TRACE("install", "reset into the download state: %s (%d)", done ? "done" : "failed", reset.GetResult());
  if (Over()) {
    Finish(kRunFailed);
    return false;
  }
  if (done) return true;
  // The PBX did not take the reset and is still connected: the reconnect after a Retry begins
  // on a free line.
  Host()->GetCommunication().DemandDisConnect(m_hWnd, 1);
  return Retry(kRunOwnFailure);
}

// On success result holds the connect status, which Reconnect uses to recognise the download
// state; on failure it holds the error code for Retry. Only a password refusal leads to the second
// attempt; any other error ends the loop at once. False may also mean a communication failure, so
// the caller tests Over().
bool CDlgInstallReport::ReconnectSilently(int& result) {
  // First with the password the install mode names; a PBX that refuses it (its software
  // install took, or a restore already wrote the customer's password back) gets the other.
  for (int attempt = 0; attempt < 2; ++attempt) {
    CDlgLoginPBX login;
    login.SetMode(0);
    login.SetOtherPassword(attempt == 1);
    INT_PTR ended = IDCANCEL;
    {
      CNested nested(m_nested);
      CClsOpenWindows::CEntry listed(CClsInstallWindows::List(), &login);
      ended = login.DoModal();
    }
    result = login.GetConnectResult();
    VRLM_TRACE("install", "reconnect%s: %s, result %d", attempt == 1 ? " with the other password" : "",
               ended == IDOK ? "connected" : "failed", result);
    if (Over()) return false;
    if (ended == IDOK) return true;
    if (result != COMM_ERR_PASSWORD) break;
  }
  return false;
}

bool CDlgInstallReport::ReadRomAgain() {
  CClsInstallHost* install = CClsInstallHost::Get();
  CClsRomFile again;
  const int loaded = again.Load(install->GetRomPath());
  // With a file chosen in this run, the one read again must equal it. Without one, the stored path
  // is checked against the connected PBX. That happens when a run begun in mode 5 fails its
  // restore and the reconnect then finds the PBX in its download state.
  bool good = loaded == kRomOk && (m_selected.IsLoaded() ? again.SameAs(m_selected) : true);
  if (good && !m_selected.IsLoaded()) {
    const CClsPbxIdentity& pbx = Host()->GetPbxIdentity();
    good = CClsRomFile::CheckHeader(again.Header(), pbx.GetPbxType(), pbx.GetModel(),
                                    m_boot != 0 ? CClsRomFile::kModeBootProgram : CClsRomFile::kModeUpdateOnly) == kRomOk;
  }
  if (good) {
    m_rom = std::move(again);
    return true;
  }
  // Changed, gone or damaged since it was chosen: nothing of it is sent.
  Hide();
  const std::string model = CClsRomFile::ModelNameFor(Host()->GetPbxIdentity().GetPbxType());
  CClsInstallWindows::Message(48, 0, FormatText(AppText(m_boot != 0 ? TextNo(12409) : TextNo(12338)), model),
                              loaded == kRomOk ? kCodeRomChanged : kCodeRomUnreadable);
  // Called after the backup the mode is still 2, and the install is called off. Called from
  // Download the mode is 3 and stays, because the PBX has been reset by then and the update
  // remains due.
  if (InstallMode() == 2) SetInstallMode(1);  // the PBX is untouched yet
  Finish(kRunFailed);
  return false;
}

// --- the steps ------------------------------------------------------------------------------------------------

void CDlgInstallReport::StartBackup(bool select) {
  Hide();
  if (select) {
    int chosen = 0;
    if (!Choose(CClsRomFile::kModeFullInstall, chosen)) return;
    if (chosen != kMaintDone) {
      SetInstallMode(1);
      Finish(chosen == kMaintFailed ? kRunDone : kRunFailed);
      return;
    }
  }
  // Stored before the read begins, so a console that stops during the backup resumes at this step.
  SetInstallMode(2);
  ShowCentred();
  ShowStep(EStep::Backup);
  SetProgress(0, 1);
  Suppress(true);
  CClsSystemData& data = Host()->GetDataManager();
  std::string kept;
  int result = kDataFailed;
  // A backup already there (one that failed its check, or one of an interrupted run that is read
  // again) is kept under a name of its own, never written over.
  if (m_backup.KeepAside(kept)) {
    CNested nested(m_nested);
    m_transferRunning = true;
    result = data.ReadPbxToFile(m_backup.Path(), TRUE);
    m_transferRunning = false;
  }
  VRLM_TRACE("install", "backup read: %d", result);
  int error = 0;
  int place = 0;
  data.TakeLastError(error, place);
  if (Over()) {
    Finish(kRunFailed);
    return;
  }
  // A transfer reported as done is not enough: the file must also match the data held in memory.
  // The update, which may cost the PBX its data, starts only after this check.
  const bool verified = result == kDataDone && m_backup.Matches(data.GetCurrentStore());
  VRLM_TRACE("install", "backup %s", verified ? "checked" : "not taken");
  if (verified) {
    SetProgress(1, 1);
    StepFinished();
    return;
  }
  // A transfer that failed in the communication itself is disconnected with 0, as after the
  // restart following a download; other failures use 1. After Retry the reconnect comes back here
  // through mode 2, without choosing the file again.
  Host()->GetCommunication().DemandDisConnect(m_hWnd, result != kDataCommFailed ? 1 : 0);
  if (Retry(kRunOwnFailure)) ArmReconnect();
}

void CDlgInstallReport::StartSoftwareUpdate(bool select) {
  Hide();
  if (select) {
    int chosen = 0;
    if (!Choose(CClsRomFile::kModeUpdateOnly, chosen)) return;
    if (chosen != kMaintDone) {
      // Nothing was changed by this run; a PBX waiting in its download state is found again at
      // the next connect.
      SetInstallMode(1);
      Finish(kRunFailed);
      return;
    }
    Suppress(true);
  }
  // The file is checked before the reset, so a bad one does not leave the PBX in its download
  // state.
  if (!ReadRomAgain()) return;
  ShowCentred();
  ShowStep(EStep::Update);
  SetProgress(0, 1);
  Suppress(true);
  if (!ResetIntoDownload()) return;
  m_resetDone = true;
  // Stored only after the reset: a communication failure during it leaves the earlier mode, and a
  // run in mode 2 is resumed with its backup.
  SetInstallMode(3);
  ArmReconnect();
}

// Decides from the PBX's state and the stored mode. In the download state right after a reset:
// download. In the download state without one: reset first. Not in it, mode 3: reset again.
// Otherwise the step of the mode, backup for 2 and restore for 5.
void CDlgInstallReport::Reconnect() {
  int result = -1;
  if (!ReconnectSilently(result)) {
    if (Over()) {
      Finish(kRunFailed);
      return;
    }
    if (!Retry(result)) return;
    Host()->GetCommunication().DemandDisConnect(m_hWnd, 1);
    ArmReconnect();
    return;
  }
  if (result == COMM_CONNECT_STATUS_10) {
    // The PBX is in its download state: downloaded to only right after this run's reset.
    if (!m_resetDone) {
      if (!ResetIntoDownload()) return;
      SetInstallMode(3);
      m_resetDone = true;
      ArmReconnect();
      return;
    }
    // One reset allows one download. If the PBX refuses the download's end and is still in its
    // download state after Retry, the flag is false, so it is reset and the mode goes from 5 back
    // to 3.
    m_resetDone = false;
    RunStepOfMode();
    return;
  }
  if (InstallMode() == 3) {
    // Not in its download state, and no software sent yet: the reset again.
    m_resetDone = false;
    if (!ResetIntoDownload()) return;
    m_resetDone = true;
    ArmReconnect();
    return;
  }
  RunStepOfMode();
}

void CDlgInstallReport::RunStepOfMode() {
  switch (InstallMode()) {
    case 2:
      StartBackup(false);
      break;
    case 3:
      Download();
      break;
    case 5:
      StartRestore(true);
      break;
    default:
      break;
  }
}

void CDlgInstallReport::Download() {
  ShowStep(EStep::Update);
  if (!ReadRomAgain()) return;
  ShowCentred();
  SetProgress(0, 1);
  CClsCommunication& comm = Host()->GetCommunication();
  // From the first block on, the PBX's data may be gone: the restore is due (also after a
  // console that is killed meanwhile, or an answer that is lost).
  SetInstallMode(5);
  // Only starts the transfer; 0 means it did not start. The outcome arrives later as a message in
  // OnDownloadAnswer, which is why the image is kept in m_rom and not in a local.
  if (comm.DemandDownLoad(m_hWnd, 0, m_rom.ImageLength(), m_rom.Image(), m_rom.Header().imageSum) == 0) {
    comm.CommWinHandleClear();
    SetInstallMode(3);  // nothing was sent
    if (!Retry(kRunOwnFailure)) return;
    comm.DemandDisConnect(m_hWnd, 1);
    ArmReconnect();
    return;
  }
  VRLM_TRACE("install", "download of %u bytes started", static_cast<unsigned>(m_rom.ImageLength()));
  m_downloading = true;
}

LRESULT CDlgInstallReport::OnDownloadAnswer(WPARAM, LPARAM) {
  // Accepts one answer for each started download; a second or stray one would otherwise run the
  // following step twice.
  if (!m_downloading) return 0;
  m_downloading = false;
  SetProgress(1, 1);
  CClsCommunication& comm = Host()->GetCommunication();
  comm.CommWinHandleClear();
  int result = 0;
  comm.AnswerDownLoad(result);
  VRLM_TRACE("install", "download answer %d", result);
  SetProgress(0, 1);
  if (Over()) {
    Finish(kRunFailed);
    return 0;
  }
  if (m_boot != 0) {
    if (result == 0) {
      SetInstallMode(1);
      Hide();
      CClsInstallWindows::Message(64, 0, AppText(TextNo(12415)));
      Finish(kRunDone);
    } else {
      Hide();
      CClsInstallWindows::Message(16, 0, AppText(TextNo(13767)), "00C53204");
      Finish(kRunFailed);
    }
    return 0;
  }
  if (result == 0) {
    // The PBX restarts with the new software: there is nothing left to say goodbye to.
    ShowCentred();
    ShowStep(EStep::Restore);
    comm.DemandDisConnect(m_hWnd, 0);
    ArmReconnect();
    return 0;
  }
  // The mode is still 5 here. After Retry the PBX's state decides: in its download state it is
  // reset and downloaded to again, otherwise the backup is written back.
  if (!Retry(result)) return 0;
  comm.DemandDisConnect(m_hWnd, 1);
  ArmReconnect();
  return 0;
}

void CDlgInstallReport::StartRestore(bool afterReconnect) {
  CClsInstallHost* install = CClsInstallHost::Get();
  const char* firmware = Host()->GetPbxIdentity().GetFirmwareVersion();
  m_finalMessage = FormatText(AppText(TextNo(12346)), firmware != nullptr ? firmware : "");
  // A run that begins with the restore uses the connection it was started on; only after a
  // reconnect of its own must the data version and the console's view be brought up to date.
  if (afterReconnect) {
    install->ApplyDataVersion(0);
    install->RefreshAfterUpdate();
  }
  Suppress(true);
  ShowCentred();
  ShowStep(EStep::Restore);
  SetProgress(0, 1);
  if (!m_backup.Exists()) {
    // A run of the update alone that had no backup: there is nothing to write back.
    StepFinished();
    return;
  }
  CClsSystemData& data = Host()->GetDataManager();
  int result = kDataFailed;
  {
    CNested nested(m_nested);
    m_transferRunning = true;
    result = data.SendFileToPbx(m_backup.Path(), TRUE);
    // Read back and held against the backup before the backup may go.
    if (result == kDataDone && !Over()) result = data.ReadPbxToFile(m_backup.CheckPath(), TRUE);
    m_transferRunning = false;
  }
  int error = 0;
  int place = 0;
  data.TakeLastError(error, place);
  if (Over()) {
    Finish(kRunFailed);
    return;
  }
  // Both transfers must succeed and the two files match. The file read back is deleted either way;
  // on a mismatch the backup and mode 5 remain, so Retry or the next connect writes the data
  // again.
  const bool verified = result == kDataDone && m_backup.MatchesFile(m_backup.CheckPath());
  VRLM_TRACE("install", "restore: %d, %s", result, verified ? "checked" : "not checked");
  DeleteFileByPath(m_backup.CheckPath());
  if (verified) {
    Suppress(false);
    SetProgress(1, 1);
    // Removed while the mode is still 5. Should the console stop between this and the change to
    // mode 1, the next run finds no backup and finishes at once.
    m_backup.Remove();
    StepFinished();
    return;
  }
  Host()->GetCommunication().DemandDisConnect(m_hWnd, result != kDataCommFailed ? 1 : 0);
  if (Retry(kRunOwnFailure)) ArmReconnect();
}

void CDlgInstallReport::StepFinished() {
  switch (InstallMode()) {
    case 2:
      StartSoftwareUpdate(false);
      break;
    case 5: {
      // The mode goes to 1 before the message is shown: the work is complete, and a console closed
      // with the message still open must not resume the restore.
      SetInstallMode(1);
      Hide();
      {
        CNested nested(m_nested);
        CClsInstallWindows::Message(64, 0, m_finalMessage);
      }
      Finish(kRunDone);
      break;
    }
    default:
      break;
  }
}

void CDlgInstallReport::StartBootDownload() {
  Hide();
  int chosen = 0;
  if (!Choose(CClsRomFile::kModeBootProgram, chosen)) return;
  if (chosen == kMaintFailed) {
    Finish(kRunDone);
    return;
  }
  // Unlike the install, the stored mode is not touched when the choice or the download fails; it
  // is set to 1 only by a successful answer.
  if (chosen != kMaintDone) {
    Finish(kRunFailed);
    return;
  }
  if (!ReadRomAgain()) return;
  ShowCentred();
  ShowStep(EStep::Boot);
  CClsCommunication& comm = Host()->GetCommunication();
  // The second argument is 1 for a boot program and 0 for the software. A failed start is reported
  // and ends the run, without Retry or reconnect.
  if (comm.DemandDownLoad(m_hWnd, 1, m_rom.ImageLength(), m_rom.Image(), m_rom.Header().imageSum) == 0) {
    comm.CommWinHandleClear();
    Hide();
    CClsInstallWindows::Message(16, 0, AppText(TextNo(13767)), "00C53202");
    Finish(kRunFailed);
    return;
  }
  m_downloading = true;
}
