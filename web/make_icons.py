#!/usr/bin/env python3
"""Draws the web edition's home-screen icons (PNG, square): letter tiles on a
night-blue ground with a falling drop; icon-SIZE.png for every size, and
maskable-512.png, the same picture drawn small enough to lie inside the
safe zone of a maskable icon (the middle circle of 40 % radius that every
launcher's mask keeps) with the ground reaching the edges.
Usage: make_icons.py OUTDIR SIZE..."""
import math
import os
import struct
import sys
import zlib

GROUND_TOP, GROUND_BOTTOM = (58, 44, 110), (30, 22, 60)
TILE, TILE_LIT, DROP = (250, 246, 236), (255, 196, 64), (96, 190, 255)


def shape_alpha(x, y, n):
    """Which shape covers (x, y) in a unit square: a colour or None (last wins)."""
    colour = None
    # tiles: a 3 x 3 grid, the middle row lit as a traced word
    cell, gap, left, top = 0.2, 0.04, 0.18, 0.30
    for r in range(3):
        for c in range(3):
            x0, y0 = left + c * (cell + gap), top + r * (cell + gap)
            if rounded(x, y, x0, y0, x0 + cell, y0 + cell, 0.04):
                colour = TILE_LIT if r == 1 else TILE
    # the drop: a circle with a point above it
    cx, cy, rad = 0.5, 0.17, 0.075
    if (x - cx) ** 2 + (y - cy) ** 2 <= rad ** 2:
        colour = DROP
    if cy - rad * 2.1 <= y <= cy and abs(x - cx) <= rad * (y - (cy - rad * 2.1)) / (rad * 2.1):
        colour = DROP
    return colour


def rounded(x, y, x0, y0, x1, y1, r):
    if not (x0 <= x <= x1 and y0 <= y <= y1):
        return False
    dx = max(x0 + r - x, 0, x - (x1 - r))
    dy = max(y0 + r - y, 0, y - (y1 - r))
    return dx * dx + dy * dy <= r * r


# The drawing's extent (tiles and drop) and how small the maskable icon
# draws it: its farthest corner from the middle of that extent lands at 38 %
# of the icon's size from the icon's middle, inside the 40 % safe circle.
EXTENT = (0.18, 0.0125, 0.82, 0.98)
MIDDLE = ((EXTENT[0] + EXTENT[2]) / 2, (EXTENT[1] + EXTENT[3]) / 2)
REACH = math.hypot((EXTENT[2] - EXTENT[0]) / 2, (EXTENT[3] - EXTENT[1]) / 2)
MASKABLE_SCALE = 0.38 / REACH


def draw(n, scale=1.0):
    ss = 3  # samples per pixel on each axis
    rows = []
    for py in range(n):
        row = bytearray([0])
        for px in range(n):
            acc = [0, 0, 0]
            for sy in range(ss):
                for sx in range(ss):
                    x, y = (px + (sx + 0.5) / ss) / n, (py + (sy + 0.5) / ss) / n
                    if scale == 1.0:
                        col = shape_alpha(x, y, n)
                    else:
                        col = shape_alpha(MIDDLE[0] + (x - 0.5) / scale, MIDDLE[1] + (y - 0.5) / scale, n)
                    if col is None:
                        t = y
                        col = tuple(round(a + (b - a) * t) for a, b in zip(GROUND_TOP, GROUND_BOTTOM))
                    for i in range(3):
                        acc[i] += col[i]
            row += bytes(round(a / (ss * ss)) for a in acc)
        rows.append(bytes(row))
    raw = b"".join(rows)

    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", n, n, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for size in map(int, sys.argv[2:]):
        with open(os.path.join(out, f"icon-{size}.png"), "wb") as f:
            f.write(draw(size))
    with open(os.path.join(out, "maskable-512.png"), "wb") as f:
        f.write(draw(512, MASKABLE_SCALE))


if __name__ == "__main__":
    main()
