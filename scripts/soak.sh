#!/usr/bin/env bash
# Runs the game for a long time and samples its resident memory, to find what grows.
#
#   scripts/soak.sh [--frames N] [--fights K] [--every S] [--only window|headless] [--bin PATH]
#
# window:   SDL_VIDEODRIVER=offscreen ringside --watch --size 320x180 --fixed-step --fights 100000
#           --frames N (default 216000: an hour of game time at 1/60 s a frame), fight after
#           fight in the one world and window.
# headless: ringside --headless --watch --fights K (default 10000), a world for each fight.
# Both keep progress in memory, as watch mode does without --data-dir.
#
# Each run's VmRSS (from /proc/PID/status) is sampled every S seconds of wall time (default 2).
# Growth is the least-squares slope of the samples after the warm-up (the first quarter of the
# run, where caches and pools fill once), in game time for the window (frames / 60, the frames
# done taken as proportional to wall time) and in fights for headless (the JSON lines written
# so far). Prints min, max and growth for each; exits 1 when the window grows 1 MB or more per
# hour of game time or headless 1 MB or more per 10,000 fights, 2 on bad arguments or a run
# that fails. KEEP=1 keeps the work folder (samples and output).
set -euo pipefail
cd "$(dirname "$0")/.."

frames=216000
fights=10000
every=2
only=""
bin=build/release/app/ringside
while [ $# -gt 0 ]; do
  case "$1" in
    --frames) frames=${2:?}; shift 2 ;;
    --fights) fights=${2:?}; shift 2 ;;
    --every) every=${2:?}; shift 2 ;;
    --only) only=${2:?}; shift 2 ;;
    --bin) bin=${2:?}; shift 2 ;;
    *) echo "soak: unknown argument \"$1\"" >&2; exit 2 ;;
  esac
done
for n in "$frames" "$fights"; do
  [[ "$n" =~ ^[1-9][0-9]*$ ]] || { echo "soak: --frames and --fights need whole numbers" >&2; exit 2; }
done
[[ "$every" =~ ^[0-9]+(\.[0-9]+)?$ ]] || { echo "soak: --every needs seconds" >&2; exit 2; }
[ -x "$bin" ] || { echo "soak: $bin is not built" >&2; exit 2; }

work=$(mktemp -d /tmp/soak.XXXXXX)
if [ "${KEEP:-0}" = 1 ]; then echo "soak: work folder $work"; else trap 'rm -rf "$work"' EXIT; fi

# sample PID FILE OUT: "wall-seconds rss-kB lines-in-OUT" every $every seconds until PID ends.
sample() {
  local pid=$1 file=$2 out=$3 start rss
  start=$(date +%s.%N)
  while kill -0 "$pid" 2>/dev/null; do
    rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status" 2>/dev/null || true)
    [ -n "$rss" ] && echo "$(echo "$(date +%s.%N) - $start" | bc) $rss $(wc -l <"$out")" >>"$file"
    sleep "$every"
  done
}

# report NAME SAMPLES UNIT-LABEL UNITS-PER-SAMPLE-COLUMN LIMIT-kB PER
# column: "wall" scales wall time to units by TOTAL/WALL-END; "lines" uses the output lines.
report() {
  local name=$1 file=$2 label=$3 column=$4 total=$5 limit=$6 per=$7
  awk -v name="$name" -v label="$label" -v column="$column" -v total="$total" -v limit="$limit" -v per="$per" '
    { t[NR] = $1; rss[NR] = $2; lines[NR] = $3; n = NR }
    END {
      if (n < 4) { printf "%s: only %d samples; run longer or sample more often\n", name, n; exit 2 }
      lo = hi = rss[1]
      for (i = 1; i <= n; ++i) { if (rss[i] < lo) lo = rss[i]; if (rss[i] > hi) hi = rss[i] }
      for (i = 1; i <= n; ++i) x[i] = column == "wall" ? t[i] * total / t[n] : lines[i]
      first = int(n / 4) + 1
      for (i = first; i <= n; ++i) { m++; sx += x[i]; sy += rss[i]; sxx += x[i] * x[i]; sxy += x[i] * rss[i] }
      d = m * sxx - sx * sx
      slope = d > 0 ? (m * sxy - sx * sy) / d : 0
      growth = slope * per
      printf "%s: %d samples over %.0f s; RSS min %.1f MB, max %.1f MB, after warm-up %.1f -> %.1f MB\n",
             name, n, t[n], lo / 1024, hi / 1024, rss[first] / 1024, rss[n] / 1024
      printf "%s: growth %.3f MB per %s (fitted over %.0f to %.0f %s; limit %.1f MB)\n",
             name, growth / 1024, label, x[first], x[n], column == "wall" ? "frames" : "fights", limit / 1024
      if (column == "lines") printf "%s: growth %.1f kB per 1,000 fights\n", name, slope * 1000
      exit growth < limit ? 0 : 1
    }' "$file"
}

status=0
if [ "$only" != headless ]; then
  echo "soak: window, $frames frames at 320x180 ($(awk -v f="$frames" 'BEGIN { printf "%.2f", f / 216000 }') h of game time)"
  : >"$work/window.samples"; : >"$work/window.out"
  start=$(date +%s)
  SDL_VIDEODRIVER=offscreen "$bin" --watch --seed 1 --size 320x180 --fixed-step --fights 100000 \
    --frames "$frames" >"$work/window.out" 2>"$work/window.err" &
  pid=$!
  sample "$pid" "$work/window.samples" "$work/window.out"
  wait "$pid" || { echo "soak: the window run failed:"; tail -5 "$work/window.err"; exit 2; }
  wall=$(( $(date +%s) - start ))
  echo "soak: window ran $frames frames in $wall s ($(( frames / (wall > 0 ? wall : 1) )) frames/s)"
  # Frames per hour of game time: 216000.
  report window "$work/window.samples" "hour of game time" wall "$frames" 1024 216000 || status=1
fi
if [ "$only" != window ]; then
  echo "soak: headless, $fights fights"
  : >"$work/headless.samples"; : >"$work/headless.out"
  start=$(date +%s)
  "$bin" --headless --watch --seed 1 --fights "$fights" >"$work/headless.out" 2>"$work/headless.err" &
  pid=$!
  sample "$pid" "$work/headless.samples" "$work/headless.out"
  wait "$pid" || { echo "soak: the headless run failed:"; tail -5 "$work/headless.err"; exit 2; }
  echo "soak: headless ran $(wc -l <"$work/headless.out") fights in $(( $(date +%s) - start )) s"
  report headless "$work/headless.samples" "10,000 fights" lines "$fights" 1024 10000 || status=1
fi
exit $status
