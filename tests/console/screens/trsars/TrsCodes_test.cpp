// The denied codes and exception codes screens, offscreen against the fake host through the
// user's keys and clicks: codes padded with "x" to eleven characters when typed and shown padded
// after Apply, codes stored short kept until they are edited, the byte behind every code kept,
// the headers, row numbers, notes and focus of each, and the row copies of the exception tables.
#include <cstring>

#include "console/screens/trsars/ViewTRSDeniedCode.h"
#include "console/screens/trsars/ViewTRSExceptionCode.h"
#include "platform/ui/CommonDialogs.h"
#include "tests/console/screens/trsars/TrsArsScreenFixture.h"

namespace {

using namespace trsarstest;

using D = CViewTRSDeniedCode;
using E = CViewTRSExceptionCode;

// Where a cell of a screen keeps its code: the item and the entry's offset.
struct SCell {
  int grid, row, col;
  DWORD item;
  int offset;
};

struct SCodeScreen {
  const char* name;
  int screenId;
  std::vector<DWORD> items;
  // Cells of entry 0 (of the first item), of a last entry, and two more.
  SCell first, last, third, fourth;
};

const SCodeScreen kScreens[] = {
    {"denied", D::kScreenId, {D::kItemCodes[0], D::kItemCodes[1], D::kItemCodes[2], D::kItemCodes[3]},
     {100, 1, 1, D::kItemCodes[0], 0}, {100, 20, 4, D::kItemCodes[3], 12 * 19},
     {100, 5, 2, D::kItemCodes[1], 12 * 4}, {100, 7, 3, D::kItemCodes[2], 12 * 6}},
    {"exception", E::kScreenId, {E::kItem},
     {100, 1, 1, E::kItem, 0}, {103, 20, 1, E::kItem, 12 * 79},
     {101, 1, 1, E::kItem, 12 * 20}, {102, 7, 1, E::kItem, 12 * 46}},
};

class TrsCodes : public trsarstest::TrsArsScreenFixture {
 protected:
  // Every item of a screen with the byte behind each code set, and the codes of the cells: a
  // full one in the first, a padded one in the third and one stored short in the last.
  void Seed(const SCodeScreen& s) {
    for (DWORD id : s.items) {
      std::vector<BYTE>& block = Item(id, id == E::kItem ? 960 : 240);
      for (std::size_t e = 0; e < block.size() / 12; ++e) block[12 * e + 11] = static_cast<BYTE>(0xB0 + e);
    }
    PutText(s.first.item, s.first.offset, "12345678901");
    PutText(s.third.item, s.third.offset, "0120xxxxxxx");
    PutText(s.last.item, s.last.offset, "99");
  }
  CViewFormBase* Open(const SCodeScreen& s) { return OpenView<CViewFormBase>(s.screenId); }
  static std::string Shown(CViewFormBase* v, const SCell& c) { return v->GetGrid(c.grid)->GetItemText(c.row, c.col); }
};

TEST_F(TrsCodes, CodesArePaddedWhenTypedAndShortStoredCodesStayUntilEdited) {
  for (const SCodeScreen& s : kScreens) {
    SCOPED_TRACE(s.name);
    Seed(s);
    std::map<DWORD, std::vector<BYTE>> before;
    for (DWORD id : s.items) before[id] = host_->store[id];
    host_->writes = 0;
    CViewFormBase* v = Open(s);
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->CheckBindings().empty()) << testing::PrintToString(v->CheckBindings());
    EXPECT_EQ(Shown(v, s.first), "12345678901");
    EXPECT_EQ(Shown(v, s.third), "0120xxxxxxx");
    EXPECT_EQ(Shown(v, s.last), "99") << "a code stored short shows as it is";
    EXPECT_EQ(v->SendMessage(WM_SCREEN_QUERYCHANGED), 1);
    Press(v, IDC_SCREEN_OK);
    EXPECT_EQ(host_->writes, 0) << "an unchanged screen writes nothing, the short code included";
    ASSERT_TRUE(WaitFor([&] { return OpenFrames() == 0; }));

    v = Open(s);
    ASSERT_NE(v, nullptr);
    TypeIntoCell(v->GetGrid(s.fourth.grid), s.fourth.row, s.fourth.col, "5");
    TypeIntoCell(v->GetGrid(s.third.grid), s.third.row, s.third.col, "7X#a*");  // "X" is taken as "x", "a" refused
    ClearCell(v->GetGrid(s.first.grid), s.first.row, s.first.col);
    EXPECT_EQ(v->SendMessage(WM_SCREEN_QUERYCHANGED), 0);
    Press(v, IDC_SCREEN_APPLY);
    ASSERT_EQ(host_->writes, 1);
    std::map<DWORD, std::vector<BYTE>> expected = before;
    auto put = [&](const SCell& c, const char* code) {
      std::memset(expected[c.item].data() + c.offset, 0, 11);
      std::memcpy(expected[c.item].data() + c.offset, code, std::strlen(code));
    };
    put(s.fourth, "5xxxxxxxxxx");
    put(s.third, "7x#*xxxxxxx");
    put(s.first, "");
    for (DWORD id : s.items) EXPECT_EQ(host_->store[id], expected[id]) << std::hex << id;
    EXPECT_EQ(StoredText(s.last.item, s.last.offset, 11), "99") << "not edited: kept as stored";
    EXPECT_EQ(Shown(v, s.fourth), "5xxxxxxxxxx") << "after Apply the cell shows the stored form";
    EXPECT_EQ(Shown(v, s.third), "7x#*xxxxxxx");

    // Typed again as the cell shows it but short: the same code, nothing to save, and the cell
    // shows the stored form again after Apply.
    TypeIntoCell(v->GetGrid(s.fourth.grid), s.fourth.row, s.fourth.col, "5xx");
    Press(v, IDC_SCREEN_APPLY);
    EXPECT_EQ(host_->writes, 1);
    EXPECT_EQ(Shown(v, s.fourth), "5xxxxxxxxxx");
    // The short code once edited is written padded.
    TypeIntoCell(v->GetGrid(s.last.grid), s.last.row, s.last.col, "98");
    Press(v, IDC_SCREEN_OK);
    EXPECT_EQ(host_->writes, 2);
    EXPECT_EQ(StoredText(s.last.item, s.last.offset, 11), "98xxxxxxxxx");
    EXPECT_EQ(host_->store[s.last.item][static_cast<std::size_t>(s.last.offset + 11)], before[s.last.item][static_cast<std::size_t>(s.last.offset + 11)]);
    ASSERT_TRUE(WaitFor([&] { return OpenFrames() == 0; }));
  }
}

TEST_F(TrsCodes, DeniedCodesAreFourClassColumnsWithTheirNotesAndFocus) {
  Seed(kScreens[0]);
  for (int column = 1; column <= 4; ++column) host_->noteTitles[{D::kScreenId, 100 + column}] = "Class column";
  CViewFormBase* v = Open(kScreens[0]);
  ASSERT_NE(v, nullptr);
  CGridCtrlEx* grid = v->GetGrid(100);
  ASSERT_EQ(grid->GetColumnCount(), 5);
  ASSERT_EQ(grid->GetRowCount(), 21);
  EXPECT_EQ(grid->GetItemText(0, 0), Text(11311));
  for (int c = 1; c <= 4; ++c) EXPECT_EQ(grid->GetItemText(0, c), "Class " + std::to_string(c + 1));
  EXPECT_EQ(grid->GetItemText(20, 0), "20");
  EXPECT_EQ(grid->GetFocusCell(), CCellID(1, 1)) << "the first code takes the focus";
  EXPECT_EQ(grid->GetCell(3, 2)->GetMaxLength(), 11);
  // Each column shows the note of its own class.
  for (int c = 1; c <= 4; ++c) {
    ClickCell(grid, 2, c);
    EXPECT_EQ(v->GetDlgItem(IDC_SCREEN_NOTE)->GetWindowTextString(), "[502-" + std::to_string(100 + c) + "] Class column");
  }
  v->SendMessage(WM_SCREEN_ACTIVATE, 103);
  EXPECT_EQ(grid->GetFocusCell(), CCellID(1, 3));
  // A code pasted where its cells do not match is refused with the screen's code.
  CopyCell(grid, 1, 1);
  std::string box;
  box = Answered(kFirstButton, [&] { PasteOnCell(grid, 2, 2); });
  EXPECT_EQ(box, RefusedPasteText() + "\n\n(01219F01H)\n");
  EXPECT_EQ(grid->GetItemText(2, 2), "");
  // A failed save keeps the screen open and reports its save site.
  TypeIntoCell(grid, 4, 4, "0");
  host_->writeResult = -1;
  Press(v, IDC_SCREEN_OK);
  ASSERT_EQ(host_->commErrors.size(), 1u);
  EXPECT_EQ(host_->commErrors[0].second, 0x9F03);
  Pump(80);
  EXPECT_EQ(OpenFrames(), 1);
}

TEST_F(TrsCodes, ExceptionTablesNumberTheirRowsAcrossTheItemAndShareCopiedRows) {
  Seed(kScreens[1]);
  host_->noteTitles[{E::kScreenId, 105}] = "Exception codes";
  CViewFormBase* v = Open(kScreens[1]);
  ASSERT_NE(v, nullptr);
  ASSERT_EQ(v->Grids().size(), 4u);
  EXPECT_EQ(v->GetGrid(101)->GetItemText(1, 0), "21") << "entry 20 is row 1 of the second table";
  EXPECT_EQ(v->GetGrid(103)->GetItemText(20, 0), "80");
  for (int t = 0; t < 4; ++t) EXPECT_EQ(v->GetGrid(100 + t)->GetItemText(0, 1), Text(11316 + static_cast<UINT>(t)));
  ClickCell(v->GetGrid(102), 3, 1);
  EXPECT_EQ(v->GetDlgItem(IDC_SCREEN_NOTE)->GetWindowTextString(), "[503-105] Exception codes");

  // A row copied in the first table goes to the last one; a copy in the third takes the mark
  // of the first away.
  CGridCtrlEx* first = v->GetGrid(100);
  ClickCell(first, 1, 1);
  ASSERT_TRUE(first->CopyRow());
  for (int g : {101, 102, 103}) EXPECT_EQ(v->GetGrid(g)->m_nCopyState, 2) << g;
  CGridCtrlEx* last = v->GetGrid(103);
  ClickCell(last, 5, 1);
  ASSERT_TRUE(last->PasteRow());
  EXPECT_EQ(last->GetItemText(5, 1), "12345678901");
  ClickCell(v->GetGrid(102), 2, 1);
  ASSERT_TRUE(v->GetGrid(102)->CopyRow());
  EXPECT_EQ(first->m_nCopyState, 2) << "the first table may take the third's row";
  Press(v, IDC_SCREEN_APPLY);
  EXPECT_EQ(StoredText(E::kItem, 12 * 64, 11), "12345678901");
  for (int g : {100, 101, 102, 103}) EXPECT_EQ(v->GetGrid(g)->m_nCopyState, 1) << "Apply ends the copy";

  // A copied code the cells refuse (the clipboard changed by another program since the copy) is
  // told without a code, and nothing is pasted.
  CopyCell(first, 1, 1);
  ASSERT_TRUE(OpenClipboard(v));
  EmptyClipboard();
  SetClipboardData(CF_TEXT, std::string("503\t1\t11\t12ab") + '\0');
  CloseClipboard();
  const std::string box = Answered(kFirstButton, [&] { PasteOnCell(first, 2, 1); });
  EXPECT_EQ(box, RefusedPasteText() + "\n");
  EXPECT_EQ(first->GetItemText(2, 1), "");

  // Column widths the user set are not kept.
  first->SetColumnWidth(1, 150);
  Press(v, IDC_SCREEN_OK);
  ASSERT_TRUE(WaitFor([&] { return OpenFrames() == 0; }));
  v = Open(kScreens[1]);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->GetGrid(100)->GetColumnWidth(1), 100);
}

}  // namespace
