// The bench of the TRS and ARS screens: the System screens' bench (fake host, main frame,
// offscreen) with the user's own input: clicks on buttons, boxes and grid cells, keys typed into
// cells and edits, entries chosen in lists by the keyboard.
#pragma once

#include <QApplication>
#include <QTest>

#include <algorithm>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "tests/console/screens/system/SystemScreenFixture.h"

namespace trsarstest {

class TrsArsScreenFixture : public systest::SystemScreenFixture {
 protected:
  // Bytes of a store item from `offset` (a copy).
  std::vector<BYTE> Bytes(DWORD id, int offset, int count) {
    const std::vector<BYTE>& b = host_->store.at(id);
    return std::vector<BYTE>(b.begin() + offset, b.begin() + offset + count);
  }
  void PutText(DWORD id, int offset, const std::string& text) {
    std::copy(text.begin(), text.end(), host_->store.at(id).begin() + offset);
  }
  std::string StoredText(DWORD id, int offset, int width) {
    const char* p = reinterpret_cast<const char*>(host_->store.at(id).data() + offset);
    return std::string(p, strnlen(p, static_cast<std::size_t>(width)));
  }
  // Fills an item with a byte pattern of its own (so that bytes a screen must keep are seen).
  std::vector<BYTE>& Pattern(DWORD id, std::size_t size, BYTE seed) {
    std::vector<BYTE>& block = Item(id, size);
    for (std::size_t i = 0; i < size; ++i) block[i] = static_cast<BYTE>(seed + i * 7);
    return block;
  }

  static QWidget* Focused() { return QApplication::focusWidget(); }
  static void Click(CWnd* w) {
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(w->GetWidget(), Qt::LeftButton);
    Pump();
  }
  void Press(CWnd* view, int button) { Click(view->GetDlgItem(button)); }
  static QPoint CellCentre(CGridCtrlEx* grid, int row, int col) {
    RECT r{};
    EXPECT_TRUE(grid->GetCellRect(row, col, &r)) << row << "," << col;
    return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }
  static void ClickCell(CGridCtrlEx* grid, int row, int col) {
    grid->EnsureVisible(row, col);
    QTest::mouseClick(grid->GetWidget(), Qt::LeftButton, Qt::NoModifier, CellCentre(grid, row, col));
    Pump();
  }
  // Keys typed on the focused window, one by one (the first one on a grid opens its editor).
  static void Type(const std::string& text) {
    for (char c : text) {
      QWidget* to = Focused();
      ASSERT_NE(to, nullptr);
      QTest::keyClicks(to, QString(QChar(c)));
    }
  }
  static void Key(Qt::Key key) {
    QWidget* to = Focused();
    ASSERT_NE(to, nullptr);
    QTest::keyClick(to, key);
    Pump();
  }
  // A new text typed into a cell and the edit ended with Enter.
  static void TypeIntoCell(CGridCtrlEx* grid, int row, int col, const std::string& text) {
    ClickCell(grid, row, col);
    Type(text);
    Key(Qt::Key_Return);
  }
  static void ClearCell(CGridCtrlEx* grid, int row, int col) {
    ClickCell(grid, row, col);
    Key(Qt::Key_Delete);
  }
  // A cell copied with Ctrl+C and pasted onto another with Ctrl+V.
  static void CopyCell(CGridCtrlEx* grid, int row, int col) {
    ClickCell(grid, row, col);
    QTest::keyClick(grid->GetWidget(), Qt::Key_C, Qt::ControlModifier);
    Pump();
  }
  static void PasteOnCell(CGridCtrlEx* grid, int row, int col) {
    ClickCell(grid, row, col);
    QTest::keyClick(grid->GetWidget(), Qt::Key_V, Qt::ControlModifier);
    Pump();
  }
  // The message of a paste the cells refuse.
  std::string RefusedPasteText() {
    return Text(10257) + "\n" + Text(10258) + "\n\n" + Text(10259) + "\n" + Text(10260);
  }
  // An edit's text selected whole and typed over (an empty text: deleted).
  void TypeIntoEdit(CWnd* view, int id, const std::string& text) {
    CWnd* edit = view->GetDlgItem(id);
    ASSERT_NE(edit, nullptr);
    Click(edit);
    QTest::keyClick(edit->GetWidget(), Qt::Key_A, Qt::ControlModifier);
    if (text.empty()) QTest::keyClick(edit->GetWidget(), Qt::Key_Delete);
    Type(text);
    Pump();
  }
  // The entry `index` of a drop-down list chosen with the arrow keys.
  void Choose(CWnd* view, int id, int index) {
    CComboBox* combo = Combo(view, id);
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
  // The buttons of a message box, from the left: OK or Yes, then No, then Cancel.
  static constexpr int kFirstButton = 1007;
  static constexpr int kSecondButton = 1006;
  static constexpr int kThirdButton = 1008;
  // Runs `act`, clicking in the message boxes it shows in turn the `buttons` (the last one for
  // any further box); the boxes' texts, each ended by a line break.
  std::string Answered(std::vector<int> buttons, const std::function<void()>& act) {
    std::string texts;
    std::set<HWND> answered;
    std::size_t next = 0;
    QObject context;
    auto* timer = new QTimer(&context);
    QObject::connect(timer, &QTimer::timeout, [&] {
      for (auto& [serial, h] : app_.anonymousDialogs) {
        auto* box = dynamic_cast<CDlgMessageDialog*>(CWnd::FromHandle(h));
        if (!box || answered.count(h)) continue;
        answered.insert(h);
        texts += box->GetText() + "\n";
        const int button = buttons[std::min(next++, buttons.size() - 1)];
        if (CWnd* b = box->GetDlgItem(button)) QTest::mouseClick(b->GetWidget(), Qt::LeftButton);
      }
    });
    timer->start(10);
    act();
    return texts;
  }
  std::string Answered(int button, const std::function<void()>& act) { return Answered(std::vector<int>{button}, act); }
};

}  // namespace trsarstest
