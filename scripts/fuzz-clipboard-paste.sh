#!/bin/sh
# Fuzzes the paste of course elements from the clipboard for a number of
# seconds (default 30) with fuzz/clipboard-seeds (copies of the sample
# course's parts) as seed corpus.
#
#   scripts/fuzz-clipboard-paste.sh [seconds] [extra libFuzzer options...]
#
# Builds through scripts/fuzz-build.sh, in build/fuzz (FUZZ_BUILD names
# another build folder).
# The corpus the run grows is kept in build/fuzz/clipboard-corpus
# (FUZZ_CLIPBOARD_CORPUS names another); a crash leaves its input in
# build/fuzz/artifacts and fails the script.
set -eu

seconds=${1:-30}
[ $# -gt 0 ] && shift
root=$(cd "$(dirname "$0")/.." && pwd)
build=${FUZZ_BUILD:-$root/build/fuzz}
"$root/scripts/fuzz-build.sh" fuzz_clipboard_paste

corpus=${FUZZ_CLIPBOARD_CORPUS:-$build/clipboard-corpus}
mkdir -p "$corpus" "$build/artifacts"
cd "$build/bin"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/tests/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
./fuzz_clipboard_paste -max_total_time="$seconds" -max_len=65536 -timeout=20 -rss_limit_mb=2048 \
    -artifact_prefix="$build/artifacts/" "$@" \
    "$corpus" "$root/fuzz/clipboard-seeds"
