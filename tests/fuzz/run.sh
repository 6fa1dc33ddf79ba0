#!/usr/bin/env bash
# Builds the loaders' fuzzers with clang and runs each for a bounded time,
# seeded with the game's own resource files. The corpus each one grows is kept
# in the build folder, so later runs start from what earlier runs found. A
# crash, a sanitizer report or a broken promise fails the run and leaves the
# input that caused it in the build folder's artifacts/.
#
# usage: run.sh RESOURCES_DIR [BUILD_DIR]
#   FUZZ_SECONDS  seconds per fuzzer (60 by default)
#   FUZZ_TARGETS  which to run (default: fuzz_png fuzz_wav fuzz_font)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
resources=$(readlink -f "${1:?usage: run.sh RESOURCES_DIR [BUILD_DIR]}")
build=$(readlink -f "${2:-$here/../../build-fuzz}")
seconds=${FUZZ_SECONDS:-60}
targets=${FUZZ_TARGETS:-fuzz_png fuzz_wav fuzz_font}

[ -f "$resources/Pips.png" ] || { echo "no game resources in $resources" >&2; exit 1; }
command -v clang++ >/dev/null || { echo "clang++ is not installed (tools/setup.sh installs it)" >&2; exit 1; }

# The fuzzers' own sanitizer settings; whatever the calling build set is not theirs.
unset ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS

cmake -S "$here" -B "$build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >"$build.configure.log" 2>&1 ||
  { cat "$build.configure.log" >&2; exit 1; }
cmake --build "$build" -j"$(nproc)" >"$build.build.log" 2>&1 || { cat "$build.build.log" >&2; exit 1; }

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
