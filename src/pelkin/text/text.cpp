// text: raylib's text drawing and font measuring functions. Text is a str, handed to raylib
// as UTF-8; raylib stops at a NUL, so a str holding one is refused (ValueError), as are lone
// surrogates (UnicodeEncodeError, a ValueError), rather than drawing part of the text.
// Drawing needs the window; a Font that raylib cannot draw with now (released, failed to
// load, or of an earlier window) draws nothing and measures as nothing.
#include "_frame/frame.hpp"
#include "color/color.hpp"
#include "font/font.hpp"
#include "image/image.hpp"
#include "rectangle/rectangle.hpp"
#include "vector2/vector2.hpp"
#include "window/window.hpp"
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace pelkin {
namespace {

// A str as raylib's NUL-terminated UTF-8; the str keeps the bytes alive for the call.
struct Text {
    const char* c_str;
};

}  // namespace

template <> struct Converter<Text> {
    static bool convert(PyObject* o, Text& out) {
        if (!PyUnicode_Check(o)) return argument_type_error("str", o), false;
        Py_ssize_t length;
        out.c_str = PyUnicode_AsUTF8AndSize(o, &length);
        if (out.c_str == nullptr) return false;
        if (static_cast<size_t>(length) != strlen(out.c_str)) {
            PyErr_SetString(PyExc_ValueError, "embedded null character");
            return false;
        }
        return true;
    }
};

namespace {

using FontArg = Inst<FontObject>;

// Text drawing functions.

void txt_draw_fps(int x, int y) { DrawFPS(x, y); }

void txt_draw_text(Text text, int x, int y, int font_size, Color color) {
    DrawText(text.c_str, x, y, font_size, color);
}

void txt_draw_text_ex(FontArg font, Text text, Vector2 position, float font_size, float spacing, Color tint) {
    if (font_drawable(font.obj)) DrawTextEx(font.obj->_raw, text.c_str, position, font_size, spacing, tint);
}

void txt_draw_text_pro(FontArg font, Text text, Vector2 position, Vector2 origin, float rotation, float font_size,
                       float spacing, Color tint) {
    if (font_drawable(font.obj))
        DrawTextPro(font.obj->_raw, text.c_str, position, origin, rotation, font_size, spacing, tint);
}

void txt_draw_text_codepoint(FontArg font, Codepoint codepoint, Vector2 position, float font_size, Color tint) {
    if (font_drawable(font.obj)) DrawTextCodepoint(font.obj->_raw, codepoint.value, position, font_size, tint);
}

void txt_draw_text_codepoints(FontArg font, const Codepoints& codepoints, Vector2 position, float font_size,
                              float spacing, Color tint) {
    if (font_drawable(font.obj) && codepoints.count() > 0)
        DrawTextCodepoints(font.obj->_raw, codepoints.data(), codepoints.count(), position, font_size, spacing, tint);
}

// Text font info functions.

void txt_set_text_line_spacing(int spacing) { SetTextLineSpacing(spacing); }

[[gnu::cold]] PyObject* width_overflow(double width) {
    char pixels[64];
    std::snprintf(pixels, sizeof pixels, "%.0f", width);
    PyErr_Format(PyExc_OverflowError, "the text is %s pixels wide, more than an int holds", pixels);
    return nullptr;
}

// Without a window there is no default font, and the measure is 0. raylib's own check
// does not hold after a window has closed: the font's texture name stays, its glyphs go.
// MeasureText's steps (a size of at least 10, spacing a tenth of it), without its cast of a
// width past INT_MAX to int, which gave INT_MIN.
Converted<int> txt_measure_text(Text text, int font_size) {
    if (!IsWindowReady()) return {to_python(0)};
    int size = font_size < 10 ? 10 : font_size;
    float width = MeasureTextEx(GetFontDefault(), text.c_str, static_cast<float>(size), static_cast<float>(size / 10)).x;
    // INT_MAX as a float rounds up to 2^31, itself out of range.
    if (!(width < 2147483648.0f)) return {width_overflow(width)};
    return {to_python(static_cast<int>(width))};
}

// A font's own glyph data outlive its window; raylib's default font's do not.
bool measurable(const FontObject* font) {
    const Font& raw = font->_raw;
    if (raw.glyphs == nullptr || raw.recs == nullptr || raw.glyphCount <= 0) return false;
    return font->_owned || font_drawable(font);
}

Vector2 txt_measure_text_ex(FontArg font, Text text, float font_size, float spacing) {
    if (!measurable(font.obj)) return Vector2{};
    return MeasureTextEx(font.obj->_raw, text.c_str, font_size, spacing);
}

Vector2 txt_measure_text_codepoints(FontArg font, const Codepoints& codepoints, float font_size, float spacing) {
    if (!measurable(font.obj) || codepoints.count() == 0) return Vector2{};
    return MeasureTextCodepoints(font.obj->_raw, codepoints.data(), codepoints.count(), font_size, spacing);
}

// Font atlas generation.

// The glyphs of GenImageFontAtlas: GlyphInfo records (or any sequences of value, offset_x,
// offset_y, advance_x, image) whose images raylib reads as one byte a pixel, so each is
// grayscale or has no pixels. The images are held, and read only once every argument has
// converted: a later argument's __index__ may unload or resize one.
struct AtlasGlyphs {
    std::vector<Ref> images;
    std::vector<GlyphInfo> records;

    bool read_images() {
        for (size_t i = 0; i < images.size(); ++i) {
            const Image& raw = reinterpret_cast<ImageObject*>(images[i].get())->_raw;
            records[i].image = Image{};
            if (raw.data == nullptr || raw.width <= 0 || raw.height <= 0) continue;
            if (raw.format != PIXELFORMAT_UNCOMPRESSED_GRAYSCALE) {
                PyErr_SetString(PyExc_ValueError, "glyph images must be grayscale, as Font.load_data makes them");
                return false;
            }
            records[i].image = raw;
        }
        return true;
    }
};

}  // namespace

template <> struct Converter<AtlasGlyphs> {
    static bool convert(PyObject* o, AtlasGlyphs& out) {
        if (PyUnicode_Check(o) || PyBytes_Check(o) || PyByteArray_Check(o) || !PySequence_Check(o))
            return argument_type_error("a sequence of GlyphInfo", o), false;
        SequenceItems items;
        if (!items.open(o, "must be a sequence of GlyphInfo")) return false;
        Py_ssize_t n = items.size();
        if (n < 1) {
            PyErr_SetString(PyExc_ValueError, "at least one glyph is needed");
            return false;
        }
        if (n > max_codepoints) return too_many_codepoints(n);
        out.records.resize(static_cast<size_t>(n));
        out.images.resize(static_cast<size_t>(n));
        return items.each([&](Py_ssize_t i, PyObject* glyph) {
            if (!PyTuple_Check(glyph) || PyTuple_GET_SIZE(glyph) != 5)
                return argument_type_error("GlyphInfo", glyph), false;
            GlyphInfo& record = out.records[static_cast<size_t>(i)];
            int* numbers[] = {&record.value, &record.offsetX, &record.offsetY, &record.advanceX};
            for (int k = 0; k < 4; ++k) {
                PyObject* item = PyTuple_GET_ITEM(glyph, k);
                if (!PyLong_Check(item)) return argument_type_error("int", item), false;
                if (!to_int(item, *numbers[k])) return false;
            }
            PyObject* image = PyTuple_GET_ITEM(glyph, 4);
            if (!PyObject_TypeCheck(image, ImageObject::type)) return argument_type_error("Image", image), false;
            out.images[static_cast<size_t>(i)] = borrow(image);
            return true;
        });
    }
};

namespace {

[[gnu::cold]] PyObject* atlas_too_large() {
    PyErr_SetString(PyExc_ValueError, "the atlas of these glyphs would be too large");
    return nullptr;
}

// Whether the atlas GenImageFontAtlas makes stays within the image limits: its first size
// comes from the glyph widths (raylib's float steps, repeated), and the basic packing
// doubles its height whenever a new row does not fit.
bool atlas_fits(const std::vector<GlyphInfo>& glyphs, int font_size, int padding, int pack_method) {
    constexpr long long max_side = 32767;
    long long total_width = 0;
    for (const GlyphInfo& g : glyphs) total_width += g.image.width + 2LL * padding;
    long long padded = font_size + 2LL * padding;
    if (total_width < 1 || total_width * padded > max_atlas_pixels) return false;
    float total_area = static_cast<float>(total_width * padded) * 1.2f;
    long long side = static_cast<long long>(powf(2, ceilf(logf(sqrtf(total_area)) / logf(2))));
    long long width = side, height = total_area < static_cast<float>(side * side / 2) ? side / 2 : side;
    auto within = [&] { return width <= max_side && height <= max_side && width * height <= max_atlas_pixels; };
    if (!within()) return false;
    if (pack_method != 0) return true;
    long long x = padding, y = padding;
    for (const GlyphInfo& g : glyphs) {
        if (x >= width - g.image.width - 2LL * padding) {
            x = padding;
            y += padded;
            if (y > height - font_size - padding) {
                height *= 2;
                if (!within()) return false;
            }
        }
        x += g.image.width + 2LL * padding;
    }
    return true;
}

// GenImageFontAtlas with its arrays as Python objects: the atlas Image and one Rectangle
// for each glyph. raylib's other packing methods leave the rectangles unset.
PyObject* txt_gen_image_font_atlas(AtlasGlyphs& glyphs, int font_size, int padding, int pack_method) {
    if (font_size < 1 || font_size > max_font_size)
        return PyErr_Format(PyExc_ValueError, "font_size must be between 1 and %d, not %d", max_font_size, font_size);
    if (padding < 0 || padding > max_font_size)
        return PyErr_Format(PyExc_ValueError, "padding must be between 0 and %d, not %d", max_font_size, padding);
    if (pack_method != 0 && pack_method != 1)
        return PyErr_Format(PyExc_ValueError, "pack_method must be 0 (basic) or 1 (skyline), not %d", pack_method);
    if (!glyphs.read_images()) return nullptr;
    if (!atlas_fits(glyphs.records, font_size, padding, pack_method)) return atlas_too_large();
    int count = static_cast<int>(glyphs.records.size());
    Rectangle* recs = nullptr;
    Image atlas = GenImageFontAtlas(glyphs.records.data(), &recs, count, font_size, padding, pack_method);
    Ref image = steal(ImageObject::table->new_(atlas));
    Ref rectangles = steal(PyList_New(count));
    bool ok = image && rectangles && recs != nullptr;
    for (int i = 0; ok && i < count; ++i) {
        PyObject* rec = ToPython<::Rectangle>::convert(recs[i]);
        ok = rec != nullptr;
        if (ok) PyList_SET_ITEM(rectangles.get(), i, rec);
    }
    MemFree(recs);
    if (!ok) return nullptr;
    return PyTuple_Pack(2, image.get(), rectangles.get());
}

constexpr FunctionDef txt_functions[] = {
    function<on_window<txt_draw_fps>>("draw_fps", "x, y", "Draws the frames per second at (x, y; DrawFPS)."),
    function<on_window<txt_draw_text>>("draw_text", "text, x, y, font_size, color",
                                   "Draws text with the default font (DrawText)."),
    function<on_window<txt_draw_text_ex>>("draw_text_ex", "font, text, position, font_size, spacing, tint",
                                      "Draws text with a font, size and spacing (DrawTextEx)."),
    function<on_window<txt_draw_text_pro>>(
        "draw_text_pro", "font, text, position, origin, rotation, font_size, spacing, tint",
        "Draws text with a font, rotated by `rotation` degrees about `origin` (DrawTextPro)."),
    function<on_window<txt_draw_text_codepoint>>("draw_text_codepoint", "font, codepoint, position, font_size, tint",
                                             "Draws one codepoint with a font (DrawTextCodepoint)."),
    function<on_window<txt_draw_text_codepoints>>(
        "draw_text_codepoints", "font, codepoints, position, font_size, spacing, tint",
        "Draws codepoints (a str or a sequence of ints) with a font (DrawTextCodepoints)."),
    function<any_thread_gated<txt_set_text_line_spacing>>("set_text_line_spacing", "spacing",
                                        "Sets the spacing between lines of text, in pixels (SetTextLineSpacing)."),
    function<any_thread_gated<txt_measure_text>>("measure_text", "text, font_size", "The width of text in the default font; OverflowError when it passes an int (MeasureText)."),
    function<any_thread_gated<txt_measure_text_ex>>("measure_text_ex", "font, text, font_size, spacing",
                                  "The size of text drawn with a font (MeasureTextEx)."),
    function<any_thread_gated<txt_measure_text_codepoints>>("measure_text_codepoints", "font, codepoints, font_size, spacing",
                                          "The size of codepoints drawn with a font (MeasureTextCodepoints)."),
    function<txt_gen_image_font_atlas>("gen_image_font_atlas", "glyphs, font_size, padding, pack_method",
                                       "Packs glyph images into an atlas Image; returns it and each glyph's rectangle (GenImageFontAtlas)."),
};

bool txt_exec(PyObject*) {
    return import_sibling<FontObject, false>("pelkin.font.font", "Font") &&
           import_sibling<ImageObject>("pelkin.image.image", "Image");
}

const ModuleDef txt_module = {
    .short_name = "text",
    .full_name = "pelkin.text.text",
    .type_name = nullptr,
    .source_file = __FILE__,
    .builtins = {},
    .exec = txt_exec,
    .functions = txt_functions,
};

}  // namespace
}  // namespace pelkin

PyMODINIT_FUNC PyInit_text() { return pelkin::module_init(pelkin::txt_module); }
