#!/usr/bin/env python3
"""Draws the program icon (a log page with a bar chart) and writes it as a Windows icon file
with two 16-colour images, 32x32 and 16x16.

Usage: make_icon.py OUTPUT.ico   (the repository keeps the result as res/tallyvane.ico)
"""
import struct
import sys

# The standard 16-colour palette, as (red, green, blue).
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BLACK, GREEN, NAVY, TEAL, SILVER, GRAY, BLUE, WHITE = 0, 2, 4, 6, 7, 8, 12, 15
CLEAR = None


def draw(size):
    """One image as rows of palette indices (CLEAR for transparent), top row first."""
    u = size // 16  # one drawing unit: 2 pixels at 32x32, 1 pixel at 16x16
    img = [[CLEAR] * size for _ in range(size)]

    def fill(x0, y0, x1, y1, colour):
        for y in range(y0, y1):
            for x in range(x0, x1):
                img[y][x] = colour

    left, top, right, bottom = 2 * u, 1 * u, 13 * u, 15 * u
    fold = 3 * u
    fill(left, top, right, bottom, WHITE)
    # the page's outline, with its top-right corner folded over
    fill(left, top, right - fold, top + 1, BLACK)
    fill(left, bottom - 1, right, bottom, BLACK)
    fill(left, top, left + 1, bottom, BLACK)
    fill(right - 1, top + fold, right, bottom, BLACK)
    for dy in range(fold):
        for dx in range(fold):
            flap = SILVER if dx < dy else BLACK if dx == dy else CLEAR
            img[top + dy][right - fold + dx] = flap
    fill(right - fold, top, right - fold + 1, top + fold, BLACK)
    fill(right - fold, top + fold - 1, right, top + fold, BLACK)
    # three lines of log text
    for row in range(3):
        y = top + (2 + row * 2) * u - (u // 2)
        fill(left + 2 * u, y, right - (fold + u if row == 0 else 2 * u), y + 1, GRAY)
    # the bar chart
    base = bottom - 2 * u
    for i, (height, colour) in enumerate([(3, TEAL), (5, BLUE), (4, GREEN)]):
        x = left + (2 + i * 3) * u
        fill(x, base - height * u, x + 2 * u, base, colour)
    fill(left + u, base, right - u, base + 1, NAVY)
    return img


def bitmap(size):
    """The DIB of one icon image: header, palette, colour rows and mask rows, bottom row first."""
    img = draw(size)
    colour_stride = ((size * 4 + 31) // 32) * 4
    mask_stride = ((size + 31) // 32) * 4
    colour_rows, mask_rows = b"", b""
    for row in reversed(img):
        packed = bytearray(colour_stride)
        mask = bytearray(mask_stride)
        for x, colour in enumerate(row):
            index = BLACK if colour is CLEAR else colour
            packed[x // 2] |= index << (4 if x % 2 == 0 else 0)
            if colour is CLEAR:
                mask[x // 8] |= 0x80 >> (x % 8)
        colour_rows += bytes(packed)
        mask_rows += bytes(mask)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 4, 0,
                         len(colour_rows) + len(mask_rows), 0, 0, 16, 0)
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in PALETTE)
    return header + palette + colour_rows + mask_rows


def icon_file(sizes):
    images = [bitmap(size) for size in sizes]
    directory = struct.pack("<HHH", 0, 1, len(images))
    offset = len(directory) + 16 * len(images)
    entries = b""
    for size, image in zip(sizes, images):
        entries += struct.pack("<BBBBHHII", size, size, 16, 0, 1, 4, len(image), offset)
        offset += len(image)
    return directory + entries + b"".join(images)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: make_icon.py OUTPUT.ico")
    with open(sys.argv[1], "wb") as out:
        out.write(icon_file([32, 16]))
