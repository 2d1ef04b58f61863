#!/usr/bin/env bash
# Sets everything up and starts the console. Where no PBX is attached (no VRLM_PORT given),
# a PBX simulator is started on a pseudo-terminal and the console's COM1 is mapped to it.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/deps.sh"
bash "$top/scripts/build.sh"
build=${VRLM_BUILD_DIR:-$top/build}
console="$build/console/VRLMD420MainteConsole"
sim_pid=""
cleanup() { if [ -n "$sim_pid" ]; then kill "$sim_pid" 2>/dev/null || true; wait "$sim_pid" 2>/dev/null || true; fi; }
trap cleanup EXIT
if [ -z "${VRLM_PORT:-}" ]; then
  fifo=$(mktemp -u)
  mkfifo "$fifo"
  "$build/tools/pbxsim/pbxsim" --pty >"$fifo" &
  sim_pid=$!
  read -r VRLM_PORT <"$fifo"
  rm -f "$fifo"
  echo "PBX simulator on $VRLM_PORT (COM1)"
fi
export VRLM_COM1="$VRLM_PORT"
if [ ! -x "$console" ]; then
  echo "The console program is not part of this build yet; the libraries, dialogs and the PBX"
  echo "simulator are built. Dialogs can be looked at with:"
  echo "  $build/tools/snap/snap --res $top/console/res --list"
  exit 0
fi
"$console" "$@"
