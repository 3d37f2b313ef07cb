// Image: its pixels read back, through the buffer protocol or as Colors.
#include "image/image_internal.hpp"
#include <unordered_map>

namespace pelkin::img {

namespace {

// Buffer views of each image's pixels that are alive. The object layout is fixed for the
// modules that read the record, so the count lives beside it.
std::unordered_map<const ImageObject*, Py_ssize_t> exported_views;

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

}  // namespace

// Bytes of the base level.
long long base_level_bytes(const Image& image) {
    Layout layout = layout_of(image.format);
    if (layout.channels == 0) return GetPixelDataSize(image.width, image.height, image.format);
    return static_cast<long long>(image.width) * image.height * layout.itemsize * layout.channels;
}

bool exported(const ImageObject* self) { return exported_views.contains(self); }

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

namespace {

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

}  // namespace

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

}  // namespace pelkin::img
