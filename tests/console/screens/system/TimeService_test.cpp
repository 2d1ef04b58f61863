// The time service screen: the mode controls filled from the items, what Apply writes for each
// changing mode and for an edited switch table, the week chart painted only in Automatic, and a
// link fault that keeps the screen with the user's values.
#include <cstdlib>
#include <cstring>
#include <string>

#include <QObject>
#include <QTimer>

#include "console/screens/system/DlgSysTimeService.h"
#include "console/screens/system/ViewSysTimeService.h"
#include "platform/grid/GridCellCheck.h"
#include "platform/grid/GridCellCombo.h"
#include "platform/grid/GridCellDateTime.h"
#include "platform/ui/CommonDialogs.h"
#include "tests/console/screens/system/SystemScreenFixture.h"
#include "tests/support/TempFolder.h"

using namespace systest;

namespace {

constexpr DWORD kMode = CViewSysTimeService::kItemChangingMode;
constexpr DWORD kTable = CViewSysTimeService::kItemSwitchTable;
constexpr DWORD kCurrent = CViewSysTimeService::kItemCurrentMode;

// Screen 104 over three items in the fake store. Store must run before OpenView, since the screen
// takes its values from the items when it opens; afterwards the tests compare the controls with
// the items' raw bytes.
class TimeServiceScreen : public SystemScreenFixture {
 protected:
  // The registry folder is named in the environment before the base fixture starts, so whatever
  // that brings up already finds it. The folder object is static: it is made once and shared by
  // the tests of this fixture that run in one process.
  void SetUp() override {
    // The colours go to a registry of this test only.
    static const TempFolder dir("vrlm-timeservice-reg");
    setenv("VRLM_REGISTRY_DIR", dir.String().c_str(), 1);
    SystemScreenFixture::SetUp();
  }
  // Resets the three items, the table being 7 days * 4 points * 5 bytes = 140. The last ten bytes
  // of each day stay zero, which leaves both lunch points not set.
  void Store(DWORD mode, DWORD current) {
    Item(kMode, 4);
    Item(kTable, 140);
    Item(kCurrent, 4);
    SetNum(kMode, 0, mode);
    SetNum(kCurrent, 0, current);
    // Day start 09:00 and night start 05:45 pm on every day.
    for (int d = 0; d < 7; ++d) {
      std::memcpy(host_->store[kTable].data() + 20 * d, "09000", 5);
      std::memcpy(host_->store[kTable].data() + 20 * d + 5, "05451", 5);
    }
  }
  // The raw five bytes of a point. The length is given explicitly, so a field of zero bytes comes
  // back as five characters and not as an empty string.
  std::string Field(int day, int point) {
    return std::string(reinterpret_cast<const char*>(host_->store[kTable].data()) + 20 * day + 5 * point, 5);
  }
  // Sets both radio buttons before sending the command, because the view's handler looks at the
  // check state: a bare command with Manual unchecked does not change the mode.
  void Click(CWnd* v, int radio) {
    Button(v, 1063)->SetCheck(radio == 1063 ? BST_CHECKED : BST_UNCHECKED);
    Button(v, 1064)->SetCheck(radio == 1064 ? BST_CHECKED : BST_UNCHECKED);
    v->SendMessage(WM_COMMAND, static_cast<WPARAM>(radio));
  }
};

// Goes through one screen without reopening it, so the steps depend on their order: the unchanged
// Apply must come before the first click, and the later write count and selections build on what
// was done earlier.
TEST_F(TimeServiceScreen, AutomaticLoadsWithTheChartAndSwitchingToManualWritesTheMode) {
  Store(1, 0);
  auto* v = OpenView<CViewSysTimeService>(104);
  ASSERT_NE(v, nullptr);
  EXPECT_TRUE(v->CheckBindings().empty());
  EXPECT_EQ(Button(v, 1064)->GetCheck(), BST_CHECKED);
  EXPECT_EQ(Button(v, 1063)->GetCheck(), BST_UNCHECKED);
  EXPECT_FALSE(Combo(v, 1066)->IsWindowEnabled());
  EXPECT_EQ(Combo(v, 1066)->GetCurSel(), -1);
  EXPECT_TRUE(v->GetDlgItem(1067)->IsWindowEnabled());
  EXPECT_TRUE(v->GetDlgItem(1083)->IsWindowEnabled());
  // Stored as "05451", which is 17:45 on the 24-hour clock the table uses in memory.
  const SSwitchTime night = v->Table().points[kNightStart][3];
  EXPECT_EQ(night, (SSwitchTime{1, 17, 45}));
  EXPECT_EQ(v->Table().points[kLunchStart][0], (SSwitchTime{0, 12, 0})) << "a point not set holds its default";
  const RECT chart = v->ChartRect();
  // The chart must be more than 480 px wide, that is over 20 px for an hour.
  EXPECT_GT(chart.right - chart.left, 24 * 20);
  ASSERT_FALSE(v->PaintedBands().empty());
  EXPECT_EQ(v->PaintedBands().front().type, kChartNight) << "the week starts with day 6's night";

  Apply(v);
  EXPECT_EQ(host_->writes, 0) << "an unchanged Apply writes nothing";
  v->SendMessage(WM_COMMAND, 1063);  // a click that left Manual unselected
  EXPECT_EQ(CWnd::GetFocus(), v->GetDlgItem(1064)) << "the mode in force keeps the focus";
  EXPECT_FALSE(Combo(v, 1066)->IsWindowEnabled());

  Click(v, 1063);
  EXPECT_TRUE(Combo(v, 1066)->IsWindowEnabled());
  EXPECT_EQ(SelectedText(v, 1066), Text(10335)) << "a stored 0 shows the first mode";
  EXPECT_FALSE(v->GetDlgItem(1067)->IsWindowEnabled());
  EXPECT_FALSE(v->GetDlgItem(1083)->IsWindowEnabled());
  EXPECT_TRUE(v->PaintedBands().empty()) << "Manual paints no periods";
  // The list counts from 0 and the stored mode from 1, so index 2 is written as 3 below.
  Combo(v, 1066)->SetCurSel(2);
  Apply(v);
  // The mode, the current mode and the table go out in one write, not one for each item.
  EXPECT_EQ(host_->writes, 1);
  EXPECT_EQ(Num(kMode, 0), 0u);
  EXPECT_EQ(Num(kCurrent, 0), 3u);
  EXPECT_EQ(Field(6, kNightStart), "05451") << "the table is written back as it was";
  EXPECT_EQ(Field(2, kLunchStart), std::string(5, '\0')) << "a point not set stays five zero bytes";

  Click(v, 1064);
  Click(v, 1063);
  EXPECT_EQ(Combo(v, 1066)->GetCurSel(), 2) << "back in Manual the selection left behind returns";
  // The count is taken after opening and clicking, so the comparison sees just the reads the
  // notice itself would cause.
  const int reads = host_->reads;
  v->SendMessage(WM_SCREEN_ITEMCHANGED, kMode);
  EXPECT_EQ(host_->reads, reads) << "a change notice does not reload the screen";
  EXPECT_EQ(Combo(v, 1066)->GetCurSel(), 2);
  v->SendMessage(WM_SCREEN_RELOADTEXTS);
  EXPECT_EQ(Combo(v, 1066)->GetCount(), 3) << "the list is refilled with the texts again";
  EXPECT_EQ(Combo(v, 1066)->GetCurSel(), 2);
}

// The stored mode is the list index plus one, so 2 selects index 1. A stored 0 shows index 0,
// which would be saved as 1, and a stored 5 has no entry and selects nothing; neither matches the
// item, so the query answers 0, meaning changed.
TEST_F(TimeServiceScreen, ManualLoadShowsTheStoredModeAndCountsOddValuesAsChanged) {
  struct Case {
    DWORD current;
    int selection;
    LRESULT unchanged;
  } cases[] = {{2, 1, 1}, {3, 2, 1}, {0, 0, 0}, {5, -1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.current);
    Store(0, c.current);
    auto* v = OpenView<CViewSysTimeService>(104);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(Button(v, 1063)->GetCheck(), BST_CHECKED);
    EXPECT_EQ(Combo(v, 1066)->GetCurSel(), c.selection);
    EXPECT_EQ(v->SendMessage(WM_SCREEN_QUERYCHANGED), c.unchanged);
    // The screen must be gone before the next case, or opening it again could find the old view
    // with the previous values.
    host_->screens.CloseAllScreens(TRUE);
    Pump(80);
  }
}

TEST_F(TimeServiceScreen, AnEditedTableIsWrittenOnTheTwelveHourClock) {
  Store(1, 2);  // a current mode left over from Manual
  auto* v = OpenView<CViewSysTimeService>(104);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->SendMessage(WM_SCREEN_QUERYCHANGED), 1) << "in Automatic the current mode alone is no change";
  Apply(v);
  EXPECT_EQ(host_->writes, 0);
  // Covers both twelves: noon is written as "12001" and midnight as "12000". Clearing the set flag
  // alone is enough to turn the day start of day 0 into zero bytes, although its hour is still 9.
  v->Table().points[kLunchStart][4] = {1, 12, 0};
  v->Table().points[kLunchEnd][4] = {1, 0, 0};
  v->Table().points[kDayStart][0].set = 0;
  Apply(v);
  EXPECT_EQ(host_->writes, 1);
  EXPECT_EQ(Field(4, kLunchStart), "12001");
  EXPECT_EQ(Field(4, kLunchEnd), "12000");
  EXPECT_EQ(Field(0, kDayStart), std::string(5, '\0'));
  EXPECT_EQ(Num(kMode, 0), 1u);
  // The 2 left from Manual is written as 0 as soon as something else makes Apply write in
  // Automatic.
  EXPECT_EQ(Num(kCurrent, 0), 0u);
}

TEST_F(TimeServiceScreen, ALinkFaultKeepsTheScreenWithTheEdit) {
  Store(1, 0);
  // Just the write fails; the read result is untouched, so the screen opens normally and the fault
  // comes at Apply.
  host_->writeResult = -1;
  auto* v = OpenView<CViewSysTimeService>(104);
  ASSERT_NE(v, nullptr);
  Click(v, 1063);
  Apply(v);
  ASSERT_EQ(host_->commErrors.size(), 1u);
  EXPECT_EQ(host_->commErrors[0].second, 0x9D02);
  // Gives a posted close the time to take effect, so finding the same view afterwards shows that
  // the screen really stayed open with its edit.
  Pump(80);
  ASSERT_EQ(CWnd::FromHandle(host_->windows.FindScreen(104)), v);
  EXPECT_EQ(Button(v, 1063)->GetCheck(), BST_CHECKED);
  EXPECT_EQ(Num(kMode, 0), 1u);
}

// Two colours are set one after the other, the first followed by Apply and the second by a close.
// The first must survive and the second must not, which tells saving at Apply from saving at every
// change.
TEST_F(TimeServiceScreen, ColoursAreKeptOnApplyAndDroppedByCancelNo) {
  Store(1, 0);
  auto* v = OpenView<CViewSysTimeService>(104);
  ASSERT_NE(v, nullptr);
  v->SetColor(kChartNight, 0x112233);
  Apply(v);
  EXPECT_EQ(host_->writes, 0) << "a colour is not a change of the items";
  v->SetColor(kChartNight, 0x445566);
  v->SendMessage(WM_COMMAND, 1008);  // unchanged: closes without writing the colours
  Pump(80);
  // A second view object, never opened as a screen, gets its colours from what was stored, so it
  // shows what outlived the closed one.
  CViewSysTimeService fresh;
  EXPECT_EQ(fresh.Color(kChartNight), 0x112233u);
  EXPECT_EQ(fresh.Color(kChartDay), CViewSysTimeService::kDefaultColors[0]);
}

// Which control a request focuses, and whose note shows, follows the mode in force: Automatic
// takes a request for Time Setting, Manual one for the mode list, and any other request lands on
// the radio button of the mode with the changing mode's note.
TEST_F(TimeServiceScreen, ARequestFocusesWhatTheModeOffers) {
  // Both radio buttons share the note 1063. In Automatic a request for the list 1066 therefore
  // ends on button 1064 with note 1063, and in Manual a request for 1067 ends on button 1063 with
  // the same note.
  struct Case {
    DWORD mode;
    int request;
    bool atOpen;  // the open request, or WM_SCREEN_ACTIVATE on the open screen
    int focus;
    int note;
  } cases[] = {
      {1, 1067, true, 1067, 1067}, {1, 1066, true, 1064, 1063}, {1, 0, true, 1064, 1063},
      {0, 1066, true, 1066, 1066}, {0, 1067, true, 1063, 1063}, {0, 1007, true, 1063, 1063},
      {1, 1067, false, 1067, 1067}, {1, 1012, false, 1064, 1063}, {0, 1066, false, 1066, 1066},
      {0, 1083, false, 1063, 1063},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " request " << c.request << (c.atOpen ? " at open" : ""));
    Store(c.mode, 1);
    auto* v = OpenView<CViewSysTimeService>(104, c.atOpen ? c.request : 0);
    ASSERT_NE(v, nullptr);
    if (!c.atOpen) {
      // Puts the focus on OK and forgets the notes asked so far, so the focus and note checked
      // below come from the activation and not from the opening.
      v->GetDlgItem(1007)->SetFocus();
      host_->noteKeysAsked.clear();
      v->SendMessage(WM_SCREEN_ACTIVATE, static_cast<WPARAM>(c.request));
    }
    EXPECT_EQ(CWnd::GetFocus(), v->GetDlgItem(c.focus));
    ASSERT_FALSE(host_->noteKeysAsked.empty());
    // The last key asked is the one that counts, since opening the screen may ask for others on
    // the way.
    EXPECT_EQ(host_->noteKeysAsked.back(), c.note);
    host_->screens.CloseAllScreens(TRUE);
    ASSERT_TRUE(WaitFor([&] { return OpenFrames() == 0; }));
    host_->noteKeysAsked.clear();
  }
}

TEST_F(TimeServiceScreen, FocusedButtonsShowTheirNotes) {
  Store(1, 0);
  auto* v = OpenView<CViewSysTimeService>(104);
  ASSERT_NE(v, nullptr);
  struct Case {
    int control;
    int note;  // 0: the note line is emptied without asking
  } cases[] = {{1063, 1063}, {1064, 1063}, {1067, 1067}, {1083, 0}, {1287, 0}, {1006, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control);
    // Automatic disables the list, and a disabled window cannot take the focus. It is enabled by
    // hand so that each case starts from a control with a note of its own and then makes a real
    // focus change.
    v->GetDlgItem(1066)->EnableWindow(TRUE);
    v->GetDlgItem(1066)->SetFocus();
    ASSERT_FALSE(host_->noteKeysAsked.empty());
    EXPECT_EQ(host_->noteKeysAsked.back(), 1066) << "the list shows its own note";
    host_->noteKeysAsked.clear();
    v->GetDlgItem(c.control)->SetFocus();
    EXPECT_EQ(CWnd::GetFocus(), v->GetDlgItem(c.control));
    // A control without a note must not ask the host at all; the others ask exactly once.
    if (c.note == 0)
      EXPECT_TRUE(host_->noteKeysAsked.empty());
    else
      EXPECT_EQ(host_->noteKeysAsked, std::vector<int>{c.note});
  }
}

// Enter belongs to the view: the buttons run, the mode controls run OK, elsewhere nothing.
TEST_F(TimeServiceScreen, EnterRunsTheButtonOrOk) {
  // Enter on a radio button or on the list acts as OK and closes the screen, with a write only if
  // something changed: the Automatic case edits nothing and so closes with 0 writes. Apply writes
  // and stays open.
  struct Case {
    const char* name;
    DWORD mode;
    int control;  // 0: the hour header grid
    bool closes;
    bool dialog;  // the table dialog opened
    int writes;
  } cases[] = {
      {"Manual radio", 0, 1063, true, false, 1},
      {"mode list", 0, 1066, true, false, 1},
      {"Automatic radio", 1, 1064, true, false, 0},
      {"Apply", 0, 1006, false, false, 1},
      {"Time Setting", 1, 1067, false, true, 0},
      {"a header grid", 0, 0, false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Store(c.mode, c.mode == 0 ? 1 : 0);
    // The host lives through all the cases and Store does not reset its counter, so it is cleared
    // for each one.
    host_->writes = 0;
    auto* v = OpenView<CViewSysTimeService>(104);
    ASSERT_NE(v, nullptr);
    // Store gave Manual the current mode 1, which is index 0; index 1 is therefore a real change.
    if (c.mode == 0) Combo(v, 1066)->SetCurSel(1);  // a change for OK and Apply to write
    CWnd* target = c.control ? v->GetDlgItem(c.control) : nullptr;
    if (!target) {
      // The header grid is found by its type. If several children match, the last one is used.
      for (CWnd* child : v->GetChildren())
        if (dynamic_cast<CGridCtrlEx*>(child)) target = child;
    }
    ASSERT_NE(target, nullptr);
    bool dialogShown = false;
    // The context is declared after the flag, so the timer is destroyed before the variable its
    // callback writes to.
    QObject context;
    auto* timer = new QTimer(&context);
    // The table dialog runs inside the PreTranslateMessage call below, so the test cannot close it
    // from the next statement. The timer ticks in the dialog's own message loop, records the
    // dialog and posts Cancel, which lets the call return.
    QObject::connect(timer, &QTimer::timeout, [&] {
      std::vector<int> keys;
      std::vector<HWND> dialogs;
      host_->windows.GetOpenDialogs(keys, dialogs);
      for (HWND h : dialogs) {
        if (auto* d = dynamic_cast<CDlgSysTimeService*>(CWnd::FromHandle(h))) {
          dialogShown = true;
          d->PostMessage(WM_COMMAND, IDCANCEL, 0);
        }
      }
    });
    timer->start(10);
    MSG msg{target->m_hWnd, WM_KEYDOWN, VK_RETURN, 0};
    // The key counts as handled in each case, even on the header grid where it runs nothing, so it
    // does not travel on to a default button.
    EXPECT_TRUE(v->PreTranslateMessage(&msg));
    timer->stop();
    EXPECT_EQ(dialogShown, c.dialog);
    EXPECT_EQ(host_->writes, c.writes);
    if (c.closes)
      EXPECT_TRUE(WaitFor([&] { return host_->windows.FindScreen(104) == 0; }));
    else
      EXPECT_EQ(CWnd::FromHandle(host_->windows.FindScreen(104)), v);
    host_->screens.CloseAllScreens(TRUE);
    ASSERT_TRUE(WaitFor([&] { return OpenFrames() == 0; }));
  }
}

TEST_F(TimeServiceScreen, TabOutOfTheHeadersGoesToOkAndBackToTheModeControls) {
  for (DWORD mode : {1u, 0u}) {
    SCOPED_TRACE(mode);
    Store(mode, 1);
    auto* v = OpenView<CViewSysTimeService>(104);
    ASSERT_NE(v, nullptr);
    // Sends the notification a grid gives when Tab leaves it, with row and column -1 since no cell
    // is concerned. The target going back depends on the mode: 1287 in Automatic, the mode list in
    // Manual, where it is enabled.
    auto tab = [&](UINT code) {
      NM_GRIDVIEW nm{};
      nm.hdr.idFrom = 101;
      nm.hdr.code = code;
      nm.iRow = nm.iColumn = -1;
      v->SendMessage(WM_NOTIFY, 101, reinterpret_cast<LPARAM>(&nm));
    };
    tab(GVN_TABNEXT);
    EXPECT_EQ(CWnd::GetFocus(), v->GetDlgItem(1007));
    tab(GVN_TABPREV);
    EXPECT_EQ(CWnd::GetFocus(), v->GetDlgItem(mode ? 1287 : 1066));
    host_->screens.CloseAllScreens(TRUE);
    ASSERT_TRUE(WaitFor([&] { return OpenFrames() == 0; }));
  }
}

TEST_F(TimeServiceScreen, ALoadFailureLeavesNoScreen) {
  Store(1, 0);
  // Set after Store and before opening, so the screen's first read fails. The view is not found
  // afterwards, its frame goes away too, and the single error carries 0x9D01 where a failed write
  // gives 0x9D02.
  host_->readResult = -1;
  EXPECT_EQ(OpenView<CViewSysTimeService>(104), nullptr);
  EXPECT_TRUE(WaitFor([&] { return OpenFrames() == 0; }));
  ASSERT_EQ(host_->commErrors.size(), 1u);
  EXPECT_EQ(host_->commErrors[0].second, 0x9D01);
}

}  // namespace

namespace {

// Runs the table dialog on its own, without the screen. Rows 2 to 8 are days 0 to 6, and each
// point takes three columns: check box, half of the day, time. Day start is in columns 1 to 3,
// night start in 4 to 6, lunch start in 7 to 9 and lunch end in 10 to 12, so cell (3, 4) is the
// check box for night start of day 1.
class TimeServiceTableDialog : public SystemScreenFixture {
 protected:
  void SetUp() override {
    SystemScreenFixture::SetUp();
    for (int d = 0; d < kServiceDays; ++d) {
      table_.points[kDayStart][d] = {1, 9, 30};
      table_.points[kNightStart][d] = {1, 21, 30};
      // Not set, yet with a time, so the tests can see that a cleared point keeps and shows its
      // time.
      table_.points[kLunchStart][d] = {0, 12, 15};
      table_.points[kLunchEnd][d] = {0, 13, 0};
    }
    // The dialog gets the table before its window is created, since the grid is filled from it. OK
    // writes back through the same pointer, and table_ is declared before dialog_ so that it
    // outlives it.
    dialog_.SetTable(&table_);
    ASSERT_TRUE(dialog_.Create(CDlgSysTimeService::kTemplateId, nullptr));
  }
  void TearDown() override {
    // The handle is null if the window was never created or is already gone; otherwise it must go
    // before the base fixture takes down what it stands on.
    if (dialog_.m_hWnd) dialog_.DestroyWindow();
    SystemScreenFixture::TearDown();
  }
  CGridCtrlEx& Grid() { return dialog_.Grid(); }
  bool ReadOnly(int row, int col) { return (Grid().GetItemState(row, col) & GVIS_READONLY) != 0; }
  // Changes the check and then sends the end-of-edit notification by hand, so the dialog's handler
  // adjusts the other two cells of the point as it does after a user's click.
  void SetCheck(int row, int col, int on) {
    dynamic_cast<CGridCellCheck*>(Grid().GetCell(row, col))->SetCheck(on);
    NM_GRIDVIEW nm{};
    nm.hdr.idFrom = CDlgSysTimeService::kGridId;
    nm.hdr.code = GVN_ENDLABELEDIT;
    nm.iRow = row;
    nm.iColumn = col;
    dialog_.SendMessage(WM_NOTIFY, CDlgSysTimeService::kGridId, reinterpret_cast<LPARAM>(&nm));
  }
  // The date is just a valid filler. The hour goes in on the 24-hour clock and the cell holding
  // the half of the day is left alone, so a test can make the two disagree.
  void SetTime(int row, int col, int hour, int minute) {
    SYSTEMTIME t{};
    t.wYear = 2004;
    t.wMonth = 1;
    t.wDay = 1;
    t.wHour = static_cast<WORD>(hour);
    t.wMinute = static_cast<WORD>(minute);
    dynamic_cast<CGridCellDateTime*>(Grid().GetCell(row, col))->SetTime(t);
  }
  STimeServiceTable table_{};
  CDlgSysTimeService dialog_;
};

TEST_F(TimeServiceTableDialog, ShowsEachPointAndFollowsItsCheckBox) {
  ASSERT_EQ(Grid().GetRowCount(), 9);
  ASSERT_EQ(Grid().GetColumnCount(), 13);
  EXPECT_EQ(Grid().GetItemText(0, 1), Text(10359));
  EXPECT_EQ(Grid().GetItemText(2, 0), Text(10364));
  // Day 0: day start set before noon, night start set after noon, lunch points not set.
  EXPECT_EQ(dynamic_cast<CGridCellCheck*>(Grid().GetCell(2, 1))->GetCheck(), 1);
  EXPECT_EQ(Grid().GetItemText(2, 2), Text(10345));
  EXPECT_EQ(Grid().GetItemText(2, 5), Text(10346));
  EXPECT_EQ(Grid().GetItemText(2, 3), "09:30");
  EXPECT_FALSE(ReadOnly(2, 2));
  EXPECT_TRUE(ReadOnly(2, 8)) << "a point not set is read-only";
  EXPECT_TRUE(ReadOnly(2, 9));
  EXPECT_EQ(Grid().GetItemText(2, 9), "12:15") << "and still shows its time";

  SetCheck(2, 7, 1);
  EXPECT_FALSE(ReadOnly(2, 8)) << "checking the box makes the cells editable at once";
  EXPECT_FALSE(ReadOnly(2, 9));
  // Checking a point replaces the half-of-day cell with a list cell, and clearing it puts a plain
  // cell back. A cell pointer fetched before such a change should not be used after it.
  EXPECT_NE(dynamic_cast<CGridCellCombo*>(Grid().GetCell(2, 8)), nullptr);
  SetCheck(2, 1, 0);
  EXPECT_TRUE(ReadOnly(2, 2));
  EXPECT_EQ(dynamic_cast<CGridCellCombo*>(Grid().GetCell(2, 2)), nullptr);
}

// The half of the day decides and the time cell gives just the hour within it, hour % 12, plus 12
// for the second half. So 9:30 with 10346 becomes 21:30, 21:30 with 10345 becomes 9:30, 12:15 with
// 10346 stays 12:15 and 12:05 with 10345 becomes 0:05.
TEST_F(TimeServiceTableDialog, OkTakesTheHalfOfTheDayFromItsCell) {
  struct Case {
    UINT half;
    int hour, minute;
    int storedHour;
  } cases[] = {{10346, 9, 30, 21}, {10345, 21, 30, 9}, {10346, 12, 15, 12}, {10345, 12, 5, 0}};
  for (int d = 0; d < 4; ++d) {
    Grid().SetItemText(2 + d, 2, Text(cases[d].half));
    SetTime(2 + d, 3, cases[d].hour, cases[d].minute);
  }
  SetCheck(3, 4, 0);
  dialog_.OnOK();
  for (int d = 0; d < 4; ++d) {
    SCOPED_TRACE(d);
    EXPECT_EQ(table_.points[kDayStart][d], (SSwitchTime{1, cases[d].storedHour, cases[d].minute}));
  }
  EXPECT_EQ(table_.points[kNightStart][1], (SSwitchTime{0, 21, 30})) << "the time is kept for a cleared point";
  EXPECT_EQ(table_.points[kLunchStart][6], (SSwitchTime{0, 12, 15}));
}

// Edits live in the grid until OK, so after Cancel the four points must equal the copy taken
// before the first edit.
TEST_F(TimeServiceTableDialog, CancelLeavesTheTable) {
  const STimeServiceTable before = table_;
  SetCheck(2, 7, 1);
  SetTime(2, 3, 4, 0);
  dialog_.SendMessage(WM_COMMAND, IDCANCEL);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(table_.points[k], before.points[k]);
}

}  // namespace

namespace {

// A switch point travels as its three cells: copied from one day, pasted onto others, the target
// cells following the pasted check state; a text from outside that does not have that form is
// refused with the dialog's own invalid-input message and nothing is written.
class TimeServiceTablePaste : public TimeServiceTableDialog {
 protected:
  // Sets the focus cell and the selected range together, since copy and paste work from the grid's
  // current selection.
  void Select(int row, int col) {
    Grid().SetFocusCell(row, col);
    Grid().SetSelectedRange(row, col, row, col);
  }
  std::string Clipboard() {
    std::string bytes;
    OpenClipboard(nullptr);
    GetClipboardData(CF_TEXT, bytes);
    CloseClipboard();
    return bytes;
  }
  bool Checked(int row, int col) { return dynamic_cast<CGridCellCheck*>(Grid().GetCell(row, col))->GetCheck() != 0; }
  bool IsList(int row, int col) { return dynamic_cast<CGridCellCombo*>(Grid().GetCell(row, col)) != nullptr; }
};

// Copies a set point onto points not set, then one not set onto a set one, and reads the result
// from the table after OK.
TEST_F(TimeServiceTablePaste, ACopiedPointCarriesItsCheckStateOntoOtherDays) {
  // Lunch start of day 0 set at 01:00 PM, copied from its check cell.
  SetCheck(2, 7, 1);
  Grid().SetItemText(2, 8, Text(10346));
  SetTime(2, 9, 13, 0);
  Select(2, 7);
  ASSERT_TRUE(Grid().CopyRow());
  // The record is the table's number, the point's first column, then a code and a value for each
  // cell. The code is the column times ten plus the kind of cell: 72 is column 7 with a check, 83
  // column 8 with a list, 94 column 9 with a time. The time travels as 13:00:00 though the grid
  // shows 01:00.
  EXPECT_EQ(Clipboard(), "153\t7\t72\tON\t83\t" + Text(10346) + "\t94\t13:00:00" + std::string(1, '\0'));
  EXPECT_EQ(Grid().m_nCopyState, 2);

  // Onto lunch start of days 3 and 4, which are not set: they become set and editable.
  Grid().SetFocusCell(5, 8);
  // The range covers just the middle column of rows 5 and 6, but the paste fills the three cells
  // of the point on both days.
  Grid().SetSelectedRange(5, 8, 6, 8);
  ASSERT_TRUE(Grid().PasteRow());
  for (int row : {5, 6}) {
    SCOPED_TRACE(row);
    EXPECT_TRUE(Checked(row, 7));
    EXPECT_TRUE(IsList(row, 8));
    EXPECT_FALSE(ReadOnly(row, 8));
    EXPECT_FALSE(ReadOnly(row, 9));
    EXPECT_EQ(Grid().GetItemText(row, 8), Text(10346));
    EXPECT_EQ(Grid().GetItemText(row, 9), "01:00");
  }
  EXPECT_FALSE(Checked(7, 7)) << "day 5 was not in the target";

  // A point that is not set, pasted over set ones, makes them not set.
  SetCheck(3, 1, 0);
  Select(3, 1);
  ASSERT_TRUE(Grid().CopyRow());
  // The target is chosen by its time cell, and the check and half-of-day cells to its left must
  // follow as well.
  Select(8, 3);
  ASSERT_TRUE(Grid().PasteRow());
  EXPECT_FALSE(Checked(8, 1));
  EXPECT_FALSE(IsList(8, 2));
  EXPECT_TRUE(ReadOnly(8, 2));
  EXPECT_TRUE(ReadOnly(8, 3));
  EXPECT_EQ(Grid().GetItemFgColour(8, 3), 0xC0C0C0u);

  dialog_.OnOK();
  EXPECT_EQ(table_.points[kLunchStart][3], (SSwitchTime{1, 13, 0}));
  EXPECT_EQ(table_.points[kLunchStart][4], (SSwitchTime{1, 13, 0}));
  EXPECT_EQ(table_.points[kDayStart][6], (SSwitchTime{0, 9, 30}));
}

TEST_F(TimeServiceTablePaste, ATextFromOutsideMustHaveTheFormOfACopiedPoint) {
  // No copy is made in this test, so the state that CopyRow leaves behind is set by hand.
  Grid().m_nCopyState = 2;
  const CCellRange target(4, 4, 4, 6);  // night start of day 2: set, 09:30 PM
  const std::string am = Text(10345);
  struct Case {
    const char* name;
    std::string record;
    bool written;
    bool reported;
  } cases[] = {
      {"a copied point", "153\t4\t42\tOFF\t53\t" + am + "\t64\t08:15:00", true, false},
      {"another table", "104\t4\t42\tOFF\t53\t" + am + "\t64\t08:15:00", false, false},
      {"another first column", "153\t1\t42\tOFF\t53\t" + am + "\t64\t08:15:00", false, true},
      {"a check that is neither on nor off", "153\t4\t42\tYES\t53\t" + am + "\t64\t08:15:00", false, true},
      {"a half of the day of no list", "153\t4\t42\tON\t53\tnoon\t64\t08:15:00", false, true},
      {"an hour past the day", "153\t4\t42\tON\t53\t" + am + "\t64\t24:15:00", false, true},
      {"a time without its seconds", "153\t4\t42\tON\t53\t" + am + "\t64\t08:15", false, true},
      {"a time of one digit", "153\t4\t42\tON\t53\t" + am + "\t64\t8:15:00", false, true},
      {"the code of another column", "153\t4\t72\tON\t53\t" + am + "\t64\t08:15:00", false, true},
      {"a text where the check goes", "153\t4\t41\tON\t53\t" + am + "\t64\t08:15:00", false, true},
      {"a time cell left without its value", "153\t4\t42\tON\t53\t" + am + "\t60\t", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Puts the target back to 09:30 PM and set, because the first case overwrites it and the
    // checks for refused records compare with these values.
    SetCheck(4, 4, 1);
    Grid().SetItemText(4, 5, Text(10346));
    SetTime(4, 6, 21, 30);
    Select(4, 5);
    bool written = false;
    const std::string boxes = AnswerEveryBox(1007, [&] { written = Grid().PasteRowRecord(c.record, target) != FALSE; });
    EXPECT_EQ(written, c.written);
    EXPECT_EQ(!boxes.empty(), c.reported);
    if (c.reported) {
      EXPECT_NE(boxes.find(app_.GetTextTable().JoinTexts(10257, 10258, "\n")), std::string::npos);
      EXPECT_NE(boxes.find("(01204B01H)"), std::string::npos) << boxes;
      EXPECT_EQ(Grid().GetFocusCell(), CCellID(4, 5)) << "the reported cell is selected again";
    }
    if (!c.written) {
      EXPECT_TRUE(Checked(4, 4));
      EXPECT_EQ(Grid().GetItemText(4, 5), Text(10346));
      EXPECT_EQ(Grid().GetItemText(4, 6), "09:30");
    }
  }
  // This looks at the state after the last case, so the record without a time value must stay at
  // the end of the list.
  EXPECT_EQ(Grid().GetItemText(4, 6), "09:30") << "a time copied without its value leaves the cell's time";
}

// Each action must take the copy state from 2 back to 1 and remove the background mark. The colour
// is read at column 5, a cell that belongs to the copied point but was not itself selected.
TEST_F(TimeServiceTablePaste, HelpAndActivationTakeTheCopyMarkAway) {
  struct Case {
    const char* name;
    std::function<void()> act;
    bool help;
  } cases[] = {
      {"F1", [&] {
         // F1 is given to PreTranslateMessage directly, as the message loop would do, and must be
         // reported as handled.
         MSG msg{Grid().m_hWnd, WM_KEYDOWN, VK_F1, 0};
         EXPECT_TRUE(dialog_.PreTranslateMessage(&msg));
       }, true},
      {"Help", [&] { dialog_.SendMessage(WM_COMMAND, 9); }, true},
      {"activation", [&] { dialog_.SendMessage(WM_ACTIVATE, WA_ACTIVE); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host_->helpShown.clear();
    Select(3, 4);
    ASSERT_TRUE(Grid().CopyRow());
    c.act();
    EXPECT_EQ(Grid().m_nCopyState, 1);
    EXPECT_EQ(Grid().GetItemBkColour(3, 5), CLR_DEFAULT);
    EXPECT_EQ(host_->helpShown, c.help ? std::vector<int>{CDlgSysTimeService::kHelpId} : std::vector<int>{});
  }
}

}  // namespace
