// The "settings-screen" of the snap tool: the screen framework's test screen (two grids, a
// combo box, a text field, declarations only) opened by id in the MDI frame of a stand-in main
// window, with the example items of its fake host and a copied row marked; and the import
// report of a table file, as it opens (its list hidden) and with its list shown.
#include <filesystem>
#include <memory>

#include "console/core/ClsAppServices.h"
#include "console/shell/DlgImportReport.h"
#include "platform/ui/ResourceScript.h"
#include "platform/ui/UiPlatform.h"
#include "tests/console/shell/TestScreen.h"
#include "tools/snap/SnapRegistry.h"
#include "tools/snap/SnapScreenBench.h"

namespace {

CWnd* BuildSettingsScreen(CWnd* /*host*/) {
  using namespace fwtest;
  const std::filesystem::path res = SnapResourceFolder();
  if (!AppResources().FindDialog(9801)) {
    AppResources().ParseFile((res.parent_path().parent_path() / "tests/console/shell/TestScreen.rc").string());
  }
  if (!AppResources().FindDialog(9801)) return nullptr;
  static SnapScreenBench bench;
  return OpenSnapScreen(bench, kTestScreenId, RUNTIME_CLASS(CViewTestScreen), 720, 420, {}, {}, [](CWnd& view) {
    auto* screen = dynamic_cast<CViewTestScreen*>(&view);
    if (!screen) return false;
    if (CGridCtrlEx* grid = screen->GetGrid(100)) {
      grid->SetSelectedRange(3, 1, 3, 1);
      grid->SetFocusCell(3, 1);
      grid->CopyRow();
    }
    return true;
  });
}

// The report of an import that refused and corrected some lines.
CWnd* BuildImportReport(bool details) {
  static std::unique_ptr<CDlgImportReport> dialog;
  static SnapScreenBench bench;
  dialog.reset();
  PrepareSnapServices(bench, {});
  const CClsTextTable& texts = CClsAppServices::Get()->GetTextTable();
  dialog = std::make_unique<CDlgImportReport>();
  dialog->SetProblems({texts.FormatText(11295, 2), texts.FormatText(11277, 4, 2), texts.FormatText(11278, 6, 3),
                       texts.FormatText(11295, 9), texts.FormatText(11276, 12, 4096)});
  if (!dialog->Create(CDlgImportReport::kTemplate, nullptr)) return nullptr;
  if (details) dialog->ToggleDetails();
  dialog->ShowWindow(SW_SHOW);
  return dialog.get();
}

}  // namespace

VRLM_SNAP_SCREEN("settings-screen", &BuildSettingsScreen);
VRLM_SNAP_DIALOG(CDlgImportReport::kTemplate, "import-report", [](CWnd*) { return BuildImportReport(false); });
VRLM_SNAP_SCREEN("import-report-details", [](CWnd*) { return BuildImportReport(true); });
