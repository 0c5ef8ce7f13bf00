#!/bin/sh
# Fuzzes the Windows metafile player for a number of seconds (default 30)
# with fuzz/wmf-seeds as seed corpus and fuzz/wmf.dict as dictionary.
#
#   scripts/fuzz-wmf-player.sh [seconds] [extra libFuzzer options...]
#
# Builds through scripts/fuzz-build.sh, in build/test (FUZZ_BUILD names
# another build folder).
# The corpus the run grows is kept in build/test/wmf-corpus (FUZZ_WMF_CORPUS
# names another); a crash leaves its input in build/test/artifacts and fails
# the script.
set -eu

seconds=${1:-30}
[ $# -gt 0 ] && shift
root=$(cd "$(dirname "$0")/.." && pwd)
build=${FUZZ_BUILD:-$root/build/test}
"$root/scripts/fuzz-build.sh" fuzz_wmf_player
"$root/scripts/fuzz-run.sh" fuzz_wmf_player "$seconds" 16384 60 2048 "$root/fuzz/wmf.dict" \
    "${FUZZ_WMF_CORPUS:-$build/wmf-corpus}" "$root/fuzz/wmf-seeds" -- "$@"
