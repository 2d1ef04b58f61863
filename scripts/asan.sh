#!/usr/bin/env bash
# Builds the whole tree with AddressSanitizer and UndefinedBehaviorSanitizer (LeakSanitizer with
# them) into build-asan/ (or $VRLM_ASAN_BUILD_DIR) and runs every test there: a bad read or
# write, undefined behaviour or a leak of our own code fails the test that shows it. Leaks of the
# system libraries below us are listed, with the reason, in tests/support/lsan.supp.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${VRLM_ASAN_BUILD_DIR:-$top/build-asan}
jobs=${VRLM_JOBS:-$(nproc)}
bash "$top/scripts/deps.sh"
# The sanitizer build keeps a cache of its own when ccache is there (the flags differ from the
# other builds); the launcher the caller chose stands.
if [ -z "${CMAKE_CXX_COMPILER_LAUNCHER:-}" ] && command -v ccache >/dev/null 2>&1; then
  export CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache
fi
# Debug: the build is the short part of the run, and -O0 keeps every report's lines exact.
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVRLM_SANITIZE=address >/dev/null
cmake --build "$build" -j "$jobs"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$top/tests/support/lsan.supp"
ctest --test-dir "$build" -j "$jobs" --output-on-failure --timeout 300
