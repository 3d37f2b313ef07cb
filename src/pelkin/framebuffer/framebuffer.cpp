// Framebuffer: a GL framebuffer owned and released once, into the window that made it only.
// It keeps alive what is attached to it (a Texture, a RenderTexture's colour texture, a
// DepthTexture) but releases none of it: raylib's unload would delete the depth
// attachment, so that is detached first.
#include "framebuffer/framebuffer.hpp"
#include "depth_texture/depth_texture.hpp"
#include "render_texture/render_texture.hpp"
#include "texture/texture.hpp"
#include "_frame/context.hpp"
#include <rlgl.h>
#include <algorithm>

namespace pelkin {
namespace {

// Filled in by fb_exec through define_type; every Framebuffer instance has this type, and none is
// made by calling it.
PyTypeObject framebuffer_type{};

// The message tp_new_refused raises, so calling Framebuffer() fails; instances come only from
// Framebuffer.load().
constexpr char fb_refusal[] = "Framebuffer() takes no arguments: use Framebuffer.load()";

// Positions in the attached list and in _levels: 0 to 7 are the colour channels, then depth at 8
// and stencil at 9.
constexpr int depth_slot = 8, stencil_slot = 9;
// GL's colour, depth and stencil buffer bits, used only to check blit's buffer_mask.
constexpr int gl_color_bit = 0x4000, gl_depth_bit = 0x100, gl_stencil_bit = 0x400;

// What may be attached: a Texture (a plane, or a cubemap face), a RenderTexture (its
// colour texture) or a DepthTexture.
struct Attachable {
    // Borrowed from the call's argument; attach takes its own reference when it stores it.
    PyObject* obj;
};

}  // namespace

template <> struct Converter<Attachable> {
    static constexpr bool always_named = true;
    static bool convert(PyObject* o, Attachable& out) {
        // Only these three types get through, so target_of's last branch can treat anything that
        // is neither a Texture nor a RenderTexture as a DepthTexture.
        if (!is_instance<TextureObject>(o) && !is_instance<RenderTextureObject>(o) &&
            !is_instance<DepthTextureObject>(o))
            return argument_type_error("Texture, RenderTexture or DepthTexture", o), false;
        out.obj = o;
        return true;
    }
};

// A slot of rlFramebufferAttachType: 0-7, 100 (depth) or 200 (stencil).
struct AttachType {
    // Index into the attached list and _levels.
    int slot;
    // The raylib constant as given, passed on unchanged to rlFramebufferAttach.
    int value;
};

template <> struct Converter<AttachType> {
    static constexpr bool always_named = true;
    static bool convert(PyObject* o, AttachType& out) {
        if (!to_int(o, out.value)) return false;
        // For example, 3 gives slot 3, 100 gives slot 8 and 200 gives slot 9; any other value,
        // such as 8 or 101, is a ValueError.
        if (out.value >= RL_ATTACHMENT_COLOR_CHANNEL0 && out.value <= RL_ATTACHMENT_COLOR_CHANNEL7) out.slot = out.value;
        else if (out.value == RL_ATTACHMENT_DEPTH) out.slot = depth_slot;
        else if (out.value == RL_ATTACHMENT_STENCIL) out.slot = stencil_slot;
        else {
            PyErr_Format(PyExc_ValueError, "must be a FramebufferAttachType (0 to 7, 100 or 200), not %d", out.value);
            return false;
        }
        return true;
    }
};

namespace {

// Record helpers.

// What GL sees of an attachable object: its name and kind, its size and mipmap count, and
// whether it may be attached now (loaded, in the open window's session).
struct Target {
    // GL name, 0 when the object holds none.
    unsigned id = 0;
    // The mipmap count is at least 1, so level 0 is always a valid mip_level.
    int width = 0, height = 0, mipmaps = 1;
    // The kind decides the attach texture type and whether the object belongs in the depth slot.
    enum { plane, cubemap, depth_texture, renderbuffer } kind = plane;
    // True only if the object is loaded and belongs to the open window's session.
    bool usable = false;
};

Target target_of(PyObject* obj) {
    Target t;
    if (is_instance<TextureObject>(obj)) {
        auto* tex = reinterpret_cast<TextureObject*>(obj);
        // A raw mipmap count of 0 is read as 1. A cubemap is kept apart because attach needs one
        // of its faces.
        t = {tex->_raw.id, tex->_raw.width, tex->_raw.height, std::max(tex->_raw.mipmaps, 1),
             tex->_kind == TextureKind::cubemap ? Target::cubemap : Target::plane, texture_drawable(tex)};
    } else if (is_instance<RenderTextureObject>(obj)) {
        auto* rt = reinterpret_cast<RenderTextureObject*>(obj);
        const Texture2D& tex = rt->_raw.texture;
        // A RenderTexture attaches its colour texture. It is usable only while raylib reports it
        // valid and it was made in this session.
        t = {tex.id, tex.width, tex.height, 1, Target::plane,
             IsRenderTextureValid(rt->_raw) && made_in_current_session(rt->_context)};
    } else {
        auto* depth = reinterpret_cast<DepthTextureObject*>(obj);
        t = {depth->_raw.id, depth->_raw.width, depth->_raw.height, 1,
             depth->_raw.renderbuffer ? Target::renderbuffer : Target::depth_texture, depth_texture_usable(depth)};
    }
    // A zero name is never usable, whatever the object's own check says.
    t.usable = t.usable && t.id != 0;
    return t;
}

// The size GL draws into: the smallest of the attachments at their levels; 0 x 0 with
// nothing attached, or when an attachment has been released since.
bool fb_extent(const FramebufferObject* self, int& width, int& height) {
    // A released framebuffer has None in place of its list; it reports 0 x 0 with no error.
    width = height = 0;
    if (self->_attached == Py_None) return true;
    bool any = false;
    for (int slot = 0; slot < framebuffer_slots; ++slot) {
        PyObject* obj = PyList_GET_ITEM(self->_attached, slot);
        if (obj == Py_None) continue;
        Target t = target_of(obj);
        // One released or foreign attachment makes the whole extent 0 x 0 and returns false, which
        // blit and complete treat as failure.
        if (!t.usable) {
            width = height = 0;
            return false;
        }
        // Each level halves the size, down to at least 1. For example, 512 x 300 at level 2 gives
        // 128 x 75, and 1 x 1 at level 3 stays 1 x 1.
        int w = std::max(t.width >> self->_levels[slot], 1), h = std::max(t.height >> self->_levels[slot], 1);
        // The first attachment sets the size; each later one can only shrink it, so the result is
        // the smallest width and the smallest height.
        width = any ? std::min(width, w) : w;
        height = any ? std::min(height, h) : h;
        any = true;
    }
    return true;
}

void unload_detached(unsigned id) {
    keeping_active_framebuffer([&] {
        // Detaching depth first keeps rlUnloadFramebuffer from deleting the DepthTexture, which
        // its Python object still owns.
        rlFramebufferAttach(id, 0, RL_ATTACHMENT_DEPTH, RL_ATTACHMENT_TEXTURE2D, 0);
        rlUnloadFramebuffer(id);
    }, id);
}

void release_once(FramebufferObject* self) {
    // release_gpu_once is given the name and session; the unload runs through unload_detached.
    release_gpu_once(self->_id, self->_context, unload_detached);
    // Dropping the list frees the references to the attached objects. After this, fb_extent and
    // attachments see None.
    replace_field(self->_attached, Py_NewRef(Py_None));
}

[[gnu::cold]] bool not_usable_error(const FramebufferObject* self) {
    // Checked in order: no window open, then a zero name (released), otherwise a session other
    // than the current one.
    if (current_session() == 0) no_window_error();
    else if (self->_id == 0) PyErr_SetString(PyExc_RuntimeError, "the framebuffer is released");
    else PyErr_SetString(PyExc_RuntimeError, "the framebuffer belongs to a window that has closed");
    // Always false, so fb_check can join it with ||.
    return false;
}

bool fb_check(const FramebufferObject* self) { return framebuffer_usable(self) || not_usable_error(self); }

// Python-visible methods.

PyObject* fb_load() {
    // A framebuffer needs an open window to make its GL name in.
    if (current_session() == 0) return no_window_error(), nullptr;
    auto* self = make<FramebufferObject>();
    if (self == nullptr) return nullptr;
    // The slot list is built before the GL name exists, so if the list fails there is no GL object
    // to release.
    Ref attached = steal(PyList_New(framebuffer_slots));
    if (!attached) return Py_DECREF(self), nullptr;
    for (int slot = 0; slot < framebuffer_slots; ++slot) PyList_SET_ITEM(attached.get(), slot, Py_NewRef(Py_None));
    unsigned id = 0;
    keeping_active_framebuffer([&] { id = rlLoadFramebuffer(); });
    // A zero name is GL's failure. self still holds id 0, so releasing it on the decref has
    // nothing to free.
    if (id == 0) {
        Py_DECREF(self);
        PyErr_SetString(PyExc_RuntimeError, "the GL context made no framebuffer");
        return nullptr;
    }
    self->_id = id;
    // The session is recorded so framebuffer_usable can later refuse the framebuffer in another
    // window.
    self->_context = current_session();
    // attached.release() hands the list's reference over to the field.
    replace_field(self->_attached, attached.release());
    return reinterpret_cast<PyObject*>(self);
}

void fb_unload(FramebufferObject* self) { release_once(self); }

// Colour channels take colour textures, the depth slot a DepthTexture; the texture type is
// the one the object is (a cubemap needs its face), and the level one it has.
Status fb_attach(FramebufferObject* self, Attachable target, AttachType attach_type,
                 Optional<NoneOr<int>> texture_type, Optional<int, 0> mip_level) {
    // The framebuffer must be usable before the target is looked at, so its error comes first.
    if (!fb_check(self)) return Status::error;
    Target t = target_of(target.obj);
    if (!t.usable) {
        PyErr_SetString(PyExc_RuntimeError, "attach() argument 'target': it is released or belongs to another window");
        return Status::error;
    }
    bool depth = t.kind == Target::depth_texture || t.kind == Target::renderbuffer;
    // The stencil slot is refused before the kind check, whatever the target is.
    if (attach_type.slot == stencil_slot) {
        PyErr_SetString(PyExc_ValueError, "attach() argument 'attach_type': no stencil buffer can be made to attach");
        return Status::error;
    }
    // Depth kinds go only in the depth slot and colour kinds only in channels 0 to 7. For example,
    // a DepthTexture with attach_type 0 is refused.
    if (depth != (attach_type.slot == depth_slot)) {
        PyErr_SetString(PyExc_ValueError, depth ? "attach(): a DepthTexture attaches as FramebufferAttachType.Depth"
                                                : "attach(): a colour texture attaches to a colour channel");
        return Status::error;
    }
    // The default type follows the kind: a renderbuffer depth buffer attaches as a renderbuffer,
    // every other target as a 2D texture.
    int type = t.kind == Target::renderbuffer ? RL_ATTACHMENT_RENDERBUFFER : RL_ATTACHMENT_TEXTURE2D;
    if (t.kind == Target::cubemap) {
        // A cubemap requires texture_type, naming one face.
        if (!texture_type.given || texture_type.value < RL_ATTACHMENT_CUBEMAP_POSITIVE_X ||
            texture_type.value > RL_ATTACHMENT_CUBEMAP_NEGATIVE_Z) {
            PyErr_SetString(PyExc_ValueError,
                            "attach() argument 'texture_type': a cubemap attaches one face (CubemapPositiveX to "
                            "CubemapNegativeZ)");
            return Status::error;
        }
        type = texture_type.value;
    } else if (texture_type.given && texture_type.value != type) {
        PyErr_Format(PyExc_ValueError, "attach() argument 'texture_type': must be %d for this target, not %d", type,
                     texture_type.value);
        return Status::error;
    }
    // The level must be in [0, mipmaps). With one mipmap, only 0 is accepted.
    if (mip_level.value < 0 || mip_level.value >= t.mipmaps) {
        PyErr_Format(PyExc_ValueError, "attach() argument 'mip_level': must be between 0 and %d, not %d",
                     t.mipmaps - 1, mip_level.value);
        return Status::error;
    }
    // The GL attach runs inside keeping_active_framebuffer, like every other attach here.
    keeping_active_framebuffer(
        [&] { rlFramebufferAttach(self->_id, t.id, attach_type.value, type, mip_level.value); });
    // SetItem steals the new reference and drops the previous occupant. The framebuffer keeps its
    // target alive but never unloads it.
    PyList_SetItem(self->_attached, attach_type.slot, Py_NewRef(target.obj));
    // The level is stored so fb_extent can halve this attachment's size by it.
    self->_levels[attach_type.slot] = static_cast<unsigned char>(mip_level.value);
    return Status::ok;
}

Status fb_detach(FramebufferObject* self, AttachType attach_type) {
    if (!fb_check(self)) return Status::error;
    int slot = attach_type.slot;
    // A borrowed item; detaching an empty slot does nothing and succeeds.
    PyObject* held = PyList_GET_ITEM(self->_attached, slot);
    if (held == Py_None) return Status::ok;
    // A renderbuffer is detached as one; any other name, 0 for a texture, detaches a texture.
    bool renderbuffer = is_instance<DepthTextureObject>(held) &&
                        reinterpret_cast<DepthTextureObject*>(held)->_raw.renderbuffer;
    // Name 0 detaches the slot. The type must match what was attached: renderbuffer or texture.
    keeping_active_framebuffer([&] {
        rlFramebufferAttach(self->_id, 0, attach_type.value,
                            renderbuffer ? RL_ATTACHMENT_RENDERBUFFER : RL_ATTACHMENT_TEXTURE2D, 0);
    });
    // Releases the framebuffer's hold on the object and resets its level to 0.
    PyList_SetItem(self->_attached, slot, Py_NewRef(Py_None));
    self->_levels[slot] = 0;
    return Status::ok;
}

// The draw buffers are the framebuffer's own state: set with it bound, whichever is bound now.
Status fb_active_draw_buffers(FramebufferObject* self, Bounded<int, 1, 8> count) {
    if (!fb_check(self)) return Status::error;
    // The framebuffer is enabled inside keeping_active_framebuffer so the draw buffer count is set
    // on this framebuffer.
    keeping_active_framebuffer([&] {
        rlEnableFramebuffer(self->_id);
        rlActiveDrawBuffers(count.value);
    });
    return Status::ok;
}

// raylib draws what it has batched into whatever is bound when the batch is flushed: it
// is flushed before the target changes, so what was drawn lands where it was drawn.
Status fb_enable(FramebufferObject* self) {
    if (!fb_check(self)) return Status::error;
    // Flushing first sends the batched draws to the old target before the binding changes.
    rlDrawRenderBatchActive();
    rlEnableFramebuffer(self->_id);
    return Status::ok;
}

[[gnu::cold]] Status blit_rect_error(const char* which, int x, int y, int w, int h, int width, int height) {
    // Reports the rectangle as given and the bounds it was checked against.
    PyErr_Format(PyExc_ValueError, "blit(): the %s rectangle (%d, %d, %d, %d) is not within its %d x %d", which, x, y,
                 w, h, width, height);
    return Status::error;
}

// A corner-to-corner rectangle (a negative size flips) within [0, width] x [0, height].
bool rect_within(long long x, long long y, long long w, long long h, int width, int height) {
    // The sums are long long, so x + w cannot overflow int. For example, x 10 with w -10 in width
    // 20 passes, while x 10 with w 15 fails because 25 > 20.
    return x >= 0 && y >= 0 && x <= width && y <= height && x + w >= 0 && y + h >= 0 && x + w <= width &&
           y + h <= height;
}

Status fb_blit(FramebufferObject* self, int src_x, int src_y, int src_width, int src_height, int dst_x, int dst_y,
               int dst_width, int dst_height, int buffer_mask, Optional<InstOrNone<FramebufferObject>> target) {
    if (!fb_check(self)) return Status::error;
    // None or an omitted target gives null, and the copy then goes to the window.
    const FramebufferObject* dest = target.get();
    if (dest != nullptr && !fb_check(dest)) return Status::error;
    constexpr int all_bits = gl_color_bit | gl_depth_bit | gl_stencil_bit;
    // For example, 0x4100 (colour and depth) passes; 0 or 0x1 is refused.
    if (buffer_mask == 0 || (buffer_mask & ~all_bits) != 0) {
        PyErr_Format(PyExc_ValueError,
                     "blit() argument 'buffer_mask': must combine BlitMask.Color, Depth and Stencil, not %d",
                     buffer_mask);
        return Status::error;
    }
    int width, height, dest_width, dest_height;
    // A source or destination with a released attachment cannot be measured, so nothing is copied.
    if (!fb_extent(self, width, height) || (dest != nullptr && !fb_extent(dest, dest_width, dest_height))) {
        PyErr_SetString(PyExc_RuntimeError, "blit(): an attachment has been released");
        return Status::error;
    }
    if (dest == nullptr) {
        // For the window, the bound is the smaller of raylib's render size and the frame size in
        // process_state, each loaded relaxed.
        dest_width = std::min(GetRenderWidth(), process_state->frame_width.load(std::memory_order_relaxed));
        dest_height = std::min(GetRenderHeight(), process_state->frame_height.load(std::memory_order_relaxed));
    }
    if (!rect_within(src_x, src_y, src_width, src_height, width, height))
        return blit_rect_error("source", src_x, src_y, src_width, src_height, width, height);
    if (!rect_within(dst_x, dst_y, dst_width, dst_height, dest_width, dest_height))
        return blit_rect_error("destination", dst_x, dst_y, dst_width, dst_height, dest_width, dest_height);
    // Batched draws are flushed before the read and draw bindings change.
    rlDrawRenderBatchActive();
    rlBindFramebuffer(RL_READ_FRAMEBUFFER, self->_id);
    rlBindFramebuffer(RL_DRAW_FRAMEBUFFER, dest != nullptr ? dest->_id : 0);
    rlBlitFramebuffer(src_x, src_y, src_width, src_height, dst_x, dst_y, dst_width, dst_height, buffer_mask);
    // Afterwards the window's framebuffer is bound, whatever was enabled before the blit.
    rlDisableFramebuffer();
    return Status::ok;
}

// Module functions.

void fb_disable() {
    // Flushed first, so batched draws land in the framebuffer they were drawn for.
    rlDrawRenderBatchActive();
    rlDisableFramebuffer();
}

// Properties.

bool fb_get_valid(FramebufferObject* self) { return framebuffer_usable(self); }
// Nonzero until release, even after the framebuffer's window has closed.
unsigned fb_get_id(FramebufferObject* self) { return self->_id; }

Converted<bool> fb_get_complete(FramebufferObject* self) {
    // An unusable framebuffer raises here rather than reporting false.
    if (!fb_check(self)) return {nullptr};
    int width, height;
    // Released attachments give false without asking GL. Otherwise GL decides, with the active
    // framebuffer kept.
    bool complete = fb_extent(self, width, height);
    if (complete) keeping_active_framebuffer([&] { complete = rlFramebufferComplete(self->_id); });
    return {to_python(complete)};
}

template <bool Width>
int fb_get_size(FramebufferObject* self) {
    int width = 0, height = 0;
    // An unusable framebuffer reports 0 and raises nothing.
    if (framebuffer_usable(self)) fb_extent(self, width, height);
    return Width ? width : height;
}

PyObject* fb_get_attachments(FramebufferObject* self) {
    // Empty after release; otherwise one entry per slot, with None for empty slots.
    if (self->_attached == Py_None) return PyTuple_New(0);
    return PyList_AsTuple(self->_attached);
}

// The type object and its tables.

PyGetSetDef fb_properties[] = {
    property<any_thread_gated<fb_get_valid>>("valid", "Whether the framebuffer is loaded in the open window."),
    property<fb_get_id>("id", "The framebuffer's GL name, 0 when none is held."),
    property<gated<fb_get_complete>>("complete", "Whether GL can draw into the framebuffer (rlFramebufferComplete)."),
    property<any_thread_gated<fb_get_size<true>>>("width", "The width GL draws into: the smallest attachment's."),
    property<any_thread_gated<fb_get_size<false>>>("height", "The height GL draws into: the smallest attachment's."),
    property<fb_get_attachments>("attachments",
                                 "What is attached, by slot: colour channels 0 to 7, depth, stencil (None: nothing)."),
    {},
};

constexpr FunctionDef fb_methods[] = {
    static_method<gated<fb_load>>("load", "", Doc{"An empty framebuffer to attach textures to (rlLoadFramebuffer)."}),
    method<any_thread_gated<fb_unload>>("unload", "",
                                        Doc{"Releases the framebuffer, not what is attached (rlUnloadFramebuffer)."}),
    method<gated<fb_attach>>("attach", "target, attach_type, texture_type, mip_level",
                             Doc{"Attaches a texture or depth buffer to a slot (rlFramebufferAttach)."}),
    method<gated<fb_detach>>("detach", "attach_type", Doc{"Detaches what a slot holds."}),
    method<gated<fb_active_draw_buffers>>(
        "active_draw_buffers", "count",
        Doc{"Draws into the first count colour channels, 1 to 8 (rlActiveDrawBuffers)."}),
    method<on_window<fb_enable>>("enable", "", Doc{"Draws into the framebuffer from here on (rlEnableFramebuffer)."}),
    method<on_window<fb_blit>>(
        "blit",
        "src_x, src_y, src_width, src_height, dst_x, dst_y, dst_width, dst_height, buffer_mask, target",
        Doc{"Copies a rectangle into the window, or into a target framebuffer (rlBlitFramebuffer)."}),
};

// Entering framebuffer_mode enables the framebuffer; leaving it runs fb_disable.
Status fb_begin_mode(Inst<FramebufferObject> framebuffer) { return fb_enable(framebuffer.obj); }

constexpr FunctionDef fb_functions[] = {
    function<on_window<fb_disable>>("disable_framebuffer", "",
                                    "Draws into the window again (rlDisableFramebuffer)."),
    context<on_window<fb_begin_mode>, on_window<fb_disable>>(
        "framebuffer_mode", "framebuffer", "A with block that draws into a framebuffer, then into the window again."),
};

// Module initialisation.

bool fb_exec(PyObject*) {
    // release_once is the release hook, so a framebuffer dropped without unload() still gives its
    // GL name back.
    define_type<FramebufferObject, release_once>(framebuffer_type, "pelkin.framebuffer.framebuffer.Framebuffer", 0);
    framebuffer_type.tp_new = tp_new_refused<fb_refusal>;
    framebuffer_type.tp_getset = fb_properties;
    framebuffer_type.tp_doc = "Framebuffer()\n--\n\nA framebuffer to attach textures to: Framebuffer.load().";
    // The chain stops at the first failure. The sibling types must be imported for the is_instance
    // checks in the converter and in target_of.
    return ready_and_bind_type(framebuffer_type, "Framebuffer", nullptr) &&
           install_pickle_refusal(framebuffer_type, "Framebuffer", "a Framebuffer cannot be pickled") &&
           import_sibling<TextureObject, false>("pelkin.texture.texture", "Texture") &&
           import_sibling<RenderTextureObject, false>("pelkin.render_texture.render_texture", "RenderTexture") &&
           import_sibling<DepthTextureObject>("pelkin.depth_texture.depth_texture", "DepthTexture") &&
           import_from("pelkin.enums", {"FramebufferAttachType", "FramebufferAttachTextureType", "BlitMask"}) &&
           install_methods(framebuffer_type, "Framebuffer", fb_methods);
}

const Builtin fb_builtins[] = {{"staticmethod", &staticmethod_builtin}};

const ModuleDef fb_module = {
    .short_name = "framebuffer",
    .full_name = "pelkin.framebuffer.framebuffer",
    .type_name = "pelkin.framebuffer.framebuffer.Framebuffer",
    .source_file = __FILE__,
    .builtins = fb_builtins,
    .exec = fb_exec,
    .functions = fb_functions,
};

}  // namespace
}  // namespace pelkin

// The extension's entry point; module_init builds the module from fb_module.
PyMODINIT_FUNC PyInit_framebuffer() { return pelkin::module_init(pelkin::fb_module); }
