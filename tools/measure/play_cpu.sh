#!/usr/bin/env bash
# The game's CPU while it plays in a window: Normal speed, both views open,
# animation on (the state after start-up), under a virtual X server.
#
#   tools/measure/play_cpu.sh [BUILD_DIR] [SECONDS] [SCALE]   (defaults: build, 60, 1)
#
# Starts the game with --no-title under xvfb-run in a scratch folder, lets it
# settle for 5 seconds, then reads its CPU time from /proc over SECONDS and
# prints it as a share of one core. Needs xvfb (xvfb-run).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
secs=${2:-60}
scale=${3:-1}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"
export BARRELHAVEN_DATA_PATH=$build
# Enough ticks for the settling, the measurement and a margin; then it quits.
ticks=$(( (secs + 10) * 1193182 / 65536 ))
xvfb-run -a -s "-screen 0 1280x1024x24" "$build/barrelhaven" --no-title --scale "$scale" --seed 1 \
  --ticks "$ticks" >/dev/null 2>&1 &
sleep 5
pid=$(pgrep -n -f "^$build/barrelhaven --no-title") || { echo "the game did not start" >&2; exit 1; }
hz=$(getconf CLK_TCK)
cpu() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
t0=$(cpu); w0=$(date +%s.%N)
sleep "$secs"
t1=$(cpu); w1=$(date +%s.%N)
python3 -c "c = ($t1 - $t0) / $hz; w = $w1 - $w0; print(f'CPU {c:.2f} s over {w:.1f} s: {100 * c / w:.2f} % of one core')"
wait || true
