#!/usr/bin/env bash
# Runs one fuzz target that scripts/fuzz-build.sh has built, the way every
# fuzz script runs its own: for a number of seconds, growing a corpus from
# seed folders, with a dictionary, under AddressSanitizer and
# UndefinedBehaviorSanitizer (leaks on; the font configuration's, which lives
# for the process, suppressed), headless, with a temporary folder of its own
# (on /dev/shm when it is there) that is removed afterwards. A crash leaves
# its input in FUZZ_BUILD/artifacts (default build/test) and fails the run.
#
#   scripts/fuzz-run.sh TARGET SECONDS MAX_LEN TIMEOUT RSS_MB DICT CORPUS SEED... [-- OPTION...]
#
# DICT is "-" for none; the OPTIONs go to libFuzzer as they are. TIMEOUT is
# libFuzzer's limit for one input in seconds, which it measures on the wall
# clock: the fuzz scripts give 60, far above the slowest input any of them
# has met on a quiet processor (under a second), so that a processor other
# work keeps busy cannot trip it alone. An input that does trip it is kept
# in the artifacts folder like a crash's: a truly slow input is a fault of
# the reader, to be bounded there, and the input joins the target's seeds.
set -euo pipefail

target=$1 seconds=$2 max_len=$3 timeout=$4 rss_mb=$5 dict=$6 corpus=$7
shift 7
seeds=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
  seeds+=("$1")
  shift
done
[ $# -gt 0 ] && shift

root=$(cd "$(dirname "$0")/.." && pwd)
build=${FUZZ_BUILD:-$root/build/test}
mkdir -p "$corpus" "$build/artifacts"
# The target's own folders go to a memory file system when there is one
# (FUZZ_TMP names another place): a reader of courses makes and removes
# files and folders for every input, which on a disk takes most of its time,
# and on one mounted with online discard every removal waits for the device.
tmp_base=${FUZZ_TMP:-}
if [ -z "$tmp_base" ]; then
  tmp_base=${TMPDIR:-/tmp}
  [ -d /dev/shm ] && [ -w /dev/shm ] && tmp_base=/dev/shm
fi
scratch=$(mktemp -d "$tmp_base/lxr-fuzz-run.XXXXXX")
trap 'rm -rf "$scratch"' EXIT INT TERM
cd "$build/bin"
export TMPDIR="$scratch"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/tests/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
options=(-max_total_time="$seconds" -max_len="$max_len" -timeout="$timeout" -rss_limit_mb="$rss_mb"
         -artifact_prefix="$build/artifacts/")
[ "$dict" != "-" ] && options+=(-dict="$dict")
"./$target" "${options[@]}" "$@" "$corpus" "${seeds[@]}"
