#!/usr/bin/env bash
# Installs the build into a staging folder (DESTDIR) and checks the
# desktop integration there: the program folder, the bin/lxr and
# bin/lxr_generate links, the desktop entry under desktop-file-validate, and
# the course MIME type as the staged MIME database reports it for the sample
# course, by name and by its first record alone. Skipped (77) when a
# desktop tool is missing.
#
#   desktop-install-check.sh <build folder> <source folder>
set -euo pipefail
build=$1
source=$2
for tool in desktop-file-validate update-mime-database gio; do
  if ! command -v "$tool" > /dev/null; then
    echo "skipped: $tool is missing (scripts/install-deps.sh installs it)"
    exit 77
  fi
done

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
DESTDIR=$stage cmake --install "$build" --prefix /usr > "$stage/install.log" || {
  cat "$stage/install.log"
  exit 1
}
prefix=$stage/usr
fail=0
check() {
  if ! "$@"; then
    echo "FAILED: $*"
    fail=1
  fi
}

check test -x "$prefix/lib/norvale-lxr/lxr"
check test -f "$prefix/lib/norvale-lxr/tovres.so"
check test -x "$prefix/lib/norvale-lxr/lxr_emfsvg"
check test -f "$prefix/lib/norvale-lxr/pdavw.htm"
check test -f "$prefix/lib/norvale-lxr/help/index.htm"
check test "$(readlink "$prefix/bin/lxr")" = "../lib/norvale-lxr/lxr"
check test -x "$prefix/bin/lxr"
check test "$(readlink "$prefix/bin/lxr_generate")" = "../lib/norvale-lxr/lxr_generate"
check test -x "$prefix/bin/lxr_generate"
check test -f "$prefix/share/icons/hicolor/32x32/apps/norvale-lxr.png"
check test -f "$prefix/share/icons/hicolor/scalable/apps/norvale-lxr.svg"
# Nothing of the stage's databases is made without being asked for.
check test ! -e "$prefix/share/mime/mime.cache"

desktop=$prefix/share/applications/norvale-lxr.desktop
check desktop-file-validate "$desktop"
check grep -qx 'Exec=lxr %f' "$desktop"
check grep -qx 'StartupWMClass=NorvaleLXR' "$desktop"
check grep -qx 'MimeType=application/x-norvale-lxt;' "$desktop"

XDG_DATA_DIRS=$prefix/share update-mime-database "$prefix/share/mime"
mkdir -p "$stage/home"
cp "$source/examples/safe-lifting/SafeLifting.lxt" "$stage/course.lxt"
cp "$source/examples/safe-lifting/SafeLifting.lxt" "$stage/course-without-extension"
type_of() {
  XDG_DATA_HOME=$stage/home XDG_DATA_DIRS=$prefix/share gio info -a standard::content-type "$1" |
    sed -n 's/^ *standard::content-type: //p'
}
for file in course.lxt course-without-extension; do
  type=$(type_of "$stage/$file")
  if [ "$type" != "application/x-norvale-lxt" ]; then
    echo "FAILED: $file is reported as '$type'"
    fail=1
  fi
done
exit $fail
