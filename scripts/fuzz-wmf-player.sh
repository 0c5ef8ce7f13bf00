#!/bin/sh
# Fuzzes the Windows metafile player for a number of seconds (default 30)
# with fuzz/wmf-seeds as seed corpus and fuzz/wmf.dict as dictionary.
#
#   scripts/fuzz-wmf-player.sh [seconds] [extra libFuzzer options...]
#
# Builds like scripts/fuzz-project-reader.sh, in the same build/fuzz (a run
# of either leaves the other's build up to date but for its own target);
# FUZZ_BUILD names another build folder.
# The corpus the run grows is kept in build/fuzz/wmf-corpus (FUZZ_WMF_CORPUS
# names another); a crash leaves its input in build/fuzz/artifacts and fails
# the script.
set -eu

seconds=${1:-30}
[ $# -gt 0 ] && shift
root=$(cd "$(dirname "$0")/.." && pwd)
build=${FUZZ_BUILD:-$root/build/fuzz}
jobs=${FUZZ_BUILD_JOBS:-$(nproc)}
cc=${FUZZ_CC:-clang-14}
cxx=${FUZZ_CXX:-clang++-14}

instrument="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer -O1 -g"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=None \
    -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" \
    -DCMAKE_C_FLAGS="$instrument" -DCMAKE_CXX_FLAGS="$instrument" \
    -DLXR_TESTS=OFF -DLXR_BENCH=OFF >/dev/null
cmake --build "$build" --target lxrcore platform -j"$jobs"

cmake -S "$root/fuzz" -B "$build/driver" -G Ninja -DCMAKE_BUILD_TYPE=None \
    -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" -DLXR_BUILD="$build" >/dev/null
cmake --build "$build/driver" --target fuzz_wmf_player -j"$jobs"

corpus=${FUZZ_WMF_CORPUS:-$build/wmf-corpus}
mkdir -p "$corpus" "$build/artifacts"
cd "$build/bin"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
# Text records start the font configuration, which lives for the process.
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/tests/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
./fuzz_wmf_player -max_total_time="$seconds" -max_len=16384 -timeout=10 -rss_limit_mb=2048 \
    -dict="$root/fuzz/wmf.dict" -artifact_prefix="$build/artifacts/" "$@" \
    "$corpus" "$root/fuzz/wmf-seeds"
