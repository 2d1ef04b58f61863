// Tick count, sleeps, local time and the clock scale that tests use to shorten fixed pauses.
//
// Porting notes:
// - The base layer runs on a scaled clock: every duration it is given (Sleep, wait time-outs,
//   timers, serial time-outs) takes duration * scale of real time, and GetTickCount advances
//   1/scale ms per real ms, so a busy wait on the tick count shrinks in the same way. Scale 1
//   (the default) is the original behaviour. The scale comes from the environment variable
//   VRLM_CLOCK_SCALE (a positive number, e.g. 0.01) at first use, and SetClockScale changes it;
//   the tick count stays monotonic across a change.
// - GetTickCount: CLOCK_MONOTONIC, wraps at 2^32 ms like the original; GetTickCount64 does not.
// - Sleep: std::this_thread::sleep_for on the scaled duration; Sleep(0) yields.
// - GetLocalTime/GetSystemTime: wall clock (not scaled), SYSTEMTIME with day of week 0 = Sunday.
#pragma once

#include "platform/base/Types.h"

DWORD GetTickCount();
ULONGLONG GetTickCount64();
void Sleep(DWORD ms);

void GetLocalTime(SYSTEMTIME* out);
void GetSystemTime(SYSTEMTIME* out);

double GetClockScale();
void SetClockScale(double scale);  // ignored unless 0 < scale <= 1000
// Real microseconds that `ms` of the scaled clock last (INFINITE stays "for ever": returns -1).
long long ScaledMicroseconds(DWORD ms);
