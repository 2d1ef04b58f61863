#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test (GUI tests run offscreen).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/deps.sh"
bash "$top/scripts/build.sh"
build=${VRLM_BUILD_DIR:-$top/build}
export QT_QPA_PLATFORM=offscreen
# Every test removes what it made: the run gets an empty temporary folder of its own, and what
# is left in it at the end fails the run.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
status=0
TMPDIR=$scratch ctest --test-dir "$build" -j "${VRLM_JOBS:-$(nproc)}" --output-on-failure --timeout 300 || status=$?
if [ -n "$(ls -A "$scratch")" ]; then
  echo "test: left behind in the temporary folder:"
  ls -A "$scratch" | head -20 | sed 's/^/  /'
  [ "$status" -ne 0 ] || status=1
fi
exit "$status"
