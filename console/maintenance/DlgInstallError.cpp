// The install error dialog.
#include "console/maintenance/DlgInstallError.h"

#include <array>
#include <vector>

#include "console/core/AppTexts.h"
#include "console/maintenance/ClsDialogRows.h"
#include "console/maintenance/ClsInstallBackup.h"
#include "console/maintenance/ClsInstallHost.h"
#include "console/maintenance/ClsInstallWindows.h"

namespace {

// The lines of each code; 0 hides a line. The last row serves every other code.
struct SErrorTexts {
  int code;
  std::array<UINT, 5> lines;
};
constexpr std::array<SErrorTexts, 5> kErrorTexts = {{
    {50, {TextNo(12390), TextNo(12392), 0, 0, 0}},
    {51, {TextNo(12391), TextNo(12392), 0, 0, 0}},
    {97, {TextNo(12388), TextNo(12392), 0, 0, 0}},
    {113, {TextNo(12389), TextNo(12392), 0, 0, 0}},
    {-1, {TextNo(12387), TextNo(12392), 0, TextNo(12393), TextNo(12394)}},
}};

// Place of the failed copy of the backup in its code.
constexpr int kPlaceCopy = 0x3601;

}  // namespace

CDlgInstallError::CDlgInstallError(CWnd* parent) : CDlgMaintenanceBase(kTemplateId, parent) {}

BOOL CDlgInstallError::OnInitDialog() {
  CDlgMaintenanceBase::OnInitDialog();
  const SErrorTexts* texts = &kErrorTexts.back();
  for (const SErrorTexts& t : kErrorTexts) {
    if (t.code == m_code) texts = &t;
  }
  ApplyTexts({{0, TextNo(12386)}, {kRetry, TextNo(12395)}, {kCancelButton, TextNo(12335)}});
  static constexpr std::array<int, 5> kLines = {kLine1, kLine2, kLine3, kLine4, kLine5};
  static const CClsDialogRows kRows{{kLine1}, {kLine2}, {kLine3}, {kLine4}, {kLine5}, {kRetry, kCancelButton}};
  std::vector<bool> shown;
  for (std::size_t i = 0; i < kLines.size(); ++i) {
    shown.push_back(texts->lines[i] != 0);
    if (texts->lines[i] != 0) SetDlgItemText(kLines[i], AppText(texts->lines[i]).c_str());
  }
  kRows.Apply(this, shown);
  ApplyFont();
  CenterInArea();
  return TRUE;
}

void CDlgInstallError::OnOK() { EndDialog(kResultRetry); }

void CDlgInstallError::OnCancel() { OnCancelInstall(); }

BOOL CDlgInstallError::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == kCancelButton && HIWORD(wParam) == BN_CLICKED) {
    OnCancelInstall();
    return TRUE;
  }
  return CDlgMaintenanceBase::OnCommand(wParam, lParam);
}

void CDlgInstallError::OnCancelInstall() {
  CClsInstallHost* install = CClsInstallHost::Get();
  // Closed by the console after a communication failure: nothing is asked then.
  if (CClsInstallWindows::Closing() || install == nullptr) {
    EndDialog(kResultCancel);
    return;
  }
  const int mode = install->GetInstallMode();
  const CClsInstallBackup backup(install->GetBackupFolder());
  if ((mode != 3 && mode != 5) || !backup.Exists()) {
    // Nothing on the PBX waits for its data (or there is no backup to write back): the install
    // simply ends; a backup that lies there stays.
    install->SetInstallMode(1);
    EndDialog(kResultCancel);
    return;
  }
  if (CClsInstallWindows::Message(32, 4, AppText(TextNo(12397)) + "\n" + AppText(TextNo(12398)), "", 1) != IDYES) return;
  const std::string path = CClsInstallWindows::ChooseFile(false, AppText(TextNo(11961)), "vzd", install->GetSysOpenPath(), this);
  if (path.empty()) return;
  install->SaveSysOpenPath(path);
  const int copied = backup.CopyTo(path);
  if (copied != 0) {
    CClsInstallWindows::Message(48, 0, AppText(TextNo(12396)), CodeOf("01%02X", copied) + CodeOf("%04X", kPlaceCopy));
    return;
  }
  // The backup stays, and so does the install mode: the next connect resumes the step.
  EndDialog(kResultCancel);
}
