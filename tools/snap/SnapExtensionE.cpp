// The flexible buttons screen in the snap tool: opened by its id in the MDI frame of a stand-in
// main window over a fake data manager with example jacks and buttons of every sort.
#include <QCoreApplication>

#include <cstring>
#include <filesystem>
#include <memory>

#include "console/core/ClsAppServices.h"
#include "console/screens/extension/ViewExtFlexible.h"
#include "console/screens/extension/ViewExtMain.h"
#include "platform/ui/UiPlatform.h"
#include "tests/console/core/FakeAppServices.h"
#include "tests/console/shell/TestScreen.h"
#include "tools/snap/SnapRegistry.h"
#include "tools/snap/SnapScreenFrame.h"

namespace {

using V = CViewExtFlexible;

struct FlexibleSnapBench {
  std::unique_ptr<FakeAppServices> services;
  std::unique_ptr<CWinApp> app;
  std::unique_ptr<fwtest::FakeScreenHost> host;
};

void PutRecord(std::vector<BYTE>& block, int offset, std::int32_t kind, std::int32_t number, const char* dial = nullptr) {
  std::memcpy(block.data() + offset, &kind, 4);
  std::memset(block.data() + offset + 4, 0, 24);
  if (dial)
    std::memcpy(block.data() + offset + 4, dial, std::strlen(dial));
  else
    std::memcpy(block.data() + offset + 4, &number, 4);
}

void FillFlexibleItems(fwtest::FakeScreenHost& host) {
  host.store[V::kItemCo].assign(8064, 0);
  host.store[V::kItemPf].assign(8064, 0);
  host.store[V::kItemMessage].assign(672, 0);
  host.store[kItemExtNumbers].assign(100, 0);
  host.store[kItemExtNames].assign(240, 0);
  for (DWORD item : {V::kItemCo, V::kItemPf, V::kItemMessage})
    for (std::size_t at = 0; at < host.store[item].size(); at += 28) host.store[item][at] = 3;
  const char* names[] = {"Reception", "Sales", "", "Office", "Store", "", "Door", "Fax"};
  for (int j = 0; j < 8; ++j) {
    const std::string number = std::to_string(101 + j);
    std::memcpy(host.store[kItemExtNumbers].data() + 4 + 4 * j, number.data(), number.size());
    std::memcpy(host.store[kItemExtNames].data() + 10 * j, names[j], std::strlen(names[j]));
  }
  // Jack 1: lines and groups low, extensions and features above, two buttons left free.
  auto& co = host.store[V::kItemCo];
  PutRecord(co, 0 * 28, 1, 1);
  PutRecord(co, 1 * 28, 1, 2);
  PutRecord(co, 2 * 28, 0, 3);
  PutRecord(co, 3 * 28, 4, 0);
  PutRecord(co, 4 * 28, 2, 2);
  PutRecord(co, 5 * 28, 16, 3);
  PutRecord(co, 6 * 28, 11, 4);
  PutRecord(co, 7 * 28, 3, 0, "903125550100");
  PutRecord(co, 8 * 28, 14, 0);
  PutRecord(co, 9 * 28, 17, 0);
  auto& pf = host.store[V::kItemPf];
  for (int b = 0; b < 6; ++b) PutRecord(pf, b * 28, 3, 0, ("9555010" + std::to_string(b)).c_str());
  PutRecord(host.store[V::kItemMessage], 0, 2, 2);
}

CWnd* BuildFlexible(CWnd* /*host*/) {
  static FlexibleSnapBench bench;
  const std::filesystem::path res = SnapResourceFolder();
  if (!CClsAppServices::Get()) bench.services = std::make_unique<FakeAppServices>();
  CClsAppServices::Get()->GetTextTable().Load((res / "English/Language.ini").string());
  if (bench.services) {
    bench.services->model = 8;
    bench.services->pbxType = 1;
  }
  if (!AfxGetApp()) bench.app = std::make_unique<CWinApp>("snap");
  // The picture behind the keys scales with the display, as in the console.
  if (auto* services = dynamic_cast<FakeAppServices*>(CClsAppServices::Get()))
    services->scaleDpi = static_cast<unsigned int>(GetDisplayDpi());
  bench.host = std::make_unique<fwtest::FakeScreenHost>(static_cast<unsigned int>(GetDisplayDpi()));
  FillFlexibleItems(*bench.host);
  CClsScreenHost::Set(bench.host.get());
  CMDIFrameWnd* main = MakeSnapScreenFrame(*bench.host, 1000, 700);
  if (!main) return nullptr;
  CChildFrame::BindScreenViewClass(V::kScreenId, RUNTIME_CLASS(CViewExtFlexible));
  bench.host->screens.OpenScreen(V::kScreenId, 0);
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  if (!bench.host->windows.FindScreen(V::kScreenId)) return nullptr;
  main->ShowWindow(SW_SHOW);
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  main->RecalcLayout();
  return main;
}

}  // namespace

VRLM_SNAP_SCREEN("ext-flexible", &BuildFlexible);
