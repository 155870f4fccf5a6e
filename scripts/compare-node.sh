#!/usr/bin/env bash
# Checks that the web build watches the same fights as the native one: for every seed 1..N
# (default 50) `ringside --headless --watch --seed S --fights K` (K default 1) must print
# byte for byte the same JSON natively and under node, and the time each took is printed.
#
#   scripts/compare-node.sh [--seeds N] [--fights K] [NATIVE_PRESET]
#
# NATIVE_PRESET (default release) is built with the web preset (run scripts/setup-web.sh once
# before). Exits 0 when every seed agrees, 1 on any difference (each one shown), 2 on bad
# arguments. JOBS (default 4) sets the builds' and the runs' parallelism; the outputs stay in
# OUT (default a fresh folder under /tmp, printed).
set -euo pipefail
cd "$(dirname "$0")/.."

seeds=50
fights=1
native=release
while [ $# -gt 0 ]; do
  case "$1" in
    --seeds|--fights)
      [[ "${2:-}" =~ ^[1-9][0-9]*$ ]] || { echo "compare-node: $1 needs a whole number" >&2; exit 2; }
      [ "$1" = --seeds ] && seeds=$2 || fights=$2
      shift 2 ;;
    -*) echo "usage: scripts/compare-node.sh [--seeds N] [--fights K] [NATIVE_PRESET]" >&2; exit 2 ;;
    *) native=$1; shift ;;
  esac
done
jobs=${JOBS:-4}
out=${OUT:-$(mktemp -d /tmp/ringside-node.XXXXXX)}
mkdir -p "$out/native" "$out/node"
echo "compare-node: $native against web under node, seeds 1..$seeds, $fights fight(s) each, outputs in $out"

for p in "$native" web; do
  cmake --preset "$p" >"$out/$p.configure.log" || { cat "$out/$p.configure.log"; exit 1; }
  cmake --build --preset "$p" -j"$jobs" --target ringside >"$out/$p.build.log" || { tail -50 "$out/$p.build.log"; exit 1; }
done

# Runs every seed with the program "$@", into folder $1's w<seed>.json; prints the seconds.
run_all() {
  local dir=$1
  shift
  local start end
  start=$(date +%s.%N)
  seq 1 "$seeds" | xargs -P "$jobs" -I{} sh -c 'dir=$1; seed=$2; fights=$3; shift 3
    "$@" --headless --watch --seed "$seed" --fights "$fights" >"$dir/w$seed.json" 2>"$dir/w$seed.err" ||
    { echo "failed on seed $seed:"; cat "$dir/w$seed.err"; exit 255; }' _ "$dir" {} "$fights" "$@"
  end=$(date +%s.%N)
  echo "$end - $start" | bc
}

native_s=$(run_all "$out/native" "build/$native/app/ringside")
node_s=$(run_all "$out/node" node build/web/app/ringside.js)

failed=0
for s in $(seq 1 "$seeds"); do
  if ! cmp -s "$out/native/w$s.json" "$out/node/w$s.json"; then
    echo "seed $s: node watches another fight than $native"
    diff "$out/native/w$s.json" "$out/node/w$s.json" || true
    failed=1
  fi
done
printf 'compare-node: %s took %.2f s, node %.2f s (%.2fx)\n' "$native" "$native_s" "$node_s" \
  "$(echo "$node_s / $native_s" | bc -l)"
if [ $failed = 0 ]; then
  echo "compare-node: all $seeds seeds agree"
else
  echo "compare-node: some seeds differ (the simulation's maths must not come from the C library)"
fi
exit $failed
