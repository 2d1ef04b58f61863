// The extension feature screen in the snap tool, on each of its three pages: opened by its id in
// the MDI frame of a stand-in main window over a fake data manager with example jacks, on PBX
// kind 2 so that the cells of jacks 5 to 8 show what they look like where a setting is missing.
#include <QCoreApplication>

#include <cstring>
#include <filesystem>
#include <memory>

#include "console/core/ClsAppServices.h"
#include "console/screens/extension/DlgExtFeature.h"
#include "console/screens/extension/ViewExtFeature.h"
#include "platform/ui/ResourceScript.h"
#include "platform/ui/UiPlatform.h"
#include "tests/console/core/FakeAppServices.h"
#include "tests/console/shell/TestScreen.h"
#include "tools/snap/SnapRegistry.h"
#include "tools/snap/SnapScreenFrame.h"

namespace {

struct FeatureSnapBench {
  std::unique_ptr<FakeAppServices> services;
  std::unique_ptr<CWinApp> app;
  std::unique_ptr<fwtest::FakeScreenHost> host;
};

void PutNum(std::vector<BYTE>& block, int offset, std::int32_t value) { std::memcpy(block.data() + offset, &value, 4); }

void FillFeatureItems(fwtest::FakeScreenHost& host) {
  for (DWORD item : {kItemFePickupDeny, kItemFeWaitIntercom, kItemFeWaitOutside, kItemFeDataSecurity,
                     kItemFeRemoteLock, kItemFeBusyOverride, kItemFeLogin, kItemFePagingDeny, kItemFeRoomMonitor,
                     kItemFeVoiceMail, kItemFeExtPassword, kItemFeGroups})
    host.store[item].assign(96, 0);
  for (DWORD item : {kItemFeForward, kItemFeHotLine}) host.store[item].assign(864, 0);
  for (DWORD item : {kItemFeScreenPassword, kItemFeMessageLock}) host.store[item].assign(192, 0);
  host.store[kItemFeReminder].assign(288, 0);
  host.store[kItemFeExtNumbers].assign(100, 0);
  host.store[kItemFeExtNames].assign(240, 0);
  host.store[kItemFeAccessNine].assign(4, 0);
  const char* names[] = {"Reception", "Sales", "", "Office", "Store", "", "Door", "Fax"};
  for (int j = 0; j < 8; ++j) {
    const std::string number = std::to_string(101 + j);
    std::memcpy(host.store[kItemFeExtNumbers].data() + 4 + 4 * j, number.data(), number.size());
    std::memcpy(host.store[kItemFeExtNames].data() + 10 * j, names[j], std::strlen(names[j]));
    PutNum(host.store[kItemFeWaitIntercom], 4 * j, j % 2);
    PutNum(host.store[kItemFeVoiceMail], 4 * j, j % 3);
  }
  PutNum(host.store[kItemFeForward], 0, 1);
  std::memcpy(host.store[kItemFeForward].data() + 4, "105", 3);
  PutNum(host.store[kItemFeForward], 36, 3);
  std::memcpy(host.store[kItemFeForward].data() + 40, "0123456789", 10);
  PutNum(host.store[kItemFeMessageLock], 16, 1);
  std::memcpy(host.store[kItemFeMessageLock].data() + 20, "4321", 4);
  PutNum(host.store[kItemFeHotLine], 72, 1);
  std::memcpy(host.store[kItemFeHotLine].data() + 76, "0312345678", 10);
  PutNum(host.store[kItemFeReminder], 12, 2);
  std::memcpy(host.store[kItemFeReminder].data() + 16, "07301", 5);
}

CWnd* OpenFeature(int tab) {
  static FeatureSnapBench bench;
  const std::filesystem::path res = SnapResourceFolder();
  if (!CClsAppServices::Get()) bench.services = std::make_unique<FakeAppServices>();
  CClsAppServices::Get()->GetTextTable().Load((res / "English/Language.ini").string());
  if (bench.services) {
    bench.services->model = 8;
    bench.services->pbxType = 2;
  }
  if (!AfxGetApp()) bench.app = std::make_unique<CWinApp>("snap");
  bench.host = std::make_unique<fwtest::FakeScreenHost>(static_cast<unsigned int>(GetDisplayDpi()));
  FillFeatureItems(*bench.host);
  CClsScreenHost::Set(bench.host.get());
  CMDIFrameWnd* main = MakeSnapScreenFrame(*bench.host, 860, 460);
  if (!main) return nullptr;
  CChildFrame::BindScreenViewClass(CViewExtFeature::kScreenId, RUNTIME_CLASS(CViewExtFeature));
  bench.host->screens.OpenScreen(CViewExtFeature::kScreenId, 0);
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  auto* view = dynamic_cast<CViewExtFeature*>(
      CWnd::FromHandle(bench.host->windows.FindScreen(CViewExtFeature::kScreenId)));
  if (!view) return nullptr;
  view->SelectTab(tab);
  // The frame lays out its client area when it is shown.
  main->ShowWindow(SW_SHOW);
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  main->RecalcLayout();
  return main;
}

CWnd* BuildFeature1(CWnd* /*host*/) { return OpenFeature(0); }
CWnd* BuildFeature2(CWnd* /*host*/) { return OpenFeature(1); }
CWnd* BuildFeature3(CWnd* /*host*/) { return OpenFeature(2); }

// The one-jack dialog of jack 2 forwarding busy calls to jack 5, with a daily reminder and the
// message waiting lock set.
CWnd* BuildFeatureDialog(int pbxType) {
  static std::unique_ptr<CDlgExtFeature> dialog;
  static std::unique_ptr<FakeAppServices> services;
  dialog.reset();
  if (!CClsAppServices::Get()) services = std::make_unique<FakeAppServices>();
  CClsAppServices::Get()->GetTextTable().Load((std::filesystem::path(SnapResourceFolder()) / "English/Language.ini").string());
  if (auto* fake = dynamic_cast<FakeAppServices*>(CClsAppServices::Get())) {
    fake->model = 8;
    fake->pbxType = pbxType;
  }
  SExtFeatureRecord r;
  r.jack = 2;
  r.extNumber = 102;
  r.SetName("Sales");
  r.mode = 2;
  r.SetDestination(2, "105");
  r.forwarding[1] = 1;
  r.waitIntercom = 1;
  r.lockFlag = 1;
  r.SetLockCode("4321");
  r.passwordSet = 1;
  r.SetPassword("246");
  r.reminderMode = 2;
  r.SetReminderTime(2, "07301");
  r.voiceMail = 1;
  char* numbers = reinterpret_cast<char*>(r.extNumbers);
  for (int j = 0; j < 8; ++j) std::memcpy(numbers + 4 + 4 * j, std::to_string(101 + j).c_str(), 3);
  dialog = std::make_unique<CDlgExtFeature>();
  dialog->SetRecord(r);
  if (!dialog->Create(CDlgExtFeature::kTemplate, nullptr)) return nullptr;
  dialog->ShowWindow(SW_SHOW);
  return dialog.get();
}

}  // namespace

VRLM_SNAP_DIALOG(160, "ext-feature-dialog", [](CWnd*) { return BuildFeatureDialog(1); });
VRLM_SNAP_DIALOG(160, "ext-feature-dialog-kind2", [](CWnd*) { return BuildFeatureDialog(2); });
VRLM_SNAP_SCREEN("ext-feature", &BuildFeature1);
VRLM_SNAP_SCREEN("ext-feature-2", &BuildFeature2);
VRLM_SNAP_SCREEN("ext-feature-3", &BuildFeature3);
