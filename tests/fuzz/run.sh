#!/usr/bin/env bash
# Runs each of the loaders' fuzzers, as the game's build made them (in its
# fuzz/ folder), for a bounded time, seeded with the game's own resource files.
# The corpus each one grows is kept in the build folder, so later runs start
# from what earlier runs found. A crash, a sanitizer report or a broken promise
# fails the run and leaves the input that caused it in the build folder's
# artifacts/.
#
# usage: run.sh RESOURCES_DIR FUZZ_BUILD_DIR
#   FUZZ_SECONDS  seconds per fuzzer (60 by default)
#   FUZZ_TARGETS  which to run (default: fuzz_png fuzz_wav fuzz_font)
set -euo pipefail

[ $# -eq 2 ] || { echo "usage: run.sh RESOURCES_DIR FUZZ_BUILD_DIR" >&2; exit 2; }
resources=$(readlink -f "$1")
build=$(readlink -f "$2")
seconds=${FUZZ_SECONDS:-60}
targets=${FUZZ_TARGETS:-fuzz_png fuzz_wav fuzz_font}

[ -f "$resources/Pips.png" ] || { echo "no game resources in $resources" >&2; exit 1; }
for target in $targets make_font_seed; do
  [ -x "$build/$target" ] || { echo "no $target in $build: the fuzzers are built with the tests" >&2; exit 1; }
done

# The fuzzers' own sanitizer settings; whatever the calling build set is not theirs.
unset ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS

seed() {
  local dir=$build/seeds/$1
  rm -rf "$dir"
  mkdir -p "$dir"
  case $1 in
    fuzz_png) cp "$resources"/*.png "$dir"/ ;;
    fuzz_wav) cp "$resources"/Sounds/*.wav "$dir"/ ;;
    fuzz_font)
      cp "$resources"/Tavrenmoor.ttf "$dir"/
      "$build/make_font_seed" "$dir/small.ttf"
      ;;
  esac
  echo "$dir"
}

mkdir -p "$build/artifacts" "$build/scratch"
export TMPDIR=$build/scratch
failed=0
for target in $targets; do
  corpus=$build/corpus/$target
  mkdir -p "$corpus"
  seeds=$(seed "$target")
  log=$build/$target.log
  echo "$target: ${seconds}s, corpus of $(ls "$corpus" | wc -l) inputs"
  if "$build/$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 \
    -print_final_stats=1 -artifact_prefix="$build/artifacts/$target-" "$corpus" "$seeds" \
    >"$log" 2>&1; then
    runs=$(awk '/stat::number_of_executed_units/ {print $NF}' "$log")
    echo "$target: ok, ${runs:-?} inputs run, corpus now $(ls "$corpus" | wc -l)"
  else
    failed=1
    echo "$target: FAILED; the input is in $build/artifacts/" >&2
    grep -E "ERROR|SUMMARY|broken promise|runtime error" "$log" | head -20 >&2 || true
    tail -n 40 "$log" >&2
  fi
done
exit "$failed"
