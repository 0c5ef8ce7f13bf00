#!/usr/bin/env bash
# Renders the standard graphics set (the pictures of the program folder's
# images/) from its SVG drawings in art/graphics, and writes the set's
# graphics.lst. A developer tool: the build and the tests use the committed
# pictures and never run it. Needs rsvg-convert (librsvg2-bin), ImageMagick's
# convert (for the one JPEG picture) and python3 (packs favicon.ico); the
# numbers are set in DejaVu Sans Bold (fonts-dejavu-core).
#
#   scripts/render-graphics.sh
#   scripts/render-graphics.sh forest '#2e7d32' '#1b5e20' '#e6f2e6' 'Forest set'
#
# With arguments it renders a named set in another palette into
# stock/images/<name>/: the accent colour, its highlight and the light tint
# replaced; the set has no sound picture of its own (the standard one
# stays).
#
# art/graphics/buttons/<stem>.svg  -> <stem>0.png as drawn and <stem>1.png,
#                                     the highlighted picture, in the darker
#                                     shade of the accent colour
# art/graphics/<name>.svg          -> <name>.png, except:
#   audio.svg                      -> audio.jpg, on white
#   favicon.svg                    -> favicon.ico with 16, 32 and 48 pixels
#   number.svg                     -> 1.png ... 60.png (the @NUMBER@,
#                                     @SIZE@ and @BASELINE@ of the drawing
#                                     filled in per number)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
src=$root/art/graphics
out=$root/stock/images
accent='#0b5cad'
highlight='#08427d'
tint='#e3edf7'
description='Standard set'
recolour=()
if [ $# -gt 0 ]; then
  if [ $# -ne 5 ]; then
    echo "render-graphics: give a set name, its accent, highlight and tint colours and its description" >&2
    exit 1
  fi
  out=$out/$1
  recolour=(-e "s/$accent/$2/g" -e "s/$tint/$4/g")
  highlight_new=$3
  description=$5
fi

for tool in rsvg-convert convert python3; do
  if ! command -v "$tool" > /dev/null; then
    echo "render-graphics: $tool is missing (apt-get install librsvg2-bin imagemagick python3)" >&2
    exit 1
  fi
done
if ! fc-list 'DejaVu Sans:bold' | grep -q .; then
  echo "render-graphics: DejaVu Sans Bold is missing (apt-get install fonts-dejavu-core)" >&2
  exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

# A drawing in the set's palette.
paint() {
  if [ ${#recolour[@]} -gt 0 ]; then
    sed -e "s/$highlight/$highlight_new/g" "${recolour[@]}" "$1" > "$work/painted.svg"
  else
    cp "$1" "$work/painted.svg"
  fi
}
render() { paint "$1"; rsvg-convert --format=png --output="$2" "$work/painted.svg"; }

for svg in "$src"/buttons/*.svg; do
  stem=$(basename "$svg" .svg)
  render "$svg" "$out/${stem}0.png"
  if [ ${#recolour[@]} -gt 0 ]; then
    sed "s/$accent/$highlight_new/g" "$svg" > "$work/$stem.svg"
  else
    sed "s/$accent/$highlight/g" "$svg" > "$work/$stem.svg"
  fi
  render "$work/$stem.svg" "$out/${stem}1.png"
done

for svg in "$src"/*.svg; do
  name=$(basename "$svg" .svg)
  case $name in
    audio)
      [ ${#recolour[@]} -eq 0 ] || continue
      render "$svg" "$work/audio.png"
      convert "$work/audio.png" -background white -flatten -strip -quality 92 "$out/audio.jpg"
      ;;
    favicon)
      paint "$svg"
      cp "$work/painted.svg" "$work/favicon.svg"
      for px in 16 32 48; do
        rsvg-convert --format=png --width=$px --height=$px --output="$work/favicon$px.png" "$work/favicon.svg"
      done
      # An icon file holding the three pictures as PNG entries.
      python3 - "$out/favicon.ico" "$work"/favicon16.png "$work"/favicon32.png "$work"/favicon48.png <<'PY'
import struct, sys
target, pictures = sys.argv[1], sys.argv[2:]
blobs = [open(p, "rb").read() for p in pictures]
head = struct.pack("<HHH", 0, 1, len(blobs))
offset = len(head) + 16 * len(blobs)
entries = b""
for blob in blobs:
    width, height = struct.unpack(">II", blob[16:24])
    entries += struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, 32, len(blob), offset)
    offset += len(blob)
with open(target, "wb") as f:
    f.write(head + entries + b"".join(blobs))
PY
      ;;
    number)
      for n in $(seq 1 60); do
        if [ "$n" -lt 10 ]; then size=19; base=24.9; else size=16; base=23.8; fi
        sed -e "s/@NUMBER@/$n/" -e "s/@SIZE@/$size/" -e "s/@BASELINE@/$base/" "$svg" > "$work/$n.svg"
        render "$work/$n.svg" "$out/$n.png"
      done
      ;;
    *)
      render "$svg" "$out/$name.png"
      ;;
  esac
done

# The set list: a description, two numbers the program carries over, the
# pictures' and the numbered pictures' extensions, then one name per slot in
# slot order. The side background is drawn by each generation run and slot 54
# has no stock picture: their lines stay empty.
names=(
  backbtn0.png backbtn1.png nextbtn0.png nextbtn1.png tellbtn0.png tellbtn1.png trybtn0.png trybtn1.png
  quizbtn0.png quizbtn1.png tstbtn0.png tstbtn1.png srvbtn0.png srvbtn1.png stepbtn0.png stepbtn1.png
  linkbtn.png circle.png bullet.png goldtri.png true.png tip.png drpshad.png mainbkg.png
  q.png qzcov0.png lcap.png audio.jpg "" save.png goto.png bullet2.png
  bullet3.png bullet4.png bullet5.png bullet6.png pl.png mn.png x.png v.png
  upbtn0.png upbtn1.png home0.png home1.png gloss0.png gloss1.png help0.png help1.png
  idx0.png idx1.png faqs0.png faqs1.png exit0.png exit1.png "" report_progress0.png
  favicon.ico report_progress1.png flowchart.png
)
[ ${#recolour[@]} -eq 0 ] || names[27]=""
if [ ${#names[@]} -ne 59 ]; then
  echo "render-graphics: the slot list holds ${#names[@]} names, not 59" >&2
  exit 1
fi
missing=0
for name in "${names[@]}" lcap.png $(seq -f '%g.png' 1 60); do
  if [ -n "$name" ] && [ ! -f "$out/$name" ]; then
    echo "render-graphics: no picture for $name" >&2
    missing=1
  fi
done
[ $missing -eq 0 ] || exit 1
{
  printf '%s\n0 0\n.png .png\n' "$description"
  printf '%s\n' "${names[@]}"
} > "$out/graphics.lst"

echo "render-graphics: $(cat "$out"/* | wc -c) bytes in $out"
