// The error of a software install's step (210): what failed in up to five lines (special texts
// for the PBX's wake refusals 50 and 51, a download start refused 97 and a download end refused
// 113), Retry to repeat the step, Cancel to stop the install.
//
// Cancel never deletes the backup of the PBX's data and never leaves a due restore behind: when
// the PBX's data may still have to be written back (install modes 3 and 5) it asks first and
// offers to save a copy of the backup (checked; a failed copy is reported and the dialog stays),
// and the install mode stays, so that the next connect resumes the update or the restore.
#pragma once

#include "console/maintenance/DlgMaintenanceBase.h"

class CDlgInstallError : public CDlgMaintenanceBase {
 public:
  static constexpr UINT kTemplateId = 210;
  static constexpr int kLine1 = 1190, kLine2 = 1191, kLine3 = 1192, kLine4 = 1193, kLine5 = 1194;
  static constexpr int kRetry = IDOK, kCancelButton = 1083;
  static constexpr INT_PTR kResultRetry = 1;
  static constexpr INT_PTR kResultCancel = 2;

  explicit CDlgInstallError(CWnd* parent = nullptr);
  // The result code of the failed step (175 for the install's own failures); before the run.
  void SetValueField(int code) { m_code = code; }

  BOOL OnInitDialog() override;
  void OnOK() override;      // Retry and Enter
  void OnCancel() override;  // Escape
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  void OnCancelInstall();

  int m_code = 175;
};
