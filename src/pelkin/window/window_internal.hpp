// What the window module's source files share: the Window object, the state and helpers
// more than one of them uses, and the functions window.cpp's declaration tables list.
#pragma once
#include "_frame/frame.hpp"
#include "color/color.hpp"
#include "window/window.hpp"
#include <climits>

namespace pelkin::win {

struct WindowObject {
    PyObject_HEAD

    static inline PyTypeObject* type = nullptr;
};

extern PyObject* window_title;  // raylib keeps a pointer to the title it was given

// raylib waits forever to map a window with a zero side, and drawing or a screenshot
// of a window beyond the graphics device's limits overflows its size arithmetic.
inline constexpr int max_window_side = 16384;

// Errors and helpers (window.cpp).
PyObject* no_window();
PyObject* side_error(const char* what, int low, int high);
Ref encode_text(PyObject* text);
PyObject* new_vector2(Vector2 v);
bool image_type_ready();

// Runs a call that may wait (for the next frame, events, a timer) without the interpreter
// lock. A call into raylib's window state holds the gate meanwhile, so no other thread
// reaches that state.
template <class F>
void without_interpreter_lock(F wait) {
    Py_BEGIN_ALLOW_THREADS
    wait();
    Py_END_ALLOW_THREADS
}

template <void (*Call)()>
void win_call(WindowObject*) { Call(); }

template <auto Read>
auto rl_ask() { return Read(); }

// State flags, icons, title, position, size and opacity (window_state.cpp; the templates
// are instantiated there for the raylib functions the declaration table names).
PyObject* win_is_state(WindowObject*, long long flag);
template <void (*Apply)(unsigned)>
Status win_apply_state(WindowObject*, long long flags);
Status win_set_icon(WindowObject*, Object image);
Status win_set_icons(WindowObject*, Object images);
Status win_set_title(WindowObject*, Str title);
void win_set_position(WindowObject*, int x, int y);
template <void (*Apply)(int, int), int Low>
Status win_set_size(WindowObject*, int width, int height);
Status win_set_opacity(WindowObject*, float opacity);
Status rl_set_config_flags(long long flags);

// Monitors (window_monitor.cpp; templates as above).
bool monitor_exists(int monitor);
PyObject* rl_get_monitor_count();
template <int (*Read)(int)>
PyObject* rl_monitor_number(int monitor);
PyObject* rl_get_monitor_position(int monitor);
PyObject* rl_get_monitor_name(int monitor);

// The X11 connection and the clipboard (window_clipboard.cpp).
bool display_answers();
void pin_x11_libraries();
Status rl_set_clipboard_text(Str text);
PyObject* rl_get_clipboard_text();
PyObject* rl_get_clipboard_image();

// Screenshots, dropped files, random values, the log and URLs (window_misc.cpp).
PyObject* win_screenshot(WindowObject*, const Path& path);
void rl_set_random_seed(Bounded<long long, 0, UINT_MAX> seed);
Converted<int> rl_get_random_value(int min, int max);
// raylib draws until it has `count` distinct values, comparing each with all before it:
// the bound keeps a call well under a second.
inline constexpr long long max_random_sequence = 1 << 13;
PyObject* rl_load_random_sequence(Bounded<long long, 0, max_random_sequence> count, int min, int max);
bool rl_is_file_dropped();
PyObject* rl_load_dropped_files();
PyObject* rl_take_screenshot(const Path& path);
void rl_set_trace_log_level(int level);
PyObject* rl_open_url(Str url);

}  // namespace pelkin::win
