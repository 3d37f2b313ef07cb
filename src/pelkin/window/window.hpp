// The window's GL context as other modules see it. Every window opened starts a new
// session: GPU objects made in one session die with its window's context, and their
// names may be handed out again in a later session.
#pragma once

namespace pelkin {

// A capsule under this name, bound in the window module as `_gl_context`, points to an
// `unsigned`: the session number of the open window, 0 while none is open.
inline constexpr const char* gl_context_capsule = "pelkin.window.window._gl_context";

}  // namespace pelkin
