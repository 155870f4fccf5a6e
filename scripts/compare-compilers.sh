#!/usr/bin/env bash
# Builds the game with several configure presets and checks that they all watch the same
# fights and build the same crowd.
#
#   scripts/compare-compilers.sh [--seeds N] [--no-crowd] [PRESET...]
#
# PRESETs default to "release debug clang clang-debug"; the first is the one the others are
# held to. For every seed 1..N (default 50) each build's `ringside --headless --watch --seed S`
# must print exactly what the first build prints. Unless --no-crowd, each build also renders
# `--watch --seed 3 --frames 1200 --size 640x360` offscreen and the screenshots must agree
# pixel for pixel. Exits 0 when everything agrees, 1 on any difference (each one shown), 2 on
# bad arguments. JOBS (default 8) sets the build's and the runs' parallelism; the outputs stay
# in OUT (default a fresh folder under /tmp, printed).
set -euo pipefail
cd "$(dirname "$0")/.."

seeds=50
crowd=1
presets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --seeds) [[ "${2:-}" =~ ^[1-9][0-9]*$ ]] || { echo "compare-compilers: --seeds needs a whole number" >&2; exit 2; }
             seeds=$2; shift 2 ;;
    --no-crowd) crowd=0; shift ;;
    -*) echo "usage: scripts/compare-compilers.sh [--seeds N] [--no-crowd] [PRESET...]" >&2; exit 2 ;;
    *) presets+=("$1"); shift ;;
  esac
done
[ ${#presets[@]} -gt 0 ] || presets=(release debug clang clang-debug)
jobs=${JOBS:-8}
out=${OUT:-$(mktemp -d /tmp/ringside-compare.XXXXXX)}
mkdir -p "$out"
echo "compare-compilers: ${presets[*]}, seeds 1..$seeds, outputs in $out"

export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}

for p in "${presets[@]}"; do
  cmake --preset "$p" >"$out/$p.configure.log" || { cat "$out/$p.configure.log"; exit 1; }
  cmake --build --preset "$p" -j"$jobs" --target ringside >"$out/$p.build.log" || { tail -50 "$out/$p.build.log"; exit 1; }
done

failed=0
ref=${presets[0]}
for p in "${presets[@]}"; do
  bin="build/$p/app/ringside"
  [ -x "$bin" ] || { echo "compare-compilers: $bin is missing (the preset's binaryDir must be build/$p)" >&2; exit 1; }
  mkdir -p "$out/$p"
  seq 1 "$seeds" | xargs -P "$jobs" -I{} sh -c '"$1" --headless --watch --seed "$2" >"$3/w$2.json" 2>"$3/w$2.err" ||
    { echo "$1 failed on seed $2:"; cat "$3/w$2.err"; exit 255; }' _ "$bin" {} "$out/$p"
  if [ "$p" != "$ref" ]; then
    for s in $(seq 1 "$seeds"); do
      if ! cmp -s "$out/$ref/w$s.json" "$out/$p/w$s.json"; then
        echo "seed $s: $p watches another fight than $ref"
        diff "$out/$ref/w$s.json" "$out/$p/w$s.json" || true
        failed=1
      fi
    done
  fi
  if [ "$crowd" = 1 ]; then
    # A sanitizer build's leak check would blame the GL driver's memory kept past exit (the
    # tests suppress that); the leak check belongs to the tests, the pixels to this run.
    ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0" \
      "$bin" --watch --seed 3 --frames 1200 --size 640x360 --screenshot "$out/$p/crowd.png" 2>"$out/$p/crowd.err" ||
      { echo "$p could not render:"; cat "$out/$p/crowd.err"; exit 1; }
    if [ "$p" != "$ref" ] && ! python3 scripts/png_pixels_differ.py "$out/$ref/crowd.png" "$out/$p/crowd.png" >"$out/$p/crowd.cmp"; then
      echo "crowd: $p draws another picture than $ref ($(cat "$out/$p/crowd.cmp"))"
      failed=1
    fi
  fi
done

if [ "$failed" = 0 ]; then
  echo "compare-compilers: ${presets[*]} agree on seeds 1..$seeds$([ "$crowd" = 1 ] && echo " and the crowd")"
fi
exit "$failed"
