#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, address and undefined-behaviour sanitizers) into
# build-fuzz/ (or $VRLM_FUZZ_BUILD_DIR) and runs each for a short, bounded time over its kept
# corpus in fuzz/corpus/<target>/. Fails when any target crashes, hangs, leaks or runs out of
# memory; what it found is kept in build-fuzz/fuzz-findings/ (a reproducer per finding and the
# run's log). New inputs go to a scratch copy, never into the kept corpus.
#   scripts/fuzz.sh [target ...]        all targets when none is named
#   VRLM_FUZZ_TIME=20   seconds per target      VRLM_FUZZ_JOBS=4   targets run side by side
#   VRLM_JOBS=<nproc>   build jobs              VRLM_FUZZ_SKIP="t1 t2"  targets not run
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${VRLM_FUZZ_BUILD_DIR:-$top/build-fuzz}
seconds=${VRLM_FUZZ_TIME:-20}
parallel=${VRLM_FUZZ_JOBS:-4}
jobs=${VRLM_JOBS:-$(nproc)}

bash "$top/scripts/deps.sh"
pkgs=(clang libclang-rt-dev)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Clang warns where gcc does not; the gcc builds hold the warnings, this one looks for faults.
CC=clang CXX=clang++ cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVRLM_FUZZ=ON -DVRLM_GUI=OFF -DVRLM_WERROR=OFF >/dev/null
cmake --build "$build" -j "$jobs" --target vrlm_fuzzers

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for bin in "$build"/fuzz/fuzz_*; do
    t=$(basename "$bin")
    [ -x "$bin" ] && [[ " ${VRLM_FUZZ_SKIP:-} " != *" $t "* ]] && targets+=("$t")
  done
fi

findings="$build/fuzz-findings"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
rm -rf "$findings"
mkdir -p "$findings"
export ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=0"
export UBSAN_OPTIONS="print_stacktrace=1"

run_one() {
  local t=$1 bin="$build/fuzz/$1" kept="$top/fuzz/corpus/$1"
  mkdir -p "$scratch/$t" "$kept"
  if "$bin" "$scratch/$t" "$kept" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=1024 \
      -malloc_limit_mb=1024 -seed=1 -print_final_stats=1 -artifact_prefix="$findings/$t-" \
      >"$findings/$t.log" 2>&1; then
    echo "fuzz: $t ok ($(ls "$scratch/$t" | wc -l) new inputs)"
    rm -f "$findings/$t.log"
  else
    echo "fuzz: $t FAILED (log: $findings/$t.log)"
    # The report from its first line (the target's own message or the sanitizer's) on.
    awk '/^(==[0-9]+==|item |a |text |.*runtime error)/ { on = 1 } on && n++ < 25' "$findings/$t.log" | sed 's/^/  /'
    ls "$findings/$t-"* 2>/dev/null | sed "s|^|  reproducer: $build/fuzz/$t |"
    return 1
  fi
}
export -f run_one
export build top scratch findings seconds

failed=0
printf '%s\n' "${targets[@]}" | xargs -P "$parallel" -I{} bash -c 'run_one "$1"' _ {} || failed=1
if [ "$failed" -ne 0 ]; then
  echo "fuzz: findings in $findings"
  exit 1
fi
echo "fuzz: ${#targets[@]} targets ran ${seconds}s each without a finding"
