// The software install run (208): a chain of steps that survives the PBX's restarts, and through
// the stored install mode a restart of the console:
//   backup   (install mode 2) the PBX's data is read into the backup file and checked;
//   update   (install mode 3) the PBX is reset into its download state (reset 16), the console
//            reconnects and downloads the ROM image chosen;
//   restore  (install mode 5, from the download's start on: the PBX's data may be gone from
//            then on) after the PBX's restart with the new software the console reconnects,
//            writes the backup back and reads it back for a check; only then is the backup
//            deleted and the install mode 1 again.
// A boot program is downloaded without backup and restore. The dialog shows the steps and the
// progress and asks nothing itself: the choice of the file, the errors with Retry and Cancel,
// the reset and the reconnects are dialogs of their own, run from its handlers and listed in
// CClsInstallWindows so that a communication failure (WM_COMM_ERROR) can close them.
//
// RunModal ends with 1 (finished, or a choice cancelled), 2 (abandoned, failed, or ended by a
// communication failure) or 6 (another install dialog lives already).
#pragma once

#include <cstdint>
#include <string>

#include "console/maintenance/ClsInstallBackup.h"
#include "console/maintenance/ClsRomFile.h"
#include "console/maintenance/DlgMaintenanceBase.h"

class CDlgInstallReport : public CDlgMaintenanceBase {
 public:
  static constexpr UINT kTemplateId = 208;
  static constexpr int kStep1 = 1182, kStep2 = 1183, kStep3 = 1184, kPercent = 1185, kProgress = 1186,
                       kCaution = 1181;
  static constexpr int kWindowKey = 3;
  static constexpr UINT WM_INSTALL_PROGRESS = WM_USER + 308;
  static constexpr UINT WM_INSTALL_STEPDONE = WM_USER + 309;
  static constexpr int kRunDone = 1, kRunFailed = 2, kRunBusy = 6;

  explicit CDlgInstallReport(CWnd* parent = nullptr);
  ~CDlgInstallReport() override;

  // Only while this is the one live install dialog: the boot-program flag, and the install mode
  // the run starts in (stored).
  void Setup(int bootProgram, int installMode);
  int RunModal();
  // The main frame's Software Install command (wParam: the install mode), the connect's resume
  // (the same command, wParam: the step to resume) and the hidden message (wParam 0: a boot
  // program, 1: the software update alone): the dialog under its window key, its result.
  static int Run(UINT what, WPARAM wParam);

  BOOL OnInitDialog() override;
  void OnOK() override;      // nothing until a communication failure, then ends with 1
  void OnCancel() override;  // nothing until a communication failure, then ends with 2

 protected:
  void OnEndDialog() override;
  void OnTimer(UINT_PTR id) override;
  LRESULT OnStart(WPARAM wParam, LPARAM lParam);
  LRESULT OnDownloadProgress(WPARAM wParam, LPARAM lParam);
  LRESULT OnDownloadAnswer(WPARAM wParam, LPARAM lParam);
  LRESULT OnCommError(WPARAM wParam, LPARAM lParam);
  LRESULT OnTransferProgress(WPARAM wParam, LPARAM lParam);
  LRESULT OnStepDone(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  enum class EStep { Backup, Update, Restore, Boot };

  void StartBackup(bool select);
  void StartSoftwareUpdate(bool select);
  void Reconnect();
  void RunStepOfMode();
  void Download();
  void StartRestore(bool afterReconnect);
  void StepFinished();
  void StartBootDownload();

  // Nested steps; each returns false when the run has ended meanwhile.
  bool Choose(int selectionMode, int& result);
  bool ResetIntoDownload();
  bool ReconnectSilently(int& result);
  // The error dialog with a code: true on Retry; anything else ends the run.
  bool Retry(int code);
  // The ROM file again, before it is sent: the one chosen, unchanged (or, when none was chosen
  // in this run, the stored one if it passes every check). False: reported, the run ended.
  bool ReadRomAgain();

  int InstallMode() const;
  void SetInstallMode(int mode);
  void ShowStep(EStep step);
  void SetProgress(std::uint64_t done, std::uint64_t total);
  void ShowCentred();
  void Hide();
  void Suppress(bool on);
  void ArmReconnect();
  void Finish(INT_PTR result);
  bool Over() const { return m_commError || m_finished; }

  int m_boot = 0;
  bool m_commError = false;
  bool m_finished = false;
  bool m_transferRunning = false;
  bool m_threeSteps = false;
  bool m_resetDone = false;
  bool m_downloading = false;
  bool m_running = false;  // run by RunModal (a picture of the window runs no step)
  int m_nested = 0;  // nested dialogs and transfers running inside a handler
  CClsInstallBackup m_backup;
  CClsRomFile m_selected;  // the file as it was chosen
  CClsRomFile m_rom;       // the file as read again for the download
  std::string m_finalMessage;

  static int s_live;
};
