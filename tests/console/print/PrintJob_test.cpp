// The print job with its dialogs, offscreen, on a stand-in application: Print and Print All with
// fixture page builders over a fixture format file, to the PDF file printer through the printer
// dialog and the selection dialog (checks clicked, per level saved and read back), the page
// check, and a full disk (the Nth write failing) that ends in its message and no file.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "console/core/ClsRegistry.h"
#include "console/core/ui/UiTestSupport.h"
#include "console/print/ClsPrintJob.h"
#include "console/print/DlgPrintDone.h"
#include "console/print/DlgPrintSelect.h"
#include "console/print/DlgPrinter.h"
#include "console/print/PrintPageCache.h"
#include "support/TempFolder.h"
#include "tests/console/core/FakeAppServices.h"
#include "tests/console/print/PrintTestSupport.h"

namespace fs = std::filesystem;
using printtest::PdfPages;
using printtest::ReadFile;
using printtest::WhenModal;

namespace {

constexpr const char* kFormat =
    "<format>\n"
    "<page name=\"FixMain\">\n<table><tr><td width=\"400\">Main</td></tr><tr><td width=\"80\">%chk_allways</td>"
    "<td width=\"200\">lng(10603)</td></tr></table>\n</page>\n"
    "<page name=\"FixPlan\">\n<table><tr><td width=\"400\">Plan</td></tr></table>\n</page>\n"
    "</format>\n";

// The DISA auto attendant's items: ten first-level records, then one item per record.
constexpr DWORD kDisaFirst = 0x100001F5;
constexpr DWORD kDisaSecond = 0x1000021C;

class PrintJob : public ::testing::Test {
 protected:
  void SetUp() override {
    ui_test::StartUi();
    // A registry of the test's own, with the free space every file write checks.
    setenv("VRLM_REGISTRY_DIR", (dir_ + "/registry").c_str(), 1);
    {
      CClsRegistry registry;
      ASSERT_EQ(registry.Open(HKEY_LOCAL_MACHINE, kProgramKey, 1), ERROR_SUCCESS);
      registry.SetDword("CheckDiskSize", 1);
    }
    fs::create_directories(dir_ + "/INSTALLER");
    fs::create_directories(dir_ + "/USER");
    std::ofstream(dir_ + "/PrintFormat.xml") << kFormat;
    pdf_ = dir_ + "/out.pdf";
    SetPdfPrinterFile(pdf_);
    SetPdfPrinterPaper(210, 297);
    app_.GetTextTable().Load((ui_test::SourceDir() / "console/res/English/Language.ini").string());
    FreePrintPageCache();

    hooks_.currentScreen = [this] { return current_; };
    hooks_.itemSize = [](DWORD id) {
      if (id == kDisaFirst) return 120;
      if (id >= kDisaSecond && id < kDisaSecond + 10) return 1320;
      return 4;
    };
    hooks_.readItems = [this](const CClsItemIdList& ids, void* buffer, BOOL) {
      auto* out = static_cast<BYTE*>(buffer);
      for (DWORD id : ids) {
        reads_.push_back(id);
        const int size = hooks_.itemSize(id);
        std::fill(out, out + size, 0);
        // Every DISA record a menu: the most lines its screen can print.
        if (id == kDisaFirst || (id >= kDisaSecond && id < kDisaSecond + 10)) {
          for (int r = 0; r * 12 < size; ++r) out[r * 12] = disaMenus_ ? 3 : 0;
        } else {
          out[0] = 7;
        }
        out += size;
      }
      return 1;
    };
    hooks_.feature = [this](int, DWORD id) { return absent_.count(static_cast<int>(id)) != 0 ? 0 : 1; };
    hooks_.isScreenShown = [this](int screenId) { return hidden_.count(screenId + 1000) != 0 ? 0 : 1; };
    hooks_.showHelp = [this](int id) { help_.push_back(id); };
    hooks_.showMessage = [this](const SStoreMessage& m) {
      messages_.push_back(m);
      if (answers_.empty()) return 1;
      const int a = answers_.front();
      answers_.pop_front();
      return a;
    };
    hooks_.programFolder = [this] { return dir_; };
    hooks_.dataFolder = [this] { return dir_; };

    // Screen 102 prints one sheet of FixMain, screen 103 FixPlan once per repetition, and a
    // screen of many sheets for the writes of a full disk.
    CClsPrintJob::BindPageBuilder(102, [this](CClsPrintJob& job, CPrinterDC& dc) {
      printed_.push_back(102);
      CClsPrintFormatReader reader = job.MakeReader();
      if (job.ReadItemsAt(CClsItemIdList{0x10000067}, 0) != 1 || reader.LoadPage("FixMain") != 1) return;
      imageSeen_.push_back(job.m_abData[0]);
      times_.insert(job.m_strPrintTime);
      job.RenderPage(dc, "FixMain");
    });
    CClsPrintJob::BindPageBuilder(103, [this](CClsPrintJob& job, CPrinterDC& dc) {
      printed_.push_back(103);
      imageSeen_.push_back(job.m_abData[0]);
      times_.insert(job.m_strPrintTime);
      CClsPrintFormatReader reader = job.MakeReader();
      if (reader.LoadPage("FixPlan") != 1) return;
      for (job.m_nRepeat = 0; job.m_nRepeat < 2; ++job.m_nRepeat) job.RenderPage(dc, "FixPlan");
    });
    CClsPrintJob::BindPageBuilder(204, [this](CClsPrintJob& job, CPrinterDC& dc) {
      printed_.push_back(204);
      CClsPrintFormatReader reader = job.MakeReader();
      for (int i = 0; i < manyPages_; ++i) {
        if (reader.LoadPage("FixMain") != 1) return;
        job.RenderPage(dc, "FixMain");
      }
    });
  }
  void TearDown() override {
    SetPdfWriteFaultHook({});
    SetPdfPrinterFile("");
    SetPdfPrinterPaper(0, 0);
    CClsPrintJob::UnbindPageBuilders();
    FreePrintPageCache();
  }

  // Answers the printer dialog: the last printer of the list (the PDF file printer) chosen with
  // the keyboard, then Print clicked.
  static void ChoosePdfPrinter() {
    WhenModal<CDlgPrinter>([](CDlgPrinter& d) {
      auto* combo = qobject_cast<QComboBox*>(d.GetDlgItem(CDlgPrinter::kPrinters)->GetWidget());
      combo->setFocus();
      QTest::keyClick(combo, Qt::Key_End);
      QTest::mouseClick(d.GetDlgItem(IDOK)->GetWidget(), Qt::LeftButton);
    });
  }
  // Runs Print All with `inside` acting on the selection dialog (which must end it).
  int PrintAll(const std::function<void(CDlgPrintSelect&)>& inside, bool printer = true) {
    WhenModal<CDlgPrintSelect>([inside](CDlgPrintSelect& d) { inside(d); });
    if (printer) ChoosePdfPrinter();
    CClsPrintJob job(hooks_);
    const int result = job.PrintAll();
    failed_ = job.HasFailed();
    return result;
  }
  static void Click(CWnd& dialog, int id) { QTest::mouseClick(dialog.GetDlgItem(id)->GetWidget(), Qt::LeftButton); }
  // The level's customisation file, its line ends as line feeds.
  std::string Customize(int level) const {
    std::string text = ReadFile(dir_ + (level == 1 ? "/INSTALLER" : "/USER") + "/PrintCustomize.ini");
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    return text;
  }

  TempFolder temp_{"vrlm-printjob"};
  std::string dir_ = temp_.String();
  FakeAppServices app_;
  SPrintHooks hooks_;
  std::string pdf_;
  int current_ = 102;
  bool disaMenus_ = false;
  int manyPages_ = 12;
  bool failed_ = false;
  std::set<int> absent_;
  std::set<int> hidden_;
  std::vector<DWORD> reads_;
  std::vector<int> printed_;
  std::vector<int> imageSeen_;
  std::set<std::string> times_;
  std::vector<int> help_;
  std::vector<SStoreMessage> messages_;
  std::deque<int> answers_;
};

}  // namespace

TEST_F(PrintJob, PrintPrintsTheCurrentScreensPagesToThePrinterChosen) {
  current_ = 103;
  ChoosePdfPrinter();
  CClsPrintJob job(hooks_);
  EXPECT_EQ(job.PrintScreen(), 0);
  EXPECT_EQ(printed_, (std::vector<int>{103}));
  EXPECT_EQ(PdfPages(ReadFile(pdf_)), 2) << "one sheet per repetition";
  EXPECT_TRUE(messages_.empty());
  EXPECT_EQ(job.m_nHorzSize, 297 * 4) << "quarter millimetres once the page check passed";
  EXPECT_FALSE(job.m_strPrintTime.empty());

  // No screen open: nothing asked, nothing printed.
  current_ = 0;
  printed_.clear();
  CClsPrintJob none(hooks_);
  EXPECT_EQ(none.PrintScreen(), 0);
  EXPECT_TRUE(printed_.empty());
}

TEST_F(PrintJob, PrintAllPrintsTheCheckedScreensInTheirOrderEachOnAClearImage) {
  const int result = PrintAll([](CDlgPrintSelect& d) {
    EXPECT_EQ(d.GetMark(1102), 1);
    EXPECT_EQ(d.GetMark(1103), 1);
    Click(d, IDOK);
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(printed_, (std::vector<int>{102, 103, 204}));
  EXPECT_EQ(imageSeen_, (std::vector<int>{7, 0})) << "103 does not see what 102 read";
  EXPECT_EQ(times_.size(), 1u) << "one print time for the whole document";
  EXPECT_EQ(PdfPages(ReadFile(pdf_)), 1 + 2 + 12);
  EXPECT_TRUE(messages_.empty());
  EXPECT_FALSE(failed_);
}

TEST_F(PrintJob, PrintAllLeavesOutTheScreensTheModelOrThePbxKindLacks) {
  const std::vector<int> all = CClsPrintJob::PrintAllScreens(0, 1);
  EXPECT_EQ(all.size(), 45u);
  EXPECT_EQ(all.front(), 102);
  EXPECT_EQ(all.back(), 1404);
  struct Case {
    int model, pbxType;
    std::set<int> left;
  };
  const Case cases[] = {{1, 1, {110, 601, 602, 603, 801, 1301}}, {0, 2, {1001, 1002}}, {1, 2, {110, 601, 602, 603, 801, 1301, 1001, 1002}}};
  for (const Case& c : cases) {
    std::set<int> left(all.begin(), all.end());
    for (int id : CClsPrintJob::PrintAllScreens(c.model, c.pbxType)) left.erase(id);
    EXPECT_EQ(left, c.left) << c.model << "," << c.pbxType;
  }
  // Print serves 1101 as well; the date and time screen and ids of no screen print nothing.
  for (int id : {1101, 101, 999}) CClsPrintJob::BindPageBuilder(id, [](CClsPrintJob&, CPrinterDC&) {});
  EXPECT_TRUE(CClsPrintJob::HasPageBuilder(1101));
  EXPECT_FALSE(CClsPrintJob::HasPageBuilder(101));
  EXPECT_FALSE(CClsPrintJob::HasPageBuilder(999));
  EXPECT_EQ(std::count(all.begin(), all.end(), 1101), 0);
}

TEST_F(PrintJob, TheSelectionFollowsTheUsersClicksAndKeysAndIsKeptPerLevel) {
  app_.level = 1;
  PrintAll([this](CDlgPrintSelect& d) {
    CTreeCtrl& tree = d.GetTree();
    printtest::ClickTreeItem(tree, d.FindItem(1103), true);  // the box
    ui_test::Pump();
    EXPECT_EQ(d.GetMark(1103), 0);
    EXPECT_FALSE(tree.GetCheck(d.FindItem(1103))) << "the box shows the mark";
    printtest::ClickTreeItem(tree, d.FindItem(1202), false);  // the label
    ui_test::Pump();
    EXPECT_EQ(d.GetMark(1202), 0);
    // Space on the selected entry; F1 opens the dialog's help.
    tree.SelectItem(d.FindItem(1203));
    QTest::keyClick(tree.GetWidget(), Qt::Key_Space);
    ui_test::Pump();
    EXPECT_EQ(d.GetMark(1203), 0);
    QTest::keyClick(tree.GetWidget(), Qt::Key_F1);
    Click(d, IDOK);
  });
  EXPECT_EQ(help_, (std::vector<int>{CDlgPrintSelect::kHelpId}));
  EXPECT_EQ(printed_, (std::vector<int>{102, 204}));
  const std::string installer = Customize(1);
  for (const char* line : {"0,0,1103", "0,1,1100", "0,0,1202", "0,0,1203", "0,1,1200"}) {
    EXPECT_NE(installer.find(line), std::string::npos) << line << " in\n" << installer;
  }

  // The user level has a selection of its own; each reads its own back.
  app_.level = 2;
  printed_.clear();
  PrintAll([](CDlgPrintSelect& d) {
    EXPECT_EQ(d.GetMark(1103), 1);
    d.GetTree().SelectItem(d.FindItem(1102));
    QTest::keyClick(d.GetTree().GetWidget(), Qt::Key_Space);
    ui_test::Pump();
    Click(d, IDOK);
  });
  EXPECT_EQ(printed_, (std::vector<int>{103, 204}));
  app_.level = 1;
  WhenModal<CDlgPrintSelect>([](CDlgPrintSelect& d) {
    EXPECT_EQ(d.GetMark(1102), 1);
    EXPECT_EQ(d.GetMark(1103), 0);
    EXPECT_EQ(d.GetMark(1202), 0);
    Click(d, IDCANCEL);
  });
  printed_.clear();
  CClsPrintJob job(hooks_);
  job.PrintAll();
  EXPECT_TRUE(printed_.empty()) << "Cancel prints nothing";
}

TEST_F(PrintJob, AGroupTakesItsScreensWithItAndNoCheckedScreenMeansNoPrint) {
  PrintAll(
      [this](CDlgPrintSelect& d) {
        const int all = d.GetTotalPages();
        printtest::ClickTreeItem(d.GetTree(), d.FindItem(1900), true);  // Doorphone: 2 + 1 pages
        ui_test::Pump();
        EXPECT_EQ(d.GetMark(1901), 0);
        EXPECT_EQ(d.GetMark(1902), 0);
        EXPECT_EQ(d.GetTotalPages(), all - 3);
        // The last screen of a group takes the group with it; one screen brings it back.
        printtest::ClickTreeItem(d.GetTree(), d.FindItem(1401), true);
        ui_test::Pump();
        EXPECT_EQ(d.GetMark(1400), 0);
        printtest::ClickTreeItem(d.GetTree(), d.FindItem(1401), true);
        ui_test::Pump();
        EXPECT_EQ(d.GetMark(1400), 1);
        // Everything off: Print is off, and Enter does not print.
        for (int group = 1100; group <= 2400; group += 100) {
          if (d.GetMark(group) == 1) printtest::ClickTreeItem(d.GetTree(), d.FindItem(group), true);
        }
        ui_test::Pump();
        EXPECT_EQ(d.GetTotalPages(), 0);
        EXPECT_FALSE(d.GetDlgItem(IDOK)->IsWindowEnabled());
        QTest::keyClick(d.GetDlgItem(IDCANCEL)->GetWidget(), Qt::Key_Return);
        EXPECT_TRUE(d.IsModal());
        Click(d, IDCANCEL);
      },
      false);
  EXPECT_TRUE(printed_.empty());
}

TEST_F(PrintJob, TheTreeListsWhatTheModelAndTheCustomisationOfferAndCountsTheirPages) {
  // Without a file every listed screen is checked, and a screen can still be cleared: Print
  // writes its entry.
  disaMenus_ = true;
  hidden_ = {1601, 1602, 1603, 1105};
  absent_ = {2300};
  app_.pbxType = 2;
  PrintAll(
      [](CDlgPrintSelect& d) {
        EXPECT_EQ(d.GetMark(1600), -1) << "no screen of the group shown";
        EXPECT_EQ(d.GetMark(1105), -1) << "not offered at this level";
        EXPECT_EQ(d.GetMark(2300), -1) << "not in the feature table";
        EXPECT_EQ(d.GetMark(2000), -1) << "no voice message card on this PBX kind";
        EXPECT_EQ(d.GetMark(1701), 1);
        EXPECT_EQ(d.GetDisaPages(), 10) << "every record a menu: 1120 lines";
        std::string total;
        d.GetDlgItem(CDlgPrintSelect::kTotal)->GetWindowText(total);
        EXPECT_EQ(total, "Total pages : " + std::to_string(d.GetTotalPages()));
        printtest::ClickTreeItem(d.GetTree(), d.FindItem(1204), true);
        ui_test::Pump();
        Click(d, IDCANCEL);
      },
      false);
  EXPECT_FALSE(fs::exists(dir_ + "/INSTALLER/PrintCustomize.ini")) << "Cancel writes nothing";
  PrintAll([](CDlgPrintSelect& d) {
    printtest::ClickTreeItem(d.GetTree(), d.FindItem(1204), true);
    ui_test::Pump();
    Click(d, IDOK);
  });
  EXPECT_EQ(Customize(1), "0,0,1204\n0,1,1200\n");
  EXPECT_EQ(printed_, (std::vector<int>{102, 103}));

  // This model has no UCD: its entries are read as cleared whatever the file says.
  app_.model = 1;
  std::ofstream(dir_ + "/INSTALLER/PrintCustomize.ini") << "0,1,1800\n\n0,1,1801\n0,1,1102\n";
  WhenModal<CDlgPrintSelect>([](CDlgPrintSelect& d) {
    EXPECT_EQ(d.GetMark(1801), 0);
    EXPECT_EQ(d.IsScreenSelected(0, 1801), 0);
    EXPECT_EQ(d.GetMark(1102), 1);
    Click(d, IDCANCEL);
  });
  CClsPrintJob job(hooks_);
  job.PrintAll();
}

TEST_F(PrintJob, ThePageCheckLetsA4AndLetterThroughAndAsksForASmallerPage) {
  struct Case {
    int widthMm, heightMm;
    bool asked;
    int answer;
    int pages;
  };
  const Case cases[] = {
      {210, 297, false, 0, 1},  // A4
      {216, 279, false, 0, 1},  // Letter
      {182, 257, true, 7, 0},   // B5, and No
      {182, 257, true, 6, 1},   // B5, and Yes
  };
  for (const Case& c : cases) {
    fs::remove(pdf_);
    messages_.clear();
    answers_ = {c.answer};
    SetPdfPrinterPaper(c.widthMm, c.heightMm);
    ChoosePdfPrinter();
    CClsPrintJob job(hooks_);
    job.PrintScreen();
    ASSERT_EQ(messages_.size(), c.asked ? 1u : 0u) << c.widthMm;
    if (c.asked) {
      EXPECT_EQ(messages_[0].text, app_.GetTextTable().GetText(12040) + "\n" + app_.GetTextTable().GetText(12041));
      EXPECT_EQ(messages_[0].icon, 48);
      EXPECT_EQ(messages_[0].buttons, 4);
    }
    EXPECT_EQ(PdfPages(ReadFile(pdf_)), c.pages) << c.widthMm;
  }
}

TEST_F(PrintJob, ThePrinterDialogOffersThePrintersWithTheDefaultChosenAndNoneIsACancel) {
  CDlgPrinter dialog;
  for (const std::string& name : EnumPrinterNames()) dialog.AddPrinterName(name);
  dialog.SetPrinterIndex(-1);
  WhenModal<CDlgPrinter>([](CDlgPrinter& d) {
    auto* combo = dynamic_cast<CComboBox*>(d.GetDlgItem(CDlgPrinter::kPrinters));
    EXPECT_EQ(combo->GetCount(), static_cast<int>(EnumPrinterNames().size()));
    EXPECT_EQ(combo->GetCurSel(), -1);
    std::string caption;
    d.GetWindowText(caption);
    EXPECT_EQ(caption, "Print");
    Click(d, IDOK);
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.GetPrinterIndex(), -1);

  // Cancel in the printer dialog, or in the file dialog of the PDF file printer, prints nothing.
  WhenModal<CDlgPrinter>([](CDlgPrinter& d) { Click(d, IDCANCEL); });
  CClsPrintJob job(hooks_);
  job.PrintScreen();
  SetPdfPrinterFile("");
  ChoosePdfPrinter();
  printtest::AnswerFileDialog("");
  CClsPrintJob asked(hooks_);
  asked.PrintScreen();
  EXPECT_TRUE(printed_.empty());
  // The file named in the file dialog gets the printout.
  ChoosePdfPrinter();
  printtest::AnswerFileDialog(dir_ + "/named.pdf");
  CClsPrintJob named(hooks_);
  named.PrintScreen();
  EXPECT_EQ(PdfPages(ReadFile(dir_ + "/named.pdf")), 1);
}

TEST_F(PrintJob, AFullDiskEndsThePrintWithItsMessageAndNoFile) {
  current_ = 204;
  manyPages_ = 40;
  int faults = 0;
  for (int n = 1;; ++n) {
    ASSERT_LT(n, 50) << "the print never went through";
    bool fired = false;
    SetPdfWriteFaultHook([n, &fired](int write) -> LONG {
      if (write != n) return ERROR_SUCCESS;
      fired = true;
      return ERROR_DISK_FULL;
    });
    messages_.clear();
    printed_.clear();
    ChoosePdfPrinter();
    CClsPrintJob job(hooks_);
    job.PrintScreen();
    EXPECT_EQ(printed_, (std::vector<int>{204}));
    if (!fired) {
      EXPECT_TRUE(messages_.empty());
      EXPECT_EQ(PdfPages(ReadFile(pdf_)), 40);
      break;
    }
    ++faults;
    ASSERT_EQ(messages_.size(), 1u) << "write " << n << ": reported once";
    EXPECT_EQ(messages_[0].text, app_.GetTextTable().GetText(12043));
    EXPECT_TRUE(messages_[0].code == "012F1105" || messages_[0].code == "012F1106") << messages_[0].code;
    EXPECT_TRUE(job.HasFailed());
    EXPECT_FALSE(fs::exists(pdf_)) << "write " << n << ": no file, not a part of one";
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 4) << "no temporary file left";
  }
  EXPECT_GE(faults, 2);
}

TEST_F(PrintJob, AMissingFormatFileAndADamagedPageAreEachReportedOnce) {
  // Print All looks for the file first and prints nothing without it.
  fs::remove(dir_ + "/PrintFormat.xml");
  PrintAll([](CDlgPrintSelect& d) { Click(d, IDOK); });
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0].code, "012F1103");
  EXPECT_TRUE(printed_.empty());
  // Print leaves it to the page loads: once for the whole print.
  messages_.clear();
  current_ = 204;
  ChoosePdfPrinter();
  CClsPrintJob job(hooks_);
  job.PrintScreen();
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0].code, "01011201");
  EXPECT_EQ(messages_[0].text, app_.GetTextTable().GetText(10261));
  // A page that does not parse prints no sheet and is reported once, with its name.
  std::ofstream(dir_ + "/PrintFormat.xml") << "<format>\n<page name=\"FixMain\">\n<table><tr><td>\xE9</td></tr></table>\n</page>\n</format>\n";
  messages_.clear();
  ChoosePdfPrinter();
  CClsPrintJob damaged(hooks_);
  damaged.PrintScreen();
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0].code, "01011202");
  EXPECT_NE(messages_[0].text.find("\"FixMain\""), std::string::npos) << messages_[0].text;
  EXPECT_FALSE(fs::exists(pdf_)) << "a document of no sheet writes no file";
}
