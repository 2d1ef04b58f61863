// The child side of the start-up benchmark: a program started by it tells it through
// descriptor 3 when its first window is exposed (on an X screen: mapped by the server) and
// ends at once. VRLM_STARTUP_PHASES=1 prints the time since main on the way.
#pragma once

#include <QApplication>
#include <QWidget>
#include <QWindow>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace benchsupport {

inline std::chrono::steady_clock::time_point& MainStart() {
  static std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
  return start;
}

inline double MsSinceMain() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - MainStart()).count();
}

inline void Phase(const char* name) {
  if (std::getenv("VRLM_STARTUP_PHASES") != nullptr) std::fprintf(stderr, "%s %.1f\n", name, MsSinceMain());
}

// Marks the start of main; with VRLM_STARTUP_PHASES, prints the time since the parent spawned
// this process (the loader's work and the static constructors), which the parent passes in
// VRLM_STARTUP_SPAWN as nanoseconds of the steady clock.
inline void MainStarted() {
  MainStart() = std::chrono::steady_clock::now();
  const char* spawn = std::getenv("VRLM_STARTUP_SPAWN");
  if (spawn != nullptr && std::getenv("VRLM_STARTUP_PHASES") != nullptr) {
    const double ns = static_cast<double>(std::chrono::nanoseconds(MainStart().time_since_epoch()).count()) - std::strtod(spawn, nullptr);
    std::fprintf(stderr, "main since spawn %.1f\n", ns / 1e6);
  }
}

// The top-level widget of a window, nullptr when none.
inline QWidget* WidgetOf(QWindow* window) {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->windowHandle() == window) return w;
  }
  return nullptr;
}

// Installed on the application: at the first window exposed it writes 'S' to descriptor 3, or
// 'W' when that window is not the one `expected` waits for, and ends the process.
class CFirstExpose : public QObject {
 public:
  using Check = bool (*)(QWindow*);
  explicit CFirstExpose(Check expected) : m_expected(expected) {}
  bool eventFilter(QObject* watched, QEvent* ev) override {
    if (ev->type() == QEvent::Expose) {
      auto* window = qobject_cast<QWindow*>(watched);
      if (window != nullptr && window->isExposed()) {
        Phase("first window up");
        const char c = m_expected(window) ? 'S' : 'W';
        if (write(3, &c, 1) != 1) _exit(2);
        _exit(0);
      }
    }
    return false;
  }

 private:
  Check m_expected;
};

}  // namespace benchsupport
