#!/usr/bin/env bash
# Seed corpora for the fuzz targets, all from our own files: the data files
# assetgen writes, the recordings in tests/replays and scenario files the
# program saves.
#   fuzz/make_corpus.sh BUILD_DIR CORPUS_DIR
set -euo pipefail
build=$(realpath "$1")
corpus=$2
root=$(cd "$(dirname "$0")/.." && pwd)
data="$build/data"
mkdir -p "$data"
"$build/fuzz_assetgen" --art "$root/tools/assetgen/art" --out "$data" >/dev/null
mkdir -p "$corpus"
one() {  # one TARGET FILE [PREFIX_BYTE]
  mkdir -p "$corpus/$1"
  local name
  name=$(basename "$2")${3:+.$3}
  if [ -n "${3:-}" ]; then
    { printf "\\x$3"; cat "$2"; } >"$corpus/$1/$name"
  else
    cp "$2" "$corpus/$1/$name"
  fi
}
"$build/fuzz_corpus_writer" "$corpus/scenario" "$corpus" >/dev/null
for r in "$root"/tests/replays/*.rec; do one recording "$r"; done
one help "$data/barhav.hlp"
mkdir -p "$corpus/settings"
printf 'barrelhaven settings 1\ndisplay.scale=2\ntrends.span=year\n' >"$corpus/settings/seed.opt"
for c in "$data"/*.chl; do one challenge "$c" 00; done
for p in "$root"/tests/replays/challenges/*.plan; do one challenge "$p" 01; done
# The asset targets take a first byte that picks the file within the family.
one config "$data/barhav.cfg" 00
one palette "$data/barhav.pal" 00
one wtiles "$data/barhav.til" 00
one ptiles "$data/barhav16.til" 00
one ptiles "$data/barhav4.til" 01
one tilemap "$data/barhav.tbl" 00
one title "$data/barhav.ttl" 00
one font "$data/barhav.fnt" 00
one sprites "$data/bhchop.spr" 00
one sprites "$data/bhchop4.spr" 01
one sprites "$data/bhtruck.spr" 02
# The recording parser and the readers alone take the same seeds as the runs.
for t in recording config palette wtiles ptiles tilemap title font sprites; do
  p=parse_$t
  [ $t = recording ] && p=recparse
  mkdir -p "$corpus/$p"
  cp -n "$corpus/$t"/* "$corpus/$p/"
done
echo "$data"
