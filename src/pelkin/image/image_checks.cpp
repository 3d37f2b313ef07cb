// Image: the checks every image function makes before raylib sees its arguments, and the
// record helpers they stand on.
#include "image/image_internal.hpp"
#include <cstring>

namespace pelkin::img {

// Record helpers.

bool is_compressed(int format) { return format >= PIXELFORMAT_COMPRESSED_DXT1_RGB; }

bool is_pixel_format(int format) {
    return format >= PIXELFORMAT_UNCOMPRESSED_GRAYSCALE && format <= PIXELFORMAT_UNCOMPRESSED_R16G16B16A16;
}

bool is_finite(Rectangle r) {
    return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) && std::isfinite(r.height);
}

bool has_pixels(const Image& image) { return image.data != nullptr && image.width > 0 && image.height > 0; }

bool fits(long long width, long long height) {
    return width >= 1 && height >= 1 && width <= max_side && height <= max_side && width * height <= max_pixels;
}

bool within_reach(int value) { return value >= -max_reach && value <= max_reach; }
bool within_reach(float value) { return std::isfinite(value) && value >= -max_reach && value <= max_reach; }

// A record raylib gave back without pixels is kept as the empty record.
Image or_empty(Image record) {
    if (has_pixels(record)) return record;
    UnloadImage(record);
    return Image{};
}

// raylib's IsFileExtension copies the name's extension (from its last '.') into 16 bytes
// that it compares as a string: a longer one, no extension raylib knows, is read past
// that room ("/home/me/v1.0/picture" has the extension ".0/picture").
bool extension_fits(const char* path) {
    const char* dot = std::strrchr(path, '.');
    return dot == nullptr || std::strlen(dot) < 16;
}

// Errors.

[[gnu::cold]] PyObject* value_error(const char* message) {
    PyErr_SetString(PyExc_ValueError, message);
    return nullptr;
}

[[gnu::cold]] bool empty_image() {
    PyErr_SetString(PyExc_ValueError, "the image holds no pixels (never loaded, or unloaded)");
    return false;
}

[[gnu::cold]] bool compressed_image() {
    PyErr_SetString(PyExc_ValueError, "the image's pixel format is compressed: its pixels cannot be worked on");
    return false;
}

[[gnu::cold]] bool too_large(long long width, long long height) {
    PyErr_Format(PyExc_ValueError,
                 "an image of %lld x %lld pixels is outside the limits: 1 to %d pixels a side, %lld pixels in all",
                 width, height, max_side, max_pixels);
    return false;
}

[[gnu::cold]] bool views_exported() {
    PyErr_SetString(PyExc_BufferError,
                    "the image's pixels are exported to a buffer: release it before the pixels are replaced");
    return false;
}

[[gnu::cold]] bool out_of_reach() {
    PyErr_Format(PyExc_ValueError, "drawing coordinates, sizes and radii must be finite and within +-%d",
                 max_reach);
    return false;
}

[[gnu::cold]] PyObject* no_window() {
    PyErr_SetString(PyExc_RuntimeError, "no window is open");
    return nullptr;
}

[[gnu::cold]] bool bad_pixel_format(int format) {
    PyErr_Format(PyExc_ValueError, "%d is not an uncompressed pixel format (PixelFormat 1 to %d)", format,
                 PIXELFORMAT_UNCOMPRESSED_R16G16B16A16);
    return false;
}

// Checks.

bool readable(const Image& image) {
    if (!has_pixels(image)) return empty_image();
    if (is_compressed(image.format)) return compressed_image();
    // A file may hold a larger image than those made here: raylib's arithmetic on it overflows.
    if (!fits(image.width, image.height)) return too_large(image.width, image.height);
    return true;
}

bool editable(ImageObject* self, Storage storage) {
    if (!readable(self->_raw)) return false;
    if (storage == Storage::replaced && exported(self)) return views_exported();
    self->_raw.mipmaps = 1;
    return true;
}

bool resizable(ImageObject* self, long long width, long long height) {
    if (!fits(width, height)) return too_large(width, height);
    return editable(self, Storage::replaced);
}

bool reachable(Vector2 v) { return reachable(v.x, v.y); }
bool reachable(Rectangle r) { return reachable(r.x, r.y, r.width, r.height); }

// raylib draws text with its default font, which exists while a window is open (the
// caller holds the graphics gate: the window's state is read).
bool default_font_ready() {
    if (IsWindowReady() && GetFontDefault().glyphs != nullptr) return true;
    PyErr_SetString(PyExc_RuntimeError, "text is drawn with the default font, which needs an open window");
    return false;
}

// Text for raylib: UTF-8 without NUL, kept alive by the returned bytes object.
Ref encode_text(PyObject* text) {
    Ref encoded = encode_file_name(text);
    // A lone surrogate keeps its UnicodeEncodeError, which says which character it is.
    if (!encoded && PyErr_ExceptionMatches(PyExc_ValueError) && !PyErr_ExceptionMatches(PyExc_UnicodeError)) {
        PyErr_Clear();
        PyErr_SetString(PyExc_ValueError, "text must not contain NUL characters");
    }
    return encoded;
}

// The font of the text functions: a Font whose glyph data raylib may read (its own, or
// raylib's default font's while its window is open). Font's module imports this one, so
// its type is looked up only once that module is loaded: no Font exists before.
const FontObject* readable_font(PyObject* o) {
    if (!loaded_type<FontObject>("pelkin.font.font", "Font")) return nullptr;
    if (FontObject::type == nullptr || !PyObject_TypeCheck(o, FontObject::type))
        return argument_type_error("Font", o), nullptr;
    auto* font = reinterpret_cast<const FontObject*>(o);
    const Font& raw = font->_raw;
    if (raw.glyphs != nullptr && raw.recs != nullptr && raw.glyphCount > 0 && (font->_owned || font_drawable(font)))
        return font;
    PyErr_SetString(PyExc_ValueError, "the font holds no glyphs (not loaded, released, or of a closed window)");
    return nullptr;
}

// The two sizes ImageTextEx makes for a text (at the font's base size, then scaled to
// the text size); false with the error set when either is beyond the limits. `empty`
// tells that the text has no pixels at all.
bool text_fits(const Font& font, const char* text, float font_size, float spacing, bool& empty) {
    Vector2 base = MeasureTextEx(font, text, static_cast<float>(font.baseSize), spacing);
    Vector2 sized = MeasureTextEx(font, text, font_size, spacing);
    long long width = static_cast<long long>(base.x), height = static_cast<long long>(base.y);
    empty = width < 1 || height < 1;
    if (empty) return true;
    if (!fits(width, height)) return too_large(width, height);
    if (sized.y != base.y) {
        float scale = sized.y / base.y;
        width = static_cast<long long>(base.x * scale);
        height = static_cast<long long>(base.y * scale);
        empty = width < 1 || height < 1;
        if (!empty && !fits(width, height)) return too_large(width, height);
    }
    return true;
}

bool sized_for_generation(int width, int height) { return fits(width, height) || too_large(width, height); }

}  // namespace pelkin::img
