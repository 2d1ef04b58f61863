// The PT personal screen in the snap tool, on each of its two pages: opened by its id in the
// MDI frame of a stand-in main window over a fake data manager with example jacks, on PBX kind
// 2 so that the cells of jacks 5 to 8 show what they look like where a setting is missing.

#include <cstring>
#include <memory>

#include "console/screens/extension/ViewExtPTPersonal.h"
#include "platform/ui/UiPlatform.h"
#include "tests/console/shell/TestScreen.h"
#include "tools/snap/SnapRegistry.h"
#include "tools/snap/SnapScreenBench.h"

namespace {

void FillPtItems(fwtest::FakeScreenHost& host) {
  for (DWORD item : {kItemExtPassword, kItemPtIntercomAlert, kItemPtWaitingTone, kItemPtScreening, kItemRemoteLock})
    host.store[item].assign(96, 0);
  host.store[kItemPtLineOut].assign(192, 0);
  host.store[kItemPtLineIn].assign(192, 0);
  host.store[kItemPtRinging].assign(768, 0);
  FillSnapExampleJacks(host.store[kItemExtNumbers], host.store[kItemExtNames]);
  for (int j = 0; j < 8; ++j) {
    PutSnapNumber(host.store[kItemPtLineOut], 8 * j, j % 3);
    PutSnapNumber(host.store[kItemPtLineOut], 8 * j + 4, j % 3 == 2 ? 1 : 0);
    PutSnapNumber(host.store[kItemPtRinging], 32 * j + 4 * (j % 3), 1);
    PutSnapNumber(host.store[kItemPtWaitingTone], 4 * j, j % 3);
  }
  std::memcpy(host.store[kItemExtPassword].data(), "1234", 4);
}

CWnd* OpenPtPersonal(int tab) {
  static SnapScreenBench bench;
  return OpenSnapScreen(bench, CViewExtPTPersonal::kScreenId, RUNTIME_CLASS(CViewExtPTPersonal), 700, 460,
                        {.model = 8, .pbxType = 2, .showFrame = true}, &FillPtItems, [tab](CWnd& view) {
                          auto* screen = dynamic_cast<CViewExtPTPersonal*>(&view);
                          if (screen) screen->SelectTab(tab);
                          return screen != nullptr;
                        });
}

// The one-jack dialog over jack 2 of the example items, as a double click on its label opens it.
CWnd* BuildPtPersonalDialog(CWnd* /*host*/) {
  static std::unique_ptr<CDlgExtPTPersonal> dialog;
  dialog.reset();
  CWnd* main = OpenPtPersonal(0);
  auto* view = main ? dynamic_cast<CViewExtPTPersonal*>(FindSnapScreenView(CViewExtPTPersonal::kScreenId)) : nullptr;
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
