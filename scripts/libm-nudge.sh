#!/usr/bin/env bash
# Checks that the watched fights take nothing from the C library's maths functions: each seed's
# fights must print the same bytes when every sinf, acosf, atan2f, expf... (and the double ones)
# returns its result moved toward zero by a few ulps, as another C library might round it.
#
#   scripts/libm-nudge.sh [--seeds N] [--ulps U] [BUILD_DIR]
#
# BUILD_DIR (default build/release) must hold app/ringside and tests/tools/libm_nudge.so, the
# stand-in library that a build with the tests makes. For every seed 1..N (default 50),
# `ringside --headless --watch --seed S --fights 3` runs plainly and under LD_PRELOAD with
# LIBM_NUDGE_ULPS=U (default 1). Exits 0 when every seed agrees, 1 on any difference (each one
# shown), 2 on bad arguments. JOBS (default 4) runs that many seeds at once.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() { echo "usage: scripts/libm-nudge.sh [--seeds N] [--ulps U] [BUILD_DIR]" >&2; exit 2; }
seeds=50
ulps=1
dir=build/release
while [ $# -gt 0 ]; do
  case "$1" in
    --seeds) [[ "${2:-}" =~ ^[1-9][0-9]*$ ]] || usage; seeds=$2; shift 2 ;;
    --ulps) [[ "${2:-}" =~ ^[1-9][0-9]*$ ]] || usage; ulps=$2; shift 2 ;;
    -*) usage ;;
    *) dir=$1; shift ;;
  esac
done
bin="$dir/app/ringside"
shim="$dir/tests/tools/libm_nudge.so"
for f in "$bin" "$shim"; do
  [ -e "$f" ] || { echo "libm-nudge: $f is missing; build $dir with its tests first" >&2; exit 1; }
done
shim=$(realpath "$shim")
out=$(mktemp -d /tmp/ringside-libm-nudge.XXXXXX)
trap 'rm -rf "$out"' EXIT

# A sanitizer build wants its runtime first among the libraries; the stand-in only replaces
# maths functions, which the sanitizers leave alone.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
export SDL_AUDIODRIVER=dummy
seq 1 "$seeds" | xargs -P "${JOBS:-4}" -I{} sh -c '
  "$1" --headless --watch --seed "$2" --fights 3 >"$3/plain$2.json" 2>"$3/plain$2.err" &&
  LD_PRELOAD="$4" LIBM_NUDGE_ULPS="$5" "$1" --headless --watch --seed "$2" --fights 3 \
    >"$3/nudged$2.json" 2>"$3/nudged$2.err" ||
    { echo "$1 failed on seed $2:"; cat "$3/plain$2.err" "$3/nudged$2.err" 2>/dev/null; exit 255; }' \
  _ "$bin" {} "$out" "$shim" "$ulps"

unit=ulps
[ "$ulps" = 1 ] && unit=ulp
failed=0
for s in $(seq 1 "$seeds"); do
  if ! cmp -s "$out/plain$s.json" "$out/nudged$s.json"; then
    echo "seed $s: the fights change when the C library's maths moves by $ulps $unit"
    diff "$out/plain$s.json" "$out/nudged$s.json" || true
    failed=1
  fi
done
[ "$failed" = 0 ] && echo "libm-nudge: seeds 1..$seeds watch the same fights with the C library's maths $ulps $unit off"
exit "$failed"
