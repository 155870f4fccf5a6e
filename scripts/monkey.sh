#!/usr/bin/env bash
# Plays the game headless with seeded random input and checks that it survives it.
#
#   scripts/monkey.sh [EVENTS] [SEED] [--bin PATH]
#
# Runs ringside --headless --monkey EVENTS --seed SEED (defaults 1000000 and 1) with the
# sanitizer build (build/debug-asan, as CI makes it) unless --bin names another program. The
# run makes its own data folder and removes it when it passes. Prints the run's summary line,
# the events per screen, and the wall time. Exits 1 when the run fails (a crash, a sanitizer
# report, a hang, progress out of its rules: the program's stderr says the seed and event) or
# when a screen the game has was never reached, 2 on bad arguments.
set -euo pipefail
cd "$(dirname "$0")/.."

events=1000000
seed=1
bin=build/debug-asan/app/ringside
positional=()
while [ $# -gt 0 ]; do
  case "$1" in
    --bin) bin=${2:?}; shift 2 ;;
    -*) echo "monkey: unknown option \"$1\"" >&2; exit 2 ;;
    *) positional+=("$1"); shift ;;
  esac
done
[ ${#positional[@]} -le 2 ] || { echo "monkey: at most EVENTS and SEED" >&2; exit 2; }
[ ${#positional[@]} -ge 1 ] && events=${positional[0]}
[ ${#positional[@]} -ge 2 ] && seed=${positional[1]}
[[ "$events" =~ ^[1-9][0-9]*$ ]] || { echo "monkey: EVENTS needs a whole number above 0" >&2; exit 2; }
[[ "$seed" =~ ^[0-9]+$ ]] || { echo "monkey: SEED needs a whole number" >&2; exit 2; }
[ -x "$bin" ] || { echo "monkey: $bin is not built" >&2; exit 2; }

out=$(mktemp /tmp/monkey.XXXXXX)
trap 'rm -f "$out"' EXIT
echo "monkey: $events events, seed $seed, $bin"
start=$(date +%s)
status=0
"$bin" --headless --monkey "$events" --seed "$seed" >"$out" || status=$?
wall=$(( $(date +%s) - start ))
cat "$out"
summary_ok=0
python3 - "$out" <<'PY' || summary_ok=1
import json, sys
lines = open(sys.argv[1]).read().split("\n")
summary = json.loads(lines[0]) if lines and lines[0] else None
if summary is None:
    print("monkey: no summary line"); sys.exit(1)
for name, s in summary["screens"].items():
    print(f"monkey: {name:>10}: entered {s['entered']:>7}, {s['events']:>9} events")
print(f"monkey: {summary['games']} games, {summary['fights']} fights, {summary['wins']} wins paid")
if summary["unreached"]:
    print("monkey: never reached: " + ", ".join(summary["unreached"])); sys.exit(1)
PY
echo "monkey: $events events in $wall s"
if [ "$status" -ne 0 ] || [ "$summary_ok" -ne 0 ]; then
  echo "monkey: FAILED (program status $status)"
  exit 1
fi
