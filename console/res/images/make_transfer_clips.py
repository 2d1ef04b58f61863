#!/usr/bin/env python3
"""Draws the transfer dialogs' clips as PNG strips of square frames (standard library only):
clip_getting.png, a sheet going from the PBX (left) to the PC (right), and clip_setting.png,
the same sheet going back. Run it in this folder to write both files again."""
import struct
import zlib

SIZE = 32     # each frame is SIZE x SIZE
FRAMES = 20

TRANSPARENT = (0, 0, 0, 0)
PBX_BODY = (70, 80, 96, 255)
PBX_LED = (80, 220, 90, 255)
PC_SCREEN = (60, 110, 190, 255)
PC_FRAME = (40, 40, 48, 255)
SHEET = (250, 250, 250, 255)
SHEET_EDGE = (120, 120, 120, 255)
LINE = (150, 150, 160, 255)


def rect(img, x0, y0, x1, y1, colour):
    for y in range(max(0, y0), min(SIZE, y1)):
        for x in range(max(0, x0), min(SIZE, x1)):
            img[y][x] = colour


def frame(step, forward):
    img = [[TRANSPARENT] * SIZE for _ in range(SIZE)]
    # The PBX: a cabinet with two rows of lamps, the lit lamp walking with the step.
    rect(img, 1, 8, 9, 28, PBX_BODY)
    for row in range(3):
        lit = (step // 2 + row) % 3 == 0
        rect(img, 3, 11 + row * 5, 7, 13 + row * 5, PBX_LED if lit else LINE)
    # The PC: a screen on a foot.
    rect(img, 22, 9, 31, 20, PC_FRAME)
    rect(img, 23, 10, 30, 19, PC_SCREEN)
    rect(img, 25, 20, 28, 23, PC_FRAME)
    rect(img, 22, 23, 31, 25, PC_FRAME)
    # The sheet travels between them along an arc.
    t = step / (FRAMES - 1)
    if not forward:
        t = 1.0 - t
    x = int(round(9 + t * 9))
    y = int(round(12 - 6 * (1 - (2 * t - 1) ** 2)))
    rect(img, x, y, x + 5, y + 7, SHEET_EDGE)
    rect(img, x + 1, y + 1, x + 4, y + 6, SHEET)
    for line in range(2):
        rect(img, x + 1, y + 2 + line * 2, x + 4, y + 3 + line * 2, LINE)
    return img


def write_png(path, rows):
    height = len(rows)
    width = len(rows[0])
    raw = b"".join(b"\x00" + b"".join(struct.pack("4B", *px) for px in row) for row in rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)  # 8-bit RGBA
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                  chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def strip(forward):
    frames = [frame(i, forward) for i in range(FRAMES)]
    return [sum((f[y] for f in frames), []) for y in range(SIZE)]


if __name__ == "__main__":
    write_png("clip_getting.png", strip(True))
    write_png("clip_setting.png", strip(False))
