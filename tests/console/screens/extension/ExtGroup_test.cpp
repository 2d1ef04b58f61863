// The extension group screen: groups, hunting, kinds and pickup shown and written back as exactly
// the four items it owns; the kind cell greyed with its value kept; the pickup column per model;
// the group broadcast; the patch record of the ports change and the number broadcast applied
// without marking the screen changed.
#include <cstring>

#include "console/screens/extension/ViewExtGroup.h"
#include "console/screens/extension/ViewExtMain.h"
#include "console/shell/ItemPatch.h"
#include "tests/console/shell/FrameworkTestSupport.h"

namespace {

using G = CViewExtGroup;

class ExtGroupScreen : public fwtest::ScreenFixture {
 protected:
  void SetUp() override {
    fwtest::ScreenFixture::SetUp();
    host_->store[G::kItemGroups].assign(96, 0);
    for (DWORD item : {G::kItemHunting, G::kItemHuntingKind, G::kItemPickup}) host_->store[item].assign(32, 0);
    host_->store[kItemExtNumbers].assign(100, 0);
    host_->store[kItemExtNames].assign(240, 0);
    for (int i = 0; i < 8; ++i) {
      Set(G::kItemGroups, i, 1 + i % 4);
      Set(G::kItemHunting, i, i % 2);
      Set(G::kItemHuntingKind, i, i < 4 ? 1 : 0);
      const std::string number = std::to_string(201 + i);
      std::memcpy(host_->store[kItemExtNumbers].data() + 4 + 4 * i, number.data(), 3);
    }
    Set(G::kItemGroups, 12, 77);  // an entry beyond the jacks, kept
    std::memcpy(host_->store[kItemExtNames].data(), "Front", 5);
  }
  void Set(DWORD item, int index, std::int32_t v) { std::memcpy(host_->store[item].data() + 4 * index, &v, 4); }
  std::int32_t Get(DWORD item, int index) {
    std::int32_t v = 0;
    std::memcpy(&v, host_->store[item].data() + 4 * index, 4);
    return v;
  }
  G* Open(int model) {
    app_.model = model;
    host_->screens.OpenScreen(G::kScreenId, 0);
    Pump();
    return dynamic_cast<G*>(CWnd::FromHandle(host_->windows.FindScreen(G::kScreenId)));
  }
  CGridCellCheck* Check(G* v, int row, int col) {
    return dynamic_cast<CGridCellCheck*>(v->GetGrid(G::kGroupGrid)->GetCell(row, col));
  }
  std::string Text(UINT n) { return app_.GetTextTable().GetText(n); }
  // A group's kind cell while its hunting is off: a plain read-only cell in grey; on: the list.
  static bool Greyed(G* v, int row) {
    CGridCtrlEx* groups = v->GetGrid(G::kGroupGrid);
    const bool list = dynamic_cast<CGridCellCombo*>(groups->GetCell(row, 2)) != nullptr;
    const bool readOnly = (groups->GetItemState(row, 2) & GVIS_READONLY) != 0;
    EXPECT_NE(list, readOnly);
    EXPECT_EQ(readOnly, groups->GetItemFgColour(row, 2) == 0xC0C0C0);
    return readOnly;
  }
};

TEST_F(ExtGroupScreen, ShowsAndWritesItsFourItemsOnly) {
  G* v = Open(0);
  ASSERT_NE(v, nullptr);
  EXPECT_TRUE(v->CheckBindings().empty()) << testing::PrintToString(v->CheckBindings());
  CGridCtrlEx* jacks = v->GetGrid(G::kJackGrid);
  CGridCtrlEx* groups = v->GetGrid(G::kGroupGrid);
  EXPECT_EQ(jacks->GetItemText(1, 0), "01");
  EXPECT_EQ(jacks->GetItemText(1, 1), "Front (201)");
  EXPECT_EQ(jacks->GetItemText(2, 1), "202");
  EXPECT_EQ(jacks->GetCellValue(3, 2), "3");
  // Group 1: hunting off, its kind greyed and kept; group 2: on, a list.
  EXPECT_EQ(groups->GetItemText(2, 2), Text(11064));
  EXPECT_TRUE(Greyed(v, 2));
  EXPECT_FALSE(Greyed(v, 3));
  EXPECT_EQ(v->SendMessage(WM_SCREEN_QUERYCHANGED), 1);

  // Hunting of group 2 off: greyed, its kind saved as shown; group 3 on; jack 2 to group 8.
  Check(v, 3, 1)->SetCheck(0);
  v->ShowKindCell(2);
  Check(v, 4, 1)->SetCheck(1);
  v->ShowKindCell(3);
  EXPECT_FALSE(Greyed(v, 4));
  EXPECT_EQ(groups->GetItemText(3, 2), Text(11064));
  jacks->SetCellValue(2, 2, "8");
  Check(v, 9, 3)->SetCheck(1);
  const auto numbersBefore = host_->store[kItemExtNumbers];
  v->SendMessage(WM_COMMAND, 1006);
  Pump();
  ASSERT_EQ(host_->writes, 1);
  EXPECT_EQ(Get(G::kItemHunting, 1), 0);
  EXPECT_EQ(Get(G::kItemHuntingKind, 1), 1);
  EXPECT_EQ(Get(G::kItemHunting, 2), 1);
  EXPECT_EQ(Get(G::kItemGroups, 1), 8);
  EXPECT_EQ(Get(G::kItemGroups, 12), 77);
  EXPECT_EQ(Get(G::kItemPickup, 7), 1);
  EXPECT_EQ(host_->store[kItemExtNumbers], numbersBefore);
  EXPECT_EQ(v->SendMessage(WM_SCREEN_QUERYCHANGED), 1);
}

TEST_F(ExtGroupScreen, UnknownKindTextCountsAsFirstKindAndCollectGoesOn) {
  G* v = Open(0);
  ASSERT_NE(v, nullptr);
  CGridCtrlEx* groups = v->GetGrid(G::kGroupGrid);
  groups->SetItemText(3, 2, "pasted nonsense");  // group 2
  groups->SetItemText(8, 2, Text(11064));        // group 7, after it
  v->SendMessage(WM_COMMAND, 1006);
  Pump();
  EXPECT_EQ(Get(G::kItemHuntingKind, 1), 0);
  EXPECT_EQ(Get(G::kItemHuntingKind, 6), 1);
}

TEST_F(ExtGroupScreen, ModelOneHasNoPickupColumn) {
  Set(G::kItemPickup, 0, 5);
  G* v = Open(1);
  ASSERT_NE(v, nullptr);
  EXPECT_TRUE(v->CheckBindings().empty()) << testing::PrintToString(v->CheckBindings());
  EXPECT_EQ(v->GetGrid(G::kGroupGrid)->GetColumnCount(), 3);
  Check(v, 2, 1)->SetCheck(1);
  v->SendMessage(WM_COMMAND, 1006);
  Pump();
  EXPECT_EQ(Get(G::kItemPickup, 0), 5);
}

TEST_F(ExtGroupScreen, GroupChangeIsBroadcastAndOthersArrive) {
  G* v = Open(0);
  ASSERT_NE(v, nullptr);
  // An edit of hunting alone broadcasts nothing.
  Check(v, 3, 1)->SetCheck(0);
  v->SendMessage(WM_COMMAND, 1006);
  Pump();
  // The ports change of the main screen: jacks 3 and 4 to group 8, group 8's hunting on with the
  // second kind; the screen's own edit stays and it is not changed by the patch.
  v->GetGrid(G::kJackGrid)->SetCellValue(1, 2, "6");
  SItemChange change;
  change.itemId = 0x10000082;
  std::vector<BYTE> rec(4 + 4 * 68, 0);
  const std::int32_t count = 4;
  std::memcpy(rec.data(), &count, 4);
  auto entry = [&](int i, DWORD item, const std::array<std::int32_t, 8>& first, const std::array<std::int32_t, 8>& second) {
    BYTE* p = rec.data() + 4 + 68 * i;
    std::memcpy(p, &item, 4);
    std::memcpy(p + 4, first.data(), 32);
    std::memcpy(p + 36, second.data(), 32);
  };
  const std::array<std::int32_t, 8> none{-1, -1, -1, -1, -1, -1, -1, -1};
  const std::array<std::int32_t, 8> zero{};
  entry(0, 0, none, zero);
  entry(1, G::kItemGroups, {-1, -1, 8, 8, -1, -1, -1, -1}, zero);
  entry(2, G::kItemHunting, zero, {-1, -1, -1, -1, -1, -1, -1, 1});
  entry(3, G::kItemHuntingKind, zero, {-1, -1, -1, -1, -1, -1, -1, 1});
  change.bytes = rec;
  ASSERT_EQ(DecodeItemPatchRecord(rec).size(), 4u);
  host_->screens.BroadcastItemChanged(change);
  Pump();
  EXPECT_EQ(v->GetGrid(G::kJackGrid)->GetCellValue(3, 2), "8");
  EXPECT_EQ(v->GetGrid(G::kJackGrid)->GetCellValue(1, 2), "6");
  EXPECT_TRUE(Check(v, 9, 1)->IsChecked());
  EXPECT_EQ(v->GetGrid(G::kGroupGrid)->GetItemText(9, 2), Text(11064));
  v->GetGrid(G::kJackGrid)->SetCellValue(1, 2, "1");
  EXPECT_EQ(v->SendMessage(WM_SCREEN_QUERYCHANGED), 1);
  // A broken record (its count beyond its bytes) changes nothing.
  rec.resize(100);
  EXPECT_TRUE(DecodeItemPatchRecord(rec).empty());

  // The number broadcast relabels without marking the screen changed.
  std::memcpy(host_->store[kItemExtNumbers].data() + 4, "301", 3);
  v->SendMessage(WM_SCREEN_ITEMCHANGED, kItemExtNumbers);
  EXPECT_EQ(v->GetGrid(G::kJackGrid)->GetItemText(1, 1), "Front (301)");
  EXPECT_EQ(v->SendMessage(WM_SCREEN_QUERYCHANGED), 1);

  // A group edit is written and broadcast.
  v->GetGrid(G::kJackGrid)->SetCellValue(5, 2, "2");
  v->SendMessage(WM_COMMAND, 1006);
  Pump();
  EXPECT_EQ(Get(G::kItemGroups, 4), 2);
  EXPECT_EQ(Get(G::kItemGroups, 2), 8);
}

}  // namespace

namespace {

TEST_F(ExtGroupScreen, TheJacksGridHasTheNoteOfKey100) {
  G* v = Open(0);
  ASSERT_NE(v, nullptr);
  NM_GRIDVIEW nm{};
  nm.hdr.idFrom = G::kJackGrid;
  nm.hdr.code = GVN_SELCHANGED;
  nm.iRow = 2;
  nm.iColumn = 2;
  v->SendMessage(WM_NOTIFY, G::kJackGrid, reinterpret_cast<LPARAM>(&nm));
  EXPECT_EQ(v->GetDlgItem(1013)->GetWindowTextString(), "[206-100] Codes");
}

TEST_F(ExtGroupScreen, TogglingHuntingSwitchesTheKindCell) {
  G* v = Open(0);
  ASSERT_NE(v, nullptr);
  CGridCtrlEx* groups = v->GetGrid(G::kGroupGrid);
  ASSERT_TRUE(Greyed(v, 2));  // group 1 off
  groups->OnToggleCheck(2, 1);
  Pump();
  EXPECT_FALSE(Greyed(v, 2));
  EXPECT_EQ(groups->GetItemText(2, 2), Text(11064));
  groups->OnToggleCheck(2, 1);
  Pump();
  EXPECT_TRUE(Greyed(v, 2));
  EXPECT_EQ(groups->GetItemText(2, 2), Text(11064));
}

}  // namespace

namespace {

TEST_F(ExtGroupScreen, ANewLanguageKeepsKindsAndEdits) {
  G* v = Open(0);
  ASSERT_NE(v, nullptr);
  CGridCtrlEx* groups = v->GetGrid(G::kGroupGrid);
  Check(v, 2, 1)->SetCheck(1);  // group 1 on (an edit), its kind the second
  v->ShowKindCell(1);
  v->GetGrid(G::kJackGrid)->SetCellValue(2, 2, "7");
  LoadLanguageWith({{11063, "Rundlauf"}, {11064, "Ende"}, {11060, "Ein/Aus"}});
  v->SendMessage(WM_SCREEN_RELOADTEXTS);
  EXPECT_EQ(groups->GetItemText(2, 2), "Ende");
  EXPECT_EQ(groups->GetItemText(6, 2), "Rundlauf");
  EXPECT_EQ(groups->GetItemText(1, 1), "Ein/Aus");
  EXPECT_TRUE(Check(v, 2, 1)->IsChecked());
  EXPECT_EQ(v->GetGrid(G::kJackGrid)->GetCellValue(2, 2), "7");
  v->SendMessage(WM_COMMAND, 1006);
  Pump();
  for (int g = 0; g < 4; ++g) EXPECT_EQ(Get(G::kItemHuntingKind, g), 1) << g;
  EXPECT_EQ(Get(G::kItemHuntingKind, 4), 0);
  EXPECT_EQ(Get(G::kItemHunting, 0), 1);
  EXPECT_EQ(Get(G::kItemGroups, 1), 7);
}

TEST_F(ExtGroupScreen, OnlyOneIsOnForHuntingAndPickup) {
  Set(G::kItemHunting, 1, 2);
  Set(G::kItemPickup, 2, 2);
  Set(G::kItemPickup, 3, 1);
  G* v = Open(0);
  ASSERT_NE(v, nullptr);
  EXPECT_FALSE(Check(v, 3, 1)->IsChecked());
  EXPECT_FALSE(Check(v, 4, 3)->IsChecked());
  EXPECT_TRUE(Check(v, 5, 3)->IsChecked());
}

TEST_F(ExtGroupScreen, AControlIdFocusesItsCellAndNote) {
  struct Case {
    int model, id;
    int grid, row, col;  // grid 0: the focus stays where it was
    const char* note;
  } cases[] = {
      {0, 100, G::kJackGrid, 1, 2, "[206-100] Codes"},
      {0, 110, G::kGroupGrid, 2, 1, ""},
      {0, 111, G::kGroupGrid, 2, 2, ""},
      {0, 112, G::kGroupGrid, 2, 3, ""},
      {1, 112, 0, 0, 0, ""},
      {0, 150, G::kJackGrid, 1, 2, "[206-100] Codes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "model " << c.model << " id " << c.id);
    G* v = Open(c.model);
    ASSERT_NE(v, nullptr);
    v->GetGrid(G::kGroupGrid)->SetFocusCell(5, 1);
    v->GetGrid(G::kJackGrid)->SetFocusCell(6, 2);
    v->SetNoteLine(100);
    v->SendMessage(WM_SCREEN_ACTIVATE, static_cast<WPARAM>(c.id));
    EXPECT_EQ(v->GetDlgItem(1013)->GetWindowTextString(), c.note);
    CGridCtrlEx* grid = v->GetGrid(c.grid ? c.grid : G::kGroupGrid);
    EXPECT_EQ(grid->GetFocusCell().row, c.grid ? c.row : 5);
    EXPECT_EQ(grid->GetFocusCell().col, c.grid ? c.col : 1);
    if (c.grid != G::kJackGrid) {
      EXPECT_EQ(v->GetGrid(G::kJackGrid)->GetFocusCell().row, 6);
    }
    v->SendMessage(WM_SCREEN_CLOSEREQUEST);
    ASSERT_TRUE(WaitFor([&] { return host_->windows.FindScreen(G::kScreenId) == 0; }));
  }
}

TEST_F(ExtGroupScreen, TheButtonsEndAPendingRowCopy) {
  G* v = Open(0);
  ASSERT_NE(v, nullptr);
  CGridCtrlEx* jacks = v->GetGrid(G::kJackGrid);
  jacks->SetCellValue(3, 2, "5");  // changed, so that Cancel asks
  for (int button : {1008, 1006}) {
    SCOPED_TRACE(button);
    jacks->m_nCopyState = 2;
    // Cancel's question answered with Cancel: the screen stays, the copy marks go.
    AnswerBox(1008, [&] { v->SendMessage(WM_COMMAND, button); Pump(); });
    EXPECT_EQ(jacks->m_nCopyState, 1);
  }
  EXPECT_NE(host_->windows.FindScreen(G::kScreenId), 0);
}

}  // namespace

namespace {

TEST_F(ExtGroupScreen, AGroupRowPastesWithItsKindCellAndAForeignRowIsRefused) {
  G* v = Open(0);
  ASSERT_NE(v, nullptr);
  CGridCtrlEx* groups = v->GetGrid(G::kGroupGrid);
  // Group 2 (hunting on, second kind, pickup off) onto group 1 (hunting off).
  const std::string record = groups->BuildRowRecord(3, 1, 3);
  groups->m_nCopyState = 2;
  ASSERT_TRUE(groups->PasteRowRecord(record, CCellRange(2, 1, 2, 3)));
  Pump();
  EXPECT_TRUE(Check(v, 2, 1)->IsChecked());
  EXPECT_FALSE(Greyed(v, 2)) << "hunting on: the kind list";
  EXPECT_EQ(groups->GetItemText(2, 2), Text(11064));
  // Group 3 (hunting off, second kind) onto group 6 (on, first kind): greyed with the kind pasted.
  ASSERT_TRUE(groups->PasteRowRecord(groups->BuildRowRecord(4, 1, 3), CCellRange(7, 1, 7, 3)));
  Pump();
  EXPECT_TRUE(Greyed(v, 7));
  EXPECT_EQ(groups->GetItemText(7, 2), Text(11064));
  // A jack's row does not fit a group's row: refused with the screen's report.
  const std::string jackRow = v->GetGrid(G::kJackGrid)->BuildRowRecord(1, 2, 2);
  BOOL pasted = TRUE;
  const std::string box = AnswerBox(1007, [&] { pasted = groups->PasteRowRecord(jackRow, CCellRange(5, 1, 5, 3)); });
  EXPECT_FALSE(pasted);
  EXPECT_NE(box.find("(01208C01H)"), std::string::npos) << box;
  v->SendMessage(WM_COMMAND, 1006);
  Pump();
  EXPECT_EQ(Get(G::kItemHunting, 0), 1);
  EXPECT_EQ(Get(G::kItemHuntingKind, 0), 1);
  EXPECT_EQ(Get(G::kItemHunting, 3), 1) << "group 4 as it was";
  EXPECT_EQ(Get(G::kItemHunting, 5), 0);
  EXPECT_EQ(Get(G::kItemHuntingKind, 5), 1);
}

}  // namespace
