#!/bin/sh
# Fuzzes the splitter of rich text pasted into the outline for a number of
# seconds (default 20) with the paste fixtures and the RTF fixtures as seed
# corpus and fuzz/rtf.dict as dictionary.
#
#   scripts/fuzz-rtf-split.sh [seconds] [extra libFuzzer options...]
#
# Builds through scripts/fuzz-build.sh, in build/fuzz (FUZZ_BUILD names
# another build folder). The corpus the run grows is kept in
# build/fuzz/rtf-split-corpus; a crash leaves its input in
# build/fuzz/artifacts and fails the script.
set -eu

seconds=${1:-20}
[ $# -gt 0 ] && shift
root=$(cd "$(dirname "$0")/.." && pwd)
build=${FUZZ_BUILD:-$root/build/fuzz}
"$root/scripts/fuzz-build.sh" fuzz_rtf_split

mkdir -p "$build/rtf-split-corpus" "$build/artifacts"
cd "$build/bin"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
./fuzz_rtf_split -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
    -dict="$root/fuzz/rtf.dict" -artifact_prefix="$build/artifacts/" "$@" \
    "$build/rtf-split-corpus" "$root/tests/fixtures/rtf-paste" "$root/tests/fixtures/rtf"
