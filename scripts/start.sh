#!/usr/bin/env bash
# Sets everything up and starts the console. Builds only the console, its libraries, the
# installation setup and the PBX simulator (no tests), sets up this user's installation under
# ~/.local/share/vrlm420 (or $VRLM_DATA_DIR) once, and starts the console. Where no PBX is
# attached (no VRLM_PORT given), a PBX simulator is started on a pseudo-terminal, the console's
# COM1 is mapped to it and a profile "Simulator" (system password 1234) points at it.
# With no display, the console runs on a virtual X screen served by VNC on 127.0.0.1 only.
# Run again while the console runs, it starts nothing of its own: the new console hands its
# file (when one is named) to the running one and ends.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${VRLM_BUILD_DIR:-$top/build}
console="$build/console/VRLMD420MainteConsole"

# The running console holds its lock file in the user's runtime folder.
runtime=${XDG_RUNTIME_DIR:-/tmp/runtime-$(id -un)}
lock="$runtime/VR-LMD420MainteConsole-$(id -u).lock"
if [ -x "$console" ] && [ -e "$lock" ] && ! flock -n "$lock" true 2>/dev/null; then
  if [ $# -gt 0 ]; then
    echo "The console is running already: $* goes to it."
  else
    echo "The console is running already: it comes to the front."
  fi
  # The hand-over needs no screen of its own.
  if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    export QT_QPA_PLATFORM=offscreen
  fi
  exec "$console" "$@"
fi

bash "$top/scripts/deps.sh"
cmake -S "$top" -B "$build" -G Ninja >/dev/null
cmake --build "$build" -j "${VRLM_JOBS:-$(nproc)}" --target VRLMD420MainteConsole VRLMD420ConsoleSetup pbxsim \
  VRQDNUSB lmusbmu pbxsim_usbunit
data=${VRLM_DATA_DIR:-${XDG_DATA_HOME:-$HOME/.local/share}/vrlm420}
"$build/console/VRLMD420ConsoleSetup" --data "$data" --res "$top/console/res" \
  --lines "$top/tools/pbxsim/data/site-lines.txt" --profile Simulator --password 1234

sim_pid=""
cleanup() { if [ -n "$sim_pid" ]; then kill "$sim_pid" 2>/dev/null || true; wait "$sim_pid" 2>/dev/null || true; fi; }
trap cleanup EXIT
if [ -z "${VRLM_PORT:-}" ]; then
  fifo=$(mktemp -u)
  mkfifo "$fifo"
  # The same PBX on the serial line and on USB: the sample site's identity and data.
  read -r -a sim_options <"$top/tools/pbxsim/data/site-options.txt"
  "$build/tools/pbxsim/pbxsim" --pty "${sim_options[@]}" --fixture "$top/tools/pbxsim/data/site-lines.txt" >"$fifo" &
  sim_pid=$!
  read -r VRLM_PORT <"$fifo"
  rm -f "$fifo"
  echo "PBX simulator on $VRLM_PORT (COM1, profile \"Simulator\", system password 1234)"
  # A USB connection reaches a simulated USB PBX on a simulated bus.
  export VRLM_USB_BUS=sim VRLM_USB_SIM_UNIT="$build/tools/pbxsim/libpbxsim_usbunit.so"
  export VRLM_USB_SIM_FIXTURE="$top/tools/pbxsim/data/site-lines.txt" VRLM_USB_SIM_OPTIONS="${sim_options[*]}"
  echo "A USB connection reaches a simulated USB PBX (system password 1234)."
fi
# The communication library loads the USB access library from the system folder.
export VRLM_SYSTEM_DIR=${VRLM_SYSTEM_DIR:-$build/usb}
export VRLM_COM1="$VRLM_PORT"
echo "Programmer codes: installer INSTALLER, user USER (View > Programmer Code changes them)."
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  # No display: a virtual X screen, and a VNC server that listens on the loopback address only
  # (Qt's own VNC platform cannot be bound to one address).
  need=()
  command -v Xvfb >/dev/null || need+=(xvfb)
  command -v x11vnc >/dev/null || need+=(x11vnc)
  if [ ${#need[@]} -gt 0 ]; then
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${need[@]}"
  fi
  port=${VRLM_VNC_PORT:-5900}
  screen=${VRLM_X_SCREEN:-:42}
  Xvfb "$screen" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  x_pid=$!
  sleep 1
  x11vnc -display "$screen" -localhost -rfbport "$port" -nopw -forever -shared -quiet >/dev/null 2>&1 &
  vnc_pid=$!
  trap 'kill $vnc_pid $x_pid 2>/dev/null || true; cleanup' EXIT
  export DISPLAY="$screen"
  echo "No display: the console runs on a virtual screen served by VNC at 127.0.0.1:$port only."
  echo "Connect with a VNC viewer on this machine (vncviewer 127.0.0.1::$port), or from another"
  echo "one through an SSH tunnel: ssh -L $port:127.0.0.1:$port $(whoami)@$(hostname)"
fi
"$console" "$@"
