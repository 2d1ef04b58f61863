// The print dialogs for the snap tool, as their classes show them, with the English texts of the
// resource folder on stand-in services: the printer dialog with a print service's printers and
// the PDF file printer, the print selection with a customisation that cleared a few screens, and
// the progress dialog of a running print.
#include <QCoreApplication>
#include <QDir>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "console/print/ClsPrintJob.h"
#include "console/print/DlgPrintDone.h"
#include "console/print/DlgPrintSelect.h"
#include "console/print/DlgPrinter.h"
#include "platform/ui/UiPlatform.h"
#include "tests/console/core/FakeAppServices.h"
#include "tools/snap/SnapRegistry.h"

namespace {

struct Stand {
  Stand() {
    app.mode = 4;
    app.level = 1;
    // The window manager's scaling of layout lengths follows the display.
    app.scaleDpi = static_cast<unsigned>(UiDisplayDpi());
    app.GetTextTable().Load(SnapResourceFolder() + "/English/Language.ini");
    folder = (std::filesystem::path(QDir::tempPath().toStdString()) /
              ("vrlm-snap-print-" + std::to_string(QCoreApplication::applicationPid())))
                 .string();
    std::filesystem::create_directories(folder + "/INSTALLER");
    // The installer prints no speed dial and only the first CO screens.
    std::ofstream(folder + "/INSTALLER/PrintCustomize.ini") << "0,0,1400\n0,0,1401\n0,0,1304\n0,0,1305\n";
    hooks.dataFolder = [this] { return folder; };
    hooks.itemSize = [](DWORD) { return 4; };
    // The user level is offered no BV screens and no SMS.
    hooks.isScreenShown = [](int screenId) { return screenId == 1001 || screenId == 1002 || screenId == 1301 ? 0 : 1; };
  }
  ~Stand() {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  FakeAppServices app;
  std::string folder;
  SPrintHooks hooks;
  CClsPrintJob job{SPrintHooks{}};
  CPrinterDC dc;
};

Stand& Services() {
  static Stand s;
  return s;
}

std::unique_ptr<CDialog>& Current() {
  static std::unique_ptr<CDialog> current;
  return current;
}

CWnd* Keep(std::unique_ptr<CDialog> dialog, UINT templateId) {
  if (!dialog->Create(templateId, nullptr)) return nullptr;
  dialog->ShowWindow(SW_SHOW);
  Current() = std::move(dialog);
  return Current().get();
}

CWnd* Printer(CWnd*) {
  Services();
  Current().reset();
  auto dialog = std::make_unique<CDlgPrinter>();
  for (const char* name : {"Office LaserJet", "Reception Inkjet", "PDF file"}) dialog->AddPrinterName(name);
  dialog->SetPrinterIndex(0);
  return Keep(std::move(dialog), CDlgPrinter::kTemplateId);
}

CWnd* Select(CWnd*) {
  Stand& s = Services();
  Current().reset();
  return Keep(std::make_unique<CDlgPrintSelect>(s.hooks), CDlgPrintSelect::kTemplateId);
}

CWnd* Done(CWnd*) {
  Stand& s = Services();
  Current().reset();
  auto dialog = std::make_unique<CDlgPrintDone>(s.job, s.dc, 102, nullptr);
  CWnd* shown = Keep(std::move(dialog), CDlgPrintDone::kTemplateId);
  // The picture shows the print running: it does not start here.
  if (shown != nullptr) shown->KillTimer(CDlgPrintDone::kPrintTimer);
  return shown;
}

}  // namespace

VRLM_SNAP_DIALOG(214, "printer", &Printer);
VRLM_SNAP_DIALOG(227, "print-select", &Select);
VRLM_SNAP_DIALOG(228, "print-done", &Done);
