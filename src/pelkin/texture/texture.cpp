// Texture: an image held by the graphics device. A Texture owns the GPU texture that its
// record names and releases it on unload() and at destruction. GL calls need the
// context of the window that made the texture: without an open window none is made
// (raylib would call through GL entry points not loaded yet, or into a destroyed
// context), nor for a texture of an earlier window, whose name may now belong to
// another texture.
#include "texture/texture.hpp"
#include "image/image.hpp"
#include "rectangle/rectangle.hpp"
#include "window/window.hpp"

namespace pelkin {
namespace {

PyTypeObject texture_type{};
TextureTable texture_table{};

// Names read at each creation, interned once.
PyObject* str_TextureFilter = nullptr;
PyObject* str_TextureWrap = nullptr;
PyObject* str_Bilinear = nullptr;
PyObject* str_Repeat = nullptr;
PyObject* str_valid = nullptr;

// Record helpers.

// A renderbuffer's name is no texture's: GL would set the modes of the texture of that number.
bool in_current_context(const TextureObject* self) {
    return texture_in_session(self) && self->_kind != TextureKind::renderbuffer;
}

bool fits_gpu(int width, int height) {
    int limit = max_texture_side();
    return limit <= 0 || (width <= limit && height <= limit);
}

// Bytes per pixel of the uncompressed formats, 0 for the others (raylib's GetPixelDataSize
// counts in int and overflows for the largest textures).
long long pixel_bytes(int format) {
    switch (format) {
        case PIXELFORMAT_UNCOMPRESSED_GRAYSCALE: return 1;
        case PIXELFORMAT_UNCOMPRESSED_GRAY_ALPHA:
        case PIXELFORMAT_UNCOMPRESSED_R5G6B5:
        case PIXELFORMAT_UNCOMPRESSED_R5G5B5A1:
        case PIXELFORMAT_UNCOMPRESSED_R4G4B4A4:
        case PIXELFORMAT_UNCOMPRESSED_R16: return 2;
        case PIXELFORMAT_UNCOMPRESSED_R8G8B8: return 3;
        case PIXELFORMAT_UNCOMPRESSED_R8G8B8A8:
        case PIXELFORMAT_UNCOMPRESSED_R32: return 4;
        case PIXELFORMAT_UNCOMPRESSED_R16G16B16: return 6;
        case PIXELFORMAT_UNCOMPRESSED_R16G16B16A16: return 8;
        case PIXELFORMAT_UNCOMPRESSED_R32G32B32: return 12;
        case PIXELFORMAT_UNCOMPRESSED_R32G32B32A32: return 16;
        default: return 0;
    }
}

// raylib leaves the record valid after UnloadTexture, and the device may hand the name
// to another texture afterwards; zeroing the record makes the release happen once.
// A view never releases: its owner does.
void release_once(TextureObject* self) {
    if (self->_owner == nullptr) {
        release_gpu_once(self->_raw, self->_context, UnloadTexture);
        return;
    }
    self->_raw = Texture2D{};
    self->_context = 0;
    self->_owner_id = nullptr;
    Py_CLEAR(self->_owner);
}

// Native slots.

// The initial modes come from whatever the module's names are bound to right now.
bool read_mode(PyObject* class_name, PyObject* member, int& out) {
    Ref cls = steal(lookup_global(class_name));
    if (!cls) return false;
    Ref value = steal(PyObject_GetAttr(cls.get(), member));
    return value && to_int(value.get(), out);
}

// Takes ownership of the GPU texture, also when the object cannot be made: a failure
// after the record is stored releases it with the discarded object.
PyObject* tex_new(Texture2D record) {
    TextureObject* self = make<TextureObject>();
    if (self == nullptr) {
        if (current_session() != 0) {
            PyObject* pending = PyErr_GetRaisedException();
            GraphicsLock lock;
            if (lock) UnloadTexture(record);
            PyErr_SetRaisedException(pending);
        }
        return nullptr;
    }
    self->_raw = record;
    self->_context = current_session();
    Ref owner = steal(reinterpret_cast<PyObject*>(self));
    if (!read_mode(str_TextureFilter, str_Bilinear, self->_filter) ||
        !read_mode(str_TextureWrap, str_Repeat, self->_wrap))
        return nullptr;
    return owner.release();
}

// GL drivers may crash on, rather than refuse, a texture far beyond their largest side (a
// damaged file can claim a side of millions), so an image beyond GL's limit is never
// uploaded; where GL cannot be asked, 16384, the largest window side too, is the limit.
constexpr int tex_max_side = 16384;

Texture2D tex_record_from_image(const Image& image) {
    if (image.width > tex_max_side || image.height > tex_max_side || !fits_gpu(image.width, image.height))
        return Texture2D{};
    return LoadTextureFromImage(image);
}

PyObject* tex_c_load(PyObject* file_name) {
    if (file_name == Py_None) {
        PyErr_SetString(PyExc_AttributeError, "'NoneType' object has no attribute 'encode'");
        return nullptr;
    }
    GraphicsLock lock;
    if (!lock) return nullptr;
    // LoadTexture's own steps, with the size check between them.
    std::optional<Image> image = load_file(file_name, LoadImage);
    if (!image) return nullptr;
    Texture2D record = image->data != nullptr ? tex_record_from_image(*image) : Texture2D{};
    UnloadImage(*image);
    return tex_new(record);
}

PyObject* tex_c_load_from_image(PyObject* image) {
    GraphicsLock lock;
    if (!lock) return nullptr;
    return tex_new(tex_record_from_image(reinterpret_cast<ImageObject*>(image)->_raw));
}

void tex_c_unload(TextureObject* self) { release_once(self); }

PyObject* tex_c_view(Texture2D record, PyObject* owner, const unsigned* owner_id, unsigned session,
                     TextureKind kind) {
    TextureObject* self = make<TextureObject>();
    if (self == nullptr) return nullptr;
    self->_raw = record;
    self->_context = session;
    self->_owner = Py_NewRef(owner);
    self->_owner_id = owner_id;
    self->_kind = kind;
    return reinterpret_cast<PyObject*>(self);  // raylib made it with point filtering, repeating
}

// Destruction asks `valid` by ordinary lookup, so a subclass can keep its texture alive.
// A view lets its owner go whatever `valid` says.
void tex_dealloc_release(TextureObject* self) {
    Ref valid = steal(PyObject_GetAttr(reinterpret_cast<PyObject*>(self), str_valid));
    bool loaded = false;
    if (!valid || !to_truth(valid.get(), loaded)) {
        report_unraisable_in_dealloc();
        loaded = false;
    }
    if (loaded || self->_owner != nullptr) release_once(self);
}

// Python-visible methods.

Status tex_unload(TextureObject* self) {
    if (self->_owner != nullptr) {
        const char* owner = _PyType_Name(Py_TYPE(self->_owner));
        PyErr_Format(PyExc_TypeError, "this texture is released with its %s: call %s.unload()", owner, owner);
        return Status::error;
    }
    tex_c_unload(self);
    return Status::ok;
}

[[gnu::cold]] Status update_error(PyObject* kind, const char* message) {
    PyErr_SetString(kind, message);
    return Status::error;
}

// The pixels of a width x height area in the texture's format, checked against the
// buffer before raylib reads it; false with ValueError or TypeError set.
bool buffer_fits(const TextureObject* self, long long width, long long height, const Buffer& data) {
    if (self->_kind != TextureKind::plane)
        return update_error(PyExc_TypeError, "only a 2D texture can be updated"), false;
    long long bytes = pixel_bytes(self->_raw.format);
    if (bytes == 0 && self->_raw.id != 0)
        return update_error(PyExc_ValueError, "a texture of a compressed format cannot be updated"), false;
    long long need = width * height * bytes;
    if (data.view.size() < need) {
        PyErr_Format(PyExc_ValueError, "data holds %zd bytes; %lld x %lld pixels of this texture's format need %lld",
                     data.view.size(), width, height, need);
        return false;
    }
    return true;
}

Status tex_update(TextureObject* self, const Buffer& data) {
    if (!buffer_fits(self, self->_raw.width, self->_raw.height, data)) return Status::error;
    if (texture_drawable(self)) UpdateTexture(self->_raw, data.view.data());
    return Status::ok;
}

// raylib truncates the rectangle to ints; it must lie inside the texture.
Status tex_update_rec(TextureObject* self, Rectangle rec, const Buffer& data) {
    const Texture2D& raw = self->_raw;
    bool inside = rec.x >= 0 && rec.y >= 0 && rec.width >= 0 && rec.height >= 0 && rec.x <= raw.width &&
                  rec.y <= raw.height && rec.width <= raw.width && rec.height <= raw.height;
    if (!inside || static_cast<int>(rec.x) + static_cast<int>(rec.width) > raw.width ||
        static_cast<int>(rec.y) + static_cast<int>(rec.height) > raw.height) {
        PyErr_Format(PyExc_ValueError, "rec must lie inside the texture's %d x %d pixels", raw.width, raw.height);
        return Status::error;
    }
    if (!buffer_fits(self, static_cast<int>(rec.width), static_cast<int>(rec.height), data)) return Status::error;
    if (texture_drawable(self)) UpdateTextureRec(raw, rec, data.view.data());
    return Status::ok;
}

Status tex_gen_mipmaps(TextureObject* self) {
    if (self->_kind != TextureKind::plane)
        return update_error(PyExc_TypeError, "mipmaps are generated for 2D textures only");
    if (texture_drawable(self)) GenTextureMipmaps(&self->_raw);
    return Status::ok;
}

// raylib reads the faces out of the image by the layout's arithmetic: an image of other
// proportions would be read beyond its pixels.
bool cubemap_face(const Image& image, int layout, int& face) {
    int w = image.width, h = image.height;
    switch (layout) {
        case CUBEMAP_LAYOUT_AUTO_DETECT:
            if (w > h && w / 6 == h && w % 6 == 0) face = h;
            else if (w > h && w % 4 == 0 && h % 3 == 0 && w / 4 == h / 3) face = w / 4;
            else if (h > w && h / 6 == w && h % 6 == 0) face = w;
            else if (h > w && w % 3 == 0 && h % 4 == 0 && w / 3 == h / 4) face = w / 3;
            else face = 0;
            break;
        case CUBEMAP_LAYOUT_LINE_VERTICAL: face = h == 6LL * w ? w : 0; break;
        case CUBEMAP_LAYOUT_LINE_HORIZONTAL: face = w == 6LL * h ? h : 0; break;
        case CUBEMAP_LAYOUT_CROSS_THREE_BY_FOUR: face = w % 3 == 0 && 4LL * w == 3LL * h ? w / 3 : 0; break;
        case CUBEMAP_LAYOUT_CROSS_FOUR_BY_THREE: face = w % 4 == 0 && 3LL * w == 4LL * h ? w / 4 : 0; break;
        default:
            PyErr_Format(PyExc_ValueError, "layout must be a CubemapLayout, not %d", layout);
            return false;
    }
    if (face > 0) return true;
    PyErr_Format(PyExc_ValueError, "an image of %d x %d pixels holds no cubemap of this layout", w, h);
    return false;
}

PyObject* tex_load_cubemap(Inst<ImageObject> image, int layout) {
    const Image& raw = image.obj->_raw;
    if (!IsImageValid(raw) || raw.format >= PIXELFORMAT_COMPRESSED_DXT1_RGB) {
        PyErr_SetString(PyExc_ValueError, "the image must be loaded and of an uncompressed format");
        return nullptr;
    }
    int face = 0;
    if (!cubemap_face(raw, layout, face)) return nullptr;
    // Without a window, the empty texture, as Texture.load gives.
    if (current_session() == 0 || face > tex_max_side || !fits_gpu(face, face)) return tex_new(Texture2D{});
    Texture2D record = LoadTextureCubemap(raw, layout);
    PyObject* made = tex_new(record);
    if (made != nullptr) reinterpret_cast<TextureObject*>(made)->_kind = TextureKind::cubemap;
    return made;
}

PyObject* tex_load(ExactName file_name) { return tex_c_load(file_name.obj); }

PyObject* tex_load_from_image(Inst<ImageObject> image) {
    return tex_c_load_from_image(reinterpret_cast<PyObject*>(image.obj));
}

// Properties.

// A texture of a closed window is gone with its context, whatever the record says.
bool tex_get_valid(TextureObject* self) {
    return IsTextureValid(self->_raw) && self->_context != 0 && self->_context == current_session() &&
           texture_owner_holds(self);
}

template <auto Field>
auto tex_get_record(TextureObject* self) { return self->_raw.*Field; }

// Filter and wrap are remembered here; raylib is told only in the texture's context.
template <int TextureObject::*Field>
int tex_get_mode(TextureObject* self) { return self->*Field; }

template <int TextureObject::*Field, void (*Apply)(Texture2D, int)>
void tex_set_mode(TextureObject* self, int value) {
    self->*Field = value;
    if (!in_current_context(self)) return;
    GraphicsLock lock;
    if (lock) Apply(self->_raw, value);
}

// The type object and its tables.

PyGetSetDef tex_properties[] = {
    property<tex_get_valid>("valid"),
    property<tex_get_mode<&TextureObject::_filter>, tex_set_mode<&TextureObject::_filter, SetTextureFilter>>(
        "filter"),
    property<tex_get_mode<&TextureObject::_wrap>, tex_set_mode<&TextureObject::_wrap, SetTextureWrap>>("wrap"),
    property<tex_get_record<&Texture2D::id>>("id"),
    property<tex_get_record<&Texture2D::width>>("width"),
    property<tex_get_record<&Texture2D::height>>("height"),
    property<tex_get_record<&Texture2D::mipmaps>>("mipmaps"),
    property<tex_get_record<&Texture2D::format>>("format"),
    {},
};

constexpr FunctionDef tex_methods[] = {
    method<tex_unload>("unload"),
    static_method<tex_load>("load", "file_name", "Texture"),
    static_method<tex_load_from_image>("load_from_image", "image", "Texture"),
    method<on_window<tex_update>>("update", "data",
                                  Doc{"Replaces the pixels from a buffer in the texture's format (UpdateTexture)."}),
    method<on_window<tex_update_rec>>("update_rec", "rec, data",
                                      Doc{"Replaces a rectangle's pixels from a buffer (UpdateTextureRec)."}),
    method<on_window<tex_gen_mipmaps>>("gen_mipmaps", "", Doc{"Generates the mipmaps on the GPU (GenTextureMipmaps)."}),
    static_method<gated<tex_load_cubemap>>("load_cubemap", "image, layout",
                                           Doc{"A cubemap from an image of six faces (LoadTextureCubemap)."}),
};

// Module initialisation.

bool intern_names() {
    struct Name {
        PyObject** slot;
        const char* text;
    };
    for (Name n : {Name{&str_TextureFilter, "TextureFilter"}, Name{&str_TextureWrap, "TextureWrap"},
                   Name{&str_Bilinear, "Bilinear"}, Name{&str_Repeat, "Repeat"}, Name{&str_valid, "valid"}}) {
        if (*n.slot == nullptr && (*n.slot = PyUnicode_InternFromString(n.text)) == nullptr) return false;
    }
    return true;
}

bool tex_exec(PyObject*) {
    if (!intern_names()) return false;

    texture_table.new_ = tex_new;
    texture_table.c_load = tex_c_load;
    texture_table.c_load_from_image = tex_c_load_from_image;
    texture_table.c_unload = tex_c_unload;
    texture_table.c_view = tex_c_view;
    TextureObject::table = &texture_table;
    define_type<TextureObject, tex_dealloc_release>(texture_type, "pelkin.texture.texture.Texture",
                                                    Py_TPFLAGS_BASETYPE);
    texture_type.tp_getset = tex_properties;
    if (!ready_and_bind_type(texture_type, "Texture", &texture_table, "Texture()\n--\n\n") ||
        !install_pickle_refusal(texture_type, "Texture",
                                "Texture objects cannot be pickled: pickling of record members such as "
                                "self._raw must be requested explicitly"))
        return false;

    // Image's table is checked on import but never called.
    return import_sibling<ImageObject, false>("pelkin.image.image", "Image") &&
           import_from("pelkin.enums", {"TextureFilter", "TextureWrap"}) &&
           install_methods(texture_type, "Texture", tex_methods);
}

const Builtin tex_builtins[] = {{"staticmethod", &staticmethod_builtin}};

const ModuleDef tex_module = {
    .short_name = "texture",
    .full_name = "pelkin.texture.texture",
    .type_name = "pelkin.texture.texture.Texture",
    .source_file = __FILE__,
    .builtins = tex_builtins,
    .exec = tex_exec,
    .publish_stubs = false,
};

}  // namespace
}  // namespace pelkin

PyMODINIT_FUNC PyInit_texture() { return pelkin::module_init(pelkin::tex_module); }
