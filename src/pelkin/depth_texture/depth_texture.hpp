// DepthTexture: a depth buffer made to be attached to a Framebuffer, either a depth texture
// or a renderbuffer (rlLoadTextureDepth). Shared by the module that defines the type and
// the module that attaches it.
#pragma once
#include "_frame/frame.hpp"
#include "window/window.hpp"
#include <rlgl.h>

namespace pelkin {

struct DepthBuffer {
    unsigned id;
    int width;
    int height;
    bool renderbuffer;
};

// Published for importers (the objects do not point to it).
struct DepthTextureTable {
    PyObject* (*new_)(DepthBuffer record);  // takes ownership of the record, made in the open window
};

struct DepthTextureObject {
    PyObject_HEAD
    DepthBuffer _raw;   // id 0 once released
    unsigned _context;  // the window session whose GL context holds it; 0 for none

    static inline PyTypeObject* type = nullptr;
    static inline const DepthTextureTable* table = nullptr;
};

// Importers check this size against the type they find.
static_assert(sizeof(DepthTextureObject) == 40);

inline bool depth_texture_usable(const DepthTextureObject* self) {
    return self->_raw.id != 0 && made_in_current_session(self->_context);
}

// raylib's framebuffer calls bind a framebuffer and leave framebuffer 0 bound: the one
// drawn into before (an enabled Framebuffer, a texture mode) is bound again afterwards,
// unless it is `gone`, the one just released.
template <class F>
void keeping_active_framebuffer(F&& call, unsigned gone = 0) {
    unsigned active = rlGetActiveFramebuffer();
    call();
    rlEnableFramebuffer(active == gone ? 0 : active);
}

}  // namespace pelkin
