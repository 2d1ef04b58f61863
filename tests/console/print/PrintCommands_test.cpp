// The print commands in the running console, offscreen: the toolbar's print button, the File
// menu's Print and Print All and Ctrl+P print to the PDF file printer through the printer and
// selection dialogs over the opened data file; a screen whose pages cannot be printed yet says so.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTest>
#include <QToolBar>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "console/print/ClsPrintJob.h"
#include "console/print/DlgPrintSelect.h"
#include "console/print/DlgPrinter.h"
#include "console/print/PrintPageCache.h"
#include "console/shell/ShellCommands.h"
#include "tests/console/print/PrintTestSupport.h"

namespace fs = std::filesystem;
using printtest::PdfPages;
using printtest::PumpUntil;
using printtest::ReadFile;
using printtest::WhenModal;

namespace {

constexpr const char* kFormat =
    "<format>\n<page name=\"FixTimers\">\n<table><tr><td width=\"400\">Timers</td></tr></table>\n</page>\n</format>\n";

class PrintCommands : public apptest::ConsoleAppFixture {
 protected:
  void SetUp() override {
    ConsoleAppFixture::SetUp();
    std::ofstream(dir_ + "/data/PrintFormat.xml") << kFormat;
    pdf_ = dir_ + "/printout.pdf";
    SetPdfPrinterFile(pdf_);
    SetPdfPrinterPaper(210, 297);
    FreePrintPageCache();
    // The timers screen prints one sheet with the first item of its data.
    CClsPrintJob::BindPageBuilder(106, [this](CClsPrintJob& job, CPrinterDC& dc) {
      CClsPrintFormatReader reader = job.MakeReader();
      reads_.push_back(job.ReadItemsAt(CClsItemIdList{0x10000000u + 200}, 0));
      if (reader.LoadPage("FixTimers") == 1) job.RenderPage(dc, "FixTimers");
    });
  }
  void TearDown() override {
    CClsPrintJob::UnbindPageBuilders();
    SetPdfPrinterFile("");
    SetPdfPrinterPaper(0, 0);
    FreePrintPageCache();
    ConsoleAppFixture::TearDown();
  }
  static void ChoosePdfPrinter() {
    WhenModal<CDlgPrinter>([](CDlgPrinter& d) {
      auto* combo = qobject_cast<QComboBox*>(d.GetDlgItem(CDlgPrinter::kPrinters)->GetWidget());
      QTest::keyClick(combo, Qt::Key_End);
      QTest::mouseClick(d.GetDlgItem(IDOK)->GetWidget(), Qt::LeftButton);
    });
  }
  QAction* ToolbarPrint() {
    auto* bar = qobject_cast<QToolBar*>(Frame().GetToolBar().GetWidget());
    const int index = Frame().GetToolBar().CommandToIndex(ID_CMD_PRINT);
    return bar != nullptr && index >= 0 ? bar->actions().value(index) : nullptr;
  }
  void ClickToolbarPrint() {
    auto* bar = qobject_cast<QToolBar*>(Frame().GetToolBar().GetWidget());
    QTest::mouseClick(bar->widgetForAction(ToolbarPrint()), Qt::LeftButton);
  }
  // Opens the File menu of the menu bar and clicks the item whose text begins so.
  void ClickFileMenu(const QString& item) {
    QMenuBar* bar = Frame().GetMainWindow()->menuBar();
    QMenu* file = bar->actions().value(0) ? bar->actions().value(0)->menu() : nullptr;
    ASSERT_NE(file, nullptr);
    file->popup(bar->mapToGlobal(bar->actionGeometry(bar->actions().value(0)).bottomLeft()));
    ASSERT_TRUE(PumpUntil([file] { return file->isVisible(); }, 5));
    for (QAction* a : file->actions()) {
      if (!a->text().startsWith(item)) continue;
      ASSERT_TRUE(a->isEnabled()) << item.toStdString();
      QTest::mouseClick(file, Qt::LeftButton, Qt::NoModifier, file->actionGeometry(a).center());
      return;
    }
    ADD_FAILURE() << "no item " << item.toStdString();
  }
  // The screen's frame made the active one, as a click into it makes it.
  std::string pdf_;
  std::vector<int> reads_;
};

}  // namespace

TEST_F(PrintCommands, TheToolbarTheFileMenuAndCtrlPPrintOverTheOpenedData) {
  ASSERT_TRUE(Start());
  Frame().OnFileNew();
  ASSERT_EQ(app_->GetMode(), 3);
  // No screen open: the print button is off.
  ASSERT_NE(ToolbarPrint(), nullptr);
  EXPECT_TRUE(PumpUntil([this] { return !ToolbarPrint()->isEnabled(); }, 5));
  ASSERT_EQ(app_->GetParts().OpenScreen(106, 0), 1);
  ASSERT_TRUE(PumpUntil([this] { return app_->GetParts().GetCurrentScreenId() == 106 && ToolbarPrint()->isEnabled(); }, 10));

  ChoosePdfPrinter();
  ClickToolbarPrint();
  ASSERT_TRUE(PumpUntil([this] { return PdfPages(ReadFile(pdf_)) == 1; }, 20)) << "the toolbar's button";
  EXPECT_EQ(reads_, (std::vector<int>{1})) << "the screen's item read from the data";

  fs::remove(pdf_);
  ChoosePdfPrinter();
  ClickFileMenu("&Print");
  ASSERT_TRUE(PumpUntil([this] { return PdfPages(ReadFile(pdf_)) == 1; }, 20)) << "File > Print";

  fs::remove(pdf_);
  ChoosePdfPrinter();
  QTest::keyClick(Frame().GetMainWindow(), Qt::Key_P, Qt::ControlModifier);
  ASSERT_TRUE(PumpUntil([this] { return PdfPages(ReadFile(pdf_)) == 1; }, 20)) << "Ctrl+P";

  // Print All: the selection dialog, whose choice is kept for the level.
  fs::remove(pdf_);
  WhenModal<CDlgPrintSelect>([](CDlgPrintSelect& d) {
    EXPECT_EQ(d.GetMark(1106), 1);
    QTest::mouseClick(d.GetDlgItem(IDOK)->GetWidget(), Qt::LeftButton);
  });
  ChoosePdfPrinter();
  ClickFileMenu("Print A&ll");
  ASSERT_TRUE(PumpUntil([this] { return PdfPages(ReadFile(pdf_)) == 1; }, 20)) << "File > Print All";
  EXPECT_TRUE(fs::exists(dir_ + "/data/INSTALLER/PrintCustomize.ini"));
  EXPECT_TRUE(messages_.empty());
}

TEST_F(PrintCommands, AScreenWhosePagesCannotBePrintedYetSaysSo) {
  ASSERT_TRUE(Start());
  Frame().OnFileNew();
  ASSERT_EQ(app_->GetParts().OpenScreen(102, 0), 1);
  ASSERT_TRUE(PumpUntil([this] { return app_->GetParts().GetCurrentScreenId() == 102 && ToolbarPrint()->isEnabled(); }, 10));
  std::string said;
  WhenModal<QMessageBox>([&said](QMessageBox& box) {
    said = box.text().toStdString();
    box.accept();
  });
  ClickToolbarPrint();
  ASSERT_TRUE(PumpUntil([&said] { return !said.empty(); }, 20));
  EXPECT_EQ(said, "Printing this screen is not part of this version of the console.");
  EXPECT_FALSE(fs::exists(pdf_));
}
