#!/bin/sh
# Fuzzes the splitter of rich text pasted into the outline for a number of
# seconds (default 20) with the paste fixtures and the RTF fixtures as seed
# corpus and fuzz/rtf.dict as dictionary.
#
#   scripts/fuzz-rtf-split.sh [seconds] [extra libFuzzer options...]
#
# Builds through scripts/fuzz-build.sh, in build/test (FUZZ_BUILD names
# another build folder). The corpus the run grows is kept in
# build/test/rtf-split-corpus; a crash leaves its input in
# build/test/artifacts and fails the script.
set -eu

seconds=${1:-20}
[ $# -gt 0 ] && shift
root=$(cd "$(dirname "$0")/.." && pwd)
build=${FUZZ_BUILD:-$root/build/test}
"$root/scripts/fuzz-build.sh" fuzz_rtf_split
"$root/scripts/fuzz-run.sh" fuzz_rtf_split "$seconds" 65536 60 2048 "$root/fuzz/rtf.dict" \
    "$build/rtf-split-corpus" "$root/tests/fixtures/rtf-paste" "$root/tests/fixtures/rtf" -- "$@"
