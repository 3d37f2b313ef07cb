// The window's GL context as other modules see it. Every window opened starts a new
// session: GPU objects made in one session die with its window's context, and their
// names may be handed out again in a later session.
#pragma once
#include "_frame/frame.hpp"
#include <raylib.h>

namespace pelkin {

// A capsule under this name, bound in the window module as `_gl_context`, points to an
// `unsigned`: the session number of the open window, 0 while none is open.
inline constexpr const char* gl_context_capsule = "pelkin.window.window._gl_context";

// The session number of the open window as a module other than the window's sees it: 0
// without a window or in a child forked from the process that has it, 1 for a window
// opened by other means than the window module. The capsule is sought once per module,
// without disturbing a pending exception.
inline unsigned window_session() {
    static const unsigned* session = nullptr;
    static bool sought = false;
    if (!IsWindowReady() || window_of_parent()) return 0;
    if (!sought) {
        sought = true;
        PyObject* pending = PyErr_GetRaisedException();
        session = static_cast<const unsigned*>(import_capsule("pelkin.window.window", "_gl_context", gl_context_capsule));
        PyErr_Clear();
        PyErr_SetRaisedException(pending);
    }
    return session ? *session : 1;
}

}  // namespace pelkin
