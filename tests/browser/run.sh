#!/usr/bin/env bash
# The browser suite as one test: generates the sample course with the
# build's lxr_generate into a temporary folder, runs HTML Tidy over its
# pages, then the browser checks over the site and the stock-script
# fixtures in headless Chromium.
#   run.sh BIN_DIR SOURCE_DIR
# Exits 77 (a skip) only when Chromium is not installed; a missing Tidy or
# Node package is a failure, since the install step provides both.
set -uo pipefail
bin=${1:?usage: run.sh BIN_DIR SOURCE_DIR}
src=${2:?usage: run.sh BIN_DIR SOURCE_DIR}
here="$src/tests/browser"
chromium=${LXR_CHROMIUM:-/usr/bin/chromium}

if [ ! -x "$chromium" ]; then
  echo "SKIP: Chromium is not installed ($chromium); scripts/install-deps.sh installs it"
  exit 77
fi
if ! command -v "${LXR_TIDY:-tidy}" > /dev/null; then
  echo "FAIL: HTML Tidy is not installed; run scripts/install-deps.sh"
  exit 1
fi
if [ ! -f "$src/node_modules/playwright-core/package.json" ]; then
  echo "FAIL: playwright-core is not installed; run scripts/install-deps.sh (npm ci)"
  exit 1
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/lxr-browser.XXXXXX")
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" XDG_DOCUMENTS_DIR="$work/documents"
mkdir -p "$work/site" "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_DOCUMENTS_DIR"
# The course is copied so that the run writes nothing into the source tree.
cp -r "$src/examples/safe-lifting" "$work/course"

status=0
echo "== generating the sample course"
mkdir -p "$work/tmp"
if ! TMPDIR="$work/tmp" "$bin/lxr_generate" "$work/course/SafeLifting.lxt" "$work/site"; then
  echo "FAIL: lxr_generate did not finish the sample course"
  exit 1
fi
echo "== HTML Tidy"
node "$here/tidy-check.js" "$work/site" "$here/tidy-allow.txt" || status=1
echo "== Chromium"
node "$here/runner.js" --site "sample=$work/site" --prog "$src/stock" || status=1
exit $status
