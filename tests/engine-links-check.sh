#!/bin/bash
# The programs that only open and generate courses start without the window
# layer: none of them records a Qt library, nor the spelling, FTP or
# collation libraries it never calls. Each costs a fresh process its loading
# and the resolving of its symbols before any work.
#
#   tests/engine-links-check.sh <program> ...
set -uo pipefail
[ $# -gt 0 ] || { echo "usage: engine-links-check.sh <program> ..."; exit 2; }
status=0
for program in "$@"; do
  if ! needed=$(readelf -dW "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); then
    echo "cannot read $program"
    status=1
    continue
  fi
  unwanted=$(grep -E '^lib(Qt6|X11|xcb|GL|EGL|OpenGL|fontconfig|freetype|glib|dbus|hunspell|curl|icu)' <<< "$needed")
  if [ -n "$unwanted" ]; then
    echo "$program records libraries it does not call: $(tr '\n' ' ' <<< "$unwanted")"
    status=1
  fi
done
[ $status -eq 0 ] && echo "the engine programs link the engine alone"
exit $status
