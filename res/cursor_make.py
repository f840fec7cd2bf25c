#!/usr/bin/env python3
"""Draws the link cursor (a pointing hand) and writes it as a Windows cursor file holding one
32x32 monochrome image, with its hot spot on the tip of the index finger.

Usage: cursor_make.py OUTPUT.cur   (the repository keeps the result as res/cursor_hand.cur)
"""
import struct
import sys

SIZE = 32
HOT_SPOT = (5, 0)

# 'X' black outline, 'o' white inside, anything else transparent; top row first.
HAND = [
    "     XX",
    "    XooX",
    "    XooX",
    "    XooX",
    "    XooX",
    "    XooXXX",
    "    XooXooXXX",
    "    XooXooXooXX",
    "    XooXooXooXoX",
    "XXX XooXooXooXooX",
    "XooXXooooooooXooX",
    "XoooXoooooooooooX",
    " XooXoooooooooooX",
    "  XoooooooooooooX",
    "  XoooooooooooooX",
    "   XooooooooooooX",
    "   XoooooooooooX",
    "    XooooooooooX",
    "    XoooooooooX",
    "     XooooooooX",
    "     XooooooooX",
    "     XXXXXXXXXX",
]


def pixel(x, y):
    """'X', 'o' or None (transparent) at (x, y)."""
    if y < len(HAND) and x < len(HAND[y]) and HAND[y][x] in "Xo":
        return HAND[y][x]
    return None


def rows_bottom_up(bit):
    """A 1-bit plane, rows bottom-up, each row padded to 32 bits as the bitmap format wants."""
    data = bytearray()
    for y in reversed(range(SIZE)):
        value = 0
        for x in range(SIZE):
            value = (value << 1) | bit(pixel(x, y))
        data += value.to_bytes(SIZE // 8, "big")
    return bytes(data)


def cursor_file():
    # A pixel is shown as (screen AND and-bit) XOR xor-bit: black 0/0, white 0/1, clear 1/0.
    xor_plane = rows_bottom_up(lambda p: 1 if p == "o" else 0)
    and_plane = rows_bottom_up(lambda p: 1 if p is None else 0)
    # The image height counts both planes; palette entry 0 black, 1 white.
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 1, 0,
                         len(xor_plane) + len(and_plane), 0, 0, 2, 2)
    palette = bytes([0, 0, 0, 0, 255, 255, 255, 0])
    image = header + palette + xor_plane + and_plane
    # File header: type 2 (cursor), one image; the entry keeps the hot spot where an icon keeps
    # its planes and bit count.
    directory = struct.pack("<HHH", 0, 2, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 2, 0, HOT_SPOT[0], HOT_SPOT[1], len(image),
                        len(directory) + 16)
    return directory + entry + image


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__.strip().splitlines()[-1])
    assert pixel(*HOT_SPOT) == "X", "the hot spot must be on the fingertip"
    with open(sys.argv[1], "wb") as out:
        out.write(cursor_file())


if __name__ == "__main__":
    main()
