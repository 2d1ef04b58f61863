// The console as a user drives it: the real application, main frame and screens on a virtual X
// screen of their own (Xvfb), driven only by input through the X server (XTest, by xdotool):
// key presses, clicks on the menu bar, menus, toolbar, side bar, dialogs and screens. What the
// user then sees is read from the widgets.
//
// Every wait is for a state (a window shown, a mode reached, a menu item active), bounded by a
// limit that allows for a loaded machine; no fixed pause is the only synchronisation.
#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "console/shell/MainFrame.h"
#include "console/shell/VRLMMainteConsoleApp.h"
#include "tools/pbxsim/PbxSim.h"

namespace user {

// --- the X screen and its input ------------------------------------------------------------------
// Starts the virtual screen once per test program (a display number of its own) and makes Qt use
// it; false when Xvfb or xdotool is missing.
bool StartXScreen(std::string& why);
// Runs xdotool with these arguments; false when it failed.
bool Xdo(const std::string& args);
// Keys as xdotool names them ("alt+f", "Down", "Return"), pressed one after the other.
void Keys(const std::string& keys);
void Type(const std::string& text);
// Gives the keyboard to a window, as a window manager does when a window comes up or the one
// above it closes (the virtual screen has no window manager).
void GiveKeyboard(QWidget* window);
// A click of the left button at a point of the screen, or at a point of a widget (its centre by
// default).
void ClickAt(QPoint global);
void Click(QWidget* widget, QPoint local = QPoint(-1, -1));
// A picture of the whole screen.
bool Screenshot(const std::string& path);

// --- waiting -------------------------------------------------------------------------------------
// Lets the program run until the condition holds; false after the limit.
bool WaitFor(const std::function<bool()>& done, double seconds = 20.0);
// The popup menu open now (the top of the stack of open popups), or none.
QMenu* OpenMenu();

// The modal windows that came up, in order, by the class of their window object (the Qt class
// for a window of Qt's own, such as the file dialog) and their title. The watcher answers each
// through the keyboard (Escape, or No to a question of Yes and No) unless an act was given for
// it; the transfers' progress windows end by themselves. As a window manager would, it gives
// the keyboard back to the window left when another closes.
struct SModalSeen {
  std::string kind;
  std::string title;
  std::string text;      // a message box's text (the console's coded box or one of Qt's own)
  bool hasHelp = false;  // it has a Help button, and the watch pressed it
  std::string helpPage;  // the page the help browser was asked to show then; empty: none
};
// The pages the help browser of the session was asked to show, one a line of its log.
std::vector<std::string> HelpPagesShown(const std::string& log);
class CModalWatch {
 public:
  // `helpLog`: the log of the session's help browser.
  explicit CModalWatch(std::string helpLog);
  ~CModalWatch();
  // Runs once on the next modal window of that kind ("" any) instead of the default answer.
  void Next(const std::string& kind, std::function<void(QWidget*)> act);
  // With this set, the Help button of every window that has one is pressed first, and the
  // page it opens is noted.
  void SetPressHelp(bool press) { m_pressHelp = press; }
  const std::vector<SModalSeen>& Seen() const { return m_seen; }
  void Clear() { m_seen.clear(); }
  // The default answer to a window no act was given for: the keys, or a click on the button
  // with that text.
  static void Answer(QWidget* modal, const std::string& keys = "Escape");

 private:
  struct SAct {
    std::string kind;
    std::function<void(QWidget*)> act;
  };
  void Poll();
  void Handle(QWidget* modal);
  void PressHelp(QWidget* modal, SModalSeen& seen);
  std::string m_helpLog;
  bool m_pressHelp = false;
  std::vector<QPointer<QWidget>> m_helped;  // the windows whose Help was pressed
  std::vector<SModalSeen> m_seen;
  std::vector<SAct> m_acts;
  QWidget* m_current = nullptr;
  std::chrono::steady_clock::time_point m_since{};
  std::chrono::steady_clock::time_point m_lastActivation{};
  bool m_stuckReported = false;
  std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
  std::unique_ptr<class QTimer> m_timer;
};
// The kind name of a window as CModalWatch records it.
std::string KindOf(QWidget* window);
// The button of a window whose text (without "&") is this, or none.
QWidget* FindButton(QWidget* window, const std::string& text);

// --- the console in an installation of its own ---------------------------------------------------
class CUserSession : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The PBX simulator on a pseudo-terminal as COM1, with the sample site data.
  void StartSim();
  // Starts the console and logs on by typing the programmer code into the logon dialog.
  void Start(const std::string& code = "INSTALLER");
  CVRLMMainteConsoleApp& App() { return *app_; }
  CMainFrame& Frame() { return *app_->GetMainFrame(); }
  QWidget* FrameWidget();
  std::string T(UINT n) const { return app_->GetText(n); }
  // A picture of the screen in the build's snaps/user folder; its path.
  std::string Shot(const std::string& name);

  // The menu bar's title of a top menu (its position in the bar) and its popup once open.
  QAction* TopMenu(int position);
  // Opens a top menu by Alt and its mnemonic, or by a click on its title; the popup shown.
  QMenu* OpenTopByKeys(int position);
  QMenu* OpenTopByMouse(int position);
  // The actions of a menu a user can pick (no separators), in their order.
  static std::vector<QAction*> Items(QMenu* menu);
  // Moves the keyboard to an item of an open menu with the arrow keys (and into its submenu with
  // Right when asked); true when it is the active one.
  bool ArrowTo(QMenu* menu, QAction* item);
  // Runs the command of a path of menu item texts (without "&" and accelerator): by keys or by
  // mouse, from the menu bar.
  bool Choose(const std::vector<std::string>& path, bool byMouse);
  // A side bar item by its label: the folder is opened by a click on its title, then the item
  // clicked.
  bool ClickSideBarItem(const std::string& folder, const std::string& item);
  // The screen open and active now (0 none) and the number open.
  int CurrentScreen();
  int OpenScreens();
  // Closes every open screen through its Cancel button (unchanged screens close at once).
  void CloseScreensByCancel();
  // A button of the active screen by its caption.
  QWidget* ScreenButton(const std::string& caption);

  std::string dir_;
  std::unique_ptr<CPbxSim> sim_;
  std::unique_ptr<CVRLMMainteConsoleApp> app_;
  std::unique_ptr<CModalWatch> modals_;
  std::string helpLog_;  // the pages the help browser was asked to show, one a line
  std::vector<std::string> HelpPages() const { return HelpPagesShown(helpLog_); }
  // The installed page of a help id (from the help list of the installation); empty: none.
  std::string InstalledPage(int helpId) const;
};

// The text of a menu item as the user reads it (no "&", no accelerator).
std::string Plain(const QString& text);

}  // namespace user
