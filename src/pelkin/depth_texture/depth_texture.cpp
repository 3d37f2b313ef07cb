// DepthTexture: a depth texture or depth renderbuffer of a given size, owned and released
// once, into the window that made it only. It is drawn into through a Framebuffer it is
// attached to; the Framebuffer never releases it.
#include "depth_texture/depth_texture.hpp"

namespace pelkin {
namespace {

PyTypeObject depth_texture_type{};
DepthTextureTable depth_texture_table{};

constexpr char dt_refusal[] = "DepthTexture() takes no arguments: use DepthTexture.load(width, height, renderbuffer)";

// Record helpers.

// raylib deletes a renderbuffer only as the depth attachment of a framebuffer it unloads
// (rlUnloadTexture would delete a texture of the same name): a framebuffer made for the
// purpose takes it there.
void unload_depth(DepthBuffer depth) {
    if (!depth.renderbuffer) return rlUnloadTexture(depth.id);
    // rlLoadFramebuffer and rlUnloadFramebuffer leave framebuffer 0 bound, so the wrapper binds
    // again whatever framebuffer was active before the carrier was made.
    keeping_active_framebuffer([&] {
        unsigned carrier = rlLoadFramebuffer();
        if (carrier == 0) return;
        rlFramebufferAttach(carrier, depth.id, RL_ATTACHMENT_DEPTH, RL_ATTACHMENT_RENDERBUFFER, 0);
        rlUnloadFramebuffer(carrier);
    });
}

// Serves both as unload() and as the release given to define_type. Either path goes through
// release_gpu_once with the record, the session it was made in and unload_depth.
void release_once(DepthTextureObject* self) { release_gpu_once(self->_raw, self->_context, unload_depth); }

// Native slots.

PyObject* dt_new(DepthBuffer record) {
    auto* self = make<DepthTextureObject>();
    unsigned session = current_session();
    // The record's ownership passed in with the call, so it is released even when allocation
    // fails. The comma expression then returns nullptr with the allocation error still set.
    if (self == nullptr) return release_gpu_once(record, session, unload_depth), nullptr;
    self->_raw = record;
    self->_context = session;
    return reinterpret_cast<PyObject*>(self);
}

// Python-visible methods.

constexpr int dt_max_side = 16384;

// renderbuffer defaults to false, which gives a depth texture.
PyObject* dt_load(int width, int height, Optional<Truth, Truth{false}> renderbuffer) {
    if (current_session() == 0) return no_window_error(), nullptr;
    // A driver limit that is non-positive or above 16384 falls back to 16384. For example, a
    // reported 32768 gives a limit of 16384, so load(20000, 10) raises ValueError.
    int limit = max_texture_side();
    if (limit <= 0 || limit > dt_max_side) limit = dt_max_side;
    if (width < 1 || height < 1 || width > limit || height > limit) {
        PyErr_Format(PyExc_ValueError, "width and height must be between 1 and %d, not %d x %d", limit, width,
                     height);
        return nullptr;
    }
    // rlLoadTextureDepth gives 0 when the GL context made nothing, and that is reported here
    // instead of wrapping an empty record.
    unsigned id = rlLoadTextureDepth(width, height, renderbuffer.value.value);
    if (id == 0) {
        PyErr_SetString(PyExc_RuntimeError, "the GL context made no depth buffer");
        return nullptr;
    }
    // dt_new stamps the object with the current session, checked non-zero above, so valid holds
    // only while this window stays open.
    return dt_new(DepthBuffer{id, width, height, renderbuffer.value.value});
}

void dt_unload(DepthTextureObject* self) { release_once(self); }

// Properties.

bool dt_get_valid(DepthTextureObject* self) { return depth_texture_usable(self); }
unsigned dt_get_id(DepthTextureObject* self) { return self->_raw.id; }
int dt_get_width(DepthTextureObject* self) { return self->_raw.width; }
int dt_get_height(DepthTextureObject* self) { return self->_raw.height; }
bool dt_get_renderbuffer(DepthTextureObject* self) { return self->_raw.renderbuffer; }

// The type object and its tables.

PyGetSetDef dt_properties[] = {
    property<any_thread_gated<dt_get_valid>>("valid", "Whether the depth buffer is loaded in the open window."),
    property<dt_get_id>("id", "The GL name of the texture or renderbuffer, 0 when none is held."),
    property<dt_get_width>("width", "The width in pixels, 0 once released."),
    property<dt_get_height>("height", "The height in pixels, 0 once released."),
    property<dt_get_renderbuffer>("renderbuffer", "Whether it is a renderbuffer rather than a depth texture."),
    {},
};

constexpr FunctionDef dt_methods[] = {
    static_method<gated<dt_load>>(
        "load", "width, height, renderbuffer",
        Doc{"A depth texture, or a renderbuffer, to attach to a Framebuffer (rlLoadTextureDepth)."}),
    method<any_thread_gated<dt_unload>>("unload", "", Doc{"Releases the depth buffer."}),
};

// Module initialisation.

bool dt_exec(PyObject*) {
    // The table is filled before ready_and_bind_type publishes it, so an importer never sees an
    // empty new_ slot.
    depth_texture_table.new_ = dt_new;
    DepthTextureObject::table = &depth_texture_table;
    define_type<DepthTextureObject, release_once>(depth_texture_type, "pelkin.depth_texture.depth_texture.DepthTexture",
                                                  0);
    // Direct construction is refused, so every instance comes from dt_new with a record it owns.
    depth_texture_type.tp_new = tp_new_refused<dt_refusal>;
    depth_texture_type.tp_getset = dt_properties;
    depth_texture_type.tp_doc =
        "DepthTexture()\n--\n\nA depth buffer for a Framebuffer: DepthTexture.load(width, height, renderbuffer).";
    // The && chain stops at the first step that fails, and module initialisation then fails.
    return ready_and_bind_type(depth_texture_type, "DepthTexture", &depth_texture_table) &&
           install_pickle_refusal(depth_texture_type, "DepthTexture", "a DepthTexture cannot be pickled") &&
           install_methods(depth_texture_type, "DepthTexture", dt_methods);
}

const Builtin dt_builtins[] = {{"staticmethod", &staticmethod_builtin}};

const ModuleDef dt_module = {
    .short_name = "depth_texture",
    .full_name = "pelkin.depth_texture.depth_texture",
    .type_name = "pelkin.depth_texture.depth_texture.DepthTexture",
    .source_file = __FILE__,
    .builtins = dt_builtins,
    .exec = dt_exec,
};

}  // namespace
}  // namespace pelkin

// Python calls this on import; module_init builds the module from dt_module, whose exec runs
// dt_exec.
PyMODINIT_FUNC PyInit_depth_texture() { return pelkin::module_init(pelkin::dt_module); }
