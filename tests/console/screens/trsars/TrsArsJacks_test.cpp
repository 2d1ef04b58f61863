// The two screens of jacks 1 to 8 labelled by their extensions, offscreen against the fake host
// through the user's clicks and keys: the TRS class of service (three class columns) and the ARS
// itemised bill codes (one code each, all eight required before a change is saved). Each writes
// only its own items, never the names and numbers it shows, and follows their changes without
// counting them as its own.
#include <cstring>

#include "console/screens/trsars/ViewARSItemisedBill.h"
#include "console/screens/trsars/ViewTRSClass.h"
#include "tests/console/screens/trsars/TrsArsScreenFixture.h"

namespace {

using namespace trsarstest;

using C = CViewTRSClass;
using B = CViewARSItemisedBill;

class TrsArsJacks : public trsarstest::TrsArsScreenFixture {
 protected:
  void SetUp() override {
    TrsArsScreenFixture::SetUp();
    Item(kItemExtNumbers, 100);
    Item(kItemExtNames, 240);
    for (int j = 0; j < 8; ++j) PutText(kItemExtNumbers, 4 + 4 * j, std::to_string(201 + j));
    PutText(kItemExtNumbers, 4 + 4 * 3, "0204");  // leading zeros are no part of the number
    PutText(kItemExtNames, 0, "Reception");
    PutText(kItemExtNames, 10, "Sales Desk");  // ten characters, no terminator
    // Classes: jack j in column c has 1 + (j + c) % 5; jack 3 of the first column a 9; entries 8
    // to 23 a pattern of their own.
    for (int c = 0; c < 3; ++c) {
      Pattern(C::kItemClasses[c], 96, static_cast<BYTE>(0x60 + c));
      for (int j = 0; j < 8; ++j) SetNum(C::kItemClasses[c], 4 * j, static_cast<DWORD>(1 + (j + c) % 5));
    }
    SetNum(C::kItemClasses[0], 8, 9);
    // Codes of every jack, byte 3 of each entry and entries 8 to 23 a pattern.
    Pattern(B::kItemCodes, 96, 0x20);
    for (int j = 0; j < 8; ++j) {
      std::memset(host_->store[B::kItemCodes].data() + 4 * j, 0, 3);
      PutText(B::kItemCodes, 4 * j, std::to_string(j + 1) + "#");
    }
  }
  // Another program (or screen) changes the names meanwhile.
  void RenameJack1(const std::string& name) {
    std::memset(host_->store[kItemExtNames].data(), 0, 10);
    PutText(kItemExtNames, 0, name);
  }
  std::string Label(CViewFormBase* v, int row) { return v->GetGrid(100)->GetItemText(row, 1); }
};

TEST_F(TrsArsJacks, RowsAreLabelledByTheJacksExtensions) {
  for (int screen : {C::kScreenId, B::kScreenId}) {
    SCOPED_TRACE(screen);
    auto* v = OpenView<CViewFormBase>(screen);
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->CheckBindings().empty()) << testing::PrintToString(v->CheckBindings());
    CGridCtrlEx* grid = v->GetGrid(100);
    ASSERT_EQ(grid->GetRowCount(), 9);
    EXPECT_EQ(grid->GetItemText(1, 0), "1");
    EXPECT_EQ(grid->GetItemText(8, 0), "8");
    EXPECT_EQ(Label(v, 1), "Reception (201)");
    EXPECT_EQ(Label(v, 2), "Sales Desk (202)");
    EXPECT_EQ(Label(v, 3), "203") << "a jack without a name shows its number alone";
    EXPECT_EQ(Label(v, 4), "204");
    EXPECT_EQ(grid->GetFocusCell(), CCellID(1, 2));
    // The numbers saved by another screen relabel the rows; nothing counts as changed.
    PutText(kItemExtNumbers, 4, "301");
    RenameJack1("Lobby");
    CClsScreenHost::Get()->GetScreenManager().BroadcastItemChanged(kItemExtNumbers, 0);
    Pump();
    EXPECT_EQ(Label(v, 1), "Lobby (301)");
    EXPECT_EQ(v->SendMessage(WM_SCREEN_QUERYCHANGED), 1);
    Press(v, IDC_SCREEN_OK);
    EXPECT_EQ(host_->writes, 0);
    ASSERT_TRUE(WaitFor([&] { return OpenFrames() == 0; }));
    PutText(kItemExtNumbers, 4, "201");
    RenameJack1("Reception");
  }
}

TEST_F(TrsArsJacks, AClassChosenInACellIsStoredAsItsNumberAndAnUnknownOneIsKept) {
  const std::vector<BYTE> names = host_->store[kItemExtNames];
  std::vector<std::vector<BYTE>> expected;
  for (DWORD id : C::kItemClasses) expected.push_back(host_->store[id]);
  auto* v = OpenView<C>(C::kScreenId);
  ASSERT_NE(v, nullptr);
  CGridCtrlEx* grid = v->GetGrid(100);
  EXPECT_EQ(grid->GetItemText(0, 2), Text(11304));
  EXPECT_EQ(grid->GetItemText(1, 2), "Class 1");
  EXPECT_EQ(grid->GetItemText(2, 4), "Class 4");
  EXPECT_EQ(grid->GetItemText(3, 2), "") << "a stored 9 shows no class";
  // Class 3 for jack 1 in the first column, chosen from the cell's list with the keys.
  ChooseInCell(grid, 1, 2, 2);
  EXPECT_EQ(grid->GetItemText(1, 2), "Class 3");
  // A class copied from jack 5 to jack 6; onto another column it is refused with the screen's
  // code.
  CopyCell(grid, 5, 4);
  const std::string refused = Answered(kFirstButton, [&] { PasteOnCell(grid, 5, 3); });
  EXPECT_EQ(refused, RefusedPasteText() + "\n\n(01219E01H)\n");
  PasteOnCell(grid, 6, 4);
  // The names change meanwhile: this screen must not write them back.
  RenameJack1("Elsewhere");
  Press(v, IDC_SCREEN_APPLY);
  ASSERT_EQ(host_->writes, 1);
  std::memcpy(expected[0].data(), "\x03\0\0\0", 4);
  const DWORD fifth = 1 + (4 + 2) % 5;
  std::memcpy(expected[2].data() + 20, &fifth, 4);
  for (int c = 0; c < 3; ++c) EXPECT_EQ(host_->store[C::kItemClasses[c]], expected[static_cast<std::size_t>(c)]) << c;
  EXPECT_EQ(StoredText(kItemExtNames, 0, 10), "Elsewhere") << "the names are not this screen's to write";
  EXPECT_EQ(Num(C::kItemClasses[0], 8), 9u) << "jack 3's unknown class kept";

  // A change of language shows every class in the new names.
  LoadLanguageWith({{11308, "Klasse %d"}});
  v->SendMessage(WM_SCREEN_RELOADTEXTS);
  EXPECT_EQ(grid->GetItemText(1, 2), "Klasse 3");
  EXPECT_EQ(v->SendMessage(WM_SCREEN_QUERYCHANGED), 1);
  // A failed save reports the screen's save site and keeps the screen open.
  ChooseInCell(grid, 2, 2, 4);
  host_->writeResult = -1;
  Press(v, IDC_SCREEN_OK);
  ASSERT_EQ(host_->commErrors.size(), 1u);
  EXPECT_EQ(host_->commErrors[0].second, 0x9E02);
  Pump(80);
  EXPECT_EQ(OpenFrames(), 1);
}

TEST_F(TrsArsJacks, ItemisedBillCodesAreStoredInTheirThreeBytesAndAllEightAreRequired) {
  std::vector<BYTE> expected = host_->store[B::kItemCodes];
  auto* v = OpenView<B>(B::kScreenId);
  ASSERT_NE(v, nullptr);
  CGridCtrlEx* grid = v->GetGrid(100);
  EXPECT_EQ(grid->GetItemText(0, 2), Text(11374));
  EXPECT_EQ(grid->GetItemText(4, 2), "4#");
  TypeIntoCell(grid, 1, 2, "1");
  TypeIntoCell(grid, 2, 2, "12");
  TypeIntoCell(grid, 3, 2, "123p");  // three characters at most; "p" taken as "P"
  RenameJack1("Elsewhere");
  Press(v, IDC_SCREEN_APPLY);
  ASSERT_EQ(host_->writes, 1);
  std::memcpy(expected.data(), "1\0\0", 3);
  std::memcpy(expected.data() + 4, "12\0", 3);
  std::memcpy(expected.data() + 8, "123", 3);
  EXPECT_EQ(host_->store[B::kItemCodes], expected) << "byte 3 and entries 8 to 23 kept";
  EXPECT_EQ(StoredText(kItemExtNames, 0, 10), "Elsewhere");
  TypeIntoCell(grid, 5, 2, "4P");
  EXPECT_EQ(grid->GetItemText(5, 2), "4P");

  // Row 4 emptied: OK, Apply and Cancel-Yes refuse with the code of the screen and focus it; a
  // commit answers refused.
  ClearCell(grid, 4, 2);
  ClearCell(grid, 6, 2);
  struct SCase {
    const char* way;
    std::function<void()> act;
    std::vector<int> answers;
  };
  LRESULT commit = 0;
  const SCase cases[] = {{"OK", [&] { Press(v, IDC_SCREEN_OK); }, {kFirstButton}},
                         {"Apply", [&] { Press(v, IDC_SCREEN_APPLY); }, {kFirstButton}},
                         {"Cancel-Yes", [&] { Press(v, IDC_SCREEN_CANCEL); }, {kFirstButton, kFirstButton}},
                         {"commit", [&] { commit = v->SendMessage(WM_SCREEN_COMMIT, 1); }, {kFirstButton}}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.way);
    ClickCell(grid, 1, 2);
    const std::string boxes = Answered(c.answers, c.act);
    Pump();
    EXPECT_NE(boxes.find(Text(10246) + "\n\n(01207904H)"), std::string::npos) << boxes;
    EXPECT_EQ(grid->GetFocusCell(), CCellID(4, 2)) << "the first empty code";
    EXPECT_EQ(host_->writes, 1);
    Pump(80);
    EXPECT_EQ(OpenFrames(), 1);
  }
  EXPECT_EQ(commit, 1);
  TypeIntoCell(grid, 4, 2, "9");
  TypeIntoCell(grid, 6, 2, "8");
  EXPECT_EQ(v->SendMessage(WM_SCREEN_COMMIT, 1), 0);
  EXPECT_EQ(host_->writes, 2);
  ASSERT_TRUE(WaitFor([&] { return OpenFrames() == 0; }));

  // Empty codes that were stored so are not refused while nothing changes.
  std::memset(host_->store[B::kItemCodes].data() + 4, 0, 3);
  v = OpenView<B>(B::kScreenId);
  ASSERT_NE(v, nullptr);
  const std::string boxes = Answered(kFirstButton, [&] { Press(v, IDC_SCREEN_OK); });
  EXPECT_EQ(boxes, "");
  EXPECT_EQ(host_->writes, 2);
  EXPECT_TRUE(WaitFor([&] { return OpenFrames() == 0; }));
}

}  // namespace
