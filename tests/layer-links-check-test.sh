#!/bin/bash
# The link check finds a call up the layers that no include shows: a
# function declared by hand in a low layer and defined in a higher one,
# strongly or as an inline function the higher layer emits. Each case
# builds two small layer libraries; the check must pass on a call down and
# fail on each call up, naming it.
#
#   tests/layer-links-check-test.sh <scripts/check-layer-links.sh> <c++>
set -uo pipefail
check=${1:?usage: layer-links-check-test.sh <check-layer-links.sh> <c++>}
cxx=${2:?usage: layer-links-check-test.sh <check-layer-links.sh> <c++>}
top=$(mktemp -d)
trap 'rm -rf "$top"' EXIT

# library NAME SOURCE: lib NAME.a of one source, unoptimised so that an
# inline function is called and emitted rather than folded in.
library() {
  printf '%b\n' "$2" > "$top/$1.cpp"
  "$cxx" -O0 -std=c++20 -w -c "$top/$1.cpp" -o "$top/$1.o" && ar rcs "$top/$1.a" "$top/$1.o"
}

status=0
# One case a line: NAME|EXPECTED|MODEL SOURCE|UI SOURCE; EXPECTED is the
# function the check must name, or "-" where it must pass.
cases=(
  "a call down|-|int Down() { return 1; }|int Down();\nint Use() { return Down(); }"
  "a call up|Up()|int Up();\nint Use() { return Up(); }|int Up() { return 2; }"
  "a call up to an inline function|UpInline()|inline int UpInline();\nint Use() { return UpInline(); }|inline int UpInline() { return 3; }\nint Keep() { return UpInline(); }"
  "a weak reference up|Up()|__attribute__((weak)) int Up();\nint Use() { return Up ? Up() : 0; }|int Up() { return 2; }"
  "an inline function both emit|-|inline int Shared() { return 4; }\nint Use() { return Shared(); }|inline int Shared() { return 4; }\nint Keep() { return Shared(); }"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r name expected model ui <<< "$entry"
  rm -f "$top"/*.a
  if ! library model "$model" || ! library ui "$ui"; then echo "$name: does not build"; status=1; continue; fi
  out=$(bash "$check" lxr_model="$top/model.a" lxr_ui="$top/ui.a" 2>&1)
  result=$?
  if [ "$expected" = - ]; then
    [ $result -eq 0 ] || { echo "$name: refused:"; echo "$out"; status=1; }
  elif [ $result -eq 0 ]; then
    echo "not refused: $name"; status=1
  elif ! grep -q "lxr_model calls lxr_ui: $expected" <<< "$out"; then
    echo "$name: refused without naming $expected:"; echo "$out"; status=1
  fi
done
[ $status -eq 0 ] && echo "the link check refuses every planted call up the layers"
exit $status
