"""Small valid media files for the file-format fuzzer, made here from their bytes, and
the header fields worth lying about in each.

A seed is (name, data, fields); a field is (offset, size, byte order), a place in the
header where a count, a size or a dimension lives. The committed files in tests/data
(made by tools/make-test-data.py) join them as seeds of their own formats.
"""
import base64
import json
import struct
import zlib

from conftest import DATA_DIR

LE, BE = "<", ">"


def _riff_wav(fmt_tag, channels, rate, bits, frames):
    block = channels * bits // 8
    data = bytes((i * 37 + 11) & 0xFF for i in range(frames * block))
    fmt = struct.pack("<HHIIHH", fmt_tag, channels, rate, rate * block, block, bits)
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(data)) + data
    fields = [(4, 4, LE), (16, 4, LE), (20, 2, LE), (22, 2, LE), (24, 4, LE), (28, 4, LE), (32, 2, LE),
              (34, 2, LE), (40, 4, LE)]
    return b"RIFF" + struct.pack("<I", len(body)) + body, fields


def wav_seeds():
    yield ("u8-mono", *_riff_wav(1, 1, 8000, 8, 400))
    yield ("s16-stereo", *_riff_wav(1, 2, 22050, 16, 300))
    yield ("s24-mono", *_riff_wav(1, 1, 11025, 24, 200))
    yield ("f32-stereo", *_riff_wav(3, 2, 44100, 32, 150))


def _qoa(channels, rate, frame_sizes):
    """QOA: file header, then frames of LMS state and 20-sample slices (any bits decode)."""
    total = sum(frame_sizes)
    out = bytearray(b"qoaf" + struct.pack(">I", total))
    fields = [(4, 4, BE)]
    for n, samples in enumerate(frame_sizes):
        slices = (samples + 19) // 20
        size = 8 + 16 * channels + 8 * slices * channels
        fields += [(len(out), 1, BE), (len(out) + 1, 3, BE), (len(out) + 4, 2, BE), (len(out) + 6, 2, BE)]
        out += struct.pack(">I", channels << 24 | rate) + struct.pack(">HH", samples, size)
        for c in range(channels):
            out += struct.pack(">4h4h", 0, 0, 0, 0, 0, 0, -(1 << 13), 1 << 14)
        for s in range(slices * channels):
            out += struct.pack(">Q", (0x3 << 60) | (0x0123456789ABCDE * (s + n + 1)) & ((1 << 60) - 1))
    return bytes(out), fields


def qoa_seeds():
    yield ("mono", *_qoa(1, 8000, [5120, 300]))
    yield ("stereo", *_qoa(2, 22050, [45]))
    yield ("tone", (DATA_DIR / "tone.qoa").read_bytes(), [(4, 4, BE), (8, 1, BE), (9, 3, BE), (12, 2, BE), (14, 2, BE)])


def _xm(channels=2, rows=8, with_sample=True):
    """A FastTracker II module: header, one pattern, one instrument with a looping sample."""
    orders = [0, 0]
    header = struct.pack("<IHHHHHHHH", 276, len(orders), 0, channels, 1, 1, 1, 6, 125)
    header += bytes(orders) + bytes(256 - len(orders))
    out = bytearray(b"Extended Module: " + b"fuzz seed".ljust(20) + b"\x1a" + b"pelkin".ljust(20)
                    + struct.pack("<H", 0x0104) + header)
    fields = [(60, 4, LE), (64, 2, LE), (66, 2, LE), (68, 2, LE), (70, 2, LE), (72, 2, LE), (74, 2, LE),
              (76, 2, LE), (78, 2, LE)]
    # Packed pattern: row 0 plays note C-4 with instrument 1 on every channel, then empty.
    cells = b"".join(bytes([0x83, 49, 1]) for _ in range(channels))
    cells += b"\x80" * channels * (rows - 1)
    fields += [(len(out), 4, LE), (len(out) + 5, 2, LE), (len(out) + 7, 2, LE)]
    out += struct.pack("<IBHH", 9, 0, rows, len(cells)) + cells
    samples = 1 if with_sample else 0
    inst = bytearray(b"inst".ljust(22) + b"\x00" + struct.pack("<H", samples))
    fields += [(len(out), 4, LE), (len(out) + 27, 2, LE)]
    if samples:
        inst += struct.pack("<I", 40) + bytes(96)
        inst += bytes(96)  # volume and panning envelopes
        inst += struct.pack("<BBBBBBBBBBBBBBH", 2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x400)
        inst += bytes(22)
    start = len(out)
    out += struct.pack("<I", 4 + len(inst)) + inst
    if samples:
        fields += [(start + 29, 4, LE), (len(out), 4, LE), (len(out) + 4, 4, LE), (len(out) + 8, 4, LE),
                   (len(out) + 14, 1, LE)]
        length = 32
        out += struct.pack("<IIIBbBBbB", length, 8, 16, 48, 0, 1, 128, 0, 0) + b"sample".ljust(22)
        deltas = [0] + [(24 if i % 8 < 4 else -24) & 0xFF for i in range(length - 1)]
        out += bytes(deltas)
    return bytes(out), fields


def xm_seeds():
    yield ("two-channels", *_xm())
    yield ("four-channels", *_xm(channels=4, rows=4))
    yield ("no-sample", *_xm(with_sample=False))


def _mod(words=32):
    """A ProTracker module: 31 sample headers, order table, "M.K.", one pattern, one sample."""
    samples = bytearray()
    fields = []
    for n in range(31):
        length = words if n == 0 else 0
        fields += [(20 + 30 * n + 22, 2, BE), (20 + 30 * n + 26, 2, BE), (20 + 30 * n + 28, 2, BE)]
        samples += b"s".ljust(22) + struct.pack(">HbBHH", length, 0, 64, 0, max(1, length))
    head = b"fuzz seed".ljust(20) + samples + bytes([1, 127]) + bytes(128) + b"M.K."
    fields += [(950, 1, BE), (951, 1, BE), (952, 1, BE)]
    rows = bytearray()
    for row in range(64):
        for ch in range(4):
            # Every fourth row: sample 1 at period 428 (C-2); the very first cell sets speed 6.
            note = row % 4 == 0
            effect = 0x0F06 if row == 0 and ch == 0 else 0
            rows += struct.pack(">HH", 428 if note else 0, (0x1000 if note else 0) | effect)
    data = bytes((i * 16) & 0xFF for i in range(words * 2))
    return bytes(head + rows + data), fields


def mod_seeds():
    yield ("one-sample", *_mod())
    yield ("long-sample", *_mod(words=300))


def _png(width, height, color_type, depth, rows, palette=None, interlace=0):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    out = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, depth, color_type, 0, 0,
                                                               interlace))
    if palette:
        out += chunk(b"PLTE", palette)
    if interlace:
        # Adam7: seven passes, each its own small image with a filter byte per row.
        passes = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)]
        pixel = len(rows[0]) // width
        raw = b""
        for x0, y0, dx, dy in passes:
            for y in range(y0, height, dy):
                if x0 < width:
                    raw += b"\x00" + b"".join(rows[y][x * pixel:(x + 1) * pixel] for x in range(x0, width, dx))
    else:
        raw = b"".join(b"\x00" + row for row in rows)
    out += chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b"")
    return out, [(8, 4, BE), (16, 4, BE), (20, 4, BE), (24, 1, BE), (25, 1, BE), (28, 1, BE), (33, 4, BE)]


def _image_font(glyphs=3, width=4, height=6):
    """An image font: glyphs of `width` x `height` in one line, framed and separated by
    magenta, the key colour Font.load reads such an image with."""
    key, ink, paper = bytes([255, 0, 255, 255]), bytes([255, 255, 255, 255]), bytes([0, 0, 0, 0])
    full = 1 + glyphs * (width + 1)
    rows = [key * full]
    for y in range(height):
        row = key
        for g in range(glyphs):
            row += b"".join(ink if (x + y + g) % 3 else paper for x in range(width)) + key
        rows.append(row)
    rows.append(key * full)
    return _png(full, height + 2, 6, 8, rows)


def png_seeds():
    yield ("image-font", *_image_font())
    yield ("red-blue", (DATA_DIR / "red_blue_16x8.png").read_bytes(), [(16, 4, BE), (20, 4, BE), (24, 1, BE),
                                                                        (25, 1, BE), (33, 4, BE)])
    yield ("palette", *_png(5, 3, 3, 8, [bytes([0, 1, 2, 1, 0])] * 3, palette=bytes(range(9))))
    yield ("gray16", *_png(3, 2, 0, 16, [bytes(range(6)), bytes(range(6, 12))]))
    yield ("interlaced", *_png(9, 9, 2, 8, [bytes(range(27))] * 9, interlace=1))


def _bmp(width, height, bits, palette=b""):
    stride = (width * bits + 31) // 32 * 4
    pixels = bytes((i * 7) & 0xFF for i in range(stride * height))
    offset = 14 + 40 + len(palette)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, len(pixels), 2835, 2835,
                       len(palette) // 4, 0)
    head = b"BM" + struct.pack("<IHHI", offset + len(pixels), 0, 0, offset)
    return head + info + palette + pixels, [(2, 4, LE), (10, 4, LE), (14, 4, LE), (18, 4, LE), (22, 4, LE),
                                            (26, 2, LE), (28, 2, LE), (30, 4, LE), (34, 4, LE), (46, 4, LE)]


def bmp_seeds():
    yield ("red-blue", (DATA_DIR / "red_blue_16x8.bmp").read_bytes(), [(2, 4, LE), (10, 4, LE), (14, 4, LE),
                                                                       (18, 4, LE), (22, 4, LE), (28, 2, LE),
                                                                       (30, 4, LE)])
    yield ("rgb24", *_bmp(3, 3, 24))
    yield ("palette8", *_bmp(5, 2, 8, palette=bytes(range(16))))


def qoi_seeds():
    fields = [(4, 4, BE), (8, 4, BE), (12, 1, BE), (13, 1, BE)]
    yield ("red-blue", (DATA_DIR / "red_blue_16x8.qoi").read_bytes(), fields)
    # Every chunk kind once: RGB, RGBA, index, diff, luma, run.
    body = bytes([0xFE, 10, 20, 30, 0xFF, 1, 2, 3, 4, 0x00, 0x40 | 0x1B, 0x80 | 0x20, 0x88, 0xC0 | 5])
    yield ("chunks", b"qoif" + struct.pack(">IIBB", 4, 3, 4, 0) + body + bytes(7) + b"\x01", fields)


def _gif(width, height, pixels):
    """GIF89a with a 4-colour table; the LZW stream is literals with a clear code after every
    two, so the code width never grows."""
    codes, bits = [], 3
    for i in range(0, len(pixels), 2):
        codes += [4, *pixels[i:i + 2]]
    codes.append(5)
    acc = nbits = 0
    data = bytearray()
    for code in codes:
        acc |= code << nbits
        nbits += bits
        while nbits >= 8:
            data.append(acc & 0xFF)
            acc >>= 8
            nbits -= 8
    if nbits:
        data.append(acc)
    blocks = b"".join(bytes([len(data[i:i + 255])]) + data[i:i + 255] for i in range(0, len(data), 255))
    out = b"GIF89a" + struct.pack("<HHBBB", width, height, 0xF1, 0, 0) + bytes([0, 0, 0, 255, 0, 0, 0, 255, 0,
                                                                               0, 0, 255])
    out += b"\x21\xf9\x04\x01\x00\x00\x00\x00"  # graphic control: colour 0 transparent
    descriptor = len(out)
    out += b"\x2c" + struct.pack("<HHHHB", 0, 0, width, height, 0) + b"\x02" + blocks + b"\x00;"
    return out, [(6, 2, LE), (8, 2, LE), (10, 1, LE), (descriptor + 1, 2, LE), (descriptor + 5, 2, LE),
                 (descriptor + 7, 2, LE), (descriptor + 9, 1, LE), (descriptor + 10, 1, LE)]


def gif_seeds():
    yield ("four-colours", *_gif(4, 3, [0, 1, 2, 3, 3, 2, 1, 0, 1, 1, 2, 2]))
    yield ("one-pixel", *_gif(1, 1, [2]))


def _dds(width, height, mipmaps, pixel_format, data):
    flags, fourcc, bits, masks = pixel_format
    header = struct.pack("<7I", 124, 0x1007 | (0x20000 if mipmaps > 1 else 0), height, width, len(data), 0,
                         mipmaps) + bytes(44)
    header += struct.pack("<8I", 32, flags, fourcc, bits, *masks) + struct.pack("<5I", 0x1000, 0, 0, 0, 0)
    fields = [(4, 4, LE), (12, 4, LE), (16, 4, LE), (20, 4, LE), (28, 4, LE), (80, 4, LE), (84, 4, LE),
              (88, 4, LE), (104, 4, LE)]
    return b"DDS " + header + data, fields


def dds_seeds():
    rgba = (0x41, 0, 32, (0xFF0000, 0xFF00, 0xFF, 0xFF000000))
    yield ("rgba-mipmaps", *_dds(4, 4, 3, rgba, bytes(range(84))))
    yield ("rgb", *_dds(4, 2, 1, (0x40, 0, 24, (0xFF0000, 0xFF00, 0xFF, 0)), bytes(range(24))))
    yield ("argb1555", *_dds(4, 4, 1, (0x41, 0, 16, (0x7C00, 0x3E0, 0x1F, 0x8000)), bytes(range(32))))
    yield ("dxt1", *_dds(8, 4, 1, (0x04, 0x31545844, 0, (0, 0, 0, 0)), bytes(range(16))))
    yield ("dxt5", *_dds(4, 4, 1, (0x05, 0x35545844, 0, (0, 0, 0, 0)), bytes(range(16))))


def _data_file(name, fields):
    def seeds():
        yield (name.split(".")[0], (DATA_DIR / name).read_bytes(), fields)
    return seeds


# MP3 frames and Ogg pages carry their own headers all through the file; the fields are
# the first frame header and the first page's header (serial, sequence, segment count).
mp3_seeds = _data_file("tone.mp3", [(0, 4, BE), (4, 4, BE), (6, 4, BE)])
ogg_seeds = _data_file("tone.ogg", [(6, 8, LE), (14, 4, LE), (18, 4, LE), (26, 1, LE), (27, 1, LE)])

def ttf_seeds():
    """The font pelkin ships; its fields: the table count, then each table's offset and
    length, and the counts and sizes at the head of the tables stb_truetype walks."""
    data = (DATA_DIR.parents[1] / "src" / "pelkin" / "data" / "pixel.ttf").read_bytes()
    fields = [(4, 2, BE), (6, 2, BE)]
    tables = {}
    for n in range(struct.unpack_from(">H", data, 4)[0]):
        record = 12 + 16 * n
        tag, _, offset, _ = struct.unpack_from(">4sIII", data, record)
        tables[tag] = offset
        fields += [(record + 8, 4, BE), (record + 12, 4, BE)]
    heads = {b"cmap": [2, 8], b"head": [18, 50], b"hhea": [34], b"maxp": [4], b"loca": [0, 4], b"hmtx": [0]}
    for tag, places in heads.items():
        if tag in tables:
            fields += [(tables[tag] + place, 2, BE) for place in places]
    yield ("pixel", data, fields)


# ---- OpenType fonts with CFF outlines ----

def _cff_number(v):
    """A Type 2 charstring operand."""
    if -107 <= v <= 107:
        return bytes([v + 139])
    if 108 <= v <= 1131:
        return bytes([(v - 108) // 256 + 247, (v - 108) % 256])
    if -1131 <= v <= -108:
        return bytes([(-v - 108) // 256 + 251, (-v - 108) % 256])
    return b"\x1c" + struct.pack(">h", v)


def _charstring(*program):
    """Numbers as operands, bytes as operators (one byte, or 12 and a second)."""
    return b"".join(_cff_number(p) if isinstance(p, int) else p for p in program)


def _cff_index(items, offset_size=1):
    if not items:
        return b"\0\0"
    offsets, at = [], 1
    for item in items:
        offsets.append(at)
        at += len(item)
    offsets.append(at)
    offset_size = max(offset_size, (at.bit_length() + 7) // 8)
    raw = b"".join(o.to_bytes(offset_size, "big") for o in offsets)
    return struct.pack(">HB", len(items), offset_size) + raw + b"".join(items)


def _dict_int(v):
    """A DICT operand in its five-byte form, so a DICT's size does not depend on the offsets it holds."""
    return b"\x1d" + struct.pack(">i", v)


RMOVETO, HMOVETO, VMOVETO = b"\x15", b"\x16", b"\x04"
RLINETO, HLINETO, VLINETO = b"\x05", b"\x06", b"\x07"
RRCURVETO, HHCURVETO, VVCURVETO, HVCURVETO, VHCURVETO = b"\x08", b"\x1b", b"\x1a", b"\x1f", b"\x1e"
RCURVELINE, RLINECURVE = b"\x18", b"\x19"
HSTEMHM, VSTEMHM, HINTMASK = b"\x12", b"\x17", b"\x13"
CALLSUBR, CALLGSUBR, RETURN, ENDCHAR = b"\x0a", b"\x1d", b"\x0b", b"\x0e"
FLEX, HFLEX, HFLEX1, FLEX1 = b"\x0c\x23", b"\x0c\x22", b"\x0c\x24", b"\x0c\x25"
FIXED_HALF = b"\xff\x00\x00\x80\x00"  # 0.5 in 16.16


# Glyphs in font units (1000 to the em): .notdef, space, then outlines drawn with every
# operator stb_truetype reads, through local and global subroutines (biased by 107).
OTF_CODEPOINTS = [None, 0x20, ord("A"), ord("g"), ord("?"), 0xE9, 0x4E2D]
OTF_GLYPHS = [
    _charstring(500, ENDCHAR),
    _charstring(250, ENDCHAR),
    _charstring(0, 50, 600, 50, HSTEMHM, 100, 80, VSTEMHM, HINTMASK, b"\xc0", 50, 0, RMOVETO,
                250, 700, 250, -700, RLINETO, -150, HLINETO, -100, 250, -100, -250, RLINETO, ENDCHAR),
    _charstring(100, 0, RMOVETO, 300, HLINETO, 400, VLINETO, -107, CALLGSUBR, 50, 0, 100, 100, 0, 100,
                RRCURVETO, ENDCHAR),
    _charstring(150, 600, RMOVETO, 50, 100, 150, 0, 100, 50, 50, 150, 20, 30, 10, 10, 20, 30, RCURVELINE,
                -10, -10, 10, -10, -50, -200, -30, -30, 30, 0, RLINECURVE, -107, CALLSUBR, ENDCHAR),
    _charstring(100, 100, RMOVETO, 100, 50, 100, 50, 100, 50, 0, 100, 50, 100, -50, -100, 50, FLEX,
                100, 50, 30, 100, 100, 50, 100, HFLEX, -106, CALLSUBR, ENDCHAR),
    _charstring(50, 50, RMOVETO, FIXED_HALF, 400, 100, 100, 100, HHCURVETO, 100, 100, 100, 100, VVCURVETO,
                -100, -100, -100, -100, HVCURVETO, -100, -100, -100, 100, VHCURVETO,
                20, 20, 20, 20, 20, 0, 20, -20, 20, HFLEX1, 10, 10, 10, 10, 10, 10, 10, -10, 10, -10, 10,
                FLEX1, ENDCHAR),
]
OTF_LOCAL_SUBRS = [_charstring(0, 100, 100, 0, 0, -100, RLINETO, 50, HMOVETO, 100, VMOVETO, 10, 10, RLINETO, RETURN),
                   _charstring(100, 100, HLINETO, -50, VLINETO, RETURN)]
OTF_GLOBAL_SUBRS = [_charstring(-300, HLINETO, RETURN)]


def _cff(cid, glyphs, local_subrs, charstring_index, moved):
    """A CFF table: a plain font with one Private DICT, or (cid) a CID-keyed one whose glyphs
    take their local subroutines from a Font DICT chosen by FDSelect. `charstring_index`
    replaces the glyphs' INDEX; `moved` sets offsets in the DICTs ("charstrings", "private", "fdarray",
    "fdselect") to values of its own."""
    header = b"\x01\x00\x04\x04"
    names = _cff_index([b"Seed"])
    strings = _cff_index([b"Seed-Regular"])
    gsubrs = _cff_index(OTF_GLOBAL_SUBRS)
    charstrings = charstring_index or _cff_index(glyphs, 2)
    subrs = _cff_index(local_subrs)
    private = _dict_int(0) + b"\x13"  # Subrs, right after the Private DICT; its offset set below
    private = _dict_int(len(private)) + b"\x13"

    def top(offsets):
        d = _dict_int(offsets["charstrings"]) + b"\x11"
        if cid:
            d = (_dict_int(391) + _dict_int(392) + _dict_int(0) + b"\x0c\x1e"  # ROS
                 + _dict_int(offsets["fdarray"]) + b"\x0c\x24" + _dict_int(offsets["fdselect"]) + b"\x0c\x25" + d)
        else:
            d = _dict_int(len(private)) + _dict_int(offsets["private"]) + b"\x12" + d
        return d

    zero = dict.fromkeys(("charstrings", "private", "fdarray", "fdselect"), 0)
    start = len(header) + len(names) + len(_cff_index([top(zero)])) + len(strings) + len(gsubrs)
    offsets = {"charstrings": start}
    at = start + len(charstrings)
    tail = b""
    if cid:
        # Glyphs 0-3 use Font DICT 0, 4-6 Font DICT 1: the same Private DICT and subroutines.
        fdselect = struct.pack(">BHHBHBH", 3, 2, 0, 0, 4, 1, len(OTF_GLYPHS))
        offsets["fdselect"] = at
        at += len(fdselect)
        fd = _dict_int(len(private)) + _dict_int(0) + b"\x12"
        fdarray_size = len(_cff_index([fd, fd]))
        offsets["fdarray"] = at
        at += fdarray_size
        fd = _dict_int(len(private)) + _dict_int(at) + b"\x12"
        tail = fdselect + _cff_index([fd, fd])
    offsets["private"] = at
    tail += private + subrs
    offsets.update(moved)
    if cid and "private" in moved:
        tail = tail.replace(_dict_int(at) + b"\x12", _dict_int(moved["private"]) + b"\x12")
    return header + names + _cff_index([top(offsets)]) + strings + gsubrs + charstrings + tail


def _cmap_format4(mapping):
    """A Windows Unicode character map (format 4) of one segment per codepoint."""
    segments = sorted(mapping.items()) + [(0xFFFF, 0)]
    n = len(segments)
    search = 2 * (1 << (n.bit_length() - 1))
    ends = b"".join(struct.pack(">H", c) for c, _ in segments)
    starts = b"".join(struct.pack(">H", c) for c, _ in segments)
    deltas = b"".join(struct.pack(">H", (g - c) & 0xFFFF if c != 0xFFFF else 1) for c, g in segments)
    body = (struct.pack(">HHHH", 2 * n, search, search.bit_length() - 2, 2 * n - search) + ends + b"\0\0"
            + starts + deltas + b"\0\0" * n)
    sub = struct.pack(">HHH", 4, 6 + len(body), 0) + body
    return struct.pack(">HHHHI", 0, 1, 3, 1, 12) + sub


def _sfnt(version, tables):
    """An sfnt file of the given tables (tag -> bytes), each at a 4-byte boundary, the 'CFF '
    table last."""
    tags = sorted(tables)
    out = struct.pack(">IHHHH", version, len(tags), 16, 0, len(tags) * 16 - 16)
    at = 12 + 16 * len(tags)
    places, body = {}, b""
    for tag in sorted(tags, key=lambda tag: (tag == b"CFF ", tag)):
        places[tag] = at + len(body)
        body += tables[tag] + b"\0" * (-len(tables[tag]) % 4)
    directory = b"".join(struct.pack(">4sIII", tag, 0, places[tag], len(tables[tag])) for tag in tags)
    return out + directory + body


def otf_font(cid=False, glyphs=OTF_GLYPHS, local_subrs=OTF_LOCAL_SUBRS, charstring_index=None, **moved):
    """An OpenType font with CFF outlines of the given glyphs (see _cff): 'A', 'g', '?', 'é'
    and '中' are glyphs 2 to 6."""
    cff = _cff(cid, glyphs, local_subrs, charstring_index, moved)
    glyphs = len(glyphs)
    head = struct.pack(">IIIIHH", 0x10000, 0x10000, 0, 0x5F0F3CF5, 3, 1000) + b"\0" * 16
    head += struct.pack(">hhhhHHhhh", 0, -200, 1000, 800, 0, 8, 2, 0, 0)
    hhea = struct.pack(">Ihhh", 0x10000, 800, -200, 0) + struct.pack(">H", 600) + b"\0" * 20
    hhea += struct.pack(">hH", 0, glyphs)
    hmtx = b"".join(struct.pack(">Hh", 600 if n > 1 else 500, 50) for n in range(glyphs))
    maxp = struct.pack(">IH", 0x5000, glyphs)
    cmap = _cmap_format4({c: g for g, c in enumerate(OTF_CODEPOINTS) if c is not None})
    return _sfnt(0x4F54544F, {b"CFF ": cff, b"cmap": cmap, b"head": head, b"hhea": hhea, b"hmtx": hmtx,
                              b"maxp": maxp})


def otf_seeds():
    """OpenType fonts with CFF outlines, plain and CID-keyed. Their fields: the 'CFF ' table's
    offset and length, the glyph and metric counts, the CFF header's size bytes, the count,
    offset size and last offset of the five INDEXes that open the table (names, top DICT,
    strings, global subroutines, glyphs), and the five-byte offsets in the DICTs: the places
    stb_truetype follows. The other tables are TrueType's, fuzzed with the ttf seed."""
    for name, cid in (("cff", False), ("cid", True)):
        # Slack after the last table, the CFF one: bytes deleted from or put into it leave
        # every table inside the file.
        data = otf_font(cid) + bytes(512)
        tables = {}
        for n in range(struct.unpack_from(">H", data, 4)[0]):
            tag, _, offset, _ = struct.unpack_from(">4sIII", data, 12 + 16 * n)
            tables[tag] = offset
            if tag == b"CFF ":
                fields = [(12 + 16 * n + 8, 4, BE), (12 + 16 * n + 12, 4, BE)]
        fields += [(tables[b"maxp"] + 4, 2, BE), (tables[b"hhea"] + 34, 2, BE)]
        cff = tables[b"CFF "]
        fields += [(cff + 2, 1, BE), (cff + 3, 1, BE)]
        at = cff + 4
        for _ in range(5):  # name, top DICT, string, global subroutine and charstring INDEXes
            count = struct.unpack_from(">H", data, at)[0]
            fields.append((at, 2, BE))
            if count:
                size = data[at + 2]
                fields.append((at + 2, 1, BE))
                last = int.from_bytes(data[at + 3 + count * size:at + 3 + (count + 1) * size], "big")
                fields.append((at + 3 + count * size, size, BE))
                at += 3 + (count + 1) * size + last - 1
            else:
                at += 2
        blob = data[cff:]
        fields += [(cff + i + 1, 4, BE) for i in range(len(blob) - 5) if blob[i] == 0x1D and blob[i + 5] in
                   (0x11, 0x12, 0x13, 0x0C)]
        yield (name, data, fields)


def _bmfont(pages, glyphs, width=16, height=8):
    lines = ['info face="seed" size=8 bold=0 italic=0 charset="" unicode=1 stretchH=100 smooth=0 aa=1',
             f"common lineHeight=8 base=7 scaleW={width} scaleH={height} pages={pages} packed=0"]
    lines += [f'page id={n} file="{BMFONT_ATLAS}"' for n in range(pages)]
    lines.append(f"chars count={len(glyphs)}")
    lines += [f"char id={c} x={x} y={y} width={w} height={h} xoffset=0 yoffset=1 xadvance={w + 1} page={p}"
              for c, x, y, w, h, p in glyphs]
    return ("\n".join(lines) + "\n").encode()


# A BMFont names its atlas images; the fuzzer writes them beside every mutant.
BMFONT_ATLAS = "atlas.png"


def fnt_seeds():
    yield ("one-page", _bmfont(1, [(65, 0, 0, 8, 8, 0), (66, 8, 0, 8, 8, 0), (63, 4, 2, 4, 4, 0)]), [])
    yield ("two-pages", _bmfont(2, [(65, 0, 0, 8, 8, 0), (103, 8, 0, 8, 8, 1)]), [])


# Files a format's seeds refer to, written beside its mutants: name -> bytes.
COMPANIONS = {
    "fnt": lambda: {BMFONT_ATLAS: (DATA_DIR / "red_blue_16x8.png").read_bytes()},
    "obj": lambda: {MTL_FILE: mtl_text(), TEXTURE: (DATA_DIR / "red_blue_16x8.png").read_bytes()},
    "mtl": lambda: {TEXTURE: (DATA_DIR / "red_blue_16x8.png").read_bytes()},
    "gltf": lambda: {GLTF_BAR_BUFFER: _bar_parts()[1], GLTF_TRIANGLE_BUFFER: _triangle()[1]},
    "bin": lambda: {GLTF_OF_BUFFER: _gltf_of_buffer()},
}

# The loaders that take only some seeds of their format: (format, loader) -> those seeds.
PICKY = {("png", "Font.load"): {"image-font"}, ("gltf", "ModelAnimation.load"): {"bar-file", "bar-data-uri"},
         ("iqm", "ModelAnimation.load"): {"animated"}, ("m3d", "ModelAnimation.load"): {"animated", "deflated"}}

# The package's own skinned, animated bar (tools/make-model.py), a seed for models and
# animations alike: the GLB header (magic, version, length) and
# the JSON chunk's header (length, type).
GLB_FIELDS = [(4, 4, LE), (8, 4, LE), (12, 4, LE), (16, 4, LE)]


def glb_seeds():
    yield ("bar", (DATA_DIR.parent.parent / "src" / "pelkin" / "data" / "bar.glb").read_bytes(), GLB_FIELDS)


def _vox(*models, palette=True, pack=False):
    """A MagicaVoxel file of models ((size, voxels) each), and its fields: a SIZE and an XYZI
    chunk per model, children of the MAIN chunk, after a PACK chunk that counts the models
    (`pack`) and before the palette (`palette`)."""
    fields = [(4, 4, LE), (12, 4, LE), (16, 4, LE)]
    body = b""

    def chunk(name, content):
        nonlocal body
        fields.append((20 + len(body) + 4, 4, LE))
        body += name + struct.pack("<II", len(content), 0) + content
    if pack:
        chunk(b"PACK", struct.pack("<I", len(models)))
    for size, voxels in models:
        chunk(b"SIZE", struct.pack("<III", *size))
        fields += [(20 + len(body) - 12 + 4 * n, 4, LE) for n in range(3)]
        chunk(b"XYZI", struct.pack("<I", len(voxels)) + b"".join(bytes(v) for v in voxels))
        fields.append((20 + len(body) - 4 * len(voxels) - 4, 4, LE))
        # Every voxel's coordinates and colour, bytes a mutation can push past the SIZE.
        fields += [(20 + len(body) - 4 * len(voxels) + n, 1, LE) for n in range(4 * len(voxels))]
    if palette:
        chunk(b"RGBA", bytes((n * 37) & 0xFF for n in range(1024)))
    return b"VOX " + struct.pack("<I", 150) + b"MAIN" + struct.pack("<II", 0, len(body)) + body, fields


def vox_seeds():
    steps = [(x, y, z, 1 + x + y) for x in range(4) for y in range(3) for z in range(2) if (x + y + z) % 2]
    yield ("steps", *_vox(((4, 3, 2), steps)))
    yield ("no-palette", *_vox(((3, 3, 3), [(1, 1, 1, 5), (0, 0, 0, 9), (2, 2, 2, 200)]), palette=False))
    yield ("two-models", *_vox(((2, 2, 2), [(0, 0, 0, 1), (1, 1, 1, 2)]), ((5, 1, 1), [(4, 0, 0, 3)]), pack=True))


def _bar_parts():
    """The bar's glTF document and its binary chunk."""
    data = (DATA_DIR.parent.parent / "src" / "pelkin" / "data" / "bar.glb").read_bytes()
    length = struct.unpack_from("<I", data, 12)[0]
    binary = data[28 + length:28 + length + struct.unpack_from("<I", data, 20 + length)[0]]
    return json.loads(data[20:20 + length]), binary


def _data_uri(data, media="application/octet-stream"):
    return f"data:{media};base64," + base64.b64encode(data).decode()


# The files the glTF text seeds name for their buffers, written beside every mutant.
GLTF_BAR_BUFFER, GLTF_TRIANGLE_BUFFER = "bar.bin", "triangle.bin"


def _triangle():
    """A coloured, textured triangle of two buffers: positions and texture coordinates in a
    file; indices, colours and a PNG (its metal and roughness) in a data URI; its colour
    texture a PNG in a data URI of its own."""
    positions = struct.pack("<9f", 0, 0, 0, 1, 0, 0, 0, 1, 0) + struct.pack("<6f", 0, 0, 1, 0, 0, 1)
    texture = _png(2, 2, 2, 8, [bytes(range(6)), bytes(range(6, 12))])[0]
    indices = bytes([0, 1, 2, 0]) + bytes([255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255]) + texture
    doc = {"asset": {"version": "2.0"},
           "buffers": [{"byteLength": len(positions), "uri": GLTF_TRIANGLE_BUFFER},
                       {"byteLength": len(indices), "uri": _data_uri(indices)}],
           "bufferViews": [{"buffer": 0, "byteLength": 36}, {"buffer": 0, "byteOffset": 36, "byteLength": 24},
                           {"buffer": 1, "byteLength": 3}, {"buffer": 1, "byteOffset": 4, "byteLength": 12},
                           {"buffer": 1, "byteOffset": 16, "byteLength": len(texture)}],
           "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3",
                          "min": [0, 0, 0], "max": [1, 1, 0]},
                         {"bufferView": 1, "componentType": 5126, "count": 3, "type": "VEC2"},
                         {"bufferView": 2, "componentType": 5121, "count": 3, "type": "SCALAR"},
                         {"bufferView": 3, "componentType": 5121, "normalized": True, "count": 3, "type": "VEC4"}],
           "images": [{"uri": _data_uri(texture, "image/png")}, {"bufferView": 4, "mimeType": "image/png"}],
           "textures": [{"source": 0}, {"source": 1}],
           "materials": [{"pbrMetallicRoughness": {"baseColorTexture": {"index": 0},
                                                   "metallicRoughnessTexture": {"index": 1}}}],
           "meshes": [{"primitives": [{"attributes": {"POSITION": 0, "TEXCOORD_0": 1, "COLOR_0": 3}, "indices": 2,
                                       "material": 0}]}],
           "nodes": [{"mesh": 0}], "scenes": [{"nodes": [0]}], "scene": 0}
    return doc, positions


def gltf_seeds():
    # JSON text: no binary fields. Mutations of the buffers' bytes come through the data
    # URIs here and through the .bin rows' seeds.
    doc, binary = _bar_parts()
    doc["buffers"][0]["uri"] = GLTF_BAR_BUFFER
    yield ("bar-file", json.dumps(doc, indent=1).encode(), [])
    doc["buffers"][0]["uri"] = _data_uri(binary)
    yield ("bar-data-uri", json.dumps(doc, indent=1).encode(), [])
    yield ("triangle", json.dumps(_triangle()[0], indent=1).encode(), [])


# A buffer mutated on its own: each mutant is copied to this name beside a glTF text file
# (written with it) that names it, and the file is loaded.
GLTF_OF_BUFFER, BUFFER_OF_GLTF = "buffer.gltf", "buffer.bin"


def bin_seeds():
    """The bar's buffer; its fields: the first values of its accessors (the first index,
    joint and key time among them)."""
    doc, binary = _bar_parts()
    fields = []
    for accessor in doc["accessors"]:
        size = {5121: 1, 5123: 2, 5125: 4, 5126: 4}[accessor["componentType"]]
        at = doc["bufferViews"][accessor["bufferView"]]["byteOffset"]
        fields += [(at, size, LE), (at + size, size, LE)]
    yield ("bar", binary, fields)


def _gltf_of_buffer():
    doc, _ = _bar_parts()
    doc["buffers"][0]["uri"] = BUFFER_OF_GLTF
    return json.dumps(doc).encode()


QUAD = b"v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\nvn 0 0 1\n"

# The material library an OBJ seed names and the texture its materials name, written
# beside every OBJ and MTL mutant.
MTL_FILE, TEXTURE = "seed.mtl", "texture.png"


def mtl_text():
    return (b"newmtl red\nKa 0.1 0 0\nKd 1 0 0\nKs 0.5 0.5 0.5\nNs 10\nd 1\nillum 2\nmap_Kd " + TEXTURE.encode()
            + b"\n\nnewmtl blue\nKd 0 0 1\nmap_Kd -s 1 1 1 " + TEXTURE.encode() + b"\nmap_Bump " + TEXTURE.encode()
            + b"\n")


def obj_seeds():
    # A textured, lit quad in two triangles; no header: counts live in the text.
    yield ("quad", QUAD + b"f 1/1/1 2/2/1 3/3/1\nf 1/1/1 3/3/1 4/4/1\n", [])
    # The same quad as a polygon, in two objects of a material each.
    yield ("materials", b"mtllib " + MTL_FILE.encode() + b"\no first\n" + QUAD + b"usemtl red\nf 1/1/1 2/2/1 3/3/1 4/4/1\n"
                        b"o second\nusemtl blue\nf -4/-4/-1 -2/-2/-1 -1/-1/-1\n", [])


def mtl_seeds():
    yield ("two", mtl_text(), [])


FRAGMENT = b"""#version 330
in vec2 fragTexCoord;
in vec4 fragColor;
uniform sampler2D texture0;
uniform vec4 colDiffuse;
uniform float shift;
out vec4 finalColor;
void main()
{
    vec4 texel = texture(texture0, fragTexCoord);
    finalColor = texel*colDiffuse*fragColor*vec4(fragTexCoord, shift, 1.0);
}
"""

VERTEX = b"""#version 330
in vec3 vertexPosition;
in vec2 vertexTexCoord;
in vec4 vertexColor;
uniform mat4 mvp;
out vec2 fragTexCoord;
out vec4 fragColor;
void main()
{
    fragTexCoord = vertexTexCoord;
    fragColor = vertexColor;
    gl_Position = mvp*vec4(vertexPosition.xy*1.5, vertexPosition.z, 1.0);
}
"""


# The same stage written with macros of every kind pelkin bounds before the driver expands them.
MACRO_FRAGMENT = b"""#version 330
#define SQ(v) ((v) * (v))
#define MIX3(a, b, t) mix(a, b, t)
#define CAT(a, b) a##b
#define ONE 1.0
#define A0 fragTexCoord.x
#define A1 (A0 + A0)
#define A2 (A1 * A1)
#define A3 (A2 - A1)
#ifdef GL_ES
#define PREC mediump
#else
#define PREC
#endif
#if defined(A3) && SQ(2) > 3
in vec2 fragTexCoord;
#endif
in vec4 fragColor;
uniform sampler2D texture0;
uniform vec4 colDiffuse;
uniform PREC float shift;
out vec4 finalColor;
void main()
{
    vec4 texel = texture(texture0, fragTexCoord);
    finalColor = texel*colDiffuse*fragColor*vec4(SQ(fragTexCoord.x), MIX3(A3, shift, 0.5), CAT(O, NE), 1.0);
}
"""


def fs_seeds():
    # GLSL is text for the driver's compiler: no binary fields.
    yield ("tint", FRAGMENT, [])
    yield ("macros", MACRO_FRAGMENT, [])


def vs_seeds():
    yield ("scale", VERTEX, [])


def _iqm(animated=True):
    """An Inter-Quake Model: a quad of two triangles, skinned to two joints, and (animated)
    one animation of three frames moving both poses. Fields: every count and offset of the
    header, and the mesh's and vertex arrays' own."""
    text = b"\0quad\0skin.png\0root\0tip\0wave\0"
    name = {word: text.index(word.encode() + b"\0") for word in ("quad", "skin.png", "root", "tip", "wave")}
    positions = [(0, 0, 0), (1, 0, 0), (1, 1, 0), (0, 1, 0)]
    arrays = [  # type, format (7 float, 1 unsigned byte), size, data
        (0, 7, 3, b"".join(struct.pack("<3f", *p) for p in positions)),
        (2, 7, 3, struct.pack("<3f", 0, 0, 1) * 4),
        (1, 7, 2, b"".join(struct.pack("<2f", p[0], p[1]) for p in positions)),
        (4, 1, 4, bytes([0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0])),
        (5, 1, 4, bytes([255, 0, 0, 0] * 4)),
    ]
    joints = [(name["root"], -1, (0, 0, 0)), (name["tip"], 0, (0, 1, 0))]
    # Pose 0 moves in x, y and z, pose 1 turns: seven channels a frame.
    poses = [(-1, 0x07), (0, 0x78)]
    frames = 3 if animated else 0
    out = bytearray(124)
    fields = [(offset, 4, LE) for offset in range(20, 124, 4)]

    def place(blob):
        start = len(out)
        out.extend(blob)
        return start
    ofs_text = place(text)
    ofs_meshes = place(struct.pack("<6I", name["quad"], name["skin.png"], 0, 4, 0, 2))
    fields += [(ofs_meshes + 4 * i, 4, LE) for i in range(2, 6)]
    offsets = [place(data) for _, _, _, data in arrays]
    ofs_arrays = place(b"".join(struct.pack("<5I", kind, 0, fmt, size, offset)
                                for (kind, fmt, size, _), offset in zip(arrays, offsets)))
    fields += [(ofs_arrays + 20 * i + 16, 4, LE) for i in range(len(arrays))]
    ofs_triangles = place(struct.pack("<6I", 0, 1, 2, 0, 2, 3))
    ofs_joints = place(b"".join(struct.pack("<Ii3f4f3f", n, parent, *at, 0, 0, 0, 1, 1, 1, 1)
                                for n, parent, at in joints))
    ofs_poses = ofs_anims = ofs_frames = 0
    if animated:
        ofs_poses = place(b"".join(struct.pack("<iI10f10f", parent, mask, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1,
                                               *[1 / 65535] * 10) for parent, mask in poses))
        ofs_anims = place(struct.pack("<3IfI", name["wave"], 0, frames, 30.0, 1))
        ofs_frames = place(b"".join(struct.pack("<7H", *[(f * 20000 + c * 3000) & 0xFFFF for c in range(7)])
                                    for f in range(frames)))
        fields += [(ofs_poses, 4, LE), (ofs_poses + 4, 4, LE), (ofs_anims + 4, 4, LE), (ofs_anims + 8, 4, LE)]
    header = struct.pack("<16s27I", b"INTERQUAKEMODEL\0", 2, len(out), 0, len(text), ofs_text, 1, ofs_meshes,
                         len(arrays), len(positions), ofs_arrays, 2, ofs_triangles, 0, len(joints), ofs_joints,
                         len(poses) if animated else 0, ofs_poses, 1 if animated else 0, ofs_anims, frames,
                         7 if animated else 0, ofs_frames, 0, 0, 0, 0, 0)
    out[:124] = header
    return bytes(out), fields


def iqm_seeds():
    yield ("animated", *_iqm())
    yield ("still", *_iqm(animated=False))


def _m3d(animated=True, deflated=False):
    """A Model 3D (binary): a textured, lit quad of two triangles with a material; animated,
    a bone every vertex hangs from, and an action of two frames turning it. Indices and
    string offsets are a byte each, coordinates floats, colours whole. Fields: the declared
    length, the header's chunk length and index sizes, and each chunk's length."""
    strings = b"quad\0\0pelkin\0\0red\0root\0turn\0"
    offset = {word: strings.index(word.encode() + b"\0") for word in ("red", "root", "turn")}
    # Sizes as powers of two: coordinates 4 bytes, colours 4, no shape and face indices.
    types = 2 | 2 << 6 | 3 << 18 | 3 << 20
    head = b"HEAD" + struct.pack("<IfI", 16 + len(strings), 1.0, types) + strings

    def chunk(magic, body):
        return magic + struct.pack("<I", 8 + len(body)) + body
    skin = 0 if animated else 0xFF
    corners = [(0, 0, 0), (1, 0, 0), (1, 1, 0), (0, 1, 0)]
    vertices = [(*p, 1.0, 0xFF8040C0, skin) for p in corners]
    vertices += [(0, 0, 1, 0, 0, 0xFF), (0, 0, 0, 1, 0, 0xFF), (0, 0, 0.3826834, 0.9238795, 0, 0xFF)]
    chunks = chunk(b"VRTS", b"".join(struct.pack("<4fIB", *v) for v in vertices))
    chunks += chunk(b"TMAP", b"".join(struct.pack("<2f", p[0], p[1]) for p in corners))
    chunks += chunk(b"MTRL", bytes([offset["red"], 0]) + struct.pack("<I", 0xFF0000FF)
                    + bytes([3]) + struct.pack("<f", 10.0))
    # Use material "red", then two triangles of vertex/texcoord/normal corners.
    faces = bytes([0, offset["red"]])
    for a, b, c in ((0, 1, 2), (0, 2, 3)):
        faces += bytes([0x33, a, a, 4, b, b, 4, c, c, 4])
    chunks += chunk(b"MESH", faces)
    if animated:
        # One bone (no parent) at vertex 5 turned by vertex 5; one skin: all on bone 0.
        chunks += chunk(b"BONE", bytes([1, 1, 0xFF, offset["root"], 5, 5, 0]))
        chunks += chunk(b"ACTN", bytes([offset["turn"]]) + struct.pack("<HI", 2, 500)
                        + struct.pack("<I", 0) + bytes([1, 0, 5, 5])
                        + struct.pack("<I", 250) + bytes([1, 0, 5, 6]))
    body = head + chunks + b"OMD3"
    fields = [(4, 4, LE), (12, 4, LE), (20, 4, LE)]
    at = len(head)
    while at < len(body) - 4:
        fields.append((8 + at + 4, 4, LE))
        at += struct.unpack_from("<I", body, at + 4)[0]
    if deflated:
        body = zlib.compress(body)
        fields = [(4, 4, LE), (8, 4, LE)]
    return b"3DMO" + struct.pack("<I", 8 + len(body)) + body, fields


def m3d_seeds():
    yield ("animated", *_m3d())
    yield ("still", *_m3d(animated=False))
    yield ("deflated", *_m3d(deflated=True))
# raylib's automation event file: text, a count line and one line per event (frame, type,
# four parameters), read 256 bytes at a time; the comments as raylib's exporter writes them.
RAE_HEADER = b"#\n# Automation events exporter v1.0 - raylib automation events list\n#\n\n"


def _rae(events, comments=True):
    lines = [b"c %d" % len(events)]
    for frame, kind, name, params in events:
        line = b"e %d %d %d %d %d %d" % (frame, kind, *params)
        lines.append(line + (b" // Event: " + name if comments else b""))
    return (RAE_HEADER if comments else b"") + b"\n".join(lines) + b"\n"


def rae_seeds():
    yield ("keys", _rae([(2, 3, b"INPUT_KEY_PRESSED", (65, 0, 0, 0)), (2, 2, b"INPUT_KEY_DOWN", (65, 0, 0, 0)),
                         (5, 4, b"INPUT_KEY_RELEASED", (65, 0, 0, 0)), (5, 1, b"INPUT_KEY_UP", (65, 0, 0, 0))]), [])
    yield ("pointer", _rae([(0, 7, b"INPUT_MOUSE_POSITION", (10, 12, 0, 0)), (1, 6, b"INPUT_MOUSE_BUTTON_DOWN", (0, 0, 0, 0)),
                            (1, 8, b"INPUT_MOUSE_WHEEL_MOTION", (0, -1, 0, 0)), (3, 15, b"INPUT_TOUCH_DOWN", (1, 0, 0, 0)),
                            (3, 16, b"INPUT_TOUCH_POSITION", (1, 20, 30, 0)), (4, 17, b"INPUT_GESTURE", (2, 0, 0, 0))]), [])
    yield ("gamepad", _rae([(0, 9, b"", (0, 0, 0, 0)), (1, 12, b"", (0, 7, 0, 0)), (2, 13, b"", (0, 1, 50, 0)),
                            (3, 11, b"", (0, 7, 0, 0)), (9, 23, b"", (60, 0, 0, 0))], comments=False), [])


# Per format: its file extension, its seeds, and the loaders that take it (the rows of
# file_fuzz_child.LOADERS). The buffer loaders take the same bytes as the file loaders.
AUDIO = ("Sound.load", "Music.load", "Music.load_from_memory", "Wave.load", "Wave.load_from_memory")
MUSIC = ("Music.load", "Music.load_from_memory")
IMAGE = ("Image.load", "Image.load_from_memory", "Texture.load")
FONT = ("Font.load", "Font.load_ex", "Font.load_from_memory", "Font.load_data")
FORMATS = {
    "wav": (wav_seeds, AUDIO),
    "ogg": (ogg_seeds, AUDIO),
    "mp3": (mp3_seeds, AUDIO),
    "qoa": (qoa_seeds, AUDIO),
    "xm": (xm_seeds, MUSIC),
    "mod": (mod_seeds, MUSIC),
    "png": (png_seeds, IMAGE + ("Font.load",)),
    "bmp": (bmp_seeds, IMAGE),
    "qoi": (qoi_seeds, IMAGE),
    "gif": (gif_seeds, IMAGE + ("Image.load_anim", "Image.load_anim_from_memory")),
    "dds": (dds_seeds, IMAGE),
    "ttf": (ttf_seeds, FONT),
    "otf": (otf_seeds, FONT),
    "fnt": (fnt_seeds, ("Font.load",)),
    "glb": (glb_seeds, ("Model.load", "ModelAnimation.load")),
    "gltf": (gltf_seeds, ("Model.load", "ModelAnimation.load")),
    "bin": (bin_seeds, ("Model.load (buffer of a .gltf)", "ModelAnimation.load (buffer of a .gltf)")),
    "vox": (vox_seeds, ("Model.load",)),
    "obj": (obj_seeds, ("Model.load",)),
    "iqm": (iqm_seeds, ("Model.load", "ModelAnimation.load")),
    "m3d": (m3d_seeds, ("Model.load", "ModelAnimation.load")),
    "mtl": (mtl_seeds, ("Material.load",)),
    "fs": (fs_seeds, ("Shader.load", "Shader.load_from_memory")),
    "vs": (vs_seeds, ("Shader.load", "Shader.load_from_memory")),
    "rae": (rae_seeds, ("AutomationEventList.load",)),
}
