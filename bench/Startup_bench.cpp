// Start-up of the console: the time from exec to its first window mapped (the logon dialog),
// against the time from exec to a bare Qt main window with the console's menus and a line of
// text in its status bar mapped, each a fresh process in the same run: the console as this
// program (linked as the console program is), the reference as StartupBare (Qt alone); on the
// offscreen platform and on a virtual X screen (Xvfb, when it is installed). The ratios are what
// counts (aim: under 1.3). A child tells that it is up at the first expose of one of its windows
// (bench/FirstExpose.h): on an X screen, when the server has mapped it. VRLM_STARTUP_PHASES=1
// prints the phases of each child since its main.
//
//   Startup_bench [runs]      (default 15 runs each, the medians are compared)
#include <QApplication>
#include <QWindow>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/ConsoleInstallation.h"
#include "bench/FirstExpose.h"
#include "console/connect/DlgLogon.h"
#include "console/shell/ConsoleParts.h"
#include "console/shell/VRLMMainteConsoleApp.h"
#include "platform/ui/ResourceScript.h"
#include "platform/ui/UiPlatform.h"

extern char** environ;

namespace {

int RunConsole(int argc, char** argv, const char* res) {
  benchsupport::MainStarted();
  UiPrepareFonts();
  LoadResourceFolder(res);
  benchsupport::Phase("resources");
  CVRLMMainteConsoleApp app(&MakeConsoleParts);
  benchsupport::Phase("application");
  if (!UiStartup(argc, argv)) return 2;
  benchsupport::Phase("window layer");
  qApp->installEventFilter(new benchsupport::CFirstExpose([](QWindow* w) {
    QWidget* widget = benchsupport::WidgetOf(w);
    return widget != nullptr && dynamic_cast<CDlgLogon*>(CWnd::FromWidget(widget)) != nullptr;
  }));
  app.InitInstance();
  return 3;
}

// One child run: seconds from spawn to its window up; negative when it failed or the first
// window up was another than the one expected.
double TimeChild(std::vector<std::string> args) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The read end is closed first: it may be descriptor 3 itself.
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  setenv("VRLM_STARTUP_SPAWN", std::to_string(std::chrono::nanoseconds(start.time_since_epoch()).count()).c_str(), 1);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, args[0].c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  double seconds = -1;
  char c = 0;
  if (spawned == 0 && read(fds[0], &c, 1) == 1 && c == 'S') {
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  close(fds[0]);
  int status = 0;
  if (spawned == 0) waitpid(pid, &status, 0);
  return seconds;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// A virtual X screen of this run, ended with it; the display's name, empty when none started.
class CXScreen {
 public:
  CXScreen() {
    int fds[2];
    if (pipe(fds) != 0) return;
    m_pid = fork();
    if (m_pid == 0) {
      close(fds[0]);
      const std::string fd = std::to_string(fds[1]);
      if (FILE* null = std::freopen("/dev/null", "w", stderr)) (void)null;
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    char c = 0;
    std::string number;
    while (m_pid > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (!number.empty()) m_display = ":" + number;
  }
  ~CXScreen() {
    if (m_pid > 0) {
      kill(m_pid, SIGTERM);
      waitpid(m_pid, nullptr, 0);
    }
  }
  const std::string& Display() const { return m_display; }

 private:
  pid_t m_pid = -1;
  std::string m_display;
};

// The medians of `runs` starts of each, one after the other; false when a start failed.
bool Compare(const std::string& self, const std::string& bareProgram, const std::string& res, int runs,
             const char* platform) {
  const std::vector<std::string> bareArgs = {bareProgram};
  const std::vector<std::string> consoleArgs = {self, "--console", res};
  std::vector<double> bare, console;
  TimeChild(bareArgs);  // warms the file cache and the server for both
  TimeChild(consoleArgs);
  for (int i = 0; i < runs; ++i) {
    bare.push_back(TimeChild(bareArgs));
    console.push_back(TimeChild(consoleArgs));
  }
  if (*std::min_element(bare.begin(), bare.end()) <= 0 || *std::min_element(console.begin(), console.end()) <= 0) {
    std::fprintf(stderr, "%s: a start did not show its window, or showed another first\n", platform);
    return false;
  }
  const double b = Median(bare);
  const double c = Median(console);
  std::printf("%s: bare Qt main window mapped   %8.1f ms (median of %d)\n", platform, b * 1000, runs);
  std::printf("%s: console logon dialog mapped  %8.1f ms (median of %d)\n", platform, c * 1000, runs);
  std::printf("%s: ratio console / bare         %8.2f (aim: under 1.3)\n", platform, c / b);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && std::string(argv[1]) == "--console") return RunConsole(argc, argv, argv[2]);

  const int runs = argc >= 2 ? std::max(1, std::atoi(argv[1])) : 15;
  benchsupport::CConsoleInstallation installation(VRLM_BENCH_SOURCE_DIR);
  if (!installation.Ready()) return 1;
  int status = 0;
  const std::filesystem::path self = std::filesystem::canonical("/proc/self/exe");
  const std::string bare = (self.parent_path() / "StartupBare").string();
  const std::string& res = installation.ResourceFolder();
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  if (!Compare(self.string(), bare, res, runs, "offscreen")) status = 1;
  CXScreen screen;
  if (screen.Display().empty()) {
    std::printf("X screen: Xvfb did not start, left out\n");
  } else {
    setenv("DISPLAY", screen.Display().c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    if (!Compare(self.string(), bare, res, runs, "X screen")) status = 1;
  }
  return status;
}
