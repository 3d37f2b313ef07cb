// The window's GL context as other modules see it. Every window opened starts a new
// session: GPU objects made in one session die with its window's context, and their
// names may be handed out again in a later session. A GPU resource records the session
// it was made in and touches GL only while that session is the current one.
#pragma once
#include "_frame/frame.hpp"
#include <raylib.h>
#include <dlfcn.h>
#include <rlgl.h>
#include <algorithm>

namespace pelkin {

// A capsule under this name, bound in the window module as `_gl_context`, points to an
// `unsigned`: the session number of the open window, 0 while none is open.
inline constexpr const char* gl_context_capsule = "pelkin.window.window._gl_context";

// The session number of the open window, 0 without one. A window opened by other means
// than the window module counts as one session. A forked child has none: the window it
// inherited is its parent's. Each module finds the capsule once.
inline unsigned current_session() {
    static const unsigned* window_session = nullptr;
    static bool sought = false;
    if (!IsWindowReady() || window_of_parent()) return 0;
    if (!sought) {
        sought = true;
        PyObject* pending = PyErr_GetRaisedException();
        window_session = static_cast<const unsigned*>(import_capsule("pelkin.window.window", "_gl_context", gl_context_capsule));
        PyErr_Clear();
        PyErr_SetRaisedException(pending);
    }
    return window_session ? *window_session : 1;
}

// Whether GL may be told about a resource made in session `made_in` (0: an empty record,
// which raylib ignores): a window is open and it is the one that made the resource.
inline bool in_current_session(unsigned made_in) {
    unsigned now = current_session();
    return now != 0 && (made_in == 0 || made_in == now);
}

// Whether a resource made in session `made_in` is usable now: strictly that session (an
// empty record, session 0, is not usable).
inline bool made_in_current_session(unsigned made_in) { return made_in != 0 && made_in == current_session(); }

// Releases a GPU record once, and only into the session that made it: a later window may
// have handed the same names to its own objects. The record is forgotten either way, so
// nothing releases it again.
template <class Record>
void release_gpu_once(Record& record, unsigned& session, void (*unload)(Record)) {
    if (in_current_session(session)) {
        GraphicsLock lock;
        if (lock) unload(record);
    }
    record = Record{};
    session = 0;
}

// GL refuses a texture or renderbuffer with a side beyond its limit, yet raylib hands back
// the name it generated, which reads valid and draws nothing. The limit is asked of GL
// once per module (0 while it cannot be asked: no window, or no GL library to ask).
inline int max_texture_side() {
    static int known = 0;
    if (known != 0 || current_session() == 0) return known;
    void* gl = dlopen("libOpenGL.so.0", RTLD_LAZY | RTLD_NOLOAD);
    if (gl == nullptr) gl = dlopen("libGL.so.1", RTLD_LAZY | RTLD_NOLOAD);
    if (gl == nullptr) return 0;
    auto get_integer = reinterpret_cast<void (*)(unsigned, int*)>(dlsym(gl, "glGetIntegerv"));
    constexpr unsigned gl_max_texture_size = 0x0D33, gl_max_renderbuffer_size = 0x84E8;
    int texture = 0, renderbuffer = 0;
    if (get_integer != nullptr) {
        get_integer(gl_max_texture_size, &texture);
        get_integer(gl_max_renderbuffer_size, &renderbuffer);
        known = renderbuffer > 0 && renderbuffer < texture ? renderbuffer : texture;
    }
    dlclose(gl);
    return known;
}

// The GL drawable takes a new window size only as a frame begins, while raylib reports it
// as soon as the X server answers (a borderless or fullscreen toggle), and Mesa's software
// renderer crashes reading past its drawable. Screen reads therefore stay within the size
// the window had when its last frame began. Needs the graphics lock and an open window.
inline void note_frame_size() {
    process_state->frame_width.store(GetRenderWidth(), std::memory_order_relaxed);
    process_state->frame_height.store(GetRenderHeight(), std::memory_order_relaxed);
}

// The X server's own size of the window, where it can be asked (an X11 window, a GLX
// context current in this thread): raylib learns of a resize only as it polls events, so
// a resize asked for since (a borderless toggle undone) leaves raylib's size, and a frame
// begun meanwhile, larger than the window, and reading past the window crashes Mesa. False
// where the size cannot be asked; the libraries are never loaded for it.
inline bool x_window_size(int& width, int& height) {
    using CurrentDisplay = void* (*)();
    using Geometry = int (*)(void*, unsigned long, unsigned long*, int*, int*, unsigned*, unsigned*, unsigned*,
                             unsigned*);
    static CurrentDisplay current_display = [] {
        void* glx = dlopen("libGLX.so.0", RTLD_LAZY | RTLD_NOLOAD);
        if (glx == nullptr) glx = dlopen("libGL.so.1", RTLD_LAZY | RTLD_NOLOAD);
        return glx == nullptr ? nullptr : reinterpret_cast<CurrentDisplay>(dlsym(glx, "glXGetCurrentDisplay"));
    }();
    static Geometry geometry = [] {
        void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
        return x11 == nullptr ? nullptr : reinterpret_cast<Geometry>(dlsym(x11, "XGetGeometry"));
    }();
    void* display = current_display != nullptr ? current_display() : nullptr;
    auto window = reinterpret_cast<unsigned long>(GetWindowHandle());
    if (display == nullptr || geometry == nullptr || window == 0) return false;
    unsigned long root = 0;
    int x = 0, y = 0;
    unsigned w = 0, h = 0, border = 0, depth = 0;
    if (geometry(display, window, &root, &x, &y, &w, &h, &border, &depth) == 0) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

inline Image load_image_from_screen() {
    int width = std::min(GetRenderWidth(), process_state->frame_width.load(std::memory_order_relaxed));
    int height = std::min(GetRenderHeight(), process_state->frame_height.load(std::memory_order_relaxed));
    int real_width = 0, real_height = 0;
    if (x_window_size(real_width, real_height)) {
        width = std::min(width, real_width);
        height = std::min(height, real_height);
    }
    Image image{};
    if (width <= 0 || height <= 0) return image;
    image.width = width;
    image.height = height;
    image.mipmaps = 1;
    image.format = PIXELFORMAT_UNCOMPRESSED_R8G8B8A8;
    image.data = rlReadScreenPixels(width, height);
    return image;
}

// RuntimeError "no window is open", for the calls that need one.
[[gnu::cold]] inline void no_window_error() { PyErr_SetString(PyExc_RuntimeError, "no window is open"); }

// A body that needs raylib's window: without one it raises RuntimeError instead.
struct WindowOpen {
    bool open = IsWindowReady() || (no_window_error(), false);
    explicit operator bool() const { return open; }
};

// Behind the graphics gate, with a window: every drawing call.
template <auto Body>
constexpr auto on_window = gated<guarded<WindowOpen, Body>>;

}  // namespace pelkin
