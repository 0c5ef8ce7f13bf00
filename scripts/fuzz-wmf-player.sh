#!/bin/sh
# Fuzzes the Windows metafile player for a number of seconds (default 30)
# with fuzz/wmf-seeds as seed corpus and fuzz/wmf.dict as dictionary.
#
#   scripts/fuzz-wmf-player.sh [seconds] [extra libFuzzer options...]
#
# Builds through scripts/fuzz-build.sh, in build/fuzz (FUZZ_BUILD names
# another build folder).
# The corpus the run grows is kept in build/fuzz/wmf-corpus (FUZZ_WMF_CORPUS
# names another); a crash leaves its input in build/fuzz/artifacts and fails
# the script.
set -eu

seconds=${1:-30}
[ $# -gt 0 ] && shift
root=$(cd "$(dirname "$0")/.." && pwd)
build=${FUZZ_BUILD:-$root/build/fuzz}
"$root/scripts/fuzz-build.sh" fuzz_wmf_player

corpus=${FUZZ_WMF_CORPUS:-$build/wmf-corpus}
mkdir -p "$corpus" "$build/artifacts"
cd "$build/bin"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
# Text records start the font configuration, which lives for the process.
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/tests/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
./fuzz_wmf_player -max_total_time="$seconds" -max_len=16384 -timeout=10 -rss_limit_mb=2048 \
    -dict="$root/fuzz/wmf.dict" -artifact_prefix="$build/artifacts/" "$@" \
    "$corpus" "$root/fuzz/wmf-seeds"
