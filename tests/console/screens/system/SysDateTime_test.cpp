// The date and time screen: the clock digits in both directions, the pickers filled from them,
// the digits written by Apply, and each button's save site on a link fault.
#include <string>

#include "console/shell/DateTimeCodec.h"
#include "console/screens/system/ViewSysDateTime.h"
#include "tests/console/screens/system/SystemScreenFixture.h"

using namespace systest;

namespace {

constexpr DWORD kClock = CViewSysDateTime::kItemClock;

// Turns the raw bytes into text, so that a mismatch prints readable digits and compares directly
// with the literals in the tables.
std::string Digits(const std::array<BYTE, 12>& b) { return std::string(b.begin(), b.end()); }

// Twelve digits hold two each for year, month and day, one for the weekday (Sunday is 0), two each
// for hour and minute, and one for the half day. "240309602051" therefore reads 24-03-09, Saturday
// 6, 02:05, second half.
TEST(ClockDigits, EncodeAndDecode) {
  struct Case {
    int year, month, day, hour24, minute, half;
    const char* digits;
  } cases[] = {
      {2024, 3, 9, 14, 5, 1, "240309602051"},   // a Saturday; hour 14 is written 02
      {2000, 1, 1, 0, 30, 0, "000101612300"},   // 00:30 is written with hour 12; a Saturday
      {2099, 12, 31, 23, 59, 1, "991231411591"},
      {2025, 6, 15, 12, 0, 0, "250615012000"},  // a Sunday; noon is 12 as well
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.digits);
    // The half day is an input of its own and is not worked out from the hour: noon passed with
    // half 0 ends in 0, while hour 14 is folded to 02 whatever the half.
    EXPECT_EQ(Digits(EncodeClock(c.year, c.month, c.day, c.hour24, c.minute, c.half, '0')), c.digits);
    const SClockValue v = DecodeClock(reinterpret_cast<const BYTE*>(c.digits));
    // The hour is missing from these field checks because the digits carry only the twelve-hour
    // value: 14 goes in and 02 is stored. The second encoding below covers it instead.
    EXPECT_EQ(v.year, c.year);
    EXPECT_EQ(v.month, c.month);
    EXPECT_EQ(v.day, c.day);
    EXPECT_EQ(v.minute, c.minute);
    EXPECT_EQ(v.halfDay, c.half);
    // What the pickers get back encodes to the same digits.
    EXPECT_EQ(Digits(EncodeClock(v.year, v.month, v.day, v.hour, v.minute, v.halfDay, '0')), c.digits);
  }
}

// Bad digits are never refused. A value above its range drops to the highest valid one, so
// "2413990" with "9999" behind it gives 31 December, 23:59. A character that is no digit counts as
// 0, so "1a" is hour 10 and "b6" is minute 6.
TEST(ClockDigits, ZerosAndDamagedDigitsGiveAValidTime) {
  struct Case {
    const char* digits;
    int year, month, day, hour, minute, half;
  } cases[] = {
      {"000000000000", 2000, 1, 1, 0, 0, 0},   // month and day 0 become 1
      {"241300000000", 2024, 1, 1, 0, 0, 0},   // day 0: both 1
      {"241399099990", 2024, 12, 31, 23, 59, 0},
      {"230229x1ab6?", 2023, 2, 28, 10, 6, -1},  // no leap day in 2023; no half-day digit
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.digits);
    const SClockValue v = DecodeClock(reinterpret_cast<const BYTE*>(c.digits));
    EXPECT_EQ(v.year, c.year);
    EXPECT_EQ(v.month, c.month);
    EXPECT_EQ(v.day, c.day);
    EXPECT_EQ(v.hour, c.hour);
    EXPECT_EQ(v.minute, c.minute);
    EXPECT_EQ(v.halfDay, c.half);
  }
}

// Each test starts from the same stored clock: 9 March 2024, 02:05 in the second half of the day.
class DateTimeScreen : public SystemScreenFixture {
 protected:
  void SetUp() override {
    SystemScreenFixture::SetUp();
    std::vector<BYTE>& clock = Item(kClock, 12);
    const std::string stored = "240309602051";
    // The copy writes over the existing bytes and does not grow the item, so the text must not be
    // longer than the 12 bytes asked for above.
    std::copy(stored.begin(), stored.end(), clock.begin());
  }
  // Reads the host's store and not the screen, so it shows what a save really delivered.
  std::string Stored() { return std::string(host_->store[kClock].begin(), host_->store[kClock].end()); }
  CDateTimeCtrl* Picker(CWnd* v, int id) { return dynamic_cast<CDateTimeCtrl*>(v->GetDlgItem(id)); }
};

TEST_F(DateTimeScreen, LoadFillsThePickersAndApplyWritesTheDigits) {
  auto* v = OpenView<CViewSysDateTime>(101);
  ASSERT_NE(v, nullptr);
  ExpectScrollReachesEveryControl(v);
  EXPECT_TRUE(v->CheckBindings().empty());
  SYSTEMTIME d, t;
  Picker(v, 1025)->GetTime(&d);
  Picker(v, 1026)->GetTime(&t);
  EXPECT_EQ(d.wYear, 2024);
  EXPECT_EQ(d.wMonth, 3);
  EXPECT_EQ(d.wDay, 9);
  // The picker holds the twelve-hour value, 2 and not 14. The last digit, 1, shows only in the
  // half-day list.
  EXPECT_EQ(t.wHour, 2);
  EXPECT_EQ(t.wMinute, 5);
  EXPECT_EQ(SelectedText(v, 1082), Text(10270));
  EXPECT_TRUE(v->GetDlgItem(1025)->IsWindowEnabled());
  EXPECT_EQ(v->GetDlgItem(1172)->GetWindowTextString(), Text(10267));

  Apply(v);
  EXPECT_EQ(host_->writes, 0) << "an unchanged Apply writes nothing";

  // The copy keeps the weekday field of the old date. The digits expected below still carry 4 for
  // Thursday, so the weekday has to follow from the new date.
  SYSTEMTIME nd = d;
  nd.wYear = 2026;
  nd.wMonth = 12;
  nd.wDay = 31;
  Picker(v, 1025)->SetTime(&nd);
  SYSTEMTIME nt = t;
  nt.wHour = 12;
  nt.wMinute = 30;
  Picker(v, 1026)->SetTime(&nt);
  // The index in the list is the digit stored last: entry 0 ends the text in 0, entry 1 in 1.
  Combo(v, 1082)->SetCurSel(0);
  Apply(v);
  EXPECT_EQ(host_->writes, 1);
  EXPECT_EQ(Stored(), "261231412300") << "a Thursday, 12:30 with the first half-day entry";
  EXPECT_EQ(v->SendMessage(WM_SCREEN_QUERYCHANGED), 1) << "saved: unchanged again";

  // With the selection cleared there is no index to encode. The query answers 1 for a screen
  // without changes, so an empty list must not count as an edit.
  Combo(v, 1082)->SetCurSel(-1);
  EXPECT_EQ(v->SendMessage(WM_SCREEN_QUERYCHANGED), 1) << "no half-day entry keeps the stored digit";
}

TEST_F(DateTimeScreen, TheHourIsTypedOnTheTwelveHourClockBesideTheHalfDay) {
  auto* v = OpenView<CViewSysDateTime>(101);
  ASSERT_NE(v, nullptr);
  CDateTimeCtrl* time = Picker(v, 1026);
  struct Case {
    const char* keys;
    int hour, minute;  // -1: any hour of 1 to 12
  } cases[] = {{"0930", 9, 30}, {"1205", 12, 5}, {"0100", 1, 0}, {"2130", -1, -1}, {"0000", -1, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    TypeKeys(*time, c.keys);
    SYSTEMTIME t;
    time->GetTime(&t);
    if (c.hour >= 0) {
      EXPECT_EQ(t.wHour, c.hour);
      EXPECT_EQ(t.wMinute, c.minute);
    } else {
      // For keys outside the twelve-hour range the test leaves open what the picker makes of them
      // and only holds it to 1 to 12.
      EXPECT_GE(t.wHour, 1);
      EXPECT_LE(t.wHour, 12) << "no hour beyond 12 beside the half-day list";
    }
  }
  TypeKeys(*time, "0930");
  Combo(v, 1082)->SetCurSel(1);
  Apply(v);
  // Positions 0 to 6 are the date and the weekday, so the text from position 7 is hour, minute and
  // half day: 09, 30, 1.
  EXPECT_EQ(Stored().substr(7), "09301") << "09:30 in the second half of the day";
}

TEST_F(DateTimeScreen, ALinkFaultReportsTheSiteOfTheButtonAndKeepsTheScreen) {
  struct Case {
    int button;
    int site;
  } cases[] = {{1006, 0x9604}, {1007, 0x9602}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    // The host lives through both cases, so the faults of the first must go before the second
    // counts its own.
    host_->commErrors.clear();
    host_->writeResult = -1;
    auto* v = OpenView<CViewSysDateTime>(101);
    ASSERT_NE(v, nullptr);
    SYSTEMTIME d;
    Picker(v, 1025)->GetTime(&d);
    // The day has to change, because a save without an edit never reaches the link and would
    // report no fault.
    d.wDay = 10;
    Picker(v, 1025)->SetTime(&d);
    v->SendMessage(WM_COMMAND, static_cast<WPARAM>(c.button));
    ASSERT_EQ(host_->commErrors.size(), 1u);
    EXPECT_EQ(host_->commErrors[0].second, c.site);
    // Gives a close that was only posted time to run; checked at once, the screen could still be
    // found although it was about to go.
    Pump(80);
    ASSERT_EQ(CWnd::FromHandle(host_->windows.FindScreen(101)), v) << "the screen stays open";
    Picker(v, 1025)->GetTime(&d);
    EXPECT_EQ(d.wDay, 10) << "with the user's value";
    EXPECT_EQ(Stored(), "240309602051");
    // The edit is still in the open screen, so it is closed to let the next case load the stored
    // date again.
    host_->screens.CloseAllScreens(TRUE);
    Pump(80);
  }
}

TEST_F(DateTimeScreen, ALoadFailureLeavesNoScreen) {
  host_->readResult = -1;
  EXPECT_EQ(OpenView<CViewSysDateTime>(101), nullptr);
  // The frame may go away only after the open call has returned, hence the wait instead of a
  // direct check.
  EXPECT_TRUE(WaitFor([&] { return OpenFrames() == 0; }));
  ASSERT_EQ(host_->commErrors.size(), 1u);
  EXPECT_EQ(host_->commErrors[0].second, 0x9601);
}

}  // namespace

namespace {

TEST_F(DateTimeScreen, TheThreeFieldsShareOneNoteAndActivationFocusesTheDate) {
  host_->noteTitles[{101, 1025}] = "Date and time";
  const std::string note = "[101-1025] Date and time";
  auto* v = OpenView<CViewSysDateTime>(101);
  ASSERT_NE(v, nullptr);
  for (int control : {1082, 1026, 1025}) {
    SCOPED_TRACE(control);
    // Blanked before each focus change, since all three fields show the same text and a leftover
    // would pass for a new note.
    v->GetDlgItem(1013)->SetWindowText("");
    v->GetDlgItem(control)->SetFocus();
    Pump();
    EXPECT_EQ(v->GetDlgItem(1013)->GetWindowTextString(), note);
  }
  // The id sent makes no difference: other fields, a button, an unknown number and -1 all lead to
  // the date.
  for (int id : {1082, 1026, 1007, 4711, -1}) {
    SCOPED_TRACE(id);
    // Focus starts away from the date so that the activation has to move it. The note is blanked
    // after this step because 1082 brings up the same text.
    v->GetDlgItem(1082)->SetFocus();
    v->GetDlgItem(1013)->SetWindowText("");
    v->SendMessage(WM_SCREEN_ACTIVATE, static_cast<WPARAM>(id));
    Pump();
    EXPECT_EQ(CWnd::GetFocus(), v->GetDlgItem(1025));
    EXPECT_EQ(v->GetDlgItem(1013)->GetWindowTextString(), note);
  }
}

}  // namespace
