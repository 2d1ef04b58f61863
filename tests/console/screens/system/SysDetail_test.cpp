// The system detail screen: every item into its list or check box and back, only the first two
// flags of the DTMF receiver item edited, the busy-out controls by data version, the busy-out
// time digits, and the rows the model variants hide and close up.
#include "console/screens/system/ViewSysDetail.h"
#include "tests/console/screens/system/SystemScreenFixture.h"

using namespace systest;

namespace {

// The one item here with several flags: 24 bytes, four for each flag. The screen edits those at
// offsets 0 and 4; the fixture sets the ones at 8 and 20 so that a save that loses them is
// noticed.
constexpr DWORD kDtmf = 0x1000006B;
constexpr DWORD kBusy = CViewSysDetail::kItemBusyOut;
constexpr DWORD kBusyTime = CViewSysDetail::kItemBusyOutTime;

// Ties a control to the four bytes it edits. The same rows seed the store, check the loaded screen
// and check the saved values.
struct Field {
  DWORD item;
  int offset;
  int control;
  DWORD stored;
  // True for a list, where the stored number is the index selected; false for a check box, where
  // it is the check state.
  bool list;
};
// The 22 rows cover 21 items, as the DTMF item appears twice with different offsets. A new row is
// seeded and checked without further code, but it also changes the buffer size expected further
// down.
constexpr Field kFields[] = {
    {0x10000073, 0, 1041, 2, true}, {0x10000080, 0, 1042, 1, true}, {0x1000006A, 0, 1079, 1, false},
    {0x10000075, 0, 1080, 0, false}, {0x1000006C, 0, 1081, 1, false}, {0x1000006E, 0, 1043, 1, true},
    {0x1000006D, 0, 1084, 1, false}, {0x100003C8, 0, 1085, 0, false}, {0x10000068, 0, 1044, 1, true},
    {0x10000078, 0, 1045, 2, true}, {0x10000074, 0, 1046, 0, true}, {0x10000069, 0, 1091, 1, false},
    {0x10000005, 0, 1047, 1, true}, {0x10000070, 0, 1094, 1, false}, {0x1000007E, 0, 1095, 0, false},
    {0x1000007B, 0, 1048, 1, true}, {0x10000076, 0, 1098, 1, false}, {0x10000077, 0, 1099, 0, false},
    {0x1000007A, 0, 1100, 1, false}, {kDtmf, 0, 1103, 1, false},      {kDtmf, 4, 1104, 0, false},
    {0x10000099, 0, 1101, 1, false},
};

class DetailScreen : public SystemScreenFixture {
 protected:
  void SetUp() override {
    SystemScreenFixture::SetUp();
    for (const Field& f : kFields) {
      // An item is created only when it is absent or has the wrong size. The second DTMF row thus
      // finds the 24 bytes made for the first and leaves the flag at offset 0 alone.
      if (!host_->store.count(f.item) || host_->store[f.item].size() != (f.item == kDtmf ? 24u : 4u))
        Item(f.item, f.item == kDtmf ? 24 : 4);
      SetNum(f.item, f.offset, f.stored);
    }
    SetNum(kDtmf, 8, 1);  // flags the screen does not edit
    SetNum(kDtmf, 20, 1);
    Item(kBusy, 4);
    SetNum(kBusy, 0, 1);
    std::vector<BYTE>& t = Item(kBusyTime, 8);
    // Five digits in an item of eight bytes: hour 07, minute 45, half day 1.
    const std::string stored = "07451";
    std::copy(stored.begin(), stored.end(), t.begin());
    t[5] = 0xAA;  // bytes the screen does not write
  }
  // Takes only the five digits; the three bytes behind them are not text and would spoil the
  // comparison.
  std::string BusyDigits() { return std::string(host_->store[kBusyTime].begin(), host_->store[kBusyTime].begin() + 5); }
  CDateTimeCtrl* Picker(CWnd* v) { return dynamic_cast<CDateTimeCtrl*>(v->GetDlgItem(1322)); }
};

TEST_F(DetailScreen, LoadShowsEveryItemAndApplyWritesTheEditsOnly) {
  auto* v = OpenView<CViewSysDetail>(111);
  ASSERT_NE(v, nullptr);
  ExpectScrollReachesEveryControl(v);
  EXPECT_TRUE(v->CheckBindings().empty()) << testing::PrintToString(v->CheckBindings());
  for (const Field& f : kFields) {
    SCOPED_TRACE(f.control);
    if (f.list)
      EXPECT_EQ(Combo(v, f.control)->GetCurSel(), static_cast<int>(f.stored));
    else
      EXPECT_EQ(Button(v, f.control)->GetCheck(), static_cast<int>(f.stored));
  }
  EXPECT_EQ(v->GetDlgItem(1079)->GetWindowTextString(), Text(10557));
  SYSTEMTIME t;
  Picker(v)->GetTime(&t);
  EXPECT_EQ(t.wHour, 7);
  EXPECT_EQ(t.wMinute, 45);
  EXPECT_EQ(Combo(v, 1317)->GetCurSel(), 1);
  EXPECT_TRUE(v->GetDlgItem(1322)->IsWindowEnabled());
  Apply(v);
  EXPECT_EQ(host_->writes, 0);

  // One list and two check boxes are edited, among them the second DTMF flag, which shares its
  // item with 1103. All of it must arrive in a single write.
  Combo(v, 1048)->SetCurSel(0);
  Button(v, 1104)->SetCheck(1);
  Button(v, 1080)->SetCheck(1);
  Apply(v);
  ASSERT_EQ(host_->writes, 1);
  // Goes through every row and not just the edited ones, so a value saved to a neighbour's place
  // fails here too.
  for (const Field& f : kFields) {
    SCOPED_TRACE(f.control);
    DWORD expected = f.stored;
    if (f.control == 1048) expected = 0;
    if (f.control == 1104 || f.control == 1080) expected = 1;
    EXPECT_EQ(Num(f.item, f.offset), expected);
  }
  EXPECT_EQ(Num(kDtmf, 8), 1u);
  EXPECT_EQ(Num(kDtmf, 20), 1u);
  EXPECT_EQ(BusyDigits(), "07451") << "the busy-out time is written as it was";
}

TEST_F(DetailScreen, BusyOutTimeDigitsAndItsSwitch) {
  struct Case {
    int hour, minute, half;
    const char* digits;
  } cases[] = {{0, 5, 0, "12050"}, {13, 30, 1, "01301"}, {12, 0, 1, "12001"}, {23, 59, 0, "11590"}};
  // The hour is folded to 1 to 12 and the half day is taken as given: 0:05 becomes 12 05, 13:30
  // becomes 01 30, and 23:59 passed with half 0 ends in 0.
  for (const Case& c : cases) {
    const std::array<BYTE, 5> b = CViewSysDetail::EncodeBusyOutTime(c.hour, c.minute, c.half);
    EXPECT_EQ(std::string(b.begin(), b.end()), c.digits);
  }

  auto* v = OpenView<CViewSysDetail>(111);
  ASSERT_NE(v, nullptr);
  // The item is stored as 1, so the first click clears the box and the second one below sets it
  // again.
  Button(v, 1092)->Click();
  EXPECT_FALSE(v->GetDlgItem(1322)->IsWindowEnabled()) << "cleared: the time controls are disabled";
  EXPECT_FALSE(v->GetDlgItem(1317)->IsWindowEnabled());
  Apply(v);
  EXPECT_EQ(Num(kBusy, 0), 0u);
  EXPECT_EQ(BusyDigits(), "07451") << "and the stored time is kept";
  Button(v, 1092)->Click();
  EXPECT_TRUE(v->GetDlgItem(1322)->IsWindowEnabled());
  SYSTEMTIME t;
  Picker(v)->GetTime(&t);
  // Only hour and minute are replaced in the time just read. Together with list entry 0 this gives
  // "12050".
  t.wHour = 12;
  t.wMinute = 5;
  Picker(v)->SetTime(&t);
  Combo(v, 1317)->SetCurSel(0);
  Apply(v);
  EXPECT_EQ(BusyDigits(), "12050");
  EXPECT_EQ(host_->store[kBusyTime][5], 0xAA) << "bytes 5 to 7 are not written";
}

TEST_F(DetailScreen, TheBusyOutHourIsTypedOnTheTwelveHourClock) {
  auto* v = OpenView<CViewSysDetail>(111);
  ASSERT_NE(v, nullptr);
  // All three hours lie outside 1 to 12, two above and one below. Whatever the picker makes of
  // them, it must stay on the twelve-hour clock.
  for (const char* keys : {"2130", "0000", "1900"}) {
    SCOPED_TRACE(keys);
    TypeKeys(*Picker(v), keys);
    SYSTEMTIME t;
    Picker(v)->GetTime(&t);
    EXPECT_GE(t.wHour, 1);
    EXPECT_LE(t.wHour, 12);
  }
  // A valid time after the refused ones shows that the picker still takes input and that the
  // result reaches the store.
  TypeKeys(*Picker(v), "1015");
  Combo(v, 1317)->SetCurSel(0);
  Apply(v);
  EXPECT_EQ(BusyDigits(), "10150");
}

TEST_F(DetailScreen, WithoutBusyOutInTheDataVersionItsControlsAndItemsAreLeftOut) {
  // The items have to be gone before the screen opens, as it is the load that finds them absent.
  host_->store.erase(kBusy);
  host_->store.erase(kBusyTime);
  auto* v = OpenView<CViewSysDetail>(111);
  ASSERT_NE(v, nullptr);
  EXPECT_FALSE(v->BusyOutAvailable());
  for (int id : {1092, 1317, 1322, 1316}) EXPECT_FALSE(Shown(v, id)) << id;
  // Twenty items of 4 bytes and the DTMF item of 24 make 104. With the two busy-out items it would
  // be 12 more.
  EXPECT_EQ(v->ItemBuffer().Size(), 104u);
  Button(v, 1079)->SetCheck(0);
  Apply(v);
  EXPECT_EQ(host_->writes, 1) << "the fake store refuses items it lacks: none was asked for";
}

TEST_F(DetailScreen, ModelVariantsHideRowsAndCloseUpTheirGroups) {
  auto* plain = OpenView<CViewSysDetail>(111);
  ASSERT_NE(plain, nullptr);
  // The places are copied as plain rectangles while the full layout is open, because the window
  // they come from is closed before the variants are checked.
  const RECT coFirst = Place(plain, 1097);
  const RECT coSecond = Place(plain, 1100);
  const RECT dssSecond = Place(plain, 1094);
  host_->screens.CloseAllScreens(TRUE);
  ASSERT_TRUE(WaitFor([&] { return OpenFrames() == 0; }));

  struct Case {
    int model;
    std::vector<int> hidden;
    std::vector<std::pair<int, LONG>> tops;  // control, expected top
  } cases[] = {
      {1, {1088, 1045, 1095, 1097, 1048, 1100, 1101}, {{1098, coFirst.top}, {1099, coSecond.top}}},
      {14, {1085, 1094, 1097, 1048}, {{1095, dssSecond.top}, {1100, coFirst.top}, {1101, coSecond.top}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    // Set before opening, since the rows are looked at on a freshly opened screen and no open one
    // is asked to change its model.
    app_.model = c.model;
    auto* v = OpenView<CViewSysDetail>(111);
    ASSERT_NE(v, nullptr);
    for (int id : c.hidden) EXPECT_FALSE(Shown(v, id)) << id;
    for (auto [id, top] : c.tops) EXPECT_EQ(Place(v, id).top, top) << id;
    // The counter runs on over the cases, so it starts again at zero for the single write expected
    // here.
    host_->writes = 0;
    Button(v, 1079)->SetCheck(0);
    v->SendMessage(WM_COMMAND, 1007);
    EXPECT_EQ(host_->writes, 1);
    EXPECT_EQ(Num(0x10000078, 0), 2u) << "a hidden list keeps its item";
    ASSERT_TRUE(WaitFor([&] { return OpenFrames() == 0; }));
    // The save stored 0 for check box 1079. Back at 1, clearing the box is an edit again in the
    // next case.
    SetNum(0x1000006A, 0, 1);
  }
}

}  // namespace

#include <fstream>

#include "tests/platform/ui/UiTestMain.h"

namespace {

TEST_F(DetailScreen, ANewLanguageRenamesTheHalfDayListAndKeepsItsEdit) {
  auto* v = OpenView<CViewSysDetail>(111);
  ASSERT_NE(v, nullptr);
  // This edit is left unsaved on purpose: filling the list again must not fall back to the stored
  // entry, 1.
  Combo(v, 1317)->SetCurSel(0);
  std::ifstream in(ui_test::SourceDir() / "console/res/English/Language.ini");
  const std::string path = Dir() + "/Language.ini";
  std::ofstream out(path);
  for (std::string line; std::getline(in, line);) {
    // A search that may match only at position 0 tests how the line begins. Every other line is
    // copied as it is, so just the two half-day names differ.
    if (line.rfind("10594,", 0) == 0) line = "10594,vormittags";
    if (line.rfind("10595,", 0) == 0) line = "10595,nachmittags";
    out << line << "\n";
  }
  // Closing flushes the file; without it the load below could read an incomplete table.
  out.close();
  app_.GetTextTable().Load(path);
  v->SendMessage(WM_SCREEN_RELOADTEXTS);
  // The new names must replace the old ones. Appending them would give four entries and shift the
  // meaning of the index.
  ASSERT_EQ(Combo(v, 1317)->GetCount(), 2);
  EXPECT_EQ(SelectedText(v, 1317), "vormittags");
  Apply(v);
  EXPECT_EQ(BusyDigits(), "07450") << "the edit made before the new language is saved";
}

// Check boxes show their program's note too; the second DTMF receiver and the busy-out time
// share the key of the first control of their program.
TEST_F(DetailScreen, EveryControlShowsItsProgramsNote) {
  for (int key : {1079, 1103, 1317, 1041}) host_->noteTitles[{111, key}] = "T" + std::to_string(key);
  auto* v = OpenView<CViewSysDetail>(111);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(CWnd::GetFocus(), v->GetDlgItem(1041)) << "opened without a control: the first list";
  EXPECT_EQ(v->GetDlgItem(1013)->GetWindowTextString(), "[111-1041] T1041");
  // Pairs of control and note key. Each control differs from the one focused before it, starting
  // from 1041 at opening, so each step is a real focus change.
  for (auto [control, key] : {std::pair{1079, 1079}, {1104, 1103}, {1103, 1103}, {1322, 1317}, {1041, 1041}}) {
    SCOPED_TRACE(control);
    v->GetDlgItem(1013)->SetWindowText("");
    // A disabled control cannot take the focus, so each one is enabled first.
    v->GetDlgItem(control)->EnableWindow(TRUE);
    v->GetDlgItem(control)->SetFocus();
    Pump();
    EXPECT_EQ(v->GetDlgItem(1013)->GetWindowTextString(), "[111-" + std::to_string(key) + "] T" + std::to_string(key));
  }
}

}  // namespace
