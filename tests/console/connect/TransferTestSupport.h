// Helpers of the transfer logic tests: the clock at a twentieth, a pump that runs the logic to
// its end and calls the test back for every new request, and the simulator's line fixture.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/MessageQueue.h"
#include "platform/base/Sync.h"

namespace transfertest {

inline const bool kClockScaled = [] {
  setenv("VRLM_CLOCK_SCALE", "0.05", 1);
  return true;
}();

// Pumps the thread's messages until done() holds; onTick runs before each wait. False on time-out.
inline bool PumpUntil(const std::function<bool()>& done, const std::function<void()>& onTick,
                      double seconds = 20.0) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (onTick) onTick();
    MSG msg;
    while (!done() && PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
      DispatchMessage(&msg);
      if (onTick) onTick();
    }
    if (done()) break;
    if (std::chrono::steady_clock::now() >= until) return false;
    MsgWaitForMultipleObjects(0, nullptr, 5);
  }
  return true;
}

inline std::vector<std::string> FixtureLines() {
  std::vector<std::string> lines;
  std::ifstream in(VRLM_SYSTEM_LINES, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] != '#') lines.push_back(line);
  }
  return lines;
}

// The fixture's lines whose header starts with the prefix.
inline std::vector<std::string> LinesOf(const std::string& prefix) {
  std::vector<std::string> out;
  for (const std::string& line : FixtureLines()) {
    if (line.rfind(prefix, 0) == 0) out.push_back(line);
  }
  return out;
}

}  // namespace transfertest
