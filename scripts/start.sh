#!/usr/bin/env bash
# Sets everything up and starts the console. Where no PBX is attached (no VRLM_PORT given),
# a PBX simulator is started on a pseudo-terminal and the console's COM1 is mapped to it.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/deps.sh"
bash "$top/scripts/build.sh"
build=${VRLM_BUILD_DIR:-$top/build}
sim_pid=""
cleanup() { [ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null || true; }
trap cleanup EXIT
if [ -z "${VRLM_PORT:-}" ] && [ -x "$build/tools/pbxsim/pbxsim" ]; then
  fifo=$(mktemp -u)
  mkfifo "$fifo"
  "$build/tools/pbxsim/pbxsim" --pty >"$fifo" &
  sim_pid=$!
  read -r VRLM_PORT <"$fifo"
  rm -f "$fifo"
  echo "PBX simulator on $VRLM_PORT"
fi
export VRLM_COM1="${VRLM_PORT:-/dev/ttyS0}"
console="$build/console/VRLMD420MainteConsole"
if [ ! -x "$console" ]; then
  echo "The console program is not part of this build yet." >&2
  exit 1
fi
"$console" "$@"
