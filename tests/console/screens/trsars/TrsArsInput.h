// The user's own input to a screen, offscreen: clicks on buttons, boxes and grid cells, keys typed
// into cells and edits, entries chosen in lists by the keyboard.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QAbstractItemView>
#include <QComboBox>
#include <QTest>

#include <string>

#include "console/shell/GridCtrlEx.h"
#include "platform/ui/Controls.h"

namespace trsarstest {

inline void Pump() {
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

inline QWidget* Focused() { return QApplication::focusWidget(); }
inline void Click(CWnd* w) {
  ASSERT_NE(w, nullptr);
  QTest::mouseClick(w->GetWidget(), Qt::LeftButton);
  Pump();
}
inline void Press(CWnd* view, int button) { Click(view->GetDlgItem(button)); }
inline QPoint CellCentre(CGridCtrlEx* grid, int row, int col) {
  RECT r{};
  EXPECT_TRUE(grid->GetCellRect(row, col, &r)) << row << "," << col;
  return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}
inline void ClickCell(CGridCtrlEx* grid, int row, int col) {
  grid->EnsureVisible(row, col);
  QTest::mouseClick(grid->GetWidget(), Qt::LeftButton, Qt::NoModifier, CellCentre(grid, row, col));
  Pump();
}
// Keys typed on the focused window, one by one (the first one on a grid opens its editor).
inline void Type(const std::string& text) {
  for (char c : text) {
    QWidget* to = Focused();
    ASSERT_NE(to, nullptr);
    QTest::keyClicks(to, QString(QChar(c)));
  }
}
inline void Key(Qt::Key key) {
  QWidget* to = Focused();
  ASSERT_NE(to, nullptr);
  QTest::keyClick(to, key);
  Pump();
}
// A new text typed into a cell and the edit ended with Enter.
inline void TypeIntoCell(CGridCtrlEx* grid, int row, int col, const std::string& text) {
  ClickCell(grid, row, col);
  Type(text);
  Key(Qt::Key_Return);
}
inline void ClearCell(CGridCtrlEx* grid, int row, int col) {
  ClickCell(grid, row, col);
  Key(Qt::Key_Delete);
}
// The entry `index` of a list cell chosen as a user does: F2 opens the cell's list, a click
// takes the entry from its drop-down (with no drop-down, the arrow keys move to it), and Enter
// ends the edit.
inline void ChooseInCell(CGridCtrlEx* grid, int row, int col, int index) {
  ClickCell(grid, row, col);
  QTest::keyClick(grid->GetWidget(), Qt::Key_F2);
  QWidget* list = nullptr;
  for (int i = 0; i < 200 && !list; ++i) {
    Pump();
    if (Focused() && Focused() != grid->GetWidget()) list = Focused();
  }
  ASSERT_NE(list, nullptr) << "no list opened in cell " << row << "," << col;
  if (auto* view = qobject_cast<QAbstractItemView*>(list)) {
    const QModelIndex entry = view->model()->index(index, 0);
    view->scrollTo(entry);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(entry).center());
    Pump();
  } else if (auto* combo = qobject_cast<QComboBox*>(list)) {
    for (int at = combo->currentIndex(); at < index; ++at) Key(Qt::Key_Down);
    for (int at = combo->currentIndex(); at > index; --at) Key(Qt::Key_Up);
  }
  Key(Qt::Key_Return);
}
// A cell copied with Ctrl+C and pasted onto another with Ctrl+V.
inline void CopyCell(CGridCtrlEx* grid, int row, int col) {
  ClickCell(grid, row, col);
  QTest::keyClick(grid->GetWidget(), Qt::Key_C, Qt::ControlModifier);
  Pump();
}
inline void PasteOnCell(CGridCtrlEx* grid, int row, int col) {
  ClickCell(grid, row, col);
  QTest::keyClick(grid->GetWidget(), Qt::Key_V, Qt::ControlModifier);
  Pump();
}
// An edit's text selected whole and typed over (an empty text: deleted).
inline void TypeIntoEdit(CWnd* view, int id, const std::string& text) {
  CWnd* edit = view->GetDlgItem(id);
  ASSERT_NE(edit, nullptr);
  Click(edit);
  QTest::keyClick(edit->GetWidget(), Qt::Key_A, Qt::ControlModifier);
  if (text.empty()) QTest::keyClick(edit->GetWidget(), Qt::Key_Delete);
  Type(text);
  Pump();
}
// The entry `index` of a drop-down list chosen with the arrow keys.
inline void Choose(CWnd* view, int id, int index) {
  auto* combo = dynamic_cast<CComboBox*>(view->GetDlgItem(id));
  ASSERT_NE(combo, nullptr);
  combo->SetFocus();
  Pump();
  int at = combo->GetCurSel();
  if (at < 0) {
    QTest::keyClick(combo->GetWidget(), Qt::Key_Home);
    at = 0;
  }
  for (; at < index; ++at) QTest::keyClick(combo->GetWidget(), Qt::Key_Down);
  for (; at > index; --at) QTest::keyClick(combo->GetWidget(), Qt::Key_Up);
  Pump();
}

}  // namespace trsarstest
