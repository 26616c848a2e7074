#!/usr/bin/env python3
"""Compares two screenshots pixel by pixel: how many pixels differ, by how much at most, and where.

    bench/compare_pictures.py BEFORE.png AFTER.png
"""
import struct
import sys
import zlib


def read_png(path):
    with open(path, "rb") as file:
        data = file.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"{path} is no PNG file")
    at, chunks, header = 8, [], None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            chunks.append(body)
        at += 12 + length
    width, height, depth, colour, _, _, interlace = header
    channels = {2: 3, 6: 4}.get(colour)
    if depth != 8 or channels is None or interlace:
        sys.exit(f"{path}: only 8-bit RGB or RGBA pictures without interlacing are read")
    raw = zlib.decompress(b"".join(chunks))
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        row = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            left = row[x - channels] if x >= channels else 0
            up = previous[x]
            corner = previous[x - channels] if x >= channels else 0
            if kind == 1:
                row[x] = (row[x] + left) & 255
            elif kind == 2:
                row[x] = (row[x] + up) & 255
            elif kind == 3:
                row[x] = (row[x] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                row[x] = (row[x] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append(row)
        previous = row
    return width, height, channels, rows


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    a, b = read_png(sys.argv[1]), read_png(sys.argv[2])
    if a[:2] != b[:2]:
        sys.exit(f"the sizes differ: {a[0]}x{a[1]} and {b[0]}x{b[1]}")
    width, height = a[:2]
    differing, largest, box, beyond = 0, 0, None, 0
    for y in range(height):
        for x in range(width):
            pa = a[3][y][x * a[2]:x * a[2] + 3]
            pb = b[3][y][x * b[2]:x * b[2] + 3]
            if pa == pb:
                continue
            differing += 1
            most = max(abs(p - q) for p, q in zip(pa, pb))
            largest = max(largest, most)
            beyond += most > 2
            box = (x, y, x, y) if box is None else (min(box[0], x), min(box[1], y), max(box[2], x), max(box[3], y))
    print(f"{differing} of {width * height} pixels differ, by at most {largest} of 255 in a channel, {beyond} of"
          f" them by more than 2" + (f", within x {box[0]}-{box[2]}, y {box[1]}-{box[3]}" if box else ""))


main()
