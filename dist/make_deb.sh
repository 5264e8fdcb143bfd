#!/usr/bin/env bash
# Makes the Debian package: dist/make_deb.sh [BUILD_DIR]  (default build-deb)
# A build of its own with the folders a Debian package wants (the program in
# /usr/games, its data in /usr/share/barrelhaven), without the tests, then
# CPack. Prints the package's path last.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build-deb}
umask 022
cmake -S . -B "$out" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DCMAKE_INSTALL_BINDIR=games -DBARRELHAVEN_TESTS=OFF -DBARRELHAVEN_BENCH=OFF >/dev/null
cmake --build "$out" -j"${BH_JOBS:-2}"
(cd "$out" && cpack -G DEB >/dev/null)
ls "$out"/barrelhaven_*.deb | tail -1
