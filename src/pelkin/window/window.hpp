// The window as other modules see it: the guard of the calls that need it, and its GL
// context. Every window opened starts a new session: GPU objects made in one session die
// with its window's context, and their names may be handed out again in a later session.
#pragma once
#include "_frame/gate.hpp"
#include <raylib.h>

namespace pelkin {

// A capsule under this name, bound in the window module as `_gl_context`, points to an
// `unsigned`: the session number of the open window, 0 while none is open.
inline constexpr const char* gl_context_capsule = "pelkin.window.window._gl_context";

// A body that needs raylib's window (raylib dereferences its window and GL context):
// without one it raises RuntimeError "no window is open" instead.
struct WindowOpen {
    bool open = IsWindowReady() || (refuse_without_window(), false);
    explicit operator bool() const { return open; }
    [[gnu::cold]] static void refuse_without_window() { PyErr_SetString(PyExc_RuntimeError, "no window is open"); }
};

// Behind the graphics gate, with a window: every drawing call.
template <auto Body>
constexpr auto on_window = gated<guarded<WindowOpen, Body>>;

}  // namespace pelkin
