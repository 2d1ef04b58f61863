// The system speed dial screen and its CSV files: the five pages with their entry labels; the
// dial-string check on OK, Apply and Cancel-Yes (a character outside the set, the first
// character, a bracket left open) with its codes, page and focus, and the pairs it writes; the
// export and the import of the entries (a round trip that changes nothing, each bad field with
// its report line, a file with every fault, the list separator in force), a 100 MB file refused
// and a full disk that leaves the old file.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "console/core/AppTexts.h"
#include "console/core/ClsRegistry.h"
#include "console/core/CsvString.h"
#include "console/screens/coline/ViewSpeedDial.h"
#include "console/shell/DlgImportReport.h"
#include "tests/console/screens/coline/ColineFixture.h"

namespace {

using V = CViewSpeedDial;

// Runs the speed dial screen against a fake host whose store holds the dial strings and names as
// two items of fixed-width entries. Tests edit cells or import a file, which changes the grids
// alone, and then save, which checks the strings and writes the store. Message boxes and the
// import report are modal and block the call that shows them, so timers started beforehand answer
// them. Registry values and files live in the test's own folder, and the disk-space outcome is
// steered by a registry value.
class SpeedDial : public colinetest::ColineFixture {
 protected:
  void SetUp() override {
    ColineFixture::SetUp();
    // Must precede SetCheckDiskSize, whose key would otherwise be written outside the test's
    // folder.
    setenv("VRLM_REGISTRY_DIR", (dir_ / "registry").c_str(), 1);
    SetCheckDiskSize(true);
    // One hundred entries of 32 bytes for the dial strings, and below it one hundred of 16 bytes
    // for the names.
    Item(V::kItemDials, 3200);
    Item(V::kItemNames, 1600);
    PutEntry(5, "Office", "0755");
    PutEntry(45, "Smith, J.", "9P123[45]");
    PutEntry(99, "Say \"hi\"", "*#1");
  }
  void TearDown() override {
    // The separator and the environment variable are not fixture members, so they are reset here
    // lest the ; of the export test reach tests whose files use commas.
    SetUserSeparators(0, "");
    ColineFixture::TearDown();
    unsetenv("VRLM_REGISTRY_DIR");
  }
  // Passing false deletes the whole program key, not just this value, so anything else a test
  // keeps under it goes too.
  static void SetCheckDiskSize(bool enough) {
    CClsRegistry reg;
    ASSERT_EQ(reg.Open(HKEY_LOCAL_MACHINE, kProgramKey, 1), ERROR_SUCCESS);
    if (enough)
      reg.SetDword("CheckDiskSize", 1);
    else
      RegDeleteTree(HKEY_LOCAL_MACHINE, kProgramKey);
  }
  // Entry 45 puts its name at byte 720 and its dial string at byte 1440. Just the text's own bytes
  // are copied: a longer text than the field runs into the next entry, and a shorter one over an
  // old one leaves the old tail.
  void PutEntry(int entry, const std::string& name, const std::string& dial) {
    PutText(V::kItemNames, entry * V::kNameBytes, name);
    PutText(V::kItemDials, entry * V::kDialBytes, dial);
  }
  V* Open() { return OpenAs<V>(V::kScreenId, 0); }
  // Each page has its own grid of twenty entries under a heading row, so entry 45 is row 6 of the
  // third page.
  static std::string Cell(V* v, int entry, int col) { return v->GetGrid(V::GridOf(entry))->GetItemText(V::RowOf(entry), col); }
  static void SetCell(V* v, int entry, int col, const std::string& text) {
    v->GetGrid(V::GridOf(entry))->SetItemText(V::RowOf(entry), col, text);
  }
  std::string File(const std::string& name) const { return (dir_ / name).string(); }
  void WriteFile(const std::string& name, const std::string& bytes) const {
    std::ofstream out(dir_ / name, std::ios::binary);
    out << bytes;
  }
  std::string ReadFile(const std::string& name) const {
    std::ifstream in(dir_ / name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::string Line(UINT text, int line) { return AppFormat(text, line); }
  // Imports, closing the report when one opens; the report's lines.
  std::vector<std::string> Import(V* v, const std::string& name, bool* ok = nullptr) {
    std::vector<std::string> lines;
    QObject context;
    auto* timer = new QTimer(&context);
    // ImportFrom does not return while the report is open, so the report is found and closed from
    // this timer. When no report opens, the list stays empty and the timer goes with its context.
    QObject::connect(timer, &QTimer::timeout, [&, timer] {
      std::vector<int> keys;
      std::vector<HWND> dialogs;
      host_->windows.GetOpenDialogs(keys, dialogs);
      for (std::size_t i = 0; i < keys.size(); ++i) {
        auto* d = dynamic_cast<CDlgImportReport*>(CWnd::FromHandle(dialogs[i]));
        if (!d || !d->IsModal() || keys[i] != V::kScreenId) continue;
        // Stopped first, so that no later tick handles the same report again while it is closing.
        timer->stop();
        lines = d->Problems();
        // Posted, not sent, so this callback returns before the dialog ends; the problems are
        // copied out above while it still exists.
        d->PostMessage(WM_COMMAND, CDlgImportReport::kOk, 0);
        return;
      }
    });
    timer->start(10);
    const bool imported = v->ImportFrom(File(name));
    if (ok) *ok = imported;
    return lines;
  }
};

TEST_F(SpeedDial, FivePagesOfTwentyEntries) {
  V* v = Open();
  ASSERT_NE(v, nullptr);
  EXPECT_TRUE(v->CheckBindings().empty()) << testing::PrintToString(v->CheckBindings());
  EXPECT_EQ(v->GetGrid(100)->GetItemText(1, 0), "00");
  EXPECT_EQ(v->GetGrid(100)->GetItemText(20, 0), "19");
  EXPECT_EQ(v->GetGrid(104)->GetItemText(1, 0), "80");
  EXPECT_EQ(v->GetGrid(104)->GetItemText(20, 0), "99");
  EXPECT_EQ(Cell(v, 5, 1), "Office");
  EXPECT_EQ(Cell(v, 45, 2), "9P123[45]");
  EXPECT_TRUE(v->GetGrid(100)->IsWindowVisible());
  EXPECT_FALSE(v->GetGrid(102)->IsWindowVisible());
  // The answer is 1 with nothing changed, 0 with changes to save and -1 when the entries fail
  // their check, as the later tests show.
  EXPECT_EQ(v->SendMessage(WM_SCREEN_QUERYCHANGED), 1);
  // A name's trailing blanks are not kept.
  SetCell(v, 7, 1, "Desk  ");
  Apply(v);
  Pump();
  EXPECT_EQ(TextAt(V::kItemNames, 7 * 16, 16), "Desk");
  EXPECT_EQ(host_->store.at(V::kItemNames)[7 * 16 + 4], 0);
}

// Three faults are tried with each of three buttons. In the code, the seventh digit follows the
// button (0 for 1007, 1 for 1008, 2 for 1006) and the last the fault: F for a character outside
// the set, 1 for a bad first character, 2 for an open bracket.
TEST_F(SpeedDial, DialStringsAreCheckedAndTheirPairsWritten) {
  struct Case {
    int entry;
    const char* dial;
    int button;
    UINT text;
    const char* code;
  };
  const Case cases[] = {
      {45, "12 3", 1007, 11249, "0120920F"}, {3, "-12", 1007, 11299, "01209201"}, {7, "12S34", 1007, 11298, "01209202"},
      {61, "1a", 1008, 11249, "0120921F"},  {62, "s1", 1008, 11299, "01209211"},  {63, "1[2", 1008, 11298, "01209212"},
      {80, "P%", 1006, 11249, "0120922F"},  {99, "]", 1006, 11299, "01209221"},   {20, "1s", 1006, 11298, "01209222"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dial);
    V* v = Open();
    ASSERT_NE(v, nullptr);
    SetCell(v, c.entry, 2, c.dial);
    // Entry 99 is left out because a bad entry 95 would come before it and be reported in its
    // place.
    if (c.entry < 95) SetCell(v, 95, 2, "-1");  // a second error on a later page is not the one reported
    // Button 1008 asks its question first, so it needs two answers; the error is the last box in
    // both cases.
    const std::vector<std::string> boxes =
        AnswerBoxes(c.button == 1008 ? std::vector<int>{1007, 1007} : std::vector<int>{1007}, [&] { v->SendMessage(WM_COMMAND, c.button); });
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().rfind(Text(c.text), 0), 0u) << boxes.back();
    EXPECT_EQ(Code(boxes.back()), c.code);
    Pump();
    EXPECT_EQ(v->CurrentTab(), c.entry / 20);
    const CCellID focus = v->GetGrid(V::GridOf(c.entry))->GetFocusCell();
    EXPECT_EQ(focus.row, V::RowOf(c.entry));
    EXPECT_EQ(focus.col, 2);
    EXPECT_EQ(host_->writes, 0);
    EXPECT_EQ(v->SendMessage(WM_SCREEN_QUERYCHANGED), -1);
    CloseAll();
  }
  V* v = Open();
  ASSERT_NE(v, nullptr);
  // S in either case stands for a bracket, opening and closing in turn: 12s34S5 is stored as
  // 12[34]5.
  SetCell(v, 8, 2, "12s34S5");
  Ok(v);
  ASSERT_TRUE(Closed(V::kScreenId));
  EXPECT_EQ(TextAt(V::kItemDials, 8 * 32, 32), "12[34]5");
}

TEST_F(SpeedDial, ExportThenImportChangesNothing) {
  // With ; in force the comma in "Smith, J." needs no quotes, while the quotes in entry 99 are
  // still doubled and enclosed.
  SetUserSeparators(0, ";");
  V* v = Open();
  ASSERT_NE(v, nullptr);
  ASSERT_TRUE(v->ExportTo(File("sd.csv")));
  const std::string file = ReadFile("sd.csv");
  // An empty entry is exported too, as 11 characters with its line end, so three of them make 33.
  EXPECT_EQ(file.substr(0, 33), "00;;Dial=\r\n01;;Dial=\r\n02;;Dial=\r\n");
  EXPECT_NE(file.find("\r\n05;Office;Dial=0755\r\n"), std::string::npos);
  EXPECT_NE(file.find("\r\n45;Smith, J.;Dial=9P123[45]\r\n"), std::string::npos);
  EXPECT_NE(file.find("\r\n99;\"Say \"\"hi\"\"\";Dial=*#1\r\n"), std::string::npos);
  EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 100);
  std::string folder;
  CClsRegistry reg;
  ASSERT_EQ(reg.Open(HKEY_CURRENT_USER, CCsvTable::FolderKey(), 0), ERROR_SUCCESS);
  reg.GetString("SpeedDialPathName", folder);
  EXPECT_EQ(folder, dir_.string() + "/");

  // Two entries are spoilt first, so the import has to restore them and cannot pass by doing
  // nothing.
  SetCell(v, 5, 1, "changed");
  SetCell(v, 45, 2, "1");
  EXPECT_TRUE(Import(v, "sd.csv").empty());
  EXPECT_EQ(Cell(v, 5, 1), "Office");
  EXPECT_EQ(Cell(v, 45, 2), "9P123[45]");
  EXPECT_EQ(host_->writes, 0) << "an import changes only the grids";
  EXPECT_EQ(v->SendMessage(WM_SCREEN_QUERYCHANGED), 1);
}

TEST_F(SpeedDial, EachBadFieldHasItsReportLine) {
  struct Case {
    const char* line;
    std::vector<UINT> texts;
    int entry;  // -1: the line is refused
    const char* name;
    const char* dial;
  };
  // Faults are mended where possible: a name of 20 letters is cut to 16 and a dial string of 33
  // digits to 32, while a bad first character or an open bracket empties the dial string. Leading
  // zeros and a missing or lower-case Dial= are accepted without a report, but a blank before the
  // number refuses the line.
  const Case cases[] = {
      {"100,x,Dial=1", {11290}, -1, "", ""},
      {"ab,x,Dial=1", {11290}, -1, "", ""},
      {"", {11290}, -1, "", ""},
      {" 7,x,Dial=1", {11290}, -1, "", ""},
      {"007,Seven,Dial=7", {}, 7, "Seven", "7"},
      {"5,Five,123", {}, 5, "Five", "123"},
      {"12,Twelve,Dial=1s2s3", {}, 12, "Twelve", "1[2]3"},
      {"13,Thirteen,Dial=s12", {11297}, 13, "Thirteen", ""},
      {"14,ABCDEFGHIJKLMNOPQRST,Dial=1", {11291}, 14, "ABCDEFGHIJKLMNOP", "1"},
      {"15,x,Dial=123456789012345678901234567890123", {11292}, 15, "x", "12345678901234567890123456789012"},
      {"16,x,Dial=1 2-3", {11294}, 16, "x", "12-3"},
      {"17,x,Dial=1S2", {11296}, 17, "x", ""},
      {"18,Tab\tname  ,dial=9", {11293}, 18, "Tabname", "9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    WriteFile("one.csv", std::string("20,First,Dial=2\r\n") + c.line + "\r\n");
    V* v = Open();
    ASSERT_NE(v, nullptr);
    std::vector<std::string> expected;
    for (UINT t : c.texts) expected.push_back(Line(t, 2));
    EXPECT_EQ(Import(v, "one.csv"), expected);
    EXPECT_EQ(Cell(v, 20, 1), "First");
    if (c.entry >= 0) {
      EXPECT_EQ(Cell(v, c.entry, 1), c.name);
      EXPECT_EQ(Cell(v, c.entry, 2), c.dial);
    }
    CloseAll();
  }
}

TEST_F(SpeedDial, AFileWithEveryFaultReportsThemInLineOrder) {
  WriteFile("bad.csv",
            "05,Five,Dial=5\r\n"
            "05,Again,Dial=6\r\n"  // 2: the entry again
            "x,No,Dial=1\r\n"      // 3
            "21,ABCDEFGHIJKLMNOPQ,Dial=-1\r\n"  // 4: name cut, bad first
            "22,\t,Dial=1234567890123456789012345678901234\r\n"  // 5: removed, too long
            + std::string(5000, '9') + "\r\n"  // 6: too long a line
            "24,Open,Dial=1S2\r\n"              // 7: a bracket left open
            "23,Last,Dial=#a\n");              // 8: LF alone, a letter removed
  V* v = Open();
  ASSERT_NE(v, nullptr);
  const std::vector<std::string> report = Import(v, "bad.csv");
  const std::vector<std::string> expected = {
      Line(11290, 2), Line(11290, 3), Line(11291, 4), Line(11297, 4), Line(11293, 5), Line(11292, 5),
      AppFormat(11246, 6, 4096), Line(11296, 7), Line(11294, 8)};
  EXPECT_EQ(report, expected);
  // The first line for an entry wins; the repeated one is reported and dropped.
  EXPECT_EQ(Cell(v, 5, 1), "Five");
  EXPECT_EQ(Cell(v, 21, 2), "");
  EXPECT_EQ(Cell(v, 23, 2), "#");
  EXPECT_EQ(v->SendMessage(WM_SCREEN_QUERYCHANGED), 0);
}

TEST_F(SpeedDial, AHugeFileIsRefusedWithoutBeingRead) {
  {
    // The inner block closes the stream, so the three bytes are on disk before the file is
    // stretched.
    std::ofstream out(dir_ / "huge.csv", std::ios::binary);
    out << "01,";
  }
  std::filesystem::resize_file(dir_ / "huge.csv", 100u << 20);
  V* v = Open();
  ASSERT_NE(v, nullptr);
  const auto start = std::chrono::steady_clock::now();
  // Starts true so that the false expected below can only come from ImportFrom.
  bool imported = true;
  const std::vector<std::string> boxes = AnswerBoxes({1007}, [&] { Import(v, "huge.csv", &imported); });
  // A generous bound for a refusal, there to catch an import that works through all 104,857,600
  // bytes.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_FALSE(imported);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].rfind(Text(10263), 0), 0u);
  EXPECT_EQ(Code(boxes[0]), "01089232");
  EXPECT_EQ(v->SendMessage(WM_SCREEN_QUERYCHANGED), 1);
}

TEST_F(SpeedDial, AFullDiskOrAnUnopenedFileSaysSoAndLeavesTheOldFile) {
  WriteFile("old.csv", "old contents");
  V* v = Open();
  ASSERT_NE(v, nullptr);
  SetCheckDiskSize(false);
  std::vector<std::string> boxes = AnswerBoxes({1007}, [&] { EXPECT_FALSE(v->ExportTo(File("old.csv"))); });
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].rfind(Text(10264), 0), 0u);
  EXPECT_EQ(Code(boxes[0]), "01069243");
  EXPECT_EQ(ReadFile("old.csv"), "old contents");
  // A refused export must not leave an empty new file behind either.
  boxes = AnswerBoxes({1007}, [&] { EXPECT_FALSE(v->ExportTo(File("new.csv"))); });
  EXPECT_FALSE(std::filesystem::exists(dir_ / "new.csv"));
  // Space is granted again so that the next failure comes from opening the file, not from the disk
  // check.
  SetCheckDiskSize(true);
  boxes = AnswerBoxes({1007}, [&] { EXPECT_FALSE(v->ExportTo(File("no/such/folder.csv"))); });
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].rfind(Text(10262), 0), 0u);
  // Only the last four digits are compared: 924x comes from an export and 923x from an import,
  // with 1 at the end for a file that did not open.
  EXPECT_EQ(Code(boxes[0]).substr(4), "9241");
  boxes = AnswerBoxes({1007}, [&] { Import(v, "missing.csv"); });
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].rfind(Text(10262), 0), 0u);
  EXPECT_EQ(Code(boxes[0]).substr(4), "9231");
}

}  // namespace
