#!/usr/bin/env bash
# The Windows game in a window under Wine, on a virtual screen (Xvfb):
#   dist/windows/wine_shots.sh GAME_FOLDER OUT_DIR
# GAME_FOLDER is the unpacked zip. Leaves OUT_DIR/wine-title.png (the title,
# as a player first sees it) and OUT_DIR/wine-plant.png (the plant with the
# crude unit's window open), pictures of the whole screen (ImageMagick's
# import), and the window's title as Wine shows it to the X server.
set -euo pipefail
game=$(cd "$1" && pwd)
out=$(mkdir -p "$2" && cd "$2" && pwd)
for tool in Xvfb import xwininfo wine; do
  command -v "$tool" >/dev/null || { echo "wine_shots.sh: $tool is missing" >&2; exit 1; }
done
display=:$((200 + $$ % 500))
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
play=$(mktemp -d)
cleanup() {
  [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null || true
  wineserver -k 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  rm -rf "$play"
}
trap cleanup EXIT
export DISPLAY=$display
sleep 1
# A player's folder of its own: the game's files copied, nothing of theirs.
cp "$game"/* "$play/"
cd "$play"
shot() {  # NAME ARGS...: start the game, wait for its window, take the screen
  local name=$1; shift
  wine ./barrelhaven.exe "$@" >/dev/null 2>&1 &
  pid=$!
  for _ in $(seq 60); do
    xwininfo -root -tree 2>/dev/null | grep -q '"Barrelhaven"' && break
    sleep 0.5
  done
  sleep 3  # drawn
  xwininfo -root -tree | grep '"Barrelhaven"' | head -1
  import -window root "$out/$name.png"
  kill "$pid" 2>/dev/null || true
  wineserver -k 2>/dev/null || true
  pid=
}
shot wine-title --scale 1
shot wine-plant --scale 1 --no-title --open-unit "Crude Unit"
ls -l "$out"/wine-title.png "$out"/wine-plant.png
