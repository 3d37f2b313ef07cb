// Texture: an image held by the graphics device. A Texture owns the GPU texture that its
// record names and releases it on unload() and at destruction. GL calls need the
// context of the window that made the texture: without an open window none is made
// (raylib would call through GL entry points not loaded yet, or into a destroyed
// context), nor for a texture of an earlier window, whose name may now belong to
// another texture.
#include "texture/texture.hpp"
#include "image/image.hpp"
#include "window/window.hpp"
#include <dlfcn.h>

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

const unsigned* window_session = nullptr;
bool window_session_sought = false;

// Record helpers.

// The session number of the open window, 0 without one. A window opened by other means
// than the window module counts as one session. A forked child has none: the window it
// inherited is its parent's.
unsigned current_context() {
    if (!IsWindowReady() || window_of_parent()) return 0;
    if (!window_session_sought) {
        window_session_sought = true;
        PyObject* pending = PyErr_GetRaisedException();
        window_session = static_cast<const unsigned*>(
            import_capsule("pelkin.window.window", "_gl_context", gl_context_capsule));
        PyErr_Clear();
        PyErr_SetRaisedException(pending);
    }
    return window_session ? *window_session : 1;
}

// An empty texture is harmless to pass on: raylib ignores name 0.
bool in_current_context(const TextureObject* self) {
    unsigned now = current_context();
    return now != 0 && (self->_context == 0 || self->_context == now);
}

// GL refuses a texture with a side beyond its limit, yet raylib hands back the name it
// generated for it, which reads valid and draws nothing. The limit is asked of GL (0 when
// it cannot be asked: no window, or no GL library to ask).
int max_texture_side() {
    static int known = 0;
    if (known != 0 || current_context() == 0) return known;
    void* gl = dlopen("libOpenGL.so.0", RTLD_LAZY | RTLD_NOLOAD);
    if (gl == nullptr) gl = dlopen("libGL.so.1", RTLD_LAZY | RTLD_NOLOAD);
    if (gl == nullptr) return 0;
    auto get_integer = reinterpret_cast<void (*)(unsigned, int*)>(dlsym(gl, "glGetIntegerv"));
    constexpr unsigned gl_max_texture_size = 0x0D33;
    if (get_integer != nullptr) get_integer(gl_max_texture_size, &known);
    dlclose(gl);
    return known;
}

bool fits_gpu(int width, int height) {
    int limit = max_texture_side();
    return limit <= 0 || (width <= limit && height <= limit);
}

// raylib leaves the record valid after UnloadTexture, and the device may hand the name
// to another texture afterwards; zeroing the record makes the release happen once.
void release_once(TextureObject* self) {
    if (in_current_context(self)) {
        GraphicsLock lock;
        if (lock) UnloadTexture(self->_raw);
    }
    self->_raw = Texture2D{};
    self->_context = 0;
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
        if (current_context() != 0) {
            PyObject* pending = PyErr_GetRaisedException();
            GraphicsLock lock;
            if (lock) UnloadTexture(record);
            PyErr_SetRaisedException(pending);
        }
        return nullptr;
    }
    self->_raw = record;
    self->_context = current_context();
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

// Destruction asks `valid` by ordinary lookup, so a subclass can keep its texture alive.
void tex_dealloc_release(TextureObject* self) {
    Ref valid = steal(PyObject_GetAttr(reinterpret_cast<PyObject*>(self), str_valid));
    bool loaded = false;
    if (!valid || !to_truth(valid.get(), loaded)) {
        report_unraisable_in_dealloc();
        return;
    }
    if (loaded) release_once(self);
}

// Python-visible methods.

void tex_unload(TextureObject* self) { tex_c_unload(self); }

PyObject* tex_load(Str file_name) { return tex_c_load(file_name.obj); }

PyObject* tex_load_from_image(Inst<ImageObject> image) {
    return tex_c_load_from_image(reinterpret_cast<PyObject*>(image.obj));
}

// Properties.

// A texture of a closed window is gone with its context, whatever the record says.
bool tex_get_valid(TextureObject* self) {
    return IsTextureValid(self->_raw) && self->_context != 0 && self->_context == current_context();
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
    TextureObject::table = &texture_table;
    define_type<TextureObject, tex_dealloc_release>(texture_type, "pelkin.texture.texture.Texture",
                                                    Py_TPFLAGS_BASETYPE);
    texture_type.tp_getset = tex_properties;
    if (!ready_and_bind_type(texture_type, "Texture", &texture_table) ||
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
};

}  // namespace
}  // namespace pelkin

PyMODINIT_FUNC PyInit_texture() { return pelkin::module_init(pelkin::tex_module); }
