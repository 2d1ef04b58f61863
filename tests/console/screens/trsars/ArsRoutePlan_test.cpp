// The ARS route plan screen, offscreen against the fake host through the user's clicks and keys:
// each plan on its tab, codes padded with "x" to seven characters, the bytes no control shows
// kept as read, a stored value no list offers kept, rows copied only between grids of one kind,
// the focus asked for by the program list's ids, and model 14 without authorisation codes.
#include <QTabBar>

#include <cstring>

#include "console/screens/trsars/ViewARSRoutePlan.h"
#include "platform/ui/Controls.h"
#include "tests/console/screens/trsars/TrsArsScreenFixture.h"

namespace {

using namespace trsarstest;

using V = CViewARSRoutePlan;

// Fixture whose stored items carry marker bytes next to the values the screen shows, so a save
// that rewrites a whole entry instead of only the edited field changes a marker and fails the
// comparison.
class ArsRoutePlan : public trsarstest::TrsArsScreenFixture {
 protected:
  void SetUp() override {
    TrsArsScreenFixture::SetUp();
    for (int p = 0; p < V::kPlans; ++p) {
      // Each plan has two code items of 80 entries, 8 bytes apiece. A code takes the first seven
      // bytes; the eighth gets a marker that varies with the entry, 0xE0 for entry 0 up to 0xEF
      // for entry 15 and then round again.
      for (int c = 0; c < 2; ++c) {
        std::vector<BYTE>& codes = Item(V::ItemCodes(p, c), 640);
        for (int e = 0; e < 80; ++e) codes[static_cast<std::size_t>(8 * e + 7)] = static_cast<BYTE>(0xE0 + e % 16);
      }
      Pattern(V::ItemAuthCodes(p), 160, static_cast<BYTE>(0x30 + p));
      // The pattern fills all eight entries of 20 bytes, then the first three lose their 19 text
      // bytes so that they read as empty codes. Byte 19 of each keeps its pattern value, and
      // entries 4 to 8 stay untouched as a check on stray writes.
      for (int e = 0; e < 3; ++e) std::memset(host_->store[V::ItemAuthCodes(p)].data() + 20 * e, 0, 19);
      Pattern(V::ItemAuthChecks(p), 32, static_cast<BYTE>(0x50 + p));
      for (int e = 0; e < 3; ++e) SetNum(V::ItemAuthChecks(p), 4 * e, 0);
    }
    PutText(V::ItemCodes(0, 0), 0, "1234567");
    // Offset 8 is the second entry, so this code belongs to row 2 of plan 3.
    PutText(V::ItemCodes(2, 0), 8, "12");  // stored short
    PutText(V::ItemAuthCodes(0), 0, "1111");
    SetNum(V::ItemAuthChecks(0), 0, 1);
    SetNum(V::ItemAuthChecks(0), 4, 2);  // a value no box shows
    // Four 32-bit values, one per plan: offset 0 is plan 1 and offset 4 is plan 2. The removed
    // digits and the sequence are laid out alike, while the added number has 20 bytes per plan.
    Item(V::kItemLineGroup, 16);
    SetNum(V::kItemLineGroup, 0, 2);
    SetNum(V::kItemLineGroup, 4, 7);  // no entry offers it
    Item(V::kItemRemovedDigits, 16);
    SetNum(V::kItemRemovedDigits, 0, 3);
    Item(V::kItemAddedNumber, 80);
    PutText(V::kItemAddedNumber, 0, "12P*");
    Item(V::kItemSequence, 16);
    SetNum(V::kItemSequence, 0, 1);
  }
  V* Open() { return OpenView<V>(V::kScreenId); }
  // Gives a copy of the stored items, so a test can hold the state from before the edits while the
  // host's own store goes on changing.
  std::map<DWORD, std::vector<BYTE>> Store() {
    std::map<DWORD, std::vector<BYTE>> out;
    for (const auto& [id, bytes] : host_->store) out[id] = bytes;
    return out;
  }
  // Clicks the tab itself, as a user would. A failed ASSERT in here leaves only this helper, not
  // the calling test, so the checks after a call still run.
  void ClickTab(V* v, int tab) {
    auto* strip = dynamic_cast<CTabCtrl*>(v->GetDlgItem(V::kTabs));
    ASSERT_NE(strip, nullptr);
    RECT r{};
    ASSERT_TRUE(strip->GetItemRect(tab, &r));
    auto* bar = strip->GetWidget()->findChild<QTabBar*>();
    ASSERT_NE(bar, nullptr);
    // The item's rectangle is in the strip's coordinates while the click goes to the tab bar
    // inside it, so the bar's position is taken off the centre point.
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2) - bar->pos());
    Pump();
  }
  // The controls of a plan, grids first.
  static std::vector<int> PlanControls(int p) {
    return {V::CodeGrid(p), V::AuthGrid(p), V::LineGroup(p), V::RemovedDigits(p), V::AddedNumber(p), V::Sequence(p)};
  }
};

TEST_F(ArsRoutePlan, EachPlanIsShownOnItsTabWithWhatItStores) {
  V* v = Open();
  ASSERT_NE(v, nullptr);
  EXPECT_TRUE(v->CheckBindings().empty()) << testing::PrintToString(v->CheckBindings());
  auto* strip = dynamic_cast<CTabCtrl*>(v->GetDlgItem(V::kTabs));
  ASSERT_EQ(strip->GetItemCount(), 4);
  CGridCtrlEx* codes = v->GetGrid(V::CodeGrid(0));
  CGridCtrlEx* auth = v->GetGrid(V::AuthGrid(0));
  EXPECT_EQ(codes->GetItemText(0, 1), Text(11365));
  // Row 0 holds the headings, so entry e stands in row e + 1 and the last of the 80 codes is in
  // row 80.
  EXPECT_EQ(codes->GetItemText(80, 0), "80");
  EXPECT_EQ(codes->GetItemText(1, 1), "1234567");
  EXPECT_EQ(codes->GetFocusCell(), CCellID(1, 1)) << "the first code of plan 1 takes the focus";
  EXPECT_EQ(SelectedText(v, V::LineGroup(0)), "2");
  EXPECT_EQ(SelectedText(v, V::RemovedDigits(0)), "3");
  EXPECT_EQ(v->GetDlgItem(V::AddedNumber(0))->GetWindowTextString(), "12P*");
  EXPECT_EQ(auth->GetItemText(1, 1), "****") << "an authorisation code is shown masked";
  EXPECT_EQ(auth->GetCellValue(1, 1), "1111");
  EXPECT_TRUE(auth->IsNoValueCell(1, 1)) << "and copied without its value";
  EXPECT_TRUE(dynamic_cast<CGridCellCheck*>(auth->GetCell(1, 2))->IsChecked());
  // Row 2 reads the check at offset 4, where the fixture stored a 2.
  EXPECT_FALSE(dynamic_cast<CGridCellCheck*>(auth->GetCell(2, 2))->IsChecked()) << "only a stored 1 shows as on";
  EXPECT_EQ(SelectedText(v, V::Sequence(0)), Text(11363));
  // The authorisation group frames its grid, as wide as the groups above and below it.
  const RECT group = Place(v, 1281), grid = Place(v, V::AuthGrid(0));
  EXPECT_TRUE(grid.left > group.left && grid.right < group.right && grid.top > group.top && grid.bottom < group.bottom);
  EXPECT_EQ(group.right, Place(v, 1278).right);
  EXPECT_EQ(Place(v, 1282).right, Place(v, 1278).right);
  EXPECT_GT(Place(v, 1282).top, group.bottom) << "the sequence group follows below";
  // Every control of all four plans is tested, so a control left visible from another plan fails
  // as surely as one missing from plan 1.
  for (int p = 0; p < V::kPlans; ++p)
    for (int id : PlanControls(p)) EXPECT_EQ(Shown(v, id), p == 0) << "plan " << p + 1 << " control " << id;

  ClickTab(v, 1);
  for (int p = 0; p < V::kPlans; ++p)
    for (int id : PlanControls(p)) EXPECT_EQ(Shown(v, id), p == 1) << "plan " << p + 1 << " control " << id;
  EXPECT_TRUE(Shown(v, 1295)) << "plan 2's authorisation group";
  EXPECT_FALSE(Shown(v, 1281));
  EXPECT_EQ(Combo(v, V::LineGroup(1))->GetCurSel(), -1) << "a stored 7 shows no entry";
  ClickTab(v, 2);
  EXPECT_EQ(v->GetGrid(V::CodeGrid(2))->GetItemText(2, 1), "12");

  // Nothing edited: nothing written, the short code, the 7 and the 2 included.
  Press(v, IDC_SCREEN_OK);
  // The short "12", the line group 7 and the check value 2 would each be altered if the screen
  // wrote back what its controls show, so no write at all proves that it compares against what was
  // read.
  EXPECT_EQ(host_->writes, 0);
  EXPECT_TRUE(WaitFor([&] { return OpenFrames() == 0; }));
}

TEST_F(ArsRoutePlan, EditsWriteExactlyTheirBytesAndTheCellsShowTheStoredCodes) {
  // Taken before the screen opens. The test makes the same edits on this copy byte by byte, then
  // compares it with the whole store.
  auto expected = Store();
  V* v = Open();
  ASSERT_NE(v, nullptr);
  CGridCtrlEx* codes1 = v->GetGrid(V::CodeGrid(0));
  ClearCell(codes1, 1, 1);
  // Row 80 of column 2 is the last entry of the second code item, at byte 8 * 79 = 632.
  TypeIntoCell(codes1, 80, 2, "7654321");
  TypeIntoCell(v->GetGrid(V::AuthGrid(0)), 2, 1, "2222");
  // The click only puts the focus on the check cell of row 3; the space key switches it from 0 to
  // 1, stored at offset 8.
  ClickCell(v->GetGrid(V::AuthGrid(0)), 3, 2);
  Key(Qt::Key_Space);
  Choose(v, V::LineGroup(0), 0);
  Choose(v, V::RemovedDigits(0), 9);
  TypeIntoEdit(v, V::AddedNumber(0), "9*#P1");
  Choose(v, V::Sequence(0), 0);
  ClickTab(v, 2);
  CGridCtrlEx* codes3 = v->GetGrid(V::CodeGrid(2));
  // The capital X is not stored as typed: the code comes out as a 5 and six small x, seven
  // characters in all.
  TypeIntoCell(codes3, 1, 1, "5X");
  Press(v, IDC_SCREEN_APPLY);
  // Edits in nine different items, over two plans, go out as a single write.
  ASSERT_EQ(host_->writes, 1);

  // Clears the whole field before copying the text, so nothing of a longer old value remains. The
  // width stops short of the marker: 7 of 8 bytes for a code, 19 of 20 for an authorisation code.
  auto put = [&](DWORD id, int offset, const std::string& text, int width) {
    std::memset(expected[id].data() + offset, 0, static_cast<std::size_t>(width));
    std::memcpy(expected[id].data() + offset, text.data(), text.size());
  };
  auto put32 = [&](DWORD id, int offset, DWORD value) { std::memcpy(expected[id].data() + offset, &value, 4); };
  put(V::ItemCodes(0, 0), 0, "", 7);
  put(V::ItemCodes(0, 1), 8 * 79, "7654321", 7);  // seven characters: no padding
  put(V::ItemCodes(2, 0), 0, "5xxxxxx", 7);
  put(V::ItemAuthCodes(0), 20, "2222", 19);
  put32(V::ItemAuthChecks(0), 8, 1);
  put32(V::kItemLineGroup, 0, 0);
  put32(V::kItemRemovedDigits, 0, 9);
  put(V::kItemAddedNumber, 0, "9*#P1", 20);
  put32(V::kItemSequence, 0, 0);
  // Goes through all the items held at the start, so those of plans 2 and 4, which nobody edited,
  // must match to the byte as well.
  for (const auto& [id, bytes] : expected) EXPECT_EQ(host_->store[id], bytes) << std::hex << id;
  EXPECT_EQ(codes3->GetItemText(1, 1), "5xxxxxx") << "after Apply the cell shows the stored code";
  EXPECT_EQ(codes3->GetItemText(2, 1), "12") << "a short code not edited stays as it is";
  Press(v, IDC_SCREEN_OK);
  EXPECT_EQ(host_->writes, 1) << "saved: OK has nothing more to write";
  ASSERT_TRUE(WaitFor([&] { return OpenFrames() == 0; }));

  // A list alone is a change at once.
  v = Open();
  ASSERT_NE(v, nullptr);
  ClickTab(v, 1);
  Choose(v, V::RemovedDigits(1), 4);
  EXPECT_EQ(v->SendMessage(WM_SCREEN_QUERYCHANGED), 0);
  Press(v, IDC_SCREEN_OK);
  EXPECT_EQ(host_->writes, 2);
  // Offset 4 is plan 2's value. Its neighbour in the line group item still holds the 7 that the
  // list could not show.
  EXPECT_EQ(Num(V::kItemRemovedDigits, 4), 4u);
  EXPECT_EQ(Num(V::kItemLineGroup, 4), 7u) << "plan 2's line group kept";
}

TEST_F(ArsRoutePlan, RowsGoOnlyToGridsOfTheirKindAndTheProgramListsIdsFindTheirPlan) {
  // The title the note line is expected to show further down, once column id 107 is asked for.
  host_->noteTitles[{V::kScreenId, 107}] = "Authorisation code";
  V* v = Open();
  ASSERT_NE(v, nullptr);
  CopyCell(v->GetGrid(V::CodeGrid(0)), 1, 1);
  for (int p = 1; p < V::kPlans; ++p) {
    // After a copy, a grid that can take the row has state 2 and one of the other kind has state
    // 1. The loop begins at plan 2 because plan 1 holds the grid copied from.
    EXPECT_EQ(v->GetGrid(V::CodeGrid(p))->m_nCopyState, 2) << "code grid of plan " << p + 1;
    EXPECT_EQ(v->GetGrid(V::AuthGrid(p))->m_nCopyState, 1) << "authorisation grid of plan " << p + 1;
  }
  ClickTab(v, 2);
  PasteOnCell(v->GetGrid(V::CodeGrid(2)), 4, 1);
  EXPECT_EQ(v->GetGrid(V::CodeGrid(2))->GetItemText(4, 1), "1234567");
  // Copying from the check column marks the authorisation grids just as the code column would,
  // since the kind of the grid decides and not the column.
  CopyCell(v->GetGrid(V::AuthGrid(2)), 1, 2);
  EXPECT_EQ(v->GetGrid(V::AuthGrid(0))->m_nCopyState, 2);
  EXPECT_EQ(v->GetGrid(V::CodeGrid(0))->m_nCopyState, 1) << "a new copy takes the code grids' mark away";

  // The ids of the grid columns: 109/110 plan 3's codes, 107 plan 2's authorisation codes.
  v->SendMessage(WM_SCREEN_ACTIVATE, 110);
  // The ids used here fit four columns per plan counted from 101, codes before authorisation: 110
  // is 101 + 4 * 2 + 1, the second code column of plan 3, and 107 is 101 + 4 * 1 + 2, the first
  // authorisation column of plan 2.
  EXPECT_EQ(v->CurrentTab(), 2);
  EXPECT_EQ(v->GetGrid(V::CodeGrid(2))->GetFocusCell(), CCellID(1, 2));
  v->SendMessage(WM_SCREEN_ACTIVATE, 107);
  EXPECT_EQ(v->CurrentTab(), 1);
  EXPECT_EQ(v->GetGrid(V::AuthGrid(1))->GetFocusCell(), CCellID(1, 1));
  EXPECT_EQ(v->GetDlgItem(IDC_SCREEN_NOTE)->GetWindowTextString(), "[602-107] Authorisation code");
  // Plan 1's lists name the list of the plan shown.
  v->SendMessage(WM_SCREEN_ACTIVATE, V::RemovedDigits(0));
  // Plan 2 is on show from the step before, so the id of plan 1's list lands on plan 2's list
  // instead of switching the tab.
  EXPECT_EQ(CWnd::GetFocus(), v->GetDlgItem(V::RemovedDigits(1)));
  // Another plan's own list brings its plan.
  v->SendMessage(WM_SCREEN_ACTIVATE, V::Sequence(3));
  EXPECT_EQ(v->CurrentTab(), 3);
  EXPECT_EQ(CWnd::GetFocus(), v->GetDlgItem(V::Sequence(3)));
  v->SendMessage(WM_SCREEN_ACTIVATE, 0);
  // An id of 0 names no control and leads to the starting place, the first code of plan 1, even
  // from plan 4.
  EXPECT_EQ(v->CurrentTab(), 0);
  EXPECT_EQ(v->GetGrid(V::CodeGrid(0))->GetFocusCell(), CCellID(1, 1));
}

TEST_F(ArsRoutePlan, Model14ShowsNoAuthorisationAndKeepsWhatIsStored) {
  // Set before the screen is opened, so that it is built for this model from the start.
  app_.model = V::kModelNoAuthorisation;
  const auto before = Store();
  V* v = Open();
  ASSERT_NE(v, nullptr);
  EXPECT_TRUE(v->CheckBindings().empty()) << testing::PrintToString(v->CheckBindings());
  // Per plan, the controls of the authorisation and sequence groups. Each plan's tab is clicked
  // before its row is checked, as controls of a plan not shown would be hidden anyway.
  const int hidden[V::kPlans][8] = {{1281, 1282, 1283, 1284, 1285, 1286, V::AuthGrid(0), V::Sequence(0)},
                                    {1295, 1290, 1291, 1293, 1294, 1292, V::AuthGrid(1), V::Sequence(1)},
                                    {1305, 1300, 1301, 1303, 1304, 1302, V::AuthGrid(2), V::Sequence(2)},
                                    {1315, 1310, 1311, 1313, 1314, 1312, V::AuthGrid(3), V::Sequence(3)}};
  for (int p = 0; p < V::kPlans; ++p) {
    ClickTab(v, p);
    EXPECT_TRUE(Shown(v, V::CodeGrid(p)));
    EXPECT_TRUE(Shown(v, V::LineGroup(p)));
    for (int id : hidden[p]) EXPECT_FALSE(Shown(v, id)) << "plan " << p + 1 << " control " << id;
  }
  // Asked for, an authorisation column gives the codes of plan 1.
  v->SendMessage(WM_SCREEN_ACTIVATE, 103);
  // The loop ended on plan 4, so seeing plan 1's grid means that the request changed the tab.
  EXPECT_TRUE(Shown(v, V::CodeGrid(0)));
  TypeIntoCell(v->GetGrid(V::CodeGrid(0)), 2, 1, "9");
  Press(v, IDC_SCREEN_OK);
  // One code is edited so that a save really takes place; without a write, the unchanged
  // authorisation items below would prove nothing.
  ASSERT_EQ(host_->writes, 1);
  for (int p = 0; p < V::kPlans; ++p) {
    EXPECT_EQ(host_->store[V::ItemAuthCodes(p)], before.at(V::ItemAuthCodes(p)));
    EXPECT_EQ(host_->store[V::ItemAuthChecks(p)], before.at(V::ItemAuthChecks(p)));
  }
  EXPECT_EQ(host_->store[V::kItemSequence], before.at(V::kItemSequence));
  EXPECT_EQ(StoredText(V::ItemCodes(0, 0), 8, 7), "9xxxxxx");
}

}  // namespace

namespace {

// The Tab key walks the plan shown, its two grids among its lists and edit, then the buttons and
// the strip; Shift+Tab walks back the same way.
TEST_F(ArsRoutePlan, TheTabKeyGoesThroughThePlanShownWithItsGrids) {
  V* v = Open();
  ASSERT_NE(v, nullptr);
  ClickTab(v, 1);
  ASSERT_EQ(v->CurrentTab(), 1);
  // Starting on the strip makes the first Tab land on the code grid, and the walk ends where it
  // began.
  v->GetDlgItem(V::kTabs)->SetFocus();
  Pump();
  // The focus may sit on a window inside a control, so this climbs the parents until it finds the
  // direct child of the screen and gives that child's id, or -1 when the focus is outside the
  // screen.
  auto focusedId = [&] {
    for (CWnd* w = CWnd::GetFocus(); w; w = w->GetParent()) {
      if (w->GetParent() == v) return w->GetDlgCtrlID();
    }
    return -1;
  };
  // The authorisation grid comes between the added number and the sequence, not next to the code
  // grid. Eleven stops close the circle.
  const std::vector<int> forward = {V::CodeGrid(1), V::LineGroup(1), V::RemovedDigits(1), V::AddedNumber(1),
                                    V::AuthGrid(1), V::Sequence(1),  1007,              1008,
                                    1006,           1012,            V::kTabs};
  std::vector<int> seen;
  for (std::size_t i = 0; i < forward.size(); ++i) {
    Key(Qt::Key_Tab);
    seen.push_back(focusedId());
  }
  EXPECT_EQ(seen, forward);
  EXPECT_EQ(v->CurrentTab(), 1) << "the walk stays on the plan shown";
  seen.clear();
  for (std::size_t i = 0; i < forward.size(); ++i) {
    QTest::keyClick(Focused(), Qt::Key_Backtab, Qt::ShiftModifier);  // Shift+Tab as the keyboard gives it
    Pump();
    seen.push_back(focusedId());
  }
  // The walk back also starts on the strip, so the strip is left out at the front of the reversed
  // list and added at the end: first 1012, last the code grid, then the strip again.
  std::vector<int> backward(forward.rbegin() + 1, forward.rend());
  backward.push_back(V::kTabs);
  EXPECT_EQ(seen, backward);
}

}  // namespace
