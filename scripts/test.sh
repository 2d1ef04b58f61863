#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test (GUI tests run offscreen).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/deps.sh"
bash "$top/scripts/build.sh"
build=${VRLM_BUILD_DIR:-$top/build}
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" -j "${VRLM_JOBS:-$(nproc)}" --output-on-failure --timeout 300
