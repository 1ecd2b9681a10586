#!/usr/bin/env python3
"""Writes the bitmap font's glyph image 20000.png and glyph map 20000.lettrona from glyphs.txt.

The glyph image is 128 x 64 RGBA: covered pixels are (255, 0, 0, 255), all others (0, 0, 0, 0). The
glyphs sit in code order in five rows of cells 8 pixels high at y 1, 10, 19, 28 and 37; in a row the
first cell starts at x 1 and each further one a pixel to the right of the previous cell's right edge,
except after a cell 0 pixels wide (the space), where the next cell starts at the same x. glyphs.txt
says where each row starts; the image's last column stays free.

The glyph map (little-endian) is a 20-byte header, the magic "LETTRONA" and the u16 fields 1, glyph
count, 1, first code, last code and line height, followed by one 16-byte record per glyph: u32 code,
then u16 srcX, srcY, width, height, xOffset (always 0) and advance.

Usage: generate.py            rewrite 20000.png and 20000.lettrona beside this script
       generate.py --check    exit 1 if the committed files differ from what this script makes

The image is compared by its pixels, so a zlib that compresses differently does not fail the check;
it is rewritten only when its pixels change.
"""

import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.join(HERE, "glyphs.txt")
IMAGE = os.path.join(HERE, "20000.png")
MAP = os.path.join(HERE, "20000.lettrona")

IMAGE_WIDTH = 128
IMAGE_HEIGHT = 64
LINE_HEIGHT = 8
ROW_TOPS = (1, 10, 19, 28, 37)
FIRST_CELL_X = 1
MAX_WIDTH = 6
WIDEST_EXTRA_ADVANCE = 1  # the 6-pixel-wide glyphs get one more pixel of spacing
HEADER_FIELD = 1  # the two header fields the loader ignores
GLYPH_COLOUR = (255, 0, 0)
CODES = [c for c in range(32, 127) if c != ord("`")] + [0xA3]
PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


class Glyph:
    def __init__(self, code, advance, opens_row, line):
        self.code = code
        self.rows = []
        self.width = 0
        self.advance = advance
        self.opens_row = opens_row
        self.line = line
        self.src_x = 0
        self.src_y = 0


def fail(message):
    sys.exit(f"generate.py: {message}")


def default_advance(width):
    return width + 1 + (WIDEST_EXTRA_ADVANCE if width == MAX_WIDTH else 0)


def parse_header(words, number):
    if len(words) not in (3, 5) or (len(words) == 5 and words[3] != "advance"):
        fail(f"glyphs.txt:{number}: expected 'glyph <code> <character> [advance <pixels>]'")
    code = int(words[1])
    character = " " if words[2] == "space" else words[2]
    if character != chr(code):
        fail(f"glyphs.txt:{number}: code {code} is {chr(code)!r}, not {character!r}")
    advance = int(words[4]) if len(words) == 5 else None
    return code, advance


def read_glyphs(path):
    glyphs = []
    with open(path, encoding="utf-8") as source:
        lines = source.read().split("\n")
    current = None
    row_mark = False
    for number, line in enumerate(lines, 1):
        text = line.strip()
        if not text or text.startswith(";"):
            current = None
            continue
        words = text.split()
        if text == "row":
            row_mark = True
            current = None
        elif words[0] == "glyph":
            code, advance = parse_header(words, number)
            current = Glyph(code, advance, row_mark, number)
            row_mark = False
            glyphs.append(current)
        elif current is not None and set(text) <= {"#", "."}:
            current.rows.append(text)
        else:
            fail(f"glyphs.txt:{number}: not a glyph header or row: {text!r}")
    for glyph in glyphs:
        if glyph.rows and len(glyph.rows) != LINE_HEIGHT:
            fail(f"glyphs.txt:{glyph.line}: {len(glyph.rows)} rows, not {LINE_HEIGHT}")
        if any(len(row) != len(glyph.rows[0]) for row in glyph.rows):
            fail(f"glyphs.txt:{glyph.line}: rows of different widths")
        glyph.width = len(glyph.rows[0]) if glyph.rows else 0
        if glyph.width > MAX_WIDTH:
            fail(f"glyphs.txt:{glyph.line}: {glyph.width} pixels wide, at most {MAX_WIDTH}")
        if glyph.advance is None:
            glyph.advance = default_advance(glyph.width)
    if [g.code for g in glyphs] != CODES:
        fail("glyphs.txt must hold the codes 32-126 without 96, then 163, once each in this order")
    return glyphs


def place(glyphs):
    """Sets each glyph's cell position by the packing rule in the module text."""
    row = 0
    x = FIRST_CELL_X
    for glyph in glyphs:
        if glyph.opens_row:
            row += 1
            x = FIRST_CELL_X
            if row == len(ROW_TOPS):
                fail(f"glyphs.txt:{glyph.line}: more than {len(ROW_TOPS)} rows")
        if x + glyph.width >= IMAGE_WIDTH:
            fail(f"glyphs.txt:{glyph.line}: the glyph does not fit into its row; start a row earlier")
        glyph.src_x = x
        glyph.src_y = ROW_TOPS[row]
        if glyph.width:
            x += glyph.width + 1
    if row != len(ROW_TOPS) - 1:
        fail(f"glyphs.txt has {row + 1} rows, not {len(ROW_TOPS)}")


def render(glyphs):
    """The glyph image as rows of RGBA bytes."""
    pixels = [bytearray(IMAGE_WIDTH * 4) for _ in range(IMAGE_HEIGHT)]
    for glyph in glyphs:
        for dy, row in enumerate(glyph.rows):
            for dx, cell in enumerate(row):
                if cell == "#":
                    at = (glyph.src_x + dx) * 4
                    pixels[glyph.src_y + dy][at : at + 4] = bytes(GLYPH_COLOUR + (255,))
    return [bytes(row) for row in pixels]


def glyph_map(glyphs):
    header = struct.pack("<8s6H", b"LETTRONA", HEADER_FIELD, len(glyphs), HEADER_FIELD, CODES[0],
                         CODES[-1], LINE_HEIGHT)
    records = b"".join(struct.pack("<I6H", g.code, g.src_x, g.src_y, g.width, LINE_HEIGHT, 0, g.advance)
                       for g in glyphs)
    return header + records


def png_chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def encode_png(rows):
    header = struct.pack(">2I5B", IMAGE_WIDTH, IMAGE_HEIGHT, 8, 6, 0, 0, 0)  # 8-bit RGBA
    raw = b"".join(b"\x00" + row for row in rows)  # filter type 0 on every row
    return (PNG_SIGNATURE + png_chunk(b"IHDR", header) + png_chunk(b"IDAT", zlib.compress(raw, 9)) +
            png_chunk(b"IEND", b""))


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def decode_png(data):
    """The rows of RGBA bytes of an 8-bit RGBA PNG of the glyph image's size, or None."""
    if not data.startswith(PNG_SIGNATURE):
        return None
    at, idat, header = len(PNG_SIGNATURE), b"", None
    while at + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[at : at + 8])
        body = data[at + 8 : at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">2I5B", body)
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    if header != (IMAGE_WIDTH, IMAGE_HEIGHT, 8, 6, 0, 0, 0):
        return None
    raw = zlib.decompress(idat)
    stride, rows, previous = IMAGE_WIDTH * 4, [], bytes(IMAGE_WIDTH * 4)
    for y in range(IMAGE_HEIGHT):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1 : (y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - 4] if i >= 4 else 0
            up_left = previous[i - 4] if i >= 4 else 0
            guess = (0, left, previous[i], (left + previous[i]) // 2, paeth(left, previous[i], up_left))[kind]
            line[i] = (line[i] + guess) & 0xFF
        rows.append(bytes(line))
        previous = line
    return rows


def read_file(path):
    try:
        with open(path, "rb") as file:
            return file.read()
    except OSError:
        return None


def main():
    check = sys.argv[1:] == ["--check"]
    if sys.argv[1:] not in ([], ["--check"]):
        sys.exit(__doc__)
    glyphs = read_glyphs(SOURCE)
    place(glyphs)
    rows = render(glyphs)
    map_bytes = glyph_map(glyphs)
    committed_image = read_file(IMAGE)
    image_current = committed_image is not None and decode_png(committed_image) == rows
    map_current = read_file(MAP) == map_bytes
    if check:
        for current, path in ((image_current, IMAGE), (map_current, MAP)):
            if not current:
                print(f"{os.path.relpath(path)} is not what generate.py makes from glyphs.txt; run it")
        sys.exit(0 if image_current and map_current else 1)
    if not image_current:
        with open(IMAGE, "wb") as file:
            file.write(encode_png(rows))
    if not map_current:
        with open(MAP, "wb") as file:
            file.write(map_bytes)


if __name__ == "__main__":
    main()
