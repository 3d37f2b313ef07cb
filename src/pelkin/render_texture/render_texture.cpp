// RenderTexture: a framebuffer with a colour texture and a depth renderbuffer, owned and
// released together (UnloadRenderTexture). Its `texture` and `depth` are Texture views:
// they keep the render texture alive and read as unloaded once it is released or its
// window has closed, and they never release anything themselves.
#include "render_texture/render_texture.hpp"
#include "texture/texture.hpp"
#include "window/window.hpp"

namespace pelkin {
namespace {

PyTypeObject render_texture_type{};
RenderTextureTable render_texture_table{};

// Record helpers.

bool rt_alive(const RenderTextureObject* self) {
    return IsRenderTextureValid(self->_raw) && self->_context != 0 && self->_context == current_session();
}

void release_once(RenderTextureObject* self) { release_gpu_once(self->_raw, self->_context, UnloadRenderTexture); }

// Native slots.

PyObject* rt_new(RenderTexture2D record) {
    auto* self = make<RenderTextureObject>();
    if (self == nullptr) {
        unsigned session = current_session();
        release_gpu_once(record, session, UnloadRenderTexture);
        return nullptr;
    }
    self->_raw = record;
    self->_context = current_session();
    return reinterpret_cast<PyObject*>(self);
}

constexpr char render_texture_refused[] =
    "RenderTexture() takes no arguments: use RenderTexture.load(width, height)";

void rt_dealloc_release(RenderTextureObject* self) { release_once(self); }

// Python-visible methods.

// Sides are bounded by what GL gives a texture and a renderbuffer (beyond that raylib
// hands back names of a framebuffer that is not complete), and by the largest window side.
constexpr int rt_max_side = 16384;

PyObject* rt_load(int width, int height) {
    int limit = max_texture_side();
    if (limit <= 0 || limit > rt_max_side) limit = rt_max_side;
    if (width < 1 || height < 1 || width > limit || height > limit) {
        PyErr_Format(PyExc_ValueError, "width and height must be between 1 and %d, not %d x %d", limit, width,
                     height);
        return nullptr;
    }
    // Without a window, the empty render texture, as every GPU loader gives.
    if (current_session() == 0) return rt_new(RenderTexture2D{});
    return rt_new(LoadRenderTexture(width, height));
}

void rt_unload(RenderTextureObject* self) { release_once(self); }

// Properties.

bool rt_get_valid(RenderTextureObject* self) { return rt_alive(self); }

unsigned rt_get_id(RenderTextureObject* self) { return self->_raw.id; }

template <Texture2D RenderTexture2D::*Part, TextureKind Kind>
PyObject* rt_get_view(RenderTextureObject* self) {
    const Texture2D& part = self->_raw.*Part;
    return TextureObject::table->c_view(part, reinterpret_cast<PyObject*>(self), &part.id, self->_context, Kind);
}

// The type object and its tables.

PyGetSetDef rt_properties[] = {
    property<rt_get_valid>("valid", "Whether the render texture is loaded in the open window (IsRenderTextureValid)."),
    property<rt_get_id>("id", "The framebuffer's GL name, 0 when none is held."),
    property<rt_get_view<&RenderTexture2D::texture, TextureKind::plane>>(
        "texture", "The colour texture, a Texture that this render texture releases."),
    property<rt_get_view<&RenderTexture2D::depth, TextureKind::renderbuffer>>(
        "depth", "The depth buffer, a renderbuffer: a Texture that is never drawn or updated."),
    {},
};

constexpr FunctionDef rt_methods[] = {
    method<any_thread_gated<rt_unload>>("unload", "", Doc{"Releases the framebuffer and its textures (UnloadRenderTexture)."}),
    static_method<gated<rt_load>>("load", "width, height",
                                  Doc{"A render texture of the given size to draw into (LoadRenderTexture)."}),
};

// Module initialisation.

bool rt_exec(PyObject*) {
    render_texture_table.new_ = rt_new;
    RenderTextureObject::table = &render_texture_table;
    define_type<RenderTextureObject, rt_dealloc_release>(render_texture_type,
                                                         "pelkin.render_texture.render_texture.RenderTexture", 0);
    render_texture_type.tp_new = tp_new_empty_only<RenderTextureObject, render_texture_refused>;
    render_texture_type.tp_getset = rt_properties;
    render_texture_type.tp_doc = "RenderTexture()\n--\n\nA framebuffer to draw into: RenderTexture.load(width, height).";
    return ready_and_bind_type(render_texture_type, "RenderTexture", &render_texture_table) &&
           install_pickle_refusal(render_texture_type, "RenderTexture", "a RenderTexture cannot be pickled") &&
           import_sibling<TextureObject>("pelkin.texture.texture", "Texture") &&
           install_methods(render_texture_type, "RenderTexture", rt_methods);
}

const Builtin rt_builtins[] = {{"staticmethod", &staticmethod_builtin}};

const ModuleDef rt_module = {
    .short_name = "render_texture",
    .full_name = "pelkin.render_texture.render_texture",
    .type_name = "pelkin.render_texture.render_texture.RenderTexture",
    .source_file = __FILE__,
    .builtins = rt_builtins,
    .exec = rt_exec,
};

}  // namespace
}  // namespace pelkin

PyMODINIT_FUNC PyInit_render_texture() { return pelkin::module_init(pelkin::rt_module); }
