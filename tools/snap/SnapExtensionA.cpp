// The extension main screen in the snap tool: opened by its id in the MDI frame of a stand-in
// main window over a fake data manager with example jacks (names, numbers, settings), on PBX
// kind 2 so that the cells of jacks 5 to 8 show what they look like where a setting is missing.
#include <QCoreApplication>

#include <cstring>
#include <filesystem>
#include <memory>

#include "console/core/ClsAppServices.h"
#include "console/screens/extension/DlgExtMain.h"
#include "console/screens/extension/ViewExtGroup.h"
#include "console/screens/extension/ViewExtMain.h"
#include "console/shell/ClsScreenHost.h"
#include "console/shell/ClsWindowManager.h"
#include "platform/ui/ResourceScript.h"
#include "platform/ui/UiPlatform.h"
#include "tests/console/core/FakeAppServices.h"
#include "tests/console/shell/TestScreen.h"
#include "tools/snap/SnapRegistry.h"
#include "tools/snap/SnapScreenFrame.h"

namespace {

struct SnapBench {
  std::unique_ptr<FakeAppServices> services;
  std::unique_ptr<CWinApp> app;
  std::unique_ptr<fwtest::FakeScreenHost> host;
};

void FillExtensionItems(fwtest::FakeScreenHost& host) {
  for (DWORD item : kExtMainSettingItems) host.store[item].assign(96, 0);
  host.store[kItemExtNumbers].assign(100, 0);
  host.store[kItemExtNames].assign(240, 0);
  const char* names[] = {"Reception", "Sales", "", "Office", "Store", "", "Door", "Fax"};
  for (int j = 0; j < 8; ++j) {
    const std::string number = std::to_string(101 + j);
    std::memcpy(host.store[kItemExtNumbers].data() + 4 + 4 * j, number.data(), number.size());
    std::memcpy(host.store[kItemExtNames].data() + 10 * j, names[j], std::strlen(names[j]));
    for (int s = 1; s < kExtMainSettings; s += 2) host.store[kExtMainSettingItems[s]][4 * j] = static_cast<BYTE>(j % 2);
  }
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

// Opens a screen of the extension area and returns the main window that holds it.
CWnd* OpenExtensionScreen(int screenId, const CRuntimeClass* viewClass) {
  static SnapBench bench;
  const std::filesystem::path res = SnapResourceFolder();
  if (!CClsAppServices::Get()) bench.services = std::make_unique<FakeAppServices>();
  CClsAppServices::Get()->GetTextTable().Load((res / "English/Language.ini").string());
  if (bench.services) {
    bench.services->model = 8;
    bench.services->pbxType = 2;
  }
  if (!AfxGetApp()) bench.app = std::make_unique<CWinApp>("snap");
  bench.host = std::make_unique<fwtest::FakeScreenHost>(static_cast<unsigned int>(GetDisplayDpi()));
  FillExtensionItems(*bench.host);
  CClsScreenHost::Set(bench.host.get());
  CMDIFrameWnd* main = MakeSnapScreenFrame(*bench.host, 760, 600);
  if (!main) return nullptr;
  CChildFrame::BindScreenViewClass(screenId, viewClass);
  bench.host->screens.OpenScreen(screenId, 0);
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  if (!bench.host->windows.FindScreen(screenId)) return nullptr;
  return main;
}

CWnd* BuildExtMain(CWnd* /*host*/) { return OpenExtensionScreen(CViewExtMain::kScreenId, RUNTIME_CLASS(CViewExtMain)); }

// The main screen on its second or third page.
CWnd* BuildExtMainPage(int tab) {
  CWnd* main = OpenExtensionScreen(CViewExtMain::kScreenId, RUNTIME_CLASS(CViewExtMain));
  auto* view = main ? dynamic_cast<CViewExtMain*>(CWnd::FromHandle(
                          CClsScreenHost::Get()->GetWindowManager().FindScreen(CViewExtMain::kScreenId)))
                    : nullptr;
  if (!view) return nullptr;
  view->SelectTab(tab);
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return main;
}

// The one-extension dialog of jack 6 on a model and PBX kind (kind 2: its limited settings
// disabled; model 1 and 14: rows closed up).
CWnd* BuildExtMainDialog(int model, int pbxType) {
  static std::unique_ptr<CDlgExtMain> dialog;
  static std::unique_ptr<FakeAppServices> services;
  dialog.reset();
  if (!CClsAppServices::Get()) services = std::make_unique<FakeAppServices>();
  CClsAppServices::Get()->GetTextTable().Load((std::filesystem::path(SnapResourceFolder()) / "English/Language.ini").string());
  if (auto* fake = dynamic_cast<FakeAppServices*>(CClsAppServices::Get())) {
    fake->model = model;
    fake->pbxType = pbxType;
  }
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
