#!/bin/sh
# Fuzzes the readers of a course (project file, file list, master course)
# for a number of seconds (default 60) with the project fixtures, the sample
# course and fuzz/seeds as seed corpus and fuzz/project.dict as dictionary.
#
#   scripts/fuzz-project-reader.sh [seconds] [extra libFuzzer options...]
#
# Builds the program's libraries with clang, coverage instrumentation and
# AddressSanitizer + UndefinedBehaviorSanitizer in build/fuzz (nothing else of
# the tree), then the fuzz target beside them. The corpus the run grows is
# kept in build/fuzz/corpus (FUZZ_CORPUS names another), so that later runs
# start where the last ended; a crash leaves its input in
# build/fuzz/artifacts and fails the script. The run's temporary folders are
# removed when it ends, however it ends.
set -eu

seconds=${1:-60}
[ $# -gt 0 ] && shift
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/fuzz"
jobs=${FUZZ_BUILD_JOBS:-$(nproc)}
cc=${FUZZ_CC:-clang-14}
cxx=${FUZZ_CXX:-clang++-14}

instrument="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer -O1 -g"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=None \
    -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" \
    -DCMAKE_C_FLAGS="$instrument" -DCMAKE_CXX_FLAGS="$instrument" \
    -DLXR_TESTS=OFF -DLXR_BENCH=OFF >/dev/null
cmake --build "$build" --target lxrcore platform tovres -j"$jobs"

cmake -S "$root/fuzz" -B "$build/driver" -G Ninja -DCMAKE_BUILD_TYPE=None \
    -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" -DLXR_BUILD="$build" >/dev/null
cmake --build "$build/driver" -j"$jobs"

corpus=${FUZZ_CORPUS:-$build/corpus}
mkdir -p "$corpus" "$build/artifacts"
scratch=$(mktemp -d "${TMPDIR:-/tmp}/lxr-fuzz-run.XXXXXX")
trap 'rm -rf "$scratch"' EXIT INT TERM
cd "$build/bin"
export TMPDIR="$scratch"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
./fuzz_project_reader -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=4096 \
    -dict="$root/fuzz/project.dict" -artifact_prefix="$build/artifacts/" "$@" \
    "$corpus" "$root/tests/fixtures/project" "$root/examples/safe-lifting" "$root/fuzz/seeds"
