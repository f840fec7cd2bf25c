#!/usr/bin/env python3
"""Draws the program icon (a log page with a bar chart) and writes it as a Windows icon file
with two 16-colour images, 32x32 and 16x16, or as a PNG image of any size that is a multiple of
16 pixels (the desktop's icon theme wants 16 to 256).

Usage: make_icon.py OUTPUT.ico           (the repository keeps the result as res/tallyvane.ico)
       make_icon.py --png SIZE OUTPUT.png (packaging/icons/SIZE.png)
"""
import struct
import sys
import zlib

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
    # Lines are one pixel up to 32x32, as in the Windows icon, and grow with the unit above it,
    # so that the outline does not fade away at 256x256.
    line = max(1, u // 2)
    img = [[CLEAR] * size for _ in range(size)]

    def fill(x0, y0, x1, y1, colour):
        for y in range(y0, y1):
            for x in range(x0, x1):
                img[y][x] = colour

    left, top, right, bottom = 2 * u, 1 * u, 13 * u, 15 * u
    fold = 3 * u
    fill(left, top, right, bottom, WHITE)
    # the page's outline, with its top-right corner folded over
    fill(left, top, right - fold, top + line, BLACK)
    fill(left, bottom - line, right, bottom, BLACK)
    fill(left, top, left + line, bottom, BLACK)
    fill(right - line, top + fold, right, bottom, BLACK)
    for dy in range(fold):
        for dx in range(fold):
            flap = SILVER if dx < dy else BLACK if dx - dy < line else CLEAR
            img[top + dy][right - fold + dx] = flap
    fill(right - fold, top, right - fold + line, top + fold, BLACK)
    fill(right - fold, top + fold - line, right, top + fold, BLACK)
    # three lines of log text
    for row in range(3):
        y = top + (2 + row * 2) * u - (u // 2)
        fill(left + 2 * u, y, right - (fold + u if row == 0 else 2 * u), y + line, GRAY)
    # the bar chart
    base = bottom - 2 * u
    for i, (height, colour) in enumerate([(3, TEAL), (5, BLUE), (4, GREEN)]):
        x = left + (2 + i * 3) * u
        fill(x, base - height * u, x + 2 * u, base, colour)
    fill(left + u, base, right - u, base + line, NAVY)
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


def png_file(size):
    """An indexed PNG: the 16 colours and one fully transparent entry for CLEAR."""
    transparent = len(PALETTE)
    rows = b"".join(b"\0" + bytes(transparent if colour is CLEAR else colour for colour in row)
                    for row in draw(size))

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data)))

    palette = b"".join(bytes(rgb) for rgb in PALETTE) + bytes(3)
    alpha = bytes([255] * len(PALETTE) + [0])
    return (b"\x89PNG\r\n\x1a\n" +
            chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 3, 0, 0, 0)) +
            chunk(b"PLTE", palette) + chunk(b"tRNS", alpha) +
            chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


if __name__ == "__main__":
    if len(sys.argv) == 2:
        image = icon_file([32, 16])
    elif len(sys.argv) == 4 and sys.argv[1] == "--png" and sys.argv[2].isdigit() \
            and int(sys.argv[2]) >= 16 and int(sys.argv[2]) % 16 == 0:
        image = png_file(int(sys.argv[2]))
    else:
        sys.exit("usage: make_icon.py OUTPUT.ico | make_icon.py --png SIZE OUTPUT.png "
                 "(SIZE a multiple of 16)")
    with open(sys.argv[-1], "wb") as out:
        out.write(image)
