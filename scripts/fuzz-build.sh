#!/bin/sh
# Builds fuzz targets in the instrumented build the tests use (FUZZ_BUILD,
# default build/test, configured as `make test` configures it: clang,
# AddressSanitizer, UndefinedBehaviorSanitizer and libFuzzer's coverage), so
# the program's libraries are compiled once for both. The targets go to
# FUZZ_BUILD/bin, beside the resource module they load.
#
#   scripts/fuzz-build.sh TARGET...
#
# FUZZ_BUILD_JOBS chooses the parallel jobs (default: every processor).
# FUZZ_BUILT=1 skips the build, for a caller that has just built every
# target of that folder and runs several fuzz scripts at once.
set -eu

[ "${FUZZ_BUILT:-}" = 1 ] && exit 0
root=$(cd "$(dirname "$0")/.." && pwd)
build=${FUZZ_BUILD:-$root/build/test}
jobs=${FUZZ_BUILD_JOBS:-$(nproc)}
make -C "$root" --no-print-directory test-config TEST_DIR="$build"
cmake --build "$build" --target "$@" -j"$jobs"
