#!/bin/sh
# Fuzzes the readers of the small files an author brings into a course or
# the program folder holds (learner list, imported web page, imported style
# sheet, style part, graphics set list, LMS profile, user lexicon, word
# list, certificate page) for a number of seconds (default 20) with
# fuzz/course-file-seeds as seed corpus; each seed's first byte names its
# reader.
#
#   scripts/fuzz-course-files.sh [seconds] [extra libFuzzer options...]
#
# Builds through scripts/fuzz-build.sh, in build/test (FUZZ_BUILD names
# another build folder). The corpus the run grows is kept in
# build/test/course-file-corpus; a crash leaves its input in
# build/test/artifacts and fails the script.
set -eu

seconds=${1:-20}
[ $# -gt 0 ] && shift
root=$(cd "$(dirname "$0")/.." && pwd)
build=${FUZZ_BUILD:-$root/build/test}
"$root/scripts/fuzz-build.sh" fuzz_course_files
"$root/scripts/fuzz-run.sh" fuzz_course_files "$seconds" 8192 60 2048 - \
    "$build/course-file-corpus" "$root/fuzz/course-file-seeds" -- "$@"
