#!/usr/bin/env bash
# Builds the game for the browser: web/build.sh [BUILD_DIR]  (default build-web)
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
echo "Built $out/barrelhaven.html; serve it with: python3 -m http.server -b 127.0.0.1 -d $out 8000"
