#!/usr/bin/env python3
"""Writes the broken resources of the fault fixture: a PNG cut off half-way
through its picture data, a font whose table directory points past its end,
and an empty font file."""
import struct
import zlib


def chunk(kind, data):
    return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)


width, height = 960, 640
rows = b''.join(b'\0' + b''.join(bytes((x * 255 // width, y * 255 // height, 128, 255)) for x in range(width))
                for y in range(height))
png = (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 6, 0, 0, 0))
       + chunk(b'IDAT', zlib.compress(rows, 9)) + chunk(b'IEND', b''))
with open('truncated-background.png', 'wb') as out:
    out.write(png[:len(png) // 2])

font = struct.pack('>IHHHH', 0x00010000, 5, 64, 2, 16)
for tag in (b'cmap', b'glyf', b'head', b'hhea', b'loca'):
    font += tag + struct.pack('>III', 0, 4096, 1024)
with open('broken-font.ttf', 'wb') as out:
    out.write(font + b'\0' * 7)
with open('empty-font.ttf', 'wb') as out:
    pass
