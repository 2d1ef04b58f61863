// The PT personal screen in the snap tool, on each of its two pages: opened by its id in the
// MDI frame of a stand-in main window over a fake data manager with example jacks, on PBX kind
// 2 so that the cells of jacks 5 to 8 show what they look like where a setting is missing.
#include <QCoreApplication>

#include <cstring>
#include <filesystem>
#include <memory>

#include "console/core/ClsAppServices.h"
#include "console/screens/extension/ViewExtPTPersonal.h"
#include "platform/ui/ResourceScript.h"
#include "platform/ui/UiPlatform.h"
#include "tests/console/core/FakeAppServices.h"
#include "tests/console/shell/TestScreen.h"
#include "tools/snap/SnapRegistry.h"
#include "tools/snap/SnapScreenFrame.h"

namespace {

struct PtSnapBench {
  std::unique_ptr<FakeAppServices> services;
  std::unique_ptr<CWinApp> app;
  std::unique_ptr<fwtest::FakeScreenHost> host;
};

void PutNum(std::vector<BYTE>& block, int offset, std::int32_t value) { std::memcpy(block.data() + offset, &value, 4); }

void FillPtItems(fwtest::FakeScreenHost& host) {
  for (DWORD item : {kItemPtPassword, kItemPtIntercomAlert, kItemPtWaitingTone, kItemPtScreening, kItemPtRemoteLock})
    host.store[item].assign(96, 0);
  host.store[kItemPtLineOut].assign(192, 0);
  host.store[kItemPtLineIn].assign(192, 0);
  host.store[kItemPtRinging].assign(768, 0);
  host.store[kItemPtExtNumbers].assign(100, 0);
  host.store[kItemPtExtNames].assign(240, 0);
  const char* names[] = {"Reception", "Sales", "", "Office", "Store", "", "Door", "Fax"};
  for (int j = 0; j < 8; ++j) {
    const std::string number = std::to_string(101 + j);
    std::memcpy(host.store[kItemPtExtNumbers].data() + 4 + 4 * j, number.data(), number.size());
    std::memcpy(host.store[kItemPtExtNames].data() + 10 * j, names[j], std::strlen(names[j]));
    PutNum(host.store[kItemPtLineOut], 8 * j, j % 3);
    PutNum(host.store[kItemPtLineOut], 8 * j + 4, j % 3 == 2 ? 1 : 0);
    PutNum(host.store[kItemPtRinging], 32 * j + 4 * (1 + j % 3), 1);
    PutNum(host.store[kItemPtWaitingTone], 4 * j, j % 3);
  }
  std::memcpy(host.store[kItemPtPassword].data(), "1234", 4);
}

CWnd* OpenPtPersonal(int tab) {
  static PtSnapBench bench;
  const std::filesystem::path res = SnapResourceFolder();
  if (!CClsAppServices::Get()) bench.services = std::make_unique<FakeAppServices>();
  CClsAppServices::Get()->GetTextTable().Load((res / "English/Language.ini").string());
  if (bench.services) {
    bench.services->model = 8;
    bench.services->pbxType = 2;
  }
  if (!AfxGetApp()) bench.app = std::make_unique<CWinApp>("snap");
  bench.host = std::make_unique<fwtest::FakeScreenHost>(static_cast<unsigned int>(GetDisplayDpi()));
  FillPtItems(*bench.host);
  CClsScreenHost::Set(bench.host.get());
  CMDIFrameWnd* main = MakeSnapScreenFrame(*bench.host, 700, 460);
  if (!main) return nullptr;
  CChildFrame::BindScreenViewClass(CViewExtPTPersonal::kScreenId, RUNTIME_CLASS(CViewExtPTPersonal));
  bench.host->screens.OpenScreen(CViewExtPTPersonal::kScreenId, 0);
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  auto* view = dynamic_cast<CViewExtPTPersonal*>(
      CWnd::FromHandle(bench.host->windows.FindScreen(CViewExtPTPersonal::kScreenId)));
  if (!view) return nullptr;
  view->SelectTab(tab);
  // The frame lays out its client area when it is shown.
  main->ShowWindow(SW_SHOW);
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  main->RecalcLayout();
  return main;
}

// The one-jack dialog over jack 2 of the example items, as a double click on its label opens it.
CWnd* BuildPtPersonalDialog(CWnd* /*host*/) {
  static std::unique_ptr<CDlgExtPTPersonal> dialog;
  dialog.reset();
  CWnd* main = OpenPtPersonal(0);
  auto* view = main ? dynamic_cast<CViewExtPTPersonal*>(CWnd::FromHandle(
                          CClsScreenHost::Get()->GetWindowManager().FindScreen(CViewExtPTPersonal::kScreenId)))
                    : nullptr;
  if (!view) return nullptr;
  dialog = std::make_unique<CDlgExtPTPersonal>();
  dialog->SetRecord(view->RecordOf(2));
  if (!dialog->Create(CDlgExtPTPersonal::kTemplateId, nullptr)) return nullptr;
  dialog->ShowWindow(SW_SHOW);
  return dialog.get();
}

CWnd* BuildPtPersonalLines(CWnd* /*host*/) { return OpenPtPersonal(0); }
CWnd* BuildPtPersonalPasswords(CWnd* /*host*/) { return OpenPtPersonal(1); }

}  // namespace

VRLM_SNAP_SCREEN("ext-pt-personal", &BuildPtPersonalLines);
VRLM_SNAP_SCREEN("ext-pt-personal-2", &BuildPtPersonalPasswords);
VRLM_SNAP_DIALOG(161, "ext-pt-personal-dialog", &BuildPtPersonalDialog);
