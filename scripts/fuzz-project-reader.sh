#!/bin/sh
# Fuzzes the readers of a course (project file, file list, master course)
# for a number of seconds (default 60) with the project fixtures, the sample
# course and fuzz/seeds as seed corpus and fuzz/project.dict as dictionary.
#
#   scripts/fuzz-project-reader.sh [seconds] [extra libFuzzer options...]
#
# Builds the fuzz target through scripts/fuzz-build.sh (in build/test, or
# FUZZ_BUILD). The corpus the run grows is kept in build/test/corpus
# (FUZZ_CORPUS names another), so that later runs start where the last
# ended; a crash leaves its input in build/test/artifacts and fails the
# script. The run's temporary folders are
# removed when it ends, however it ends.
set -eu

seconds=${1:-60}
[ $# -gt 0 ] && shift
root=$(cd "$(dirname "$0")/.." && pwd)
build=${FUZZ_BUILD:-$root/build/test}
"$root/scripts/fuzz-build.sh" fuzz_project_reader
"$root/scripts/fuzz-run.sh" fuzz_project_reader "$seconds" 65536 60 4096 "$root/fuzz/project.dict" \
    "${FUZZ_CORPUS:-$build/corpus}" "$root/tests/fixtures/project" "$root/examples/safe-lifting" "$root/fuzz/seeds" \
    -- "$@"
