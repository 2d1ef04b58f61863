// Pictures of the console's main window for the snap tool: offline with the default data open
// (side menu bar, status bar with the file) and online with a PBX's identity (status bar with its
// version and model), also in a wide window. Each sets up a private installation in a temporary folder first.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "console/shell/ClsInstallSetup.h"
#include "console/shell/MainFrame.h"
#include "console/shell/ConsoleParts.h"
#include "console/shell/VRLMMainteConsoleApp.h"
#include "tests/support/TempFolder.h"
#include "tools/snap/SnapRegistry.h"

namespace {

// The private installation, removed when the tool ends, after the application.
std::optional<TempFolder> g_folder;
std::unique_ptr<CVRLMMainteConsoleApp> g_app;

CWnd* BuildMainFrame(bool online) {
  namespace fs = std::filesystem;
  static std::string dir;
  if (dir.empty()) {
    g_folder.emplace("vrlm-snap-main");
    dir = g_folder->String();
    setenv("VRLM_REGISTRY_DIR", (dir + "/registry").c_str(), 1);
    fs::create_directories(dir + "/run");
    fs::permissions(dir + "/run", fs::perms::owner_all, fs::perm_options::replace);
    setenv("XDG_RUNTIME_DIR", (dir + "/run").c_str(), 1);
    SInstallSetup setup;
    setup.data = dir + "/data";
    setup.res = SnapResourceFolder();
    setup.lines = (fs::path(setup.res) / "../../tools/pbxsim/data/system-lines.txt").lexically_normal().string();
    if (SetUpInstallation(setup) != 0) return nullptr;
  }
  if (g_app && g_app->m_pMainWnd != nullptr) g_app->m_pMainWnd->DestroyWindow();
  g_app.reset();
  g_app = std::make_unique<CVRLMMainteConsoleApp>(&MakeConsoleParts);
  CVRLMMainteConsoleApp& app = *g_app;
  if (app.SettingsFailed() || !app.CreateMainFrame()) return nullptr;
  app.SetLevel(1);
  if (online) {
    CClsPbxIdentity& pbx = app.GetPbxIdentity();
    pbx.SetModel(0);
    pbx.SetPbxType(1);
    pbx.SetRomVersion("VRLMD420V010");
    pbx.SetFirmwareVersion("3.000");
    app.SetConnectionKind(1);
    app.SetMode(5);
  } else {
    const std::string file = app.GetDefaultSystemDataPath();
    if (app.GetDataManager().LoadFile(file, app.GetPbxType()) == kDataDone) app.SetSystemDataPath(file, 0);
    app.SetMode(4);
  }
  app.CompleteStartUp();
  if (!online) app.SetSystemDataPath(app.GetDefaultSystemDataPath(), 0);
  CMainFrame* frame = app.GetMainFrame();
  if (frame == nullptr) return nullptr;
  frame->UpdateStatusBar(1);
  return frame;
}

VRLM_SNAP_SCREEN("MainFrameOffline", [](CWnd*) { return BuildMainFrame(false); });
VRLM_SNAP_SCREEN("MainFrameOnline", [](CWnd*) { return BuildMainFrame(true); });
// Wide enough for the status bar's panes at 150 %: the right panes take their scaled widths.
VRLM_SNAP_SCREEN("MainFrameOnlineWide", [](CWnd*) {
  CWnd* frame = BuildMainFrame(true);
  if (frame != nullptr) frame->MoveWindow(0, 0, 1600, 900);
  return frame;
});

}  // namespace
