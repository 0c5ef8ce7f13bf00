#!/usr/bin/env bash
# Fails when a layer's library calls a function, or reads an object, that
# only a higher layer or another folder of its own rank defines. The include
# check cannot see such a call: it is declared in a low header and defined
# in a high folder, and it links only because the program links every layer.
#
#   check-layer-links.sh NAME=LIBRARY.a ...
# NAME is platform_engine, platform or lxr_<folder>. The ranks, lowest first:
#   platform_engine < imaging < model < document < generator < publish
#   < platform < ui < editors, assessment, settings, appearance < app
# platform, the window half of the platform layer, ranks just below ui: the
# engine (imaging to publish) never calls into window code, and the window
# code calls platform_engine alone, never the engine's layers between.
# A strong definition belongs to its library. An inline function or a
# template is emitted weak wherever it is used: it belongs to the lowest
# layer that emits it, unless some library defines it strongly, so that a
# call to an inline function of a higher layer, declared by hand below,
# is found too, and so is a weak reference (a call that links whether or
# not the function is there).
set -euo pipefail
[ $# -gt 0 ] || { echo "usage: check-layer-links.sh NAME=LIBRARY.a ..."; exit 2; }

rank_of() {
  case $1 in
    platform_engine) echo 0 ;;
    lxr_imaging) echo 1 ;;
    lxr_model) echo 2 ;;
    lxr_document) echo 3 ;;
    lxr_generator) echo 4 ;;
    lxr_publish) echo 5 ;;
    platform) echo 6 ;;
    lxr_ui) echo 7 ;;
    lxr_editors | lxr_assessment | lxr_settings | lxr_appearance) echo 8 ;;
    lxr_app) echo 9 ;;
    *) echo "unknown layer library $1" >&2; exit 2 ;;
  esac
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for pair in "$@"; do
  name=${pair%%=*}
  library=${pair#*=}
  rank=$(rank_of "$name")
  # Lines of "library rank symbol" for the strong definitions and for the
  # symbols the library needs from outside its own members.
  nm -g -P --defined-only "$library" 2>/dev/null |
    awk -v n="$name" -v r="$rank" 'NF >= 2 && $2 ~ /^[TDBR]$/ { print n, r, $1 }' >> "$work/defined"
  nm -g -P --defined-only "$library" 2>/dev/null |
    awk -v n="$name" -v r="$rank" 'NF >= 2 && $2 ~ /^[WVu]$/ { print n, r, $1 }' >> "$work/weak"
  nm -g -P -u "$library" 2>/dev/null |
    awk -v n="$name" -v r="$rank" 'NF >= 2 && $2 ~ /^[Uwv]$/ { print n, r, $1 }' >> "$work/needed"
done

touch "$work/defined" "$work/weak"
awk '
FILENAME == ARGV[1] { owner[$3] = $1; rank[$3] = $2; strong[$3] = 1; next }
FILENAME == ARGV[2] {
  if (!($3 in strong) && (!($3 in owner) || $2 < rank[$3])) { owner[$3] = $1; rank[$3] = $2 }
  next
}
($3 in owner) && owner[$3] != $1 && (rank[$3] >= $2 || ($1 == "platform" && rank[$3] > 0)) {
  print $1 " calls " owner[$3] ": " $3
}
' "$work/defined" "$work/weak" "$work/needed" | sort -u > "$work/upward"

if [ -s "$work/upward" ]; then
  echo "calls that point up or across the layers:"
  c++filt < "$work/upward" | sed 's/^/  /'
  exit 1
fi
echo "calls point down the layers"
