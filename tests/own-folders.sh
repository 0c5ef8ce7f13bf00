#!/bin/bash
# Runs one test command with folders of its own: a temporary folder, and the
# home, configuration, data, cache, documents and runtime folders the
# program and its libraries would take from the user, all inside one folder
# made for the run and removed after it. No test reads or writes the user's
# folders, and tests that ctest runs side by side never share one.
#
#   tests/own-folders.sh <command> [argument...]
set -uo pipefail
[ $# -gt 0 ] || { echo "usage: own-folders.sh <command> [argument...]"; exit 2; }
own=$(mktemp -d "${TMPDIR:-/tmp}/lxr-test.XXXXXX") || exit 1
trap 'rm -rf "$own"' EXIT
mkdir -p "$own"/{tmp,home,config,data,cache,documents,runtime}
chmod 700 "$own/runtime"
export TMPDIR=$own/tmp HOME=$own/home XDG_CONFIG_HOME=$own/config XDG_DATA_HOME=$own/data \
  XDG_CACHE_HOME=$own/cache XDG_DOCUMENTS_DIR=$own/documents XDG_RUNTIME_DIR=$own/runtime
"$@"
