#!/usr/bin/env bash
# Builds the game for the browser: web/build.sh [BUILD_DIR]  (default build-web)
# and leaves BUILD_DIR/site, the folder to publish on any static file server.
# Needs Debian's emscripten package. The data files come from a native build
# of assetgen, made here in BUILD_DIR/native when none is given in BH_WEB_DATA.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build-web}
jobs=${BH_JOBS:-2}
data=${BH_WEB_DATA:-}
if [ -z "$data" ]; then
  cmake -S . -B "$out/native" -DBARRELHAVEN_BENCH=OFF >/dev/null
  cmake --build "$out/native" -j"$jobs" --target assets
  data=$(cd "$out/native" && pwd)
fi
# Debian's Emscripten optimizer needs its own node modules when another node is first on the path.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
emcmake cmake -S . -B "$out" -DCMAKE_BUILD_TYPE=Release -DBARRELHAVEN_WERROR=ON -DBH_WEB_DATA="$data" >/dev/null
cmake --build "$out" -j"$jobs"
# The release: one folder any static file server can serve as it is.
site=$out/site
rm -rf "$site"
mkdir -p "$site/screenshots"
cp "$out/barrelhaven.html" "$site/index.html"
cp "$out/barrelhaven.js" "$out/barrelhaven.wasm" "$out/barrelhaven.data" "$site/"
cp "$out/barrelhaven-16.png" "$out/barrelhaven-32.png" "$site/"
cp web/site_README.md "$site/README.md"
cp dist/screenshots/*.png "$site/screenshots/"
echo "Built $out/barrelhaven.html and the release folder $site;"
echo "serve it with: python3 -m http.server -b 127.0.0.1 -d $site 8000"
