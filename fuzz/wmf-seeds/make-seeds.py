#!/usr/bin/env python3
"""Writes the seed metafiles of the metafile player's fuzz target into this
folder: small Windows metafiles that reach every kind of record it plays."""
import os
import struct

here = os.path.dirname(os.path.abspath(__file__))


def rec(function, *words):
    return struct.pack('<IH', 3 + len(words), function) + struct.pack('<%dH' % len(words), *[w & 0xFFFF for w in words])


def wmf(records, objects=8, placeable=None):
    body = b''.join(records) + rec(0)
    header = struct.pack('<HHHIHIH', 1, 9, 0x300, 9 + len(body) // 2, objects, 64, 0)
    out = header + body
    if placeable:
        l, t, r, b = placeable
        words = [0xCDD7, 0x9AC6, 0, l, t, r, b, 1440, 0, 0]
        checksum = 0
        for w in words:
            checksum ^= w & 0xFFFF
        out = struct.pack('<IH4hHIH', 0x9AC6CDD7, 0, l, t, r, b, 1440, 0, checksum) + out
    return out


def dib(w, h):
    stride = (w * 3 + 3) // 4 * 4
    bits = bytes((x * 40 + y * 70) & 0xFF for y in range(h) for x in range(stride))
    data = struct.pack('<IiiHHIIiiII', 40, w, h, 1, 24, 0, len(bits), 0, 0, 0, 0) + bits
    return struct.unpack('<%dH' % (len(data) // 2), data)


shapes = [
    rec(0x020B, -10, -20), rec(0x020C, 100, 200), rec(0x02FA, 0, 3, 0, 0x00FF, 0),
    rec(0x02FC, 2, 0xFF00, 0, 5), rec(0x012D, 0), rec(0x012D, 1), rec(0x0106, 2), rec(0x0104, 7),
    rec(0x041B, 50, 80, 0, 0), rec(0x0418, 90, 180, 10, 100), rec(0x061C, 10, 10, 60, 60, 20, 20),
    rec(0x0817, 0, 0, 40, 40, 90, 190, 0, 100), rec(0x081A, 40, 0, 0, 40, 90, 90, 0, 0),
    rec(0x0830, 5, 5, 80, 80, 90, 90, 0, 0), rec(0x0324, 3, 0, 0, 50, 80, 100, 0),
    rec(0x0325, 3, 0, 0, 50, 80, 100, 0), rec(0x0538, 2, 3, 3, 0, 0, 90, 0, 45, 80, 20, 20, 70, 20, 45, 60),
    rec(0x0214, 0, 0), rec(0x0213, 90, 190), rec(0x041F, 0xFF, 0, 5, 5), rec(0x01F0, 0),
]
state = [
    rec(0x001E), rec(0x0416, 60, 120, 10, 10), rec(0x0415, 30, 30, 20, 20), rec(0x0220, 3, 3),
    rec(0x020D, 0, 0), rec(0x020E, 50, 50), rec(0x0211, 5, 5), rec(0x0412, 1, 2, 1, 2), rec(0x0410, 2, 1, 2, 1),
    rec(0x020F, 1, 1), rec(0x0103, 7), rec(0x041B, 50, 80, 0, 0), rec(0x0127, -1), rec(0x012C, 0),
    rec(0x00F7, 0x300, 0), rec(0x06FF, 0, 0), rec(0x01F9, 0),
]
text = [
    rec(0x0209, 0xFF, 0), rec(0x0201, 0xFFFF, 0x00FF), rec(0x0102, 2), rec(0x012E, 24),
    rec(0x02FB, -12, 0, 450, 0, 700, 0x0101, 0, 0, 0, 0x7241, 0x6169, 0x006C),
    rec(0x012D, 0), rec(0x0521, 5, 0x6548, 0x6C6C, 0x006F, 20, 10),
    rec(0x0A32, 40, 10, 3, 6, 0, 0, 50, 50, 0x6241, 0x0063, 8, 9, 10), rec(0x012E, 1),
]
picture = list(dib(3, 2))
blocks = [
    rec(0x0F43, 0x0020, 0x00CC, 0, 2, 3, 0, 0, 40, 60, 0, 0, *picture),
    rec(0x0B41, 0x0046, 0x0066, 2, 3, 0, 0, 40, -60, 10, 70, *picture),
    rec(0x0940, 0x0086, 0x00EE, 0, 0, 2, 3, 50, 50, *picture),
    rec(0x0D33, 0, 2, 0, 0, 0, 2, 3, 5, 5, *picture),
    rec(0x0142, 5, 0, *picture), rec(0x012D, 0), rec(0x061D, 0x0021, 0x00F0, 20, 20, 0, 0),
    rec(0x061D, 0x0009, 0x0055, 20, 20, 30, 30), rec(0x0B41, 0x0049, 0x005A, 2, 2, 0, 0, 0, 10, 10, 60, 60),
]

seeds = {
    'shapes.wmf': wmf(shapes),
    'state.wmf': wmf(state),
    'text.wmf': wmf(text, placeable=(0, 0, 200, 100)),
    'blocks.wmf': wmf(blocks, placeable=(0, 0, 100, 100)),
}
for name, data in seeds.items():
    with open(os.path.join(here, name), 'wb') as f:
        f.write(data)
