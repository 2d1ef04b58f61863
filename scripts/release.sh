#!/usr/bin/env bash
# Builds the whole tree as the release is built (Release: -O3, warnings as errors) into
# build-release/ (or $VRLM_RELEASE_BUILD_DIR), then runs the tests there, where the
# optimiser may show faults that the debug build hides.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${VRLM_RELEASE_BUILD_DIR:-$top/build-release}
bash "$top/scripts/deps.sh"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "${VRLM_JOBS:-$(nproc)}"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" -j "${VRLM_JOBS:-$(nproc)}" --output-on-failure --timeout 300
