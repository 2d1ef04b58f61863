// The DSS console screen in the snap tool, on each of its two pages, and its key dialogs: opened by its id in the MDI
// frame of a stand-in main window over a fake data manager with example jacks and keys.

#include <cstring>
#include <memory>

#include "console/core/ClsAppServices.h"
#include "console/screens/extension/DlgExtDss.h"
#include "console/screens/extension/DlgExtDssCopy.h"
#include "console/screens/extension/ViewExtDSS.h"
#include "console/screens/extension/ViewExtMain.h"
#include "platform/ui/UiPlatform.h"
#include "tests/console/shell/TestScreen.h"
#include "tools/snap/SnapRegistry.h"
#include "tools/snap/SnapScreenBench.h"

namespace {

using V = CViewExtDSS;

// Sizes each block before writing to it. A key record takes 28 bytes, its kind at 0 and its
// content from 4 on, which gives 64 records in the key block and 32 in the PF block.
void FillDssItems(fwtest::FakeScreenHost& host) {
  host.store[V::kItemPort].assign(8, 0);
  host.store[V::kItemPaired].assign(8, 0);
  host.store[V::kItemKeys].assign(1792, 0);
  host.store[V::kItemPfKeys].assign(896, 0);
  FillSnapExampleJacks(host.store[kItemExtNumbers], host.store[kItemExtNames]);
  host.store[V::kItemOperator].assign(4, 0);
  // Both blocks have room for two numbers; the second stays 0.
  PutSnapNumber(host.store[V::kItemPort], 0, 8);
  PutSnapNumber(host.store[V::kItemPaired], 0, 1);
  const int kinds[] = {2, 2, 2, 2, 2, 2, 2, 2, 6, 7, 8, 9, 11, 12, 13, 14, 15, 16, 3, 3, 0};
  for (int k = 0; k < static_cast<int>(std::size(kinds)); ++k) {
    PutSnapNumber(host.store[V::kItemKeys], 28 * k, kinds[k]);
    // Kind 3 keeps dial text in the bytes where the other kinds keep a number, so it gets none
    // here. The numbers run from 1 to 8 and repeat: key 7 gets 8, key 8 gets 1.
    if (kinds[k] != 3) PutSnapNumber(host.store[V::kItemKeys], 28 * k + 4, 1 + k % 8);
  }
  // Record 18 is the first of the two keys of kind 3; record 19 is left without text.
  std::memcpy(host.store[V::kItemKeys].data() + 28 * 18 + 4, "0312345678", 10);
  for (int k = 0; k < 6; ++k) {
    PutSnapNumber(host.store[V::kItemPfKeys], 28 * k, 3);
    // Gives 95550100 to 95550105. The copy has no closing zero; the zeroed record ends the text.
    const std::string text = "9" + std::to_string(5550100 + k);
    std::memcpy(host.store[V::kItemPfKeys].data() + 28 * k + 4, text.data(), text.size());
  }
}

CWnd* OpenDss(int tab) {
  static SnapScreenBench bench;
  return OpenSnapScreen(bench, V::kScreenId, RUNTIME_CLASS(CViewExtDSS), 1000, 760,
                        {.model = 8, .pbxType = 1, .scaleWithDisplay = true, .showFrame = true}, &FillDssItems,
                        [tab](CWnd& view) {
                          auto* screen = dynamic_cast<V*>(&view);
                          if (screen) screen->ShowTab(tab);
                          return screen != nullptr;
                        });
}

CWnd* BuildDssKeys(CWnd* /*host*/) { return OpenDss(0); }

// The key dialog over key 1 (an extension key) of the example console.
CWnd* BuildDssKeyDialog(CWnd* /*host*/) {
  // Static, so that the dialog outlives the return of its bare pointer.
  static std::unique_ptr<CDlgExtDss> dialog;
  // The old dialog holds on to the view it was built over, so it goes before the screen is opened
  // again.
  dialog.reset();
  CWnd* main = OpenDss(0);
  // OpenDss returns the main window, so the view has to be looked up by its screen id.
  auto* view = main ? dynamic_cast<V*>(FindSnapScreenView(V::kScreenId)) : nullptr;
  if (!view) return nullptr;
  dialog = std::make_unique<CDlgExtDss>(*view, 1);
  if (!dialog->Create(CDlgExtDss::kTemplateId, nullptr)) return nullptr;
  dialog->ShowWindow(SW_SHOW);
  return dialog.get();
}

CWnd* BuildDssPfDialog(CWnd* /*host*/) {
  static std::unique_ptr<CDlgExtDssPF> dialog;
  // Needs no screen, since caption and text are given directly. The text matches the first PF key
  // of the example data.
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
  auto* view = main ? dynamic_cast<V*>(FindSnapScreenView(V::kScreenId)) : nullptr;
  if (!view) return nullptr;
  dialog = std::make_unique<CDlgExtDssCopy>();
  dialog->SetCaption(CClsAppServices::Get()->GetTextTable().FormatText(11027, 1, 2));
  // Taken from the open view, so the dialog offers what the screen itself would.
  const std::vector<std::string> entries = view->CopyEntries();
  // The range is given by its first and last index, both counted from 0: five entries give 0 and
  // 4.
  dialog->SetEntries(entries, 0, static_cast<int>(entries.size()) - 1);
  if (!dialog->Create(CDlgExtDssCopy::kTemplateId, nullptr)) return nullptr;
  dialog->ShowWindow(SW_SHOW);
  return dialog.get();
}

}  // namespace

VRLM_SNAP_SCREEN("ext-dss", &BuildDssKeys);
// Tab 1 is the second page, as tabs count from 0.
VRLM_SNAP_SCREEN("ext-dss-2", &BuildDssPfKeys);
VRLM_SNAP_DIALOG(148, "ext-dss-key-dialog", &BuildDssKeyDialog);
VRLM_SNAP_DIALOG(152, "ext-dss-pf-dialog", &BuildDssPfDialog);
VRLM_SNAP_DIALOG(151, "ext-dss-copy-dialog", &BuildDssCopyDialog);
