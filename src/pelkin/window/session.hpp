// The window session of GPU resources, shared by every type that holds GL objects (meshes,
// models, materials). Each window opened starts a new session; a GL object lives in the
// session that made it. Used outside it, its name may belong to another object of a later
// window, or to nothing: such an object reads invalid, draws nothing and is never released
// into the later window (its CPU memory is freed all the same).
#pragma once
#include "_frame/frame.hpp"
#include "window/window.hpp"
#include <raylib.h>

namespace pelkin {

namespace detail {
inline const unsigned* window_session = nullptr;
inline bool window_session_sought = false;
}  // namespace detail

// The session number of the open window, 0 without one. A window opened by other means
// than the window module counts as one session. A forked child has none: the window it
// inherited is its parent's.
inline unsigned gpu_session() {
    if (!IsWindowReady() || window_of_parent()) return 0;
    if (!detail::window_session_sought) {
        detail::window_session_sought = true;
        PyObject* pending = PyErr_GetRaisedException();
        detail::window_session = static_cast<const unsigned*>(
            import_capsule("pelkin.window.window", "_gl_context", gl_context_capsule));
        PyErr_Clear();
        PyErr_SetRaisedException(pending);
    }
    return detail::window_session ? *detail::window_session : 1;
}

// Whether a GL object made in `session` may be used (or released) now.
inline bool in_gpu_session(unsigned session) { return session != 0 && session == gpu_session(); }

// RuntimeError "no window is open" unless one is: drawing needs raylib's GL context.
[[gnu::cold]] inline bool refuse_without_window() {
    PyErr_SetString(PyExc_RuntimeError, "no window is open");
    return false;
}
inline bool window_is_open() { return IsWindowReady() || refuse_without_window(); }

}  // namespace pelkin
