#!/usr/bin/env python3
"""Builds pelkin's own TrueType font, `pixel.ttf`: raylib's default 10-pixel font as outlines.

raylib draws its default font from a bitmap kept in rtext.c. This script reads that bitmap
from raylib's source (as the project's build fetched it), turns every row run of set pixels
into a square-cornered contour and writes a small TrueType file (cmap, glyf, head, hhea,
hmtx, loca, maxp, name, post) covering U+0020..U+00FF. The file ships in the package
(pelkin/data/pixel.ttf) and serves the tests and the examples as a real TTF font.

    python tools/make-font.py [RTEXT_C] [OUT]
"""
import pathlib
import re
import struct
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
UNIT = 100            # font units per bitmap pixel
EM = 10 * UNIT        # the bitmap's glyphs are 10 pixels high
ASCENT = 8 * UNIT     # rows 0..7 stand above the baseline, 8..9 below
FIRST = 32


def read_bitmap(rtext_c):
    source = pathlib.Path(rtext_c).read_text()
    data_text = re.search(r"defaultFontData\[512\]\s*=\s*\{(.*?)\};", source, re.S).group(1)
    widths_text = re.search(r"charsWidth\[224\]\s*=\s*\{(.*?)\};", source, re.S).group(1)
    words = [int(w, 16) for w in re.findall(r"0x[0-9a-fA-F]+", data_text)]
    widths = [int(w) for w in re.findall(r"\d+", widths_text)]
    size = 128
    pixels = [[False] * size for _ in range(size)]
    for counter, word in enumerate(words):
        for bit in range(32):
            if word & (1 << bit):
                index = counter * 32 + bit
                pixels[index // size][index % size] = True
    return pixels, widths


def glyph_rects(widths, size=128, height=10, divisor=1):
    """The glyph rectangles in the bitmap, laid out as raylib lays them out."""
    rects = []
    line, x, test = 0, divisor, divisor
    for width in widths:
        rect = [x, divisor + line * (height + divisor), width, height]
        test += width + divisor
        if test >= size:
            line += 1
            x = 2 * divisor + width
            test = x
            rect[0], rect[1] = divisor, divisor + line * (height + divisor)
        else:
            x = test
        rects.append(rect)
    return rects


def contours_of(pixels, rect):
    """One clockwise rectangle per horizontal run of set pixels."""
    x0, y0, w, h = rect
    contours = []
    for row in range(h):
        col = 0
        while col < w:
            if not pixels[y0 + row][x0 + col]:
                col += 1
                continue
            start = col
            while col < w and pixels[y0 + row][x0 + col]:
                col += 1
            left, right = start * UNIT, col * UNIT
            top, bottom = ASCENT - row * UNIT, ASCENT - (row + 1) * UNIT
            # TrueType fills clockwise outer contours.
            contours.append([(left, bottom), (left, top), (right, top), (right, bottom)])
    return contours


def glyph_data(contours):
    if not contours:
        return b"", (0, 0, 0, 0)
    points = [p for c in contours for p in c]
    xs, ys = [p[0] for p in points], [p[1] for p in points]
    box = (min(xs), min(ys), max(xs), max(ys))
    out = struct.pack(">hhhhh", len(contours), *box)
    end = -1
    for c in contours:
        end += len(c)
        out += struct.pack(">H", end)
    out += struct.pack(">H", 0)                 # no instructions
    out += bytes([0x01]) * len(points)          # on-curve, 16-bit deltas
    last = 0
    for x in xs:
        out += struct.pack(">h", x - last)
        last = x
    last = 0
    for y in ys:
        out += struct.pack(">h", y - last)
        last = y
    return out + b"\0" * (-len(out) % 4), box


def checksum(data):
    data += b"\0" * (-len(data) % 4)
    return sum(struct.unpack(f">{len(data) // 4}I", data)) & 0xFFFFFFFF


def name_table(family):
    records = [(1, family), (2, "Regular"), (4, family), (6, family.replace(" ", ""))]
    strings = b""
    entries = b""
    for name_id, text in records:
        encoded = text.encode("utf-16-be")
        entries += struct.pack(">HHHHHH", 3, 1, 0x409, name_id, len(encoded), len(strings))
        strings += encoded
    header = struct.pack(">HHH", 0, len(records), 6 + 12 * len(records))
    return header + entries + strings


def build(rtext_c):
    pixels, widths = read_bitmap(rtext_c)
    rects = glyph_rects(widths)
    glyphs = [glyph_data([])]                   # .notdef
    advances = [UNIT * 4]
    for rect in rects:
        glyphs.append(glyph_data(contours_of(pixels, rect)))
        advances.append((rect[2] + 1) * UNIT)
    count = len(glyphs)

    glyf = b"".join(g[0] for g in glyphs)
    offsets = [0]
    for g in glyphs:
        offsets.append(offsets[-1] + len(g[0]))
    loca = struct.pack(f">{count + 1}I", *offsets)
    boxes = [g[1] for g in glyphs if g[0]]
    x_min = min(b[0] for b in boxes)
    y_min = min(b[1] for b in boxes)
    x_max = max(b[2] for b in boxes)
    y_max = max(b[3] for b in boxes)
    lsbs = [g[1][0] for g in glyphs]
    hmtx = b"".join(struct.pack(">Hh", a, lsb) for a, lsb in zip(advances, lsbs))

    last = FIRST + len(rects) - 1
    seg_count = 2
    search = 2 * 2 ** (seg_count.bit_length() - 1)
    cmap4 = struct.pack(">HHHH", seg_count * 2, search, search.bit_length() - 2, seg_count * 2 - search)
    cmap4 += struct.pack(">HH", last, 0xFFFF) + struct.pack(">H", 0)
    cmap4 += struct.pack(">HH", FIRST, 0xFFFF)
    cmap4 += struct.pack(">hh", (1 - FIRST), 1)
    cmap4 += struct.pack(">HH", 0, 0)
    cmap4 = struct.pack(">HHH", 4, 6 + len(cmap4), 0) + cmap4
    cmap = struct.pack(">HH", 0, 1) + struct.pack(">HHI", 3, 1, 12) + cmap4

    contour_counts = [struct.unpack(">h", g[0][:2])[0] if g[0] else 0 for g in glyphs]
    max_points = 4 * max(contour_counts)
    head = struct.pack(">IIIIHHQQhhhhHHhhh", 0x00010000, 0x00010000, 0, 0x5F0F3CF5, 0b1011, EM,
                       0, 0, x_min, y_min, x_max, y_max, 0, 8, 2, 1, 0)
    hhea = struct.pack(">IhhhHhhhhhhhhhhhH", 0x00010000, ASCENT, ASCENT - EM, 0, max(advances),
                       min(lsbs), 0, x_max, 1, 0, 0, 0, 0, 0, 0, 0, count)
    maxp = struct.pack(">IHHHHHHHHHHHHHH", 0x00010000, count, max_points, max(contour_counts),
                       0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0)
    post = struct.pack(">IIhhIIIII", 0x00030000, 0, -UNIT, UNIT, 1, 0, 0, 0, 0)
    tables = {
        b"cmap": cmap, b"glyf": glyf, b"head": head, b"hhea": hhea, b"hmtx": hmtx,
        b"loca": loca, b"maxp": maxp, b"name": name_table("pelkin pixel"), b"post": post,
    }

    n = len(tables)
    search = 16 * 2 ** (n.bit_length() - 1)
    header = struct.pack(">IHHHH", 0x00010000, n, search, n.bit_length() - 1, n * 16 - search)
    offset = len(header) + 16 * n
    directory, body = b"", b""
    for tag in sorted(tables):
        data = tables[tag]
        if tag == b"head":
            head_offset = offset + len(body)
        directory += struct.pack(">4sIII", tag, checksum(data), offset + len(body), len(data))
        body += data + b"\0" * (-len(data) % 4)
    font = bytearray(header + directory + body)
    # head.checkSumAdjustment makes the whole file sum to 0xB1B0AFBA.
    adjust = (0xB1B0AFBA - checksum(bytes(font))) & 0xFFFFFFFF
    struct.pack_into(">I", font, head_offset + 8, adjust)
    return bytes(font)


def main():
    rtext_c = sys.argv[1] if len(sys.argv) > 1 else ROOT / ".deps" / "raylib-src" / "src" / "rtext.c"
    out = pathlib.Path(sys.argv[2] if len(sys.argv) > 2 else ROOT / "src" / "pelkin" / "data" / "pixel.ttf")
    out.write_bytes(build(rtext_c))
    print(f"make-font: wrote {out} ({out.stat().st_size} bytes)")


if __name__ == "__main__":
    main()
