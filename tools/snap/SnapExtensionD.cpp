// The DSS console screen in the snap tool, on each of its two pages, and its key dialogs: opened by its id in the MDI
// frame of a stand-in main window over a fake data manager with example jacks and keys.
#include <QCoreApplication>

#include <cstring>
#include <filesystem>
#include <memory>

#include "console/core/ClsAppServices.h"
#include "console/screens/extension/DlgExtDss.h"
#include "console/screens/extension/DlgExtDssCopy.h"
#include "console/screens/extension/ViewExtDSS.h"
#include "console/screens/extension/ViewExtMain.h"
#include "platform/ui/ResourceScript.h"
#include "platform/ui/UiPlatform.h"
#include "tests/console/core/FakeAppServices.h"
#include "tests/console/shell/TestScreen.h"
#include "tools/snap/SnapRegistry.h"
#include "tools/snap/SnapScreenFrame.h"

namespace {

using V = CViewExtDSS;

struct DssSnapBench {
  std::unique_ptr<FakeAppServices> services;
  std::unique_ptr<CWinApp> app;
  std::unique_ptr<fwtest::FakeScreenHost> host;
};

void PutNum(std::vector<BYTE>& block, int offset, std::int32_t value) { std::memcpy(block.data() + offset, &value, 4); }

void FillDssItems(fwtest::FakeScreenHost& host) {
  host.store[V::kItemPort].assign(8, 0);
  host.store[V::kItemPaired].assign(8, 0);
  host.store[V::kItemKeys].assign(1792, 0);
  host.store[V::kItemPfKeys].assign(896, 0);
  host.store[kItemExtNumbers].assign(100, 0);
  host.store[kItemExtNames].assign(240, 0);
  host.store[V::kItemOperator].assign(4, 0);
  const char* names[] = {"Reception", "Sales", "", "Office", "Store", "", "Door", "Fax"};
  for (int j = 0; j < 8; ++j) {
    const std::string number = std::to_string(101 + j);
    std::memcpy(host.store[kItemExtNumbers].data() + 4 + 4 * j, number.data(), number.size());
    std::memcpy(host.store[kItemExtNames].data() + 10 * j, names[j], std::strlen(names[j]));
  }
  PutNum(host.store[V::kItemPort], 0, 8);
  PutNum(host.store[V::kItemPaired], 0, 1);
  const int kinds[] = {2, 2, 2, 2, 2, 2, 2, 2, 6, 7, 8, 9, 11, 12, 13, 14, 15, 16, 3, 3, 0};
  for (int k = 0; k < static_cast<int>(std::size(kinds)); ++k) {
    PutNum(host.store[V::kItemKeys], 28 * k, kinds[k]);
    if (kinds[k] != 3) PutNum(host.store[V::kItemKeys], 28 * k + 4, 1 + k % 8);
  }
  std::memcpy(host.store[V::kItemKeys].data() + 28 * 18 + 4, "0312345678", 10);
  for (int k = 0; k < 6; ++k) {
    PutNum(host.store[V::kItemPfKeys], 28 * k, 3);
    const std::string text = "9" + std::to_string(5550100 + k);
    std::memcpy(host.store[V::kItemPfKeys].data() + 28 * k + 4, text.data(), text.size());
  }
}

CWnd* OpenDss(int tab) {
  static DssSnapBench bench;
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
  FillDssItems(*bench.host);
  CClsScreenHost::Set(bench.host.get());
  CMDIFrameWnd* main = MakeSnapScreenFrame(*bench.host, 1000, 760);
  if (!main) return nullptr;
  CChildFrame::BindScreenViewClass(V::kScreenId, RUNTIME_CLASS(CViewExtDSS));
  bench.host->screens.OpenScreen(V::kScreenId, 0);
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  auto* view = dynamic_cast<V*>(CWnd::FromHandle(bench.host->windows.FindScreen(V::kScreenId)));
  if (!view) return nullptr;
  view->ShowTab(tab);
  main->ShowWindow(SW_SHOW);
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  main->RecalcLayout();
  return main;
}

CWnd* BuildDssKeys(CWnd* /*host*/) { return OpenDss(0); }

// The key dialog over key 1 (an extension key) of the example console.
CWnd* BuildDssKeyDialog(CWnd* /*host*/) {
  static std::unique_ptr<CDlgExtDss> dialog;
  dialog.reset();
  CWnd* main = OpenDss(0);
  auto* view = main ? dynamic_cast<V*>(CWnd::FromHandle(CClsScreenHost::Get()->GetWindowManager().FindScreen(V::kScreenId)))
                    : nullptr;
  if (!view) return nullptr;
  dialog = std::make_unique<CDlgExtDss>(*view, 1);
  if (!dialog->Create(CDlgExtDss::kTemplateId, nullptr)) return nullptr;
  dialog->ShowWindow(SW_SHOW);
  return dialog.get();
}

CWnd* BuildDssPfDialog(CWnd* /*host*/) {
  static std::unique_ptr<CDlgExtDssPF> dialog;
  dialog = std::make_unique<CDlgExtDssPF>();
  dialog->SetCaption("PF Key F1");
  dialog->SetOneTouch("95550100");
  if (!dialog->Create(CDlgExtDssPF::kTemplateId, nullptr)) return nullptr;
  dialog->ShowWindow(SW_SHOW);
  return dialog.get();
}
CWnd* BuildDssPfKeys(CWnd* /*host*/) { return OpenDss(1); }

// The copy dialog of the example console, with the entries the screen offers.
CWnd* BuildDssCopyDialog(CWnd* /*host*/) {
  static std::unique_ptr<CDlgExtDssCopy> dialog;
  dialog.reset();
  CWnd* main = OpenDss(0);
  auto* view = main ? dynamic_cast<V*>(CWnd::FromHandle(CClsScreenHost::Get()->GetWindowManager().FindScreen(V::kScreenId)))
                    : nullptr;
  if (!view) return nullptr;
  dialog = std::make_unique<CDlgExtDssCopy>();
  dialog->SetCaption(CClsAppServices::Get()->GetTextTable().FormatText(11027, 1, 2));
  const std::vector<std::string> entries = view->CopyEntries();
  dialog->SetEntries(entries, 0, static_cast<int>(entries.size()) - 1);
  if (!dialog->Create(CDlgExtDssCopy::kTemplateId, nullptr)) return nullptr;
  dialog->ShowWindow(SW_SHOW);
  return dialog.get();
}

}  // namespace

VRLM_SNAP_SCREEN("ext-dss", &BuildDssKeys);
VRLM_SNAP_SCREEN("ext-dss-2", &BuildDssPfKeys);
VRLM_SNAP_DIALOG(148, "ext-dss-key-dialog", &BuildDssKeyDialog);
VRLM_SNAP_DIALOG(152, "ext-dss-pf-dialog", &BuildDssPfDialog);
VRLM_SNAP_DIALOG(151, "ext-dss-copy-dialog", &BuildDssCopyDialog);
