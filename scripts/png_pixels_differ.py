#!/usr/bin/env python3
"""Counts the pixels in which two PNG screenshots differ.

    python3 scripts/png_pixels_differ.py A.png B.png

Prints "N of M pixels differ" and exits 0 when N is 0, 1 otherwise (2 when the images cannot be
compared: another size, or a PNG kind the game does not write). Reads the 8-bit, non-interlaced
RGB and RGBA files that the game's screenshots are.
"""
import struct
import sys
import zlib


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path} is not a PNG file")
    at, idat, head = 8, b"", None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            head = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    width, height, depth, colour, _, _, interlace = head
    if depth != 8 or colour not in (2, 6) or interlace:
        raise ValueError(f"{path}: only 8-bit RGB or RGBA without interlacing is read")
    bpp = 3 if colour == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * bpp
    rows, prev = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            a = line[x - bpp] if x >= bpp else 0
            b = prev[x]
            c = prev[x - bpp] if x >= bpp else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return width, height, bpp, rows


def main(argv):
    try:
        wa, ha, ba, a = read_png(argv[1])
        wb, hb, bb, b = read_png(argv[2])
    except (IndexError, OSError, ValueError, TypeError) as e:
        print(f"cannot compare: {e}", file=sys.stderr)
        return 2
    if (wa, ha, ba) != (wb, hb, bb):
        print(f"cannot compare: {wa}x{ha} against {wb}x{hb}", file=sys.stderr)
        return 2
    differ = sum(ra[x:x + ba] != rb[x:x + ba] for ra, rb in zip(a, b) for x in range(0, wa * ba, ba))
    print(f"{differ} of {wa * ha} pixels differ")
    return 0 if differ == 0 else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
