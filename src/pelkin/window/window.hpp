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
#include <new>
#include <type_traits>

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

namespace detail {

template <class Record>
struct QueuedRelease : DeferredRelease {
    Record record;
    void (*unload)(Record);   // GL and memory, on the window's thread
    void (*discard)(Record);  // the memory outside GL only, once the window is gone; may be null

    static void release(DeferredRelease* entry, bool in_session) {
        auto* self = static_cast<QueuedRelease*>(entry);
        if (in_session) self->unload(self->record);
        else if (self->discard != nullptr) self->discard(self->record);
        delete self;
    }
};

}  // namespace detail

// Queues a release for the window's thread; with no memory for the entry, only the memory
// outside GL is freed now (GL names are left to the window's end).
template <class Record>
void defer_release(const Record& record, unsigned session, void (*unload)(std::type_identity_t<Record>),
                   void (*discard)(std::type_identity_t<Record>)) {
    auto* entry = new (std::nothrow) detail::QueuedRelease<Record>{};
    if (entry == nullptr) {
        if (discard != nullptr) discard(record);
        return;
    }
    entry->session = session;
    entry->run = &detail::QueuedRelease<Record>::release;
    entry->record = record;
    entry->unload = unload;
    entry->discard = discard;
    DeferredRelease* head = process_state->deferred.load(std::memory_order_relaxed);
    do entry->next = head;
    while (!process_state->deferred.compare_exchange_weak(head, entry, std::memory_order_release,
                                                          std::memory_order_relaxed));
}

// Runs the releases other threads queued, oldest first. The window's thread calls it with
// the gate held: at each frame, and before the window closes.
inline void run_deferred_releases() {
    DeferredRelease* entry = process_state->deferred.exchange(nullptr, std::memory_order_acquire);
    DeferredRelease* oldest = nullptr;
    while (entry != nullptr) {
        DeferredRelease* next = entry->next;
        entry->next = oldest;
        oldest = entry;
        entry = next;
    }
    unsigned now = current_session();
    while (oldest != nullptr) {
        DeferredRelease* next = oldest->next;
        oldest->run(oldest, oldest->session != 0 && oldest->session == now);
        oldest = next;
    }
}

// Releases a GPU record once, and only into the session that made it: a later window may
// have handed the same names to its own objects. GL is told on the window's thread only;
// a release from another thread (an unload, or the collector on a worker) is queued for
// it. `discard` frees what the record holds outside GL where GL is not told. The record is
// forgotten either way, so nothing releases it again.
template <class Record>
void release_gpu_once(Record& record, unsigned& session, void (*unload)(std::type_identity_t<Record>),
                      void (*discard)(std::type_identity_t<Record>) = nullptr) {
    bool released = false;
    if (in_current_session(session)) {
        AnyThreadLock lock;
        if (lock && on_window_thread()) unload(record);
        else if (lock) defer_release(record, session, unload, discard);
        released = static_cast<bool>(lock);
    }
    if (!released && discard != nullptr) discard(record);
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

// rlgl's matrix stack holds 32 matrices and writes past its end rather than refuse one
// more; a drawing call pushes one while it draws. The stack outlives windows, and the
// package's count of what 3D modes and push_matrix keep there is the process's.
inline constexpr int matrix_stack_room = 30;
inline bool matrix_stack_full() { return process_state->matrix_depth >= matrix_stack_room; }

// RuntimeError "no window is open", for the calls that need one.
[[gnu::cold]] inline void no_window_error() { PyErr_SetString(PyExc_RuntimeError, "no window is open"); }

// A body that needs raylib's window: without one it raises RuntimeError instead.
struct WindowOpen {
    bool open = IsWindowReady() || (no_window_error(), false);
    explicit operator bool() const { return open; }
};

// Behind the graphics gate, with a window, on its thread: every drawing call.
template <auto Body>
constexpr auto on_window = gated<guarded<WindowOpen, Body>>;

// Behind the graphics gate, with a window, from any thread: what reads the window's state
// or talks to the X server only (monitors, clipboard, cursor).
template <auto Body>
constexpr auto on_window_any_thread = any_thread_gated<guarded<WindowOpen, Body>>;

}  // namespace pelkin
