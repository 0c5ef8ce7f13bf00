#!/usr/bin/env python3
"""Writes the seed pictures of the pictures fuzz target into this folder:
tiny PNG, JPEG and GIF files of the kinds the decoders treat apart (made with
ImageMagick's convert), bitmaps of every pixel format the bitmap reader
knows, and rich-text picture groups around PNG, JPEG and metafile data."""
import os
import struct
import subprocess

here = os.path.dirname(os.path.abspath(__file__))


def path(name):
    return os.path.join(here, name)


def convert(*args):
    subprocess.run(['convert', *args], check=True)


def pictures():
    gradient = ['-size', '9x7', 'gradient:red-blue']
    convert(*gradient, '-transparent', 'red', '-colors', '4', 'PNG8:' + path('palette-transparent.png'))
    convert(*gradient, '-interlace', 'PNG', '-depth', '16', '-gamma', '0.8', 'PNG48:' + path('interlaced-16bit.png'))
    convert(*gradient, '-colorspace', 'Gray', '-depth', '2', path('grey-2bit.png'))
    convert(*gradient, '-quality', '50', path('baseline.jpg'))
    convert(*gradient, '-colorspace', 'Gray', '-interlace', 'JPEG', path('progressive-grey.jpg'))
    convert('-size', '6x5', 'xc:white', '-size', '4x3', 'xc:green', '-geometry', '+1+1', '-composite',
            '-transparent', 'white', path('transparent.gif'))
    convert('-delay', '10', '-size', '5x4', 'xc:red', '-size', '5x4', 'xc:blue', '-interlace', 'GIF',
            path('two-frames.gif'))


def bmp(name, header, table, bits):
    body = header + table + bits
    file_header = struct.pack('<2sIHHI', b'BM', 14 + len(body), 0, 0, 14 + len(header) + len(table))
    with open(path(name), 'wb') as out:
        out.write(file_header + body)


def info(width, height, bit_count, compression=0, used=0, size=0):
    return struct.pack('<IiiHHIIiiII', 40, width, height, 1, bit_count, compression, size, 2835, 2835, used, 0)


def bitmaps():
    table16 = b''.join(struct.pack('<BBBB', i * 16, 255 - i * 16, i * 8, 0) for i in range(16))
    # Run-length 4 bits: a run, an absolute run, a delta, end of line, end.
    rle4 = bytes([4, 0x12, 0, 3, 0x34, 0x50, 0, 2, 1, 1, 0, 0, 2, 0x56, 0, 1])
    bmp('rle4.bmp', info(5, 3, 4, 2, 16, len(rle4)), table16, rle4)
    table256 = b''.join(struct.pack('<BBBB', i, i, 255 - i, 0) for i in range(256))
    rle8 = bytes([3, 7, 0, 3, 1, 2, 3, 0, 0, 0, 0, 2, 9, 0, 1])
    bmp('rle8.bmp', info(4, 2, 8, 1, 0, len(rle8)), table256[:16 * 4], rle8)
    masks = struct.pack('<III', 0xF800, 0x07E0, 0x001F)
    bits16 = b''.join(struct.pack('<HH', 0xF800 >> y, 0x07E0) for y in range(3))
    bmp('bitfields-16.bmp', info(2, 3, 16, 3), masks, bits16)
    bits32 = b''.join(struct.pack('<I', 0x00FF8040 + y * 8 + x) for y in range(2) for x in range(3))
    bmp('top-down-32.bmp', info(3, -2, 32), b'', bits32)
    core = struct.pack('<IHHHH', 12, 9, 2, 1, 1)
    bmp('core-1bit.bmp', core, bytes([0, 0, 0, 255, 255, 255]), bytes([0xAA, 0x80, 0, 0, 0x55, 0, 0, 0]))


def groups():
    with open(path('palette-transparent.png'), 'rb') as png:
        png_hex = png.read().hex()
    with open(path('baseline.jpg'), 'rb') as jpg:
        jpg_hex = jpg.read().hex()
    texts = {
        'png.rtf': '{\\pict\\pngblip\\picw9\\pich7\\picwgoal270\\pichgoal210 ' + png_hex[:64] + '\r\n' + png_hex[64:] + '}',
        'jpeg.rtf': '{\\pict{\\*\\picprop{\\sp{\\sn x}}}\\jpegblip\\picwgoal-300 ' + jpg_hex + '}',
        'wmf.rtf': '{\\pict\\wmetafile8\\picw2540\\pich1270 010009000003 1e00 0000 0000}',
    }
    for name, text in texts.items():
        with open(path(name), 'w') as out:
            out.write(text)


pictures()
bitmaps()
groups()
