#!/usr/bin/env python3
"""Renders editbar.svg into the editors' two tool-bar strips.

Transparent pixels become the key colour 0xC0C0C0, which the program
replaces by its light band behind the buttons; the pictures' soft edges are
blended against the dialog colour, the colour they are seen on. The
disabled strip is the same pictures in light greys. The editors' dialog
icon (dialog-icon.svg) keeps its transparency.

    ./make-strips.py   (needs rsvg-convert; writes into resources/bitmaps/editor)
"""
import os
import struct
import subprocess
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "resources", "bitmaps", "editor")
KEY = (0xC0, 0xC0, 0xC0)
DIALOG = (0xEC, 0xF0, 0xFA)


def read_png(data):
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    pos, idat, width, height = 8, b"", 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and colour == 6, "rsvg-convert writes 8-bit RGBA"
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * 4
    rows, prev = [], bytearray(stride)
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - 4] if i >= 4 else 0
            b = prev[i]
            c = prev[i - 4] if i >= 4 else 0
            if f == 1:
                line[i] = (line[i] + a) & 0xFF
            elif f == 2:
                line[i] = (line[i] + b) & 0xFF
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 0xFF
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (line[i] + pred) & 0xFF
        rows.append(line)
        prev = line
    return width, height, rows


def write_png(path, width, height, pixels, colour=2):
    # colour 2: RGB pixels; 6: RGBA.
    raw = b"".join(b"\x00" + bytes(c for p in row for c in p) for row in pixels)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, colour, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def not_key(rgb):
    # A picture's own pixel must never be taken for the key.
    return (0xC1, 0xC1, 0xC1) if rgb == KEY else rgb


def composite(rows, width, height, shade):
    out = []
    for y in range(height):
        line = []
        for x in range(width):
            r, g, b, a = rows[y][x * 4:x * 4 + 4]
            if a < 16:
                line.append(KEY)
                continue
            r, g, b = shade(r, g, b)
            blend = tuple(round((c * a + d * (255 - a)) / 255) for c, d in zip((r, g, b), DIALOG))
            line.append(not_key(blend))
        out.append(line)
    return out


def grey(r, g, b):
    lum = 0.299 * r + 0.587 * g + 0.114 * b
    v = round(140 + lum * 0.36)
    return v, v, v


def main():
    png = subprocess.run(["rsvg-convert", os.path.join(HERE, "editbar.svg")], check=True, capture_output=True).stdout
    width, height, rows = read_png(png)
    os.makedirs(OUT, exist_ok=True)
    write_png(os.path.join(OUT, "editbar.png"), width, height, composite(rows, width, height, lambda r, g, b: (r, g, b)))
    write_png(os.path.join(OUT, "editbar_disabled.png"), width, height, composite(rows, width, height, grey))
    subprocess.run(["rsvg-convert", "-o", os.path.join(OUT, "dialog.png"), os.path.join(HERE, "dialog-icon.svg")],
                   check=True)


if __name__ == "__main__":
    main()
