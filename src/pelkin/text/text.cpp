// text: raylib's text drawing and font measuring functions. Text is a str, handed to raylib
// as UTF-8; raylib stops at a NUL, so a str holding one is refused (ValueError), as are lone
// surrogates (UnicodeEncodeError, a ValueError), rather than drawing part of the text.
// Drawing needs the window; a Font that raylib cannot draw with now (released, failed to
// load, or of an earlier window) draws nothing and measures as nothing.
#include "_frame/frame.hpp"
#include "color/color.hpp"
#include "font/font.hpp"
#include "vector2/vector2.hpp"
#include "window/window.hpp"
#include <cstring>

namespace pelkin {
namespace {

// A str as raylib's NUL-terminated UTF-8; the str keeps the bytes alive for the call.
struct Text {
    const char* c_str;
};

}  // namespace

template <> struct Converter<Text> {
    static constexpr bool always_named = true;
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

void txt_draw_text_codepoint(FontArg font, int codepoint, Vector2 position, float font_size, Color tint) {
    if (font_drawable(font.obj)) DrawTextCodepoint(font.obj->_raw, codepoint, position, font_size, tint);
}

void txt_draw_text_codepoints(FontArg font, const Codepoints& codepoints, Vector2 position, float font_size,
                              float spacing, Color tint) {
    if (font_drawable(font.obj) && codepoints.count() > 0)
        DrawTextCodepoints(font.obj->_raw, codepoints.data(), codepoints.count(), position, font_size, spacing, tint);
}

// Text font info functions.

void txt_set_text_line_spacing(int spacing) { SetTextLineSpacing(spacing); }

// Without a window there is no default font, and the measure is 0. raylib's own check
// does not hold after a window has closed: the font's texture name stays, its glyphs go.
int txt_measure_text(Text text, int font_size) { return IsWindowReady() ? MeasureText(text.c_str, font_size) : 0; }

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

constexpr FunctionDef txt_functions[] = {
    function<on_window<txt_draw_fps>>("draw_fps", "x, y", "Draws the frames per second at (x, y)."),
    function<on_window<txt_draw_text>>("draw_text", "text, x, y, font_size, color",
                                   "Draws text with the default font."),
    function<on_window<txt_draw_text_ex>>("draw_text_ex", "font, text, position, font_size, spacing, tint",
                                      "Draws text with a font, size and spacing."),
    function<on_window<txt_draw_text_pro>>(
        "draw_text_pro", "font, text, position, origin, rotation, font_size, spacing, tint",
        "Draws text with a font, rotated by `rotation` degrees about `origin`."),
    function<on_window<txt_draw_text_codepoint>>("draw_text_codepoint", "font, codepoint, position, font_size, tint",
                                             "Draws one codepoint with a font."),
    function<on_window<txt_draw_text_codepoints>>(
        "draw_text_codepoints", "font, codepoints, position, font_size, spacing, tint",
        "Draws codepoints (a str or a sequence of ints) with a font."),
    function<gated<txt_set_text_line_spacing>>("set_text_line_spacing", "spacing",
                                        "Sets the spacing between lines of text, in pixels."),
    function<gated<txt_measure_text>>("measure_text", "text, font_size", "The width of text in the default font."),
    function<gated<txt_measure_text_ex>>("measure_text_ex", "font, text, font_size, spacing",
                                  "The size of text drawn with a font."),
    function<gated<txt_measure_text_codepoints>>("measure_text_codepoints", "font, codepoints, font_size, spacing",
                                          "The size of codepoints drawn with a font."),
};

bool txt_exec(PyObject*) { return import_sibling<FontObject, false>("pelkin.font.font", "Font"); }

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
