#!/bin/sh
# Fuzzes the paste of course elements from the clipboard for a number of
# seconds (default 30) with fuzz/clipboard-seeds (copies of the sample
# course's parts) as seed corpus.
#
#   scripts/fuzz-clipboard-paste.sh [seconds] [extra libFuzzer options...]
#
# Builds through scripts/fuzz-build.sh, in build/test (FUZZ_BUILD names
# another build folder).
# The corpus the run grows is kept in build/test/clipboard-corpus
# (FUZZ_CLIPBOARD_CORPUS names another); a crash leaves its input in
# build/test/artifacts and fails the script.
set -eu

seconds=${1:-30}
[ $# -gt 0 ] && shift
root=$(cd "$(dirname "$0")/.." && pwd)
build=${FUZZ_BUILD:-$root/build/test}
"$root/scripts/fuzz-build.sh" fuzz_clipboard_paste
"$root/scripts/fuzz-run.sh" fuzz_clipboard_paste "$seconds" 65536 60 2048 - \
    "${FUZZ_CLIPBOARD_CORPUS:-$build/clipboard-corpus}" "$root/fuzz/clipboard-seeds" -- "$@"
