#!/bin/sh
# Fuzzes the RTF reader and writer, then the RTF filter in both modes, for a
# number of seconds in all (default 20, half each) with the RTF test fixtures
# as seed corpus and fuzz/rtf.dict as dictionary.
#
#   scripts/fuzz-rtf-reader.sh [seconds] [extra libFuzzer options...]
#
# Builds through scripts/fuzz-build.sh, in build/test (FUZZ_BUILD names
# another build folder).
# The corpora the runs grow are kept in build/test/rtf-corpus and
# build/test/rtf-filter-corpus; a crash leaves its input in
# build/test/artifacts and fails the script.
set -eu

seconds=${1:-20}
[ $# -gt 0 ] && shift
root=$(cd "$(dirname "$0")/.." && pwd)
build=${FUZZ_BUILD:-$root/build/test}
"$root/scripts/fuzz-build.sh" fuzz_rtf_reader fuzz_rtf_filter
half=$((seconds / 2))
"$root/scripts/fuzz-run.sh" fuzz_rtf_reader "$half" 65536 60 2048 "$root/fuzz/rtf.dict" \
    "$build/rtf-corpus" "$root/tests/fixtures/rtf" -- "$@"
"$root/scripts/fuzz-run.sh" fuzz_rtf_filter "$((seconds - half))" 16384 60 2048 "$root/fuzz/rtf.dict" \
    "$build/rtf-filter-corpus" "$root/tests/fixtures/rtf" -- "$@"
