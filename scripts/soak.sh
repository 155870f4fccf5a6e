#!/usr/bin/env bash
# Runs the game for a long time and samples its resident memory, to find what grows.
#
#   scripts/soak.sh [--frames N] [--fights K] [--every S] [--only window|headless] [--bin PATH]
#   scripts/soak.sh --report-only DIR [--frames N] [--fights K]
#
# window:   SDL_VIDEODRIVER=offscreen ringside --watch --size 320x180 --fixed-step --fights 100000
#           --frames N (default 216000: an hour of game time at 1/60 s a frame), fight after
#           fight in the one world and window.
# headless: ringside --headless --watch --fights K (default 10000), a world for each fight.
# Both keep progress in memory, as watch mode does without --data-dir.
#
# Each run's VmRSS (from /proc/PID/status) is sampled every S seconds of wall time (default 2).
# Growth is a least-squares slope over the run after the warm-up (the first quarter, where
# caches and pools fill once): in fights for headless (the JSON lines written so far), fitted
# over every sample; in game time for the window (frames / 60, the frames done taken as
# proportional to wall time), fitted over the lowest sample of each minute of game time. The
# window's samples swing by some 4 MB within a fight as the software GL driver takes and gives
# back its per-frame blocks, and a fit over every sample follows where in those swings the
# samples happen to fall; a minute's lowest sample is the memory held between those swings
# (most fights last about a minute), so the fit compares like with like. The fit over every
# sample is printed too. Prints min, max and growth for each; exits 1 when the window grows
# 1 MB or more per hour of game time or headless 1 MB or more per 10,000 fights, 2 on bad
# arguments or a run that fails. KEEP=1 keeps the work folder (samples and output);
# --report-only DIR prints the figures of a kept folder again.
set -euo pipefail
cd "$(dirname "$0")/.."

frames=216000
fights=10000
every=2
only=""
kept=""
bin=build/release/app/ringside
while [ $# -gt 0 ]; do
  case "$1" in
    --frames) frames=${2:?}; shift 2 ;;
    --fights) fights=${2:?}; shift 2 ;;
    --every) every=${2:?}; shift 2 ;;
    --only) only=${2:?}; shift 2 ;;
    --bin) bin=${2:?}; shift 2 ;;
    --report-only) kept=${2:?}; shift 2 ;;
    *) echo "soak: unknown argument \"$1\"" >&2; exit 2 ;;
  esac
done
for n in "$frames" "$fights"; do
  [[ "$n" =~ ^[1-9][0-9]*$ ]] || { echo "soak: --frames and --fights need whole numbers" >&2; exit 2; }
done
[[ "$every" =~ ^[0-9]+(\.[0-9]+)?$ ]] || { echo "soak: --every needs seconds" >&2; exit 2; }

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

# report NAME SAMPLES UNIT-LABEL X-COLUMN TOTAL LIMIT-kB PER BUCKET
# X-COLUMN "wall" scales wall time to frames by TOTAL/WALL-END; "lines" uses the output lines.
# BUCKET > 0: the fit goes over the lowest sample of each BUCKET units of x (whole buckets
# after the warm-up); 0: over every sample.
report() {
  local name=$1 file=$2 label=$3 column=$4 total=$5 limit=$6 per=$7 bucket=$8
  awk -v name="$name" -v label="$label" -v column="$column" -v total="$total" -v limit="$limit" -v per="$per" \
      -v bucket="$bucket" '
    function fit(k, xs, ys,   i, sx, sy, sxx, sxy, d) {
      for (i = 1; i <= k; ++i) { sx += xs[i]; sy += ys[i]; sxx += xs[i] * xs[i]; sxy += xs[i] * ys[i] }
      d = k * sxx - sx * sx
      return d > 0 ? (k * sxy - sx * sy) / d : 0
    }
    { t[NR] = $1; rss[NR] = $2; lines[NR] = $3; n = NR }
    END {
      if (n < 4) { printf "%s: only %d samples; run longer or sample more often\n", name, n; exit 2 }
      lo = hi = rss[1]
      for (i = 1; i <= n; ++i) { if (rss[i] < lo) lo = rss[i]; if (rss[i] > hi) hi = rss[i] }
      for (i = 1; i <= n; ++i) x[i] = column == "wall" ? t[i] * total / t[n] : lines[i]
      first = int(n / 4) + 1
      for (i = first; i <= n; ++i) { m++; ax[m] = x[i]; ay[m] = rss[i] }
      all = fit(m, ax, ay) * per
      unit = column == "wall" ? "frames" : "fights"
      printf "%s: %d samples over %.0f s; RSS min %.1f MB, max %.1f MB, after warm-up %.1f -> %.1f MB\n",
             name, n, t[n], lo / 1024, hi / 1024, rss[first] / 1024, rss[n] / 1024
      growth = all
      if (bucket > 0) {
        from = int(x[first] / bucket) + 1  # the first whole bucket after the warm-up
        for (i = first; i <= n; ++i) {
          b = x[i] > 0 ? int((x[i] - 1) / bucket) : 0
          if (b < from || b >= int(total / bucket)) continue  # whole buckets only
          if (!(b in low) || rss[i] < low[b]) { low[b] = rss[i]; at[b] = x[i] }
          if (b > last) last = b
        }
        k = 0
        for (b = from; b <= last; ++b) if (b in low) { k++; bx[k] = at[b]; by[k] = low[b] }
        if (k < 3) { printf "%s: only %d whole buckets after the warm-up; run longer\n", name, k; exit 2 }
        growth = fit(k, bx, by) * per
        printf "%s: lowest of each %d %s after warm-up: first %.1f MB, last %.1f MB, min %.1f MB\n",
               name, bucket, unit, by[1] / 1024, by[k] / 1024, minOf(k, by) / 1024
        printf "%s: growth %.3f MB per %s (fitted over the lowest of %d buckets, %.0f to %.0f %s; limit %.1f MB)\n",
               name, growth / 1024, label, k, bx[1], bx[k], unit, limit / 1024
        printf "%s: fitted over every sample instead: %.3f MB per %s\n", name, all / 1024, label
      } else {
        printf "%s: growth %.3f MB per %s (fitted over %.0f to %.0f %s; limit %.1f MB)\n",
               name, growth / 1024, label, x[first], x[n], unit, limit / 1024
      }
      if (column == "lines") printf "%s: growth %.1f kB per 1,000 fights\n", name, growth / per * 1000
      exit growth < limit ? 0 : 1
    }
    function minOf(k, ys,   i, v) { v = ys[1]; for (i = 2; i <= k; ++i) if (ys[i] < v) v = ys[i]; return v }' "$file"
}

status=0
if [ -n "$kept" ]; then
  # The figures of a kept work folder, as the run that kept it printed them.
  [ -d "$kept" ] || { echo "soak: $kept is no folder" >&2; exit 2; }
  if [ -s "$kept/window.samples" ]; then
    report window "$kept/window.samples" "hour of game time" wall "$frames" 1024 216000 3600 || status=1
  fi
  if [ -s "$kept/headless.samples" ]; then
    report headless "$kept/headless.samples" "10,000 fights" lines "$fights" 1024 10000 0 || status=1
  fi
  exit $status
fi
[ -x "$bin" ] || { echo "soak: $bin is not built" >&2; exit 2; }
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
  # Frames per hour of game time: 216000; per minute: 3600.
  report window "$work/window.samples" "hour of game time" wall "$frames" 1024 216000 3600 || status=1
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
  report headless "$work/headless.samples" "10,000 fights" lines "$fights" 1024 10000 0 || status=1
fi
exit $status
