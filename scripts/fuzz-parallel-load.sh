#!/bin/sh
# Fuzzes the load of a project file whose records other threads read ahead,
# cut into parts of a few dozen bytes and checked against the loading
# thread alone, for a number of seconds (default 10) with the project
# fixtures and fuzz/seeds as seed corpus and fuzz/project.dict as
# dictionary.
#
#   scripts/fuzz-parallel-load.sh [seconds] [extra libFuzzer options...]
#
# Builds through scripts/fuzz-build.sh, in build/test (FUZZ_BUILD names
# another build folder). The corpus the run grows is kept in
# build/test/parallel-corpus; a crash or a difference leaves its input in
# build/test/artifacts and fails the script.
set -eu

seconds=${1:-10}
[ $# -gt 0 ] && shift
root=$(cd "$(dirname "$0")/.." && pwd)
build=${FUZZ_BUILD:-$root/build/test}
"$root/scripts/fuzz-build.sh" fuzz_parallel_load
"$root/scripts/fuzz-run.sh" fuzz_parallel_load "$seconds" 8192 60 2048 "$root/fuzz/project.dict" \
    "$build/parallel-corpus" "$root/tests/fixtures/project" "$root/fuzz/seeds" -- "$@"
