#!/usr/bin/env bash
# Kills headless fights with SIGKILL while they save progress, and checks that no kill loses
# or breaks it.
#
#   scripts/kill-saves.sh [N] [--seed R] [--bin PATH]
#
# N rounds (default 100). Each round gives a data folder an old progress file that watching
# rewrites as it starts (a practice flag it clears, ratings it resets for the chosen fighter)
# and again after a win, runs `ringside --headless --watch --fights 1 --data-dir D --seed S`
# and kills it: half the rounds at a random moment from start-up to the fight's end (timed once untraced), the other
# half at one instant of a save, stopped by strace as it enters the system call (writing the
# temporary file, syncing it, renaming it over the old file, syncing the folder). After the
# kill the folder must hold exactly the old progress or one that the same run, left alone,
# saves, with nothing set aside as unreadable; then a fresh start on that folder must run
# without a complaint and leave no temporary file. R seeds the rounds (default 1); PATH
# defaults to build/release/app/ringside; KEEP=1 keeps the work folder. Prints a tally; exits
# 0 when every round held, 1 otherwise, 2 on bad arguments.
set -euo pipefail
cd "$(dirname "$0")/.."

rounds=100
RANDOM=1
bin=build/release/app/ringside
while [ $# -gt 0 ]; do
  case "$1" in
    --seed) [[ "${2:-}" =~ ^[0-9]+$ ]] || { echo "kill-saves: --seed needs a whole number" >&2; exit 2; }
            RANDOM=$2; shift 2 ;;
    --bin) bin=${2:?}; shift 2 ;;
    [1-9]*) [[ "$1" =~ ^[1-9][0-9]*$ ]] || { echo "kill-saves: N must be a whole number" >&2; exit 2; }
            rounds=$1; shift ;;
    *) echo "usage: scripts/kill-saves.sh [N] [--seed R] [--bin PATH]" >&2; exit 2 ;;
  esac
done
[ -x "$bin" ] || { echo "kill-saves: $bin is missing; build it first (cmake --build --preset release)" >&2; exit 1; }
command -v strace >/dev/null || { echo "kill-saves: strace is missing (scripts/setup.sh installs it)" >&2; exit 1; }
export SDL_AUDIODRIVER=dummy

work=$(mktemp -d /tmp/ringside-kills.XXXXXX)
[ -n "${KEEP:-}" ] || trap 'rm -rf "$work"' EXIT

# The old progress for fighter p: a practice flag and ratings that starting a fight rewrites.
old_progress() {
  printf '{"version": 1, "ints": {"Coins": %d, "Level": %d, "Player": %d, "Pratice": 1},
 "reals": {"Specifacations1": 1.5, "Specifacations2": 2.5, "Specifacations3": 3.5, "Specifacations4": 4.5}}\n' \
    $((100 + 37 * $1)) $(($1 % 4)) "$1"
}

# Every progress file the run of fighter p and seed s saves when nobody kills it, in order,
# as ref/p-s/0 (the old one), 1, 2...: strace shows the bytes written to the temporary file.
reference() {
  local ref="$work/ref/$1-$2" d="$work/ref/$1-$2/data" k=1 line
  [ -d "$ref" ] && return 0
  mkdir -p "$d"
  old_progress "$1" >"$ref/0"
  cp "$ref/0" "$d/prefs.json"
  strace -qq -xx -s 1048576 -o "$ref/trace" -P "$d/prefs.json.tmp" -e trace=write \
    "$bin" --headless --watch --fights 1 --data-dir "$d" --seed "$2" >/dev/null 2>&1
  while IFS= read -r line; do
    printf '%b' "$line" >"$ref/$k"
    k=$((k + 1))
  done < <(sed -n 's/^write([0-9]*, "\(.*\)", [0-9]*) = [0-9]*$/\1/p' "$ref/trace")
  [ "$k" -gt 1 ] && cmp -s "$ref/$((k - 1))" "$d/prefs.json" ||
    { echo "kill-saves: watching fighter $1 with seed $2 saves nothing the trace shows" >&2; exit 1; }
  # How long the run takes untraced, in ms, so that a random moment falls inside it.
  local t0 t1
  rm -rf "$d" && mkdir -p "$d" && cp "$ref/0" "$d/prefs.json"
  t0=$(date +%s%N)
  "$bin" --headless --watch --fights 1 --data-dir "$d" --seed "$2" >/dev/null 2>&1
  t1=$(date +%s%N)
  echo $(((t1 - t0) / 1000000 + 1)) >"$ref/ms"
}

# Whether file is one of the reference's progress files.
saved_by() {
  local f
  for f in "$2"/[0-9]*; do cmp -s "$1" "$f" && return 0; done
  return 1
}

# strace with these arguments and no output, waited for with the shell's notice of its death
# ("Killed") sent nowhere. Returns its status.
quietly() {
  "$1" -qq -o /dev/null "${@:2}" >/dev/null 2>&1 &
  wait $! 2>/dev/null
}

# Where a round is killed: a random moment, or the entry of one system call of the save.
points=("moment" "write" "fsync-file" "rename" "fsync-folder")
declare -A tried=() killed=()
failures=0
for round in $(seq 1 "$rounds"); do
  p=$((RANDOM % 15))
  seed=$((RANDOM % 6 + 1))
  if ((RANDOM % 2)); then point=moment; else point=${points[1 + RANDOM % 4]}; fi
  reference "$p" "$seed"
  ref="$work/ref/$p-$seed"
  dir="$work/round"
  rm -rf "$dir"
  mkdir -p "$dir"
  cp "$ref/0" "$dir/prefs.json"
  run=("$bin" --headless --watch --fights 1 --data-dir "$dir" --seed "$seed")
  tmp="$dir/prefs.json.tmp"
  status=0
  case $point in
    moment)
      "${run[@]}" >/dev/null 2>&1 &
      pid=$!
      ms=$(($(cat "$ref/ms") * (RANDOM % 1000) / 1000))
      sleep "$((ms / 1000)).$(printf '%03d' $((ms % 1000)))"
      kill -KILL "$pid" 2>/dev/null || true
      wait "$pid" 2>/dev/null || status=$? ;;
    write) quietly strace -P "$tmp" -e trace=write -e inject=write:signal=KILL "${run[@]}" || status=$? ;;
    fsync-file) quietly strace -P "$tmp" -e trace=fsync -e inject=fsync:signal=KILL "${run[@]}" || status=$? ;;
    rename) quietly strace -e trace=rename,renameat,renameat2 -e inject=rename,renameat,renameat2:signal=KILL "${run[@]}" ||
              status=$? ;;
    fsync-folder) quietly strace -e trace=fsync -e inject=fsync:signal=KILL:when=2 "${run[@]}" || status=$? ;;
  esac
  tried[$point]=$((${tried[$point]:-0} + 1))
  # A random moment may fall after the run has ended: a round all the same, but not a kill.
  [ "$status" = 137 ] && killed[$point]=$((${killed[$point]:-0} + 1))

  problem=""
  if compgen -G "$dir/*corrupt*" >/dev/null; then
    problem="a file was set aside as unreadable"
  elif [ ! -f "$dir/prefs.json" ]; then
    problem="the progress file is gone"
  elif ! saved_by "$dir/prefs.json" "$ref"; then
    problem="the progress file is neither the old one nor one the run saves: $(head -c 300 "$dir/prefs.json")"
  elif ! err=$("${run[@]}" 2>&1 >/dev/null); then
    problem="the next start failed: $err"
  elif [ -n "$(echo "$err" | grep -v '^ringside: seed ')" ]; then
    problem="the next start complained: $err"
  elif [ -e "$tmp" ]; then
    problem="the next start left the temporary file"
  elif compgen -G "$dir/*corrupt*" >/dev/null || ! grep -q "\"Player\": $p,\$" "$dir/prefs.json"; then
    problem="the next start did not read the progress back: $(head -c 300 "$dir/prefs.json")"
  fi
  if [ -n "$problem" ]; then
    failures=$((failures + 1))
    echo "round $round (fighter $p, seed $seed, killed at $point, status $status): $problem"
  fi
done

summary=""
for point in "${points[@]}"; do summary+="; $point ${tried[$point]:-0} (${killed[$point]:-0} killed)"; done
echo "kill-saves: $((rounds - failures)) of $rounds rounds held$summary"
[ "$failures" = 0 ]
