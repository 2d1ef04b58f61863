// The grid control: merged cells, cell kinds switched at run time, in-place editing reported to
// the parent, selection notifications and the keyboard, offscreen.
#include "platform/grid/Grid.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QKeyEvent>
#include <QPixmap>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include "platform/grid/GridDemo.h"
#include "platform/grid/GuiTestSupport.h"
#include "tests/support/TempFolder.h"

namespace {

const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new GuiEnvironment);

class GridTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(parent.Make());
    grid = std::make_unique<CGridCtrl>(8, 5, 2, 1);
    ASSERT_TRUE(grid->Create(RECT{0, 0, 400, 300}, &parent, 100));
    for (int c = 0; c < 5; ++c) grid->SetColumnWidth(c, 60);
    for (int r = 0; r < 8; ++r) grid->SetRowHeight(r, 20);
    PumpEvents();
    parent.notes.clear();
  }
  void TearDown() override {
    grid.reset();
    parent.DestroyWindow();
  }
  void Key(UINT vk) { grid->SendMessage(WM_KEYDOWN, vk, 1); }
  POINT CentreOf(int row, int col) {
    RECT rc{};
    EXPECT_TRUE(grid->GetCellRect(row, col, &rc));
    return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
  }
  void Click(int row, int col, WPARAM keys = 0) {
    const POINT p = CentreOf(row, col);
    ClickAt(p, keys);
  }
  void ClickAt(POINT p, WPARAM keys = 0) {
    grid->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON | keys, MAKELPARAM(p.x, p.y));
    grid->SendMessage(WM_LBUTTONUP, keys, MAKELPARAM(p.x, p.y));
  }
  RecordingParent parent;
  std::unique_ptr<CGridCtrl> grid;
};

TEST_F(GridTest, MergedRangeDrawsHitTestsAndSelectsAsOneCell) {
  ASSERT_TRUE(grid->MergeCells(0, 1, 0, 2));
  grid->SetItemText(0, 1, "Day");
  grid->SetItemFormat(0, 1, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  // Overlaps and ranges across the frozen edge are refused.
  EXPECT_FALSE(grid->MergeCells(0, 2, 1, 3));
  EXPECT_FALSE(grid->MergeCells(1, 1, 2, 1));
  EXPECT_FALSE(grid->MergeCells(0, 0, 0, 1));

  RECT left{}, right{};
  ASSERT_TRUE(grid->GetCellRect(0, 1, &left));
  ASSERT_TRUE(grid->GetCellRect(0, 2, &right));
  EXPECT_EQ(left.left, right.left);
  EXPECT_EQ(left.right - left.left, 120);
  EXPECT_EQ(grid->GetCellFromPt(POINT{left.right - 5, left.top + 10}), CCellID(0, 1));
  EXPECT_EQ(grid->GetItemText(grid->GetMergedRange(0, 2).GetMinRow(), grid->GetMergedRange(0, 2).GetMinCol()), "Day");

  // One look: no line between the merged columns in row 0, a line in the unmerged row 1.
  grid->GetWidget()->repaint();
  const QImage image = grid->GetWidget()->grab().toImage();
  RECT below{};
  ASSERT_TRUE(grid->GetCellRect(1, 1, &below));
  const int boundary = below.right - 1;  // the last pixel of column 1
  const QColor merged = image.pixelColor(boundary, left.top + 3);
  const QColor separate = image.pixelColor(boundary, below.top + 3);
  EXPECT_NE(merged, separate);
  // The text is centred over both columns, so it crosses the old boundary.
  bool ink = false;
  for (int x = boundary - 4; x <= boundary + 4; ++x)
    for (int y = left.top + 3; y < left.bottom - 3; ++y)
      if (image.pixelColor(x, y).lightness() < 80) ink = true;
  EXPECT_TRUE(ink);

  // A merged data range is one cell for selection and moves.
  ASSERT_TRUE(grid->MergeCells(3, 2, 4, 3));
  EXPECT_TRUE(grid->SelectCellAndFocus(4, 3));
  EXPECT_EQ(grid->GetFocusCell(), CCellID(3, 2));
  EXPECT_EQ(grid->GetSelectedRange(), CCellRange(3, 2, 4, 3));
  grid->SetFocusCell(3, 1);
  Key(VK_RIGHT);
  EXPECT_EQ(grid->GetFocusCell(), CCellID(3, 2));
  Key(VK_RIGHT);
  EXPECT_EQ(grid->GetFocusCell(), CCellID(3, 4));
  Key(VK_LEFT);
  EXPECT_EQ(grid->GetFocusCell(), CCellID(3, 2));
}

TEST_F(GridTest, CellKindsSwitchAtRunTimeKeepingTextAndRawCheckValue) {
  grid->SetItemText(2, 1, "Ext 101");
  grid->SetItemData(2, 1, 42);
  ASSERT_TRUE(grid->SetCellType(2, 1, RUNTIME_CLASS(CGridCellCheck)));
  auto* check = dynamic_cast<CGridCellCheck*>(grid->GetCell(2, 1));
  ASSERT_NE(check, nullptr);
  EXPECT_EQ(grid->GetItemText(2, 1), "Ext 101");
  EXPECT_EQ(grid->GetItemData(2, 1), 42);

  // A raw stored value stays until the user toggles the box.
  check->SetCheck(5);
  EXPECT_EQ(check->GetCheck(), 5);
  EXPECT_EQ(check->GetValueText(), "ON");
  grid->SetFocusCell(2, 1);
  Key(VK_SPACE);
  EXPECT_EQ(check->GetCheck(), 0);
  ASSERT_EQ(parent.notes.size(), 1u);
  EXPECT_EQ(parent.notes[0].code, GVN_ENDLABELEDIT);
  EXPECT_EQ(parent.notes[0].row, 2);
  EXPECT_EQ(parent.notes[0].col, 1);
  Key(VK_SPACE);
  EXPECT_EQ(check->GetCheck(), 1);
  // Inactive: drawn greyed, does not toggle; a read-only cell does not toggle by the blank.
  check->SetActive(FALSE);
  Key(VK_SPACE);
  EXPECT_EQ(check->GetCheck(), 1);
  check->SetActive(TRUE);
  grid->SetItemState(2, 1, GVIS_READONLY);
  Key(VK_SPACE);
  EXPECT_EQ(check->GetCheck(), 1);
  grid->SetItemState(2, 1, 0);

  // Each combo cell has its own list.
  ASSERT_TRUE(grid->SetCellType(2, 1, RUNTIME_CLASS(CGridCellCombo)));
  ASSERT_TRUE(grid->SetCellType<CGridCellCombo>(3, 1));
  auto* first = dynamic_cast<CGridCellCombo*>(grid->GetCell(2, 1));
  auto* second = dynamic_cast<CGridCellCombo*>(grid->GetCell(3, 1));
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->GetText(), "Ext 101");
  first->SetOptions({"Off", "On"});
  second->SetOptions({"1", "2", "3"});
  first->SetText("On");
  second->SetText("9");
  EXPECT_EQ(first->GetCurSel(), 1);
  EXPECT_EQ(second->GetCurSel(), -1);
  EXPECT_EQ(second->GetOptions().size(), 3u);

  // Choosing in the in-place list stores the choice and reports the end of the edit.
  parent.notes.clear();
  ASSERT_TRUE(grid->EditCell(2, 1, VK_LBUTTON));
  auto* list = dynamic_cast<CGridInPlaceList*>(grid->GetInPlaceEditor());
  ASSERT_NE(list, nullptr);
  list->SetCurSel(0);
  list->SendMessage(WM_KEYDOWN, VK_RETURN, 1);
  EXPECT_EQ(grid->GetItemText(2, 1), "Off");
  const std::vector<UINT> listCodes = parent.Codes();
  ASSERT_FALSE(listCodes.empty());
  EXPECT_EQ(listCodes.front(), GVN_BEGINLABELEDIT);
  EXPECT_NE(std::find(listCodes.begin(), listCodes.end(), GVN_ENDLABELEDIT), listCodes.end());

  // A time cell edits in a picker; the end stores the picked time.
  ASSERT_TRUE(grid->SetCellType(4, 2, RUNTIME_CLASS(CGridCellDateTime)));
  auto* when = dynamic_cast<CGridCellDateTime*>(grid->GetCell(4, 2));
  ASSERT_NE(when, nullptr);
  SYSTEMTIME st = when->GetTime();
  st.wHour = 9;
  st.wMinute = 15;
  when->SetTime(st);
  parent.notes.clear();
  ASSERT_TRUE(grid->EditCell(4, 2, VK_LBUTTON));
  auto* picker = dynamic_cast<CGridInPlaceDateTime*>(grid->GetInPlaceEditor());
  ASSERT_NE(picker, nullptr);
  SYSTEMTIME picked{};
  picker->GetTime(&picked);
  EXPECT_EQ(picked.wHour, 9);
  picked.wHour = 15;
  picked.wMinute = 20;
  picker->SetTime(&picked);
  picker->SendMessage(WM_KEYDOWN, VK_RETURN, 1);
  EXPECT_EQ(when->GetTime().wHour, 15);
  EXPECT_EQ(when->GetText(), "03:20");
  const std::vector<UINT> timeCodes = parent.Codes();
  EXPECT_NE(std::find(timeCodes.begin(), timeCodes.end(), GVN_ENDLABELEDIT), timeCodes.end());

  // Back to a plain text cell.
  ASSERT_TRUE(grid->SetCellType(2, 1, RUNTIME_CLASS(CGridCell)));
  EXPECT_EQ(grid->GetCell(2, 1)->GetKind(), CGridCell::kText);
  EXPECT_EQ(grid->GetItemText(2, 1), "Off");
  EXPECT_FALSE(grid->SetCellType(99, 1, RUNTIME_CLASS(CGridCell)));
}

TEST(GridCellDateTimeTest, ShowsTwelveHourClockAndGivesTheTime) {
  struct Case {
    WORD hour, minute;
    const char* shown;
    const char* value;
  };
  const Case cases[] = {{14, 5, "02:05", "14:05:00"}, {0, 30, "12:30", "00:30:00"}, {12, 0, "12:00", "12:00:00"}};
  for (const Case& c : cases) {
    CGridCellDateTime cell;
    SYSTEMTIME st{};
    st.wYear = 2024;
    st.wMonth = 3;
    st.wDay = 9;
    st.wHour = c.hour;
    st.wMinute = c.minute;
    cell.SetTime(st);
    EXPECT_EQ(cell.GetText(), c.shown);
    EXPECT_EQ(cell.GetValueText(), c.value);
  }
}

TEST_F(GridTest, InPlaceEditReportsBeginAndEndAndTheParentMayRefuse) {
  grid->SetItemText(2, 1, "12");
  grid->GetCell(2, 1)->SetMaxLength(4);
  grid->SetFocusCell(2, 1);
  ASSERT_TRUE(grid->EditCell(2, 1, '7'));
  CGridInPlaceEdit* edit = grid->GetInPlaceEdit();
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->GetText(), "7");
  EXPECT_EQ(edit->GetParent(), grid.get());
  edit->SendMessage(WM_KEYDOWN, VK_RETURN, 1);
  EXPECT_EQ(grid->GetItemText(2, 1), "7");
  EXPECT_TRUE(grid->GetModified(2, 1));
  ASSERT_GE(parent.notes.size(), 2u);
  EXPECT_EQ(parent.notes[0].code, GVN_BEGINLABELEDIT);
  EXPECT_EQ(parent.notes[1].code, GVN_ENDLABELEDIT);
  EXPECT_EQ(parent.notes[1].row, 2);
  EXPECT_EQ(parent.notes[1].col, 1);
  // Enter then moves one row down, with the selection notifications.
  EXPECT_EQ(grid->GetFocusCell(), CCellID(3, 1));
  EXPECT_EQ(parent.notes.back().code, GVN_SELCHANGED);

  // Esc puts the old text back.
  ASSERT_TRUE(grid->EditCell(2, 1, 'x'));
  grid->GetInPlaceEdit()->SendMessage(WM_KEYDOWN, VK_ESCAPE, 1);
  EXPECT_EQ(grid->GetItemText(2, 1), "7");

  // A parent that refuses the begin keeps the editor closed; one that refuses the end keeps the text.
  parent.answers[GVN_BEGINLABELEDIT] = -1;
  grid->EditCell(2, 1, '9');
  EXPECT_EQ(grid->GetInPlaceEditor(), nullptr);
  parent.answers.clear();
  parent.answers[GVN_ENDLABELEDIT] = -1;
  ASSERT_TRUE(grid->EditCell(2, 1, '9'));
  grid->GetInPlaceEdit()->SendMessage(WM_KEYDOWN, VK_TAB, 1);
  EXPECT_EQ(grid->GetItemText(2, 1), "7");
  parent.answers.clear();

  // F2 opens the editor on the whole text; Delete empties the selected editable cells.
  grid->SelectCellAndFocus(2, 1);
  Key(VK_F2);
  ASSERT_NE(grid->GetInPlaceEdit(), nullptr);
  EXPECT_EQ(grid->GetInPlaceEdit()->GetText(), "7");
  grid->EndEditing();
  EXPECT_EQ(grid->GetInPlaceEditor(), nullptr);
  grid->SetItemText(3, 1, "keep");
  grid->SetItemState(3, 1, GVIS_READONLY);
  grid->SetSelectedRange(2, 1, 3, 1);
  Key(VK_DELETE);
  EXPECT_EQ(grid->GetItemText(2, 1), "");
  EXPECT_EQ(grid->GetItemText(3, 1), "keep");

  // Read-only and fixed cells never edit.
  grid->SetItemState(4, 1, GVIS_READONLY);
  EXPECT_FALSE(grid->EditCell(4, 1, 'a'));
  EXPECT_FALSE(grid->EditCell(0, 1, 'a'));
}

TEST_F(GridTest, InPlaceEditorsEndOnlyOnTheirKeysAndEscKeepsTheCellValue) {
  ASSERT_TRUE(grid->SetCellType<CGridCellCombo>(2, 1));
  auto* combo = dynamic_cast<CGridCellCombo*>(grid->GetCell(2, 1));
  ASSERT_NE(combo, nullptr);
  combo->SetOptions({"Off", "On"});
  combo->SetText("On");
  ASSERT_TRUE(grid->SetCellType(4, 2, RUNTIME_CLASS(CGridCellDateTime)));
  auto* when = dynamic_cast<CGridCellDateTime*>(grid->GetCell(4, 2));
  ASSERT_NE(when, nullptr);
  SYSTEMTIME st = when->GetTime();
  st.wHour = 9;
  st.wMinute = 15;
  st.wSecond = 0;
  when->SetTime(st);

  // Without Ctrl the moving keys leave the list and the picker open; Esc ends them with the
  // value the cell had, whatever was chosen meanwhile.
  ASSERT_TRUE(grid->EditCell(2, 1, 0));
  auto* list = dynamic_cast<CGridInPlaceList*>(grid->GetInPlaceEditor());
  ASSERT_NE(list, nullptr);
  for (UINT key : {VK_LEFT, VK_RIGHT, VK_UP, VK_NEXT}) {
    list->SendMessage(WM_KEYDOWN, key, 1);
    EXPECT_TRUE(grid->IsEditing()) << key;
  }
  list->SetCurSel(0);
  list->SendMessage(WM_KEYDOWN, VK_ESCAPE, 1);
  EXPECT_FALSE(grid->IsEditing());
  EXPECT_EQ(grid->GetItemText(2, 1), "On");

  ASSERT_TRUE(grid->EditCell(4, 2, 0));
  auto* picker = dynamic_cast<CGridInPlaceDateTime*>(grid->GetInPlaceEditor());
  ASSERT_NE(picker, nullptr);
  picker->SendMessage(WM_KEYDOWN, VK_RIGHT, 1);
  EXPECT_TRUE(grid->IsEditing());
  SYSTEMTIME picked = st;
  picked.wHour = 15;
  picker->SetTime(&picked);
  picker->SendMessage(WM_KEYDOWN, VK_ESCAPE, 1);
  EXPECT_FALSE(grid->IsEditing());
  EXPECT_EQ(when->GetTime().wHour, 9);

  // The text editor with exit-on-arrows ends on Down, never on Left; Tab ends the others too.
  grid->SetItemText(3, 1, "12");
  ASSERT_TRUE(grid->EditCell(3, 1, '7'));
  CGridInPlaceEdit* edit = grid->GetInPlaceEdit();
  ASSERT_NE(edit, nullptr);
  edit->SetExitOnArrows(TRUE);
  edit->SendMessage(WM_KEYDOWN, VK_LEFT, 1);
  EXPECT_TRUE(grid->IsEditing());
  edit->SendMessage(WM_KEYDOWN, VK_DOWN, 1);
  EXPECT_FALSE(grid->IsEditing());
  EXPECT_EQ(grid->GetItemText(3, 1), "7");
  ASSERT_TRUE(grid->EditCell(2, 1, 0));
  grid->GetInPlaceEditor()->SendMessage(WM_KEYDOWN, VK_TAB, 1);
  EXPECT_FALSE(grid->IsEditing());
}

// A click on an entry of the open list is the user's choice: the cell takes it and the edit
// ends at once, without Enter or a focus change (the list tells that it closed before its
// selection moves). Reopened, a click on the entry the cell already shows leaves the list open.
TEST_F(GridTest, AnEntryClickedInTheOpenListEndsTheEditWithIt) {
  ASSERT_TRUE(grid->SetCellType<CGridCellCombo>(2, 1));
  auto* combo = dynamic_cast<CGridCellCombo*>(grid->GetCell(2, 1));
  ASSERT_NE(combo, nullptr);
  combo->SetOptions({"Off", "On", "Auto"});
  combo->SetText("Off");
  auto clickEntry = [&](int index) {
    auto* list = dynamic_cast<CGridInPlaceList*>(grid->GetInPlaceEditor());
    ASSERT_NE(list, nullptr);
    auto* box = qobject_cast<QComboBox*>(list->GetWidget());
    ASSERT_NE(box, nullptr);
    PumpEvents();
    ASSERT_TRUE(box->view()->isVisible()) << "the list is open";
    QAbstractItemView* view = box->view();
    // (the entry's rectangle may run past a narrow list: its middle row, inside the list)
    const QPoint at(view->viewport()->width() / 2, view->visualRect(view->model()->index(index, 0)).center().y());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    PumpEvents();
  };
  grid->SetFocusCell(2, 1);
  ASSERT_TRUE(grid->EditCell(2, 1, VK_LBUTTON));
  clickEntry(2);
  EXPECT_FALSE(grid->IsEditing());
  EXPECT_EQ(grid->GetItemText(2, 1), "Auto");
  const std::vector<UINT> codes = parent.Codes();
  EXPECT_NE(std::find(codes.begin(), codes.end(), static_cast<UINT>(GVN_ENDLABELEDIT)), codes.end());

  ASSERT_TRUE(grid->EditCell(2, 1, VK_LBUTTON));
  clickEntry(2);
  EXPECT_TRUE(grid->IsEditing()) << "the same entry again is no choice";
  grid->EndEditing();
  EXPECT_EQ(grid->GetItemText(2, 1), "Auto");
}

TEST_F(GridTest, CopiedAndDroppedTextMovesBetweenCells) {
  grid->EnableDragAndDrop(TRUE);
  grid->SetItemText(2, 1, "a");
  grid->SetItemText(2, 2, "b");
  grid->SetSelectedRange(2, 1, 2, 2);
  EXPECT_EQ(grid->CopyTextFromGrid(), "a\tb\r\n");
  // Qt delivers drops only inside a real drag; the grid's drop handling is these two hooks.
  EXPECT_TRUE(grid->GetWidget()->acceptDrops());
  ASSERT_TRUE(grid->OnDragOverCell(CCellID(4, 3), "x\ty"));
  ASSERT_TRUE(grid->OnDropCell(CCellID(4, 3), "x\ty"));
  EXPECT_EQ(grid->GetItemText(4, 3), "x");
  EXPECT_EQ(grid->GetItemText(4, 4), "y");
  EXPECT_EQ(grid->GetFocusCell(), CCellID(4, 3));
  // Not on a fixed or read-only cell.
  EXPECT_FALSE(grid->OnDragOverCell(CCellID(0, 2), "z"));
  grid->SetItemState(5, 2, GVIS_READONLY);
  EXPECT_FALSE(grid->OnDragOverCell(CCellID(5, 2), "z"));
  EXPECT_FALSE(grid->OnDropCell(CCellID(5, 2), "z"));
  EXPECT_EQ(grid->GetItemText(5, 2), "");
}

TEST_F(GridTest, TypingOnTheFocusCellOpensTheEditorThroughTheWindowLayer) {
  grid->SetItemText(2, 2, "old");
  ASSERT_TRUE(grid->SelectCellAndFocus(2, 2));
  PumpEvents();
  QKeyEvent press(QEvent::KeyPress, Qt::Key_5, Qt::NoModifier, "5");
  QApplication::sendEvent(grid->GetWidget(), &press);
  CGridInPlaceEdit* edit = grid->GetInPlaceEdit();
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->GetText(), "5");
  QKeyEvent more(QEvent::KeyPress, Qt::Key_6, Qt::NoModifier, "6");
  QApplication::sendEvent(edit->GetWidget(), &more);
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
  QApplication::sendEvent(edit->GetWidget(), &enter);
  PumpEvents();
  EXPECT_EQ(grid->GetItemText(2, 2), "56");
  EXPECT_EQ(grid->GetInPlaceEditor(), nullptr);
}

TEST_F(GridTest, UserMovesNotifySelectionChangingAndChangedButCallsDoNot) {
  grid->SetFocusCell(2, 1);
  grid->SelectCellAndFocus(2, 1);
  EXPECT_TRUE(parent.notes.empty());
  Key(VK_DOWN);
  ASSERT_EQ(parent.notes.size(), 2u);
  EXPECT_EQ(parent.notes[0].code, GVN_SELCHANGING);
  EXPECT_EQ(parent.notes[0].row, 2);
  EXPECT_EQ(parent.notes[1].code, GVN_SELCHANGED);
  EXPECT_EQ(parent.notes[1].row, 3);
  EXPECT_EQ(parent.notes[1].col, 1);

  parent.notes.clear();
  Click(5, 3);
  EXPECT_EQ(grid->GetFocusCell(), CCellID(5, 3));
  ASSERT_GE(parent.notes.size(), 2u);
  EXPECT_EQ(parent.notes[1].code, GVN_SELCHANGED);
  EXPECT_EQ(parent.notes[1].row, 5);
  EXPECT_EQ(parent.notes[1].col, 3);

  // Keys to the edges: Home, End, Ctrl is not needed for these.
  Key(VK_HOME);
  EXPECT_EQ(grid->GetFocusCell(), CCellID(5, 1));
  Key(VK_END);
  EXPECT_EQ(grid->GetFocusCell(), CCellID(5, 4));
  Key(VK_UP);
  Key(VK_UP);
  Key(VK_UP);
  Key(VK_UP);
  EXPECT_EQ(grid->GetFocusCell(), CCellID(2, 4));  // stops at the first data row

  // A cell out of sight is scrolled into view.
  grid->SetRowCount(40);
  RECT rc{};
  EXPECT_FALSE(grid->GetCellRect(39, 2, &rc));
  grid->EnsureVisible(39, 2);
  EXPECT_TRUE(grid->IsCellVisible(39, 2));
  ASSERT_TRUE(grid->GetCellRect(39, 2, &rc));
  EXPECT_LE(rc.bottom, 300);
  EXPECT_FALSE(grid->IsCellVisible(2, 2));
  EXPECT_TRUE(grid->IsCellVisible(0, 2));  // header rows stay
  grid->EnsureVisible(2, 4);

  // Enter as a double click.
  grid->SetEnterAsDoubleClick(TRUE);
  parent.notes.clear();
  Key(VK_RETURN);
  ASSERT_EQ(parent.notes.size(), 1u);
  EXPECT_EQ(parent.notes[0].code, NM_DBLCLK);
  EXPECT_EQ(grid->GetFocusCell(), CCellID(2, 4));
}

TEST_F(GridTest, ScrolledCellsAndHeaderLinesAreFoundAgainOnBothAxes) {
  ASSERT_TRUE(grid->SetRowCount(40));
  ASSERT_TRUE(grid->SetColumnCount(20));
  for (int c = 0; c < 20; ++c) grid->SetColumnWidth(c, 60);
  for (int r = 0; r < 40; ++r) grid->SetRowHeight(r, 20);
  grid->EnsureVisible(30, 15);
  PumpEvents();
  RECT corner{};
  RECT fixedBottom{};
  RECT rc{};
  ASSERT_TRUE(grid->GetCellRect(0, 0, &corner));
  ASSERT_TRUE(grid->GetCellRect(1, 0, &fixedBottom));
  // Both axes scrolled: the first data cells went under the fixed part.
  EXPECT_FALSE(grid->GetCellRect(2, 1, &rc));
  EXPECT_FALSE(grid->GetCellRect(3, 3, &rc));
  EXPECT_TRUE(grid->GetCellRect(30, 15, &rc));
  RECT client{};
  grid->GetClientRect(&client);
  int found = 0;
  for (int r = 0; r < 40; ++r) {
    for (int c = 0; c < 20; ++c) {
      if (!grid->GetCellRect(r, c, &rc)) continue;
      const bool hidden = (c >= 1 && rc.left < corner.right) || (r >= 2 && rc.top < fixedBottom.bottom) ||
                          rc.right > client.right - 20 || rc.bottom > client.bottom - 20;
      if (hidden) continue;
      ++found;
      const POINT centre{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
      EXPECT_EQ(grid->GetCellFromPt(centre, TRUE), CCellID(r, c)) << r << "," << c;
      // The line after a column is a sizer inside the fixed rows, the line under a row inside
      // the fixed column.
      if (r == 0) {
        EXPECT_EQ(grid->HitTest(POINT{rc.right, 5}), GVHT_COLSIZER) << c;
      }
      if (c == 0 && rc.bottom < client.bottom - 20) {
        EXPECT_EQ(grid->HitTest(POINT{5, rc.bottom}), GVHT_ROWSIZER) << r;
      }
    }
  }
  EXPECT_GT(found, 20);
  // Back to the first data cell: both axes scroll back, the far cell goes out of view.
  grid->EnsureVisible(2, 1);
  PumpEvents();
  EXPECT_TRUE(grid->GetCellRect(2, 1, &rc));
  EXPECT_FALSE(grid->GetCellRect(30, 15, &rc));
}

TEST_F(GridTest, ColumnWidthsNeverGoBelowTheMinimum) {
  const struct {
    int asked, kept;
  } cases[] = {{0, 24}, {5, 24}, {24, 24}, {25, 25}, {80, 80}};
  for (const auto& c : cases) {
    ASSERT_TRUE(grid->SetColumnWidth(1, c.asked));
    EXPECT_EQ(grid->GetColumnWidth(1), c.kept) << c.asked;
  }
  EXPECT_FALSE(grid->SetColumnWidth(9, 50));

  // A drag on the header line sizes the column, also not below the minimum; off, it does nothing.
  grid->SetColumnWidth(1, 60);
  RECT header{};
  ASSERT_TRUE(grid->GetCellRect(0, 1, &header));
  const int edge = header.right;  // the line right of column 1
  grid->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(edge, 5));
  grid->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(edge - 50, 5));
  grid->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(edge - 50, 5));
  EXPECT_EQ(grid->GetColumnWidth(1), 24);
  grid->SetColumnWidth(1, 60);
  grid->SetColumnResize(FALSE);
  grid->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(edge, 5));
  grid->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(edge + 30, 5));
  grid->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(edge + 30, 5));
  EXPECT_EQ(grid->GetColumnWidth(1), 60);
}

TEST_F(GridTest, InsertedRowsJoinTheFixedRowsAndTheMergedRangesTheyLandIn) {
  // Rows 0-1 fixed; a merge in the fixed part (rows 0-1, column 1) and one below (rows 3-5, column 2).
  struct Case {
    int at;
    int fixedRows;
    int headerMax;       // last row of the fixed merge
    int lowMin, lowMax;  // rows of the lower merge
  };
  const Case cases[] = {
      {0, 3, 2, 4, 6},   // above everything: all moves down, the fixed part grows
      {1, 3, 2, 4, 6},   // inside the fixed merge: it grows with the fixed part
      {2, 2, 1, 4, 6},   // the first scrolled row: the fixed part stays
      {4, 2, 1, 3, 6},   // inside the lower merge: it grows
      {6, 2, 1, 3, 5},   // right below it: nothing moves
      {-1, 2, 1, 3, 5},  // appended
  };
  for (const Case& c : cases) {
    TearDown();  // a fresh grid for each case
    SetUp();
    ASSERT_TRUE(grid->MergeCells(0, 1, 1, 1));
    ASSERT_TRUE(grid->MergeCells(3, 2, 5, 2));
    const int row = grid->InsertRow("new", c.at);
    EXPECT_EQ(row, c.at < 0 ? 8 : c.at);
    EXPECT_EQ(grid->GetRowCount(), 9);
    EXPECT_EQ(grid->GetFixedRowCount(), c.fixedRows) << c.at;
    EXPECT_EQ(grid->GetItemText(row, 0), "new");
    const int top = c.at == 0 ? 1 : 0;
    const CCellRange header = grid->GetMergedRange(top, 1);
    EXPECT_EQ(header.GetMinRow(), top) << c.at;
    EXPECT_EQ(header.GetMaxRow(), c.headerMax) << c.at;
    const CCellRange low = grid->GetMergedRange(c.lowMin, 2);
    EXPECT_EQ(low.GetMinRow(), c.lowMin) << c.at;
    EXPECT_EQ(low.GetMaxRow(), c.lowMax) << c.at;
  }
  ASSERT_TRUE(grid->DeleteRow(0));
  EXPECT_EQ(grid->GetFixedRowCount(), 1);
}

TEST_F(GridTest, AShiftClickAfterRowsComeAndGoExtendsFromTheSameRow) {
  const auto selectedRows = [this] {
    const CCellRange s = grid->GetSelectedRange();
    return std::pair<int, int>(s.GetMinRow(), s.GetMaxRow());
  };
  // The anchor follows its row when a row goes in or out above it.
  Click(5, 1);
  grid->InsertRow("new", 2);  // the anchor's row is now 6
  Click(7, 1, MK_SHIFT);
  EXPECT_EQ(selectedRows(), std::make_pair(6, 7));
  Click(5, 1);
  ASSERT_TRUE(grid->DeleteRow(3));  // the anchor's row is now 4
  Click(6, 1, MK_SHIFT);
  EXPECT_EQ(selectedRows(), std::make_pair(4, 6));
  // With its row deleted there is no anchor: the Shift-click selects the cell clicked, never a
  // row past the end.
  const int last = grid->GetRowCount() - 1;
  Click(last, 1);
  ASSERT_TRUE(grid->DeleteRow(last));
  Click(last - 2, 1, MK_SHIFT);
  EXPECT_EQ(selectedRows(), std::make_pair(last - 2, last - 2));
  EXPECT_LT(grid->GetSelectedRange().GetMaxRow(), grid->GetRowCount());
}

TEST_F(GridTest, ACheckBoxBesideAnImageTogglesWhereItIsDrawn) {
  CBitmap bitmap;
  std::vector<DWORD> pixels(16 * 16, 0x00FF0000);
  ASSERT_TRUE(bitmap.CreateBitmap(16, 16, 1, 32, pixels.data()));
  CImageList images;
  ASSERT_TRUE(images.Create(16, 16, 0, 1, 1));
  ASSERT_GE(images.Add(&bitmap, RGB(0, 0, 0)), 0);
  grid->SetImageList(&images);
  for (UINT format : {UINT{DT_LEFT}, UINT{DT_CENTER}}) {
    ASSERT_TRUE(grid->SetCellType(3, 2, CGridCellCheck::GetThisClass()));
    grid->SetItemFormat(3, 2, format | DT_VCENTER | DT_SINGLELINE);
    ASSERT_TRUE(grid->SetItemImage(3, 2, 0));
    auto* check = dynamic_cast<CGridCellCheck*>(grid->GetCell(3, 2));
    ASSERT_NE(check, nullptr);
    check->SetCheck(0);
    // The box is where a toggle changes the picture; a click there toggles it.
    grid->GetWidget()->repaint();
    const QImage off = grid->GetWidget()->grab().toImage();
    check->SetCheck(1);
    grid->GetWidget()->repaint();
    const QImage on = grid->GetWidget()->grab().toImage();
    check->SetCheck(0);
    QRect changed;
    for (int y = 0; y < off.height(); ++y)
      for (int x = 0; x < off.width(); ++x)
        if (off.pixel(x, y) != on.pixel(x, y)) changed |= QRect(x, y, 1, 1);
    ASSERT_FALSE(changed.isEmpty()) << format;
    RECT cell{};
    ASSERT_TRUE(grid->GetCellRect(3, 2, &cell));
    EXPECT_GE(changed.left(), cell.left + 16) << format;  // right of the image
    ClickAt(POINT{changed.center().x(), changed.center().y()});
    EXPECT_EQ(check->GetCheck(), 1) << format;
    // A click on the image is not one on the box.
    ClickAt(POINT{cell.left + 8, (cell.top + cell.bottom) / 2});
    EXPECT_EQ(check->GetCheck(), 1) << format;
  }
  grid->SetImageList(nullptr);
}

TEST(GridDemoTest, RendersTheDemoGridToAPngFile) {
  const TempFolder temp("vrlm-grid-demo");
  const std::string path = temp.File("demo.png");
  ASSERT_TRUE(RenderDemoGridToPng(path.c_str()));
  QImage image;
  ASSERT_TRUE(image.load(QString::fromStdString(path)));
  EXPECT_EQ(image.width(), 520);
  EXPECT_EQ(image.height(), 200);
}

}  // namespace
