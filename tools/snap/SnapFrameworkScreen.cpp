// The "settings-screen" of the snap tool: the screen framework's test screen (two grids, a
// combo box, a text field, declarations only) opened by id in the MDI frame of a stand-in main
// window, with the example items of its fake host and a copied row marked.
#include <QCoreApplication>

#include <filesystem>
#include <memory>

#include "console/core/ClsAppServices.h"
#include "platform/ui/ResourceScript.h"
#include "platform/ui/UiPlatform.h"
#include "tests/console/core/FakeAppServices.h"
#include "tests/console/shell/TestScreen.h"
#include "tools/snap/SnapRegistry.h"
#include "tools/snap/SnapScreenFrame.h"

namespace {

CWnd* BuildSettingsScreen(CWnd* /*host*/) {
  using namespace fwtest;
  const std::filesystem::path res = SnapResourceFolder();
  if (!AppResources().FindDialog(9801)) {
    AppResources().ParseFile((res.parent_path().parent_path() / "tests/console/shell/TestScreen.rc").string());
  }
  if (!AppResources().FindDialog(9801)) return nullptr;
  static std::unique_ptr<FakeAppServices> services;
  if (!CClsAppServices::Get()) services = std::make_unique<FakeAppServices>();
  CClsAppServices::Get()->GetTextTable().Load((res / "English/Language.ini").string());
  static std::unique_ptr<CWinApp> app;
  if (!AfxGetApp()) app = std::make_unique<CWinApp>("snap");
  static std::unique_ptr<FakeScreenHost> screenHost;
  // The screen's layout lengths scale with the display, as the console's window manager does.
  screenHost = std::make_unique<FakeScreenHost>(static_cast<unsigned int>(GetDisplayDpi()));
  CClsScreenHost::Set(screenHost.get());
  CMDIFrameWnd* main = MakeSnapScreenFrame(*screenHost, 720, 420);
  if (!main) return nullptr;
  CChildFrame::BindScreenViewClass(kTestScreenId, RUNTIME_CLASS(CViewTestScreen));
  screenHost->screens.OpenScreen(kTestScreenId, 0);
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  auto* view = dynamic_cast<CViewTestScreen*>(CWnd::FromHandle(screenHost->windows.FindScreen(kTestScreenId)));
  if (!view) return nullptr;
  if (CGridCtrlEx* grid = view->GetGrid(100)) {
    grid->SetSelectedRange(3, 1, 3, 1);
    grid->SetFocusCell(3, 1);
    grid->CopyRow();
  }
  return main;
}

}  // namespace

VRLM_SNAP_SCREEN("settings-screen", &BuildSettingsScreen);
