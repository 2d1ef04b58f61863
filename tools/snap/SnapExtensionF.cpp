// The dialogs of the flexible buttons screen in the snap tool: the CO button dialog on an
// extension assignment, the message button's list, the PF button dialog, and the copy dialog in
// its two steps, over example jacks (names on some, four-jack PBX kind 1 so step 2 lists seven).
#include <cstring>
#include <memory>

#include "console/core/ClsAppServices.h"
#include "console/screens/extension/DlgExtFlexibleCO.h"
#include "console/screens/extension/DlgExtFlexibleCopy.h"
#include "console/screens/extension/DlgExtFlexiblePF.h"
#include "platform/ui/Controls.h"
#include "tests/console/core/FakeAppServices.h"
#include "tools/snap/SnapRegistry.h"

namespace {

// Numbers start at offset 4 in steps of 4, names at offset 0 in steps of 10. For j = 1, "102" goes
// to numbers + 8 and "Sales" to names + 10. Only the characters are copied, without a terminator,
// so a name must fit its 10 bytes.
void FillJacks(std::uint8_t (&numbers)[kFlexNumbersBytes], std::uint8_t (&names)[kFlexNamesBytes]) {
  const char* name[] = {"Reception", "Sales", "", "Office", "Store", "", "Door", "Fax"};
  for (int j = 0; j < 8; ++j) {
    const std::string number = std::to_string(101 + j);
    std::memcpy(numbers + 4 + 4 * j, number.data(), number.size());
    std::memcpy(names + 10 * j, name[j], std::strlen(name[j]));
  }
}

void UseTexts() {
  static std::unique_ptr<FakeAppServices> services;
  if (!CClsAppServices::Get()) services = std::make_unique<FakeAppServices>();
  if (services) {
    services->model = 8;
    services->pbxType = 1;
  }
  CClsAppServices::Get()->GetTextTable().Load(SnapResourceFolder() + "/English/Language.ini");
}

// The caller's static pointer keeps ownership. The returned window stays valid until the same
// builder runs again and replaces the dialog; a failed Create gives null.
template <typename D>
CWnd* Shown(std::unique_ptr<D>& dialog) {
  if (!dialog->Create(D::kTemplateId, nullptr)) return nullptr;
  dialog->ShowWindow(SW_SHOW);
  return dialog.get();
}

// The CO and message pictures share this one static dialog, so building either destroys the other.
// The request is set before Shown creates the window.
CWnd* BuildCoDialog(int button, int kind, int number) {
  static std::unique_ptr<CDlgExtFlexibleCO> dialog;
  UseTexts();
  dialog = std::make_unique<CDlgExtFlexibleCO>();
  FlexAssignRequest request;
  request.button = button;
  request.kind = kind;
  request.number = number;
  FillJacks(request.extNumbers, request.extNames);
  dialog->SetRequest(request);
  return Shown(dialog);
}

CWnd* BuildCoButtonDialog(CWnd* /*host*/) { return BuildCoDialog(3, 2, 4); }
CWnd* BuildMessageButtonDialog(CWnd* /*host*/) { return BuildCoDialog(0, 5, 0); }

CWnd* BuildPfDialog(CWnd* /*host*/) {
  static std::unique_ptr<CDlgExtFlexiblePF> dialog;
  UseTexts();
  dialog = std::make_unique<CDlgExtFlexiblePF>();
  FlexPFAssignRequest request;
  request.button = 2;
  request.kind = 3;
  std::strcpy(request.dial, "9P5550100");
  dialog->SetRequest(request);
  return Shown(dialog);
}

CWnd* BuildCopyDialog(bool secondStep) {
  static std::unique_ptr<CDlgExtFlexibleCopy> dialog;
  UseTexts();
  dialog = std::make_unique<CDlgExtFlexibleCopy>();
  FlexCopyRequest request;
  FillJacks(request.extNumbers, request.extNames);
  request.sourceJack = 2;
  // Jack 2 counts from 1: its number 102 and name "Sales" are the ones FillJacks stores at index
  // 1.
  request.sourceExtNumber = 102;
  std::memcpy(request.sourceName, "Sales", 5);
  const std::pair<int, int> co[] = {{1, 1}, {1, 2}, {1, 3}, {4, 0}, {2, 1}, {16, 4}, {7, 0}, {8, 0}, {9, 0}, {12, 5}};
  // The ten pairs fill buttons 0 to 9. Button 10 keeps its constructed state, and button 11 below
  // gets a dial string instead of a number.
  for (int b = 0; b < static_cast<int>(std::size(co)); ++b) {
    request.co[b].kind = co[b].first;
    request.co[b].number = co[b].second;
  }
  request.co[11].kind = 3;
  std::strcpy(request.co[11].dial, "9P5550123");
  for (int f = 0; f < 4; ++f) {
    request.pf[f].kind = 3;
    std::strcpy(request.pf[f].dial, f % 2 ? "5550142" : "9P00441632960");
  }
  request.message.kind = 5;
  dialog->SetRequest(request);
  CWnd* shown = Shown(dialog);
  if (shown && secondStep) {
    // SendMessage returns only after the dialog has handled the Next command, so the list is
    // looked up in the state of the second step.
    dialog->SendMessage(WM_COMMAND, CDlgExtFlexibleCopy::kNext);
    if (auto* list = dynamic_cast<CListBox*>(dialog->GetDlgItem(CDlgExtFlexibleCopy::kList))) {
      list->SetSel(0);
      list->SetSel(3);
      // In Win32, SetSel does not notify the parent, so the selection change is sent by hand for
      // the dialog to react to the two marked rows.
      dialog->SendMessage(WM_COMMAND, MAKEWPARAM(CDlgExtFlexibleCopy::kList, LBN_SELCHANGE),
                          static_cast<LPARAM>(list->m_hWnd));
    }
  }
  return shown;
}

CWnd* BuildCopyButtons(CWnd* /*host*/) { return BuildCopyDialog(false); }
CWnd* BuildCopyTargets(CWnd* /*host*/) { return BuildCopyDialog(true); }

}  // namespace

VRLM_SNAP_DIALOG(162, "ext-flexible-co-dialog", &BuildCoButtonDialog);
// Registered as a screen without a number, since it draws the same dialog class as template 162
// above.
VRLM_SNAP_SCREEN("ext-flexible-message-dialog", &BuildMessageButtonDialog);
VRLM_SNAP_DIALOG(163, "ext-flexible-pf-dialog", &BuildPfDialog);
VRLM_SNAP_DIALOG(164, "ext-flexible-copy-dialog", &BuildCopyButtons);
VRLM_SNAP_SCREEN("ext-flexible-copy-dialog-2", &BuildCopyTargets);
