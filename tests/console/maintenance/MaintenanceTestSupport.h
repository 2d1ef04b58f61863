// The console started offscreen against the PBX simulator, for the maintenance commands and the
// service dialogs: a PBX of the test's configuration, short answer time-outs, the Utility menu
// used as a user uses it, and modal dialogs answered when they come up.
#pragma once

#include <QApplication>
#include <QFileDialog>
#include <QMenu>
#include <QMainWindow>
#include <QMenuBar>
#include <QTimer>

#include <QTest>

#include <string>
#include <vector>

#include "console/core/ClsRegistry.h"
#include "platform/grid/GridCtrl.h"
#include "platform/registry/Registry.h"
#include "tests/console/shell/ConsoleAppFixture.h"

namespace maintest {

using apptest::PumpUntil;
using apptest::WhenModal;

// A click of the left button on a control of a dialog, as a user makes it.
inline void Click(CWnd& dialog, int id) {
  CWnd* control = dialog.GetDlgItem(id);
  ASSERT_NE(control, nullptr) << id;
  QTest::mouseClick(control->GetWidget(), Qt::LeftButton);
}

// The texts of the boxes with their codes, "text (code)".
inline std::vector<std::string> Boxes(const std::vector<SStoreMessage>& messages) {
  std::vector<std::string> boxes;
  for (const SStoreMessage& m : messages) boxes.push_back(m.text + (m.code.empty() ? "" : " (" + m.code + ")"));
  return boxes;
}

// The grid's cells as a user reaches them: a click on the cell (on its box for a check cell), a
// text typed into it and Enter, an option chosen in its list with the arrow keys.
inline QPoint CellPoint(CGridCtrl& grid, int row, int col, bool box) {
  grid.EnsureVisible(row, col);
  RECT rc{};
  grid.GetCellRect(row, col, &rc);
  return box ? QPoint(rc.left + 10, (rc.top + rc.bottom) / 2) : QPoint((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
}
inline void ClickCell(CGridCtrl& grid, int row, int col) {
  QTest::mouseClick(grid.GetWidget(), Qt::LeftButton, Qt::NoModifier, CellPoint(grid, row, col, false));
}
inline void ClickCheck(CGridCtrl& grid, int row, int col) {
  QTest::mouseClick(grid.GetWidget(), Qt::LeftButton, Qt::NoModifier, CellPoint(grid, row, col, true));
}
inline void TypeIntoCell(CGridCtrl& grid, int row, int col, const std::string& text) {
  ClickCell(grid, row, col);
  for (char c : text) QTest::keyClick(QApplication::focusWidget(), c);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
}
// The n-th option (from 0) of a drop-down list cell: the list taken up with the space bar, the
// option reached with the arrow keys, taken with Enter.
inline void ChooseInCell(CGridCtrl& grid, int row, int col, int option) {
  ClickCell(grid, row, col);
  QTest::keyClick(grid.GetWidget(), Qt::Key_Space);
  QWidget* list = QApplication::focusWidget();
  QTest::keyClick(list, Qt::Key_Home);
  for (int i = 0; i < option; ++i) QTest::keyClick(list, Qt::Key_Down);
  QTest::keyClick(list, Qt::Key_Return);
}
// Text typed into a dialog's edit field, as keys.
inline void TypeInto(CWnd& dialog, int id, const std::string& text) {
  QWidget* edit = dialog.GetDlgItem(id)->GetWidget();
  QTest::mouseClick(edit, Qt::LeftButton);
  QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(edit, Qt::Key_Delete);
  QTest::keyClicks(edit, QString::fromStdString(text));
}

using apptest::AnswerFileDialog;

class MaintenanceFixture : public apptest::ConsoleAppFixture {
 protected:
  void SetUp() override {
    // The fixed pauses and time-outs of the library and the PBX run at a tenth of their time
    // (read at the first clock use of the process, so set before any): a lost answer is asked
    // for again soon, and a restart of the PBX passes soon.
    setenv("VRLM_CLOCK_SCALE", "0.1", 0);
    apptest::ConsoleAppFixture::SetUp();
  }

  // The simulator with this configuration (the shipped system lines, the console's data version).
  void StartPbx(SPbxSimConfig config = {}) {
    config.versionDetail = "3.000";
    config.linesPath = VRLM_SYSTEM_LINES;
    sim_ = std::make_unique<CPbxSim>(config);
    (void)GetClockScale();
    (void)TraceOn("pbxsim");
    std::string slave;
    ASSERT_EQ(sim_->StartOnPty(slave, false), PBXSIM_OK);
    setenv("VRLM_COM1", slave.c_str(), 1);
  }
  // Started, logged on at the installer level and connected.
  void Online(SPbxSimConfig config = {}) {
    StartPbx(config);
    ASSERT_TRUE(Start());
    Connect();
    ASSERT_GE(app_->GetMode(), 5);
  }

  // Chooses a menu command as a user does: opens the menu bar's popups on the way (which brings
  // their items up to date) and triggers the item. False when it is not there or not enabled.
  bool ChooseCommand(UINT id) {
    QMenuBar* bar = Frame().GetMainWindow()->menuBar();
    CMenu* model = Frame().GetMenu();
    if (bar == nullptr || model == nullptr) return false;
    std::vector<int> path;
    if (!FindPath(*model, id, path)) return false;
    QList<QAction*> actions = bar->actions();
    std::vector<QMenu*> opened;
    bool chosen = false;
    for (std::size_t depth = 0; depth < path.size(); ++depth) {
      if (path[depth] >= actions.size()) break;
      QAction* action = actions[path[depth]];
      if (!action->isEnabled()) break;
      if (depth + 1 == path.size()) {
        action->trigger();
        chosen = true;
        break;
      }
      QMenu* menu = action->menu();
      if (menu == nullptr) break;
      emit menu->aboutToShow();  // as opening it: the items are built again with their state
      opened.push_back(menu);
      actions = menu->actions();
    }
    return chosen;
  }

  // The box's text of a text number, with its code.
  std::string Box(UINT text, const std::string& code = "") const { return T(text) + (code.empty() ? "" : " (" + code + ")"); }
  // How often the library sends a request again that was not answered (before the start).
  static void SetRetries(DWORD retries) {
    CClsRegistry r;
    ASSERT_EQ(r.Open(HKEY_LOCAL_MACHINE, std::string(kProgramKey) + "\\COMM", 1), ERROR_SUCCESS);
    r.SetDword("CommRetryMax", retries);
  }
  // The console's model/country index, before the start.
  static void SetConsoleModel(int model) {
    CClsRegistry r;
    ASSERT_EQ(r.Open(HKEY_LOCAL_MACHINE, kProgramKey, 1), ERROR_SUCCESS);
    r.SetDword("Model", static_cast<DWORD>(model));
  }

  std::vector<SStoreMessage> Stops() const {
    std::vector<SStoreMessage> stops;
    for (const SStoreMessage& m : messages_)
      if (m.icon == 16) stops.push_back(m);
    return stops;
  }

 private:
  static bool FindPath(const CMenu& menu, UINT id, std::vector<int>& path) {
    for (std::size_t i = 0; i < menu.m_items.size(); ++i) {
      const CMenu::Item& item = menu.m_items[i];
      path.push_back(static_cast<int>(i));
      if (item.popup == nullptr && item.id == id) return true;
      if (item.popup != nullptr && FindPath(*item.popup, id, path)) return true;
      path.pop_back();
    }
    return false;
  }
};

}  // namespace maintest
