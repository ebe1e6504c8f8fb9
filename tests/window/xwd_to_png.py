#!/usr/bin/env python3
"""Reads an X window dump (as Xvfb -fbdir writes it), reports how many
distinct colours it holds, and writes it as a PNG for a person to look at.

Usage: xwd_to_png.py SCREEN_FILE OUT.png [WIDTH HEIGHT]  -> prints the number
of colours; WIDTH and HEIGHT crop the picture to the top-left corner."""
import struct
import sys
import zlib


def read_xwd(path):
    data = open(path, "rb").read()
    header_size = struct.unpack(">I", data[0:4])[0]
    fields = struct.unpack(">25I", data[0:100])
    width, height = fields[4], fields[5]
    bits_per_pixel, bytes_per_line = fields[11], fields[12]
    ncolors = fields[19]
    offset = header_size + ncolors * 12
    if bits_per_pixel != 32:
        raise SystemExit("expected 32 bits per pixel, got %d" % bits_per_pixel)
    rows = []
    for y in range(height):
        start = offset + y * bytes_per_line
        row = data[start:start + width * 4]
        # Pixels are little-endian B, G, R, x in the frame buffer.
        rows.append(bytes(b for i in range(0, len(row), 4) for b in (row[i + 2], row[i + 1], row[i])))
    return width, height, rows


def write_png(path, width, height, rows):
    raw = b"".join(b"\x00" + r for r in rows)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 6)))
        f.write(chunk(b"IEND", b""))


def main():
    width, height, rows = read_xwd(sys.argv[1])
    colours = set()
    for r in rows[::4]:
        for i in range(0, len(r), 12):
            colours.add(r[i:i + 3])
    if len(sys.argv) > 4:
        width, height = min(width, int(sys.argv[3])), min(height, int(sys.argv[4]))
        rows = [r[:width * 3] for r in rows[:height]]
    write_png(sys.argv[2], width, height, rows)
    print(len(colours))


if __name__ == "__main__":
    main()
