#!/usr/bin/env bash
# Takes the pictures the AppStream metainfo shows from the game itself:
#   dist/make_screenshots.sh [BUILD_DIR]   (default build)
# A refinery at work, not the idle plant of a first start: the planning
# advisor's plan is applied (--advise --save, so the build needs CLP) and run
# for four simulated days in batch mode, and each picture is a headless run
# of that scenario in a scratch folder holding the build's data files:
# crude flowing through the crude unit, a tank filling, a report open, the
# gasoline blender at work. Written to dist/screenshots/; run it again after a
# change of the art.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for f in barhav.cfg barhav.pal barhav.fnt barhav.ttl barhav.til barhav16.til barhav4.til \
         barhav.tbl bhchop.spr bhchop4.spr bhtruck.spr barhav.hlp; do
  cp "$build/$f" "$scratch/"
done
cp "$root/tests/replays/product_balance.rec" "$scratch/"
game=$build/barrelhaven
(cd "$scratch" && "$game" --advise --save plan.dat >/dev/null &&
  "$game" --batch --scenario plan.dat --days 4 --save barhav.dat >/dev/null) ||
  { echo "make_screenshots.sh: no running refinery (is the advisor built in?)" >&2; exit 1; }
mkdir -p "$root/dist/screenshots"
rm -f "$root"/dist/screenshots/*.png
shot() {
  local name=$1; shift
  # A headless run ends at its tick limit with status 1, as Quit does.
  (cd "$scratch" && "$game" --headless --no-title "$@" \
     --screenshot "$root/dist/screenshots/$name.png" >/dev/null) || true
  [ -s "$root/dist/screenshots/$name.png" ] || { echo "no picture for $name" >&2; exit 1; }
}
shot crude-unit --open-unit "Crude Unit" --ticks 40
shot tank --open-unit "Diesel Tank" --ticks 40
shot report -P product_balance.rec --ticks 60
shot blend --open-unit "Gasoline Blender" --ticks 40
ls "$root/dist/screenshots"
