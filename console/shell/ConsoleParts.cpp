// The console's parts.
#include "console/shell/ConsoleParts.h"

#include "console/maintenance/ClsInstallAppHost.h"
#include "console/maintenance/ClsMaintenanceAppHost.h"
#include "console/maintenance/ClsMaintenanceRunner.h"
#include "console/print/PrintCommands.h"
#include "console/shell/ClsExtrasParts.h"
#include "console/shell/VRLMMainteConsoleApp.h"

namespace {

static_assert(kMaintenanceNotBuilt == kPartNotAvailable, "the shell's mark of a part not built");

// The framework and its neighbours, with the maintenance commands and service dialogs.
class CConsoleParts : public CClsExtrasParts {
 public:
  explicit CConsoleParts(CVRLMMainteConsoleApp& app)
      : CClsExtrasParts(app.MakeFrameworkHooks(), app.MakeExtrasHooks()), m_host(app), m_installHost(app) {
    CClsMaintenanceHost::Set(&m_host);
    CClsInstallHost::Set(&m_installHost);
  }
  ~CConsoleParts() override {
    if (CClsMaintenanceHost::Get() == &m_host) CClsMaintenanceHost::Set(nullptr);
    if (CClsInstallHost::Get() == &m_installHost) CClsInstallHost::Set(nullptr);
  }
  int RunMaintenance(UINT what, WPARAM wParam, int& error, int& place) override {
    const int result = m_runner.Run(what, wParam, error, place);
    if (result == kPartNotAvailable) TellNotAvailable("This command is");
    return result;
  }

 private:
  CClsMaintenanceAppHost m_host;
  CClsInstallAppHost m_installHost;
  CClsMaintenanceRunner m_runner;
};

}  // namespace

std::unique_ptr<CClsShellParts> MakeConsoleParts(CVRLMMainteConsoleApp& app) {
  auto parts = std::make_unique<CConsoleParts>(app);
  BindPrintCommands(*parts, app);
  return parts;
}
