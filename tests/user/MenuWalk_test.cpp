// Every command of every menu as a user reaches it: each menu opened by Alt and its mnemonic
// (or by a click on its title), each item reached with the arrow keys and Enter (or clicked),
// in each mode and at both levels. An item shows the state its rule gives, and a command that
// runs does what it says: a dialog opens, a screen opens, a file closes, the mode changes.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QStatusBar>
#include <QMdiSubWindow>
#include <QMenu>
#include <QToolBar>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include "UserSession.h"
#include "console/shell/ChildFrm.h"
#include "console/shell/ShellCommands.h"
#include "console/shell/ShellTables.h"

namespace user {
namespace {

namespace fs = std::filesystem;

struct SSnap {
  int mode = 0;
  int screens = 0;
  bool toolbar = false;
  std::size_t modals = 0;
  std::size_t helpPages = 0;
  std::vector<QRect> windows;
  fs::file_time_type saved{};
};

class MenuWalk : public CUserSession {
 protected:
  void SetUp() override {
    CUserSession::SetUp();
    if (modals_) modals_->SetPressHelp(true);
  }
  // The open screens' windows as the window command arranges them: cascaded one below and
  // right of the other, tiled one above the other as wide as the area, or side by side as high
  // as it; never maximised, never overlapping when tiled.
  bool Arranged(UINT command) {
    const QRect area = Frame().m_mdiClient->Area()->viewport()->rect();
    std::vector<QRect> places = Windows();
    if (places.empty()) return false;
    for (CMDIChildWnd* c : Frame().GetMDIChildren()) {
      if (c->IsZoomed()) return false;
    }
    if (command == ID_CMD_CASCADE) {
      std::sort(places.begin(), places.end(), [](const QRect& l, const QRect& r) { return l.top() < r.top(); });
      for (std::size_t i = 1; i < places.size(); ++i) {
        if (places[i].top() <= places[i - 1].top() || places[i].left() <= places[i - 1].left()) return false;
      }
      return true;
    }
    int covered = 0;
    for (std::size_t i = 0; i < places.size(); ++i) {
      const QRect& r = places[i];
      if (command == ID_CMD_TILE ? r.width() != area.width() : r.height() != area.height()) return false;
      covered += command == ID_CMD_TILE ? r.height() : r.width();
      for (std::size_t k = i + 1; k < places.size(); ++k) {
        if (r.intersects(places[k])) return false;
      }
    }
    return covered == (command == ID_CMD_TILE ? area.height() : area.width());
  }
  std::vector<QRect> Windows() {
    std::vector<QRect> out;
    for (CMDIChildWnd* c : Frame().GetMDIChildren()) {
      if (c->SubWindow() != nullptr) out.push_back(c->SubWindow()->geometry());
    }
    return out;
  }
  SSnap Snap() {
    SSnap s;
    s.mode = App().GetMode();
    s.screens = OpenScreens();
    s.toolbar = Frame().GetToolBar().IsWindowVisible() != FALSE;
    s.modals = modals_->Seen().size();
    s.helpPages = HelpPages().size();
    s.windows = Windows();
    std::error_code ec;
    const std::string path = App().GetSystemDataPath(0);
    if (!path.empty()) s.saved = fs::last_write_time(path, ec);
    return s;
  }
  bool NewModal(const SSnap& before, const std::string& kind) {
    const auto& seen = modals_->Seen();
    for (std::size_t i = before.modals; i < seen.size(); ++i) {
      if (kind.empty() || seen[i].kind.find(kind) != std::string::npos) return true;
    }
    return false;
  }
  std::string LastModals(const SSnap& before) {
    std::string out;
    const auto& seen = modals_->Seen();
    for (std::size_t i = before.modals; i < seen.size(); ++i) out += "; window " + seen[i].kind + " \"" + seen[i].text + "\"";
    const std::vector<std::string> pages = HelpPages();
    if (pages.size() > before.helpPages) out += "; help page " + pages.back();
    return out;
  }
  // What the command does, seen by a user; empty when it is not one this walk runs.
  std::function<bool(const SSnap&)> Effect(UINT id, int mode) {
    auto modal = [this](const char* kind) { return [this, kind](const SSnap& b) { return NewModal(b, kind); }; };
    switch (id) {
      case ID_CMD_NEW: return [this](const SSnap&) { return App().GetMode() == 3 && OpenScreens() == 0; };
      case ID_CMD_CLOSE: return [this](const SSnap&) { return App().GetMode() == 2; };
      case ID_CMD_DISCONNECT: return [this](const SSnap&) { return App().GetMode() == 2; };
      case ID_CMD_OPEN:
      case ID_CMD_SAVE_AS:
      case ID_CMD_TRANSFER_TO_PBX:
      case ID_CMD_TRANSFER_FROM_PBX: return modal("QFileDialog");
      case ID_CMD_SAVE:
        if (mode == 3) return modal("QFileDialog");
        return [this](const SSnap& b) {
          std::error_code ec;
          return fs::last_write_time(App().GetSystemDataPath(0), ec) != b.saved && !ec;
        };
      case ID_CMD_PROGRAM_LIST:
        return [](const SSnap&) {
          for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->isVisible() && KindOf(w) == "CDlgProgramList") return true;
          }
          return false;
        };
      case ID_CMD_EXIT: return modal("CDlgMessageDialog");
      case ID_CMD_CONNECT: return modal("CDlgLoginPBX");
      case ID_CMD_PROFILE_SETUP: return modal("CDlgProfileList");
      case ID_CMD_TOOLBAR: return [this](const SSnap& b) { return (Frame().GetToolBar().IsWindowVisible() != FALSE) != b.toolbar; };
      case ID_CMD_LANGUAGE: return modal("CDlgChagneLanguage");
      case ID_CMD_INSTALLER_LEVEL:
      case ID_CMD_USER_LEVEL: return modal("CDlgProgrammerCode");
      case ID_CMD_SCREEN_CUSTOMIZE: return modal("CDlgScreenCustomize");
      case ID_CMD_CASCADE:
      case ID_CMD_TILE:
      case ID_CMD_TILE_VERT: return [this, id](const SSnap&) { return Arranged(id); };
      case ID_CMD_HELP:
        // The page of the screen in front, or the one last asked for.
        return [this](const SSnap& b) {
          const std::vector<std::string> pages = HelpPages();
          if (pages.size() <= b.helpPages) return false;
          const int screen = CurrentScreen();
          return screen == 0 || pages.back().find(InstalledPage(screen)) != std::string::npos;
        };
      case ID_CMD_ABOUT: return modal("CAboutDlg");
      case ID_CMD_PRINT:
      case ID_CMD_PRINT_ALL:
      case ID_CMD_SOFTWARE_INSTALL:
      case ID_CMD_QUICK_SETUP:
      case ID_CMD_RESET_NORMAL:
      case ID_CMD_RESET_DEFAULT:
      case ID_CMD_DATA_CLEAR:
      case ID_CMD_OGM_CLEAR:
      case ID_CMD_BV_INITIALIZE:
      case ID_CMD_COUNTRY_SETTING: return modal("");
      default: break;
    }
    const int screen = CommandToScreenId(id);
    if (screen > 0) {
      if (CChildFrame::GetScreenViewClass(screen) == nullptr) {
        return [this](const SSnap& b) {
          const auto& seen = modals_->Seen();
          for (std::size_t i = b.modals; i < seen.size(); ++i) {
            if (seen[i].text.find("not part of this version") != std::string::npos) return true;
          }
          return false;
        };
      }
      return [this, screen](const SSnap& b) { return OpenScreens() > b.screens && CurrentScreen() == screen; };
    }
    return {};
  }

  // The state an item must show.
  void CheckState(QAction* a) {
    const UINT id = a->data().toUInt();
    if (id == 0 || a->menu() != nullptr) return;
    SCOPED_TRACE(Plain(a->text()));
    if (id == ID_CMD_TOOLBAR) {
      EXPECT_EQ(a->isChecked(), Frame().GetToolBar().IsWindowVisible() != FALSE);
      return;
    }
    if (id == ID_CMD_TILE_VERT) {
      EXPECT_EQ(a->isEnabled(), Frame().MDIGetActive() != nullptr);
      return;
    }
    const int rule = CommandEnableRule(id, Frame().GetShellState());
    if (rule >= 0) {
      EXPECT_EQ(a->isEnabled(), rule != 0);
    }
  }

  // Opens the menu path (positions of items a user can pick), by keys or by mouse; the popup of
  // the last position, or the action itself when it has none, is handed back.
  QMenu* OpenPath(const std::vector<int>& path, bool byMouse, QAction** last) {
    QMenu* menu = byMouse ? OpenTopByMouse(path[0]) : OpenTopByKeys(path[0]);
    *last = nullptr;
    for (std::size_t k = 1; menu != nullptr && k < path.size(); ++k) {
      const std::vector<QAction*> items = Items(menu);
      if (path[k] >= static_cast<int>(items.size())) return nullptr;
      QAction* item = items[static_cast<std::size_t>(path[k])];
      *last = item;
      if (k + 1 == path.size() && item->menu() == nullptr) return menu;
      QMenu* sub = item->menu();
      if (byMouse) {
        ClickAt(menu->mapToGlobal(menu->actionGeometry(item).center()));
      } else {
        if (!ArrowTo(menu, item)) return nullptr;
        Keys("Right");
      }
      if (!WaitFor([sub] { return OpenMenu() == sub; }, 10.0)) return nullptr;
      menu = sub;
    }
    return menu;
  }

  void CloseMenus() {
    for (int i = 0; i < 6 && OpenMenu() != nullptr; ++i) {
      Keys("Escape");
      WaitFor([] { return false; }, 0.05);
    }
    WaitFor([] { return OpenMenu() == nullptr; }, 5.0);
  }

  // Walks the menus: every item's state is checked; each enabled command not in `skip` runs and
  // its effect is checked, then `restore` brings the console back to the mode of the walk.
  // Returns the commands that ran.
  std::set<UINT> Walk(bool byMouse, const std::set<UINT>& skip, const std::function<void()>& restore) {
    std::set<UINT> ran;
    const int mode = App().GetMode();
    std::vector<std::vector<int>> todo;
    for (int top = 0; TopMenu(top) != nullptr; ++top) todo.push_back({top});
    while (!todo.empty()) {
      const std::vector<int> path = todo.front();
      todo.erase(todo.begin());
      QAction* last = nullptr;
      QMenu* menu = OpenPath(path, byMouse, &last);
      if (menu == nullptr) {
        ADD_FAILURE() << "the menu at " << path.size() << " levels (top " << path[0] << ") did not open in mode " << App().GetMode() << ": " << Shot("menu-failed-" + std::to_string(++failures_));
        CloseMenus();
        continue;
      }
      if (last == nullptr || last->menu() != nullptr) {
        // A popup: its items' states, and the items to visit.
        const std::vector<QAction*> items = Items(menu);
        for (std::size_t i = 0; i < items.size(); ++i) {
          CheckState(items[i]);
          if (!items[i]->isEnabled()) continue;
          std::vector<int> next = path;
          next.push_back(static_cast<int>(i));
          const UINT id = items[i]->data().toUInt();
          if (items[i]->menu() != nullptr || (!skip.count(id) && Effect(id, mode))) {
            todo.push_back(next);
          }
        }
        CloseMenus();
        continue;
      }
      const UINT id = last->data().toUInt();
      const std::string name = Plain(last->text());
      const auto effect = Effect(id, mode);
      const SSnap before = Snap();
      if (byMouse) {
        ClickAt(menu->mapToGlobal(menu->actionGeometry(last).center()));
      } else {
        if (!ArrowTo(menu, last)) {
          ADD_FAILURE() << name << " cannot be reached with the arrow keys";
          CloseMenus();
          continue;
        }
        Keys("Return");
      }
      if (!WaitFor([&] { return effect(before); })) {
        ADD_FAILURE() << name << " (" << id << ") did nothing in mode " << mode << (byMouse ? " by mouse" : " by keys")
                      << "; the screen: " << Shot("failed-" + std::to_string(id)) << LastModals(before);
      }
      // Every window that came up with a Help button opened a page with it.
      for (std::size_t i = before.modals; i < modals_->Seen().size(); ++i) {
        const SModalSeen& seen = modals_->Seen()[i];
        if (seen.hasHelp && seen.helpPage.empty()) {
          ADD_FAILURE() << "Help in the window " << seen.kind << " (opened by " << name << ") showed no page";
        }
      }
      ran.insert(id);
      WaitFor([] { return QApplication::activeModalWidget() == nullptr; }, 10.0);
      restore();
    }
    return ran;
  }

  // Back to a mode of the walk with the user's own commands.
  void Restore(int mode, int screens) {
    CloseMenus();
    if (!Frame().GetToolBar().IsWindowVisible()) Choose({"View", "Toolbar"}, false);
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w->isVisible() && KindOf(w) == "CDlgProgramList") w->hide();
    }
    if (App().GetMode() != mode) {
      if (mode == 2) Choose({"File", "Close"}, false);
      if (mode == 3) Choose({"File", "New"}, false);
      if (mode == 4) OpenFile(file_);
      ASSERT_TRUE(WaitFor([&] { return App().GetMode() == mode; }));
    }
    while (OpenScreens() > screens) CloseScreensByCancel();
    while (OpenScreens() < screens) {
      const int before = OpenScreens();
      ASSERT_TRUE(Choose({"View", "System Data Setting Menu", "1.System", before == 0 ? "2.Main" : "6.Timers"}, false));
      ASSERT_TRUE(WaitFor([&] { return OpenScreens() > before; }));
    }
  }

  // File > Open, the path typed into the file dialog.
  void OpenFile(const std::string& path) {
    modals_->Next("QFileDialog", [path](QWidget*) {
      Keys("ctrl+a");
      Type(path);
      Keys("Return");
    });
    ASSERT_TRUE(Choose({"File", "Open..."}, false));
    ASSERT_TRUE(WaitFor([&] { return App().GetMode() == 4; }));
  }

  std::string file_;
  int failures_ = 0;
};

const std::set<UINT> kMenuCommands = {ID_CMD_NEW, ID_CMD_OPEN, ID_CMD_CLOSE, ID_CMD_SAVE, ID_CMD_SAVE_AS,
                                      ID_CMD_PROGRAM_LIST, ID_CMD_EXIT, ID_CMD_CONNECT, ID_CMD_PROFILE_SETUP,
                                      ID_CMD_TOOLBAR, ID_CMD_LANGUAGE, ID_CMD_INSTALLER_LEVEL, ID_CMD_USER_LEVEL,
                                      ID_CMD_SCREEN_CUSTOMIZE, ID_CMD_HELP, ID_CMD_ABOUT};

std::set<UINT> ScreenCommands() {
  std::set<UINT> out;
  for (UINT id = ID_CMD_SCREEN_FIRST; id <= ID_CMD_SCREEN_LAST; ++id) out.insert(id);
  for (UINT id = ID_CMD_SCREEN2_FIRST; id <= ID_CMD_SCREEN2_LAST; ++id) out.insert(id);
  return out;
}

TEST_F(MenuWalk, InstallerOfflineEveryCommandByKeys) {
  Start("INSTALLER");
  file_ = dir_ + "/site.vzd";
  fs::copy_file(dir_ + "/data/Default.vzd", file_);
  // Idle: nothing open. The settings screens are walked on their own below.
  const std::set<UINT> screens = ScreenCommands();
  std::set<UINT> ran = Walk(false, screens, [this] { Restore(2, 0); });
  for (UINT id : {ID_CMD_NEW, ID_CMD_OPEN, ID_CMD_EXIT, ID_CMD_CONNECT, ID_CMD_PROFILE_SETUP, ID_CMD_TOOLBAR,
                  ID_CMD_LANGUAGE, ID_CMD_SCREEN_CUSTOMIZE, ID_CMD_ABOUT}) {
    EXPECT_TRUE(ran.count(id)) << id;
  }
  // A new file with two screens open: the file, window and screen commands.
  Restore(3, 2);
  ran = Walk(false, screens, [this] { Restore(3, 2); });
  for (UINT id : {ID_CMD_CLOSE, ID_CMD_SAVE, ID_CMD_SAVE_AS, ID_CMD_PROGRAM_LIST, ID_CMD_CASCADE, ID_CMD_TILE,
                  ID_CMD_TILE_VERT}) {
    EXPECT_TRUE(ran.count(id)) << id;
  }
  // A file opened from disk: Save writes it.
  Restore(4, 0);
  ran = Walk(false, screens, [this] { Restore(4, 0); });
  EXPECT_TRUE(ran.count(ID_CMD_SAVE));
}

TEST_F(MenuWalk, InstallerEveryCommandByMouse) {
  Start("INSTALLER");
  file_ = dir_ + "/site.vzd";
  fs::copy_file(dir_ + "/data/Default.vzd", file_);
  // Idle, a new file with two screens (the window commands arrange them), a file from disk.
  struct SCase {
    int mode;
    int screens;
  };
  std::set<UINT> ran;
  for (const SCase c : {SCase{2, 0}, SCase{3, 2}, SCase{4, 1}}) {
    SCOPED_TRACE(c.mode);
    Restore(c.mode, c.screens);
    const std::set<UINT> walked = Walk(true, ScreenCommands(), [this, c] { Restore(c.mode, c.screens); });
    ran.insert(walked.begin(), walked.end());
  }
  for (UINT id : kMenuCommands) EXPECT_TRUE(ran.count(id)) << id;
  for (UINT id : {ID_CMD_CASCADE, ID_CMD_TILE, ID_CMD_TILE_VERT}) EXPECT_TRUE(ran.count(id)) << id;
}

TEST_F(MenuWalk, EverySettingsMenuEntryOpensItsScreenOrSaysItIsNotThere) {
  Start("INSTALLER");
  Restore(3, 0);
  std::set<UINT> others;
  for (UINT id = 32768; id < 60000; ++id) {
    if (!ScreenCommands().count(id)) others.insert(id);
  }
  const std::set<UINT> ran = Walk(false, others, [this] { Restore(3, 0); });
  // Every screen of this model and PBX kind has its entry, but Date and Time (101), which is
  // offered online only, and screen 1101, which has no view.
  for (UINT id : ScreenCommands()) {
    const int screen = CommandToScreenId(id);
    if (screen == 101 || screen == 1101 || App().GetParts().IsNodeShown(0, screen + 1000, 1) == 0) continue;
    EXPECT_TRUE(ran.count(id)) << "the entry of screen " << screen << " (" << id << ")";
  }
}

TEST_F(MenuWalk, UserLevelShowsItsMenusAndRunsItsCommands) {
  Start("USER");
  std::set<UINT> ran = Walk(false, ScreenCommands(), [this] { Restore(2, 0); });
  EXPECT_FALSE(ran.count(ID_CMD_SCREEN_CUSTOMIZE)) << "the installer's only";
  EXPECT_TRUE(ran.count(ID_CMD_USER_LEVEL));
  Restore(3, 1);
  ran = Walk(false, ScreenCommands(), [this] { Restore(3, 1); });
  EXPECT_TRUE(ran.count(ID_CMD_CLOSE));
}

// The status bar keeps the state of the console while the pointer goes over the menus and the
// toolbar: it says offline with the file's name before, during and after.
TEST_F(MenuWalk, TheStatusBarKeepsItsTextOverMenusAndToolbar) {
  Start("INSTALLER");
  Restore(3, 0);
  const std::string state = Frame().GetStatusBar().GetPaneText(0);
  ASSERT_EQ(state.rfind(T(10191), 0), 0u) << state;
  // What the user reads there: the pane's label, shown, with no message over it.
  auto shown = [&] {
    auto* bar = qobject_cast<QMainWindow*>(FrameWidget())->statusBar();
    if (!bar->currentMessage().isEmpty()) return "message " + bar->currentMessage().toStdString();
    for (QLabel* label : bar->findChildren<QLabel*>()) {
      if (label->isVisible() && label->text().toStdString() == state) return state;
    }
    return std::string("(not shown)");
  };
  auto moveTo = [](QPoint at) { Xdo("mousemove --sync " + std::to_string(at.x()) + " " + std::to_string(at.y())); };
  QMenu* menu = OpenTopByMouse(0);
  ASSERT_NE(menu, nullptr);
  for (QAction* item : Items(menu)) {
    moveTo(menu->mapToGlobal(menu->actionGeometry(item).center()));
    WaitFor([] { return false; }, 0.05);
    EXPECT_EQ(shown(), state) << Plain(item->text());
  }
  Shot("menu-file-open");  // looked at: the menu over the main window
  CloseMenus();
  QWidget* tools = Frame().GetToolBar().GetWidget();
  ASSERT_NE(tools, nullptr);
  moveTo(tools->mapToGlobal(QPoint(12, tools->height() / 2)));
  WaitFor([] { return false; }, 0.3);
  EXPECT_EQ(shown(), state) << Shot("status-over-toolbar");
}

}  // namespace
}  // namespace user
