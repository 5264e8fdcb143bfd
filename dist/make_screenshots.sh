#!/usr/bin/env bash
# Takes the pictures the AppStream metainfo shows from the game itself:
#   dist/make_screenshots.sh [BUILD_DIR]   (default build)
# Each is a headless run in a scratch folder holding the build's data files,
# written to dist/screenshots/. Run it again after a change of the art.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for f in barhav.cfg barhav.pal barhav.fnt barhav.ttl barhav.til barhav16.til barhav4.til \
         barhav.tbl bhchop.spr bhchop4.spr bhtruck.spr barhav.hlp; do
  cp "$build/$f" "$scratch/"
done
mkdir -p "$root/dist/screenshots"
shot() {
  local name=$1; shift
  (cd "$scratch" && rm -f barhav.dat && "$build/barrelhaven" --headless --no-title "$@" \
     --screenshot "$root/dist/screenshots/$name.png" >/dev/null) || true
  [ -s "$root/dist/screenshots/$name.png" ] || { echo "no picture for $name" >&2; exit 1; }
}
shot plant --ticks 40
shot crude-unit --open-unit "Crude Unit" --ticks 40
shot blend --open-unit "Gasoline Blender" --ticks 40
ls "$root/dist/screenshots"
