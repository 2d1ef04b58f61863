// Tracing by area, switched on by VRLM_TRACE.
#include "platform/base/Trace.h"

#include "platform/base/Clock.h"
#include "platform/base/MessageQueue.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <string>

namespace {
// Decides whether a trace area is on and writes its lines out. One process-wide state holds the
// areas and the output file; it is filled from the environment on first use, and SetTraceAreas
// later replaces the areas but not the file. TraceOn looks at an atomic flag first, so trace calls
// take no lock while no area is on. The area lookup and the writing share one lock, which keeps
// lines from different threads whole.
struct TraceState {
  std::mutex lock;
  std::atomic<bool> any{false};  // some area is on: read without the lock by every trace call
  bool all = false;
  std::set<std::string> areas;
  std::string file;
};

void ParseAreas(TraceState& s, const std::string& text) {
  s.all = false;
  s.areas.clear();
  size_t start = 0;
  while (start <= text.size()) {
    size_t comma = text.find(',', start);
    std::string item = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    // "comm,,serial" gives the areas comm and serial: empty items are dropped, while blanks around
    // a name stay part of it.
    if (item == "all" || item == "1") s.all = true;
    if (!item.empty()) s.areas.insert(item);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  s.any = s.all || !s.areas.empty();
}

TraceState& State() {
  static TraceState* state = [] {
    // Never deleted, so code that runs during exit can still trace.
    auto* s = new TraceState;
    if (const char* env = std::getenv("VRLM_TRACE")) ParseAreas(*s, env);
    if (const char* file = std::getenv("VRLM_TRACE_FILE")) s->file = file;
    return s;
  }();
  return *state;
}
}  // namespace

bool TraceOn(const char* area) {
  TraceState& s = State();
  if (!s.any.load(std::memory_order_relaxed)) return false;
  std::lock_guard<std::mutex> guard(s.lock);
  if (s.all) return true;
  return area != nullptr && s.areas.count(area) != 0;
}

void SetTraceAreas(const std::string& areas) {
  TraceState& s = State();
  std::lock_guard<std::mutex> guard(s.lock);
  ParseAreas(s, areas);
}

void TraceWrite(const char* area, const char* format, ...) {
  char text[1024];
  va_list args;
  va_start(args, format);
  // Text beyond 1023 characters is cut off.
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  TraceState& s = State();
  std::lock_guard<std::mutex> guard(s.lock);
  FILE* out = stderr;
  if (!s.file.empty()) out = std::fopen(s.file.c_str(), "a");
  if (!out) return;
  std::fprintf(out, "%10u [%u] %s: %s\n", GetTickCount(), GetCurrentThreadId(), area ? area : "-", text);
  if (out != stderr) std::fclose(out);
}
