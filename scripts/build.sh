#!/usr/bin/env bash
# Configures and builds the tree into build/ (or $VRLM_BUILD_DIR).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${VRLM_BUILD_DIR:-$top/build}
cmake -S "$top" -B "$build" -G Ninja "$@" >/dev/null
cmake --build "$build" -j "${VRLM_JOBS:-$(nproc)}"
