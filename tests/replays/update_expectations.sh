#!/usr/bin/env bash
# Rewrites the replay suite's stored expectations (tests/replays/expected) from
# a build's runs. Run by hand, only when a change of what the recordings show
# is meant; review the new pictures and the diff before committing.
#   tests/replays/update_expectations.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
cmake --build "$build" -j2 --target test_acceptance
cd "$build"
BH_UPDATE_REPLAY_EXPECTATIONS=1 ./test_acceptance --gtest_filter='Recordings/ReplaySuite.*'
git -C "$root" status --short tests/replays/expected
