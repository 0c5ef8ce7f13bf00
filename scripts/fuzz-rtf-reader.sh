#!/bin/sh
# Fuzzes the RTF reader and writer for a number of seconds (default 20)
# with the RTF test fixtures as seed corpus and fuzz/rtf.dict as dictionary.
#
#   scripts/fuzz-rtf-reader.sh [seconds] [extra libFuzzer options...]
#
# Builds like scripts/fuzz-project-reader.sh, in the same build/fuzz (a run
# of either leaves the other's build up to date but for its own target);
# FUZZ_BUILD names another build folder.
# The corpus the run grows is kept in build/fuzz/rtf-corpus (FUZZ_RTF_CORPUS
# names another); a crash leaves its input in build/fuzz/artifacts and fails
# the script.
set -eu

seconds=${1:-20}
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
cmake --build "$build/driver" --target fuzz_rtf_reader -j"$jobs"

corpus=${FUZZ_RTF_CORPUS:-$build/rtf-corpus}
mkdir -p "$corpus" "$build/artifacts"
cd "$build/bin"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
./fuzz_rtf_reader -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
    -dict="$root/fuzz/rtf.dict" -artifact_prefix="$build/artifacts/" "$@" \
    "$corpus" "$root/tests/fixtures/rtf"
