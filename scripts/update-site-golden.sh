#!/bin/bash
# Rewrites the golden folders of generated pages (tests/fixtures/site/*/expected)
# from what the generator writes now, then shows what changed. Read the diff
# before committing it.
#
#   scripts/update-site-golden.sh [build folder] [gtest filter]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/test}
filter=${2:-*}
cmake --build "$build" --target test_generator
cd "$build/bin"
LXR_UPDATE_GOLDEN=1 QT_QPA_PLATFORM=offscreen LSAN_OPTIONS=suppressions=$root/tests/lsan.supp \
  ./test_generator --gtest_filter="$filter"
git -C "$root" status --short -- tests/fixtures/site
git -C "$root" diff --stat -- tests/fixtures/site
