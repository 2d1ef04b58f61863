// The scaled clock: tick counts, sleeps and time-outs shrink together when tests set a scale.
#include "platform/base/Clock.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <thread>

namespace {
// The scale and its anchor (the tick count at a real time). Read without a lock: a change (under
// `lock`, rare) makes `version` odd while it writes, and a reader that saw it odd or changed
// reads again. Every field is atomic; acquire reads keep each look in order.
struct ClockState {
  std::mutex lock;  // writers only
  std::atomic<unsigned> version{0};
  std::atomic<double> scale{1.0};
  std::atomic<long long> anchorRealNs{0};
  std::atomic<double> anchorTickMs{0.0};
};

long long NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

bool ValidScale(double s) { return std::isfinite(s) && s > 0.0 && s <= 1000.0; }

ClockState& State() {
  static ClockState* state = [] {
    auto* s = new ClockState;  // never destroyed: used by threads ending at exit
    s->anchorRealNs.store(NowNs());
    if (const char* env = std::getenv("VRLM_CLOCK_SCALE")) {
      char* end = nullptr;
      double value = std::strtod(env, &end);
      if (end != env && ValidScale(value)) s->scale.store(value);
    }
    return s;
  }();
  return *state;
}

struct SClockLook {
  double scale;
  long long anchorRealNs;
  double anchorTickMs;
};

SClockLook Look(const ClockState& s) {
  for (;;) {
    const unsigned before = s.version.load(std::memory_order_acquire);
    SClockLook look{s.scale.load(std::memory_order_acquire), s.anchorRealNs.load(std::memory_order_acquire),
                    s.anchorTickMs.load(std::memory_order_acquire)};
    if ((before & 1u) == 0 && s.version.load(std::memory_order_acquire) == before) return look;
  }
}

double TickMs(const SClockLook& look, long long nowNs) {
  return look.anchorTickMs + static_cast<double>(nowNs - look.anchorRealNs) / 1e6 / look.scale;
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
  const SClockLook look = Look(State());
  return static_cast<ULONGLONG>(TickMs(look, NowNs()));
}

DWORD GetTickCount() { return static_cast<DWORD>(GetTickCount64() & 0xFFFFFFFFu); }

double GetClockScale() { return State().scale.load(std::memory_order_acquire); }

void SetClockScale(double scale) {
  if (!ValidScale(scale)) return;
  ClockState& s = State();
  std::lock_guard<std::mutex> guard(s.lock);
  const SClockLook look = Look(s);
  const long long now = NowNs();
  const unsigned v = s.version.load(std::memory_order_relaxed);
  s.version.store(v + 1, std::memory_order_release);
  s.anchorTickMs.store(TickMs(look, now), std::memory_order_release);
  s.anchorRealNs.store(now, std::memory_order_release);
  s.scale.store(scale, std::memory_order_release);
  s.version.store(v + 2, std::memory_order_release);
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
