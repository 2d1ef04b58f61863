// Helpers of the transfer benchmarks: a window of the benchmark's thread that takes the
// communication library's answers, and program lines of the size the PBX's system data has.
#pragma once

#include "platform/base/MessageQueue.h"
#include "platform/base/Sync.h"

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

namespace benchsupport {

// A window of the benchmark's thread that takes the library's answers.
class CWindow : public IMessageTarget {
 public:
  CWindow() { hwnd_ = RegisterWindow(this); }
  ~CWindow() override { UnregisterWindow(hwnd_); }
  HWND Handle() const { return hwnd_; }
  LRESULT HandleMessage(UINT, WPARAM, LPARAM) override { return 0; }
  bool WaitFor(UINT message, MSG& out, double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
      while (PeekMessage(&out, 0, 0, 0, PM_REMOVE)) {
        if (out.message == message) return true;
      }
      if (std::chrono::steady_clock::now() >= until) return false;
      MsgWaitForMultipleObjects(0, nullptr, 50);
    }
  }

 private:
  HWND hwnd_ = 0;
};

// Program lines of the size the PBX's system data has (header, fields, closing "/").
inline std::vector<std::string> Lines(std::size_t count) {
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < count; ++i) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%03zuS%02zu/%zu/ABCDEFGH/%zu/", 100 + i / 100, i % 100, i * 7 % 1000, i % 10);
    lines.push_back(buf);
  }
  return lines;
}

}  // namespace benchsupport
