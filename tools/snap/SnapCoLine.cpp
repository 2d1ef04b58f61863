// The CO line and speed-dial screens in the snap tool, each opened by its id in the MDI frame of
// a stand-in main window over a fake data manager with example jacks and settings; and their
// dialogs: the CO copy dialog and the import report of a speed-dial file.

#include <cstring>
#include <memory>

#include "console/core/AppTexts.h"
#include "console/screens/coline/ViewCODRD.h"
#include "console/screens/coline/ViewCODetail.h"
#include "console/screens/coline/ViewCOIncoming.h"
#include "console/screens/coline/ViewCOLocalCarrier.h"
#include "console/screens/coline/ViewCoLineMode.h"
#include "console/screens/coline/ViewSpeedDial.h"
#include "console/shell/DlgCopyTo.h"
#include "console/shell/DlgImportReport.h"
#include "platform/ui/UiPlatform.h"
#include "tests/console/shell/TestScreen.h"
#include "tools/snap/SnapRegistry.h"
#include "tools/snap/SnapScreenBench.h"

namespace {

using namespace coline;

// Gives the block its full size, and every byte the value zero. It must come before the writes
// into that block: PutText does not grow a vector, and a later Zero would wipe what was written.
void Zero(fwtest::FakeScreenHost& host, DWORD item, std::size_t size) { host.store[item].assign(size, 0); }
// Copies the characters without a closing zero, so the zeros already in the block end the text.
// Offset plus length must stay inside the block, as nothing here checks it.
void PutText(std::vector<BYTE>& block, int offset, const char* text) { std::memcpy(block.data() + offset, text, std::strlen(text)); }

void FillCoItems(fwtest::FakeScreenHost& host) {
  FillSnapExampleJacks(host.store[kItemExtNumbers], host.store[kItemExtNames]);
  // Slots 9 to 24 get the numbers 109 to 124, three characters each at four-byte steps. The last
  // one lands on bytes 96 to 98, so the block must already reach that far.
  for (int slot = 9; slot <= 24; ++slot) PutText(host.store[kItemExtNumbers], 4 * slot, std::to_string(100 + slot).c_str());
  for (DWORD item : {kItemOutgoing1, kItemOutgoing2, kItemOutgoing3, kItemRing1, kItemRing2, kItemRing3, kItemDelay1,
                     kItemDelay2, kItemDelay3, kItemDrd2A, kItemDrd2B, kItemDrd2C, kItemDrd3A, kItemDrd3B, kItemDrd3C,
                     kItemVmExtensions})
    Zero(host, item, 768);
  for (DWORD item : {kItemModeA, kItemModeB, kItemModeC}) Zero(host, item, 64);
  for (DWORD item : {kItemConnection, kItemDialMode, kItemPulseSpeed, kItemPauseTime, kItemDisconnect, kItemFlashTime,
                     kItemReverse, kItemCpcTime, kItemCpcOutgoing, kItemCallerIdType, kItemDtmfTime, kItemRingTone,
                     kItemPayTone, kItemDrd, kItemDrd2Ring, kItemDrd3Ring, kItemVmSignal})
    Zero(host, item, 32);
  Zero(host, kItemHostCodes, 256);
  Zero(host, kItemVmAccess, 256);
  // Writes only offsets 0 to 28 of each block, leaving the rest zero. The patterns differ so that
  // neighbouring cells do: Ring1 is 1 in slots 0 to 3, Delay1 runs 0, 1, 2, 3 twice, and Drd2A is
  // 1 in slots 0, 3 and 6.
  for (int slot = 0; slot < 8; ++slot) {
    PutSnapNumber(host.store[kItemRing1], 4 * slot, slot < 4);
    PutSnapNumber(host.store[kItemDelay1], 4 * slot, slot % 4);
    PutSnapNumber(host.store[kItemRing2], 4 * slot, slot % 2);
    PutSnapNumber(host.store[kItemOutgoing1], 4 * slot, 1);
    PutSnapNumber(host.store[kItemOutgoing2], 4 * slot, slot < 6);
    PutSnapNumber(host.store[kItemOutgoing3], 4 * slot, slot == 0);
    PutSnapNumber(host.store[kItemDrd2A], 4 * slot, slot % 3 == 0);
    PutSnapNumber(host.store[kItemDrd3B], 4 * slot, slot % 2);
  }
  // Slots 0, 5, 10, 15 and 20, that is offsets 0 to 80.
  for (int slot = 0; slot < 24; slot += 5) PutSnapNumber(host.store[kItemVmExtensions], 4 * slot, 1);
  // Each line has a pair of numbers in a mode block, eight bytes per line: the kind at 8 * line
  // and its argument four bytes later, with lines counted from 0 here. The 64 bytes therefore hold
  // eight pairs.
  PutSnapNumber(host.store[kItemModeA], 0, 1);   // line 1: extension 2
  PutSnapNumber(host.store[kItemModeA], 4, 2);
  PutSnapNumber(host.store[kItemModeB], 0, 2);   // DISA 3
  PutSnapNumber(host.store[kItemModeB], 4, 3);
  PutSnapNumber(host.store[kItemModeC], 8, 6);   // line 2: message 12
  PutSnapNumber(host.store[kItemModeC], 12, 12);
  // The third line's pair starts at 16. Only its first number is set; the second stays 0.
  PutSnapNumber(host.store[kItemModeA], 16, 5);
  // One number per line, so the last offset is 28 and the 32-byte blocks are just filled. Pause
  // times run 1, 2, 3, 4 and start again, CPC times run from 0 to 21 in steps of 3.
  for (int line = 0; line < 8; ++line) {
    PutSnapNumber(host.store[kItemConnection], 4 * line, line < 2);
    PutSnapNumber(host.store[kItemPauseTime], 4 * line, 1 + line % 4);
    PutSnapNumber(host.store[kItemCpcTime], 4 * line, 3 * line);
  }
  PutText(host.store[kItemHostCodes], 0, "81");
  PutText(host.store[kItemHostCodes], 4, "#9");
  PutSnapNumber(host.store[kItemDrd], 0, 1);
  PutSnapNumber(host.store[kItemVmSignal], 0, 1);
  PutText(host.store[kItemVmAccess], 0, "9P1234[56]");
}

void FillSpeedDial(fwtest::FakeScreenHost& host) {
  Zero(host, CViewSpeedDial::kItemDials, 3200);
  Zero(host, CViewSpeedDial::kItemNames, 1600);
  const char* names[] = {"Head Office", "Service Desk", "Warehouse", "", "Taxi", "Smith, J."};
  const char* dials[] = {"0755501234", "9P0800123456", "*12#", "", "90123[456]", "9F1234"};
  // e / 3 is 0 for the first three entries and 1 for the others, which puts them at positions 0,
  // 1, 2 and 83, 84, 85. Names take 16 bytes and dials 32, so the last pair starts at 1360 and
  // 2720, inside both blocks. The empty strings copy nothing and leave position 83 blank.
  for (int e = 0; e < 6; ++e) {
    PutText(host.store[CViewSpeedDial::kItemNames], 16 * (e + 80 * (e / 3)), names[e]);
    PutText(host.store[CViewSpeedDial::kItemDials], 32 * (e + 80 * (e / 3)), dials[e]);
  }
}

// The static bench is shared by all CO screens and the copy dialog; the speed-dial screens have
// their own. FillCoItems goes along as the function that supplies the data.
CWnd* OpenCo(int screenId, const CRuntimeClass* view, int width, int height, const SnapScreenStep& step = {}) {
  static SnapScreenBench bench;
  return OpenSnapScreen(bench, screenId, view, width, height, {.model = 8, .pbxType = 1, .showFrame = true}, &FillCoItems, step);
}

CWnd* OpenSpeedDial(int page) {
  static SnapScreenBench bench;
  return OpenSnapScreen(bench, CViewSpeedDial::kScreenId, RUNTIME_CLASS(CViewSpeedDial), 720, 660,
                        {.model = 8, .pbxType = 1, .showFrame = true}, &FillSpeedDial, [page](CWnd& view) {
                          auto* screen = dynamic_cast<CViewSpeedDial*>(&view);
                          // Pages count from 0. A view of another class makes the step return
                          // false.
                          if (screen) screen->SelectTab(page);
                          return screen != nullptr;
                        });
}

// The copy dialog as the incoming screen opens it from line 1.
CWnd* BuildCopyDialog(CWnd* /*host*/) {
  // Static, because the caller gets a bare pointer and the dialog has to live on after the return.
  // The previous dialog is destroyed before the screen is opened again.
  static std::unique_ptr<CDlgCopyTo> dialog;
  dialog.reset();
  if (!OpenCo(CViewCOIncoming::kScreenId, RUNTIME_CLASS(CViewCOIncoming), 760, 380)) return nullptr;
  SCopyToShape shape = kCopyShape;
  shape.targetPrompt = 11105;
  dialog = std::make_unique<CDlgCopyTo>(shape);
  dialog->SetCaption(AppFormat(11104, 1));
  dialog->SetTargets({{AppFormat(kCopyLineEntry, 2), 1}, {AppFormat(kCopyLineEntry, 3), 2}});
  dialog->SetPreselected({1});
  // Create makes a modeless dialog, so the builder returns at once where DoModal would wait for
  // the user.
  if (!dialog->Create(kCopyShape.templateId, nullptr)) return nullptr;
  dialog->ShowWindow(SW_SHOW);
  return dialog.get();
}

// The report of a speed-dial file with faults of several kinds, shut or open.
CWnd* BuildImportReport(bool expanded) {
  static std::unique_ptr<CDlgImportReport> dialog;
  dialog.reset();
  if (!OpenSpeedDial(0)) return nullptr;
  dialog = std::make_unique<CDlgImportReport>();
  // The numbers put into the texts repeat 4 and 5, so the list shows two problems for the same
  // number as well as single ones.
  dialog->SetProblems({AppFormat(11290, 2), AppFormat(11291, 4), AppFormat(11297, 4), AppFormat(11293, 5), AppFormat(11292, 5),
                       AppFormat(11296, 7), AppFormat(11294, 8)});
  if (!dialog->Create(CDlgImportReport::kTemplate, nullptr)) return nullptr;
  // Needs the created window, and opens the details only because the dialog starts with them shut.
  if (expanded) dialog->ToggleDetails();
  dialog->ShowWindow(SW_SHOW);
  return dialog.get();
}

CWnd* ShowTab(CWnd& view, int tab) {
  // Works through the common base class, so it serves any form screen; another kind of view is
  // left as it is.
  if (auto* screen = dynamic_cast<CViewFormBase*>(&view)) screen->SelectTab(tab);
  return &view;
}

}  // namespace

VRLM_SNAP_SCREEN("co-line-mode", [](CWnd*) { return OpenCo(CViewCoLineMode::kScreenId, RUNTIME_CLASS(CViewCoLineMode), 840, 260); });
VRLM_SNAP_SCREEN("co-incoming", [](CWnd*) { return OpenCo(CViewCOIncoming::kScreenId, RUNTIME_CLASS(CViewCOIncoming), 760, 380); });
VRLM_SNAP_SCREEN("co-detail", [](CWnd*) { return OpenCo(CViewCODetail::kScreenId, RUNTIME_CLASS(CViewCODetail), 840, 360); });
VRLM_SNAP_SCREEN("co-drd", [](CWnd*) { return OpenCo(CViewCODRD::kScreenId, RUNTIME_CLASS(CViewCODRD), 520, 500); });
VRLM_SNAP_SCREEN("co-drd-2", [](CWnd*) {
  return OpenCo(CViewCODRD::kScreenId, RUNTIME_CLASS(CViewCODRD), 520, 500, [](CWnd& v) { return ShowTab(v, 1) != nullptr; });
});
VRLM_SNAP_SCREEN("co-local", [](CWnd*) { return OpenCo(CViewCOLocalCarrier::kScreenId, RUNTIME_CLASS(CViewCOLocalCarrier), 560, 560); });
VRLM_SNAP_SCREEN("speed-dial", [](CWnd*) { return OpenSpeedDial(0); });
VRLM_SNAP_SCREEN("speed-dial-5", [](CWnd*) { return OpenSpeedDial(4); });
VRLM_SNAP_DIALOG(192, "co-copy-dialog", &BuildCopyDialog);
VRLM_SNAP_DIALOG(105, "speed-dial-import-report", [](CWnd*) { return BuildImportReport(false); });
// Shares its builder, and so the one static dialog, with the entry above: building either destroys
// the other's window.
VRLM_SNAP_DIALOG(105, "speed-dial-import-report-open", [](CWnd*) { return BuildImportReport(true); });
