#!/bin/sh
# Fuzzes the pictures a course can name or the author can paste (the PNG,
# JPEG, GIF and bitmap readers, their size probes and rich-text picture
# groups) for a number of seconds (default 20) with fuzz/picture-seeds as
# seed corpus.
#
#   scripts/fuzz-pictures.sh [seconds] [extra libFuzzer options...]
#
# Builds through scripts/fuzz-build.sh, in build/test (FUZZ_BUILD names
# another build folder). The corpus the run grows is kept in
# build/test/picture-corpus; a crash leaves its input in build/test/artifacts
# and fails the script.
set -eu

seconds=${1:-20}
[ $# -gt 0 ] && shift
root=$(cd "$(dirname "$0")/.." && pwd)
build=${FUZZ_BUILD:-$root/build/test}
"$root/scripts/fuzz-build.sh" fuzz_pictures
"$root/scripts/fuzz-run.sh" fuzz_pictures "$seconds" 4096 60 2048 - \
    "$build/picture-corpus" "$root/fuzz/picture-seeds" -- "$@"
