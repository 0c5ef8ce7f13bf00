#!/usr/bin/env bash
# HTML Tidy over the golden pages of the course-level page writers (start
# pages and exit pages, home and registration pages, side bar and menu,
# chapter-unit menus and maps, the course map), with the same allow list as
# the generated sample site. Golden files that hold only the part of a page
# a writer adds (the map tail, the printable contents) are listed and
# skipped; their whole pages are the map pages of the chapter-title goldens
# and of the site the browser suite generates.
#   tidy-goldens.sh SOURCE_DIR
set -uo pipefail
src=${1:?usage: tidy-goldens.sh SOURCE_DIR}
here="$src/tests/browser"

if ! command -v "${LXR_TIDY:-tidy}" > /dev/null; then
  echo "FAIL: HTML Tidy is not installed; run scripts/install-deps.sh"
  exit 1
fi
cd "$src/tests/fixtures/site" || exit 1
folders=()
for case in start-* home-* sidebar-* maptail-* chapmenu-* chaptitle-* content-* test-* back-* activity-* cert-* instr-* print-* preview-*; do
  [ -d "$case/expected" ] && folders+=("$case/expected")
done
if [ ${#folders[@]} -eq 0 ]; then
  echo "FAIL: no golden folders under $PWD"
  exit 1
fi
exec node "$here/tidy-check.js" --skip-fragments --allow "$here/tidy-allow.txt" "${folders[@]}"
