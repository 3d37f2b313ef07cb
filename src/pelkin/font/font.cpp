// Font: glyphs rasterised into an atlas texture. A Font owns its glyph data (CPU memory)
// and its atlas (GPU memory) and releases both on unload() and at destruction; the atlas
// only in the window session that made it, since a later window may have handed its name
// to another texture. Font.default() is raylib's own font, which pelkin never releases.
//
// raylib falls back to its default font when a load fails, and several of its loaders read
// past their arrays on input they do not expect (a font without any requested glyph, an
// image font with no glyphs or more than 256); such loads give the empty Font (valid
// False) here instead, before raylib sees them.
#include "font/font.hpp"
#include "font/sfnt.hpp"
#include "color/color.hpp"
#include "image/image.hpp"
#include "rectangle/rectangle.hpp"
#include "texture/texture.hpp"
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

namespace pelkin {
namespace {

PyTypeObject font_type{};
FontTable font_table{};
PyTypeObject atlas_type{};
PyTypeObject glyph_info_type{};

// The texture handed out by Font.texture: a Texture that names the font's atlas without
// owning it. It keeps the font alive; the font clears it when the atlas goes.
struct AtlasObject {
    TextureObject texture;
    PyObject* _font;

    static inline PyTypeObject* type = nullptr;
};

// raylib's defaults for a TTF font (rtext.c).
constexpr int ttf_default_size = 32;
constexpr int ttf_default_count = 95;
constexpr int ttf_glyph_padding = 4;
constexpr int image_font_first_char = 32;
constexpr int max_image_glyphs = 256;  // raylib's fixed arrays in LoadFontFromImage


// Record helpers.

bool is_raylib_default(const Font& font) { return font.glyphs != nullptr && font.glyphs == GetFontDefault().glyphs; }

bool holds_glyphs(const Font& font) { return font.glyphs != nullptr && font.recs != nullptr && font.glyphCount > 0; }

bool has_extension(std::string_view name, std::string_view ext) {
    if (name.size() < ext.size()) return false;
    std::string_view tail = name.substr(name.size() - ext.size());
    for (size_t i = 0; i < ext.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(tail[i])) != ext[i]) return false;
    return true;
}

bool is_ttf(std::string_view name) { return has_extension(name, ".ttf") || has_extension(name, ".otf"); }

// LoadFontFromMemory's TTF branch, step for step (the same atlas, so the same pixels), but
// data that would lead stb_truetype outside itself stays empty, and so does a font in which
// none of the requested glyphs exists: raylib would build its atlas from 95 glyphs it does
// not have.
Font load_ttf(const unsigned char* data, int size, int font_size, const Codepoints* codepoints) {
    if (!sfnt::plausible(data, static_cast<size_t>(size))) return Font{};
    Font font{};
    font.baseSize = font_size;
    const int* values = codepoints ? codepoints->data() : nullptr;
    int count = codepoints ? codepoints->count() : 0;
    font.glyphs = LoadFontData(data, size, font_size, values, count > 0 ? count : ttf_default_count, FONT_DEFAULT,
                               &font.glyphCount);
    if (font.glyphs == nullptr || font.glyphCount <= 0) {
        UnloadFontData(font.glyphs, font.glyphCount);
        return Font{};
    }
    font.glyphPadding = ttf_glyph_padding;
    Image atlas = GenImageFontAtlas(font.glyphs, &font.recs, font.glyphCount, font.baseSize, font.glyphPadding, 0);
    if (atlas.data == nullptr || font.recs == nullptr) {
        UnloadImage(atlas);
        UnloadFontData(font.glyphs, font.glyphCount);
        MemFree(font.recs);
        return Font{};
    }
    font.texture = LoadTextureFromImage(atlas);
    // The glyph images keep their alpha from the atlas, as ImageDrawText needs. A glyph whose
    // outline box (read from the file) is wider than the atlas sticks out of it, and
    // ImageFromImage copies rows without clipping: each rectangle is cut to the atlas first.
    for (int i = 0; i < font.glyphCount; i++) {
        Rectangle& rec = font.recs[i];
        rec.x = std::clamp(rec.x, 0.0f, static_cast<float>(atlas.width));
        rec.y = std::clamp(rec.y, 0.0f, static_cast<float>(atlas.height));
        rec.width = std::clamp(rec.width, 0.0f, atlas.width - rec.x);
        rec.height = std::clamp(rec.height, 0.0f, atlas.height - rec.y);
        UnloadImage(font.glyphs[i].image);
        font.glyphs[i].image = ImageFromImage(atlas, rec);
    }
    UnloadImage(atlas);
    return font;
}

// LoadFontFromImage's scan of the image, with every pixel read checked: the number of
// glyphs raylib would find, or -1 when its scan would read outside the pixels.
int image_font_glyphs(const Color* pixels, int width, int height, Color key) {
    const long long total = static_cast<long long>(width) * height;
    bool outside = false;
    auto is_key = [&](long long i) {
        if (i < 0 || i >= total) {
            outside = true;
            return true;
        }
        const Color& c = pixels[i];
        return c.r == key.r && c.g == key.g && c.b == key.b && c.a == key.a;
    };
    int x = 0, y = 0;
    for (y = 0; y < height; y++) {
        for (x = 0; x < width; x++)
            if (!is_key(static_cast<long long>(y) * width + x)) break;
        if (!is_key(static_cast<long long>(y) * width + x)) break;
    }
    if (outside) return -1;
    if (x == 0 || y == 0) return 0;
    const int char_spacing = x, line_spacing = y;
    int char_height = 0;
    while (line_spacing + char_height < height &&
           !is_key(static_cast<long long>(line_spacing + char_height) * width + char_spacing))
        char_height++;
    int index = 0;
    for (int line = 0; line_spacing + static_cast<long long>(line) * (char_height + line_spacing) < height; line++) {
        long long row = line_spacing + static_cast<long long>(line) * (char_height + line_spacing);
        int pos = char_spacing;
        while (pos < width && !is_key(row * width + pos)) {
            if (++index > max_image_glyphs) return index;
            int char_width = 0;
            while (pos + char_width < width && !is_key(row * width + pos + char_width)) char_width++;
            pos += char_width + char_spacing;
        }
        if (outside) return -1;
    }
    return outside ? -1 : index;
}

// LoadFontFromImage, for images whose scan stays inside the pixels and finds 1 to 256 glyphs.
Font load_image_font(const Image& image, Color key, int first_char) {
    if (image.data == nullptr || image.width <= 0 || image.height <= 0) return Font{};
    Color* pixels = LoadImageColors(image);
    if (pixels == nullptr) return Font{};
    int glyphs = image_font_glyphs(pixels, image.width, image.height, key);
    UnloadImageColors(pixels);
    if (glyphs < 1 || glyphs > max_image_glyphs) return Font{};
    Font font = LoadFontFromImage(image, key, first_char);
    return is_raylib_default(font) ? Font{} : font;
}

// Whether raylib's BMFont reader stays inside the file and its page images: every line it
// reads ends within its 256-byte buffer, every field it scans is there (it scans through a
// null pointer otherwise), at most 8 pages and 65536 glyphs, and every glyph rectangle lies
// inside the atlas it cuts the glyph from.
bool bmfont_readable(const char* path) {
    int size = 0;
    unsigned char* raw = LoadFileData(path, &size);
    if (raw == nullptr) return false;
    std::string text(reinterpret_cast<const char*>(raw), static_cast<size_t>(size));
    UnloadFileData(raw);
    if (text.find('\0') != std::string::npos) return false;
    size_t at = 0;
    std::string line;
    auto next_line = [&] {
        size_t end = text.find('\n', at);
        if (end == std::string::npos || end - at > 254) return false;
        line.assign(text, at, end - at);
        at = end + 1;
        return true;
    };
    int font_size = 0, base = 0, width = 0, height = 0, pages = 1;
    if (!next_line() || !next_line()) return false;
    const char* found = strstr(line.c_str(), "lineHeight");
    if (found == nullptr ||
        sscanf(found, "lineHeight=%i base=%i scaleW=%i scaleH=%i pages=%i", &font_size, &base, &width, &height,
               &pages) < 4 ||
        pages < 1)
        return false;
    pages = pages > 8 ? 8 : pages;
    std::string dir = GetDirectoryPath(path);
    long long atlas_width = 0, atlas_height = 0;
    for (int i = 0; i < pages; i++) {
        char name[129] = {};
        if (!next_line() || (found = strstr(line.c_str(), "file")) == nullptr ||
            sscanf(found, "file=\"%128[^\"]\"", name) < 1)
            return false;
        std::string page = dir + "/" + name;
        // raylib builds the name in a buffer of 1024 bytes.
        if (page.size() >= 1000 || !readable_by_raylib(page.c_str())) return false;
        Image image = LoadImage(page.c_str());
        bool loaded = image.data != nullptr;
        if (i == 0) atlas_width = image.width, atlas_height = image.height;
        UnloadImage(image);
        if (!loaded) return false;
    }
    if (pages > 1) {
        if (width < 1 || height < 1 || width > 16384 || static_cast<long long>(height) * pages > 16384) return false;
        atlas_width = width, atlas_height = static_cast<long long>(height) * pages;
    }
    int count = 0;
    if (!next_line() || (found = strstr(line.c_str(), "count")) == nullptr || sscanf(found, "count=%i", &count) < 1 ||
        count < 1 || count > 65536)
        return false;
    for (int i = 0; i < count; i++) {
        int id, x, y, w, h, offset_x, offset_y, advance, page;
        if (!next_line() || sscanf(line.c_str(), "char id=%i x=%i y=%i width=%i height=%i xoffset=%i yoffset=%i "
                                                 "xadvance=%i page=%i",
                                   &id, &x, &y, &w, &h, &offset_x, &offset_y, &advance, &page) != 9)
            return false;
        long long top = y + static_cast<long long>(height) * page;
        if (x < 0 || w < 0 || h < 0 || top < 0 || x + static_cast<long long>(w) > atlas_width ||
            top + h > atlas_height)
            return false;
    }
    return true;
}

[[gnu::cold]] Status size_error(const char* message, long long a, long long b) {
    PyErr_Format(PyExc_ValueError, message, a, b);
    return Status::error;
}

Status check_font_size(int font_size, const Codepoints* codepoints) {
    if (font_size < 1 || font_size > max_font_size)
        return size_error("font_size must be between 1 and %lld, not %lld", max_font_size, font_size);
    long long count = codepoints && codepoints->count() > 0 ? codepoints->count() : ttf_default_count;
    long long side = font_size + 2LL * ttf_glyph_padding;
    if (count * side * side > max_atlas_pixels)
        return size_error("an atlas of %lld glyphs at font_size %lld would be too large", count, font_size);
    return Status::ok;
}

Status need_window() {
    if (current_session() != 0) return Status::ok;
    no_window_error();
    return Status::error;
}

// The atlas view loses the atlas first: it must never name a released texture.
void detach_atlas(FontObject* self) {
    if (self->_atlas == nullptr) return;
    auto* view = reinterpret_cast<AtlasObject*>(self->_atlas);
    view->texture._raw = Texture2D{};
    view->texture._context = 0;
}

// The glyph data are CPU memory and are freed in any session; the atlas only in its own.
void release_once(FontObject* self) {
    detach_atlas(self);
    Font record = self->_raw;
    bool owned = self->_owned;
    unsigned made_in = self->_context;
    self->_raw = Font{};
    self->_context = 0;
    self->_owned = false;
    if (!owned || record.glyphs == nullptr) return;
    if (made_in != 0 && made_in == current_session()) {
        PyObject* pending = PyErr_GetRaisedException();
        AnyThreadLock lock;
        bool here = lock && on_window_thread();
        if (here) UnloadFont(record);
        else if (lock) defer_release(record.texture, made_in, UnloadTexture, nullptr);
        PyErr_SetRaisedException(pending);
        if (here) return;
    }
    UnloadFontData(record.glyphs, record.glyphCount);
    MemFree(record.recs);
}

// Glyph lookups read the glyph arrays: the font's own while it holds them, raylib's
// default font's only while its window is open.
bool glyphs_readable(const FontObject* self) {
    if (!holds_glyphs(self->_raw)) return false;
    return self->_owned || (self->_context != 0 && self->_context == current_session());
}

[[gnu::cold]] PyObject* no_glyphs() {
    PyErr_SetString(PyExc_ValueError, "the font holds no glyphs (not loaded, released, or of a closed window)");
    return nullptr;
}

// Native slots.

// Takes ownership of the record (when `owned`), also when the object cannot be made.
PyObject* fnt_new(Font record, bool owned) {
    FontObject* self = make<FontObject>();
    if (self == nullptr) {
        if (owned && record.glyphs != nullptr) {
            PyObject* pending = PyErr_GetRaisedException();
            GraphicsLock lock;
            if (lock) UnloadFont(record);
            PyErr_SetRaisedException(pending);
        }
        return nullptr;
    }
    self->_raw = record;
    self->_owned = owned && record.glyphs != nullptr;
    self->_context = record.glyphs != nullptr ? current_session() : 0;
    return reinterpret_cast<PyObject*>(self);
}

PyObject* fnt_new_loaded(Font record) { return fnt_new(is_raylib_default(record) ? Font{} : record, true); }

void fnt_c_unload(FontObject* self) { release_once(self); }

constexpr char font_refused[] =
    "Font() takes no arguments: use Font.load(path), Font.load_ex(path, font_size), "
    "Font.load_from_memory(file_type, data, font_size), Font.load_from_image(image, key, "
    "first_char) or Font.default()";

void fnt_dealloc_release(FontObject* self) { release_once(self); }

// Python-visible methods.

// Without a window a loader gives the empty font, as every GPU loader does (the atlas
// needs the window's GL context).
bool no_window() { return current_session() == 0; }

PyObject* fnt_load(const Path& file) {
    const char* path = file.c_str();
    if (no_window() || !readable_by_raylib(path)) return fnt_new(Font{}, true);
    if (is_ttf(path)) {
        int size = 0;
        unsigned char* data = LoadFileData(path, &size);
        if (data == nullptr) return fnt_new(Font{}, true);
        Font font = load_ttf(data, size, ttf_default_size, nullptr);
        UnloadFileData(data);
        if (font.texture.id != 0) SetTextureFilter(font.texture, TEXTURE_FILTER_POINT);
        return fnt_new(font, true);
    }
    if (has_extension(path, ".fnt"))
        return bmfont_readable(path) ? fnt_new_loaded(LoadFont(path)) : fnt_new(Font{}, true);
    // Any other file is read as an image font, keyed by magenta, as LoadFont does.
    Image image = LoadImage(path);
    Font font = load_image_font(image, MAGENTA, image_font_first_char);
    UnloadImage(image);
    if (font.texture.id != 0) SetTextureFilter(font.texture, TEXTURE_FILTER_POINT);
    return fnt_new(font, true);
}

// LoadFontEx's count: with codepoints None, that many from 32 up (0: raylib's 95); with
// codepoints, the first that many of them.
Status apply_codepoint_count(OptionalCodepoints& codepoints, const NoneOr<int>& count) {
    if (!count.given) return Status::ok;
    if (count.value < 0 || count.value > max_codepoints)
        return size_error("codepoint_count must be between 0 and %lld, not %lld", max_codepoints, count.value);
    if (codepoints.given) {
        if (static_cast<size_t>(count.value) > codepoints.value.values.size())
            return size_error("codepoint_count (%lld) is more than the %lld codepoints given", count.value,
                              static_cast<long long>(codepoints.value.values.size()));
        codepoints.value.values.resize(static_cast<size_t>(count.value));
    } else if (count.value > 0) {
        codepoints.given = true;
        codepoints.value.values.resize(static_cast<size_t>(count.value));
        for (int i = 0; i < count.value; ++i) codepoints.value.values[static_cast<size_t>(i)] = 32 + i;
    }
    return Status::ok;
}

PyObject* fnt_load_ex(const Path& file, int font_size, OptionalCodepoints codepoints,
                      const Optional<NoneOr<int>>& codepoint_count) {
    if (apply_codepoint_count(codepoints, codepoint_count) != Status::ok) return nullptr;
    if (check_font_size(font_size, codepoints.get()) != Status::ok) return nullptr;
    const char* path = file.c_str();
    if (no_window() || !readable_by_raylib(path) || !is_ttf(path) || (codepoints.given && codepoints.value.values.empty()))
        return fnt_new(Font{}, true);
    int size = 0;
    unsigned char* data = LoadFileData(path, &size);
    if (data == nullptr) return fnt_new(Font{}, true);
    Font font = load_ttf(data, size, font_size, codepoints.get());
    UnloadFileData(data);
    return fnt_new(font, true);
}

PyObject* fnt_load_from_memory(Str file_type, Object data, int font_size, OptionalCodepoints codepoints,
                               const Optional<NoneOr<int>>& codepoint_count) {
    if (apply_codepoint_count(codepoints, codepoint_count) != Status::ok) return nullptr;
    MemoryFile file;
    if (!read_memory_file(file_type.obj, data.obj, file)) return nullptr;
    if (check_font_size(font_size, codepoints.get()) != Status::ok) return nullptr;
    // raylib compares the type in lower case as ".ttf" or ".otf"; nothing else loads.
    std::string_view type_name(file.type, static_cast<size_t>(file.type_length));
    if (no_window() || type_name.size() != 4 || !is_ttf(type_name) || (codepoints.given && codepoints.value.values.empty()))
        return fnt_new(Font{}, true);
    Font font = load_ttf(file.bytes(), file.size(), font_size, codepoints.get());
    return fnt_new(font, true);
}

PyObject* fnt_load_from_image(Inst<ImageObject> image, Color key, int first_char) {
    if (no_window()) return fnt_new(Font{}, true);
    return fnt_new(load_image_font(image.obj->_raw, key, first_char), true);
}

PyObject* fnt_default() {
    if (no_window()) return fnt_new(Font{}, false);
    return fnt_new(GetFontDefault(), false);
}

void fnt_unload(FontObject* self) { fnt_c_unload(self); }

PyObject* fnt_get_glyph_index(FontObject* self, Codepoint codepoint) {
    if (!glyphs_readable(self)) return no_glyphs();
    return to_python(GetGlyphIndex(self->_raw, codepoint.value));
}

PyObject* fnt_get_glyph_atlas_rec(FontObject* self, Codepoint codepoint) {
    if (!glyphs_readable(self)) return no_glyphs();
    return ToPython<::Rectangle>::convert(GetGlyphAtlasRec(self->_raw, codepoint.value));
}

// A GlyphInfo: the numbers and a copy of the glyph's image.
PyObject* glyph_info_copy(const GlyphInfo& glyph) {
    Ref info = steal(PyStructSequence_New(&glyph_info_type));
    if (!info) return nullptr;
    Ref image = steal(ImageObject::table->new_(glyph.image.data != nullptr ? ImageCopy(glyph.image) : Image{}));
    PyObject* items[] = {to_python(glyph.value), to_python(glyph.offsetX), to_python(glyph.offsetY),
                         to_python(glyph.advanceX), image.release()};
    bool ok = true;
    for (int i = 0; i < 5; ++i) {
        ok = ok && items[i] != nullptr;
        PyStructSequence_SetItem(info.get(), i, items[i]);
    }
    return ok ? info.release() : nullptr;
}

PyObject* fnt_get_glyph_info(FontObject* self, Codepoint codepoint) {
    if (!glyphs_readable(self)) return no_glyphs();
    return glyph_info_copy(GetGlyphInfo(self->_raw, codepoint.value));
}

// The glyph array raylib hands back becomes a list of GlyphInfo: each glyph's image moves
// into an Image, and the array itself is freed at once (UnloadFontData would free the
// images too).
PyObject* glyph_list(GlyphInfo* glyphs, int count) {
    Ref list = steal(PyList_New(0));
    bool ok = static_cast<bool>(list);
    for (int i = 0; i < count; ++i) {
        Image image = glyphs[i].image;
        glyphs[i].image = Image{};
        if (!ok) {
            UnloadImage(image);
            continue;
        }
        Ref image_object = steal(ImageObject::table->new_(image));
        Ref info = steal(PyStructSequence_New(&glyph_info_type));
        if (!image_object || !info) {
            ok = false;
            continue;
        }
        PyObject* items[] = {to_python(glyphs[i].value), to_python(glyphs[i].offsetX), to_python(glyphs[i].offsetY),
                             to_python(glyphs[i].advanceX), image_object.release()};
        for (int k = 0; k < 5; ++k) {
            ok = ok && items[k] != nullptr;
            PyStructSequence_SetItem(info.get(), k, items[k]);
        }
        ok = ok && PyList_Append(list.get(), info.get()) == 0;
    }
    MemFree(glyphs);
    return ok ? list.release() : nullptr;
}

// raylib's font types: FONT_DEFAULT, FONT_BITMAP and FONT_SDF. Others leave every glyph
// without an image.
constexpr int max_font_type = FONT_SDF;

// LoadFontData needs no window: the glyphs are CPU images. Data that would lead
// stb_truetype outside itself gives no glyphs, as an empty run of codepoints does (raylib
// would read 95 codepoints from it).
PyObject* fnt_load_data(Object file_data, int font_size, const OptionalCodepoints& codepoints,
                        Optional<int, FONT_DEFAULT> font_type_arg) {
    int font_type = font_type_arg.value;
    BufferView view;
    if (PyObject_GetBuffer(file_data.obj, view.get(), PyBUF_SIMPLE) != 0) return nullptr;
    if (view.size() > INT_MAX) {
        PyErr_SetString(PyExc_ValueError, "file_data is larger than raylib can read (2 GiB)");
        return nullptr;
    }
    if (check_font_size(font_size, codepoints.get()) != Status::ok) return nullptr;
    if (font_type < FONT_DEFAULT || font_type > max_font_type)
        return size_error("font_type must be between 0 and %lld, not %lld", max_font_type, font_type), nullptr;
    const auto* data = static_cast<const unsigned char*>(view.data());
    if ((codepoints.given && codepoints.value.values.empty()) || !sfnt::plausible(data, view.size()))
        return PyList_New(0);
    int count = 0;
    GlyphInfo* glyphs = LoadFontData(data, static_cast<int>(view.size()), font_size,
                                     codepoints.given ? codepoints.value.data() : nullptr,
                                     codepoints.given ? codepoints.value.count() : ttf_default_count, font_type, &count);
    if (glyphs == nullptr) return PyList_New(0);
    return glyph_list(glyphs, count);
}

// raylib turns the file's stem into a C identifier in buffers of 256 bytes.
constexpr size_t max_export_stem = 200;

PyObject* fnt_export_as_code(FontObject* self, const Path& file) {
    if (need_window() != Status::ok) return nullptr;
    if (!font_drawable(self)) return no_glyphs();
    const char* path = file.c_str();
    const char* base = strrchr(path, '/');
    if (strlen(base ? base + 1 : path) > max_export_stem) {
        PyErr_Format(PyExc_ValueError, "the file's name must be at most %zu bytes", max_export_stem);
        return nullptr;
    }
    if (!writable_by_raylib(path) || !ExportFontAsCode(self->_raw, path)) {
        PyErr_Format(PyExc_OSError, "could not write the font to %s", path);
        return nullptr;
    }
    Py_RETURN_NONE;
}

// Properties.

// The atlas of a closed window is gone with its context, whatever the record says.
bool fnt_get_valid(FontObject* self) { return IsFontValid(self->_raw) && font_drawable(self); }

template <auto Field>
int fnt_get_record(FontObject* self) { return self->_raw.*Field; }

// The font's glyph arrays as tuples (copies): empty for a font that holds none.
template <class Item, auto Convert>
PyObject* glyph_array_tuple(FontObject* self, Item* Font::*array) {
    int count = glyphs_readable(self) ? self->_raw.glyphCount : 0;
    Ref tuple = steal(PyTuple_New(count));
    if (!tuple) return nullptr;
    for (int i = 0; i < count; ++i) {
        PyObject* item = Convert((self->_raw.*array)[i]);
        if (item == nullptr) return nullptr;
        PyTuple_SET_ITEM(tuple.get(), i, item);
    }
    return tuple.release();
}

PyObject* fnt_get_glyphs(FontObject* self) { return glyph_array_tuple<GlyphInfo, glyph_info_copy>(self, &Font::glyphs); }
PyObject* fnt_get_recs(FontObject* self) {
    return glyph_array_tuple<::Rectangle, ToPython<::Rectangle>::convert>(self, &Font::recs);
}

// One view per font, made on first use.
PyObject* fnt_get_texture(FontObject* self) {
    if (self->_atlas != nullptr) return Py_NewRef(self->_atlas);
    auto* view = reinterpret_cast<AtlasObject*>(atlas_type.tp_alloc(&atlas_type, 0));
    if (view == nullptr) return nullptr;
    view->texture.vtab = TextureObject::table;
    if (self->_raw.texture.id != 0) {
        view->texture._raw = self->_raw.texture;
        view->texture._context = self->_context;
    }
    view->_font = Py_NewRef(reinterpret_cast<PyObject*>(self));
    self->_atlas = reinterpret_cast<PyObject*>(view);
    return self->_atlas;
}

// The atlas view.

void atl_dealloc(PyObject* self) {
    auto* view = reinterpret_cast<AtlasObject*>(self);
    if (view->_font != nullptr) {
        reinterpret_cast<FontObject*>(view->_font)->_atlas = nullptr;
        Py_CLEAR(view->_font);
    }
    Py_TYPE(self)->tp_free(self);
}

PyObject* atl_unload(AtlasObject*) {
    PyErr_SetString(PyExc_TypeError, "a Font's texture is released with its font: call Font.unload()");
    return nullptr;
}

PyObject* atl_get_font(AtlasObject* self) { return Py_NewRef(self->_font); }

// The type objects and their tables.

PyGetSetDef fnt_properties[] = {
    property<fnt_get_valid>("valid", "Whether the font is loaded in the open window (IsFontValid)."),
    property<fnt_get_record<&Font::baseSize>>("base_size", "The size the glyphs were rasterised at, in pixels."),
    property<fnt_get_record<&Font::glyphCount>>("glyph_count", "The number of glyphs."),
    property<fnt_get_record<&Font::glyphPadding>>("glyph_padding", "The padding around each glyph in the atlas."),
    property<fnt_get_texture>("texture", "The atlas texture holding the glyphs (owned by the font)."),
    property<any_thread_gated<fnt_get_glyphs>>("glyphs", "The glyphs, a tuple of GlyphInfo with copied images."),
    property<any_thread_gated<fnt_get_recs>>("recs", "The glyphs' rectangles in the atlas, a tuple of Rectangle."),
    {},
};

constexpr FunctionDef fnt_methods[] = {
    method<any_thread_gated<fnt_unload>>("unload", "", Doc{"Releases the font's glyphs and atlas (UnloadFont)."}),
    static_method<gated<fnt_load>>("load", "path", Doc{"Loads a font file (TTF, OTF, BMFont or image font; LoadFont)."}),
    static_method<gated<fnt_load_ex>>("load_ex", "path, font_size, codepoints, codepoint_count",
                               Doc{"Loads a TTF or OTF font at a size, with the given codepoints or the first codepoint_count from 32 (LoadFontEx)."}),
    static_method<gated<fnt_load_from_image>>("load_from_image", "image, key, first_char",
                                       Doc{"Loads an image font whose glyphs are separated by the key colour (LoadFontFromImage)."}),
    static_method<gated<fnt_load_from_memory>>("load_from_memory", "file_type, data, font_size, codepoints, codepoint_count",
                                        Doc{"Loads a TTF or OTF font from a buffer; file_type is '.ttf' or '.otf' (LoadFontFromMemory)."}),
    static_method<any_thread_gated<fnt_default>>("default", "", Doc{"raylib's default font of the open window (GetFontDefault)."}),
    method<any_thread_gated<fnt_get_glyph_index>>("get_glyph_index", "codepoint",
                                Doc{"The index of the codepoint's glyph ('?' when the font lacks it; GetGlyphIndex)."}),
    method<any_thread_gated<fnt_get_glyph_info>>("get_glyph_info", "codepoint", Doc{"The codepoint's glyph: metrics and image (GetGlyphInfo)."}),
    method<any_thread_gated<fnt_get_glyph_atlas_rec>>("get_glyph_atlas_rec", "codepoint",
                                    Doc{"The rectangle of the codepoint's glyph in the atlas (GetGlyphAtlasRec)."}),
    static_method<fnt_load_data>("load_data", "file_data, font_size, codepoints, font_type",
                                 Doc{"Rasterises a TTF or OTF font's glyphs into a list of GlyphInfo (no atlas; LoadFontData)."}),
    method<any_thread_gated<fnt_export_as_code>>("export_as_code", "path", Doc{"Writes the font as a C header file (ExportFontAsCode)."}),
};

PyGetSetDef atl_properties[] = {
    property<atl_get_font>("font", "The font whose atlas this is."),
    {},
};

constexpr FunctionDef atl_methods[] = {
    method<atl_unload>("unload", "", Doc{"Refused: the atlas is released with its font."}),
};

PyStructSequence_Field glyph_info_fields[] = {
    {"value", "The codepoint."},
    {"offset_x", "Horizontal offset of the glyph image, in pixels."},
    {"offset_y", "Vertical offset of the glyph image, in pixels."},
    {"advance_x", "Horizontal advance to the next glyph (0: the atlas rectangle's width)."},
    {"image", "A copy of the glyph's image."},
    {},
};

PyStructSequence_Desc glyph_info_desc = {"pelkin.font.font.GlyphInfo", "A glyph of a font.", glyph_info_fields, 5};

// Module initialisation.

bool fnt_exec(PyObject*) {
    if (!import_sibling<ImageObject>("pelkin.image.image", "Image") ||
        !import_sibling<TextureObject>("pelkin.texture.texture", "Texture"))
        return false;

    font_table.c_unload = fnt_c_unload;
    FontObject::table = &font_table;
    define_type<FontObject, fnt_dealloc_release>(font_type, "pelkin.font.font.Font", 0);
    font_type.tp_new = tp_new_empty_only<FontObject, font_refused>;
    font_type.tp_getset = fnt_properties;
    font_type.tp_doc = "Font()\n--\n\nA font: glyphs in an atlas texture. Made by Font.load and the other loaders.";
    if (!ready_and_bind_type(font_type, "Font", &font_table) ||
        !install_pickle_refusal(font_type, "Font", "Font objects cannot be pickled") ||
        !install_methods(font_type, "Font", fnt_methods))
        return false;

    if (!PyType_HasFeature(&atlas_type, Py_TPFLAGS_READY)) {
        AtlasObject::type = &atlas_type;
        init_static_type(atlas_type, "pelkin.font.font.FontAtlas", sizeof(AtlasObject),
                         Py_TPFLAGS_DISALLOW_INSTANTIATION);
        atlas_type.tp_base = TextureObject::type;
        atlas_type.tp_dealloc = atl_dealloc;
        atlas_type.tp_getset = atl_properties;
        atlas_type.tp_doc = "The atlas texture of a Font, released with the font.";
    }
    if (!ready_and_bind_type(atlas_type, "FontAtlas", nullptr) || !install_methods(atlas_type, "FontAtlas", atl_methods))
        return false;

    if (!Py_IS_TYPE(&glyph_info_type, &PyType_Type) &&
        PyStructSequence_InitType2(&glyph_info_type, &glyph_info_desc) != 0)
        return false;
    return bind("GlyphInfo", reinterpret_cast<PyObject*>(&glyph_info_type));
}

const Builtin fnt_builtins[] = {{"staticmethod", &staticmethod_builtin}};

const ModuleDef fnt_module = {
    .short_name = "font",
    .full_name = "pelkin.font.font",
    .type_name = "pelkin.font.font.Font",
    .source_file = __FILE__,
    .builtins = fnt_builtins,
    .exec = fnt_exec,
};

}  // namespace
}  // namespace pelkin

PyMODINIT_FUNC PyInit_font() { return pelkin::module_init(pelkin::fnt_module); }
