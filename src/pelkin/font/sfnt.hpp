// A check of TrueType/OpenType data before raylib's font reader (stb_truetype) sees it.
// stb_truetype is given no size: it follows every offset in the file and reads wherever
// the offsets point. This check makes sure that what it reads to load raylib's glyphs
// lies inside the data: the table directory, the tables it requires, the character map
// it picks, the glyph locations and metrics, and the outlines of TrueType glyphs
// (composite glyphs nest at most a few levels, as stb_truetype recurses into them). The CFF
// outlines of OpenType fonts need no check here: raylib's stb_truetype is patched to keep
// every read inside the 'CFF ' table, which this check keeps inside the data.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace pelkin::sfnt {

struct Data {
    const unsigned char* p;
    size_t size;

    bool has(size_t offset, size_t length) const { return offset <= size && length <= size - offset; }
    unsigned u16(size_t at) const { return (p[at] << 8) | p[at + 1]; }
    uint32_t u32(size_t at) const {
        return (uint32_t{p[at]} << 24) | (uint32_t{p[at + 1]} << 16) | (uint32_t{p[at + 2]} << 8) | p[at + 3];
    }
};

struct Table {
    size_t offset = 0, length = 0;
    bool found = false;
};

inline Table find_table(const Data& d, const char* tag) {
    unsigned count = d.u16(4);
    for (unsigned i = 0; i < count; ++i) {
        size_t record = 12 + 16 * size_t{i};
        if (std::memcmp(d.p + record, tag, 4) == 0) return {d.u32(record + 8), d.u32(record + 12), true};
    }
    return {};
}

// The character map subtables stb_truetype may pick (formats 0, 4, 6, 12, 13), read within
// their own length.
inline bool cmap_in_bounds(const Data& d, const Table& cmap) {
    if (cmap.length < 4) return false;
    unsigned count = d.u16(cmap.offset + 2);
    if (4 + 8 * size_t{count} > cmap.length) return false;
    for (unsigned i = 0; i < count; ++i) {
        size_t sub = d.u32(cmap.offset + 4 + 8 * size_t{i} + 4);
        if (sub + 8 > cmap.length) return false;
        size_t at = cmap.offset + sub;
        unsigned format = d.u16(at);
        size_t length = format >= 8 ? d.u32(at + 4) : d.u16(at + 2);
        if (sub + length > cmap.length) return false;
        if (format == 0 && length < 6 + 256) return false;
        if (format == 6 && (length < 10 || 10 + 2 * size_t{d.u16(at + 8)} > length)) return false;
        if ((format == 12 || format == 13) && (length < 16 || 16 + 12 * size_t{d.u32(at + 12)} > length)) return false;
        if (format == 4) {
            if (length < 14) return false;
            size_t segments = d.u16(at + 6) / 2;
            if (16 + 8 * segments > length) return false;
            // stb_truetype's binary search steps by these halves: beyond the segments it took a
            // glyph array offset from whatever followed them.
            if (size_t{d.u16(at + 8)} / 2 + d.u16(at + 12) / 2 > segments) return false;
            // Segments that map through the glyph index array: their last entry in it.
            for (size_t s = 0; s < segments; ++s) {
                size_t range_at = at + 16 + 6 * segments + 2 * s;
                unsigned range = d.u16(range_at);
                if (range == 0) continue;
                unsigned end = d.u16(at + 14 + 2 * s), start = d.u16(at + 16 + 2 * segments + 2 * s);
                if (end < start) return false;
                size_t last = range_at - at + range + 2 * size_t{end - start};
                if (last + 2 > length) return false;
            }
        }
    }
    return true;
}

// A TrueType glyph's outline data, parsed as stb_truetype parses it.
inline bool glyph_in_bounds(const Data& d, size_t glyf, size_t loca, bool long_loca, unsigned glyphs, unsigned index,
                            int depth) {
    if (index >= glyphs) return false;
    auto location = [&](unsigned i) -> size_t {
        return long_loca ? d.u32(loca + 4 * size_t{i}) : 2 * size_t{d.u16(loca + 2 * size_t{i})};
    };
    size_t start = glyf + location(index), end = glyf + location(index + 1);
    if (start == end) return true;
    if (end < start || end - start < 10) return false;
    auto contours = static_cast<int16_t>(d.u16(start));
    size_t at = start + 10;
    if (contours > 0) {
        size_t n = static_cast<size_t>(contours);
        if (at + 2 * n + 2 > end) return false;
        size_t points = size_t{d.u16(at + 2 * n - 2)} + 1;
        // Contour ends rise strictly: stb_truetype sizes its vertex array by them.
        for (size_t c = 1; c < n; ++c)
            if (d.u16(at + 2 * c) <= d.u16(at + 2 * c - 2)) return false;
        at += 2 * n;
        at += 2 + d.u16(at);
        // Flags (with repeats), then x and y coordinates of one or two bytes or none.
        size_t coordinates = 0;
        for (size_t p = 0; p < points;) {
            if (at >= end) return false;
            unsigned flag = d.p[at++];
            size_t repeat = 1;
            if (flag & 8) {
                if (at >= end) return false;
                repeat += d.p[at++];
            }
            size_t x = flag & 2 ? 1 : (flag & 16 ? 0 : 2);
            size_t y = flag & 4 ? 1 : (flag & 32 ? 0 : 2);
            coordinates += repeat * (x + y);
            p += repeat;
        }
        return at + coordinates <= end;
    }
    if (contours == 0) return true;
    // A composite glyph: components until one clears MORE_COMPONENTS.
    if (depth >= 4) return false;
    for (unsigned flags = 0x20; flags & 0x20;) {
        if (at + 4 > end) return false;
        flags = d.u16(at);
        unsigned component = d.u16(at + 2);
        size_t size = 4 + (flags & 1 ? 4 : 2);
        size += flags & 8 ? 2 : flags & 0x40 ? 4 : flags & 0x80 ? 8 : 0;
        if (at + size > end || !glyph_in_bounds(d, glyf, loca, long_loca, glyphs, component, depth + 1)) return false;
        at += size;
    }
    return true;
}

// Whether raylib may hand the data to stb_truetype: see the header comment.
inline bool plausible(const unsigned char* p, size_t size) {
    Data d{p, size};
    if (!d.has(0, 12)) return false;
    uint32_t version = d.u32(0);
    if (version != 0x00010000 && version != 0x4F54544F /* OTTO */ && version != 0x74727565 /* true */ &&
        version != 0x31000000)
        return false;
    unsigned count = d.u16(4);
    if (!d.has(12, 16 * size_t{count})) return false;
    for (unsigned i = 0; i < count; ++i) {
        size_t record = 12 + 16 * size_t{i};
        if (!d.has(d.u32(record + 8), d.u32(record + 12))) return false;
    }
    Table cmap = find_table(d, "cmap"), head = find_table(d, "head"), hhea = find_table(d, "hhea"),
          hmtx = find_table(d, "hmtx"), maxp = find_table(d, "maxp"), glyf = find_table(d, "glyf"),
          loca = find_table(d, "loca");
    // stb_truetype reads a table at offset 0 as missing.
    for (const Table* t : {&cmap, &head, &hhea, &hmtx, &maxp})
        if (!t->found || t->offset == 0) return false;
    if (head.length < 54 || hhea.length < 36 || maxp.length < 6 || !cmap_in_bounds(d, cmap)) return false;
    // stb_truetype scales by the ascender-to-descender height: zero or less gives an infinite
    // or mirrored scale.
    if (static_cast<int16_t>(d.u16(hhea.offset + 4)) <= static_cast<int16_t>(d.u16(hhea.offset + 6))) return false;
    unsigned glyphs = d.u16(maxp.offset + 4);
    unsigned metrics = d.u16(hhea.offset + 34);
    if (glyphs == 0 || metrics == 0 || metrics > glyphs) return false;
    if (4 * size_t{metrics} + 2 * size_t{glyphs - metrics} > hmtx.length) return false;
    // CFF outlines (OpenType) are read within the 'CFF ' table's length (raylib is patched for
    // that); TrueType outlines are read unchecked.
    if (!glyf.found || glyf.offset == 0) return version == 0x4F54544F && find_table(d, "CFF ").found;
    if (!loca.found || loca.offset == 0) return false;
    bool long_loca = d.u16(head.offset + 50) != 0;
    if ((size_t{glyphs} + 1) * (long_loca ? 4 : 2) > loca.length) return false;
    for (unsigned i = 0; i <= glyphs; ++i) {
        size_t at = long_loca ? d.u32(loca.offset + 4 * size_t{i}) : 2 * size_t{d.u16(loca.offset + 2 * size_t{i})};
        if (at > glyf.length) return false;
    }
    for (unsigned i = 0; i < glyphs; ++i)
        if (!glyph_in_bounds(d, glyf.offset, loca.offset, long_loca, glyphs, i, 0)) return false;
    return true;
}

}  // namespace pelkin::sfnt
