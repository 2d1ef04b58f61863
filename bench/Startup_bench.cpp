// Start-up of the console: the time from exec to the logon dialog shown, against the time from
// exec to a bare Qt main window (with one line of text in its status bar) shown, both as fresh
// processes of this program on the offscreen platform in the same run; the ratio is what counts
// (aim: under 1.5). VRLM_STARTUP_PHASES=1 prints the console's phases from its main.
//
//   Startup_bench [runs]      (default 7 runs each, the medians are compared)
#include <QApplication>
#include <QMainWindow>
#include <QStatusBar>
#include <QTimer>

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

#include "console/connect/DlgLogon.h"
#include "console/shell/ClsInstallSetup.h"
#include "console/shell/ConsoleParts.h"
#include "console/shell/VRLMMainteConsoleApp.h"
#include "platform/ui/ResourceScript.h"
#include "platform/ui/UiPlatform.h"

extern char** environ;

namespace {

// Child: tells the parent through fd 3 that its window is up, then ends at once.
[[noreturn]] void Shown() {
  const char c = 'S';
  if (write(3, &c, 1) != 1) _exit(2);
  _exit(0);
}

int RunBare(int argc, char** argv) {
  QApplication app(argc, argv);
  // A line of text, so that both pay Qt's font set-up (the console shows text at once).
  QMainWindow window;
  window.resize(1024, 740);
  window.statusBar()->showMessage(QStringLiteral("Ready"));
  window.show();
  QTimer::singleShot(0, [] { Shown(); });
  return app.exec();
}

std::chrono::steady_clock::time_point g_mainStart;

int RunConsole(int argc, char** argv, const char* res) {
  const auto t0 = g_mainStart = std::chrono::steady_clock::now();
  auto ms = [t0] { return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count(); };
  const bool phases = std::getenv("VRLM_STARTUP_PHASES") != nullptr;
  LoadResourceFolder(res);
  if (phases) std::fprintf(stderr, "resources %.1f\n", ms());
  CVRLMMainteConsoleApp app(&MakeConsoleParts);
  if (phases) std::fprintf(stderr, "application %.1f\n", ms());
  if (!UiStartup(argc, argv)) return 2;
  if (phases) std::fprintf(stderr, "window layer %.1f\n", ms());
  auto* probe = new QTimer();
  QObject::connect(probe, &QTimer::timeout, [] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal != nullptr && dynamic_cast<CDlgLogon*>(CWnd::FromWidget(modal)) != nullptr) {
      if (std::getenv("VRLM_STARTUP_PHASES") != nullptr) {
        std::fprintf(stderr, "logon shown %.1f\n",
                     std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - g_mainStart).count());
      }
      Shown();
    }
  });
  probe->start(1);
  app.InitInstance();
  return 3;
}

// One child run: seconds from spawn to its "shown".
double TimeChild(const std::string& self, const char* mode, const std::string& res) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The read end is closed first: it may be descriptor 3 itself.
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
  std::vector<std::string> args = {self, mode, res};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  double seconds = -1;
  char c = 0;
  if (spawned == 0 && read(fds[0], &c, 1) == 1) {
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

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::string(argv[1]) == "--bare") return RunBare(argc, argv);
  if (argc >= 3 && std::string(argv[1]) == "--console") return RunConsole(argc, argv, argv[2]);

  const int runs = argc >= 2 ? std::max(1, std::atoi(argv[1])) : 7;
  const std::filesystem::path source = VRLM_BENCH_SOURCE_DIR;
  char pattern[] = "/tmp/vrlm-startup-XXXXXX";
  const std::string dir = mkdtemp(pattern);
  setenv("VRLM_REGISTRY_DIR", (dir + "/registry").c_str(), 1);
  std::filesystem::create_directories(dir + "/run");
  std::filesystem::permissions(dir + "/run", std::filesystem::perms::owner_all, std::filesystem::perm_options::replace);
  setenv("XDG_RUNTIME_DIR", (dir + "/run").c_str(), 1);
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  SInstallSetup setup;
  setup.data = dir + "/data";
  setup.res = (source / "console/res").string();
  setup.lines = (source / "tools/pbxsim/data/system-lines.txt").string();
  if (SetUpInstallation(setup) != 0) {
    std::fprintf(stderr, "cannot set up an installation in %s\n", dir.c_str());
    return 1;
  }
  const std::string self = std::filesystem::canonical("/proc/self/exe").string();
  std::vector<double> bare, console;
  TimeChild(self, "--bare", setup.res);  // warms the file cache for both
  TimeChild(self, "--console", setup.res);
  for (int i = 0; i < runs; ++i) {
    bare.push_back(TimeChild(self, "--bare", setup.res));
    console.push_back(TimeChild(self, "--console", setup.res));
  }
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
  const double b = Median(bare);
  const double c = Median(console);
  if (b <= 0 || c <= 0) {
    std::fprintf(stderr, "a start did not show its window\n");
    return 1;
  }
  std::printf("bare Qt main window shown   %8.1f ms (median of %d)\n", b * 1000, runs);
  std::printf("console logon dialog shown  %8.1f ms (median of %d)\n", c * 1000, runs);
  std::printf("ratio console / bare        %8.2f (aim: under 1.5)\n", c / b);
  return 0;
}
