#!/bin/sh
# Fuzzes the HTML side of the rich-text conversions (the clipboard's HTML,
# img tags, picture groups, the clean-up of the filter's output, the
# filter's tag reader) for a number of seconds (default 20) with the HTML
# and RTF test fixtures as seed corpus and fuzz/html.dict as dictionary.
#
#   scripts/fuzz-html-side.sh [seconds] [extra libFuzzer options...]
#
# Builds through scripts/fuzz-build.sh, in build/test (FUZZ_BUILD names
# another build folder). The corpus the run grows is kept in
# build/test/html-corpus; a crash leaves its input in build/test/artifacts
# and fails the script.
set -eu

seconds=${1:-20}
[ $# -gt 0 ] && shift
root=$(cd "$(dirname "$0")/.." && pwd)
build=${FUZZ_BUILD:-$root/build/test}
"$root/scripts/fuzz-build.sh" fuzz_html_side
"$root/scripts/fuzz-run.sh" fuzz_html_side "$seconds" 16384 60 2048 "$root/fuzz/html.dict" \
    "$build/html-corpus" "$root/tests/fixtures/html" -- "$@"
