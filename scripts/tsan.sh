#!/usr/bin/env bash
# Builds the non-GUI parts with ThreadSanitizer and runs the tests of the threaded code
# (the base layer's messages and threads, the communication library and the PBX simulator).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${VRLM_TSAN_BUILD_DIR:-$top/build-tsan}
cmake -S "$top" -B "$build" -G Ninja -DVRLM_GUI=OFF -DVRLM_SANITIZE=thread >/dev/null
cmake --build "$build" -j "${VRLM_JOBS:-$(nproc)}"
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1"
ctest --test-dir "$build" -j "${VRLM_JOBS:-$(nproc)}" --output-on-failure --timeout 300 \
  -R '^(platform_base_test|platform_serial_test|comm_|pbxsim_|platform_kernel_test|driver_|usb_)'
