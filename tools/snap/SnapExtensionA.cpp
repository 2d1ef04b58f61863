// The extension main screen in the snap tool: opened by its id in the MDI frame of a stand-in
// main window over a fake data manager with example jacks (names, numbers, settings), on PBX
// kind 2 so that the cells of jacks 5 to 8 show what they look like where a setting is missing.

#include <memory>

#include "console/screens/extension/DlgExtMain.h"
#include "console/screens/extension/ViewExtGroup.h"
#include "console/screens/extension/ViewExtMain.h"
#include "platform/ui/UiPlatform.h"
#include "tests/console/shell/TestScreen.h"
#include "tools/snap/SnapRegistry.h"
#include "tools/snap/SnapScreenBench.h"

namespace {

void FillExtensionItems(fwtest::FakeScreenHost& host) {
  for (DWORD item : kExtMainSettingItems) host.store[item].assign(96, 0);
  FillSnapExampleJacks(host.store[kItemExtNumbers], host.store[kItemExtNames]);
  for (int j = 0; j < 8; ++j)
    for (int s = 1; s < kExtMainSettings; s += 2) host.store[kExtMainSettingItems[s]][4 * j] = static_cast<BYTE>(j % 2);
  for (DWORD item : {CViewExtGroup::kItemHunting, CViewExtGroup::kItemHuntingKind, CViewExtGroup::kItemPickup})
    host.store[item].assign(32, 0);
  host.store[CViewExtGroup::kItemGroups].assign(96, 0);
  for (int i = 0; i < 8; ++i) {
    host.store[CViewExtGroup::kItemGroups][4 * i] = static_cast<BYTE>(1 + i / 3);
    host.store[CViewExtGroup::kItemHunting][4 * i] = static_cast<BYTE>(i % 3 != 2);
    host.store[CViewExtGroup::kItemHuntingKind][4 * i] = static_cast<BYTE>(i % 2);
    host.store[CViewExtGroup::kItemPickup][4 * i] = static_cast<BYTE>(i < 4);
  }
}

SnapScreenBench& Bench() {
  static SnapScreenBench bench;
  return bench;
}

// Opens a screen of the extension area and returns the main window that holds it.
CWnd* OpenExtensionScreen(int screenId, const CRuntimeClass* viewClass, const SnapScreenStep& afterOpen = {}) {
  return OpenSnapScreen(Bench(), screenId, viewClass, 760, 600, {.model = 8, .pbxType = 2}, &FillExtensionItems,
                        afterOpen);
}

CWnd* BuildExtMain(CWnd* /*host*/) { return OpenExtensionScreen(CViewExtMain::kScreenId, RUNTIME_CLASS(CViewExtMain)); }

// The main screen on its second or third page.
CWnd* BuildExtMainPage(int tab) {
  return OpenExtensionScreen(CViewExtMain::kScreenId, RUNTIME_CLASS(CViewExtMain), [tab](CWnd& view) {
    auto* screen = dynamic_cast<CViewExtMain*>(&view);
    if (!screen) return false;
    screen->SelectTab(tab);
    SettleSnapWindows(3);
    return true;
  });
}

// The one-extension dialog of jack 6 on a model and PBX kind (kind 2: its limited settings
// disabled; model 1 and 14: rows closed up).
CWnd* BuildExtMainDialog(int model, int pbxType) {
  static std::unique_ptr<CDlgExtMain> dialog;
  dialog.reset();
  PrepareSnapServices(Bench(), {.model = model, .pbxType = pbxType});
  SExtMainRecord r;
  r.jack = 6;
  r.extNumber = 106;
  r.SetName("Store");
  for (int s = 1; s < kExtMainSettings; s += 3) r.settings[s] = 1;
  r.settings[10] = ExtMainLcdDefault(model);  // as the screen hands it: a language the model offers
  dialog = std::make_unique<CDlgExtMain>();
  dialog->SetRecord(r);
  if (!dialog->Create(CDlgExtMain::kTemplate, nullptr)) return nullptr;
  dialog->ShowWindow(SW_SHOW);
  return dialog.get();
}

}  // namespace

VRLM_SNAP_SCREEN("ext-main", &BuildExtMain);
VRLM_SNAP_SCREEN("ext-main-2", [](CWnd*) { return BuildExtMainPage(1); });
VRLM_SNAP_SCREEN("ext-main-3", [](CWnd*) { return BuildExtMainPage(2); });
VRLM_SNAP_SCREEN("ext-group", [](CWnd*) { return OpenExtensionScreen(CViewExtGroup::kScreenId, RUNTIME_CLASS(CViewExtGroup)); });
VRLM_SNAP_DIALOG(159, "ext-main-dialog", [](CWnd*) { return BuildExtMainDialog(8, 2); });
VRLM_SNAP_DIALOG(159, "ext-main-dialog-model1", [](CWnd*) { return BuildExtMainDialog(1, 1); });
VRLM_SNAP_DIALOG(159, "ext-main-dialog-model14", [](CWnd*) { return BuildExtMainDialog(14, 1); });
