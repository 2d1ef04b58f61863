// The scaled clock: tick counts, sleeps and time-outs shrink together when tests set a scale.
#include "platform/base/Clock.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <thread>

namespace {
struct ClockState {
  std::mutex lock;
  double scale = 1.0;
  std::chrono::steady_clock::time_point anchorReal = std::chrono::steady_clock::now();
  double anchorTickMs = 0.0;
};

bool ValidScale(double s) { return std::isfinite(s) && s > 0.0 && s <= 1000.0; }

ClockState& State() {
  static ClockState* state = [] {
    auto* s = new ClockState;  // never destroyed: used by threads ending at exit
    if (const char* env = std::getenv("VRLM_CLOCK_SCALE")) {
      char* end = nullptr;
      double value = std::strtod(env, &end);
      if (end != env && ValidScale(value)) s->scale = value;
    }
    return s;
  }();
  return *state;
}

double TickMsLocked(ClockState& s) {
  auto real = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - s.anchorReal);
  return s.anchorTickMs + real.count() / s.scale;
}

void FillTime(const std::tm& t, long ms, SYSTEMTIME* out) {
  out->wYear = static_cast<WORD>(t.tm_year + 1900);
  out->wMonth = static_cast<WORD>(t.tm_mon + 1);
  out->wDayOfWeek = static_cast<WORD>(t.tm_wday);
  out->wDay = static_cast<WORD>(t.tm_mday);
  out->wHour = static_cast<WORD>(t.tm_hour);
  out->wMinute = static_cast<WORD>(t.tm_min);
  out->wSecond = static_cast<WORD>(t.tm_sec);
  out->wMilliseconds = static_cast<WORD>(ms);
}

void NowTime(bool local, SYSTEMTIME* out) {
  if (!out) return;
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  std::tm t{};
  if (local) {
    localtime_r(&ts.tv_sec, &t);
  } else {
    gmtime_r(&ts.tv_sec, &t);
  }
  FillTime(t, ts.tv_nsec / 1000000, out);
}
}  // namespace

ULONGLONG GetTickCount64() {
  ClockState& s = State();
  std::lock_guard<std::mutex> guard(s.lock);
  return static_cast<ULONGLONG>(TickMsLocked(s));
}

DWORD GetTickCount() { return static_cast<DWORD>(GetTickCount64() & 0xFFFFFFFFu); }

double GetClockScale() {
  ClockState& s = State();
  std::lock_guard<std::mutex> guard(s.lock);
  return s.scale;
}

void SetClockScale(double scale) {
  if (!ValidScale(scale)) return;
  ClockState& s = State();
  std::lock_guard<std::mutex> guard(s.lock);
  s.anchorTickMs = TickMsLocked(s);
  s.anchorReal = std::chrono::steady_clock::now();
  s.scale = scale;
}

long long ScaledMicroseconds(DWORD ms) {
  if (ms == INFINITE) return -1;
  double us = static_cast<double>(ms) * 1000.0 * GetClockScale();
  return static_cast<long long>(us + 0.5);
}

void Sleep(DWORD ms) {
  if (ms == 0) {
    std::this_thread::yield();
    return;
  }
  long long us = ScaledMicroseconds(ms);
  if (us < 0) us = 0x7FFFFFFFFFFFLL;
  std::this_thread::sleep_for(std::chrono::microseconds(us));
}

void GetLocalTime(SYSTEMTIME* out) { NowTime(true, out); }
void GetSystemTime(SYSTEMTIME* out) { NowTime(false, out); }
