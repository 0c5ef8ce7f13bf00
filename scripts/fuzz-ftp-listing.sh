#!/bin/sh
# Fuzzes the readers of what an FTP server sends (its folder listings in
# both the machine-readable and the plain forms, its reply lines, and its
# replies to PWD and SIZE) for a number of seconds (default 10) with
# fuzz/ftp-listing-seeds as seed corpus; each seed's first byte picks the
# reader.
#
#   scripts/fuzz-ftp-listing.sh [seconds] [extra libFuzzer options...]
#
# Builds through scripts/fuzz-build.sh, in build/test (FUZZ_BUILD names
# another build folder). The corpus the run grows is kept in
# build/test/ftp-listing-corpus; a crash leaves its input in
# build/test/artifacts and fails the script.
set -eu

seconds=${1:-10}
[ $# -gt 0 ] && shift
root=$(cd "$(dirname "$0")/.." && pwd)
build=${FUZZ_BUILD:-$root/build/test}
"$root/scripts/fuzz-build.sh" fuzz_ftp_listing
"$root/scripts/fuzz-run.sh" fuzz_ftp_listing "$seconds" 4096 60 2048 - \
    "$build/ftp-listing-corpus" "$root/fuzz/ftp-listing-seeds" -- "$@"
