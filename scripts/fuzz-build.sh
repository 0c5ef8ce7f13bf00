#!/bin/sh
# Builds fuzz targets: the program's libraries with clang, coverage
# instrumentation and AddressSanitizer + UndefinedBehaviorSanitizer in
# FUZZ_BUILD (default build/fuzz; nothing else of the tree), then the named
# targets of fuzz/ beside them, into FUZZ_BUILD/bin. The fuzz scripts share
# the one build, so a run of any leaves the others' up to date but for their
# own targets.
#
#   scripts/fuzz-build.sh TARGET...
#
# FUZZ_BUILD_JOBS, FUZZ_CC and FUZZ_CXX choose the parallel jobs and the
# compilers (default: every processor, clang-14).
set -eu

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
cmake --build "$build" --target lxrcore platform tovres -j"$jobs"

cmake -S "$root/fuzz" -B "$build/driver" -G Ninja -DCMAKE_BUILD_TYPE=None \
    -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" -DLXR_BUILD="$build" >/dev/null
cmake --build "$build/driver" --target "$@" -j"$jobs"
