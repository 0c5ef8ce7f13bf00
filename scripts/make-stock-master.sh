#!/usr/bin/env bash
# Writes the stock master stock/plan/forest.lxf: draws its two previews from
# the drawings in art/masters (forest1.svg, forest2.svg) and has the
# master-course dialog save the sample course with the forest graphics set
# and those previews (test_appearance's StockMaster). A developer tool: the
# build and the tests use the committed master and never run it. Needs
# rsvg-convert (librsvg2-bin) and a built test_appearance.
#
#   scripts/make-stock-master.sh [BIN_DIR]     (default build/test/bin)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=${1:-$root/build/test/bin}
if ! command -v rsvg-convert > /dev/null; then
  echo "make-stock-master: rsvg-convert is missing (apt-get install librsvg2-bin)" >&2
  exit 1
fi
if [ ! -x "$bin/test_appearance" ]; then
  echo "make-stock-master: no test_appearance in $bin; build it first" >&2
  exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for name in forest1 forest2; do
  rsvg-convert --format=png --output="$work/$name.png" "$root/art/masters/$name.svg"
done
LXR_STOCK_MASTER="$root/stock/plan/forest.lxf" LXR_STOCK_MASTER_PREVIEWS="$work" QT_QPA_PLATFORM=offscreen \
  LSAN_OPTIONS="suppressions=$root/tests/lsan.supp" \
  "$bin/test_appearance" --gtest_filter='StockMaster.IsSavedFromTheSampleWithTheForestSet'
echo "make-stock-master: $(wc -c < "$root/stock/plan/forest.lxf") bytes in stock/plan/forest.lxf"
