#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for SECONDS (default 60),
# printing per target the executions and whether anything was found. Needs
# clang++ (libFuzzer); says so and stops when it is missing.
#   fuzz/run.sh [SECONDS] [TARGET...]
# Environment: FUZZ_BUILD (build folder, default build-fuzz), FUZZ_JOBS (targets
# run side by side, default 1), FUZZ_CORPUS (kept corpora, default
# FUZZ_BUILD/corpus). Findings are kept in FUZZ_BUILD/findings/TARGET.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
shift || true
build=$(realpath -m "${FUZZ_BUILD:-$root/build-fuzz}")
jobs=${FUZZ_JOBS:-1}
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(scenario history savepair recording recparse help settings challenge config palette wtiles ptiles tilemap title font sprites
  parse_config parse_palette parse_wtiles parse_ptiles parse_tilemap parse_title parse_font parse_sprites)

cxx=$(command -v clang++ || true)
if [ -z "$cxx" ]; then
  echo "fuzz: clang++ is not installed; skipping the fuzz targets"
  exit 0
fi
cmake -S "$root/fuzz" -B "$build" -DCMAKE_CXX_COMPILER="$cxx" >/dev/null || exit 1
cmake --build "$build" -j2 --target fuzz_assetgen fuzz_corpus_writer \
  $(printf 'fuzz_%s ' "${targets[@]}") >"$build/build.log" 2>&1 || { tail -30 "$build/build.log"; exit 1; }
corpus=${FUZZ_CORPUS:-$build/corpus}
export BH_FUZZ_DATA
BH_FUZZ_DATA=$("$root/fuzz/make_corpus.sh" "$build" "$corpus" | tail -1)
mkdir -p "$build/findings" "$build/logs"

run_one() {
  local t=$1 log="$build/logs/$1.log"
  mkdir -p "$build/findings/$t"
  # Leaks are checked by the reader targets; a run of the whole program ends
  # through its fatal-error exit and keeps what it loaded, as a real exit does.
  local leaks=1
  case $t in scenario|history|savepair|help|settings|challenge|recparse|parse_*) ;; *) leaks=0 ;; esac
  "$build/fuzz_$t" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 \
    -detect_leaks=$leaks -print_final_stats=1 -artifact_prefix="$build/findings/$t/" \
    "$corpus/$t" >"$log" 2>&1
  local rc=$?
  local execs
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  if [ $rc = 0 ]; then
    printf '%-10s %10s executions, nothing found\n' "$t" "${execs:-?}"
  else
    printf '%-10s %10s executions, FOUND (exit %s): %s\n' "$t" "${execs:-?}" "$rc" \
      "$(ls "$build/findings/$t" | head -3 | tr '\n' ' ')"
    grep -m3 -E "ERROR|runtime error|SUMMARY" "$log" | sed 's/^/    /'
    return 1
  fi
}

status=0
running=0
for t in "${targets[@]}"; do
  run_one "$t" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n || status=1
    running=$((running - 1))
  fi
done
while [ "$running" -gt 0 ]; do
  wait -n || status=1
  running=$((running - 1))
done
exit $status
