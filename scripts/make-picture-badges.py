#!/usr/bin/env python3
"""Writes the picture button's badges (resources/bitmaps/pictures/*.png)
from the character drawings below: '.' white, which a badge drawn with
an AND leaves as the picture under it, and a few colours."""
import os
import struct
import sys
import zlib

COLOURS = {
    '.': (255, 255, 255),
    '#': (40, 40, 40),
    'b': (60, 110, 200),
    'g': (70, 150, 70),
    'y': (235, 190, 40),
    'r': (200, 50, 50),
    '-': (150, 150, 150),
}

PICTURE = [
    "................",
    ".##############.",
    ".#bbbbbbbbbbbb#.",
    ".#bbbbbbbbyyb#..",
    ".#bbbbbbbbyyb#..",
    ".#bbbbgbbbbbbb#.",
    ".#bbbgggbbbbbb#.",
    ".#bbgggggbbgbb#.",
    ".#bgggggggggg##.",
    ".#gggggggggggg#.",
    ".##############.",
    "................",
]
NOTE = [
    "................",
    "..........##....",
    "..........###...",
    "..........#.##..",
    "..........#..#..",
    "..........#.....",
    "..........#.....",
    "......#####.....",
    ".....######.....",
    ".....#####......",
    "......###.......",
    "................",
]
EMPTY = [
    "................",
    ".-.-.-.-.-.-.-..",
    "................",
    ".-............-.",
    "................",
    ".-............-.",
    "................",
    ".-............-.",
    "................",
    ".-............-.",
    ".-.-.-.-.-.-.-..",
    "................",
]
FULL = [
    "................",
    ".##############.",
    ".#............#.",
    ".#.########...#.",
    ".#............#.",
    ".#.##########.#.",
    ".#............#.",
    ".#.######.....#.",
    ".#............#.",
    ".#.#########..#.",
    ".##############.",
    "................",
]
CHECK = [
    "................",
    "..............r.",
    ".............rr.",
    "............rr..",
    "...........rr...",
    "..r.......rr....",
    "..rr.....rr.....",
    "...rr...rr......",
    "....rr.rr.......",
    ".....rrr........",
    "......r.........",
    "................",
]


def side_by_side(*drawings):
    return ["".join(rows) for rows in zip(*drawings)]


BADGES = {
    "none.png": EMPTY,
    "picture.png": PICTURE,
    "audio.png": NOTE,
    "both.png": side_by_side(PICTURE, NOTE),
    "empty1.png": EMPTY,
    "full1.png": FULL,
    "over_picture.png": PICTURE,
    "over_audio.png": side_by_side(PICTURE, NOTE),
    "over_mode1.png": CHECK,
}


def write_png(path, rows):
    height = len(rows)
    width = len(rows[0])
    raw = b"".join(b"\x00" + b"".join(bytes(COLOURS[c]) for c in row) for row in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "resources",
                                                                   "bitmaps", "pictures")
    os.makedirs(folder, exist_ok=True)
    for name, rows in BADGES.items():
        assert all(len(r) == len(rows[0]) for r in rows), name
        write_png(os.path.join(folder, name), rows)


if __name__ == "__main__":
    main()
