#!/usr/bin/env python3
"""Renders the page editor's button pictures from rows.svg and items.svg.

rows.svg holds the four row buttons (16 x 16 each): level in, level out,
row up, row down. items.svg holds the eight page item buttons (28 x 28
each); each is written twice: in colour for a page that has the item, in
light greys for one that has not. Transparency is kept.

    ./make-buttons.py   (needs rsvg-convert; writes into resources/bitmaps/pageeditor)
"""
import importlib.util
import os
import subprocess

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "resources", "bitmaps", "pageeditor")

_spec = importlib.util.spec_from_file_location("strips", os.path.join(HERE, "..", "editbar", "make-strips.py"))
strips = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(strips)

ROWS = ["level_in", "level_out", "row_up", "row_down"]
ITEMS = ["tellmore", "trythis", "stepbystep", "link", "quiz", "itstrue", "tip", "test"]


def pictures(svg, size, names, shades):
    png = subprocess.run(["rsvg-convert", os.path.join(HERE, svg)], check=True, capture_output=True).stdout
    _, height, rows = strips.read_png(png)
    for index, name in enumerate(names):
        for suffix, shade in shades:
            pixels = []
            for y in range(height):
                line = []
                for x in range(index * size, (index + 1) * size):
                    r, g, b, a = rows[y][x * 4:x * 4 + 4]
                    line.append(shade(r, g, b) + (a,))
                pixels.append(line)
            strips.write_png(os.path.join(OUT, name + suffix + ".png"), size, height, pixels, colour=6)


def main():
    os.makedirs(OUT, exist_ok=True)
    same = lambda r, g, b: (r, g, b)
    pictures("rows.svg", 16, ROWS, [("", same)])
    pictures("items.svg", 28, ITEMS, [("_on", same), ("_off", strips.grey)])


if __name__ == "__main__":
    main()
