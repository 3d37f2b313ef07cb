// Image: pixel data in CPU memory. An Image owns the buffer its record points to and
// frees it on unload() and at destruction; the record is zeroed once freed, so the
// buffer is never freed twice.
//
// raylib's image functions trust their arguments: a size makes them allocate without
// bound, a rectangle outside the image makes them copy outside it, a zero divides, and
// their int arithmetic overflows on large images. Every call is checked here first:
// - sizes: an image made or reshaped here has at most `max_side` pixels a side and
//   `max_pixels` pixels in all (ValueError beyond), so that every byte count raylib
//   makes, up to 16 bytes a pixel for its float intermediates, fits an int;
// - drawing coordinates, sizes and radii lie within +-`max_reach` (raylib's line and
//   circle loops step through the whole shape, visible or not);
// - images without pixels, and pixels in a compressed format, are refused by every
//   function that reads or writes pixels.
// An edit works on the base level: the image keeps only that level afterwards
// (mipmaps 1), since raylib replaces the base level's storage and leaves the others.
// The pixels are exported through the buffer protocol; while a view exists, an edit
// that replaces their storage raises BufferError instead of freeing it under the view.
#include "image/image.hpp"
#include "color/color.hpp"
#include "font/font.hpp"
#include "rectangle/rectangle.hpp"
#include "texture/texture.hpp"
#include "vector2/vector2.hpp"
#include "window/window.hpp"
#include <climits>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace pelkin {
namespace {

PyTypeObject image_type{};
ImageTable image_table{};

// raylib's nearest-neighbour resize shifts a side left by 16 bits in an int.
constexpr int max_side = 32767;
constexpr long long max_pixels = 1LL << 26;
constexpr int max_reach = 1 << 20;
// Pixel steps a thick line may take (its length times its thickness).
constexpr long long max_line_steps = 1LL << 28;

// Buffer views of each image's pixels that are alive. The object layout is fixed for the
// modules that read the record, so the count lives beside it.
std::unordered_map<const ImageObject*, Py_ssize_t> exported_views;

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

// How one pixel of an uncompressed format is laid out: item format, item size, items.
struct Layout {
    const char* format;
    int itemsize;
    int channels;
};

Layout layout_of(int format) {
    switch (format) {
        case PIXELFORMAT_UNCOMPRESSED_GRAYSCALE: return {"B", 1, 1};
        case PIXELFORMAT_UNCOMPRESSED_GRAY_ALPHA: return {"B", 1, 2};
        case PIXELFORMAT_UNCOMPRESSED_R5G6B5: return {"H", 2, 1};
        case PIXELFORMAT_UNCOMPRESSED_R8G8B8: return {"B", 1, 3};
        case PIXELFORMAT_UNCOMPRESSED_R5G5B5A1: return {"H", 2, 1};
        case PIXELFORMAT_UNCOMPRESSED_R4G4B4A4: return {"H", 2, 1};
        case PIXELFORMAT_UNCOMPRESSED_R8G8B8A8: return {"B", 1, 4};
        case PIXELFORMAT_UNCOMPRESSED_R32: return {"f", 4, 1};
        case PIXELFORMAT_UNCOMPRESSED_R32G32B32: return {"f", 4, 3};
        case PIXELFORMAT_UNCOMPRESSED_R32G32B32A32: return {"f", 4, 4};
        case PIXELFORMAT_UNCOMPRESSED_R16: return {"e", 2, 1};
        case PIXELFORMAT_UNCOMPRESSED_R16G16B16: return {"e", 2, 3};
        case PIXELFORMAT_UNCOMPRESSED_R16G16B16A16: return {"e", 2, 4};
        default: return {"B", 1, 0};
    }
}

// Bytes of the base level.
long long base_level_bytes(const Image& image) {
    Layout layout = layout_of(image.format);
    if (layout.channels == 0) return GetPixelDataSize(image.width, image.height, image.format);
    return static_cast<long long>(image.width) * image.height * layout.itemsize * layout.channels;
}

// raylib's GenImageColor writes into its allocation without checking it; this fills an
// allocation that was checked, made by raylib's allocator so that UnloadImage frees it.
Image fill_color(int width, int height, Color color) {
    auto* pixels = static_cast<Color*>(MemAlloc(static_cast<unsigned>(width) * height * sizeof(Color)));
    if (pixels == nullptr) return Image{};
    for (long long i = 0, n = static_cast<long long>(width) * height; i < n; ++i) pixels[i] = color;
    return Image{pixels, width, height, 1, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8};
}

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

// The size ImageRotate gives, in its own float arithmetic.
void rotated_size(const Image& image, int degrees, long long& width, long long& height) {
    float rad = degrees * PI / 180.0f;
    float sin_radius = sinf(rad);
    float cos_radius = cosf(rad);
    width = static_cast<long long>(fabsf(image.width * cos_radius) + fabsf(image.height * sin_radius));
    height = static_cast<long long>(fabsf(image.height * cos_radius) + fabsf(image.width * sin_radius));
}

// The side ImageToPOT gives, in its own float arithmetic.
long long pot_side(int side) { return static_cast<long long>(powf(2, ceilf(logf(static_cast<float>(side)) / logf(2)))); }

// ImageCrop's clipping of the rectangle, then whole pixels: raylib copies whole rows and
// columns of the truncated rectangle, and a fractional one would make it copy more rows
// than it allocated. False when nothing of the image is left.
bool clip_crop(const Image& image, Rectangle& crop) {
    if (crop.x < 0) { crop.width += crop.x; crop.x = 0; }
    if (crop.y < 0) { crop.height += crop.y; crop.y = 0; }
    if ((crop.x + crop.width) > image.width) crop.width = image.width - crop.x;
    if ((crop.y + crop.height) > image.height) crop.height = image.height - crop.y;
    if (crop.x > image.width || crop.y > image.height || !(crop.width >= 1) || !(crop.height >= 1)) return false;
    crop = {floorf(crop.x), floorf(crop.y), truncf(crop.width), truncf(crop.height)};
    return true;
}

// What ImageDraw will do with its rectangles, stepped through as raylib clips them.
struct DrawPlan {
    bool source_inside;  // something of the source rectangle lies in the source image
    bool resizes;        // the source piece is resized to the destination size first
    long long width, height;  // that size
    bool visible;        // some pixel of the destination is written
};

DrawPlan plan_draw(const Image& dst, const Image& src, Rectangle s, Rectangle d) {
    DrawPlan plan{};
    if (s.x < 0) { s.width += s.x; s.x = 0; }
    if (s.y < 0) { s.height += s.y; s.y = 0; }
    if ((s.x + s.width) > src.width) s.width = src.width - s.x;
    if ((s.y + s.height) > src.height) s.height = src.height - s.y;
    plan.source_inside = static_cast<int>(s.width) >= 1 && static_cast<int>(s.height) >= 1;
    if (!plan.source_inside) return plan;
    plan.width = static_cast<long long>(d.width);
    plan.height = static_cast<long long>(d.height);
    plan.resizes = static_cast<int>(s.width) != plan.width || static_cast<int>(s.height) != plan.height;
    if (plan.resizes) {
        if (plan.width < 1 || plan.height < 1) return plan;
        s = {0, 0, static_cast<float>(plan.width), static_cast<float>(plan.height)};
    }
    if (d.x < 0) { s.x -= d.x; s.width += d.x; d.x = 0; }
    else if ((d.x + s.width) > dst.width) s.width = dst.width - d.x;
    if (d.y < 0) { s.y -= d.y; s.height += d.y; d.y = 0; }
    else if ((d.y + s.height) > dst.height) s.height = dst.height - d.y;
    if (dst.width < s.width) s.width = static_cast<float>(dst.width);
    if (dst.height < s.height) s.height = static_cast<float>(dst.height);
    plan.visible = static_cast<int>(s.width) >= 1 && static_cast<int>(s.height) >= 1;
    return plan;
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

bool exported(const ImageObject* self) { return exported_views.contains(self); }

// Checks.

bool readable(const Image& image) {
    if (!has_pixels(image)) return empty_image();
    if (is_compressed(image.format)) return compressed_image();
    // A file may hold a larger image than those made here: raylib's arithmetic on it overflows.
    if (!fits(image.width, image.height)) return too_large(image.width, image.height);
    return true;
}

// What an edit needs: readable pixels and, when it replaces their storage (every edit
// but drawing does), no buffer view of them. The edit works on the base level only.
enum class Storage { kept, replaced };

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

template <class... V>
bool reachable(V... values) {
    return (within_reach(values) && ...) || out_of_reach();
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

void release(ImageObject* self) {
    UnloadImage(self->_raw);
    self->_raw = Image{};
}

// Native slots.

// Takes ownership of the record's pixels, also when the object cannot be made.
PyObject* img_new(Image record) {
    ImageObject* self = make<ImageObject>();
    if (self == nullptr) {
        UnloadImage(record);
        return nullptr;
    }
    self->_raw = record;
    return reinterpret_cast<PyObject*>(self);
}

// Pixels under a buffer view stay until the view is released; destruction frees them.
void img_c_unload(ImageObject* self) {
    if (!exported(self)) release(self);
}

void img_dealloc_release(ImageObject* self) { release(self); }

// A generated record: MemoryError when raylib's allocation failed.
PyObject* generated(Image record) {
    if (record.data == nullptr) return PyErr_NoMemory();
    return img_new(record);
}

// The buffer protocol: the base level's pixels, writable, shaped (height, width) or
// (height, width, channels) with the item format of the pixel format ('B' bytes, 'H'
// packed 16-bit pixels, 'f' floats, 'e' half floats); compressed pixels and consumers
// that ask for no shape get the plain bytes.
int img_getbuffer(PyObject* obj, Py_buffer* view, int flags) {
    auto* self = reinterpret_cast<ImageObject*>(obj);
    const Image& raw = self->_raw;
    view->obj = nullptr;
    if (!has_pixels(raw)) {
        PyErr_SetString(PyExc_BufferError, "the image holds no pixels (never loaded, or unloaded)");
        return -1;
    }
    Layout layout = layout_of(raw.format);
    long long bytes = base_level_bytes(raw);
    bool plain = layout.channels == 0 || !(flags & PyBUF_ND) || (layout.itemsize != 1 && !(flags & PyBUF_FORMAT));
    if (plain) {
        if (PyBuffer_FillInfo(view, obj, raw.data, static_cast<Py_ssize_t>(bytes), 0, flags) < 0) return -1;
    } else {
        if ((flags & PyBUF_F_CONTIGUOUS) == PyBUF_F_CONTIGUOUS) {
            PyErr_SetString(PyExc_BufferError, "the pixels are laid out row by row (C order), not in Fortran order");
            return -1;
        }
        // Shape and strides live with the view.
        auto* dims = static_cast<Py_ssize_t*>(PyMem_Malloc(6 * sizeof(Py_ssize_t)));
        if (dims == nullptr) {
            PyErr_NoMemory();
            return -1;
        }
        int ndim = layout.channels > 1 ? 3 : 2;
        Py_ssize_t pixel = static_cast<Py_ssize_t>(layout.itemsize) * layout.channels;
        dims[0] = raw.height;
        dims[1] = raw.width;
        dims[2] = layout.channels;
        dims[3] = pixel * raw.width;
        dims[4] = pixel;
        dims[5] = layout.itemsize;
        view->buf = raw.data;
        view->obj = Py_NewRef(obj);
        view->len = static_cast<Py_ssize_t>(bytes);
        view->readonly = 0;
        view->itemsize = layout.itemsize;
        view->format = (flags & PyBUF_FORMAT) ? const_cast<char*>(layout.format) : nullptr;
        view->ndim = ndim;
        view->shape = dims;
        view->strides = (flags & PyBUF_STRIDES) == PyBUF_STRIDES ? dims + 3 : nullptr;
        view->suboffsets = nullptr;
        view->internal = dims;
    }
    ++exported_views[self];
    return 0;
}

void img_releasebuffer(PyObject* obj, Py_buffer* view) {
    PyMem_Free(view->internal);
    auto found = exported_views.find(reinterpret_cast<ImageObject*>(obj));
    if (found != exported_views.end() && --found->second == 0) exported_views.erase(found);
}

// Python-visible methods: loading and generating.

Status img_unload(ImageObject* self) {
    if (exported(self)) return views_exported(), Status::error;
    release(self);
    return Status::ok;
}

PyObject* img_load(Str file_name) {
    if (file_name.obj == Py_None) return argument_type_error("str", file_name.obj), nullptr;
    std::optional<Image> record = load_file(file_name.obj, LoadImage);
    return record ? img_new(*record) : nullptr;
}

PyObject* img_load_raw(const Path& file_name, int width, int height, int format, int header_size) {
    if (!sized_for_generation(width, height)) return nullptr;
    if (!is_pixel_format(format)) return bad_pixel_format(format), nullptr;
    // raylib adds the header to the pixels' size in an int before it checks the file's size.
    if (header_size > INT_MAX - GetPixelDataSize(width, height, format))
        return value_error("header_size is too large for raylib to count");
    std::optional<Image> record = load_file(file_name, [&](const char* path) {
        return LoadImageRaw(path, width, height, format, header_size);
    });
    return record ? img_new(or_empty(*record)) : nullptr;
}

PyObject* img_with_frames(std::optional<Image> record, int frames) {
    if (!record) return nullptr;
    Image image = or_empty(*record);
    return tuple_of(steal(img_new(image)), steal(PyLong_FromLong(image.data != nullptr ? frames : 0)));
}

PyObject* img_load_anim(const Path& file_name) {
    int frames = 0;
    std::optional<Image> record = load_file(file_name, [&](const char* path) {
        if (extension_fits(path)) return LoadImageAnim(path, &frames);
        frames = 1;
        return LoadImage(path);  // what LoadImageAnim does for any name but a GIF's
    });
    return img_with_frames(record, frames);
}

// raylib reads a QOI header's channel count from the data before it checks the data's
// size: short data is handed over with zero bytes after it (its size unchanged).
template <class Load>
Image from_memory(PyObject* file_type, const Buffer& data, Load&& load) {
    Ref type = encode_text(file_type);
    if (!type) return Image{};
    if (data.view.size() > INT_MAX) return PyErr_SetString(PyExc_ValueError, "the data is larger than 2 GiB"), Image{};
    const auto* bytes = static_cast<const unsigned char*>(data.view.data());
    auto size = static_cast<int>(data.view.size());
    unsigned char padded[32] = {};
    if (size < 16) {
        if (size > 0) std::memcpy(padded, bytes, size);
        bytes = padded;
    }
    if (size == 0) return Image{};
    return load(PyBytes_AS_STRING(type.get()), bytes, size);
}

PyObject* img_load_from_memory(Str file_type, const Buffer& data) {
    if (file_type.obj == Py_None) return argument_type_error("str", file_type.obj), nullptr;
    Image record = from_memory(file_type.obj, data, LoadImageFromMemory);
    if (PyErr_Occurred()) return nullptr;
    return img_new(or_empty(record));
}

PyObject* img_load_anim_from_memory(Str file_type, const Buffer& data) {
    if (file_type.obj == Py_None) return argument_type_error("str", file_type.obj), nullptr;
    int frames = 0;
    Image record = from_memory(file_type.obj, data, [&](const char* type, const unsigned char* bytes, int size) {
        return LoadImageAnimFromMemory(type, bytes, size, &frames);
    });
    if (PyErr_Occurred()) return nullptr;
    return img_with_frames(record, frames);
}

// GPU pixels are read in the context of the window that made the texture.
PyObject* img_load_from_texture(Object texture) {
    if (TextureObject::type == nullptr &&
        !(TextureObject::type = import_type("pelkin.texture.texture", "Texture", sizeof(TextureObject), nullptr)))
        return nullptr;
    if (!is_instance<TextureObject>(texture.obj)) return argument_type_error("Texture", texture.obj), nullptr;
    GraphicsLock lock;
    if (!lock) return nullptr;
    if (!IsWindowReady()) return no_window();
    const TextureObject* tex = reinterpret_cast<TextureObject*>(texture.obj);
    // A released view keeps its owner's old record: its name may now be another texture's,
    // or none. A renderbuffer or a cubemap is no 2D texture to read back.
    if (!IsTextureValid(tex->_raw) || tex->_context != current_session() || !texture_owner_holds(tex))
        return value_error("the texture is not loaded in the open window");
    if (tex->_kind != TextureKind::plane) {
        PyErr_SetString(PyExc_TypeError, "only a 2D texture can be read back, not a cubemap or a depth buffer");
        return nullptr;
    }
    if (is_compressed(tex->_raw.format)) return compressed_image(), nullptr;
    return img_new(or_empty(LoadImageFromTexture(tex->_raw)));
}

// LoadImageFromScreen reads the GL framebuffer, which only exists with a window.
PyObject* img_from_screen() {
    GraphicsLock lock;
    if (!lock) return nullptr;
    if (!IsWindowReady()) return no_window();
    return img_new(load_image_from_screen());
}

PyObject* img_gen_color(int width, int height, Color color) {
    if (!sized_for_generation(width, height)) return nullptr;
    return generated(fill_color(width, height, color));
}

PyObject* img_gen_gradient_linear(int width, int height, int direction, Color start, Color end) {
    if (!sized_for_generation(width, height)) return nullptr;
    return generated(GenImageGradientLinear(width, height, direction, start, end));
}

PyObject* img_gen_gradient_radial(int width, int height, FiniteFloat density, Color inner, Color outer) {
    if (!sized_for_generation(width, height)) return nullptr;
    return generated(GenImageGradientRadial(width, height, density.value, inner, outer));
}

PyObject* img_gen_gradient_square(int width, int height, FiniteFloat density, Color inner, Color outer) {
    if (!sized_for_generation(width, height)) return nullptr;
    return generated(GenImageGradientSquare(width, height, density.value, inner, outer));
}

// A check size of 0 divides by zero.
PyObject* img_gen_checked(int width, int height, int checks_x, int checks_y, Color col1, Color col2) {
    if (!sized_for_generation(width, height)) return nullptr;
    if (checks_x < 1 || checks_y < 1) return value_error("checks_x and checks_y must be positive");
    return generated(GenImageChecked(width, height, checks_x, checks_y, col1, col2));
}

PyObject* img_gen_white_noise(int width, int height, FiniteFloat factor) {
    if (!sized_for_generation(width, height)) return nullptr;
    return generated(GenImageWhiteNoise(width, height, factor.value));
}

PyObject* img_gen_perlin_noise(int width, int height, int offset_x, int offset_y, FiniteFloat scale) {
    if (!sized_for_generation(width, height)) return nullptr;
    return generated(GenImagePerlinNoise(width, height, offset_x, offset_y, scale.value));
}

// A tile size of 0 divides by zero.
PyObject* img_gen_cellular(int width, int height, int tile_size) {
    if (!sized_for_generation(width, height)) return nullptr;
    if (tile_size < 1) return value_error("tile_size must be positive");
    return generated(GenImageCellular(width, height, tile_size));
}

PyObject* img_gen_text(int width, int height, Str text) {
    if (text.obj == Py_None) return argument_type_error("str", text.obj), nullptr;
    if (!sized_for_generation(width, height)) return nullptr;
    Ref encoded = encode_text(text.obj);
    if (!encoded) return nullptr;
    return generated(GenImageText(width, height, PyBytes_AS_STRING(encoded.get())));
}

// ImageText's own font size rules: at least 10, spacing a tenth of it.
PyObject* img_text(Str text, int font_size, Color color) {
    if (text.obj == Py_None) return argument_type_error("str", text.obj), nullptr;
    Ref encoded = encode_text(text.obj);
    if (!encoded) return nullptr;
    AnyThreadLock lock;  // the font's glyph data only, no GL
    if (!lock || !default_font_ready()) return nullptr;
    int size = font_size < 10 ? 10 : font_size;
    bool empty;
    if (!text_fits(GetFontDefault(), PyBytes_AS_STRING(encoded.get()), static_cast<float>(size),
                   static_cast<float>(size / 10), empty))
        return nullptr;
    if (empty) return img_new(Image{});
    return img_new(or_empty(ImageText(PyBytes_AS_STRING(encoded.get()), font_size, color)));
}

// ImageTextEx reads only the font's glyph data: an owned font works without a window.
PyObject* img_text_ex(Object font, Str text, float font_size, float spacing, Color tint) {
    if (text.obj == Py_None) return argument_type_error("str", text.obj), nullptr;
    Ref encoded = encode_text(text.obj);
    if (!encoded || !reachable(font_size, spacing)) return nullptr;
    AnyThreadLock lock;  // the font's glyph data only, no GL
    if (!lock) return nullptr;
    const FontObject* source = readable_font(font.obj);
    if (source == nullptr) return nullptr;
    bool empty;
    if (!text_fits(source->_raw, PyBytes_AS_STRING(encoded.get()), font_size, spacing, empty)) return nullptr;
    if (empty) return img_new(Image{});
    return img_new(or_empty(ImageTextEx(source->_raw, PyBytes_AS_STRING(encoded.get()), font_size, spacing, tint)));
}

// Python-visible methods: new images from this one.

PyObject* img_copy(ImageObject* self) {
    if (!has_pixels(self->_raw)) return empty_image(), nullptr;
    return generated(ImageCopy(self->_raw));
}

// ImageFromImage copies the rectangle without clipping it: it must lie in the image.
PyObject* img_from_image(ImageObject* self, Rectangle rec) {
    const Image& raw = self->_raw;
    if (!readable(raw)) return nullptr;
    constexpr float far = 1 << 30;  // beyond any image, yet still converts to an integer
    if (!is_finite(rec) || std::fabs(rec.x) > far || std::fabs(rec.y) > far || std::fabs(rec.width) > far ||
        std::fabs(rec.height) > far)
        return value_error("the rectangle must lie inside the image");
    long long x = static_cast<long long>(rec.x), y = static_cast<long long>(rec.y);
    long long width = static_cast<long long>(rec.width), height = static_cast<long long>(rec.height);
    if (x < 0 || y < 0 || width < 1 || height < 1 || x + width > raw.width || y + height > raw.height)
        return value_error("the rectangle must lie inside the image");
    return generated(ImageFromImage(raw, rec));
}

PyObject* img_from_channel(ImageObject* self, int selected_channel) {
    if (!readable(self->_raw)) return nullptr;
    return generated(ImageFromChannel(self->_raw, selected_channel));
}

// Python-visible methods: edits.

template <void (*Edit)(Image*)>
Status img_edit(ImageObject* self) {
    if (!editable(self, Storage::replaced)) return Status::error;
    Edit(&self->_raw);
    return Status::ok;
}

Status img_convert(ImageObject* self, int new_format) {
    if (!is_pixel_format(new_format)) return bad_pixel_format(new_format), Status::error;
    if (!editable(self, Storage::replaced)) return Status::error;
    ImageFormat(&self->_raw, new_format);
    return Status::ok;
}

Status img_to_pot(ImageObject* self, Color fill) {
    const Image& raw = self->_raw;
    if (!readable(raw)) return Status::error;
    if (!resizable(self, pot_side(raw.width), pot_side(raw.height))) return Status::error;
    ImageToPOT(&self->_raw, fill);
    return Status::ok;
}

Status img_crop(ImageObject* self, Rectangle crop) {
    if (!is_finite(crop)) return value_error("the crop rectangle must be finite"), Status::error;
    if (!editable(self, Storage::replaced)) return Status::error;
    if (!clip_crop(self->_raw, crop)) return value_error("the crop rectangle lies outside the image"), Status::error;
    ImageCrop(&self->_raw, crop);
    return Status::ok;
}

Status img_alpha_crop(ImageObject* self, FiniteFloat threshold) {
    if (!editable(self, Storage::replaced)) return Status::error;
    ImageAlphaCrop(&self->_raw, threshold.value);
    return Status::ok;
}

Status img_alpha_clear(ImageObject* self, Color color, FiniteFloat threshold) {
    if (!editable(self, Storage::kept)) return Status::error;
    ImageAlphaClear(&self->_raw, color, threshold.value);
    return Status::ok;
}

// The mask is converted to grayscale and read pixel for pixel: same size, readable.
Status img_alpha_mask(ImageObject* self, Inst<ImageObject> alpha_mask) {
    const Image& mask = alpha_mask.obj->_raw;
    if (!readable(mask) || !editable(self, Storage::replaced)) return Status::error;
    if (mask.width != self->_raw.width || mask.height != self->_raw.height)
        return value_error("the alpha mask must have the image's size"), Status::error;
    ImageAlphaMask(&self->_raw, mask);
    return Status::ok;
}

// The blur's running sums start with blur_size pixels of each row and column.
Status img_blur_gaussian(ImageObject* self, int blur_size) {
    if (!editable(self, Storage::replaced)) return Status::error;
    const Image& raw = self->_raw;
    if (blur_size < 0 || blur_size > raw.width || blur_size > raw.height) {
        PyErr_Format(PyExc_ValueError, "blur_size must be between 0 and the image's smaller side (%d)",
                     raw.width < raw.height ? raw.width : raw.height);
        return Status::error;
    }
    ImageBlurGaussian(&self->_raw, blur_size);
    return Status::ok;
}

// The kernel: a square number of weights, any sequence of numbers.
Status img_kernel_convolution(ImageObject* self, Object kernel) {
    SequenceItems items;
    if (!items.open(kernel.obj, "the kernel must be a sequence of numbers")) return Status::error;
    Py_ssize_t size = items.size();
    auto side = static_cast<Py_ssize_t>(std::sqrt(static_cast<double>(size)));
    while (side * side > size) --side;
    while ((side + 1) * (side + 1) <= size) ++side;
    if (size < 1 || size > (1 << 20) || side * side != size)
        return value_error("the kernel must hold a square number of weights (1, 4, 9, ...)"), Status::error;
    std::vector<float> weights(static_cast<size_t>(size));
    if (!items.each([&](Py_ssize_t i, PyObject* item) { return to_float(item, weights[static_cast<size_t>(i)]); }))
        return Status::error;
    if (!editable(self, Storage::replaced)) return Status::error;
    ImageKernelConvolution(&self->_raw, weights.data(), static_cast<int>(size));
    return Status::ok;
}

template <void (*Resize)(Image*, int, int)>
Status img_resize(ImageObject* self, int new_width, int new_height) {
    if (!resizable(self, new_width, new_height)) return Status::error;
    Resize(&self->_raw, new_width, new_height);
    return Status::ok;
}

// ImageResizeCanvas copies the part of the image that lands on the canvas; an image
// entirely off the canvas would make it copy a negative length.
Status img_resize_canvas(ImageObject* self, int new_width, int new_height, int offset_x, int offset_y, Color fill) {
    if (!resizable(self, new_width, new_height)) return Status::error;
    const Image& raw = self->_raw;
    if (new_width == raw.width && new_height == raw.height) return Status::ok;
    if (static_cast<long long>(offset_x) >= new_width || static_cast<long long>(offset_x) + raw.width <= 0 ||
        static_cast<long long>(offset_y) >= new_height || static_cast<long long>(offset_y) + raw.height <= 0)
        return value_error("the image lies entirely outside the new canvas"), Status::error;
    ImageResizeCanvas(&self->_raw, new_width, new_height, offset_x, offset_y, fill);
    return Status::ok;
}

// Only the bit depths raylib has a pixel format for; others leave an image of format 0.
Status img_dither(ImageObject* self, int r_bpp, int g_bpp, int b_bpp, int a_bpp) {
    bool known = (r_bpp == 5 && g_bpp == 6 && b_bpp == 5 && a_bpp == 0) ||
                 (r_bpp == 5 && g_bpp == 5 && b_bpp == 5 && a_bpp == 1) ||
                 (r_bpp == 4 && g_bpp == 4 && b_bpp == 4 && a_bpp == 4);
    if (!known) return value_error("the bit depths must be 5, 6, 5, 0 or 5, 5, 5, 1 or 4, 4, 4, 4"), Status::error;
    if (!editable(self, Storage::replaced)) return Status::error;
    ImageDither(&self->_raw, r_bpp, g_bpp, b_bpp, a_bpp);
    return Status::ok;
}

Status img_rotate(ImageObject* self, int degrees) {
    if (!readable(self->_raw)) return Status::error;
    long long width, height;
    rotated_size(self->_raw, degrees, width, height);
    if (!resizable(self, width, height)) return Status::error;
    ImageRotate(&self->_raw, degrees);
    return Status::ok;
}

Status img_color_tint(ImageObject* self, Color color) {
    if (!editable(self, Storage::replaced)) return Status::error;
    ImageColorTint(&self->_raw, color);
    return Status::ok;
}

Status img_color_contrast(ImageObject* self, FiniteFloat contrast) {
    if (!editable(self, Storage::replaced)) return Status::error;
    ImageColorContrast(&self->_raw, contrast.value);
    return Status::ok;
}

Status img_color_brightness(ImageObject* self, int brightness) {
    if (!editable(self, Storage::replaced)) return Status::error;
    ImageColorBrightness(&self->_raw, brightness);
    return Status::ok;
}

Status img_color_replace(ImageObject* self, Color color, Color replace) {
    if (!editable(self, Storage::replaced)) return Status::error;
    ImageColorReplace(&self->_raw, color, replace);
    return Status::ok;
}

// Python-visible methods: reading pixels.

PyObject* img_get_pixel(ImageObject* self, int x, int y) {
    const Image& raw = self->_raw;
    if (x < 0 || x >= raw.width || y < 0 || y >= raw.height || raw.data == nullptr) {
        PyErr_Format(PyExc_IndexError, "pixel (%d, %d) is outside the %d x %d image", x, y, raw.width,
                     raw.height);
        return nullptr;
    }
    if (is_compressed(raw.format)) return value_error("pixels of a compressed image cannot be read");
    return ToPython<Color>::convert(GetImageColor(raw, x, y));
}

PyObject* colors_to_list(const Color* colors, long long count) {
    Ref list = steal(PyList_New(static_cast<Py_ssize_t>(count)));
    if (!list) return nullptr;
    for (long long i = 0; i < count; ++i) {
        PyObject* color = ToPython<Color>::convert(colors[i]);
        if (color == nullptr) return nullptr;
        PyList_SET_ITEM(list.get(), static_cast<Py_ssize_t>(i), color);
    }
    return list.release();
}

PyObject* img_load_colors(ImageObject* self) {
    const Image& raw = self->_raw;
    if (!readable(raw)) return nullptr;
    Color* colors = LoadImageColors(raw);
    if (colors == nullptr) return PyErr_NoMemory();
    PyObject* list = colors_to_list(colors, static_cast<long long>(raw.width) * raw.height);
    UnloadImageColors(colors);
    return list;
}

// raylib fills a palette of max_palette_size entries; more entries than pixels change
// nothing but the allocation, so the size is capped at the pixel count.
PyObject* img_load_palette(ImageObject* self, int max_palette_size) {
    const Image& raw = self->_raw;
    if (max_palette_size < 1) return value_error("max_palette_size must be positive");
    if (!readable(raw)) return nullptr;
    long long pixels = static_cast<long long>(raw.width) * raw.height;
    int size = max_palette_size < pixels ? max_palette_size : static_cast<int>(pixels);
    int count = 0;
    Color* palette = LoadImagePalette(raw, size, &count);
    if (palette == nullptr) return PyErr_NoMemory();
    PyObject* list = colors_to_list(palette, count);
    UnloadImagePalette(palette);
    return list;
}

PyObject* img_get_alpha_border(ImageObject* self, FiniteFloat threshold) {
    if (!readable(self->_raw)) return nullptr;
    return ToPython<Rectangle>::convert(GetImageAlphaBorder(self->_raw, threshold.value));
}

// Python-visible methods: export.

[[gnu::cold]] PyObject* not_written(const Path& file_name) {
    PyErr_Format(PyExc_OSError, "could not export the image to '%s'", file_name.c_str());
    return nullptr;
}

// ExportImage writes what this raylib build supports: PNG, BMP, QOI (8-bit RGB and RGBA
// pixels) and raw pixel data, chosen by the file's extension.
PyObject* img_export(ImageObject* self, const Path& file_name) {
    if (!readable(self->_raw)) return nullptr;
    const char* path = file_name.c_str();
    if (!extension_fits(path) || !writable_by_raylib(path) || !ExportImage(self->_raw, path))
        return not_written(file_name);
    Py_RETURN_NONE;
}

// ExportImageToMemory reads 8-bit pixels only (other formats past their end): those go
// through an 8-bit RGBA copy, as ExportImage itself does for files.
PyObject* img_export_to_memory(ImageObject* self, Str file_type) {
    if (file_type.obj == Py_None) return argument_type_error("str", file_type.obj), nullptr;
    const Image& raw = self->_raw;
    if (!readable(raw)) return nullptr;
    Ref type = encode_text(file_type.obj);
    if (!type) return nullptr;
    const char* name = PyBytes_AS_STRING(type.get());
    if (std::strcmp(name, ".png") != 0 && std::strcmp(name, ".PNG") != 0)
        return value_error("images are exported to memory as '.png' only");
    Image source = raw;
    source.mipmaps = 1;
    bool converted = raw.format != PIXELFORMAT_UNCOMPRESSED_GRAYSCALE &&
                     raw.format != PIXELFORMAT_UNCOMPRESSED_GRAY_ALPHA &&
                     raw.format != PIXELFORMAT_UNCOMPRESSED_R8G8B8 && raw.format != PIXELFORMAT_UNCOMPRESSED_R8G8B8A8;
    if (converted) {
        source = ImageCopy(source);
        if (source.data == nullptr) return PyErr_NoMemory();
        ImageFormat(&source, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8);
    }
    int size = 0;
    unsigned char* data = ExportImageToMemory(source, name, &size);
    if (converted) UnloadImage(source);
    if (data == nullptr) return PyErr_NoMemory();
    PyObject* bytes = PyBytes_FromStringAndSize(reinterpret_cast<const char*>(data), size);
    MemFree(data);
    return bytes;
}

// The code file spells each byte in up to six characters, counted in an int, and gets
// 2000 characters more for the rest, where the file's name (without directory and
// extension) appears four times: a longer name writes past raylib's text buffer.
constexpr size_t max_code_name = 128;

PyObject* img_export_as_code(ImageObject* self, const Path& file_name) {
    const Image& raw = self->_raw;
    if (!readable(raw)) return nullptr;
    if (base_level_bytes(raw) > (INT_MAX - 2000) / 6) return value_error("the image is too large to export as code");
    if (std::strlen(GetFileNameWithoutExt(file_name.c_str())) > max_code_name)
        return value_error("the file's name is too long to name the image's data in C (128 bytes at most)");
    Image base = raw;
    base.mipmaps = 1;
    if (!writable_by_raylib(file_name.c_str()) || !ExportImageAsCode(base, file_name.c_str()))
        return not_written(file_name);
    Py_RETURN_NONE;
}

// Python-visible methods: drawing. Drawing writes pixels in place.

bool drawable(ImageObject* self) { return editable(self, Storage::kept); }

Status img_clear_background(ImageObject* self, Color color) {
    if (!drawable(self)) return Status::error;
    ImageClearBackground(&self->_raw, color);
    return Status::ok;
}

Status img_draw_pixel(ImageObject* self, int x, int y, Color color) {
    if (!reachable(x, y) || !drawable(self)) return Status::error;
    ImageDrawPixel(&self->_raw, x, y, color);
    return Status::ok;
}

Status img_draw_pixel_v(ImageObject* self, Vector2 position, Color color) {
    if (!reachable(position) || !drawable(self)) return Status::error;
    ImageDrawPixelV(&self->_raw, position, color);
    return Status::ok;
}

Status img_draw_line(ImageObject* self, int start_pos_x, int start_pos_y, int end_pos_x, int end_pos_y, Color color) {
    if (!reachable(start_pos_x, start_pos_y, end_pos_x, end_pos_y) || !drawable(self)) return Status::error;
    ImageDrawLine(&self->_raw, start_pos_x, start_pos_y, end_pos_x, end_pos_y, color);
    return Status::ok;
}

Status img_draw_line_v(ImageObject* self, Vector2 start, Vector2 end, Color color) {
    if (!reachable(start) || !reachable(end) || !drawable(self)) return Status::error;
    ImageDrawLineV(&self->_raw, start, end, color);
    return Status::ok;
}

// A thick line is drawn as `thick` lines of its full length.
Status img_draw_line_ex(ImageObject* self, Vector2 start, Vector2 end, int thick, Color color) {
    if (!reachable(start) || !reachable(end) || !reachable(thick) || !drawable(self)) return Status::error;
    long long length = static_cast<long long>(std::fmax(std::fabs(end.x - start.x), std::fabs(end.y - start.y))) + 2;
    if ((std::llabs(thick) + 1) * length > max_line_steps)
        return value_error("the line is too long and thick to draw"), Status::error;
    ImageDrawLineEx(&self->_raw, start, end, thick, color);
    return Status::ok;
}

template <void (*Draw)(Image*, int, int, int, Color)>
Status img_draw_circle(ImageObject* self, int center_x, int center_y, int radius, Color color) {
    if (!reachable(center_x, center_y, radius) || !drawable(self)) return Status::error;
    Draw(&self->_raw, center_x, center_y, radius, color);
    return Status::ok;
}

template <void (*Draw)(Image*, Vector2, int, Color)>
Status img_draw_circle_v(ImageObject* self, Vector2 center, int radius, Color color) {
    if (!reachable(center) || !reachable(radius) || !drawable(self)) return Status::error;
    Draw(&self->_raw, center, radius, color);
    return Status::ok;
}

Status img_draw_rectangle(ImageObject* self, int pos_x, int pos_y, int width, int height, Color color) {
    if (!reachable(pos_x, pos_y, width, height) || !drawable(self)) return Status::error;
    ImageDrawRectangle(&self->_raw, pos_x, pos_y, width, height, color);
    return Status::ok;
}

Status img_draw_rectangle_v(ImageObject* self, Vector2 position, Vector2 size, Color color) {
    if (!reachable(position) || !reachable(size) || !drawable(self)) return Status::error;
    ImageDrawRectangleV(&self->_raw, position, size, color);
    return Status::ok;
}

Status img_draw_rectangle_rec(ImageObject* self, Rectangle rec, Color color) {
    if (!reachable(rec) || !drawable(self)) return Status::error;
    ImageDrawRectangleRec(&self->_raw, rec, color);
    return Status::ok;
}

Status img_draw_rectangle_lines(ImageObject* self, Rectangle rec, int thick, Color color) {
    if (!reachable(rec) || !reachable(thick) || !drawable(self)) return Status::error;
    ImageDrawRectangleLines(&self->_raw, rec, thick, color);
    return Status::ok;
}

template <void (*Draw)(Image*, Vector2, Vector2, Vector2, Color)>
Status img_draw_triangle(ImageObject* self, Vector2 v1, Vector2 v2, Vector2 v3, Color color) {
    if (!reachable(v1) || !reachable(v2) || !reachable(v3) || !drawable(self)) return Status::error;
    Draw(&self->_raw, v1, v2, v3, color);
    return Status::ok;
}

Status img_draw_triangle_ex(ImageObject* self, Vector2 v1, Vector2 v2, Vector2 v3, Color c1, Color c2, Color c3) {
    if (!reachable(v1) || !reachable(v2) || !reachable(v3) || !drawable(self)) return Status::error;
    ImageDrawTriangleEx(&self->_raw, v1, v2, v3, c1, c2, c3);
    return Status::ok;
}

template <void (*Draw)(Image*, const Vector2*, int, Color)>
Status img_draw_triangles(ImageObject* self, const RecordArray<Vector2>& points, Color color) {
    for (int i = 0; i < points.count; ++i)
        if (!reachable(points.data[i])) return Status::error;
    if (!drawable(self)) return Status::error;
    Draw(&self->_raw, points.data, points.count, color);
    return Status::ok;
}

// ImageDraw: the source's rectangle onto the destination's, resized when their sizes
// differ. Nothing is drawn when no pixel of the destination would be written.
Status img_draw(ImageObject* self, Inst<ImageObject> src, Rectangle src_rec, Rectangle dst_rec, Color tint) {
    const Image& source = src.obj->_raw;
    if (!reachable(src_rec) || !reachable(dst_rec) || !readable(source) || !drawable(self)) return Status::error;
    DrawPlan plan = plan_draw(self->_raw, source, src_rec, dst_rec);
    if (!plan.source_inside) return value_error("the source rectangle lies outside the source image"), Status::error;
    if (plan.resizes && plan.width >= 1 && plan.height >= 1 && !fits(plan.width, plan.height))
        return too_large(plan.width, plan.height), Status::error;
    if (plan.visible) ImageDraw(&self->_raw, source, src_rec, dst_rec, tint);
    return Status::ok;
}

// ImageDrawText draws at the font size given, with spacing 1.
Status img_draw_text(ImageObject* self, Str text, int pos_x, int pos_y, int font_size, Color color) {
    if (text.obj == Py_None) return argument_type_error("str", text.obj), Status::error;
    Ref encoded = encode_text(text.obj);
    if (!encoded || !reachable(pos_x, pos_y, font_size) || !drawable(self)) return Status::error;
    AnyThreadLock lock;  // the font's glyph data only, no GL
    if (!lock || !default_font_ready()) return Status::error;
    bool empty;
    if (!text_fits(GetFontDefault(), PyBytes_AS_STRING(encoded.get()), static_cast<float>(font_size), 1.0f, empty))
        return Status::error;
    if (!empty) ImageDrawText(&self->_raw, PyBytes_AS_STRING(encoded.get()), pos_x, pos_y, font_size, color);
    return Status::ok;
}

Status img_draw_text_ex(ImageObject* self, Object font, Str text, Vector2 position, float font_size, float spacing,
                        Color tint) {
    if (text.obj == Py_None) return argument_type_error("str", text.obj), Status::error;
    Ref encoded = encode_text(text.obj);
    if (!encoded || !reachable(font_size, spacing) || !reachable(position) || !drawable(self))
        return Status::error;
    AnyThreadLock lock;  // the font's glyph data only, no GL
    if (!lock) return Status::error;
    const FontObject* source = readable_font(font.obj);
    if (source == nullptr) return Status::error;
    bool empty;
    if (!text_fits(source->_raw, PyBytes_AS_STRING(encoded.get()), font_size, spacing, empty)) return Status::error;
    if (!empty)
        ImageDrawTextEx(&self->_raw, source->_raw, PyBytes_AS_STRING(encoded.get()), position, font_size, spacing, tint);
    return Status::ok;
}

// Properties.

bool img_get_valid(ImageObject* self) { return IsImageValid(self->_raw); }
int img_get_width(ImageObject* self) { return self->_raw.width; }
int img_get_height(ImageObject* self) { return self->_raw.height; }
int img_get_mipmaps(ImageObject* self) { return self->_raw.mipmaps; }
int img_get_format(ImageObject* self) { return self->_raw.format; }

// The type object and its tables.

PyGetSetDef img_properties[] = {
    property<img_get_valid>("valid", "True while the image holds pixels (IsImageValid)."),
    property<img_get_width>("width", "The width in pixels."),
    property<img_get_height>("height", "The height in pixels."),
    property<img_get_mipmaps>("mipmaps", "The number of mipmap levels."),
    property<img_get_format>("format", "The pixel format, a raylib PixelFormat value."),
    {},
};

PyBufferProcs img_buffer_procs = {img_getbuffer, img_releasebuffer};

constexpr FunctionDef img_methods[] = {
    method<img_unload>("unload", "", Doc{"Releases the image now (UnloadImage)."}),
    static_method<img_load>("load", "file_name", "Image",
                            Doc{"Loads an image file; an empty image when it cannot (LoadImage)."}),
    static_method<img_load_raw>("load_raw", "file_name, width, height, format, header_size",
                                Doc{"Loads raw pixel data of the given size and PixelFormat after a header (LoadImageRaw)."}),
    static_method<img_load_anim>("load_anim", "file_name",
                                 Doc{"Loads every frame of an animated image; returns (image, frame count; LoadImageAnim)."}),
    static_method<img_load_anim_from_memory>("load_anim_from_memory", "file_type, data",
                                             Doc{"Loads every frame of an animated image file held in a buffer (LoadImageAnimFromMemory)."}),
    static_method<img_load_from_memory>("load_from_memory", "file_type, data",
                                        Doc{"Loads an image from a file's bytes; file_type is its extension (LoadImageFromMemory)."}),
    static_method<img_load_from_texture>("load_from_texture", "texture",
                                         Doc{"Reads a texture's pixels back from the graphics device (LoadImageFromTexture)."}),
    static_method<img_gen_color>("gen_color", "width, height, color", "Image",
                                 Doc{"A new image of one colour (GenImageColor)."}),
    static_method<img_from_screen>("from_screen", "", "Image",
                                   Doc{"What the window shows now, as an image (LoadImageFromScreen)."}),
    static_method<img_gen_gradient_linear>("gen_gradient_linear", "width, height, direction, start, end",
                                           Doc{"Generates a linear gradient; direction in degrees, 0 top to bottom (GenImageGradientLinear)."}),
    static_method<img_gen_gradient_radial>("gen_gradient_radial", "width, height, density, inner, outer",
                                           Doc{"Generates a radial gradient (GenImageGradientRadial)."}),
    static_method<img_gen_gradient_square>("gen_gradient_square", "width, height, density, inner, outer",
                                           Doc{"Generates a square gradient (GenImageGradientSquare)."}),
    static_method<img_gen_checked>("gen_checked", "width, height, checks_x, checks_y, col1, col2",
                                   Doc{"Generates a checkerboard of checks_x by checks_y pixel checks (GenImageChecked)."}),
    static_method<img_gen_white_noise>("gen_white_noise", "width, height, factor",
                                       Doc{"Generates white noise; factor is the share of white pixels (GenImageWhiteNoise)."}),
    static_method<img_gen_perlin_noise>("gen_perlin_noise", "width, height, offset_x, offset_y, scale",
                                        Doc{"Generates Perlin noise (GenImagePerlinNoise)."}),
    static_method<img_gen_cellular>("gen_cellular", "width, height, tile_size",
                                    Doc{"Generates cellular noise; bigger tiles give bigger cells (GenImageCellular)."}),
    static_method<img_gen_text>("gen_text", "width, height, text",
                                Doc{"Generates a grayscale image whose bytes are the text's UTF-8 bytes (GenImageText)."}),
    static_method<img_text>("text", "text, font_size, color",
                            Doc{"Renders text with the default font into a new image (needs a window; ImageText)."}),
    static_method<img_text_ex>("text_ex", "font, text, font_size, spacing, tint",
                               Doc{"Renders text with a font's glyph images into a new image (ImageTextEx)."}),
    method<img_copy>("copy", "", Doc{"A new image with a copy of the pixels (ImageCopy)."}),
    method<img_from_image>("from_image", "rec", Doc{"A new image from a rectangle of this one (ImageFromImage)."}),
    method<img_from_channel>("from_channel", "selected_channel",
                             Doc{"A new grayscale image from one channel (0 red to 3 alpha; ImageFromChannel)."}),
    method<img_convert>("convert", "new_format", Doc{"Converts the pixels to another PixelFormat (ImageFormat)."}),
    method<img_to_pot>("to_pot", "fill", Doc{"Extends the image to power-of-two sides, filling with a colour (ImageToPOT)."}),
    method<img_crop>("crop", "crop", Doc{"Crops the image to a rectangle (ImageCrop)."}),
    method<img_alpha_crop>("alpha_crop", "threshold", Doc{"Crops away the border whose alpha is under a threshold (ImageAlphaCrop)."}),
    method<img_alpha_clear>("alpha_clear", "color, threshold",
                            Doc{"Sets pixels whose alpha is at most a threshold to a colour (ImageAlphaClear)."}),
    method<img_alpha_mask>("alpha_mask", "alpha_mask", Doc{"Applies another image of the same size as alpha mask (ImageAlphaMask)."}),
    method<img_edit<ImageAlphaPremultiply>>("alpha_premultiply", "", Doc{"Premultiplies the colours by alpha (ImageAlphaPremultiply)."}),
    method<img_blur_gaussian>("blur_gaussian", "blur_size", Doc{"Applies a box-approximated Gaussian blur (ImageBlurGaussian)."}),
    method<img_kernel_convolution>("kernel_convolution", "kernel",
                                   Doc{"Convolves the image with a square kernel of weights (ImageKernelConvolution)."}),
    method<img_resize<ImageResize>>("resize", "new_width, new_height", Doc{"Resizes the image (bicubic; ImageResize)."}),
    method<img_resize<ImageResizeNN>>("resize_nn", "new_width, new_height",
                                      Doc{"Resizes the image with nearest-neighbour sampling (ImageResizeNN)."}),
    method<img_resize_canvas>("resize_canvas", "new_width, new_height, offset_x, offset_y, fill",
                              Doc{"Resizes the canvas, placing the image at an offset and filling the rest (ImageResizeCanvas)."}),
    method<img_edit<ImageMipmaps>>("gen_mipmaps", "", Doc{"Generates all mipmap levels (ImageMipmaps)."}),
    method<img_dither>("dither", "r_bpp, g_bpp, b_bpp, a_bpp",
                       Doc{"Dithers to 16 bits a pixel (Floyd-Steinberg): 5650, 5551 or 4444 (ImageDither)."}),
    method<img_edit<ImageFlipVertical>>("flip_vertical", "", Doc{"Flips the image vertically (ImageFlipVertical)."}),
    method<img_edit<ImageFlipHorizontal>>("flip_horizontal", "", Doc{"Flips the image horizontally (ImageFlipHorizontal)."}),
    method<img_rotate>("rotate", "degrees", Doc{"Rotates the image by any angle in degrees, growing it to fit (ImageRotate)."}),
    method<img_edit<ImageRotateCW>>("rotate_cw", "", Doc{"Rotates the image 90 degrees clockwise (ImageRotateCW)."}),
    method<img_edit<ImageRotateCCW>>("rotate_ccw", "", Doc{"Rotates the image 90 degrees counter-clockwise (ImageRotateCCW)."}),
    method<img_color_tint>("color_tint", "color", Doc{"Tints every pixel with a colour (ImageColorTint)."}),
    method<img_edit<ImageColorInvert>>("color_invert", "", Doc{"Inverts the colours (ImageColorInvert)."}),
    method<img_edit<ImageColorGrayscale>>("color_grayscale", "", Doc{"Converts the image to grayscale (ImageColorGrayscale)."}),
    method<img_color_contrast>("color_contrast", "contrast", Doc{"Changes the contrast (-100 to 100; ImageColorContrast)."}),
    method<img_color_brightness>("color_brightness", "brightness", Doc{"Changes the brightness (-255 to 255; ImageColorBrightness)."}),
    method<img_color_replace>("color_replace", "color, replace", Doc{"Replaces every pixel of one colour (ImageColorReplace)."}),
    method<img_get_pixel>("get_pixel", "x, y", Doc{"The colour of one pixel (GetImageColor)."}),
    method<img_get_pixel>("get_color", "x, y", Doc{"The colour of one pixel (GetImageColor)."}),
    method<img_load_colors>("load_colors", "", Doc{"Every pixel's colour, row by row, as a list of Colors (LoadImageColors)."}),
    method<img_load_palette>("load_palette", "max_palette_size",
                             Doc{"The distinct colours (alpha above 0) in order of appearance, at most max (LoadImagePalette)."}),
    method<img_get_alpha_border>("get_alpha_border", "threshold",
                                 Doc{"The rectangle around the pixels whose alpha is above a threshold (GetImageAlphaBorder)."}),
    method<img_export>("export", "file_name", Doc{"Writes the image to a .png, .bmp, .qoi or .raw file (ExportImage)."}),
    method<img_export_to_memory>("export_to_memory", "file_type", Doc{"The image as the bytes of a '.png' file (ExportImageToMemory)."}),
    method<img_export_as_code>("export_as_code", "file_name", Doc{"Writes the pixels as a C header file (ExportImageAsCode)."}),
    method<img_clear_background>("clear_background", "color", Doc{"Fills the image with a colour (ImageClearBackground)."}),
    method<img_draw_pixel>("draw_pixel", "pos_x, pos_y, color", Doc{"Draws a pixel (ImageDrawPixel)."}),
    method<img_draw_pixel_v>("draw_pixel_v", "position, color", Doc{"Draws a pixel at a Vector2 (ImageDrawPixelV)."}),
    method<img_draw_line>("draw_line", "start_pos_x, start_pos_y, end_pos_x, end_pos_y, color", Doc{"Draws a line (ImageDrawLine)."}),
    method<img_draw_line_v>("draw_line_v", "start, end, color", Doc{"Draws a line between Vector2s (ImageDrawLineV)."}),
    method<img_draw_line_ex>("draw_line_ex", "start, end, thick, color", Doc{"Draws a thick line (ImageDrawLineEx)."}),
    method<img_draw_circle<ImageDrawCircle>>("draw_circle", "center_x, center_y, radius, color",
                                             Doc{"Draws a filled circle (ImageDrawCircle)."}),
    method<img_draw_circle_v<ImageDrawCircleV>>("draw_circle_v", "center, radius, color",
                                                Doc{"Draws a filled circle around a Vector2 (ImageDrawCircleV)."}),
    method<img_draw_circle<ImageDrawCircleLines>>("draw_circle_lines", "center_x, center_y, radius, color",
                                                  Doc{"Draws a circle outline (ImageDrawCircleLines)."}),
    method<img_draw_circle_v<ImageDrawCircleLinesV>>("draw_circle_lines_v", "center, radius, color",
                                                     Doc{"Draws a circle outline around a Vector2 (ImageDrawCircleLinesV)."}),
    method<img_draw_rectangle>("draw_rectangle", "pos_x, pos_y, width, height, color", Doc{"Draws a rectangle (ImageDrawRectangle)."}),
    method<img_draw_rectangle_v>("draw_rectangle_v", "position, size, color",
                                 Doc{"Draws a rectangle given by two Vector2s (ImageDrawRectangleV)."}),
    method<img_draw_rectangle_rec>("draw_rectangle_rec", "rec, color", Doc{"Draws a Rectangle (ImageDrawRectangleRec)."}),
    method<img_draw_rectangle_lines>("draw_rectangle_lines", "rec, thick, color",
                                     Doc{"Draws a rectangle outline of some thickness (ImageDrawRectangleLines)."}),
    method<img_draw_triangle<ImageDrawTriangle>>("draw_triangle", "v1, v2, v3, color", Doc{"Draws a triangle (ImageDrawTriangle)."}),
    method<img_draw_triangle_ex>("draw_triangle_ex", "v1, v2, v3, c1, c2, c3",
                                 Doc{"Draws a triangle with a colour at each corner (ImageDrawTriangleEx)."}),
    method<img_draw_triangle<ImageDrawTriangleLines>>("draw_triangle_lines", "v1, v2, v3, color",
                                                      Doc{"Draws a triangle outline (ImageDrawTriangleLines)."}),
    method<img_draw_triangles<ImageDrawTriangleFan>>("draw_triangle_fan", "points, color",
                                                     Doc{"Draws a triangle fan around the first point (ImageDrawTriangleFan)."}),
    method<img_draw_triangles<ImageDrawTriangleStrip>>("draw_triangle_strip", "points, color",
                                                       Doc{"Draws a triangle strip (ImageDrawTriangleStrip)."}),
    method<img_draw>("draw", "src, src_rec, dst_rec, tint",
                     Doc{"Draws a rectangle of another image onto a rectangle of this one (ImageDraw)."}),
    method<img_draw_text>("draw_text", "text, pos_x, pos_y, font_size, color",
                          Doc{"Draws text with the default font (needs a window; ImageDrawText)."}),
    method<img_draw_text_ex>("draw_text_ex", "font, text, position, font_size, spacing, tint",
                             Doc{"Draws text with a font's glyph images (ImageDrawTextEx)."}),
};

// Module initialisation.

bool img_exec(PyObject*) {
    image_table.new_ = img_new;
    image_table.c_unload = img_c_unload;
    ImageObject::table = &image_table;
    define_type<ImageObject, img_dealloc_release>(image_type, "pelkin.image.image.Image", Py_TPFLAGS_BASETYPE);
    image_type.tp_getset = img_properties;
    image_type.tp_doc = "Image()\n--\n\nAn image in CPU memory (raylib's Image); Image.load and the gen_ methods make one.";
    image_type.tp_as_buffer = &img_buffer_procs;
    return ready_and_bind_type(image_type, "Image", &image_table) &&
           install_pickle_refusal(image_type, "Image",
                                  "Image objects cannot be pickled: pickling of record members such as "
                                  "self._raw must be requested explicitly") &&
           install_methods(image_type, "Image", img_methods);
}

// raylib computes the size in a double and casts it to int: beyond INT_MAX that cast is
// undefined. 16 bytes a pixel is the widest format.
PyObject* img_get_pixel_data_size(int width, int height, int format) {
    // The pixel count of two ints fits a long long; sixteen times it may not.
    if (width < 0 || height < 0 || static_cast<long long>(width) * height > INT_MAX / 16) {
        PyErr_SetString(PyExc_ValueError, "width and height must be at least 0 and their data below 2 GiB");
        return nullptr;
    }
    return PyLong_FromLong(GetPixelDataSize(width, height, format));
}

constexpr FunctionDef img_functions[] = {
    function<img_get_pixel_data_size>("get_pixel_data_size", "width, height, format",
                                      "Bytes of pixel data of this size in a PixelFormat (GetPixelDataSize)."),
};

const Builtin img_builtins[] = {{"staticmethod", &staticmethod_builtin}};

const ModuleDef img_module = {
    .short_name = "image",
    .full_name = "pelkin.image.image",
    .type_name = "pelkin.image.image.Image",
    .source_file = __FILE__,
    .builtins = img_builtins,
    .exec = img_exec,
    .functions = img_functions,
};

}  // namespace
}  // namespace pelkin

PyMODINIT_FUNC PyInit_image() { return pelkin::module_init(pelkin::img_module); }
