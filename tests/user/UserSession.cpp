// The console as a user drives it (see UserSession.h).
#include "UserSession.h"

#include <QAbstractButton>
#include <QDialog>
#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QMenuBar>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QTimer>

#include <cxxabi.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <typeinfo>

#include "console/connect/DlgLogon.h"
#include "console/core/ui/DlgMessageDialog.h"
#include "console/shell/ClsInstallSetup.h"
#include "console/shell/ClsWindowManager.h"
#include "console/shell/ConsoleParts.h"
#include "platform/base/Clock.h"
#include "platform/base/Trace.h"
#include "platform/outbar/GfxOutBarCtrl.h"
#include "platform/ui/ResourceScript.h"
#include "platform/ui/UiPlatform.h"

namespace user {

namespace fs = std::filesystem;

namespace {

std::string SourceDir() { return VRLM_SOURCE_DIR; }

bool OnPath(const char* program) {
  const char* path = std::getenv("PATH");
  std::string all = path != nullptr ? path : "/usr/bin:/bin";
  std::size_t start = 0;
  while (start <= all.size()) {
    const std::size_t end = all.find(':', start);
    const std::string dir = all.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0) return true;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return false;
}

pid_t g_xvfb = 0;
void StopXScreen() {
  if (g_xvfb > 0) {
    kill(g_xvfb, SIGTERM);
    waitpid(g_xvfb, nullptr, 0);
    g_xvfb = 0;
  }
}

}  // namespace

bool StartXScreen(std::string& why) {
  static std::string failure;
  static bool started = [] {
    if (!OnPath("Xvfb") || !OnPath("xdotool")) {
      failure = "Xvfb and xdotool are needed (scripts/deps.sh installs them)";
      return false;
    }
    int fds[2];
    if (pipe(fds) != 0) return false;
    const pid_t pid = fork();
    if (pid == 0) {
      // Xvfb picks a free display and writes its number to the pipe; it ends with the test
      // program, also when that is killed.
      prctl(PR_SET_PDEATHSIG, SIGTERM);
      close(fds[0]);
      const std::string fd = std::to_string(fds[1]);
      // Its notes about display numbers in use go nowhere.
      const int null = open("/dev/null", O_WRONLY);
      if (null >= 0) dup2(null, 2);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
             "-noreset", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    if (pid < 0) return false;
    g_xvfb = pid;
    std::atexit(StopXScreen);
    std::string number;
    char c = 0;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (number.empty()) {
      failure = "Xvfb did not start";
      return false;
    }
    setenv("DISPLAY", (":" + number).c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    static int argc = 1;
    static char name[] = "user_test";
    static char* argv[] = {name, nullptr};
    if (!UiStartup(argc, argv)) {
      failure = "the window layer did not start on the X screen";
      return false;
    }
    LoadResourceFolder(SourceDir() + "/console/res");
    return true;
  }();
  why = failure;
  return started;
}

bool Xdo(const std::string& args) {
  QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  const std::string command = "xdotool " + args + " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

void Keys(const std::string& keys) { EXPECT_TRUE(Xdo("key --delay 40 " + keys)) << keys; }

void Type(const std::string& text) {
  // Only the texts of the tests: letters, digits and a few signs, never a quote.
  EXPECT_TRUE(Xdo("type --delay 30 '" + text + "'")) << text;
}

void GiveKeyboard(QWidget* window) {
  // The input focus set by the X server's own clock: a request of the program, stamped with
  // the time of the last event it saw, can lose against a focus change made since.
  if (window == nullptr || !window->isVisible()) return;
  Xdo("windowfocus " + std::to_string(window->window()->winId()));
}

namespace {
// The pointer moved to a point of the screen, as arguments of xdotool; none when it is there
// already (a synchronous move would then wait for a motion that never comes).
std::string MoveTo(QPoint global) {
  if (QCursor::pos() == global) return "";
  return "mousemove --sync " + std::to_string(global.x()) + " " + std::to_string(global.y()) + " ";
}
}  // namespace

void ClickAt(QPoint global) { EXPECT_TRUE(Xdo(MoveTo(global) + "click 1")); }

void Click(QWidget* widget, QPoint local) {
  ASSERT_NE(widget, nullptr);
  if (local.x() < 0) local = widget->rect().center();
  ClickAt(widget->mapToGlobal(local));
}

bool Screenshot(const std::string& path) {
  QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  QScreen* screen = QGuiApplication::primaryScreen();
  return screen != nullptr && screen->grabWindow(0).save(QString::fromStdString(path));
}

bool WaitFor(const std::function<bool()>& done, double seconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(static_cast<int>(seconds * 1000));
  while (!done()) {
    if (std::chrono::steady_clock::now() >= until) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return true;
}

QMenu* OpenMenu() { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }

std::string KindOf(QWidget* window) {
  if (window == nullptr) return "";
  if (CWnd* wnd = CWnd::FromWidget(window)) {
    int status = 0;
    char* name = abi::__cxa_demangle(typeid(*wnd).name(), nullptr, nullptr, &status);
    std::string kind = status == 0 && name != nullptr ? name : typeid(*wnd).name();
    std::free(name);
    return kind;
  }
  return window->metaObject()->className();
}

std::string Plain(const QString& text) {
  QString t = text.left(text.indexOf('\t') < 0 ? text.size() : text.indexOf('\t'));
  t.remove('&');
  return t.toStdString();
}

QWidget* FindButton(QWidget* window, const std::string& text) {
  if (window == nullptr) return nullptr;
  for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
    if (b->isVisible() && b->isEnabled() && Plain(b->text()) == text) return b;
  }
  return nullptr;
}

// --- the modal watch ---------------------------------------------------------------------------------------

namespace {
// The windows that end by themselves (the transfers' progress): no default answer.
bool EndsByItself(const std::string& kind) { return kind == "CDlgDataGetting" || kind == "CDlgDataSetting"; }
constexpr auto kStuckAfter = std::chrono::seconds(90);
}  // namespace

std::vector<std::string> HelpPagesShown(const std::string& log) {
  std::vector<std::string> pages;
  std::ifstream in(log);
  for (std::string line; std::getline(in, line);) pages.push_back(line);
  return pages;
}

CModalWatch::CModalWatch(std::string helpLog) : m_helpLog(std::move(helpLog)), m_timer(std::make_unique<QTimer>()) {
  QObject::connect(m_timer.get(), &QTimer::timeout, [this] { Poll(); });
  m_timer->start(20);
}

CModalWatch::~CModalWatch() {
  m_timer->stop();
  *m_alive = false;
}

void CModalWatch::Next(const std::string& kind, std::function<void(QWidget*)> act) { m_acts.push_back({kind, std::move(act)}); }

void CModalWatch::Answer(QWidget* modal, const std::string& keys) {
  const QPointer<QWidget> watched(modal);
  Keys(keys);
  // A window that keeps Escape (a question with Yes and No only) is answered with its last
  // button, as a user who wants nothing done picks Cancel or No.
  if (WaitFor([&] { return watched.isNull() || !watched->isVisible() || QApplication::activeModalWidget() != watched; }, 3.0)) {
    return;
  }
  for (const char* text : {"Cancel", "No", "Close", "OK"}) {
    if (QWidget* b = FindButton(watched, text)) {
      Click(b);
      return;
    }
  }
}

// The periodic check never waits: a window found is handled from a timer of its own, so that
// the check runs on in the loop of that window and of every window it opens in turn (a timer
// is never run again while its own handler runs).
void CModalWatch::Poll() {
  QWidget* modal = QApplication::activeModalWidget();
  // As a window manager does, the keyboard goes back to the window that is left when another
  // closes: the modal one, else the main window.
  if (QApplication::activeWindow() == nullptr) {
    QWidget* target = modal;
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (target == nullptr && w->isVisible() && w->inherits("QMainWindow")) target = w;
    }
    const auto now = std::chrono::steady_clock::now();
    if (target != nullptr && target->isVisible() && now - m_lastActivation > std::chrono::milliseconds(200)) {
      m_lastActivation = now;
      GiveKeyboard(target);
    }
  }
  if (modal == nullptr) {
    m_current = nullptr;
    return;
  }
  if (modal == m_current) {
    // A window nobody can end would hold the test until its time runs out: it is reported,
    // then closed.
    if (!m_stuckReported && std::chrono::steady_clock::now() - m_since > kStuckAfter) {
      m_stuckReported = true;
      ADD_FAILURE() << "the window " << KindOf(modal) << " \"" << modal->windowTitle().toStdString()
                    << "\" stayed open; closed";
      if (CWnd* wnd = CWnd::FromWidget(modal)) {
        wnd->PostMessage(WM_COMMAND, IDCANCEL, 0);
      } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
        dialog->reject();
      }
    }
    return;
  }
  if (!modal->isVisible()) return;
  m_current = modal;
  m_since = std::chrono::steady_clock::now();
  m_stuckReported = false;
  const QPointer<QWidget> watched(modal);
  const std::shared_ptr<bool> alive = m_alive;
  QTimer::singleShot(0, [this, watched, alive] {
    if (*alive && !watched.isNull()) Handle(watched);
  });
}

void CModalWatch::Handle(QWidget* modal) {
  // The keyboard goes to the window that has the focus: wait until the new window has it.
  const QPointer<QWidget> watched(modal);
  // Given in any case: the program may count itself active while the server's focus, set
  // with a stale time stamp, stayed elsewhere.
  GiveKeyboard(watched);
  for (int tries = 0; tries < 10 && !watched.isNull() && !watched->isActiveWindow(); ++tries) {
    WaitFor([&] { return watched.isNull() || watched->isActiveWindow(); }, 0.5);
    GiveKeyboard(watched);
  }
  if (watched.isNull()) return;
  SModalSeen seen{KindOf(modal), modal->windowTitle().toStdString(), {}};
  if (auto* box = dynamic_cast<CDlgMessageDialog*>(CWnd::FromWidget(modal))) seen.text = box->GetText();
  if (auto* box = qobject_cast<QMessageBox*>(modal)) seen.text = box->text().toStdString();
  if (m_pressHelp) PressHelp(modal, seen);
  if (watched.isNull()) return;
  m_seen.push_back(seen);
  for (auto it = m_acts.begin(); it != m_acts.end(); ++it) {
    if (it->kind.empty() || seen.kind.find(it->kind) != std::string::npos) {
      auto act = std::move(it->act);
      m_acts.erase(it);
      act(modal);
      return;
    }
  }
  if (EndsByItself(seen.kind)) return;
  // The questions about unsaved changes are answered No (nothing of a walk is to be kept);
  // everything else with Escape.
  if (QWidget* no = FindButton(modal, "No"); no != nullptr && FindButton(modal, "Yes") != nullptr) {
    Click(no);
    return;
  }
  Answer(modal);
}

void CModalWatch::PressHelp(QWidget* modal, SModalSeen& seen) {
  QWidget* help = FindButton(modal, "Help");
  if (help == nullptr) return;
  // Once a window: it comes back to the front when the box its Help opened closes.
  for (const QPointer<QWidget>& w : m_helped) {
    if (w == modal) return;
  }
  m_helped.emplace_back(modal);
  seen.hasHelp = true;
  const std::size_t before = HelpPagesShown(m_helpLog).size();
  const QPointer<QWidget> watched(modal);
  // The click moves the focus to the button: the field that had it gets it back, as a user
  // clicks into it again before typing on.
  const QPointer<QWidget> field(QApplication::focusWidget());
  Click(help);
  // The page reaches the browser, or the console says that there is none (that box is
  // answered by the watch on its own).
  const std::size_t seen0 = m_seen.size();
  WaitFor([&] { return HelpPagesShown(m_helpLog).size() > before || m_seen.size() > seen0; }, 10.0);
  const std::vector<std::string> pages = HelpPagesShown(m_helpLog);
  if (pages.size() > before) seen.helpPage = pages.back();
  if (watched.isNull()) return;
  GiveKeyboard(watched);
  if (!field.isNull() && field != help && field->isVisible() && field->window() == watched) {
    if (qobject_cast<QLineEdit*>(field) != nullptr) {
      Click(field);
      WaitFor([&] { return field.isNull() || field->hasFocus(); }, 2.0);
    } else {
      field->setFocus(Qt::TabFocusReason);
    }
  }
}

// --- the session -------------------------------------------------------------------------------------------

void CUserSession::SetUp() {
  std::string why;
  if (!StartXScreen(why)) GTEST_FAIL() << why;
  char pattern[] = "/tmp/vrlm-user-XXXXXX";
  dir_ = mkdtemp(pattern);
  setenv("VRLM_REGISTRY_DIR", (dir_ + "/registry").c_str(), 1);
  fs::create_directories(dir_ + "/run");
  fs::permissions(dir_ + "/run", fs::perms::owner_all, fs::perm_options::replace);
  setenv("XDG_RUNTIME_DIR", (dir_ + "/run").c_str(), 1);
  setenv("HOME", dir_.c_str(), 1);
  // The help browser is a program that notes the page it was asked to show.
  helpLog_ = dir_ + "/help.log";
  const std::string browser = dir_ + "/browser";
  {
    std::ofstream script(browser);
    script << "#!/bin/sh\necho \"$1\" >> '" << helpLog_ << "'\n";
  }
  fs::permissions(browser, fs::perms::owner_all, fs::perm_options::replace);
  setenv("BROWSER", browser.c_str(), 1);
  SInstallSetup setup;
  setup.data = dir_ + "/data";
  setup.res = SourceDir() + "/console/res";
  setup.lines = SourceDir() + "/tools/pbxsim/data/site-lines.txt";
  setup.profile = "Simulator";
  setup.password = "1234";
  ASSERT_EQ(SetUpInstallation(setup), 0);
  modals_ = std::make_unique<CModalWatch>(helpLog_);
}

void CUserSession::TearDown() {
  if (app_ && app_->m_pMainWnd != nullptr) {
    if (app_->GetParts().GetOpenScreenCount() > 0) {
      app_->GetParts().CloseAllScreens(FALSE, TRUE);
      WaitFor([this] { return app_->GetParts().GetOpenScreenCount() == 0; }, 10.0);
    }
    app_->m_pMainWnd->DestroyWindow();
    app_->m_pMainWnd = nullptr;
  }
  modals_.reset();
  app_.reset();
  sim_.reset();
  std::error_code ignored;
  fs::remove_all(dir_, ignored);
}

void CUserSession::StartSim() {
  SPbxSimConfig config;
  config.versionDetail = "3.000";
  config.linesPath = SourceDir() + "/tools/pbxsim/data/site-lines.txt";
  sim_ = std::make_unique<CPbxSim>(config);
  (void)GetClockScale();
  (void)TraceOn("pbxsim");
  std::string slave;
  ASSERT_EQ(sim_->StartOnPty(slave, false), PBXSIM_OK);
  setenv("VRLM_COM1", slave.c_str(), 1);
}

void CUserSession::Start(const std::string& code) {
  app_ = std::make_unique<CVRLMMainteConsoleApp>(&MakeConsoleParts);
  modals_->Next("CDlgLogon", [code](QWidget*) {
    Type(code);
    Keys("Return");
  });
  ASSERT_TRUE(app_->InitInstance());
  ASSERT_TRUE(WaitFor([this] { return FrameWidget() != nullptr && FrameWidget()->isVisible(); }));
  GiveKeyboard(FrameWidget());
  ASSERT_TRUE(WaitFor([this] { return FrameWidget()->isActiveWindow(); }));
}

std::string CUserSession::InstalledPage(int helpId) const {
  std::ifstream list(dir_ + "/data/Help/BRITISH/Screenhelp.ini");
  for (std::string line; std::getline(list, line);) {
    const auto comma = line.find(',');
    if (comma != std::string::npos && std::atoi(line.substr(0, comma).c_str()) == helpId) return line.substr(comma + 1);
  }
  return "";
}

QWidget* CUserSession::FrameWidget() {
  CMainFrame* frame = app_ ? app_->GetMainFrame() : nullptr;
  return frame != nullptr && frame->GetWidget() != nullptr ? frame->GetWidget()->window() : nullptr;
}

QAction* CUserSession::TopMenu(int position) {
  auto* mw = qobject_cast<QMainWindow*>(FrameWidget());
  if (mw == nullptr) return nullptr;
  const QList<QAction*> tops = mw->menuBar()->actions();
  return position >= 0 && position < tops.size() ? tops[position] : nullptr;
}

QMenu* CUserSession::OpenTopByKeys(int position) {
  QAction* top = TopMenu(position);
  if (top == nullptr || top->menu() == nullptr) return nullptr;
  const QString text = top->text();
  const int amp = text.indexOf('&');
  if (amp < 0 || amp + 1 >= text.size()) return nullptr;
  QMenu* menu = top->menu();
  // Keys go to the window that has the keyboard: the main window, once a closed dialog gave it
  // back.
  WaitFor([this] { return FrameWidget()->isActiveWindow() && QApplication::activeModalWidget() == nullptr; }, 10.0);
  Keys("alt+" + text.mid(amp + 1, 1).toLower().toStdString());
  return WaitFor([menu] { return OpenMenu() == menu; }, 10.0) ? menu : nullptr;
}

QMenu* CUserSession::OpenTopByMouse(int position) {
  QAction* top = TopMenu(position);
  auto* mw = qobject_cast<QMainWindow*>(FrameWidget());
  if (top == nullptr || top->menu() == nullptr || mw == nullptr) return nullptr;
  QMenu* menu = top->menu();
  WaitFor([this] { return FrameWidget()->isActiveWindow() && QApplication::activeModalWidget() == nullptr; }, 10.0);
  ClickAt(mw->menuBar()->mapToGlobal(mw->menuBar()->actionGeometry(top).center()));
  return WaitFor([menu] { return OpenMenu() == menu; }, 10.0) ? menu : nullptr;
}

std::vector<QAction*> CUserSession::Items(QMenu* menu) {
  std::vector<QAction*> out;
  if (menu == nullptr) return out;
  for (QAction* a : menu->actions()) {
    if (!a->isSeparator() && a->isVisible()) out.push_back(a);
  }
  return out;
}

bool CUserSession::ArrowTo(QMenu* menu, QAction* item) {
  if (menu == nullptr || item == nullptr || !item->isEnabled()) return false;
  const int limit = static_cast<int>(menu->actions().size()) + 2;
  for (int i = 0; i <= limit; ++i) {
    if (menu->activeAction() == item) return true;
    QAction* before = menu->activeAction();
    Keys("Down");
    WaitFor([&] { return menu->activeAction() != before; }, 3.0);
  }
  return menu->activeAction() == item;
}

bool CUserSession::Choose(const std::vector<std::string>& path, bool byMouse) {
  if (path.empty()) return false;
  int position = -1;
  auto* mw = qobject_cast<QMainWindow*>(FrameWidget());
  if (mw == nullptr) return false;
  const QList<QAction*> tops = mw->menuBar()->actions();
  for (int i = 0; i < tops.size(); ++i) {
    if (Plain(tops[i]->text()) == path[0]) position = i;
  }
  QMenu* menu = byMouse ? OpenTopByMouse(position) : OpenTopByKeys(position);
  if (menu == nullptr) return false;
  for (std::size_t k = 1; k < path.size(); ++k) {
    QAction* item = nullptr;
    for (QAction* a : Items(menu)) {
      if (Plain(a->text()) == path[k]) item = a;
    }
    if (item == nullptr || !item->isEnabled()) {
      Keys("Escape Escape Escape Escape");
      WaitFor([] { return OpenMenu() == nullptr; }, 5.0);
      return false;
    }
    QMenu* sub = item->menu();
    if (byMouse) {
      ClickAt(menu->mapToGlobal(menu->actionGeometry(item).center()));
    } else {
      if (!ArrowTo(menu, item)) return false;
      Keys(sub != nullptr ? "Right" : "Return");
    }
    if (sub != nullptr) {
      if (!WaitFor([sub] { return OpenMenu() == sub; }, 10.0)) return false;
      menu = sub;
    }
  }
  return WaitFor([] { return OpenMenu() == nullptr; }, 10.0);
}

bool CUserSession::ClickSideBarItem(const std::string& folder, const std::string& item) {
  CGfxOutBarCtrl& bar = Frame().GetSideBar().GetOutBar();
  QWidget* widget = bar.GetWidget();
  if (widget == nullptr || !widget->isVisible()) return false;
  int f = -1;
  for (int i = 0; i < bar.GetFolderCount(); ++i) {
    if (bar.GetFolderText(i) == folder) f = i;
  }
  if (f < 0) return false;
  if (bar.GetSelFolder() != f) {
    RECT r{};
    bar.GetFolderRect(f, &r);
    Click(widget, QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
    if (!WaitFor([&] { return bar.GetSelFolder() == f; }, 10.0)) return false;
  }
  int index = -1;
  for (int i = 0; i < bar.GetItemCount(f); ++i) {
    if (bar.GetItemText(f, i) == item) index = i;
  }
  if (index < 0) return false;
  // An item below the visible part is scrolled to with the wheel, as a user does.
  for (int tries = 0; tries < 30; ++tries) {
    RECT r{};
    bar.GetItemRect(index, &r);
    RECT next{};
    const bool lastOut = bar.GetFolderCount() > f + 1 && bar.GetFolderRect(f + 1, &next) && r.bottom > next.top;
    if (r.top >= 0 && r.bottom <= widget->height() && !lastOut) {
      Click(widget, QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
      return true;
    }
    const QPoint at = widget->mapToGlobal(widget->rect().center());
    Xdo(MoveTo(at) + "click 5");
    WaitFor([] { return false; }, 0.1);
  }
  return false;
}

std::string CUserSession::Shot(const std::string& name) {
  const fs::path dir = fs::path(VRLM_BINARY_DIR) / "snaps" / "user";
  std::error_code ec;
  fs::create_directories(dir, ec);
  const std::string path = (dir / (name + ".png")).string();
  return Screenshot(path) ? path : std::string("(none)");
}

int CUserSession::CurrentScreen() {
  // The screen of the active window, as the tab strip shows it.
  CMDIChildWnd* child = Frame().MDIGetActive();
  CView* view = child != nullptr ? child->GetActiveView() : nullptr;
  CClsWindowManager* windows = app_->GetWindowManager();
  if (view == nullptr || windows == nullptr) return 0;
  std::vector<int> ids;
  std::vector<HWND> views;
  windows->GetOpenScreens(ids, views);
  for (std::size_t i = 0; i < ids.size() && i < views.size(); ++i) {
    if (views[i] == view->m_hWnd) return ids[i];
  }
  return 0;
}
int CUserSession::OpenScreens() { return app_->GetParts().GetOpenScreenCount(); }

QWidget* CUserSession::ScreenButton(const std::string& caption) {
  CMDIChildWnd* child = Frame().MDIGetActive();
  CView* view = child != nullptr ? child->GetActiveView() : nullptr;
  if (view == nullptr || view->GetWidget() == nullptr) return nullptr;
  const int id = caption == "OK" ? 1007 : caption == "Cancel" ? 1008 : caption == "Apply" ? 1006 : 1012;
  CWnd* button = view->GetDlgItem(id);
  return button != nullptr ? button->GetWidget() : nullptr;
}

void CUserSession::CloseScreensByCancel() {
  for (int guard = 0; guard < 60 && OpenScreens() > 0; ++guard) {
    const int before = OpenScreens();
    QWidget* cancel = ScreenButton("Cancel");
    ASSERT_NE(cancel, nullptr);
    Click(cancel);
    ASSERT_TRUE(WaitFor([&] { return OpenScreens() < before; })) << "screen " << CurrentScreen();
  }
}

}  // namespace user
