// The extension feature screen: its grids per model and PBX kind (jack limits), the bytes Apply
// writes (the inverted busy override, lock code and password only with their flags, the reminder
// time text), the checks with their codes, dependent cells (the destination choice by mode, the
// reminder time cell), the one-jack dialog of a double click, the patch record of the extension
// groups, and row copy with the lock code left out and with the pasted row's dependent cells.
#include <QTimer>

#include <cstring>

#include "console/screens/extension/DlgExtFeature.h"
#include "console/screens/extension/ViewExtFeature.h"
#include "platform/ui/Controls.h"
#include "tests/console/shell/FrameworkTestSupport.h"

namespace {

// Shared set-up for the screen tests. SetUp fills the host's store with raw item bytes, Open loads
// the screen from them, tests edit cells and Apply, and then read the store again. A value put in
// the store after Open reaches the screen only through a broadcast, so tests either set it first
// or send one.
class FeatureScreen : public fwtest::ScreenFixture {
 protected:
  void SetUp() override {
    // The base set-up runs first because everything below writes into host_.
    fwtest::ScreenFixture::SetUp();
    for (DWORD item : {kItemFePickupDeny, kItemFeWaitIntercom, kItemFeWaitOutside, kItemFeDataSecurity,
                       kItemRemoteLock, kItemFeBusyOverride, kItemFeLogin, kItemFePagingDeny, kItemFeRoomMonitor,
                       kItemFeVoiceMail, kItemExtPassword, kItemExtGroups})
      host_->store[item].assign(96, 0);
    // Each item has room for 24 jacks, and its size gives the stride the tests count with: 864 /
    // 24 = 36 bytes for forwarding and hot line, 192 / 24 = 8 for the password and the lock, 288 /
    // 24 = 12 for the reminder, 96 / 24 = 4 for plain values.
    for (DWORD item : {kItemFeForward, kItemFeHotLine}) host_->store[item].assign(864, 0);
    for (DWORD item : {kItemFeScreenPassword, kItemFeMessageLock}) host_->store[item].assign(192, 0);
    host_->store[kItemFeReminder].assign(288, 0);
    // Four bytes stand ahead of the numbers: 4 + 24 * 4 = 100. Names have no such head, 24 * 10 =
    // 240.
    host_->store[kItemExtNumbers].assign(100, 0);
    host_->store[kItemExtNames].assign(240, 0);
    host_->store[kItemAccessNine].assign(4, 0);
    for (int j = 0; j < 8; ++j) {
      const std::string number = std::to_string(101 + j);
      // Three digits go into a field of four bytes; the zero left by assign ends the text.
      std::memcpy(host_->store[kItemExtNumbers].data() + 4 + 4 * j, number.data(), 3);
      Set(kItemExtGroups, 4 * j, 0);
    }
    std::memcpy(host_->store[kItemExtNames].data(), "Reception", 9);
    // Jack 2 holds a lock code it does not use, jack 3 a set screening password.
    std::memcpy(host_->store[kItemFeMessageLock].data() + 8 + 4, "5555", 4);
    Set(kItemFeScreenPassword, 16, 1);
    std::memcpy(host_->store[kItemFeScreenPassword].data() + 16 + 4, "123", 3);
    Set(kItemFeBusyOverride, 0, 1);  // jack 1: not allowed
  }
  // The offset counts bytes, not jacks, so a caller multiplies by the item's stride. at() throws
  // for an item SetUp did not create, instead of quietly adding an empty one.
  void Set(DWORD item, int offset, std::int32_t value) { std::memcpy(host_->store.at(item).data() + offset, &value, 4); }
  std::int32_t Get(DWORD item, int offset) {
    std::int32_t v = 0;
    std::memcpy(&v, host_->store.at(item).data() + offset, 4);
    return v;
  }
  // Exactly n bytes are taken, zeros included. That lets a test check the end of a text as well:
  // std::string("725\0", 4) matches only if a zero byte follows the digits.
  std::string Str(DWORD item, int offset, int n) {
    return std::string(reinterpret_cast<const char*>(host_->store.at(item).data() + offset), static_cast<std::size_t>(n));
  }
  // Model and kind come before OpenScreen since the grids are laid out from them. The cast gives
  // null if the window found is no feature screen, so callers assert the result before using it.
  CViewExtFeature* Open(int model, int pbx) {
    app_.model = model;
    app_.pbxType = pbx;
    host_->screens.OpenScreen(CViewExtFeature::kScreenId, 0);
    Pump();
    return dynamic_cast<CViewExtFeature*>(CWnd::FromHandle(host_->windows.FindScreen(CViewExtFeature::kScreenId)));
  }
  void Close(CViewExtFeature* v) {
    AnswerBox(1006, [&] { v->SendMessage(WM_COMMAND, 1008); });  // No: closed without saving
    // The next Open must not meet the old window, so this waits until it is gone. A failed ASSERT
    // leaves only this helper and the calling test runs on.
    ASSERT_TRUE(WaitFor([&] { return host_->windows.FindScreen(CViewExtFeature::kScreenId) == 0; }));
  }
  // Expected cell texts are looked up by number, so they follow the loaded language. Number 10256
  // is the text of a cell that has no value.
  std::string Text(UINT n) { return app_.GetTextTable().GetText(n); }
  static CGridCtrlEx* G(CViewExtFeature* v, int id) { return v->GetGrid(id); }
  // This sets the box itself. Where a test watches the cells that depend on a box, it goes through
  // OnToggleCheck and pumps.
  static void Check(CGridCtrlEx* g, int row, int col, int on) { dynamic_cast<CGridCellCheck*>(g->GetCell(row, col))->SetCheck(on); }
  void Apply(CWnd* v) { v->SendMessage(WM_COMMAND, 1006); }
  // The end of an in-place edit as the grid reports it.
  static void EndEdit(CWnd* v, int grid, int row, int col) {
    NM_GRIDVIEW nm{};
    nm.hdr.idFrom = static_cast<UINT_PTR>(grid);
    nm.hdr.code = GVN_ENDLABELEDIT;
    nm.iRow = row;
    nm.iColumn = col;
    v->SendMessage(WM_NOTIFY, static_cast<WPARAM>(grid), reinterpret_cast<LPARAM>(&nm));
  }
  // The cell must already be a time cell, which it becomes once a reminder mode is chosen and the
  // end of that edit reported. The date part is kept by starting from the cell's own time.
  static void SetTime(CGridCtrlEx* g, int row, int col, int hour, int minute) {
    auto* cell = dynamic_cast<CGridCellDateTime*>(g->GetCell(row, col));
    ASSERT_NE(cell, nullptr);
    SYSTEMTIME t = cell->GetTime();
    t.wHour = static_cast<WORD>(hour);
    t.wMinute = static_cast<WORD>(minute);
    cell->SetTime(t);
  }
  // Jack n stands in row kRow1 + n - 1; the tests write the offset from jack 1.
  static constexpr int kRow1 = CViewExtFeature::kFirstJackRow;
  // The general form of EndEdit, with the code left to the caller: double clicks and copied rows
  // use it.
  static void Notify(CWnd* v, int grid, UINT code, int row, int col) {
    NM_GRIDVIEW nm{};
    nm.hdr.idFrom = static_cast<UINT_PTR>(grid);
    nm.hdr.code = code;
    nm.iRow = row;
    nm.iColumn = col;
    v->SendMessage(WM_NOTIFY, static_cast<WPARAM>(grid), reinterpret_cast<LPARAM>(&nm));
  }
  static bool ReadOnly(CGridCtrlEx* g, int row, int col) { return (g->GetItemState(row, col) & GVIS_READONLY) != 0; }
};

TEST_F(FeatureScreen, GridsFollowModelAndKindWithTheJackLimits) {
  // A limit of 4 or 8 is the number of jacks that have the setting. Looking at jack 5 alone tells
  // them apart, as it is the first jack beyond 4 and still within 8.
  struct Case {
    int model, pbx;
    int grid2Columns;
    int kindLimit, hotLimit;
  } cases[] = {{8, 1, 11, 8, 8}, {8, 2, 11, 4, 8}, {22, 2, 11, 8, 4}, {14, 1, 10, 8, 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "model " << c.model << " kind " << c.pbx);
    CViewExtFeature* v = Open(c.model, c.pbx);
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->CheckBindings().empty()) << testing::PrintToString(v->CheckBindings());
    EXPECT_EQ(G(v, 101)->GetColumnCount(), 7);
    EXPECT_EQ(G(v, 102)->GetColumnCount(), c.grid2Columns);
    EXPECT_EQ(G(v, 103)->GetColumnCount(), 8);
    const int jack5 = kRow1 + 4;
    // Two columns of grid 102 follow the kind limit, two of grid 103 the hot line limit. Jack 5
    // has no hot line flag, so with a limit of 8 this also shows that a number cell without its
    // flag is not a no-value cell.
    for (auto [grid, col, limit] : {std::tuple{102, 8, c.kindLimit}, {102, 9, c.kindLimit}, {103, 2, c.hotLimit}, {103, 3, c.hotLimit}}) {
      EXPECT_EQ(G(v, grid)->GetItemText(jack5, col) == Text(10256), limit == 4) << grid << "/" << col;
      EXPECT_EQ(G(v, grid)->IsNoValueCell(jack5, col) != FALSE, limit == 4);
    }
    EXPECT_EQ(G(v, 101)->GetItemText(kRow1, 1), "Reception (101)");
    EXPECT_EQ(G(v, 102)->GetItemText(kRow1, 1), "Reception (101)");
    EXPECT_EQ(G(v, 101)->GetItemText(kRow1, 3), Text(10256)) << "no destination without forwarding";
    // Jack 2 does have "5555" in the store, but its flag is 0, so the code must not appear.
    EXPECT_EQ(G(v, 102)->GetItemText(kRow1 + 1, 7), Text(10256)) << "no lock code without the lock";
    EXPECT_NE(dynamic_cast<CGridCellCheck*>(G(v, 102)->GetCell(kRow1, 4))->IsChecked(), TRUE) << "stored 1: not allowed";
    EXPECT_TRUE(dynamic_cast<CGridCellCheck*>(G(v, 102)->GetCell(kRow1 + 1, 4))->IsChecked()) << "stored 0: allowed";
    // Model 14 has only ten columns, 0 to 9, so there is no column 10 to read.
    if (c.grid2Columns == 11) {
      EXPECT_EQ(G(v, 102)->GetItemText(kRow1 + 2, 10), "***") << "shown masked";
    }
    Close(v);
  }
}

TEST_F(FeatureScreen, ApplyWritesTheEditsInTheirEncodingAndKeepsWhatItDoesNotShow) {
  // 36 * 10 = 360 is the forwarding record of jack 11. The screen has eight rows but the item
  // holds more jacks, and saving must not blank the rest.
  Set(kItemFeForward, 36 * 10, 4);  // jack 11: not the screen's
  CViewExtFeature* v = Open(8, 1);
  ASSERT_NE(v, nullptr);
  CGridCtrlEx* g1 = G(v, 101);
  CGridCtrlEx* g2 = G(v, 102);
  CGridCtrlEx* g3 = G(v, 103);
  g1->SetCellValue(kRow1, 2, Text(10724));  // jack 1 forwards all calls to the voice message
  g1->SetCellValue(kRow1, 3, Text(10728));
  g1->SetCellValue(kRow1 + 1, 2, Text(10726));  // jack 2 to a CO line
  g1->SetCellValue(kRow1 + 1, 3, "0123456");
  Check(g2, kRow1, 4, 1);                         // jack 1 busy override now allowed
  Check(g2, kRow1 + 3, 6, 1);                     // jack 4 message waiting lock
  g2->SetCellValue(kRow1 + 3, 7, "4000");
  // An empty password means none: the flag goes to 0 while the old digits "123" stay in the bytes
  // behind it.
  g2->SetCellValue(kRow1 + 2, 10, "");            // jack 3 screening password cleared
  g3->SetCellValue(kRow1 + 4, 4, Text(10734));    // jack 5 daily at 07:30 PM
  // The order matters. Reporting the new mode turns the time cell into one that takes a time; only
  // then can the half of the day and the time be set.
  EndEdit(v, 103, kRow1 + 4, 4);
  g3->SetCellValue(kRow1 + 4, 5, Text(10736));
  SetTime(g3, kRow1 + 4, 6, 7, 30);
  // Copied before saving, to prove that an item without edits comes through byte for byte.
  const std::vector<BYTE> hotBefore = host_->store[kItemFeHotLine];
  Apply(v);
  Pump();
  // Five items changed, yet the save counts as one write. The assertion stops the test here if
  // nothing was saved, before the bytes are compared.
  ASSERT_EQ(host_->writes, 1);
  EXPECT_EQ(Get(kItemFeForward, 0), 1);
  // Jack 1's destination starts at byte 4, behind the mode. Jack 2's record starts at 36, so its
  // number is at 40.
  EXPECT_EQ(Str(kItemFeForward, 4, 4), std::string("725\0", 4));
  EXPECT_EQ(Get(kItemFeForward, 36), 3);
  EXPECT_EQ(Str(kItemFeForward, 40, 8), std::string("0123456\0", 8));
  EXPECT_EQ(Get(kItemFeForward, 360), 4) << "beyond jack 8: as loaded";
  // Ticked means allowed and is stored as 0, so the 1 from SetUp has to be gone.
  EXPECT_EQ(Get(kItemFeBusyOverride, 0), 0);
  EXPECT_EQ(Get(kItemFeBusyOverride, 4), 0);
  EXPECT_EQ(Get(kItemFeMessageLock, 24), 1);
  EXPECT_EQ(Str(kItemFeMessageLock, 28, 4), "4000");
  EXPECT_EQ(Str(kItemFeMessageLock, 12, 4), "5555") << "an unused code stays as loaded";
  EXPECT_EQ(Get(kItemFeScreenPassword, 16), 0);
  EXPECT_EQ(Str(kItemFeScreenPassword, 20, 3), "123") << "cleared: the flag only";
  // Jack 5's reminder is at 12 * 4 = 48 with the mode, 2 for daily, and the text from 52: 07, 30
  // and 1 for PM.
  EXPECT_EQ(Get(kItemFeReminder, 48), 2);
  EXPECT_EQ(Str(kItemFeReminder, 52, 6), std::string("07301\0", 6));
  EXPECT_EQ(host_->store[kItemFeHotLine], hotBefore);
  // After a save the written values count as the loaded ones, so a second Apply finds no
  // difference.
  Apply(v);
  Pump();
  EXPECT_EQ(host_->writes, 1) << "nothing changed: nothing written";
}

TEST_F(FeatureScreen, StoredValuesNoCellOffersShowTheirNamedChoiceAndAreKept) {
  // None of these values has a cell choice of its own. The offsets are 0 for jack 1, 36 for jack
  // 2's forwarding record and 8 for jack 3's plain value.
  Set(kItemFePickupDeny, 0, 2);  // jack 1: a check of value 2
  Set(kItemFeForward, 36, 7);    // jack 2: forwarding mode 7
  Set(kItemFeVoiceMail, 8, 5);   // jack 3: voice mail 5
  CViewExtFeature* v = Open(8, 1);
  ASSERT_NE(v, nullptr);
  EXPECT_FALSE(dynamic_cast<CGridCellCheck*>(G(v, 101)->GetCell(kRow1, 4))->IsChecked()) << "only 1 shows on";
  EXPECT_EQ(G(v, 101)->GetItemText(kRow1 + 1, 2), Text(10723)) << "a mode outside the list shows mode 0";
  EXPECT_EQ(G(v, 103)->GetItemText(kRow1 + 2, 7), Text(10739)) << "voice mail outside the list shows its last entry";
  std::vector<int> list;
  // Turning the shown cells back into values would make 2 into 0 and 7 into 0, and the screen
  // would look edited just after opening. The list is filled by the call, but only its count
  // matters here.
  EXPECT_EQ(host_->screens.QueryScreensChanged(list, 0), 0) << "shown so, nothing changed";
  Check(G(v, 102), kRow1 + 3, 2, 1);  // an unrelated edit: jack 4's data security
  Apply(v);
  Pump();
  EXPECT_EQ(host_->writes, 1);
  // The save really took place, which gives the next three checks their weight: the odd values
  // survived a write and not merely a display.
  EXPECT_EQ(Get(kItemFeDataSecurity, 12), 1);
  EXPECT_EQ(Get(kItemFePickupDeny, 0), 2);
  EXPECT_EQ(Get(kItemFeForward, 36), 7);
  EXPECT_EQ(Get(kItemFeVoiceMail, 8), 5);
}

TEST_F(FeatureScreen, ChecksRefuseWithTheirCodesAndFocusTheCell) {
  // The row counts from jack 1 as 0 and the tab from grid 101 as 0. For rows that are saved, tab
  // and focus are not looked at.
  struct Case {
    const char* what;
    int grid, row, col;  // the edit: a text, or a check when text is null
    const char* text;
    bool accessNine;
    const char* code;  // null: saved
    int tab, focusRow, focusCol;
  } cases[] = {
      {"forward to itself", 101, 0, 3, "Extension 101", false, "(0120A401H)", 0, 0, 3},
      {"to the voice message", 101, 0, 3, "Voice Message", false, nullptr, 0, 0, 0},
      {"CO number with 5", 101, 1, 3, "5551234", false, "(0120A402H)", 0, 1, 3},
      {"CO number with 82", 101, 1, 3, "8255", false, nullptr, 0, 0, 0},
      {"9 with nine", 101, 1, 3, "9555", true, nullptr, 0, 0, 0},
      {"0 with nine", 101, 1, 3, "0555", true, "(0120A402H)", 0, 1, 3},
      {"short lock code", 102, 2, 7, "400", false, "(0120A404H)", 1, 2, 7},
      {"low lock code", 102, 2, 7, "3999", false, "(0120A405H)", 1, 2, 7},
      {"screening password of two", 102, 3, 10, "12", false, "(0120A403H)", 1, 3, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The flag is stored before Open so that the screen loads it. It changes the verdict on a
    // number: "9555" passes with it while "0555" is refused.
    Set(kItemAccessNine, 0, c.accessNine ? 1 : 0);
    CViewExtFeature* v = Open(8, 1);
    ASSERT_NE(v, nullptr);
    // The host keeps counting over all the rows, so each pass compares with the count at its own
    // start.
    const int writes = host_->writes;
    if (c.grid == 101) {
      // Jack 1 is set to forward all calls and jack 2 to a CO line, which decides the check that
      // its destination meets.
      G(v, 101)->SetCellValue(kRow1 + c.row, 2, Text(c.row == 0 ? 10724 : 10726));
      // No end of edit is reported here, so the destination cell is opened by hand before its text
      // goes in.
      G(v, 101)->SetItemState(kRow1 + c.row, 3, 0);
    }
    // A lock code is checked only where it is in use, so the flag in column 6 goes on first.
    if (c.grid == 102 && c.col == 7) Check(G(v, 102), kRow1 + c.row, 6, 1);
    G(v, c.grid)->SetCellValue(kRow1 + c.row, c.col, c.text);
    const std::string text = AnswerBox(1007, [&] { Apply(v); Pump(); });
    if (!c.code) {
      EXPECT_EQ(text, "");
      EXPECT_EQ(host_->writes, writes + 1);
    } else {
      EXPECT_NE(text.find(c.code), std::string::npos) << text;
      EXPECT_EQ(host_->writes, writes);
      // A refusal has to bring up the page of the bad cell, which may not be the one on view: the
      // lock code and password rows expect the second tab.
      EXPECT_EQ(v->CurrentTab(), c.tab);
      EXPECT_EQ(G(v, 101 + c.tab)->GetFocusCell().row, kRow1 + c.focusRow);
      EXPECT_EQ(G(v, 101 + c.tab)->GetFocusCell().col, c.focusCol);
    }
    // The accepted rows have saved their destination. Clearing the items keeps it from the next
    // pass, which loads its screen from the same store.
    host_->store[kItemFeForward].assign(864, 0);
    host_->store[kItemFeMessageLock].assign(192, 0);
    Close(v);
  }
}

TEST_F(FeatureScreen, ARemoteLockWithoutPasswordOpensThePersonalScreenAndGroupsNeedALogIn) {
  Set(kItemRemoteLock, 4, 1);  // jack 2 already locked: passes
  // Four bytes a jack, so jack 3's password is at 8 and fills its field completely.
  std::memcpy(host_->store[kItemExtPassword].data() + 8, "2468", 4);
  CViewExtFeature* v = Open(8, 1);
  ASSERT_NE(v, nullptr);
  Check(G(v, 102), kRow1 + 2, 3, 1);  // jack 3 has a password: passes
  Check(G(v, 102), kRow1 + 3, 3, 1);  // jack 4 has none
  // One Apply judges both new locks. The box can only be about jack 4, because jack 2 was locked
  // before and jack 3 has a password.
  std::string text = AnswerBox(1007, [&] { Apply(v); Pump(); });
  EXPECT_NE(text.find("(0120A412H)"), std::string::npos) << text;
  EXPECT_EQ(host_->writes, 0);
  EXPECT_EQ(host_->screens.GetPendingScreenId(), 203) << "the personal screen is asked for";
  EXPECT_EQ(host_->screens.GetPendingControlId(), 111);
  // The lock is taken off again so that the next Apply gets past this check and reaches the one on
  // groups.
  Check(G(v, 102), kRow1 + 3, 3, 0);
  // Both members of group 2 logged out: refused at the first member.
  Set(kItemExtGroups, 4 * 4, 2);
  // Offsets 16 and 24 are jacks 5 and 7. The screen is already open, so the store alone is not
  // enough and the patch below tells it the same.
  Set(kItemExtGroups, 4 * 6, 2);
  SItemChange change;
  change.itemId = 0x10000082;
  // The patch is a count followed by entries of 68 bytes: an item id and 16 values of four bytes.
  // With one entry the count is at 0, the id at 4 and jack 1's value at 8.
  change.bytes.assign(4 + 68, 0);
  const std::int32_t one = 1;
  std::memcpy(change.bytes.data(), &one, 4);
  const DWORD groups = kItemExtGroups;
  std::memcpy(change.bytes.data() + 4, &groups, 4);
  for (int i = 0; i < 8; ++i) {
    // Only jacks 5 and 7 (i = 4 and 6) get group 2; -1 stands for no change.
    const std::int32_t value = i == 4 || i == 6 ? 2 : -1;
    std::memcpy(change.bytes.data() + 8 + 4 * i, &value, 4);
  }
  host_->screens.BroadcastItemChanged(change);
  Pump();
  // Text 10731 is the logged-out choice in column 5. One member alone may be out; with both out
  // nobody in group 2 would be left.
  G(v, 102)->SetCellValue(kRow1 + 4, 5, Text(10731));
  G(v, 102)->SetCellValue(kRow1 + 6, 5, Text(10731));
  Check(G(v, 102), kRow1 + 3, 3, 0);
  text = AnswerBox(1007, [&] { Apply(v); Pump(); });
  EXPECT_NE(text.find("(0120A416H)"), std::string::npos) << text;
  EXPECT_EQ(G(v, 102)->GetFocusCell().row, kRow1 + 4);
  EXPECT_EQ(G(v, 102)->GetFocusCell().col, 5);
  // Logging jack 7 in again gives the group a member, although jack 5 stays out, and the save goes
  // through.
  G(v, 102)->SetCellValue(kRow1 + 6, 5, Text(10730));
  text = AnswerBox(1007, [&] { Apply(v); Pump(); });
  EXPECT_EQ(text, "");
  EXPECT_EQ(host_->writes, 1);
  // Jack 3's lock was ticked at the start. It has survived two refusals and a broadcast and is
  // written with this save.
  EXPECT_EQ(Get(kItemRemoteLock, 8), 1);
}

TEST_F(FeatureScreen, ARowCopiesWithoutItsLockCodeAndARecordThatDoesNotFitIsRefused) {
  // Jack 1 really uses its code, so the cell holds it and its absence from the record below is not
  // due to an empty cell.
  Set(kItemFeMessageLock, 0, 1);
  std::memcpy(host_->store[kItemFeMessageLock].data() + 4, "4321", 4);
  CViewExtFeature* v = Open(8, 1);
  ASSERT_NE(v, nullptr);
  CGridCtrlEx* g2 = G(v, 102);
  const std::string record = g2->BuildRowRecord(kRow1, 2, 10);
  EXPECT_EQ(record.find("4321"), std::string::npos) << record;
  EXPECT_EQ(record.find("123"), std::string::npos) << record;
  const std::string other = G(v, 101)->BuildRowRecord(kRow1, 2, 6);
  // PasteRowRecord is called directly, without the copy command before it, so the copy state is
  // set by hand ahead of each paste.
  g2->m_nCopyState = 2;
  // It starts as true so that the false expected afterwards can only come from the paste.
  bool written = true;
  const std::string text = AnswerBox(1007, [&] { written = g2->PasteRowRecord(other, CCellRange(kRow1 + 5, 2, kRow1 + 5, 10)) != FALSE; });
  EXPECT_FALSE(written);
  g2->m_nCopyState = 2;
  // Everything before the first tab names the source. It is replaced by the screen id plus 1000
  // while the fields stay those of grid 101, so the record gets past the test of its origin and
  // fails on its contents.
  std::string fitted = std::to_string(CViewExtFeature::kScreenId + 1000) + other.substr(other.find('\t'));
  const std::string report = AnswerBox(1007, [&] { written = g2->PasteRowRecord(fitted, CCellRange(kRow1 + 5, 2, kRow1 + 5, 10)) != FALSE; });
  EXPECT_FALSE(written);
  EXPECT_NE(report.find("(0120A406H)"), std::string::npos) << report;
}

TEST_F(FeatureScreen, DependentCellsFollowTheirSwitchAndKeepTheStoredValue) {
  Set(kItemFeForward, 0, 1);
  std::memcpy(host_->store[kItemFeForward].data() + 4, "105", 3);
  CViewExtFeature* v = Open(8, 1);
  ASSERT_NE(v, nullptr);
  CGridCtrlEx* g1 = G(v, 101);
  auto endEdit = [&](int grid, int row, int col) { EndEdit(v, grid, row, col); };
  EXPECT_EQ(g1->GetItemText(kRow1, 3), "Extension 105");
  // The stored "105" has no use in this mode. The cell must show the no-value text and refuse
  // typing, which is checked next.
  g1->SetCellValue(kRow1, 2, Text(10727));  // do not disturb: no destination
  endEdit(101, kRow1, 2);
  EXPECT_EQ(g1->GetItemText(kRow1, 3), Text(10256));
  EXPECT_NE(g1->GetItemState(kRow1, 3) & GVIS_READONLY, 0u);
  // The lock code opens with its flag, the hot line number greys without its flag.
  G(v, 102)->OnToggleCheck(kRow1 + 1, 6);
  Pump();
  EXPECT_EQ(G(v, 102)->GetItemState(kRow1 + 1, 7) & GVIS_READONLY, 0u);
  // The store holds "5555" for jack 2 from SetUp, but turning the lock on does not reveal it: the
  // cell opens empty for a new code.
  EXPECT_EQ(G(v, 102)->GetItemText(kRow1 + 1, 7), "");
  EXPECT_NE(G(v, 103)->GetItemState(kRow1, 3) & GVIS_READONLY, 0u);
  G(v, 103)->OnToggleCheck(kRow1, 2);
  Pump();
  EXPECT_EQ(G(v, 103)->GetItemState(kRow1, 3) & GVIS_READONLY, 0u);
  G(v, 103)->SetCellValue(kRow1, 4, Text(10733));  // one time: the time cells open
  endEdit(103, kRow1, 4);
  EXPECT_EQ(G(v, 103)->GetItemState(kRow1, 6) & GVIS_READONLY, 0u);
  EXPECT_NE(G(v, 103)->GetItemText(kRow1, 6), Text(10256));
  // The mode change replaces the cell by one of another class, so a pointer to the old cell must
  // not be kept across it.
  EXPECT_NE(dynamic_cast<CGridCellDateTime*>(G(v, 103)->GetCell(kRow1, 6)), nullptr);
  EXPECT_EQ(G(v, 103)->GetItemText(kRow1, 6), "12:00") << "a new reminder starts at 12:00 AM";
  EXPECT_EQ(G(v, 103)->GetItemText(kRow1, 5), Text(10735));
  // A time and half of the day that differ from the defaults are needed for the language change:
  // 12:00 AM afterwards could also be a cell built anew.
  SetTime(G(v, 103), kRow1, 6, 9, 15);
  G(v, 103)->SetCellValue(kRow1, 5, Text(10736));
  // A new language: the edits come back in the new texts.
  v->SendMessage(WM_SCREEN_RELOADTEXTS);
  // The choices are texts, so the new language has to map each one back to the same choice. The
  // cells that were open or closed by their switch stay so.
  EXPECT_EQ(g1->GetItemText(kRow1, 2), Text(10727));
  EXPECT_EQ(g1->GetItemText(kRow1, 3), Text(10256));
  EXPECT_EQ(G(v, 102)->GetItemState(kRow1 + 1, 7) & GVIS_READONLY, 0u);
  EXPECT_EQ(G(v, 103)->GetItemText(kRow1, 6), "09:15");
  EXPECT_EQ(G(v, 103)->GetItemText(kRow1, 5), Text(10736));
  EXPECT_EQ(G(v, 103)->GetItemState(kRow1, 3) & GVIS_READONLY, 0u) << "the hot line flag kept on";
}

TEST_F(FeatureScreen, BroadcastsRelabelAndPatchWithoutMarkingTheScreenChanged) {
  CViewExtFeature* v = Open(8, 1);
  ASSERT_NE(v, nullptr);
  // Jack 2's name starts at 10. The broadcast names the numbers although the names changed, so the
  // screen has to read both for either one.
  std::memcpy(host_->store[kItemExtNames].data() + 10, "Sales", 5);
  host_->screens.BroadcastItemChanged(kItemExtNumbers, 0);
  Pump();
  for (int g = 101; g <= 103; ++g) EXPECT_EQ(G(v, g)->GetItemText(kRow1 + 1, 1), "Sales (102)");
  // Renumbered jacks: a forwarding destination stays on its jack.
  Set(kItemFeForward, 0, 1);
  // The destination is stored as a number, "104", and not as a jack.
  std::memcpy(host_->store[kItemFeForward].data() + 4, "104", 3);
  host_->screens.BroadcastItemChanged(kItemFeForward, 0);
  Pump();
  ASSERT_EQ(G(v, 101)->GetItemText(kRow1, 3), "Extension 104");
  // 4 + 4 * 3 = 16 is jack 4. Its new number makes the stored "104" belong to no jack, so the cell
  // can show 204 only if the screen remembers which jack was meant.
  std::memcpy(host_->store[kItemExtNumbers].data() + 4 + 4 * 3, "204", 3);
  host_->screens.BroadcastItemChanged(kItemExtNumbers, 0);
  Pump();
  EXPECT_EQ(G(v, 101)->GetItemText(kRow1, 3), "Extension 204");
  // A change told as one of the names re-reads the numbers with them.
  std::memcpy(host_->store[kItemExtNumbers].data() + 4 + 4 * 3, "304", 3);
  host_->screens.BroadcastItemChanged(kItemExtNames, 0);
  Pump();
  EXPECT_EQ(G(v, 101)->GetItemText(kRow1, 3), "Extension 304");
  // Jack 4 has no name, so its label is the number without brackets.
  EXPECT_EQ(G(v, 101)->GetItemText(kRow1 + 3, 1), "304");
  // The data line security entry of the patch record: -1 leaves a jack as it is.
  SItemChange change;
  change.itemId = 0x100001F7;
  // One entry again: count at 0, item id at 4, values from 8. Entry i = 2 turns the setting on for
  // jack 3, the others carry -1.
  change.bytes.assign(4 + 68, 0);
  const std::int32_t one = 1;
  std::memcpy(change.bytes.data(), &one, 4);
  const DWORD item = kItemFeDataSecurity;
  std::memcpy(change.bytes.data() + 4, &item, 4);
  for (int i = 0; i < 8; ++i) {
    const std::int32_t value = i == 2 ? 1 : -1;
    std::memcpy(change.bytes.data() + 8 + 4 * i, &value, 4);
  }
  host_->screens.BroadcastItemChanged(change);
  Pump();
  EXPECT_TRUE(dynamic_cast<CGridCellCheck*>(G(v, 102)->GetCell(kRow1 + 2, 2))->IsChecked());
  EXPECT_FALSE(dynamic_cast<CGridCellCheck*>(G(v, 102)->GetCell(kRow1 + 1, 2))->IsChecked());
  std::vector<int> list;
  // A patched value came from outside and counts as loaded. Were it taken for an edit, the user
  // would be asked to save something already stored.
  EXPECT_EQ(host_->screens.QueryScreensChanged(list, 0), 0);
  // A record shorter than its count is ignored whole.
  change.bytes.resize(40);
  host_->screens.BroadcastItemChanged(change);
  Pump();
  EXPECT_EQ(host_->screens.QueryScreensChanged(list, 0), 0);
}

TEST_F(FeatureScreen, ForwardingDestinationsAreChosenByNameForTheirMode) {
  Set(kItemFeForward, 36, 2);  // jack 2 forwards busy calls to a number no jack has
  std::memcpy(host_->store[kItemFeForward].data() + 40, "999", 3);
  Set(kItemFeForward, 72, 4);  // jack 3: do not disturb
  CViewExtFeature* v = Open(8, 1);
  ASSERT_NE(v, nullptr);
  CGridCtrlEx* g1 = G(v, 101);
  // The mode's choices fit their column; the destination gives up what the mode takes.
  EXPECT_GT(g1->GetColumnWidth(2), 95);
  // The two widths are tied: whatever column 2 gains over 95 is taken from the 250 of column 3, so
  // the grid keeps its total width.
  EXPECT_EQ(g1->GetColumnWidth(2) + g1->GetColumnWidth(3), 95 + 250);
  auto* choice = dynamic_cast<CGridCellCombo*>(g1->GetCell(kRow1 + 1, 3));
  ASSERT_NE(choice, nullptr);
  ASSERT_EQ(choice->GetOptions().size(), 9u);
  EXPECT_EQ(choice->GetOptions().front(), "Extension 101");
  EXPECT_EQ(choice->GetOptions().back(), Text(10728)) << "the voice message after the jacks";
  EXPECT_EQ(g1->GetItemText(kRow1 + 1, 3), "Extension 101") << "none of the list's: jack 1's number";
  EXPECT_TRUE(ReadOnly(g1, kRow1 + 2, 3));
  EXPECT_EQ(g1->GetItemText(kRow1 + 2, 3), Text(10256));
  // Jack 4 forwards: a choice that starts at jack 1, kept when the mode changes between 1 and 2.
  g1->SetCellValue(kRow1 + 3, 2, Text(10724));
  EndEdit(v, 101, kRow1 + 3, 2);
  // The new mode made the cell a list. Its text changes only through the end of the edit, which is
  // why EndEdit comes before each look at the cell.
  ASSERT_NE(dynamic_cast<CGridCellCombo*>(g1->GetCell(kRow1 + 3, 3)), nullptr);
  EXPECT_FALSE(ReadOnly(g1, kRow1 + 3, 3));
  EXPECT_EQ(g1->GetItemText(kRow1 + 3, 3), "Extension 101");
  g1->SetItemText(kRow1 + 3, 3, "Extension 105");
  // Modes 1 and 2 both point to a jack, so the chosen 105 must stay. A rebuilt list would be back
  // at "Extension 101".
  g1->SetCellValue(kRow1 + 3, 2, Text(10725));
  EndEdit(v, 101, kRow1 + 3, 2);
  EXPECT_EQ(g1->GetItemText(kRow1 + 3, 3), "Extension 105");
  EXPECT_EQ(AnswerBox(1007, [&] { Apply(v); Pump(); }), "");
  EXPECT_EQ(Get(kItemFeForward, 108), 2);
  EXPECT_EQ(Str(kItemFeForward, 112, 4), std::string("105\0", 4));
  // Jack 2's "999" is not kept, unlike a mode outside the list. The save writes the choice the
  // cell shows, jack 1's number.
  EXPECT_EQ(Str(kItemFeForward, 40, 4), std::string("101\0", 4));
  // A CO line: a number of digits and '*', up to 32.
  g1->SetCellValue(kRow1 + 3, 2, Text(10726));
  EndEdit(v, 101, kRow1 + 3, 2);
  EXPECT_EQ(dynamic_cast<CGridCellCombo*>(g1->GetCell(kRow1 + 3, 3)), nullptr);
  EXPECT_FALSE(ReadOnly(g1, kRow1 + 3, 3));
  // A jack's number means nothing on a CO line, so the 105 is dropped and the cell starts empty.
  EXPECT_EQ(g1->GetItemText(kRow1 + 3, 3), "");
  EXPECT_EQ(g1->GetCell(kRow1 + 3, 3)->GetInputFilter(), 5u);
  EXPECT_EQ(g1->GetCell(kRow1 + 3, 3)->GetMaxLength(), 32);
  g1->SetItemText(kRow1 + 3, 3, "0123");
  EXPECT_EQ(AnswerBox(1007, [&] { Apply(v); Pump(); }), "");
  EXPECT_EQ(Get(kItemFeForward, 108), 3);
  EXPECT_EQ(Str(kItemFeForward, 112, 5), std::string("0123\0", 5));
  // The grids are laid out on opening, so the other kind needs a screen opened afresh.
  Close(v);
  // PBX kind 2 has no voice message.
  v = Open(8, 2);
  ASSERT_NE(v, nullptr);
  choice = dynamic_cast<CGridCellCombo*>(G(v, 101)->GetCell(kRow1 + 1, 3));
  ASSERT_NE(choice, nullptr);
  // Jack 2 still forwards in mode 2 from the store, so its cell is a list here too: eight jacks
  // and no ninth entry.
  EXPECT_EQ(choice->GetOptions().size(), 8u);
}

TEST_F(FeatureScreen, DoubleClickOnAJackLabelEditsThatJackInItsDialog) {
  // Each row gets another kind of setting, so the round trip below meets a destination, a lock
  // code, a hot line and a reminder of 11:45 AM ("11450").
  Set(kItemFeForward, 36, 1);  // jack 2 forwards all calls to jack 5
  std::memcpy(host_->store[kItemFeForward].data() + 40, "105", 3);
  Set(kItemFeMessageLock, 24, 1);  // jack 4 locks with 4321
  std::memcpy(host_->store[kItemFeMessageLock].data() + 28, "4321", 4);
  Set(kItemFeHotLine, 72, 1);
  std::memcpy(host_->store[kItemFeHotLine].data() + 76, "0312", 4);
  Set(kItemFeReminder, 48, 1);
  std::memcpy(host_->store[kItemFeReminder].data() + 52, "11450", 5);
  CViewExtFeature* v = Open(8, 1);
  ASSERT_NE(v, nullptr);
  // A row and its record are one: every row put back from its record changes nothing.
  for (int j = 1; j <= 8; ++j) v->PutRow(v->CollectRow(j));
  std::vector<int> list;
  EXPECT_EQ(host_->screens.QueryScreensChanged(list, 0), 0);
  // This record does carry the lock code, unlike the text record of a row copy, because the dialog
  // has to show and hand it back.
  EXPECT_EQ(v->CollectRow(4).LockCode(), "4321");
  EXPECT_EQ(v->CollectRow(3).Password(), "123");
  EXPECT_EQ(v->CollectRow(5).ReminderTime(1), "11450");

  G(v, 101)->SetCellValue(kRow1 + 2, 2, Text(10727));  // jack 3 now does not disturb, not yet saved
  SExtFeatureRecord given;
  std::string caption;
  // The double click returns only when the dialog has closed, so the steps inside it are queued
  // beforehand. The timer fires while the dialog is open and leaves its findings in given and
  // caption.
  QTimer::singleShot(50, [&] {
    std::vector<int> keys;
    std::vector<HWND> dialogs;
    host_->windows.GetOpenDialogs(keys, dialogs);
    for (std::size_t i = 0; i < keys.size(); ++i) {
      auto* d = dynamic_cast<CDlgExtFeature*>(CWnd::FromHandle(dialogs[i]));
      // The two lists run in step: keys[i] is the screen that owns dialogs[i]. Other windows are
      // passed over.
      if (keys[i] != CViewExtFeature::kScreenId || !d) continue;
      // Copied before the first click, so it shows what the screen handed over and not the edits.
      given = d->GetRecord();
      caption = d->GetWindowTextString();
      dynamic_cast<CButton*>(d->GetDlgItem(CDlgExtFeature::kForwardAll))->Click();
      auto* list = dynamic_cast<CComboBox*>(d->GetDlgItem(CDlgExtFeature::kDestinationAll));
      list->SetCurSel(list->FindStringExact(-1, "Extension 104"));
      dynamic_cast<CButton*>(d->GetDlgItem(CDlgExtFeature::kDataSecurity))->Click();
      dynamic_cast<CButton*>(d->GetDlgItem(CDlgExtFeature::kDaily))->Click();
      // Posted, not sent, so OK is handled after this function has returned and no longer uses the
      // dialog.
      d->PostMessage(WM_COMMAND, IDOK, 0);
    }
  });
  // Column 1 holds the jack's label, the only column this test opens the dialog from.
  Notify(v, 101, NM_DBLCLK, kRow1, 1);
  EXPECT_EQ(caption, "Jack 1 : Reception (101)");
  EXPECT_EQ(given.jack, 1);
  EXPECT_EQ(given.forwarding[1], 1);
  // Jack 3's do-not-disturb mode counts as forwarding here, and it stands only in the grid so far.
  // A flag of 0 would mean that the store was asked.
  EXPECT_EQ(given.forwarding[2], 1) << "the grid's mode, not the stored one";
  EXPECT_EQ(given.forwarding[3], 0);
  EXPECT_EQ(given.ExtNumberOf(8), 108);
  EXPECT_EQ(given.busyOverride, 1);
  EXPECT_EQ(G(v, 101)->GetItemText(kRow1, 2), Text(10724));
  EXPECT_EQ(G(v, 101)->GetItemText(kRow1, 3), "Extension 104");
  EXPECT_TRUE(dynamic_cast<CGridCellCheck*>(G(v, 102)->GetCell(kRow1, 2))->IsChecked());
  EXPECT_EQ(G(v, 103)->GetItemText(kRow1, 4), Text(10734));
  EXPECT_NE(dynamic_cast<CGridCellDateTime*>(G(v, 103)->GetCell(kRow1, 6)), nullptr);
  EXPECT_EQ(G(v, 101)->GetFocusCell().row, kRow1);
  EXPECT_EQ(G(v, 101)->GetFocusCell().col, 2);
  EXPECT_EQ(host_->windows.GetHelpId(), CViewExtFeature::kScreenId);
  // A header or a settings cell opens nothing.
  Notify(v, 101, NM_DBLCLK, 1, 0);
  Notify(v, 101, NM_DBLCLK, kRow1 + 2, 4);
  std::vector<int> keys;
  std::vector<HWND> dialogs;
  host_->windows.GetOpenDialogs(keys, dialogs);
  EXPECT_TRUE(keys.empty());
  // OK in the dialog only fills the row. The store is written by this Apply, together with the
  // unsaved edit of jack 3.
  Apply(v);
  Pump();
  EXPECT_EQ(Get(kItemFeForward, 0), 1);
  EXPECT_EQ(Str(kItemFeForward, 4, 4), std::string("104\0", 4));
  EXPECT_EQ(Get(kItemFeDataSecurity, 0), 1);
  EXPECT_EQ(Get(kItemFeReminder, 0), 2);
  EXPECT_EQ(Str(kItemFeReminder, 4, 6), std::string("12000\0", 6)) << "a new time starts at 12:00 AM";
  EXPECT_EQ(Get(kItemFeForward, 72), 4) << "the other rows' edits stay";
  EXPECT_EQ(Str(kItemFeMessageLock, 28, 4), "4321");
  EXPECT_EQ(Get(kItemFeBusyOverride, 0), 1);
}

TEST_F(FeatureScreen, AReminderTimeCellRunsOnTheTwelveHourClockBesideItsHalfDay) {
  Set(kItemFeReminder, 0, 1);  // jack 1: a reminder at 09:30 PM
  std::memcpy(host_->store[kItemFeReminder].data() + 4, "09301", 5);
  CViewExtFeature* v = Open(8, 1);
  ASSERT_NE(v, nullptr);
  CGridCtrlEx* g = G(v, 103);
  auto* cell = dynamic_cast<CGridCellDateTime*>(g->GetCell(kRow1, 6));
  ASSERT_NE(cell, nullptr);
  // The cell keeps the hour as shown, 9 and not 21; the half of the day lives in the cell beside
  // it.
  EXPECT_EQ(cell->GetTime().wHour, 9) << "9 beside PM";
  g->SetFocusCell(kRow1, 6);
  g->OnEditCell(kRow1, 6, POINT{}, VK_LBUTTON);
  auto* editor = dynamic_cast<CDateTimeCtrl*>(g->GetInPlaceEditor());
  ASSERT_NE(editor, nullptr);
  SYSTEMTIME t;
  // An hour of 21 is above the 12-hour clock and 0 is below it, so the two entries try both ends.
  // The exact hour is left open, only the range 1 to 12 is required.
  for (const char* keys : {"2145", "0000"}) {
    SCOPED_TRACE(keys);
    TypeKeys(*editor, keys);
    editor->GetTime(&t);
    EXPECT_GE(t.wHour, 1);
    EXPECT_LE(t.wHour, 12);
  }
  TypeKeys(*editor, "1145");
  // The typed time is still in the editor; ending the edit moves it into the cell, where Apply can
  // find it.
  g->EndEditing();
  Pump();
  EXPECT_EQ(cell->GetTime().wHour, 11);
  EXPECT_EQ(cell->GetTime().wMinute, 45);
  Apply(v);
  EXPECT_EQ(Str(kItemFeReminder, 4, 5), "11451") << "11:45 with the PM beside it";
}

TEST_F(FeatureScreen, APastedRowBringsItsDestinationAndReminderTime) {
  Set(kItemFeForward, 0, 2);  // jack 1 forwards busy calls to jack 6, a daily reminder at 07:30 PM
  // Jack 6 and 07:30 PM differ from what a new destination or reminder starts with (jack 1, 12:00
  // AM), so a pasted row that only got fresh cells would be noticed.
  std::memcpy(host_->store[kItemFeForward].data() + 4, "106", 3);
  Set(kItemFeReminder, 0, 2);
  std::memcpy(host_->store[kItemFeReminder].data() + 4, "07301", 5);
  CViewExtFeature* v = Open(8, 1);
  ASSERT_NE(v, nullptr);
  // Column 2 holds the mode and 3 its destination; columns 4 to 6 are the reminder's mode, half of
  // the day and time. The switch is pasted together with the cells that depend on it.
  for (auto [grid, first, last] : {std::tuple{101, 2, 3}, {103, 4, 6}}) {
    CGridCtrlEx* g = G(v, grid);
    const std::string record = g->BuildRowRecord(kRow1, first, last);
    Notify(v, grid, GVN_ROWCOPIED, kRow1, first);
    g->m_nCopyState = 2;
    bool pasted = false;
    // A record of one row goes onto a range of two, jacks 4 and 5, and must fill both. Their
    // dependent cells were closed until now.
    EXPECT_EQ(AnswerBox(1007, [&] { pasted = g->PasteRowRecord(record, CCellRange(kRow1 + 3, first, kRow1 + 4, last)); }), "");
    EXPECT_TRUE(pasted) << grid;
  }
  for (int row : {kRow1 + 3, kRow1 + 4}) {
    EXPECT_EQ(G(v, 101)->GetItemText(row, 3), "Extension 106");
    // The text alone would not be enough: the cell has to be a list again, as it is after an edit
    // by hand.
    EXPECT_NE(dynamic_cast<CGridCellCombo*>(G(v, 101)->GetCell(row, 3)), nullptr);
    EXPECT_EQ(G(v, 103)->GetItemText(row, 5), Text(10736));
    EXPECT_EQ(G(v, 103)->GetItemText(row, 6), "07:30");
  }
  EXPECT_EQ(AnswerBox(1007, [&] { Apply(v); Pump(); }), "");
  for (int i : {3, 4}) {
    // Rows 3 and 4 are jacks 4 and 5: forwarding records at 108 and 144, reminder records at 36
    // and 48.
    EXPECT_EQ(Get(kItemFeForward, 36 * i), 2);
    EXPECT_EQ(Str(kItemFeForward, 36 * i + 4, 4), std::string("106\0", 4));
    EXPECT_EQ(Get(kItemFeReminder, 12 * i), 2);
    EXPECT_EQ(Str(kItemFeReminder, 12 * i + 4, 6), std::string("07301\0", 6));
  }
}

TEST_F(FeatureScreen, TheLockCodeHeaderGetsBothItsLines) {
  CViewExtFeature* v = Open(8, 1);
  ASSERT_NE(v, nullptr);
  CGridCtrlEx* g2 = G(v, 102);
  TEXTMETRIC metrics{};
  {
    CClientDC dc(g2);
    // The line height is measured in the font the screen uses for its language. The old font goes
    // back before the block ends and releases the device context.
    CFont* before = dc.SelectObject(v->GetLanguageFont());
    dc.GetTextMetrics(&metrics);
    dc.SelectObject(before);
  }
  // "Lock Code" wraps in its 60 units, in the lowest header row alone.
  EXPECT_EQ(g2->GetItemText(2, 7), Text(10712));
  EXPECT_GE(g2->GetRowHeight(2), 2 * metrics.tmHeight);
  RECT outer;
  g2->GetWindowRect(&outer);
  int all = 0;
  for (int r = 0; r < g2->GetRowCount(); ++r) all += g2->GetRowHeight(r);
  // The window must be taller than all rows together, header rows included, so the second header
  // line may not push the last jack out of view.
  EXPECT_GT(outer.bottom - outer.top, all) << "all jacks shown without scrolling";
}

TEST_F(FeatureScreen, TheTabStripAndAFieldIdShowTheirGrid) {
  CViewExtFeature* v = Open(14, 1);
  ASSERT_NE(v, nullptr);
  auto* tabs = dynamic_cast<CTabCtrl*>(v->GetDlgItem(CViewExtFeature::kTabControl));
  ASSERT_NE(tabs, nullptr);
  // The mask asks for the text only, so nothing else in the item may be read.
  auto caption = [&](int t) {
    TCITEM item;
    item.mask = TCIF_TEXT;
    tabs->GetItem(t, &item);
    return item.text;
  };
  ASSERT_EQ(tabs->GetItemCount(), 3);
  EXPECT_EQ(caption(2), "Feature 3");
  // The strip taking the keyboard empties the note line.
  v->SetNoteLine(100);
  // The line has to hold something first, or finding it empty afterwards would prove nothing.
  ASSERT_NE(v->GetDlgItem(1013)->GetWindowTextString(), "");
  tabs->SetFocus();
  Pump();
  EXPECT_EQ(v->GetDlgItem(1013)->GetWindowTextString(), "");
  // A field id shows its tab and the cell of jack 1 in its column; one the model lacks (the
  // screening password on model 14) only its tab.
  struct Case {
    int field, tab, column;
  } cases[] = {{0, 0, 2}, {105, 0, 6}, {112, 1, 7}, {118, 2, 5}, {109, 1, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    v->SendMessage(WM_SCREEN_ACTIVATE, static_cast<WPARAM>(c.field));
    EXPECT_EQ(v->CurrentTab(), c.tab);
    for (int g = 0; g < 3; ++g) EXPECT_EQ(G(v, 101 + g)->IsWindowVisible() != FALSE, g == c.tab) << "its grid alone";
    EXPECT_EQ(G(v, 101 + c.tab)->GetFocusCell().row, kRow1);
    EXPECT_EQ(G(v, 101 + c.tab)->GetFocusCell().col, c.column);
    // Field 0 stands for no particular field: it shows the first tab at column 2, and no note is
    // expected for it.
    if (c.field != 0) {
      EXPECT_EQ(host_->noteKeysAsked.back(), c.field) << "the field's note";
    }
  }
  // A new language renews the captions.
  LoadLanguageWith({{10695, "Merkmal %d"}});
  v->SendMessage(WM_SCREEN_RELOADTEXTS);
  EXPECT_EQ(caption(0), "Merkmal 1");
  Close(v);
  // Opened at a field of the third page.
  host_->screens.OpenScreen(CViewExtFeature::kScreenId, 116);
  Pump();
  v = dynamic_cast<CViewExtFeature*>(CWnd::FromHandle(host_->windows.FindScreen(CViewExtFeature::kScreenId)));
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->CurrentTab(), 2);
  EXPECT_EQ(G(v, 103)->GetFocusCell().col, 3);
}

}  // namespace
