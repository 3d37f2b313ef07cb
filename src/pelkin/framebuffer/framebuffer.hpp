// Framebuffer: an empty GL framebuffer that textures and depth buffers are attached to
// (rlLoadFramebuffer).
#pragma once
#include "_frame/frame.hpp"
#include "window/window.hpp"
#include <array>

namespace pelkin {

// Attachment slots: colour channels 0-7, then depth, then stencil.
inline constexpr int framebuffer_slots = 10;

struct FramebufferObject {
    PyObject_HEAD
    unsigned _id;       // 0 once released
    unsigned _context;  // the window session whose GL context holds it; 0 for none
    PyObject* _attached;  // a list of the attached objects by slot (None for none), kept alive here
    unsigned char _levels[framebuffer_slots];  // the mipmap level attached in each slot

    static constexpr auto object_fields() { return std::array{&FramebufferObject::_attached}; }
    static inline PyTypeObject* type = nullptr;
};

// Importers check this size against the type they find.
static_assert(sizeof(FramebufferObject) == 48);

inline bool framebuffer_usable(const FramebufferObject* self) {
    return self->_id != 0 && made_in_current_session(self->_context);
}

}  // namespace pelkin
