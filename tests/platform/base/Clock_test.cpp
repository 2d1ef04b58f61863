#include "platform/base/Clock.h"

#include <gtest/gtest.h>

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

}  // namespace
