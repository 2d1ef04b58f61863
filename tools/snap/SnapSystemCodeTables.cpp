// The code table screens of the System group in the snap tool ("sys-carrier", "sys-account",
// "sys-automatic", "sys-p5520"): each opened by id in the MDI frame of a stand-in main window,
// offline, against the framework's fake host with example codes.

#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <cstdlib>
#include <unistd.h>

#include "console/core/ClsRegistry.h"
#include "console/screens/system/ViewSysNumberingPlan.h"
#include "console/screens/system/ViewSysCodeTables.h"
#include "console/screens/system/ViewSysP5520.h"
#include "console/screens/system/DlgSysTimeService.h"
#include "console/screens/system/ViewSysTimeService.h"
#include "platform/ui/ResourceScript.h"
#include "platform/ui/UiPlatform.h"
#include "tests/console/shell/TestScreen.h"
#include "tests/support/TempFolder.h"
#include "tools/snap/SnapRegistry.h"
#include "tools/snap/SnapScreenBench.h"

namespace {

// The tool's own registry; it goes when the tool ends, after the screens built here.
std::optional<TempFolder> g_registry;

void SeedCodes(std::vector<BYTE>& block, const SCodeTableShape& s) {
  block.assign(static_cast<std::size_t>(s.codes * s.slotSize), 0);
  const char* examples[] = {"0120", "0570", "0800", "0990", "1234", "9876", "0033", "0041"};
  for (int n = 0; n < 8 && n < s.codes; ++n) {
    std::string code = examples[n];
    if (s.codeLength > 4) code += std::to_string(100 + 37 * n).substr(0, static_cast<std::size_t>(s.codeLength - 4));
    std::memcpy(block.data() + n * s.slotSize, code.data(), std::min<std::size_t>(code.size(), s.codeLength));
  }
}

// The example codes, plans and week table of the System screens, and the install folder they find
// the default plans file through.
void FillSystemItems(fwtest::FakeScreenHost& host) {
  SeedCodes(host.store[sys_screens::kCarrierShape.item], sys_screens::kCarrierShape);
  SeedCodes(host.store[sys_screens::kAccountShape.item], sys_screens::kAccountShape);
  SeedCodes(host.store[sys_screens::kAutomaticShape.item], sys_screens::kAutomaticShape);
  std::vector<BYTE>& dial = host.store[CViewSysP5520::kItem];
  dial.assign(CViewSysP5520::kEntries * CViewSysP5520::kEntrySize, 0);
  std::memcpy(dial.data(), "9P0120[123]", 11);
  std::memcpy(dial.data() + CViewSysP5520::kEntrySize, "*72#", 4);
  using Plan = CViewSysNumberingPlan;
  std::vector<BYTE>& numbers = host.store[Plan::kItemNumbers];
  numbers.assign(100, 0);
  numbers[0] = 2;
  for (int j = 1; j <= 24; ++j) {
    const std::string n = std::to_string(100 + j);
    std::memcpy(numbers.data() + 4 * j, n.data(), n.size());
  }
  host.store[Plan::kItemNames].assign(240, 0);
  std::memcpy(host.store[Plan::kItemNames].data(), "Reception", 9);
  std::memcpy(host.store[Plan::kItemNames].data() + 10, "Office", 6);
  host.store[Plan::kItemSecondNames].assign(240, 0);
  host.store[Plan::kItemOperator] = {0, 0, 0, 0};
  host.store[Plan::kItemSecondPlan].assign(120, 0);
  std::memcpy(host.store[Plan::kItemSecondPlan].data(), "9P0120", 6);
  // Time service: Automatic, day from 09:00, night from 17:00, lunch 12:00 to 13:00 on weekdays.
  using TimeService = CViewSysTimeService;
  host.store[TimeService::kItemChangingMode] = {1, 0, 0, 0};
  host.store[TimeService::kItemCurrentMode] = {0, 0, 0, 0};
  std::vector<BYTE>& week = host.store[TimeService::kItemSwitchTable];
  week.assign(140, 0);
  for (int d = 0; d < 7; ++d) {
    std::memcpy(week.data() + 20 * d, "09000", 5);
    std::memcpy(week.data() + 20 * d + 5, "05001", 5);
    if (d == 0 || d == 6) continue;
    std::memcpy(week.data() + 20 * d + 10, "12001", 5);
    std::memcpy(week.data() + 20 * d + 15, "01001", 5);
  }
  const std::filesystem::path res = SnapResourceFolder();
  // The default plans file is found through the install folder: a registry of the tool's own
  // (in a temporary folder) names the resource folder.
  if (!g_registry) g_registry.emplace("snap-registry");
  ::setenv("VRLM_REGISTRY_DIR", g_registry->String().c_str(), 1);
  CClsRegistry key;
  if (key.Open(HKEY_LOCAL_MACHINE, kProgramKey, 1) == ERROR_SUCCESS) {
    (void)key.SetString("InstallPath", std::filesystem::absolute(res).string());
    key.Close();
  }
  if (!AppResources().FindDialog(9801)) {
    AppResources().ParseFile((res.parent_path().parent_path() / "tests/console/shell/TestScreen.rc").string());
  }
}

CWnd* BuildSystemScreen(int screenId, const CRuntimeClass* viewClass) {
  static SnapScreenBench bench;
  return OpenSnapScreen(bench, screenId, viewClass, 900, 420, {}, &FillSystemItems);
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
  auto* view = main ? dynamic_cast<CViewSysTimeService*>(FindSnapScreenView(104)) : nullptr;
  if (!view) return nullptr;
  dialog = std::make_unique<CDlgSysTimeService>(main);
  dialog->SetTable(&view->Table());
  if (!dialog->Create(CDlgSysTimeService::kTemplateId, main)) return nullptr;
  dialog->ShowWindow(SW_SHOW);
  SettleSnapWindows();
  return dialog.get();
});
