#!/usr/bin/env python3
"""Counts the pixels in which two 8-bit RGB or RGBA PNG files differ and prints
how many, by how much and where: png_diff.py A.png B.png. Exit code 0 when
they are the same pixels, 1 when they differ by no more than one level of a
channel in no more than 0.1 % of the pixels (the rounding of arithmetic done
another way), 2 beyond that."""
import struct
import sys
import zlib


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"{path}: not a PNG file")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        sys.exit(f"{path}: only 8-bit RGB or RGBA without interlacing is read")
    channels = 4 if colour == 6 else 3
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, row = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            left = row[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                row[i] = (row[i] + left) & 255
            elif kind == 2:
                row[i] = (row[i] + up) & 255
            elif kind == 3:
                row[i] = (row[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                row[i] = (row[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append(bytes(row))
        previous = row
    return width, height, channels, rows


def main():
    a, b = read_png(sys.argv[1]), read_png(sys.argv[2])
    if a[:2] != b[:2]:
        print(f"sizes differ: {a[0]}x{a[1]} and {b[0]}x{b[1]}")
        return 1
    width, height = a[0], a[1]
    count, over, box, largest = 0, 0, None, 0
    for y in range(height):
        for x in range(width):
            pa = a[3][y][x * a[2]:x * a[2] + 3]
            pb = b[3][y][x * b[2]:x * b[2] + 3]
            if pa != pb:
                count += 1
                difference = max(abs(i - j) for i, j in zip(pa, pb))
                over += difference > 1
                largest = max(largest, difference)
                box = (x, y, x, y) if box is None else (
                    min(box[0], x), min(box[1], y), max(box[2], x), max(box[3], y))
    if count == 0:
        print("same pixels")
        return 0
    share = 100.0 * count / (width * height)
    print(f"{count} pixels differ ({share:.3f} %), {over} by more than one level "
          f"(largest channel difference {largest}), within x {box[0]}..{box[2]}, y {box[1]}..{box[3]}")
    return 1 if over == 0 and share <= 0.1 else 2

if __name__ == "__main__":
    sys.exit(main())
