#!/bin/bash
# lxr_stripjs, the build step that copies the page scripts into the program
# folder without their comments:
# - every script of the fixture folder's in/ comes out as its expected/
#   twin (code that only looks like a comment stays, and so do the lines
#   the generator and the pages need);
# - a script it cannot read fails the step and is named;
# - the program folder's copy of every stock script that has comments is
#   smaller than its source (the build ran the step over them).
#
#   tests/strip-js-check.sh <lxr_stripjs> <fixture folder> <stock folder> <program folder>
set -uo pipefail
tool=${1:?usage: strip-js-check.sh <lxr_stripjs> <fixture folder> <stock folder> <program folder>}
fixtures=${2:?}
stock=${3:?}
program=${4:?}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0

names=()
for file in "$fixtures"/in/*.js; do names+=("$(basename "$file")"); done
mkdir -p "$work/out"
if ! "$tool" "$fixtures/in" "$work/out" "${names[@]}"; then
  echo "lxr_stripjs failed on the fixtures"
  status=1
fi
for name in "${names[@]}"; do
  if ! cmp -s "$fixtures/expected/$name" "$work/out/$name"; then
    echo "$name: not as expected"
    diff "$fixtures/expected/$name" "$work/out/$name"
    status=1
  fi
done

printf 'var a; // b\n' > "$work/there.js"
mkdir -p "$work/out2"
"$tool" "$work" "$work/out2" missing.js there.js 2> "$work/messages"
if [ $? -ne 1 ] || ! grep -q missing.js "$work/messages" || [ "$(cat "$work/out2/there.js")" != "var a;" ]; then
  echo "a script that cannot be read: not a failure that names it, or the next script not written"
  cat "$work/messages"
  status=1
fi

for file in "$stock"/css/*.js "$stock"/lms/*.js; do
  copy=$program/${file#"$stock"/}
  if ! [ -s "$copy" ]; then
    echo "$copy: missing"
    status=1
  elif grep -q '/\*' "$file" && [ "$(stat -c %s "$copy")" -ge "$(stat -c %s "$file")" ]; then
    echo "$copy: not smaller than its source"
    status=1
  fi
done
exit $status
