// The framework's building blocks through its declared showcase screen (TestScreen.h),
// offscreen against the fake host: the record selector, the flag variants, the padded, decimal
// and optional-number codecs, field rules with their codes and focus on each flow, the refused
// commit, the copy-to dialog, and the table file with its import report.
#include "tests/console/shell/FrameworkTestSupport.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "console/core/ClsFileAccess.h"
#include "console/core/ClsRegistry.h"
#include "console/core/CsvString.h"
#include "console/core/ui/DlgMessageDialog.h"
#include "console/shell/ClsModalStack.h"
#include "console/shell/DlgCopyTo.h"
#include "console/shell/DlgImportReport.h"
#include "platform/ui/Controls.h"

using namespace fwtest;

namespace {

// Drives the showcase screen from end to end: each test puts items into the fake host's store,
// opens the screen, works its controls through window messages, and reads the bytes back from the
// store. Control texts and list selections go in through small helpers, and host_->writes tells a
// change held in the screen's buffer from one that was saved. Dialogs run their own event loop and
// block the caller, so timers started before the call answer them from inside that loop. Registry
// values, separators and the access level reach beyond one screen, so they are set and put back
// around the tests that change them.
class ShowcaseScreen : public ScreenFixture {
 protected:
  // The base runs first because dir_ and host_ are used right after it. The registry folder is set
  // before SetCheckDiskSize, the first step here that opens the registry.
  void SetUp() override {
    ScreenFixture::SetUp();
    setenv("VRLM_REGISTRY_DIR", (dir_ / "registry").c_str(), 1);
    SetCheckDiskSize(true);
    AddShowcaseItems(host_->store);
    CChildFrame::BindScreenViewClass(kShowcaseScreenId, RUNTIME_CLASS(CViewShowcaseScreen));
  }
  // The separators are reset because a test may have left a decimal comma behind. The view class
  // is unbound after the base has torn down.
  void TearDown() override {
    SetUserSeparators(0, "");
    ScreenFixture::TearDown();
    CChildFrame::BindScreenViewClass(kShowcaseScreenId, nullptr);
    unsetenv("VRLM_REGISTRY_DIR");
  }
  // Without the machine-wide CheckDiskSize no folder has enough free space: a full disk.
  static void SetCheckDiskSize(bool enough) {
    CClsRegistry reg;
    // ASSERT_EQ leaves this helper alone, not the test that called it, so a failed open shows as a
    // failure while the caller runs on.
    ASSERT_EQ(reg.Open(HKEY_LOCAL_MACHINE, kProgramKey, 1), ERROR_SUCCESS);
    // Switching the check off deletes the whole program key with everything below it, not just
    // this one value.
    if (enough)
      reg.SetDword("CheckDiskSize", 1);
    else
      RegDeleteTree(HKEY_LOCAL_MACHINE, kProgramKey);
  }
  // Gives null when no window is found or when it is of another class, so callers assert on the
  // result before they use it.
  CViewShowcaseScreen* OpenShowcase() {
    host_->screens.OpenScreen(kShowcaseScreenId, 0);
    Pump();
    return dynamic_cast<CViewShowcaseScreen*>(CWnd::FromHandle(host_->windows.FindScreen(kShowcaseScreenId)));
  }
  // Polls until the window is gone, since closing may finish after the call that asked for it.
  bool Closed() {
    return WaitFor([&] { return host_->windows.FindScreen(kShowcaseScreenId) == 0; });
  }
  // Also has to work with an edit pending that breaks a rule: the rule test ends its cases that
  // way, with nobody there to answer a box.
  void CloseAll() {
    host_->screens.CloseAllScreens(TRUE);
    ASSERT_TRUE(Closed());
  }
  // The offset counts bytes from the start of the item. A record takes 16 bytes: the number at 0,
  // the two flag words at 4 and 8, and the four-byte code at 12. The code of the second record is
  // therefore at 16 + 12 = 28.
  int Word(DWORD item, int offset) const {
    int v = 0;
    std::memcpy(&v, host_->store.at(item).data() + offset, 4);
    return v;
  }
  // The item must already be in the store and hold at least offset + 4 bytes; the copy does not
  // make it grow.
  void SetWord(DWORD item, int offset, int v) { std::memcpy(host_->store[item].data() + offset, &v, 4); }
  // The length is passed explicitly so that zero bytes stay in the string; an empty code is
  // compared as four of them.
  std::string Bytes(DWORD item, int offset, int n) const {
    return std::string(reinterpret_cast<const char*>(host_->store.at(item).data() + offset), static_cast<std::size_t>(n));
  }
  static std::string Text(CWnd* v, int id) {
    std::string t;
    v->GetDlgItem(id)->GetWindowText(t);
    return t;
  }
  static void Type(CWnd* v, int id, const std::string& text) { v->GetDlgItem(id)->SetWindowText(text.c_str()); }
  static bool Checked(CWnd* v, int id) { return dynamic_cast<CButton*>(v->GetDlgItem(id))->GetCheck() == BST_CHECKED; }
  static void Check(CWnd* v, int id, bool on) { dynamic_cast<CButton*>(v->GetDlgItem(id))->SetCheck(on ? BST_CHECKED : BST_UNCHECKED); }
  // The record index counts from 0, while the entry texts count from 1. In MFC, SetCurSel sends no
  // notification, so CBN_SELCHANGE is sent by hand to make the screen switch records.
  static void ChooseRecord(CWnd* v, int record) {
    auto* combo = dynamic_cast<CComboBox*>(v->GetDlgItem(1201));
    combo->SetCurSel(record);
    v->SendMessage(WM_COMMAND, MAKEWPARAM(1201, CBN_SELCHANGE), static_cast<LPARAM>(combo->m_hWnd));
  }
  static int ShownRecord(CWnd* v) { return dynamic_cast<CComboBox*>(v->GetDlgItem(1201))->GetCurSel(); }
  static int FocusedId() {
    CWnd* f = CWnd::GetFocus();
    return f ? f->GetDlgCtrlID() : 0;
  }
  // Runs `act`, answering every coded box it shows with the next of `buttons`; the boxes' texts.
  std::vector<std::string> AnswerBoxes(std::vector<int> buttons, const std::function<void()>& act) {
    std::vector<std::string> texts;
    // Boxes already answered. The answer is posted, so a box can still be listed at the next tick
    // and would otherwise use up the answer meant for the one after it.
    std::vector<HWND> answered;
    // Owns the timer. It is declared after the two lists and so destroyed before them, which ends
    // the ticks while what the lambda refers to still exists.
    QObject context;
    auto* timer = new QTimer(&context);
    QObject::connect(timer, &QTimer::timeout, [&] {
      for (auto& [serial, h] : app_.anonymousDialogs) {
        auto* box = dynamic_cast<CDlgMessageDialog*>(CWnd::FromHandle(h));
        // A box beyond the number of given answers is left open, so `buttons` must cover every box
        // that `act` waits for.
        if (!box || std::find(answered.begin(), answered.end(), h) != answered.end() || texts.size() >= buttons.size()) continue;
        answered.push_back(h);
        texts.push_back(box->GetText());
        // The text was added just before, so size() - 1 is the index of this box: the first box
        // gets buttons[0]. Posting lets this tick return before the box closes.
        box->PostMessage(WM_COMMAND, static_cast<WPARAM>(buttons[texts.size() - 1]), 0);
        // One box for each tick: the loop does not go on over a dialog list that may change as
        // boxes close.
        return;
      }
    });
    timer->start(10);
    act();
    // Lets messages that are still queued run before the timer goes.
    Pump();
    return texts;
  }
  // The dialog of the showcase screen on top of the modal stack, found while it runs.
  template <typename D>
  static D* TopDialog() {
    // The top dialog is the last in the list. Null means either that none is open or that the top
    // one is of another type, so a polling caller can simply try again.
    const std::vector<HWND> open = CClsModalStack::Instance().OpenDialogs();
    return open.empty() ? nullptr : dynamic_cast<D*>(CWnd::FromHandle(open.back()));
  }
  // Runs `act`, closing the import report it may show; the report's texts (empty without one).
  std::vector<std::string> CloseReport(const std::function<void()>& act, bool* openedCollapsed = nullptr) {
    std::vector<std::string> texts;
    QObject context;
    auto* timer = new QTimer(&context);
    QObject::connect(timer, &QTimer::timeout, [&, timer] {
      if (auto* report = TopDialog<CDlgImportReport>()) {
        // Stopped first, so that a later tick cannot read the same report twice.
        timer->stop();
        // Read before anything in the dialog is touched. Without a report the caller's flag keeps
        // the value it came with.
        if (openedCollapsed) *openedCollapsed = !report->Expanded() && !report->GetDlgItem(CDlgImportReport::kList)->IsWindowVisible();
        auto* list = dynamic_cast<CListBox*>(report->GetDlgItem(CDlgImportReport::kList));
        for (int i = 0; list && i < list->GetCount(); ++i) {
          std::string t;
          list->GetText(i, t);
          texts.push_back(t);
        }
        // Ends the report's modal loop, which lets `act` return. The texts have to be collected
        // before this.
        report->SendMessage(WM_COMMAND, MAKEWPARAM(CDlgImportReport::kOk, BN_CLICKED), 0);
      }
    });
    timer->start(10);
    act();
    return texts;
  }
  std::string File(const std::string& name) const { return (dir_ / name).string(); }
  // Binary mode keeps the line ends exactly as given; the tests tell CR LF from LF alone.
  void WriteFile(const std::string& name, const std::string& bytes) const {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }
  std::string ReadFile(const std::string& name) const {
    std::ifstream in(dir_ / name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Builds the expected report line from the application's own text table, so the tests depend on
  // text numbers and not on wording.
  std::string Line(UINT text, int line) { return app_.GetTextTable().FormatText(text, line); }
  std::string Line(UINT text, int line, int column) { return app_.GetTextTable().FormatText(text, line, column); }
};

// --- records, flags and codecs ---------------------------------------------------------------------
TEST_F(ShowcaseScreen, EditsOfTwoRecordsStayWhileSwitchingAndAreSavedTogether) {
  CViewShowcaseScreen* v = OpenShowcase();
  ASSERT_NE(v, nullptr);
  auto* combo = dynamic_cast<CComboBox*>(v->GetDlgItem(1201));
  ASSERT_EQ(combo->GetCount(), kRecordCount);
  std::string entry;
  combo->GetLBText(2, entry);
  EXPECT_EQ(entry, app_.GetTextTable().FormatText(10290, 3));
  EXPECT_EQ(Text(v, 1202), "1");
  Type(v, 1202, "5");
  ChooseRecord(v, 1);
  EXPECT_EQ(Text(v, 1202), "2") << "the second record is shown";
  Type(v, 1202, "9");
  Type(v, 1205, "4");
  ChooseRecord(v, 0);
  EXPECT_EQ(Text(v, 1202), "5") << "the first record's edit stayed";
  // Switching records keeps the edits in the screen's buffer; the host sees nothing until Apply,
  // which then saves both records in a single write.
  EXPECT_EQ(host_->writes, 0);
  v->SendMessage(WM_COMMAND, IDC_SCREEN_APPLY);
  EXPECT_EQ(host_->writes, 1);
  EXPECT_EQ(Word(kItemRecords, 0), 5);
  EXPECT_EQ(Word(kItemRecords, 16), 9);
  // The typed "4" is filled up with x to the four bytes of the field, at offset 28 in the second
  // record.
  EXPECT_EQ(Bytes(kItemRecords, 28, 4), "4xxx");
  EXPECT_EQ(Word(kItemRecords, 32), 3) << "the record left alone keeps its value";
  EXPECT_EQ(v->SendMessage(WM_SCREEN_QUERYCHANGED), 1) << "unchanged after the save";
}

// A box is compared with the state its stored word gave it, not by whether it was clicked. A
// stored 2 turned off and on again is therefore unchanged and stays 2, while a 2 that showed as
// off and is turned on becomes 1.
TEST_F(ShowcaseScreen, FlagsShowTheirVariantAndKeepAStoredWordUntilTheUserChangesTheBox) {
  // 1203: on only when its word is 1, and kept until changed; 1204: kept until changed.
  struct Case {
    const char* name;
    int control, offset, stored;
    bool shown;
    std::vector<bool> clicks;  // the box set so, in turn
    int written;
    bool changed;
  } cases[] = {
      {"2 shows on and stays 2", 1204, 8, 2, true, {}, 2, false},
      {"2 turned off is 0", 1204, 8, 2, true, {false}, 0, true},
      {"2 turned off and on again is kept", 1204, 8, 2, true, {false, true}, 2, false},
      {"only when 1: 2 shows off and stays 2", 1203, 4, 2, false, {}, 2, false},
      {"only when 1: 2 turned on is 1", 1203, 4, 2, false, {true}, 1, true},
      {"only when 1: 1 shows on, turned off is 0", 1203, 4, 1, true, {false}, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Fills the store afresh, because the case before has saved into it.
    AddShowcaseItems(host_->store);
    SetWord(kItemRecords, c.offset, c.stored);
    CViewShowcaseScreen* v = OpenShowcase();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(Checked(v, c.control), c.shown);
    for (bool on : c.clicks) Check(v, c.control, on);
    EXPECT_EQ(v->SendMessage(WM_SCREEN_QUERYCHANGED), c.changed ? 0 : 1);  // 0 changed, 1 unchanged
    // In the cases without a net click this is the one change on the screen, so the save has
    // something to write while the flag word must come through as it was.
    Type(v, 1202, "7");  // an edit elsewhere: the box still keeps what it keeps
    v->SendMessage(WM_COMMAND, IDC_SCREEN_APPLY);
    EXPECT_EQ(Word(kItemRecords, c.offset), c.written);
    CloseAll();
  }
}

TEST_F(ShowcaseScreen, PaddedDecimalAndOptionalNumbersRoundTripUnderACommaSetting) {
  // Decimal comma and ";" as list separator, set before the screen opens and formats its fields.
  // The amount is kept in hundredths: 1050 shows as "10,50", and "12,5" is stored as 1250.
  SetUserSeparators(',', ";");
  CViewShowcaseScreen* v = OpenShowcase();
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(Text(v, 1205), "7xxx") << "a padded code shows as stored";
  EXPECT_EQ(Text(v, 1206), "10,50");
  EXPECT_EQ(Text(v, 1207), "") << "-1 is not set";
  Type(v, 1205, "12");
  Type(v, 1206, "12,5");
  Type(v, 1207, "7");
  v->SendMessage(WM_COMMAND, IDC_SCREEN_APPLY);
  EXPECT_EQ(Bytes(kItemRecords, 12, 4), "12xx") << "written back padded";
  EXPECT_EQ(Text(v, 1205), "12xx") << "and shown so after the save";
  EXPECT_EQ(Word(kItemAmounts, 0), 1250);
  EXPECT_EQ(Word(kItemAmounts, 4), 7);
  // Both fields emptied take the way back: the code becomes zero bytes without any x padding, and
  // the optional number returns to -1, the value that showed as empty.
  Type(v, 1205, "");
  Type(v, 1207, "");
  v->SendMessage(WM_COMMAND, IDC_SCREEN_APPLY);
  EXPECT_EQ(Bytes(kItemRecords, 12, 4), std::string(4, '\0')) << "an empty code is zero bytes";
  EXPECT_EQ(Word(kItemAmounts, 4), -1);
}

// --- rules, commit -------------------------------------------------------------------------------
TEST_F(ShowcaseScreen, ARuleFailingOnARecordNotShownReportsTheFlowsCodeAndShowsThatRecord) {
  struct Case {
    const char* name;
    int command;
    std::vector<int> buttons;  // the boxes' answers: Cancel first asks whether to save
    const char* code;
    bool stays;
  } cases[] = {
      {"OK", IDC_SCREEN_OK, {1007}, "01209511", true},
      {"Apply", IDC_SCREEN_APPLY, {1007}, "01209512", true},
      {"Cancel, Yes", IDC_SCREEN_CANCEL, {1007, 1007}, "01209513", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one host, so the count of writes starts again for each.
    host_->writes = 0;
    CViewShowcaseScreen* v = OpenShowcase();
    ASSERT_NE(v, nullptr);
    // Puts 25, which the field's rule rejects, into the third record and then goes back to the
    // first. The failing value is in the buffer but not on the screen when the command runs.
    ChooseRecord(v, 2);
    Type(v, 1202, "25");
    ChooseRecord(v, 0);
    const std::vector<std::string> boxes = AnswerBoxes(c.buttons, [&] { v->SendMessage(WM_COMMAND, c.command); });
    ASSERT_EQ(boxes.size(), c.buttons.size());
    // The last box is the one with the rule's code. On Cancel the question whether to save comes
    // before it, which is why that case has two answers.
    EXPECT_NE(boxes.back().find(c.code), std::string::npos) << boxes.back();
    EXPECT_NE(boxes.back().find(app_.GetTextTable().GetText(10262)), std::string::npos);
    EXPECT_EQ(host_->writes, 0);
    // Gives a close that was merely queued the time to run, so that the check below would notice
    // it.
    Pump(60);
    ASSERT_EQ(CWnd::FromHandle(host_->windows.FindScreen(kShowcaseScreenId)), v) << "the screen stays";
    EXPECT_EQ(ShownRecord(v), 2) << "the failing record is shown";
    EXPECT_EQ(Text(v, 1202), "25");
    EXPECT_EQ(FocusedId(), 1202);
    CloseAll();
  }
}

TEST_F(ShowcaseScreen, AScreenCanRefuseTheCommitOfASaveThatWentThrough) {
  CViewShowcaseScreen* v = OpenShowcase();
  ASSERT_NE(v, nullptr);
  Type(v, 1202, "4");
  // The commit message returns 0 when the screen accepts and 1 when it refuses. The refusal comes
  // after the save, so the second value is in the store and both writes count.
  EXPECT_EQ(v->SendMessage(WM_SCREEN_COMMIT, 2), 0);
  v->refuseCommit = true;
  Type(v, 1202, "6");
  EXPECT_EQ(v->SendMessage(WM_SCREEN_COMMIT, 2), 1) << "refused";
  EXPECT_EQ(Word(kItemRecords, 0), 6) << "though saved";
  EXPECT_EQ(host_->writes, 2);
}

// --- the copy-to dialog ----------------------------------------------------------------------------
TEST_F(ShowcaseScreen, TheCopyDialogCopiesTheChosenRecordIntoTheBufferOnly) {
  CViewShowcaseScreen* v = OpenShowcase();
  ASSERT_NE(v, nullptr);
  ChooseRecord(v, 2);
  Type(v, 1202, "15");  // an edit the copy takes along
  std::vector<std::string> targets;
  // Starts as true, so the check below fails if the timer never finds the dialog.
  bool okBeforeNext = true;
  QObject context;
  // Must be set up before CopyRecords, which does not return until the dialog has closed.
  QTimer::singleShot(50, &context, [&] {
    auto* d = TopDialog<CDlgCopyTo>();
    if (!d) return;
    auto* list = dynamic_cast<CListBox*>(d->GetDlgItem(1302));
    okBeforeNext = d->GetDlgItem(IDOK)->IsWindowVisible();
    // The same list serves both steps: here it picks the source, the third record, and after Next
    // it offers the targets.
    list->SetCurSel(2);
    d->SendMessage(WM_COMMAND, MAKEWPARAM(1302, LBN_SELCHANGE), 0);
    d->SendMessage(WM_COMMAND, MAKEWPARAM(1304, BN_CLICKED), 0);  // Next
    // The source is no target of its own copy, so two of the three records are left.
    for (int i = 0; i < list->GetCount(); ++i) {
      std::string t;
      list->GetText(i, t);
      targets.push_back(t);
    }
    // An index of -1 selects all entries of a multiple-selection list box.
    list->SetSel(-1, TRUE);
    d->SendMessage(WM_COMMAND, MAKEWPARAM(1302, LBN_SELCHANGE), 0);
    d->SendMessage(WM_COMMAND, IDOK, 0);
  });
  v->CopyRecords();
  EXPECT_FALSE(okBeforeNext) << "the first step goes on with Next";
  EXPECT_EQ(targets, (std::vector<std::string>{app_.GetTextTable().FormatText(10290, 1), app_.GetTextTable().FormatText(10290, 2)}));
  EXPECT_EQ(host_->writes, 0) << "nothing is written before Apply";
  EXPECT_EQ(Text(v, 1202), "15");
  ChooseRecord(v, 0);
  EXPECT_EQ(Text(v, 1202), "15") << "the copy is shown";
  v->SendMessage(WM_COMMAND, IDC_SCREEN_APPLY);
  // The source has 15 as well, since its edit was in the buffer and is saved along with the
  // copies.
  for (int r = 0; r < kRecordCount; ++r) EXPECT_EQ(Word(kItemRecords, 16 * r), 15) << r;
}

// --- the table file --------------------------------------------------------------------------------
TEST_F(ShowcaseScreen, AnExportedTableImportsBackUnchangedWithItsHeadingsAndLineEnds) {
  CViewShowcaseScreen* v = OpenShowcase();
  ASSERT_NE(v, nullptr);
  CGridCtrlEx* grid = v->GetGrid(100);
  // Has to be written as "A, ""B""": the field is put in quotes because it contains the separator,
  // and each quote inside it is doubled.
  grid->SetItemText(2, 1, "A, \"B\"");  // the separator and quotes inside a field
  ASSERT_TRUE(v->ExportTable(File("t.csv")));
  const std::string file = ReadFile("t.csv");
  const std::string detail = app_.GetTextTable().GetText(10540);
  // The extra 4 characters are the apostrophe and blank in front of the heading and the CR LF
  // after it.
  EXPECT_EQ(file.substr(0, detail.size() + 4), "' " + detail + "\r\n");
  EXPECT_NE(file.find("\r\n2,\"A, \"\"B\"\"\",102\r\n"), std::string::npos) << file;
  std::string folder;
  CClsRegistry reg;
  ASSERT_EQ(reg.Open(HKEY_CURRENT_USER, CCsvTable::FolderKey(), 0), ERROR_SUCCESS);
  reg.GetString("ShowcasePathName", folder);
  EXPECT_EQ(folder, dir_.string() + "/") << "the folder is remembered";

  // Two cells are changed after the export, so the import has to bring the old values back; an
  // import that did nothing would fail here.
  grid->SetItemText(2, 1, "other");
  grid->SetItemText(5, 2, "9");
  const std::vector<std::string> report = CloseReport([&] { EXPECT_TRUE(v->ImportTable(File("t.csv"))); });
  EXPECT_TRUE(report.empty());
  EXPECT_EQ(grid->GetItemText(2, 1), "A, \"B\"");
  EXPECT_EQ(grid->GetItemText(5, 2), "105");
  EXPECT_EQ(host_->writes, 0) << "an import only fills the grid";

  // Under a ";" list separator the fields are separated so.
  SetUserSeparators(',', ";");
  ASSERT_TRUE(v->ExportTable(File("semi.csv")));
  EXPECT_NE(ReadFile("semi.csv").find("\r\n3;Row 3;103\r\n"), std::string::npos);
}

// The last folder is kept for each access level and each kind of table file: a file taken at
// one level or of one kind leaves the folder of the others as it was.
TEST_F(ShowcaseScreen, TheLastFolderIsKeptPerAccessLevelAndPerKindOfFile) {
  CViewShowcaseScreen* v = OpenShowcase();
  ASSERT_NE(v, nullptr);
  const SCsvFileSpec showcase = {.folderValue = "ShowcasePathName"};
  const SCsvFileSpec other = {.folderValue = "OtherTablePathName"};
  CCsvTable showcaseFiles(*v, showcase), otherFiles(*v, other);
  // Taken before any export, so this is the folder given when none has been remembered yet.
  const std::string documents = showcaseFiles.RememberedFolder();
  std::filesystem::create_directories(dir_ / "installer");
  std::filesystem::create_directories(dir_ / "user");
  // The level is looked up at the time of each call, so one CCsvTable object gives different
  // folders as the level changes.
  app_.level = 1;
  ASSERT_TRUE(v->ExportTable((dir_ / "installer" / "t.csv").string()));
  app_.level = 2;
  EXPECT_EQ(showcaseFiles.RememberedFolder(), documents) << "the user's level has a folder of its own";
  ASSERT_TRUE(v->ExportTable((dir_ / "user" / "t.csv").string()));
  struct Case {
    int level;
    const CCsvTable& files;
    std::string folder;
  } cases[] = {{1, showcaseFiles, (dir_ / "installer").string() + "/"},
               {2, showcaseFiles, (dir_ / "user").string() + "/"},
               {1, otherFiles, documents},
               {2, otherFiles, documents}};
  for (const Case& c : cases) {
    app_.level = c.level;
    EXPECT_EQ(c.files.RememberedFolder(), c.folder) << "level " << c.level;
  }
  app_.level = 1;
}

TEST_F(ShowcaseScreen, BadLinesAndFieldsAreReportedWithTheirLinesWhileTheRestIsTaken) {
  // Well over the 4096 characters that the report names as the limit for a line.
  const std::string longLine = "4," + std::string(5000, 'n') + ",1";
  WriteFile("bad.csv",
            "' heading\r\n"             // 1: a comment, counted
            "9,Nine,1\r\n"              // 2: no such row
            "x,Ex,1\r\n"                // 3: not a number
            "1,Longer than eight,12\r\n"  // 4: name cut
            "1,Again,13\r\n"            // 5: row 1 again
            "2,Two,1a2\r\n"             // 6: a letter removed from the code
            "3,Three,123456\r\n"        // 7: code cut
            + longLine + "\r\n"          // 8: too long a line
            "5,Five\n");                // 9: LF alone, no code
  CViewShowcaseScreen* v = OpenShowcase();
  ASSERT_NE(v, nullptr);
  bool collapsed = false;
  const std::vector<std::string> report = CloseReport([&] { EXPECT_TRUE(v->ImportTable(File("bad.csv"))); }, &collapsed);
  EXPECT_TRUE(collapsed) << "the report opens with its list hidden";
  const std::vector<std::string> expected = {
      Line(11295, 2), Line(11295, 3), Line(11247, 4, 2), Line(11295, 5), Line(11248, 6, 3), Line(11247, 7, 3),
      app_.GetTextTable().FormatText(11246, 8, 4096),
  };
  EXPECT_EQ(report, expected);
  // Column 0 means that the problem concerns the whole line. Otherwise columns count from 1, with
  // the row number as the first, so 2 is the name and 3 the code.
  std::vector<std::pair<int, int>> places;
  for (const SCsvProblem& p : v->ImportProblems()) places.push_back({p.line, p.column});
  EXPECT_EQ(places, (std::vector<std::pair<int, int>>{{2, 0}, {3, 0}, {4, 2}, {5, 0}, {6, 3}, {7, 3}, {8, 0}}));
  CGridCtrlEx* grid = v->GetGrid(100);
  // Cut or cleaned fields are still taken: the name keeps 8 characters, "1a2" becomes "12" and
  // "123456" becomes "1234". Row 4 keeps its old contents because its line was dropped as a whole,
  // while row 5 loses its code to the missing field.
  const std::vector<std::pair<std::string, std::string>> rows = {
      {"Longer t", "12"}, {"Two", "12"}, {"Three", "1234"}, {"Row 4", "104"}, {"Five", ""}};
  for (int r = 1; r <= kTableRows; ++r) {
    EXPECT_EQ(grid->GetItemText(r, 1), rows[static_cast<std::size_t>(r - 1)].first) << r;
    EXPECT_EQ(grid->GetItemText(r, 2), rows[static_cast<std::size_t>(r - 1)].second) << r;
  }
  EXPECT_EQ(v->SendMessage(WM_SCREEN_QUERYCHANGED), 0) << "changed";
  EXPECT_EQ(host_->writes, 0);
}

TEST_F(ShowcaseScreen, AHugeOneLineFileIsRefusedWithoutBeingReadWhole) {
  {
    std::ofstream out(dir_ / "huge.csv", std::ios::binary);
    out << "1,";
  }
  // The stream is closed by the block above, so "1," is in the file before it is made longer. The
  // added bytes are zeros, so no line end ever comes.
  std::filesystem::resize_file(dir_ / "huge.csv", 100u << 20);  // 100 MB without a line end
  CViewShowcaseScreen* v = OpenShowcase();
  ASSERT_NE(v, nullptr);
  const auto start = std::chrono::steady_clock::now();
  bool imported = true;
  // Unlike a single overlong line in an otherwise readable file, this ends the import with a coded
  // box, and no row is taken.
  const std::vector<std::string> boxes = AnswerBoxes({1007}, [&] { imported = v->ImportTable(File("huge.csv")); });
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_FALSE(imported);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find(app_.GetTextTable().GetText(10263)), std::string::npos);
  EXPECT_NE(boxes[0].find("01209532"), std::string::npos) << boxes[0];
  // The measured time includes showing and answering the box, so the limit is generous.
  EXPECT_LT(took, std::chrono::seconds(5));
  EXPECT_EQ(v->GetGrid(100)->GetItemText(1, 1), "Row 1");
  EXPECT_EQ(v->SendMessage(WM_SCREEN_QUERYCHANGED), 1) << "unchanged";
}

TEST_F(ShowcaseScreen, AFullDiskOrAMissingFileReportsItsCodeAndLeavesTheOldFile) {
  WriteFile("old.csv", "old contents");
  CViewShowcaseScreen* v = OpenShowcase();
  ASSERT_NE(v, nullptr);
  // Switched off once the screen is open, so it is the export that meets the full disk. The export
  // has to fail before it touches the file it would replace.
  SetCheckDiskSize(false);
  std::vector<std::string> boxes = AnswerBoxes({1007}, [&] { EXPECT_FALSE(v->ExportTable(File("old.csv"))); });
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find(app_.GetTextTable().GetText(10264)), std::string::npos);
  EXPECT_NE(boxes[0].find("01209533"), std::string::npos) << boxes[0];
  EXPECT_EQ(ReadFile("old.csv"), "old contents");
  // Back on before the import, so that the missing file is the one thing wrong there.
  SetCheckDiskSize(true);

  boxes = AnswerBoxes({1007}, [&] { EXPECT_FALSE(v->ImportTable(File("missing.csv"))); });
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find(app_.GetTextTable().GetText(10262)), std::string::npos);
  EXPECT_NE(boxes[0].find("01209531"), std::string::npos) << boxes[0];
}

// --- the import report -----------------------------------------------------------------------------
TEST_F(ShowcaseScreen, TheReportOpensCollapsedAndItsButtonTogglesTheListOnEnterToo) {
  CDlgImportReport report;
  report.SetProblems({"one problem"});
  std::vector<int> heights;
  std::vector<bool> listShown;
  bool stillOpen = false;
  QObject context;
  // Set before Run, which blocks until the dialog ends; all the looks at the dialog happen inside
  // its loop.
  QTimer::singleShot(30, &context, [&] {
    auto* d = TopDialog<CDlgImportReport>();
    if (!d) return;
    auto look = [&] {
      RECT r{};
      d->GetWindowRect(&r);
      heights.push_back(r.bottom - r.top);
      listShown.push_back(d->GetDlgItem(CDlgImportReport::kList)->IsWindowVisible() != FALSE);
    };
    look();
    MSG enter{};
    enter.message = WM_KEYDOWN;
    enter.wParam = VK_RETURN;
    enter.hwnd = d->GetDlgItem(CDlgImportReport::kDetails)->m_hWnd;
    // The key is handed to PreTranslateMessage with the details button as its target, the place
    // where a dialog would otherwise turn Enter into its default button. The first Enter opens the
    // list, the second hides it again.
    d->PreTranslateMessage(&enter);
    look();
    auto* list = dynamic_cast<CListBox*>(d->GetDlgItem(CDlgImportReport::kList));
    EXPECT_EQ(list->GetCount(), 1);
    d->PreTranslateMessage(&enter);
    look();
    // Read before OK is clicked, while the dialog can still be asked.
    stillOpen = d->m_hWnd != 0 && d->IsWindowVisible();
    d->SendMessage(WM_COMMAND, MAKEWPARAM(CDlgImportReport::kOk, BN_CLICKED), 0);
  });
  EXPECT_EQ(CClsModalStack::Instance().Run(report, 0, 0), IDOK);
  // Stops here if the timer found no dialog, because the checks below index into the three
  // heights.
  ASSERT_EQ(heights.size(), 3u);
  EXPECT_EQ(listShown, (std::vector<bool>{false, true, false}));
  EXPECT_GT(heights[1], heights[0]);
  EXPECT_EQ(heights[2], heights[0]) << "twice brings back the size it opened with";
  EXPECT_TRUE(stillOpen) << "Enter on the button does not close the dialog";
}

}  // namespace
