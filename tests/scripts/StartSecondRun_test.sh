#!/bin/bash
# The start command run while a console runs: it starts nothing of its own (no build, no setup,
# no simulator) and hands the file it was given to the running console.
set -euo pipefail
top=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/build/console" "$work/run"
# A console that notes what it was started with.
cat >"$work/build/console/VRLMD420MainteConsole" <<NOTE
#!/bin/sh
echo "\$*" >>"$work/console.log"
NOTE
chmod +x "$work/build/console/VRLMD420MainteConsole"
export XDG_RUNTIME_DIR="$work/run" VRLM_BUILD_DIR="$work/build"
unset VRLM_PORT
# The running console holds its lock file.
lock="$work/run/VR-LMD420MainteConsole-$(id -u).lock"
exec 9>"$lock"
flock -n 9
out=$(bash "$top/scripts/start.sh" "$work/site.vzd" 2>&1)
fail() {
  echo "$1"
  echo "--- the start command said:"
  echo "$out"
  exit 1
}
[ "$(cat "$work/console.log" 2>/dev/null)" = "$work/site.vzd" ] || fail "the file did not go to the console"
case "$out" in
  *imulator* | *cmake* | *Build* | *build*) fail "it started something of its own" ;;
esac
# A second run with no file only brings the running console to the front.
: >"$work/console.log"
out=$(bash "$top/scripts/start.sh" 2>&1)
# (one start, with no arguments: one empty line)
[ "$(wc -l <"$work/console.log")" -eq 1 ] && [ -z "$(tr -d '\n' <"$work/console.log")" ] || fail "the console was not started to come to the front"
echo "ok"
