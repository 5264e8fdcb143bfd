#!/usr/bin/env bash
# Random-input soak: runs the game headless with --monkey, seed after seed,
# until the events fed add up to the total. A run passes when it ends as Quit
# does ("End Barrelhaven"), within the time limit and with nothing on stderr
# but the warnings the game means to print for what the monkey typed (a
# recording name at Ctrl-P that names no file); anything else there (sanitizer
# reports, fatal errors, a playback that stopped advancing) is a fault. The
# runs happen in a scratch folder made in the current directory, beside copies
# of the data files. SOAK_PER_SEED caps the events of one seed, so that the
# total is spread over several seeds.
#
#   tools/soak/soak.sh GAME DATA_DIR [TOTAL_EVENTS] [FIRST_SEED]
#
# GAME is the barrelhaven executable, DATA_DIR the folder holding its data
# files (a build directory). Defaults: 1000000 events from seed 1. Prints one
# line per seed and a summary; exits non-zero at the first failing seed.
set -uo pipefail
game=$(realpath "$1")
data=$(realpath "$2")
total=${3:-1000000}
seed=${4:-1}
limit=${SOAK_TIMEOUT:-1800}
per_seed=${SOAK_PER_SEED:-$total}
# The warnings a player's typing can cause: told, and no fault.
meant='^barrelhaven: cannot play [^:]*: (cannot open file: No such file or directory|not a regular file)$' 

work=$(mktemp -d "$PWD/soak.XXXXXX")
for f in "$data"/barhav* "$data"/*.spr; do [ -f "$f" ] && cp "$f" "$work/"; done
rm -f "$work/barhav.dat"
cd "$work"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

fed_total=0
seeds=0
start=$(date +%s)
while [ "$fed_total" -lt "$total" ]; do
  left=$((total - fed_total))
  [ "$left" -gt "$per_seed" ] && left=$per_seed
  t0=$(date +%s.%N)
  timeout "$limit" "$game" --headless --no-title --monkey "$left" --seed "$seed" \
    >out.txt 2>err.txt
  rc=$?
  t1=$(date +%s.%N)
  fed=$(sed -n 's/^monkey: fed \([0-9]*\) events$/\1/p' out.txt | tail -1)
  warnings=$(grep -cE "$meant" err.txt)
  grep -vE "$meant" err.txt >faults.txt
  if [ "$rc" = 124 ]; then why="hang (no end within ${limit}s)";
  elif [ -s faults.txt ]; then why="stderr: $(head -c 2000 faults.txt)";
  elif ! grep -q "End Barrelhaven" out.txt; then why="did not end as Quit does (status $rc): $(head -c 500 out.txt)";
  elif [ -z "$fed" ]; then why="no event count";
  else why=""; fi
  if [ -n "$why" ]; then
    echo "seed $seed FAILED: $why"
    echo "kept in $work (replay: $game --headless --no-title --monkey $left --seed $seed)"
    exit 1
  fi
  fed_total=$((fed_total + fed))
  seeds=$((seeds + 1))
  printf 'seed %s: %s events, %.1f s, %s warnings meant for the player\n' "$seed" "$fed" \
    "$(echo "$t1 - $t0" | bc)" "$warnings"
  # A run that saved a scenario starts the next one from it, as a player would.
  seed=$((seed + 1))
done
end=$(date +%s)
echo "soak passed: $fed_total events over $seeds seeds in $((end - start)) s"
cd .. && rm -rf "$work"
