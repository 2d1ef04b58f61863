// The code table screens of the System group in the snap tool ("sys-carrier", "sys-account",
// "sys-automatic", "sys-p5520"): each opened by id in the MDI frame of a stand-in main window,
// offline, against the framework's fake host with example codes.
#include <QCoreApplication>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include <cstdlib>
#include <unistd.h>

#include "console/core/ClsAppServices.h"
#include "console/core/ClsRegistry.h"
#include "console/screens/system/ViewSysNumberingPlan.h"
#include "console/screens/system/ViewSysCodeTables.h"
#include "console/screens/system/ViewSysP5520.h"
#include "console/screens/system/DlgSysTimeService.h"
#include "console/screens/system/ViewSysTimeService.h"
#include "console/shell/ClsWindowManager.h"
#include "platform/ui/ResourceScript.h"
#include "platform/ui/UiPlatform.h"
#include "tests/console/core/FakeAppServices.h"
#include "tests/console/shell/TestScreen.h"
#include "tools/snap/SnapRegistry.h"
#include "tools/snap/SnapScreenFrame.h"

namespace {

void SeedCodes(std::vector<BYTE>& block, const SCodeTableShape& s) {
  block.assign(static_cast<std::size_t>(s.codes * s.slotSize), 0);
  const char* examples[] = {"0120", "0570", "0800", "0990", "1234", "9876", "0033", "0041"};
  for (int n = 0; n < 8 && n < s.codes; ++n) {
    std::string code = examples[n];
    if (s.codeLength > 4) code += std::to_string(100 + 37 * n).substr(0, static_cast<std::size_t>(s.codeLength - 4));
    std::memcpy(block.data() + n * s.slotSize, code.data(), std::min<std::size_t>(code.size(), s.codeLength));
  }
}

CWnd* BuildSystemScreen(int screenId, const CRuntimeClass* viewClass) {
  using namespace fwtest;
  const std::filesystem::path res = SnapResourceFolder();
  static std::unique_ptr<FakeAppServices> services;
  if (!CClsAppServices::Get()) services = std::make_unique<FakeAppServices>();
  CClsAppServices::Get()->GetTextTable().Load((res / "English/Language.ini").string());
  static std::unique_ptr<CWinApp> app;
  if (!AfxGetApp()) app = std::make_unique<CWinApp>("snap");
  static std::unique_ptr<FakeScreenHost> screenHost;
  screenHost = std::make_unique<FakeScreenHost>(static_cast<unsigned int>(GetDisplayDpi()));
  SeedCodes(screenHost->store[sys_screens::kCarrierShape.item], sys_screens::kCarrierShape);
  SeedCodes(screenHost->store[sys_screens::kAccountShape.item], sys_screens::kAccountShape);
  SeedCodes(screenHost->store[sys_screens::kAutomaticShape.item], sys_screens::kAutomaticShape);
  std::vector<BYTE>& dial = screenHost->store[CViewSysP5520::kItem];
  dial.assign(CViewSysP5520::kEntries * CViewSysP5520::kEntrySize, 0);
  std::memcpy(dial.data(), "9P0120[123]", 11);
  std::memcpy(dial.data() + CViewSysP5520::kEntrySize, "*72#", 4);
  using Plan = CViewSysNumberingPlan;
  std::vector<BYTE>& numbers = screenHost->store[Plan::kItemNumbers];
  numbers.assign(100, 0);
  numbers[0] = 2;
  for (int j = 1; j <= 24; ++j) {
    const std::string n = std::to_string(100 + j);
    std::memcpy(numbers.data() + 4 * j, n.data(), n.size());
  }
  screenHost->store[Plan::kItemNames].assign(240, 0);
  std::memcpy(screenHost->store[Plan::kItemNames].data(), "Reception", 9);
  std::memcpy(screenHost->store[Plan::kItemNames].data() + 10, "Office", 6);
  screenHost->store[Plan::kItemSecondNames].assign(240, 0);
  screenHost->store[Plan::kItemOperator] = {0, 0, 0, 0};
  screenHost->store[Plan::kItemSecondPlan].assign(120, 0);
  std::memcpy(screenHost->store[Plan::kItemSecondPlan].data(), "9P0120", 6);
  // Time service: Automatic, day from 09:00, night from 17:00, lunch 12:00 to 13:00 on weekdays.
  using TimeService = CViewSysTimeService;
  screenHost->store[TimeService::kItemChangingMode] = {1, 0, 0, 0};
  screenHost->store[TimeService::kItemCurrentMode] = {0, 0, 0, 0};
  std::vector<BYTE>& week = screenHost->store[TimeService::kItemSwitchTable];
  week.assign(140, 0);
  for (int d = 0; d < 7; ++d) {
    std::memcpy(week.data() + 20 * d, "09000", 5);
    std::memcpy(week.data() + 20 * d + 5, "05001", 5);
    if (d == 0 || d == 6) continue;
    std::memcpy(week.data() + 20 * d + 10, "12001", 5);
    std::memcpy(week.data() + 20 * d + 15, "01001", 5);
  }
  // The default plans file is found through the install folder: a registry of the tool's own
  // (in a temporary folder) names the resource folder.
  static const std::string registry = (std::filesystem::temp_directory_path() / ("snap-registry-" + std::to_string(::getpid()))).string();
  ::setenv("VRLM_REGISTRY_DIR", registry.c_str(), 1);
  CClsRegistry key;
  if (key.Open(HKEY_LOCAL_MACHINE, kProgramKey, 1) == ERROR_SUCCESS) {
    (void)key.SetString("InstallPath", std::filesystem::absolute(res).string());
    key.Close();
  }
  CClsScreenHost::Set(screenHost.get());
  if (!AppResources().FindDialog(9801)) {
    AppResources().ParseFile((res.parent_path().parent_path() / "tests/console/shell/TestScreen.rc").string());
  }
  CMDIFrameWnd* main = MakeSnapScreenFrame(*screenHost, 900, 420);
  if (!main) return nullptr;
  CChildFrame::BindScreenViewClass(screenId, viewClass);
  screenHost->screens.OpenScreen(screenId, 0);
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  if (!CWnd::FromHandle(screenHost->windows.FindScreen(screenId))) return nullptr;
  return main;
}

}  // namespace

VRLM_SNAP_SCREEN("sys-carrier", [](CWnd*) { return BuildSystemScreen(108, RUNTIME_CLASS(CViewSysCarrier)); });
VRLM_SNAP_SCREEN("sys-account", [](CWnd*) { return BuildSystemScreen(105, RUNTIME_CLASS(CViewSysAccountCodes)); });
VRLM_SNAP_SCREEN("sys-automatic", [](CWnd*) { return BuildSystemScreen(109, RUNTIME_CLASS(CViewSysAutomatic)); });
VRLM_SNAP_SCREEN("sys-p5520", [](CWnd*) { return BuildSystemScreen(110, RUNTIME_CLASS(CViewSysP5520)); });
VRLM_SNAP_SCREEN("sys-numbering", [](CWnd*) { return BuildSystemScreen(103, RUNTIME_CLASS(CViewSysNumberingPlan)); });
VRLM_SNAP_SCREEN("sys-timeservice", [](CWnd*) { return BuildSystemScreen(104, RUNTIME_CLASS(CViewSysTimeService)); });
VRLM_SNAP_SCREEN("sys-timeservice-table", [](CWnd*) -> CWnd* {
  static std::unique_ptr<CDlgSysTimeService> dialog;
  dialog.reset();
  CWnd* main = BuildSystemScreen(104, RUNTIME_CLASS(CViewSysTimeService));
  auto* view = main ? dynamic_cast<CViewSysTimeService*>(CWnd::FromHandle(CClsScreenHost::Get()->GetWindowManager().FindScreen(104))) : nullptr;
  if (!view) return nullptr;
  dialog = std::make_unique<CDlgSysTimeService>(main);
  dialog->SetTable(&view->Table());
  if (!dialog->Create(CDlgSysTimeService::kTemplateId, main)) return nullptr;
  dialog->ShowWindow(SW_SHOW);
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return dialog.get();
});
