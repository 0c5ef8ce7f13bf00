#!/bin/sh
# Fuzzes the RTF reader and writer, then the RTF filter in both modes, for a
# number of seconds in all (default 20, half each) with the RTF test fixtures
# as seed corpus and fuzz/rtf.dict as dictionary.
#
#   scripts/fuzz-rtf-reader.sh [seconds] [extra libFuzzer options...]
#
# Builds through scripts/fuzz-build.sh, in build/fuzz (FUZZ_BUILD names
# another build folder).
# The corpora the runs grow are kept in build/fuzz/rtf-corpus and
# build/fuzz/rtf-filter-corpus; a crash leaves its input in
# build/fuzz/artifacts and fails the script.
set -eu

seconds=${1:-20}
[ $# -gt 0 ] && shift
root=$(cd "$(dirname "$0")/.." && pwd)
build=${FUZZ_BUILD:-$root/build/fuzz}
"$root/scripts/fuzz-build.sh" fuzz_rtf_reader fuzz_rtf_filter

mkdir -p "$build/rtf-corpus" "$build/rtf-filter-corpus" "$build/artifacts"
cd "$build/bin"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
half=$((seconds / 2))
./fuzz_rtf_reader -max_total_time="$half" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
    -dict="$root/fuzz/rtf.dict" -artifact_prefix="$build/artifacts/" "$@" \
    "$build/rtf-corpus" "$root/tests/fixtures/rtf"
./fuzz_rtf_filter -max_total_time="$((seconds - half))" -max_len=16384 -timeout=10 -rss_limit_mb=2048 \
    -dict="$root/fuzz/rtf.dict" -artifact_prefix="$build/artifacts/" "$@" \
    "$build/rtf-filter-corpus" "$root/tests/fixtures/rtf"
