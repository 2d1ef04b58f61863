// The software install's dialogs for the snap tool: the choice of the ROM file in its three
// modes, the run with three and with two steps, and the error dialog with its general and its
// special text; the real dialog classes with the English texts and example values, on stand-in
// services (no PBX, no application).
#include <memory>
#include <string>

#include "console/maintenance/ClsInstallHost.h"
#include "console/maintenance/ClsMaintenanceHost.h"
#include "console/maintenance/DlgInstallError.h"
#include "console/maintenance/DlgInstallReport.h"
#include "console/maintenance/DlgInstallSelect.h"
#include "platform/ui/Controls.h"
#include "tests/console/core/FakeAppServices.h"
#include "tools/snap/SnapRegistry.h"

namespace {

// The install mode a picture shows; the rest is never asked for by a window that is only drawn.
class SnapInstallHost : public CClsInstallHost {
 public:
  int GetInstallMode() const override { return installMode; }
  void SetInstallMode(int mode) override { installMode = mode; }
  std::string GetRomPath() const override { return std::string(); }
  void SetRomPath(const std::string&) override {}
  int GetRomVerDown() const override { return 0; }
  std::string GetDataVersion() const override { return "3.000"; }
  void ApplyDataVersion(int) override {}
  std::string GetBackupFolder() const override { return "/nonexistent"; }
  std::string GetSysOpenPath() const override { return std::string(); }
  void SaveSysOpenPath(const std::string&) const override {}
  int GetReconnectWait() const override { return 15000; }
  void SetCommErrorSuppressed(int) override {}
  void RefreshAfterUpdate() override {}

  int installMode = 1;
};

SnapInstallHost& InstallHost() {
  static SnapInstallHost host;
  return host;
}

// The application services of the tool where another picture set them up, else stand-ins of
// our own; the English texts.
void Stand() {
  static std::unique_ptr<FakeAppServices> services;
  if (!CClsAppServices::Get()) services = std::make_unique<FakeAppServices>();
  CClsTextTable& texts = CClsAppServices::Get()->GetTextTable();
  if (!texts.HasText(12324)) texts.Load(SnapResourceFolder() + "/English/Language.ini");
}

std::unique_ptr<CDialog>& Current() {
  static std::unique_ptr<CDialog> current;
  return current;
}

template <typename Dialog, typename Setup, typename Fill>
CWnd* Show(Setup setup, Fill fill) {
  Stand();
  Current().reset();
  // Drawn without a PBX and on the picture's install mode, also when another picture of the tool
  // left a console's hosts in place.
  CClsMaintenanceHost* console = CClsMaintenanceHost::Get();
  CClsInstallHost* install = CClsInstallHost::Get();
  CClsMaintenanceHost::Set(nullptr);
  CClsInstallHost::Set(&InstallHost());
  auto dialog = std::make_unique<Dialog>();
  setup(*dialog);
  const BOOL created = dialog->Create(Dialog::kTemplateId, nullptr);
  CClsMaintenanceHost::Set(console);
  CClsInstallHost::Set(install);
  if (!created) return nullptr;
  fill(*dialog);
  dialog->ShowWindow(SW_SHOW);
  Current() = std::move(dialog);
  return Current().get();
}

std::string T(UINT number) { return CClsAppServices::Get()->GetTextTable().GetText(number); }

CWnd* Select(int mode) {
  return Show<CDlgInstallSelect>([mode](CDlgInstallSelect& d) { d.SetSelectionMode(mode); },
                                 [mode](CDlgInstallSelect& d) {
                                   const bool boot = mode == 2;
                                   const std::string prefix = T(boot ? 12404 : 12333);
                                   d.SetDlgItemText(CDlgInstallSelect::kFile, boot ? "/home/installer/ROM/BOOT0120.s"
                                                                                   : "/home/installer/ROM/D420-0310.s");
                                   d.SetDlgItemText(CDlgInstallSelect::kCurrent,
                                                    boot ? (prefix + " BOOT-01.00").c_str()
                                                         : CDlgInstallSelect::CurrentVersionLine(prefix, "3.000", "VRLMD420V010", 0).c_str());
                                   d.SetDlgItemText(CDlgInstallSelect::kNew,
                                                    CDlgInstallSelect::NewVersionLine(prefix, boot ? "1.20" : "3.10").c_str());
                                   if (CWnd* start = d.GetDlgItem(CDlgInstallSelect::kStart)) start->EnableWindow(TRUE);
                                 });
}

// The run at its download, 40 % through: the step under way enabled, the others greyed.
CWnd* Run(int installMode, bool boot) {
  InstallHost().installMode = installMode;
  CWnd* shown = Show<CDlgInstallReport>([boot, installMode](CDlgInstallReport& d) { d.Setup(boot ? 1 : 0, installMode); },
                                        [installMode, boot](CDlgInstallReport& d) {
                                          const int running = boot || installMode != 3 ? CDlgInstallReport::kStep2
                                                                                       : CDlgInstallReport::kStep1;
                                          for (int id : {CDlgInstallReport::kStep1, CDlgInstallReport::kStep2,
                                                         CDlgInstallReport::kStep3}) {
                                            if (CWnd* line = d.GetDlgItem(id)) line->EnableWindow(id == running);
                                          }
                                          if (auto* bar = dynamic_cast<CProgressCtrl*>(d.GetDlgItem(CDlgInstallReport::kProgress))) {
                                            bar->SetRange32(0, 600);
                                            bar->SetPos(240);
                                          }
                                          d.SetDlgItemText(CDlgInstallReport::kPercent, "40 %");
                                        });
  InstallHost().installMode = 1;
  return shown;
}

CWnd* Error(int code) {
  return Show<CDlgInstallError>([code](CDlgInstallError& d) { d.SetValueField(code); }, [](CDlgInstallError&) {});
}

}  // namespace

VRLM_SNAP_DIALOG(207, "install-select", [](CWnd*) { return Select(0); });
VRLM_SNAP_DIALOG(207, "install-select-update", [](CWnd*) { return Select(1); });
VRLM_SNAP_DIALOG(207, "install-select-boot", [](CWnd*) { return Select(2); });
VRLM_SNAP_DIALOG(208, "install-run", [](CWnd*) { return Run(1, false); });
VRLM_SNAP_DIALOG(208, "install-run-resumed", [](CWnd*) { return Run(3, false); });
VRLM_SNAP_DIALOG(208, "install-run-boot", [](CWnd*) { return Run(1, true); });
VRLM_SNAP_DIALOG(210, "install-error", [](CWnd*) { return Error(175); });
VRLM_SNAP_DIALOG(210, "install-error-download-start", [](CWnd*) { return Error(97); });
