// The console's grid on the test screen: a row copied to the clipboard as its record and pasted
// into the other grid, password cells that copy no value, the paste checks on a record from
// outside, the invalid-input report, Esc clearing the marks, column groups and the editor's
// input filter.
#include "tests/console/shell/FrameworkTestSupport.h"

#include "console/shell/GridInputFilter.h"
#include "platform/ui/CommonDialogs.h"

using namespace fwtest;

namespace {

// Drives two grids of an open test screen through copy, paste, drag and in-place editing, and
// checks cells, marks and the screen's item buffer. A row travels as a tab-separated record: table
// code, first column, then a code and a value for each cell. Copying sets m_nCopyState to 2 in
// both grids, and Apply or Esc sets it back to 1. Tests that hand a record straight to
// PasteRowRecord set that state themselves first. SetUp opens a fresh screen for each test, so b_
// and c_ start from the same contents.
class ScreenGrids : public ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    view_ = Open();
    ASSERT_NE(view_, nullptr);
    b_ = view_->GetGrid(100);
    c_ = view_->GetGrid(101);
    ASSERT_TRUE(b_ && c_);
  }
  static std::string Clipboard() {
    std::string bytes;
    OpenClipboard(nullptr);
    GetClipboardData(CF_TEXT, bytes);
    CloseClipboard();
    return bytes;
  }
  CViewTestScreen* view_ = nullptr;
  CGridCtrlEx* b_ = nullptr;
  CGridCtrlEx* c_ = nullptr;
};

TEST_F(ScreenGrids, ARowCopiedInOneGridPastesIntoTheOther) {
  b_->SetSelectedRange(3, 1, 3, 1);
  b_->SetFocusCell(3, 1);
  ASSERT_TRUE(b_->CopyRow());
  // Only column 1 is selected, yet the record also holds column 2. It reads: table 108, first
  // column 1, code 31 with value 102, code 72 with value OFF. The NUL is appended separately
  // because a literal's own terminator does not become part of a std::string.
  EXPECT_EQ(Clipboard(), std::string("108\t1\t31\t102\t72\tOFF") + '\0') << "the pair 1-2 goes together, NUL-ended";
  EXPECT_EQ(b_->m_nCopyState, 2);
  EXPECT_EQ(b_->GetItemBkColour(3, 2), CGridCtrlEx::kMarkColour);
  EXPECT_EQ(c_->m_nCopyState, 2) << "the other grid holds the same rows: it may take the paste";

  c_->SetSelectedRange(6, 1, 6, 1);
  c_->SetFocusCell(6, 1);
  ASSERT_TRUE(c_->PasteRow());
  EXPECT_EQ(c_->GetItemText(6, 1), "102");
  std::vector<int> rows, cols;
  ASSERT_TRUE(c_->GetMarkedCells(rows, cols));
  // rows and cols run in parallel with one entry per marked cell, so row 6 appears twice, for
  // columns 1 and 2.
  EXPECT_EQ(rows, (std::vector<int>{6, 6}));
  EXPECT_EQ(view_->SendMessage(WM_SCREEN_QUERYCHANGED), 0);
  view_->SendMessage(WM_COMMAND, IDC_SCREEN_APPLY);
  // Grid rows count from 1 and take 16 bytes each in the item, so row 6 starts at 16 * 5 = 80. The
  // code is the 8-byte field at the row's start, and it is read after Apply.
  EXPECT_EQ(view_->ItemBuffer().GetText(kItemC, 16 * 5, 8), "102");
  EXPECT_EQ(b_->m_nCopyState, 1) << "Apply clears the marks";

  // Two rows are no row to copy; Esc takes the marks away again.
  b_->SetSelectedRange(1, 1, 2, 2);
  EXPECT_FALSE(b_->CopyRow());
  b_->SetSelectedRange(4, 1, 4, 1);
  b_->SetFocusCell(4, 1);
  ASSERT_TRUE(b_->CopyRow());
  b_->SendMessage(WM_KEYDOWN, VK_ESCAPE);
  EXPECT_EQ(b_->m_nCopyState, 1);
  EXPECT_EQ(c_->m_nCopyState, 1) << "the other grids follow a cleared mark";
  EXPECT_EQ(b_->GetItemBkColour(4, 1), CLR_DEFAULT);
}

TEST_F(ScreenGrids, APasswordIsMaskedAndCopiedWithoutItsValue) {
  EXPECT_EQ(b_->GetItemText(2, 3), "****");
  EXPECT_EQ(b_->BuildRowRecord(2, 1, 3), "108\t1\t31\t101\t72\tON\t50\t") << "the PIN travels as a code alone";
  b_->SetSelectedRange(2, 3, 2, 3);
  EXPECT_FALSE(b_->CopyRow()) << "a selection of cells without values copies nothing";
  EXPECT_EQ(b_->GetDragText(), "") << "nor is it dragged";
  // A pasted record never writes a password column.
  b_->m_nCopyState = 2;
  EXPECT_TRUE(b_->PasteRowRecord("108\t1\t31\t9\t72\tOFF\t51\t6666", CCellRange(5, 1, 5, 3)));
  // The record offers 6666 for column 3, but the stored PIN stays 1234 while column 1 takes the 9.
  // GetCellValue reads the stored value; GetItemText would give the mask.
  EXPECT_EQ(b_->GetCellValue(5, 3), "1234");
  EXPECT_EQ(b_->GetItemText(5, 1), "9");
  // Edited, the PIN is stored as typed and shown masked again.
  b_->SetCellValue(5, 3, "98");
  // CollectControls brings the edited cells into the item buffer. Row 5 starts at 16 * 4 = 64 and
  // its PIN lies 12 bytes further on, at 76. The mask has one star per character, hence two for
  // "98".
  view_->CollectControls();
  EXPECT_EQ(view_->ItemBuffer().GetText(kItemB, 16 * 4 + 12, 4), "98");
  EXPECT_EQ(b_->GetItemText(5, 3), "**");
}

TEST_F(ScreenGrids, ARecordFromOutsideIsCheckedBeforeAnythingIsWritten) {
  c_->m_nCopyState = 2;
  const CCellRange row5(5, 1, 5, 2);
  // The cases share cell (5, 1) and run in order, so code is whatever the last accepted record
  // left. 555 stands until the twelve-digit value is accepted and cut to 12345678, which then
  // stands to the end. Moving a case changes what the others must expect.
  struct Case {
    const char* name;
    std::string record;
    bool written;
    std::string code;  // cell (5, 1) afterwards
    bool reported;     // an invalid-input report
  } cases[] = {
      {"a row of this table", "108\t1\t31\t555\t72\tON", true, "555", false},
      {"another table's row", "206\t1\t31\t556\t72\tON", false, "555", false},
      {"too narrow", "108\t1\t31\t557", false, "555", true},
      {"another first column", "108\t2\t31\t558\t72\tON", false, "555", true},
      {"a field that is no number", "108\tx\t31\t559\t72\tON", false, "555", false},
      {"a code that is no number", "108\t1\t3a\t559\t72\tON", false, "555", false},
      {"a field short", "108\t1\t31", false, "555", false},
      {"too long a value", "108\t1\t31\t123456789012\t72\tOFF", true, "12345678", false},
      {"a value the cell refuses", "108\t1\t31\t12a\t72\tON", false, "12345678", true},
      {"a check value for a text cell", "108\t1\t32\tON\t72\tON", false, "12345678", true},
      {"empty", "", false, "12345678", false},
      {"huge", std::string(20000, '1'), false, "12345678", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text;
    bool written = false;
    // Each record runs under AnswerBox, so a report cannot block the test, and an empty text means
    // that no box came up. Malformed records and those of another table are refused silently; a
    // readable one that does not fit the target cells is reported.
    text = AnswerBox(1007, [&] { written = c_->PasteRowRecord(c.record, row5) != FALSE; });
    EXPECT_EQ(written, c.written);
    EXPECT_EQ(c_->GetItemText(5, 1), c.code);
    EXPECT_EQ(!text.empty(), c.reported);
    if (c.reported) {
      EXPECT_NE(text.find(app_.GetTextTable().JoinTexts(10257, 10258, "\n")), std::string::npos);
      EXPECT_NE(text.find("(01209501H)"), std::string::npos) << text;
    }
  }
  // The last accepted record carried OFF. The refused ones after it carried ON, so a set check
  // here would mean that one of them had been partly written.
  EXPECT_TRUE(dynamic_cast<CGridCellCheck*>(c_->GetCell(5, 2))->IsChecked() == FALSE);
}

TEST_F(ScreenGrids, ADependentColumnTakesAValueOfAnyKindAndTheScreenShapesIt) {
  c_->m_nCopyState = 2;
  const CCellRange row5(5, 1, 5, 2);
  // The last digit of a cell code tells the kind of value: 33 is a choice here, where 31 is text,
  // 32 a check and 34 a time.
  const std::string choice = "108\t1\t33\tForward all calls\t72\tON";
  std::string text = AnswerBox(1007, [&] { EXPECT_FALSE(c_->PasteRowRecord(choice, row5)); });
  EXPECT_FALSE(text.empty()) << "a choice does not suit a number cell";
  c_->SetDependentColumn(1, TRUE);
  text = AnswerBox(1007, [&] { EXPECT_TRUE(c_->PasteRowRecord(choice, row5)); });
  EXPECT_EQ(text, "");
  // The cell holds 8 characters, so "Forward all calls" ends after the blank. The time text
  // further down is exactly 8 long and stays whole.
  EXPECT_EQ(c_->GetItemText(5, 1), "Forward ") << "as text, cut to the cell's length";
  EXPECT_TRUE(dynamic_cast<CGridCellCheck*>(c_->GetCell(5, 2))->IsChecked());
  std::vector<int> rows, cols;
  ASSERT_TRUE(c_->GetMarkedCells(rows, cols));
  EXPECT_EQ(cols, (std::vector<int>{1, 2})) << "the screen is told which cells took values";
  // A time's value where the dependent cell is no time cell: its text.
  EXPECT_TRUE(c_->PasteRowRecord("108\t1\t34\t19:30:00\t72\tOFF", row5));
  EXPECT_EQ(c_->GetItemText(5, 1), "19:30:00");
}

TEST_F(ScreenGrids, ColumnGroupsWidenTheCopiedColumns) {
  CGridCtrlEx grid;
  ASSERT_TRUE(grid.Create(RECT{0, 0, 300, 100}, view_, 150));
  grid.SetRowCount(3);
  grid.SetColumnCount(9);
  grid.SetFixedColumnCount(1);
  // The second argument is the number of columns in a group, the list its first columns: {3}, 2
  // joins columns 3-4 and {5}, 3 joins 5-7. The calls add up, one group size not replacing the
  // other.
  grid.SetColumnGroups({3}, 2);
  grid.SetColumnGroups({5}, 3);
  grid.SetColumnGroups({1}, 4);  // no such group type
  struct Case {
    int first, last, widenedFirst, widenedLast;
  } cases[] = {{4, 4, 3, 4}, {3, 3, 3, 4}, {6, 6, 5, 7}, {7, 7, 5, 7}, {1, 2, 1, 2}, {2, 5, 2, 7}};
  for (const Case& c : cases) {
    const CCellRange r = grid.WidenToGroups(CCellRange(1, c.first, 1, c.last));
    EXPECT_EQ(r.GetMinCol(), c.widenedFirst) << c.first << "-" << c.last;
    EXPECT_EQ(r.GetMaxCol(), c.widenedLast) << c.first << "-" << c.last;
  }
  // Codes are made when none were set: the column index, or 9 with the uniform flag.
  grid.SetItemText(1, 3, "x");
  // Code 31 is column 3 followed by kind 1, and 41 is the same for column 4, whose value is empty.
  // The leading 0 stands where no table code was set.
  EXPECT_EQ(grid.BuildRowRecord(1, 3, 4), "0\t3\t31\tx\t41\t");
  CGridCtrlEx uniform;
  ASSERT_TRUE(uniform.Create(RECT{0, 0, 300, 100}, view_, 151));
  uniform.SetRowCount(2);
  uniform.SetColumnCount(3);
  uniform.m_bUniformCode = TRUE;
  EXPECT_EQ(uniform.BuildRowRecord(1, 1, 2), "0\t1\t91\t\t91\t");
  grid.DestroyWindow();
  uniform.DestroyWindow();
}

TEST_F(ScreenGrids, TheEditorKeepsOnlyWhatTheCellsFilterAccepts) {
  // The third argument is the key that opens the editor. An accepted key replaces the text, as '9'
  // does below with "102"; the refused 'a' leaves "101" in place.
  ASSERT_TRUE(b_->EditCell(2, 1, 'a'));
  CGridInPlaceEdit* edit = b_->GetInPlaceEdit();
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->GetText(), "101") << "a refused first key types nothing";
  edit->SetText("12a3");
  edit->OnTextChanged();
  EXPECT_EQ(edit->GetText(), "123") << "a paste is filtered too";
  int start = -1, end = -1;
  edit->GetSel(start, end);
  EXPECT_EQ(start, 2) << "the caret where the refused character was";
  EXPECT_EQ(end, 2);
  // A key press reaches the editor as a key-down and a character message, so both are sent. Pump
  // then lets the edit finish before the cell is read.
  edit->SendMessage(WM_KEYDOWN, VK_TAB);
  edit->SendMessage(WM_CHAR, VK_TAB);
  Pump();
  EXPECT_EQ(b_->GetItemText(2, 1), "123") << "Tab ends the edit and stores it";
  EXPECT_FALSE(b_->IsEditing());

  ASSERT_TRUE(b_->EditCell(3, 1, '9'));
  edit = b_->GetInPlaceEdit();
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->GetText(), "9");
  edit->SendMessage(WM_KEYDOWN, VK_ESCAPE);
  edit->SendMessage(WM_CHAR, VK_ESCAPE);
  Pump();
  EXPECT_EQ(b_->GetItemText(3, 1), "102") << "Esc puts the text back";
}

}  // namespace

namespace {

// Every cut of a good record, and every single byte of it replaced, either writes the whole row
// or writes nothing; none crashes.
TEST_F(ScreenGrids, CutAndDamagedRecordsNeverWriteHalfARow) {
  c_->m_nCopyState = 2;
  const std::string good = "108\t1\t31\t4321\t72\tON";
  const CCellRange row7(7, 1, 7, 2);
  // Both cells are emptied before each record, or values from an earlier accepted one would look
  // like a half-written row.
  auto reset = [&] {
    c_->SetItemText(7, 1, "");
    dynamic_cast<CGridCellCheck*>(c_->GetCell(7, 2))->SetCheck(0);
  };
  auto check = [&](const std::string& record) {
    reset();
    bool written = false;
    AnswerBox(1007, [&] { written = c_->PasteRowRecord(record, row7) != FALSE; });
    const std::string code = c_->GetItemText(7, 1);
    const bool on = dynamic_cast<CGridCellCheck*>(c_->GetCell(7, 2))->IsChecked() != FALSE;
    // An accepted record need not hold 4321, since the changed byte may lie in the value: 9321 is
    // as good. So only an empty code is an error here. After a refusal both cells must be as reset
    // left them.
    if (written) {
      EXPECT_FALSE(code.empty()) << testing::PrintToString(record);
    } else {
      EXPECT_TRUE(code.empty() && !on) << "a refused paste wrote " << code << " " << on << " for "
                                       << testing::PrintToString(record);
    }
  };
  // Cuts run from the empty record to one character short of the whole, 19 in all.
  for (std::size_t n = 0; n < good.size(); ++n) check(good.substr(0, n));
  for (std::size_t i = 0; i < good.size(); ++i) {
    // Five replacements at 19 places give 95 records. A tab put over one of the five tabs changes
    // nothing, so those records are still the good one.
    for (char c : {'\0', '\t', 'x', '-', '9'}) {
      std::string damaged = good;
      damaged[i] = c;
      check(damaged);
    }
  }
}

}  // namespace

namespace {

TEST_F(ScreenGrids, ACaseChangeByTheFilterLeavesTheCaretBehindTheLetter) {
  CGridCell* cell = c_->GetCell(4, 1);
  cell->SetInputFilter(kFilterDigits | kFilterX);
  ASSERT_TRUE(c_->EditCell(4, 1, '1'));
  CGridInPlaceEdit* edit = c_->GetInPlaceEdit();
  ASSERT_NE(edit, nullptr);
  edit->SetText("1X2");
  // The caret stands behind the X. The filter changes X to x without removing anything, so it must
  // stay at 2, although the texts first differ at index 1.
  edit->SetSel(2, 2);
  edit->OnTextChanged();
  EXPECT_EQ(edit->GetText(), "1x2");
  int start = -1, end = -1;
  edit->GetSel(start, end);
  EXPECT_EQ(start, 2);
  EXPECT_EQ(end, 2);
  edit->SendMessage(WM_KEYDOWN, VK_ESCAPE);
  edit->SendMessage(WM_CHAR, VK_ESCAPE);
  Pump();
}

}  // namespace

namespace {

TEST_F(ScreenGrids, ASingleCellIsDraggedWithItsKindCodeAndDroppedOnACellOfTheSameKind) {
  // Key ranges: the first key whose range holds a cell gives its code.
  b_->SetKeyRange(0, 1, 1, 4, 1);
  b_->SetCellCodeByKey(0, 1003);
  b_->SetKeyRange(1, 1, 1, 8, 1);
  b_->SetCellCodeByKey(1, 2003);
  b_->SetKeyRange(2, 1, 2, 8, 2);
  b_->SetCellCodeByKey(2, 77);
  EXPECT_EQ(b_->GetCellCode(2, 1), 1003);
  EXPECT_EQ(b_->GetCellCode(6, 1), 2003);
  EXPECT_EQ(b_->GetCellCode(6, 3), 0);
  b_->SetFocusCell(2, 1);
  // The code is padded to five digits, then come a tab and the cell's text.
  EXPECT_EQ(b_->GetDragText(), "01003\t101");
  b_->SetFocusCell(6, 3);
  EXPECT_EQ(b_->GetDragText(), "") << "no code, no record";
  // The target (3, 1) has code 1003. 2003 matches it because both leave 3 modulo 1000, while 77
  // does not. "2003" alone fails for want of a tab and a value.
  struct Case {
    std::string record;
    int row, col;
    BOOL sameCode;
    BOOL accepted;
  } cases[] = {
      {"02003\t5", 3, 1, FALSE, TRUE},   // equal modulo 1000
      {"01003\t5", 3, 1, FALSE, FALSE},  // equal codes only with the flag
      {"01003\t5", 3, 1, TRUE, TRUE},
      {"00077\t5", 3, 1, FALSE, FALSE},
      {"02003\t5", 3, 3, FALSE, FALSE},  // a cell without a code
      {"2003", 3, 1, FALSE, FALSE},
      {"x\t5", 3, 1, FALSE, FALSE},
  };
  for (const Case& c : cases) {
    b_->m_bSameCodePaste = c.sameCode;
    EXPECT_EQ(b_->OnDragOverCell(CCellID(c.row, c.col), c.record), c.accepted) << c.record << " " << c.sameCode;
  }
  // This record was accepted as the first case with the same flag, so copy mode alone makes the
  // difference.
  b_->m_bCopyMode = FALSE;
  EXPECT_FALSE(b_->OnDragOverCell(CCellID(3, 1), "02003\t5")) << "only in copy mode";
}

}  // namespace
