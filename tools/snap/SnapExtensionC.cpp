// The extension feature screen in the snap tool, on each of its three pages: opened by its id in
// the MDI frame of a stand-in main window over a fake data manager with example jacks, on PBX
// kind 2 so that the cells of jacks 5 to 8 show what they look like where a setting is missing.

#include <cstring>
#include <memory>

#include "console/screens/extension/DlgExtFeature.h"
#include "console/screens/extension/ViewExtFeature.h"
#include "platform/ui/UiPlatform.h"
#include "tests/console/shell/TestScreen.h"
#include "tools/snap/SnapRegistry.h"
#include "tools/snap/SnapScreenBench.h"

namespace {

void FillFeatureItems(fwtest::FakeScreenHost& host) {
  for (DWORD item : {kItemFePickupDeny, kItemFeWaitIntercom, kItemFeWaitOutside, kItemFeDataSecurity,
                     kItemRemoteLock, kItemFeBusyOverride, kItemFeLogin, kItemFePagingDeny, kItemFeRoomMonitor,
                     kItemFeVoiceMail, kItemExtPassword, kItemExtGroups})
    host.store[item].assign(96, 0);
  for (DWORD item : {kItemFeForward, kItemFeHotLine}) host.store[item].assign(864, 0);
  for (DWORD item : {kItemFeScreenPassword, kItemFeMessageLock}) host.store[item].assign(192, 0);
  host.store[kItemFeReminder].assign(288, 0);
  FillSnapExampleJacks(host.store[kItemExtNumbers], host.store[kItemExtNames]);
  host.store[kItemAccessNine].assign(4, 0);
  for (int j = 0; j < 8; ++j) {
    PutSnapNumber(host.store[kItemFeWaitIntercom], 4 * j, j % 2);
    PutSnapNumber(host.store[kItemFeVoiceMail], 4 * j, j % 3);
  }
  PutSnapNumber(host.store[kItemFeForward], 0, 1);
  std::memcpy(host.store[kItemFeForward].data() + 4, "105", 3);
  PutSnapNumber(host.store[kItemFeForward], 36, 3);
  std::memcpy(host.store[kItemFeForward].data() + 40, "0123456789", 10);
  PutSnapNumber(host.store[kItemFeMessageLock], 16, 1);
  std::memcpy(host.store[kItemFeMessageLock].data() + 20, "4321", 4);
  PutSnapNumber(host.store[kItemFeHotLine], 72, 1);
  std::memcpy(host.store[kItemFeHotLine].data() + 76, "0312345678", 10);
  PutSnapNumber(host.store[kItemFeReminder], 12, 2);
  std::memcpy(host.store[kItemFeReminder].data() + 16, "07301", 5);
}

SnapScreenBench& Bench() {
  static SnapScreenBench bench;
  return bench;
}

CWnd* OpenFeature(int tab) {
  return OpenSnapScreen(Bench(), CViewExtFeature::kScreenId, RUNTIME_CLASS(CViewExtFeature), 860, 460,
                        {.model = 8, .pbxType = 2, .showFrame = true}, &FillFeatureItems, [tab](CWnd& view) {
                          auto* screen = dynamic_cast<CViewExtFeature*>(&view);
                          if (screen) screen->SelectTab(tab);
                          return screen != nullptr;
                        });
}

CWnd* BuildFeature1(CWnd* /*host*/) { return OpenFeature(0); }
CWnd* BuildFeature2(CWnd* /*host*/) { return OpenFeature(1); }
CWnd* BuildFeature3(CWnd* /*host*/) { return OpenFeature(2); }

// The one-jack dialog of jack 2 forwarding busy calls to jack 5, with a daily reminder and the
// message waiting lock set.
CWnd* BuildFeatureDialog(int pbxType) {
  static std::unique_ptr<CDlgExtFeature> dialog;
  dialog.reset();
  PrepareSnapServices(Bench(), {.model = 8, .pbxType = pbxType});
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
