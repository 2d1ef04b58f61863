// The user's hands on the Quick Setup pages, offscreen: steps that act on the wizard's modal
// pages as they come up (clicks on their buttons, keys, the lists and the grid's in-place list),
// while the wizard waits in its loops; on the bench of the page tests or in the whole console.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "console/core/ui/UiTestSupport.h"
#include "console/core/ClsAppServices.h"
#include "console/maintenance/ClsQuickSetup.h"
#include "console/maintenance/DlgQuickSetup1.h"
#include "console/maintenance/DlgQuickSetup1_CountryCodeSet.h"
#include "console/maintenance/DlgQuickSetup2.h"
#include "console/maintenance/DlgQuickSetup3.h"
#include "console/maintenance/DlgQuickSetup4.h"
#include "console/maintenance/DlgQuickSetup5.h"
#include "console/shell/GridCtrlEx.h"
#include "platform/grid/GridCellCombo.h"
#include "platform/grid/GridInPlaceList.h"

namespace qstest {

using Page = CDlgQuickSetupPage;

// Acts on the modal windows of a run as they come up: each step waits for the modal window of
// its kind on top and acts on it once (a step that leaves the window open lets the next one act
// on it too). A window that does not come within 20 s fails the test and ends the run.
class ModalSteps {
 public:
  template <class T>
  ModalSteps& Then(std::function<void(T&)> act) {
    m_steps.push_back([act](CWnd* top) {
      T* found = dynamic_cast<T*>(top);
      if (found == nullptr) return false;
      act(*found);
      return true;
    });
    return *this;
  }
  // Runs `run` with the steps acting; returns its result. Steps left over fail the test.
  int Run(const std::function<int()>& run) {
    QTimer timer;
    const auto started = std::chrono::steady_clock::now();
    QObject::connect(&timer, &QTimer::timeout, [&] {
      CWnd* top = CWnd::FromWidget(QApplication::activeModalWidget());
      if (!m_steps.empty() && top != nullptr && m_steps.front()(top)) {
        m_steps.pop_front();
        return;
      }
      if (std::chrono::steady_clock::now() - started > std::chrono::seconds(20) && top != nullptr) {
        ADD_FAILURE() << "a step waited too long for its window";
        m_steps.clear();
        if (auto* dialog = dynamic_cast<CDialog*>(top)) dialog->EndDialog(Page::kCancelled);
      }
    });
    timer.start(10);
    const int result = run();
    timer.stop();
    EXPECT_TRUE(m_steps.empty()) << m_steps.size() << " steps never acted";
    return result;
  }

 private:
  std::deque<std::function<bool(CWnd*)>> m_steps;
};

inline CButton* Button(CWnd& page, int id) { return dynamic_cast<CButton*>(page.GetDlgItem(id)); }

// A click of the left button as the user makes it; a disabled button takes none.
inline void Click(CWnd& page, int id) {
  CWnd* control = page.GetDlgItem(id);
  ASSERT_NE(control, nullptr) << id;
  QTest::mouseClick(control->GetWidget(), Qt::LeftButton);
}

// A check box set or cleared as the user does it (a click when it shows the other state).
inline void Check(CWnd& page, int id, bool on) {
  if ((page.IsDlgButtonChecked(id) == BST_CHECKED) != on) Click(page, id);
}

// A key pressed on the page's focused control (or the page itself).
inline void Key(CWnd& page, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QWidget* focus = QApplication::focusWidget();
  QTest::keyClick(focus != nullptr && focus->window() == page.GetWidget()->window() ? focus : page.GetWidget(), key,
                  mods);
}

// Keys typed into an edit of the page, after a click into it.
inline void Type(CWnd& page, int id, const std::string& keys) {
  CWnd* edit = page.GetDlgItem(id);
  ASSERT_NE(edit, nullptr);
  QTest::mouseClick(edit->GetWidget(), Qt::LeftButton);
  QTest::keyClicks(edit->GetWidget(), QString::fromStdString(keys));
}

// An entry of a drop-down list chosen with the keys, by its position.
inline void Choose(CWnd& page, int id, int position) {
  auto* list = dynamic_cast<CComboBox*>(page.GetDlgItem(id));
  ASSERT_NE(list, nullptr) << id;
  ASSERT_LT(position, list->GetCount());
  list->SetFocus();
  QTest::keyClick(list->GetWidget(), Qt::Key_Home);
  for (int i = 0; i < position; ++i) QTest::keyClick(list->GetWidget(), Qt::Key_Down);
  ASSERT_EQ(list->GetCurSel(), position);
}

// A number chosen in a number cell of step 3's grid: a click that makes the cell the focus
// cell (a click on the focus cell itself would open the drop-down, which takes no keys
// offscreen), F2, the number's entry reached with the arrow keys in the cell's list, and Enter.
inline void ChooseNumber(CDlgQuickSetup3& page, int row, const std::string& number) {
  CGridCtrlEx* grid = page.Grid();
  ASSERT_NE(grid, nullptr);
  const CCellID focus = grid->GetFocusCell();
  if (focus.row != row || focus.col != CDlgQuickSetup3::kNumberColumn) {
    grid->EnsureVisible(row, CDlgQuickSetup3::kNumberColumn);
    RECT rc{};
    grid->GetCellRect(row, CDlgQuickSetup3::kNumberColumn, &rc);
    QTest::mouseClick(grid->GetWidget(), Qt::LeftButton, Qt::NoModifier,
                      QPoint((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2));
  }
  QTest::keyClick(grid->GetWidget(), Qt::Key_F2);
  auto* list = dynamic_cast<CGridInPlaceList*>(grid->GetInPlaceEditor());
  ASSERT_NE(list, nullptr);
  const int at = list->FindStringExact(-1, number.c_str());
  ASSERT_GE(at, 0) << number << " is not offered in row " << row;
  QTest::keyClick(list->GetWidget(), Qt::Key_Home);
  for (int i = 0; i < at; ++i) QTest::keyClick(list->GetWidget(), Qt::Key_Down);
  QTest::keyClick(list->GetWidget(), Qt::Key_Return);
}

// The options a row's number cell offers.
inline std::vector<std::string> Offered(CDlgQuickSetup3& page, int row) {
  auto* combo = dynamic_cast<CGridCellCombo*>(page.Grid()->GetCell(row, CDlgQuickSetup3::kNumberColumn));
  return combo != nullptr ? combo->GetOptions() : std::vector<std::string>();
}

// Page 5 finished with a password typed twice.
inline void Finish(CDlgQuickSetup5& page, const std::string& password = "4321") {
  Type(page, CDlgQuickSetup5::kPassword, password);
  Type(page, CDlgQuickSetup5::kRepeat, password);
  Click(page, CDlgQuickSetup5::kFinishButton);
}

}  // namespace qstest
