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
#include "image/image_internal.hpp"
#include "_frame/array.hpp"
#include "texture/texture.hpp"
#include <algorithm>
#include <climits>
#include <cstring>

namespace pelkin::img {
namespace {

PyTypeObject image_type{};
ImageTable image_table{};
constexpr char image_refused[] =
    "Image() takes no arguments: use Image.from_array(a), Image.load(file_name), Image.gen_color(width, height, "
    "color) or another Image.gen_* generator";

void release(ImageObject* self) {
    UnloadImage(self->_raw);
    self->_raw = Image{};
}

}  // namespace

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

// A generated record: MemoryError when raylib's allocation failed.
PyObject* generated(Image record) {
    if (record.data == nullptr) return PyErr_NoMemory();
    return img_new(record);
}

namespace {

// Pixels under a buffer view stay until the view is released; destruction frees them.
void img_c_unload(ImageObject* self) {
    if (!exported(self)) release(self);
}

void img_dealloc_release(ImageObject* self) { release(self); }

// Python-visible methods: loading.

Status img_unload(ImageObject* self) {
    if (exported(self)) return views_exported(), Status::error;
    release(self);
    return Status::ok;
}

PyObject* img_load(const Path& path) {
    std::optional<Image> record = load_file(path, LoadImage);
    return record ? img_new(*record) : nullptr;
}

// The pixel format of an array of this item type and channel count (0: none).
int array_pixel_format(char kind, Py_ssize_t channels) {
    if (kind == 'B') {
        switch (channels) {
            case 1: return PIXELFORMAT_UNCOMPRESSED_GRAYSCALE;
            case 2: return PIXELFORMAT_UNCOMPRESSED_GRAY_ALPHA;
            case 3: return PIXELFORMAT_UNCOMPRESSED_R8G8B8;
            case 4: return PIXELFORMAT_UNCOMPRESSED_R8G8B8A8;
        }
    } else if (kind == 'f') {
        switch (channels) {
            case 1: return PIXELFORMAT_UNCOMPRESSED_R32;
            case 3: return PIXELFORMAT_UNCOMPRESSED_R32G32B32;
            case 4: return PIXELFORMAT_UNCOMPRESSED_R32G32B32A32;
        }
    }
    return 0;
}

// An image of an array's pixels, rows first: (height, width) for one channel, or
// (height, width, channels). The pixels are copied once, into raylib's allocator.
PyObject* img_from_array(Object a) {
    BufferView view;
    constexpr const char* name = "Image.from_array() argument 'a'";
    if (!open_array(a.obj, view, name)) return nullptr;
    const Py_buffer& v = *view.get();
    Py_ssize_t channels = v.ndim == 3 ? v.shape[2] : 1;
    int format = v.ndim == 2 || v.ndim == 3 ? array_pixel_format(array_item_kind(v), channels) : 0;
    if (format == 0) {
        PyErr_Format(PyExc_ValueError,
                     "%s must be uint8 of shape (h, w), (h, w, 2), (h, w, 3) or (h, w, 4), or float32 of shape "
                     "(h, w), (h, w, 3) or (h, w, 4), not %s",
                     name, array_description(v).c_str());
        return nullptr;
    }
    int height = static_cast<int>(std::min<Py_ssize_t>(v.shape[0], INT_MAX));
    int width = static_cast<int>(std::min<Py_ssize_t>(v.shape[1], INT_MAX));
    if (!sized_for_generation(width, height)) return nullptr;
    void* pixels = MemAlloc(static_cast<unsigned>(v.len));
    if (pixels == nullptr) return PyErr_NoMemory();
    std::memcpy(pixels, v.buf, static_cast<size_t>(v.len));
    return img_new(Image{pixels, width, height, 1, format});
}

PyObject* img_load_raw(const Path& file, int width, int height, int format, int header_size) {
    if (!sized_for_generation(width, height)) return nullptr;
    if (!is_pixel_format(format)) return bad_pixel_format(format), nullptr;
    // raylib adds the header to the pixels' size in an int before it checks the file's size.
    if (header_size > INT_MAX - GetPixelDataSize(width, height, format))
        return value_error("header_size is too large for raylib to count");
    std::optional<Image> record = load_file(file, [&](const char* path) {
        return LoadImageRaw(path, width, height, format, header_size);
    });
    return record ? img_new(or_empty(*record)) : nullptr;
}

PyObject* img_with_frames(std::optional<Image> record, int frames) {
    if (!record) return nullptr;
    Image image = or_empty(*record);
    return tuple_of(steal(img_new(image)), steal(PyLong_FromLong(image.data != nullptr ? frames : 0)));
}

PyObject* img_load_anim(const Path& file) {
    int frames = 0;
    std::optional<Image> record = load_file(file, [&](const char* path) {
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
    Image record = from_memory(file_type.obj, data, LoadImageFromMemory);
    if (PyErr_Occurred()) return nullptr;
    return img_new(or_empty(record));
}

PyObject* img_load_anim_from_memory(Str file_type, const Buffer& data) {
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
    static_method<img_load>("load", "path", "Image",
                            Doc{"Loads an image file; an empty image when it cannot (LoadImage)."}),
    static_method<img_from_array>("from_array", "a", "Image",
                                  Doc{"An image of a uint8 or float32 array's pixels, (h, w[, channels]), copied once."}),
    static_method<img_load_raw>("load_raw", "path, width, height, format, header_size",
                                Doc{"Loads raw pixel data of the given size and PixelFormat after a header (LoadImageRaw)."}),
    static_method<img_load_anim>("load_anim", "path",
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
    method<img_export>("export", "path", Doc{"Writes the image to a .png, .bmp, .qoi or .raw file (ExportImage)."}),
    method<img_export_to_memory>("export_to_memory", "file_type", Doc{"The image as the bytes of a '.png' file (ExportImageToMemory)."}),
    method<img_export_as_code>("export_as_code", "path", Doc{"Writes the pixels as a C header file (ExportImageAsCode)."}),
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
    image_type.tp_new = tp_new_empty_only<ImageObject, image_refused>;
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
}  // namespace pelkin::img

PyMODINIT_FUNC PyInit_image() { return pelkin::module_init(pelkin::img::img_module); }
