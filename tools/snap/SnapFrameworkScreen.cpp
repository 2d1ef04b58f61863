// The "settings-screen" of the snap tool: the screen framework's test screen (two grids, a
// combo box, a text field, declarations only) opened by id in the MDI frame of a stand-in main
// window, with the example items of its fake host and a copied row marked.
#include <filesystem>

#include "platform/ui/ResourceScript.h"
#include "platform/ui/UiPlatform.h"
#include "tests/console/shell/TestScreen.h"
#include "tools/snap/SnapRegistry.h"
#include "tools/snap/SnapScreenBench.h"

namespace {

CWnd* BuildSettingsScreen(CWnd* /*host*/) {
  using namespace fwtest;
  const std::filesystem::path res = SnapResourceFolder();
  if (!AppResources().FindDialog(9801)) {
    AppResources().ParseFile((res.parent_path().parent_path() / "tests/console/shell/TestScreen.rc").string());
  }
  if (!AppResources().FindDialog(9801)) return nullptr;
  static SnapScreenBench bench;
  return OpenSnapScreen(bench, kTestScreenId, RUNTIME_CLASS(CViewTestScreen), 720, 420, {}, {}, [](CWnd& view) {
    auto* screen = dynamic_cast<CViewTestScreen*>(&view);
    if (!screen) return false;
    if (CGridCtrlEx* grid = screen->GetGrid(100)) {
      grid->SetSelectedRange(3, 1, 3, 1);
      grid->SetFocusCell(3, 1);
      grid->CopyRow();
    }
    return true;
  });
}

}  // namespace

VRLM_SNAP_SCREEN("settings-screen", &BuildSettingsScreen);
