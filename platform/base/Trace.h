// Diagnostic tracing, switched on by an environment variable, never by rebuilding.
//
// Porting notes:
// - Stands in for the original's debug output. VRLM_TRACE lists the areas to trace, separated
//   by commas ("comm,serial"), or "all" / "1". Output goes to stderr, or appended to the file
//   named by VRLM_TRACE_FILE. Each line: tick count, thread id, area, text.
// - The environment is read once, at the first trace call; SetTraceAreas overrides it in code.
// - Callers must never trace secrets (passwords, programmer codes) in the clear.
#pragma once

#include <string>

bool TraceOn(const char* area);
void TraceWrite(const char* area, const char* format, ...) __attribute__((format(printf, 2, 3)));
void SetTraceAreas(const std::string& areas);

#define VRLM_TRACE(area, ...)                              \
  do {                                                     \
    if (TraceOn(area)) TraceWrite(area, __VA_ARGS__);      \
  } while (0)
