#include "platform/base/Clock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

TEST(Clock, ScaleShortensSleepsAndSpeedsTheTickCount) {
  double old = GetClockScale();
  SetClockScale(0.01);
  ULONGLONG before = GetTickCount64();
  Sleep(1000);  // 10 ms of real time
  EXPECT_GE(GetTickCount64() - before, 1000u);
  SetClockScale(old);
  EXPECT_GE(GetTickCount64(), before + 1000);  // monotonic across the change
}

// The tick count is read without a lock while the scale changes: it never goes back.
TEST(Clock, TheTickCountNeverGoesBackWhileTheScaleChanges) {
  const double old = GetClockScale();
  std::atomic<bool> done{false};
  std::thread changer([&] {
    for (int i = 0; i < 2000; ++i) SetClockScale(i % 2 ? 0.001 : 1000.0);
    done = true;
  });
  ULONGLONG last = GetTickCount64();
  int backwards = 0;
  while (!done) {
    const ULONGLONG now = GetTickCount64();
    if (now < last) ++backwards;
    last = now;
  }
  changer.join();
  SetClockScale(old);
  EXPECT_EQ(backwards, 0);
}

}  // namespace
