#!/usr/bin/env bash
# Fuzzes every loader with libFuzzer for a while and says what each run found.
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]
#
# Builds the fuzz preset (clang, address and undefined-behaviour sanitizers) and runs each
# target (default: all of prefs skeleton clip controller bindings options replay) for SECONDS
# (default 60) on its corpus fuzz/corpus/TARGET. Inputs libFuzzer finds go to a scratch
# folder (WORK, default a new temporary one, kept), never into the repo; a crash, leak, hang
# (10 s on one input) or sanitizer report is written there as crash-*, leak-* or timeout-*.
# Copy such an input into the target's corpus once its fault is fixed, so that the replay
# tests keep it. Prints one line per target: executions, corpus size, coverage and the
# findings. Exits 0 when no target found anything, 1 otherwise.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
[[ $seconds =~ ^[0-9]+$ && $seconds -gt 0 ]] || { echo "usage: $0 [SECONDS] [TARGET...]" >&2; exit 2; }
shift || true
targets=("$@")
[[ ${#targets[@]} -gt 0 ]] || targets=(prefs skeleton clip controller bindings options replay)

# Targets added to the default list since: each on its own line.
[[ $# -gt 0 ]] || targets+=(settings)
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"${JOBS:-8}" --target "${targets[@]/#/fuzz_}" >/dev/null

work=${WORK:-$(mktemp -d -t ringside-fuzz-XXXXXX)}
mkdir -p "$work"
export RINGSIDE_ASSETS=$PWD/assets
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# The stores' targets save through a folder sync on every input; in a memory file system that
# costs nothing, and the run gets many times the executions.
[[ -n ${TMPDIR:-} || ! -d /dev/shm ]] || export TMPDIR=/dev/shm
status=0
for t in "${targets[@]}"; do
  mkdir -p "$work/$t/new" "$work/$t/found"
  log=$work/$t/log.txt
  # The first folder is the one libFuzzer adds to; the repo's corpus is only read.
  set +e
  "build/fuzz/fuzz/fuzz_$t" "$work/$t/new" "fuzz/corpus/$t" -max_total_time="$seconds" -timeout=10 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$work/$t/found/" >"$log" 2>&1
  rc=$?
  set -e
  execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo '?')
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*' || echo '?')
  corpus=$(find "$work/$t/new" -type f | wc -l)
  found=$(find "$work/$t/found" -type f | wc -l)
  line=$(printf '%-11s %10s executions  coverage %5s  %5d new inputs  %d findings' "$t" "$execs" "$cov" "$corpus" "$found")
  if [[ $rc -ne 0 || $found -gt 0 ]]; then
    status=1
    line+="  (exit $rc; see $log)"
    grep -m3 -E 'ERROR|runtime error|SUMMARY|deadly|Timeout' "$log" | sed 's/^/    /' || true
  fi
  echo "$line"
done
echo "=== fuzzed ${seconds} s a target; work in $work"
exit $status
