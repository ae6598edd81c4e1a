#!/usr/bin/env python3
"""Writes the pixels of an 8-bit RGBA PNG as raw bytes (R, G, B, A; rows top
to bottom): the form in which the program carries its window icon, ready to
show without decoding a PNG at start-up.
    png-to-rgba.py <in.png> <out.rgba>"""
import struct
import sys
import zlib


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def rgba_pixels(png):
    if png[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit("not a PNG file")
    position, data, header = 8, b"", None
    while position < len(png):
        (length,) = struct.unpack(">I", png[position:position + 4])
        kind = png[position + 4:position + 8]
        body = png[position + 8:position + 8 + length]
        position += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            data += body
    width, height, depth, colour, _, _, interlace = header
    if (depth, colour, interlace) != (8, 6, 0):
        sys.exit("only 8-bit RGBA PNGs without interlacing are read")
    raw = zlib.decompress(data)
    stride = width * 4
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for x in range(stride):
            left = line[x - 4] if x >= 4 else 0
            up = previous[x]
            upper_left = previous[x - 4] if x >= 4 else 0
            if kind == 1:
                line[x] = (line[x] + left) & 0xFF
            elif kind == 2:
                line[x] = (line[x] + up) & 0xFF
            elif kind == 3:
                line[x] = (line[x] + (left + up) // 2) & 0xFF
            elif kind == 4:
                line[x] = (line[x] + paeth(left, up, upper_left)) & 0xFF
            elif kind != 0:
                sys.exit(f"unknown PNG filter {kind}")
        rows.append(bytes(line))
        previous = line
    return b"".join(rows)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    with open(sys.argv[1], "rb") as source:
        pixels = rgba_pixels(source.read())
    with open(sys.argv[2], "wb") as target:
        target.write(pixels)
