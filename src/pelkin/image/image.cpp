// Image: pixel data in CPU memory. An Image owns the buffer its record points to and
// frees it on unload() and at destruction; the record is zeroed once freed, so the
// buffer is never freed twice.
#include "image/image.hpp"
#include "color/color.hpp"
#include <climits>

namespace pelkin {
namespace {

PyTypeObject image_type{};
ImageTable image_table{};

bool is_compressed(int format) { return format >= PIXELFORMAT_COMPRESSED_DXT1_RGB; }

// raylib's GenImageColor writes into its allocation without checking it; this fills an
// allocation that was checked, made by raylib's allocator so that UnloadImage frees it.
Image fill_color(int width, int height, Color color) {
    auto* pixels = static_cast<Color*>(MemAlloc(static_cast<unsigned>(width) * height * sizeof(Color)));
    if (pixels == nullptr) return Image{};
    for (long long i = 0, n = static_cast<long long>(width) * height; i < n; ++i) pixels[i] = color;
    return Image{pixels, width, height, 1, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8};
}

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

void img_c_unload(ImageObject* self) { release(self); }

void img_dealloc_release(ImageObject* self) { release(self); }

// Python-visible methods.

[[gnu::cold]] PyObject* no_window() {
    PyErr_SetString(PyExc_RuntimeError, "no window is open");
    return nullptr;
}

void img_unload(ImageObject* self) { img_c_unload(self); }

PyObject* img_load(Str file_name) {
    if (file_name.obj == Py_None) return argument_type_error("str", file_name.obj), nullptr;
    std::optional<Image> record = load_file(file_name.obj, LoadImage);
    return record ? img_new(*record) : nullptr;
}

PyObject* img_gen_color(int width, int height, Color color) {
    if (width <= 0 || height <= 0) {
        PyErr_SetString(PyExc_ValueError, "width and height must be positive");
        return nullptr;
    }
    // raylib measures pixel data in int bytes.
    if (static_cast<long long>(width) * height > INT_MAX / static_cast<long long>(sizeof(Color))) {
        PyErr_Format(PyExc_ValueError, "an image of %d x %d pixels is too large", width, height);
        return nullptr;
    }
    Image record = fill_color(width, height, color);
    if (record.data == nullptr) return PyErr_NoMemory();
    return img_new(record);
}

// LoadImageFromScreen reads the GL framebuffer, which only exists with a window.
PyObject* img_from_screen() {
    GraphicsLock lock;
    if (!lock) return nullptr;
    if (!IsWindowReady()) return no_window();
    return img_new(LoadImageFromScreen());
}

PyObject* img_get_pixel(ImageObject* self, int x, int y) {
    const Image& raw = self->_raw;
    if (x < 0 || x >= raw.width || y < 0 || y >= raw.height || raw.data == nullptr) {
        PyErr_Format(PyExc_IndexError, "pixel (%d, %d) is outside the %d x %d image", x, y, raw.width,
                     raw.height);
        return nullptr;
    }
    if (is_compressed(raw.format)) {
        PyErr_SetString(PyExc_ValueError, "pixels of a compressed image cannot be read");
        return nullptr;
    }
    return ToPython<Color>::convert(GetImageColor(raw, x, y));
}

// Properties.

bool img_get_valid(ImageObject* self) { return IsImageValid(self->_raw); }
int img_get_width(ImageObject* self) { return self->_raw.width; }
int img_get_height(ImageObject* self) { return self->_raw.height; }
int img_get_mipmaps(ImageObject* self) { return self->_raw.mipmaps; }
int img_get_format(ImageObject* self) { return self->_raw.format; }

// The type object and its tables.

PyGetSetDef img_properties[] = {
    property<img_get_valid>("valid"),
    property<img_get_width>("width"),
    property<img_get_height>("height"),
    property<img_get_mipmaps>("mipmaps"),
    property<img_get_format>("format"),
    {},
};

constexpr FunctionDef img_methods[] = {
    method<img_unload>("unload"),
    static_method<img_load>("load", "file_name", "Image"),
    static_method<img_gen_color>("gen_color", "width, height, color", "Image"),
    static_method<img_from_screen>("from_screen", "", "Image"),
    method<img_get_pixel>("get_pixel", "x, y"),
};

// Module initialisation.

bool img_exec(PyObject*) {
    image_table.new_ = img_new;
    image_table.c_unload = img_c_unload;
    ImageObject::table = &image_table;
    define_type<ImageObject, img_dealloc_release>(image_type, "pelkin.image.image.Image", Py_TPFLAGS_BASETYPE);
    image_type.tp_getset = img_properties;
    image_type.tp_doc = "Image()\n--\n\nAn image in CPU memory (raylib's Image); Image.load and the gen_ methods make one.";
    return ready_and_bind_type(image_type, "Image", &image_table) &&
           install_pickle_refusal(image_type, "Image",
                                  "Image objects cannot be pickled: pickling of record members such as "
                                  "self._raw must be requested explicitly") &&
           install_methods(image_type, "Image", img_methods);
}

const Builtin img_builtins[] = {{"staticmethod", &staticmethod_builtin}};

const ModuleDef img_module = {
    .short_name = "image",
    .full_name = "pelkin.image.image",
    .type_name = "pelkin.image.image.Image",
    .source_file = __FILE__,
    .builtins = img_builtins,
    .exec = img_exec,
};

}  // namespace
}  // namespace pelkin

PyMODINIT_FUNC PyInit_image() { return pelkin::module_init(pelkin::img_module); }
