// The window manager's registries and their order, the screen files (placements and grid
// widths in ScreenInfo.ini), the help table, scaling, and the screen table it names ids by.
#include "console/shell/ClsWindowManager.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "console/core/ClsRegistry.h"
#include "console/shell/ClsScreenManager.h"
#include "console/shell/ScreenTable.h"
#include "tests/support/TempFolder.h"

namespace {

// Points a window manager at a temporary folder for both its files, ScreenInfo.ini and the help
// table, so each test starts with neither present.
class WindowManagerFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    wm_.SetScreenInfoPath((dir_ / "ScreenInfo.ini").string());
    wm_.SetHelpFolder(dir_.string());
  }
  // Writes past the window manager, so that a test can store lines, damaged ones included, that
  // the manager's own writers would not produce.
  void WriteLine(const std::string& section, const std::string& key, const std::string& value) {
    CClsRegistry ini;
    ini.SetIniFile(wm_.GetScreenInfoPath());
    ini.WriteIniString(section, key, value);
  }
  // Must stay declared before dir_, whose initializer reads its path.
  TempFolder temp_{"vrlm-wm"};
  std::filesystem::path dir_ = temp_.Path();
  CClsWindowManager wm_{96};
};

TEST(WindowManager, ScreensAndDialogsKeepTheirFirstWindowAndTheHashOrder) {
  CClsWindowManager wm(96);
  wm.RegisterScreen(201, 11);
  wm.RegisterScreen(201, 12);
  EXPECT_EQ(wm.FindScreen(201), 11u) << "an id registered twice keeps its first view";
  // Buckets (id / 16) % 17 from bucket 0 on, newest first within a bucket: 305 and 1404 share
  // bucket 2, 101, 102 and 108 bucket 6, 201 is in bucket 12.
  for (int id : {102, 1404, 101, 305, 108}) wm.RegisterScreen(id, static_cast<HWND>(id));
  std::vector<int> ids;
  std::vector<HWND> views;
  ASSERT_EQ(wm.GetOpenScreens(ids, views), 6);
  // 305 / 16 is 19 and 1404 / 16 is 87, and both leave 2 modulo 17; 305 was registered later and
  // so leads. In bucket 6 the order 102, 101, 108 comes out reversed.
  EXPECT_EQ(ids, (std::vector<int>{305, 1404, 108, 101, 102, 201}));
  wm.UnregisterScreen(101);
  // An id that was never registered is ignored: the count drops by one, for 101 alone.
  wm.UnregisterScreen(999);
  EXPECT_EQ(wm.GetOpenScreens(ids, views), 5);

  // Each dialog under key 0 is kept and numbered from 1. A keyed dialog gets 0, and a second one
  // under the same key is not added.
  EXPECT_EQ(wm.RegisterDialog(0, 50), 1);
  EXPECT_EQ(wm.RegisterDialog(0, 51), 2);
  EXPECT_EQ(wm.RegisterDialog(4104, 52), 0);
  EXPECT_EQ(wm.RegisterDialog(4104, 53), 0);
  wm.UnregisterDialog(0, 1);
  std::vector<int> keys;
  std::vector<HWND> dialogs;
  ASSERT_EQ(wm.GetOpenDialogs(keys, dialogs), 2);
  EXPECT_EQ(keys, (std::vector<int>{4104, 0}));
  EXPECT_EQ(dialogs, (std::vector<HWND>{52, 51})) << "keyed first, the first dialog of a key kept; serial 1 gone";

  // Both start with values other than zero to show that the call resets them when no screen is
  // current.
  int id = -1;
  HWND view = 7;
  EXPECT_EQ(wm.GetCurrentScreen(id, view), 0);
  EXPECT_EQ(id, 0);
  EXPECT_EQ(view, 0u);
  wm.SetCurrentScreen(108, 108);
  // Clearing names a screen and has no effect unless that one is current, so 108 stays current
  // here.
  wm.ClearCurrentScreen(201);
  EXPECT_EQ(wm.GetCurrentScreen(id, view), 1);
  wm.ClearCurrentScreen(108);
  EXPECT_EQ(wm.GetCurrentScreen(id, view), 0);
}

TEST(WindowManager, ScalesWithTheDisplayLikeItsFonts) {
  // A length is multiplied by dpi / 96 and rounded to the nearest whole number, halves of positive
  // lengths going up: 482 at 120 dpi is 602.5 and gives 603, and 7 at 144 dpi is 10.5 and gives
  // 11.
  struct Case {
    unsigned dpi;
    int length;
    int scaled;
  } cases[] = {{96, 482, 482}, {120, 482, 603}, {144, 100, 150}, {192, 100, 200}, {144, 7, 11}, {144, -100, -150}};
  for (const Case& c : cases) {
    CClsWindowManager wm(c.dpi);
    EXPECT_EQ(wm.Scale(c.length), c.scaled) << c.dpi << " " << c.length;
  }
  // The last two arguments are the right and bottom edges, not a size: 100 becomes 150, where a
  // width of 100 from 10 would have ended at 165.
  const RECT r = CClsWindowManager(144).ScaleRect(10, 20, 100, 200);
  EXPECT_EQ(r.left, 15);
  EXPECT_EQ(r.top, 30);
  EXPECT_EQ(r.right, 150);
  EXPECT_EQ(r.bottom, 300);
}

TEST_F(WindowManagerFiles, PlacementsRoundTripAndAMissingOneReadsAsZeros) {
  WINDOWPLACEMENT p;
  p.flags = 2;
  p.showCmd = 3;
  p.ptMinPosition = POINT{-1, -1};
  p.ptMaxPosition = POINT{-8, -30};
  p.rcNormalPosition = RECT{22, 44, 504, 400};
  wm_.SaveWindowPlacement(p, 108);
  CClsRegistry ini;
  ini.SetIniFile(wm_.GetScreenInfoPath());
  std::string line;
  // The key is the screen's name in the screen table, so renaming a row there loses the placements
  // users have stored under it.
  ini.ReadIniString("ScreenInfo", "ID_VIEW_SYS_CARRIER", "", line);
  // Order in the line: show command, minimized x and y, maximized x and y, then left, top, right
  // and bottom.
  EXPECT_EQ(line, "3,-1,-1,-8,-30,22,44,504,400");
  WINDOWPLACEMENT back;
  wm_.LoadWindowPlacement(back, 108);
  EXPECT_EQ(back.flags, 0u) << "flags are not stored";
  EXPECT_EQ(back.showCmd, 3u);
  EXPECT_EQ(back.ptMaxPosition.y, -30);
  EXPECT_EQ(back.rcNormalPosition.right, 504);
  // The structure still holds the placement of 108, so the zeros below show that a missing entry
  // overwrites it.
  wm_.LoadWindowPlacement(back, 201);
  EXPECT_EQ(back.showCmd, 0u);
  EXPECT_EQ(back.rcNormalPosition.bottom, 0);
}

TEST_F(WindowManagerFiles, GridLinesReadWithAndWithoutTheirExtras) {
  // A line is the count of widths, the widths, then two optional extras. In "5,40" four widths are
  // missing and become 0, and the extras keep what the caller passed in. A negative or absurd
  // count gives an empty list.
  struct Case {
    const char* line;
    std::vector<int> widths;
    int extra1, extra2;
  } cases[] = {
      {"3,40,50,60", {40, 50, 60}, 77, 88},
      {"3,40,50,60,2,7", {40, 50, 60}, 2, 7},
      {"5,40", {40, 0, 0, 0, 0}, 77, 88},
      {"", {}, 77, 88},
      {"-3,1,2", {}, 77, 88},
      {"999999999,1", {}, 77, 88},  // a damaged count is no list of widths
  };
  for (const Case& c : cases) {
    WriteLine("GridInfo01", "ID_VIEW_EXT_GROUP", c.line);
    // The widths start with one entry and the extras at 77 and 88, so that a list left uncleared
    // or an extra wrongly written shows.
    std::vector<int> widths{1};
    int e1 = 77, e2 = 88;
    wm_.ReadGridInfo(widths, 1, 206, e1, e2);
    EXPECT_EQ(widths, c.widths) << c.line;
    EXPECT_EQ(e1, c.extra1) << c.line;
    EXPECT_EQ(e2, c.extra2) << c.line;
  }
  // The grid's index is part of the section name, so this line for grid 0 does not touch those the
  // loop wrote for grid 1 in GridInfo01.
  wm_.WriteGridInfo({30, 45}, 0, 206, 4, 9);
  wm_.SaveGridColumnWidths({}, 1, 206);  // nothing written for an empty list
  std::vector<int> widths;
  int e1 = 0, e2 = 0;
  wm_.ReadGridInfo(widths, 0, 206, e1, e2);
  EXPECT_EQ(widths, (std::vector<int>{30, 45}));
  EXPECT_EQ(e1, 4);
  EXPECT_EQ(e2, 9);
  // Grid 1 still has the loop's last line, the one with the damaged count, so the 30 and 45 in the
  // list must be cleared.
  wm_.LoadGridColumnWidths(widths, 1, 206);
  EXPECT_TRUE(widths.empty());
}

TEST_F(WindowManagerFiles, HelpTableLoadsOnFirstLookUpAndTriesAgainWhileMissing) {
  EXPECT_EQ(wm_.GetHelpFile(108), "") << "no Screenhelp.ini yet";
  {
    // The enclosing block closes the stream, so the file is complete before the next look-up reads
    // it.
    std::ofstream out(dir_ / "Screenhelp.ini");
    // The table's backslashes come back as slashes and the carriage returns are dropped, as the
    // expected paths show.
    out << "1,index.htm\r\n108,system\\carrier.htm\r\n108,system\\carrier2.htm\r\n4001,list.htm\r\n";
  }
  EXPECT_EQ(wm_.GetHelpFile(108), dir_.string() + "/system/carrier2.htm") << "read at the next look-up; a later line wins";
  // The main help page is the entry with id 1.
  EXPECT_EQ(wm_.GetMainHelpFile(), dir_.string() + "/index.htm");
  wm_.SetHelpId(4001);
  // Id 0 asks for the page of the id last set with SetHelpId.
  EXPECT_EQ(wm_.GetHelpFile(0), dir_.string() + "/list.htm");
  EXPECT_EQ(wm_.LoadScreenHelp((dir_ / "none.ini").string()), 2);
  EXPECT_EQ(wm_.GetHelpFile(1), dir_.string() + "/index.htm") << "a failed load keeps the table";
}

TEST(ScreenTable, EveryRowIsUniqueNamedAndSized) {
  std::set<std::string> names;
  std::set<std::string> views;
  int screens = 0;
  for (const SScreenRow& row : ScreenRows()) {
    EXPECT_TRUE(names.insert(row.name).second) << row.name;
    EXPECT_EQ(CClsWindowManager::GetIdName(row.id), row.name);
    // Compares addresses, so the look-up has to return the row of the table itself and not a copy.
    EXPECT_EQ(FindScreenRow(row.id), &row);
    // Rows below 100 are named windows that are not screens, such as the main frame's 1, so they
    // need no size or group.
    if (row.id < 100) continue;
    ++screens;
    EXPECT_GT(row.width, 0) << row.id;
    EXPECT_GT(row.height, 0) << row.id;
    // A screen id is its group times 100 plus its number in the group: 1201 is number 1 of group
    // 12. Number 0 is not allowed, which is why 1100 finds nothing below.
    const int group = row.id / 100;
    const int n = row.id % 100;
    EXPECT_TRUE(group >= 1 && group <= 14 && n >= 1) << row.id;
    if (row.view) {
      EXPECT_TRUE(views.insert(row.view).second) << row.view;
      EXPECT_NE(row.groupText, 0u);
      EXPECT_NE(row.screenText, 0u);
    }
  }
  EXPECT_EQ(screens, 47);
  EXPECT_EQ(views.size(), 46u) << "every screen but 1101 has a view class";
  EXPECT_EQ(FindScreenRow(1100), nullptr);
  EXPECT_EQ(CClsWindowManager::GetIdName(7), "");
  // Variants by model and data version.
  struct Case {
    // The model changes the height of 1201 (610, 558 or 480), and the major data version that of
    // 111 (533 or 597).
    int id, model, major;
    LONG cx, cy;
  } cases[] = {{102, 14, 1, 476, 206}, {103, 23, 1, 693, 537}, {106, 1, 1, 675, 371}, {111, 0, 1, 806, 533},
               {111, 0, 2, 806, 597}, {1201, 1, 1, 512, 610}, {1201, 14, 1, 512, 558}, {1201, 0, 1, 512, 480}};
  for (const Case& c : cases) {
    const SIZE s = ScreenDesignSize(*FindScreenRow(c.id), c.model, c.major);
    EXPECT_EQ(s.cx, c.cx) << c.id << " model " << c.model;
    EXPECT_EQ(s.cy, c.cy) << c.id << " model " << c.model;
  }
}

TEST(ScreenManager, CommitOrderPutsInvalidScreensFirstAndKeepsTheRest) {
  struct Case {
    // The result lists positions in the input, not its values. Negative entries mark invalid
    // screens: in {-1, 1, -1, 3} positions 0 and 2 move to the front in their own order, and 1 and
    // 3 follow.
    std::vector<int> list;
    std::vector<int> order;
  } cases[] = {
      {{0, 1, 2}, {0, 1, 2}},
      {{0, -1, 2}, {1, 0, 2}},
      {{-1, 1, -1, 3}, {0, 2, 1, 3}},
      {{}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(CClsScreenManager::CommitOrder(c.list), c.order);
  // Dialogs end by descending key, the anonymous ones (key 0) last.
  EXPECT_EQ(CClsScreenManager::CommitOrder({-2, -4104, 0, -100}), (std::vector<int>{1, 3, 0, 2}));
}

}  // namespace
