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
// reads again. Every field is atomic, and sequentially consistent (the default) so that each
// look stays in order around the clock read between them.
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

double TickMs(const SClockLook& look, long long nowNs) {
  return look.anchorTickMs + static_cast<double>(nowNs - look.anchorRealNs) / 1e6 / look.scale;
}

// The tick count now. The real time is read between the two looks at the version, so it and
// the anchor belong together: a change that took its time before ours made the version odd
// first, and is either wholly seen or read again.
double TickMsNow(const ClockState& s) {
  for (;;) {
    const unsigned before = s.version.load();
    const SClockLook look{s.scale.load(), s.anchorRealNs.load(), s.anchorTickMs.load()};
    const long long now = NowNs();
    if ((before & 1u) == 0 && s.version.load() == before) return TickMs(look, now);
  }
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

ULONGLONG GetTickCount64() { return static_cast<ULONGLONG>(TickMsNow(State())); }

DWORD GetTickCount() { return static_cast<DWORD>(GetTickCount64() & 0xFFFFFFFFu); }

double GetClockScale() { return State().scale.load(); }

void SetClockScale(double scale) {
  if (!ValidScale(scale)) return;
  ClockState& s = State();
  std::lock_guard<std::mutex> guard(s.lock);  // one change at a time: only it writes below
  const SClockLook look{s.scale.load(), s.anchorRealNs.load(), s.anchorTickMs.load()};
  const unsigned v = s.version.load();
  s.version.store(v + 1);
  // The anchor is taken after the version went odd, so no reader can have used the old scale
  // at a later real time (the tick count never goes back).
  const long long now = NowNs();
  s.anchorTickMs.store(TickMs(look, now));
  s.anchorRealNs.store(now);
  s.scale.store(scale);
  s.version.store(v + 2);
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
