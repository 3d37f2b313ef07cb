// Window: raylib's one window and its drawing loop. raylib crashes when drawing or
// closing without a window, so every such call first asks whether one is open.
#include "_frame/frame.hpp"
#include "_frame/color.hpp"
#include <chrono>
#include <dlfcn.h>
#include <thread>

namespace pelkin {
namespace {

struct WindowObject {
    PyObject_HEAD
    int _target_fps;

    static inline PyTypeObject* type = nullptr;
};

PyTypeObject window_type{};

[[gnu::cold]] PyObject* no_window() {
    PyErr_SetString(PyExc_RuntimeError, "no window is open");
    return nullptr;
}

// raylib waits forever to map a window with a zero side, and drawing or a screenshot
// of a window beyond the graphics device's limits overflows its size arithmetic.
constexpr int max_window_side = 16384;

// raylib's X11 platform dereferences a display it could not open (no server, or one that
// refuses a connection for a moment after a window closed), and after closing a window it
// unloads libXi but keeps calling it through pointers from the first load. libXi is kept
// loaded here, and the display must answer before raylib is asked.
bool display_answers() {
    dlopen("libXi.so.6", RTLD_LAZY | RTLD_LOCAL | RTLD_NODELETE);
    static void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
    if (x11 == nullptr) return true;
    auto open_display = reinterpret_cast<void* (*)(const char*)>(dlsym(x11, "XOpenDisplay"));
    auto close_display = reinterpret_cast<int (*)(void*)>(dlsym(x11, "XCloseDisplay"));
    if (open_display == nullptr || close_display == nullptr) return true;
    for (int attempt = 0; attempt < 50; ++attempt) {
        if (void* display = open_display(nullptr)) {
            close_display(display);
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// Opening a second window is not supported by raylib; an open window is kept.
PyObject* win_init(WindowObject*, int width, int height, Str title) {
    if (title.obj == Py_None) return argument_type_error("str", title.obj), nullptr;
    if (width < 1 || width > max_window_side || height < 1 || height > max_window_side) {
        PyErr_Format(PyExc_ValueError, "width and height must be between 1 and %d", max_window_side);
        return nullptr;
    }
    if (IsWindowReady()) Py_RETURN_NONE;
    Ref encoded = encode_file_name(title.obj);
    if (!encoded) return nullptr;
    if (!display_answers()) {
        PyErr_SetString(PyExc_RuntimeError, "the display cannot be opened");
        return nullptr;
    }
    SetTraceLogLevel(LOG_WARNING);
    InitWindow(width, height, PyBytes_AS_STRING(encoded.get()));
    Py_RETURN_NONE;
}

void win_close(WindowObject*) {
    if (IsWindowReady()) CloseWindow();
}

PyObject* win_begin_drawing(WindowObject*) {
    if (!IsWindowReady()) return no_window();
    BeginDrawing();
    Py_RETURN_NONE;
}

PyObject* win_end_drawing(WindowObject*) {
    if (!IsWindowReady()) return no_window();
    EndDrawing();
    Py_RETURN_NONE;
}

PyObject* win_clear(WindowObject*, ColorArg color) {
    if (!IsWindowReady()) return no_window();
    ClearBackground(color.value);
    Py_RETURN_NONE;
}

PyObject* win_screenshot(WindowObject*, Str file_name) {
    if (file_name.obj == Py_None) return argument_type_error("str", file_name.obj), nullptr;
    if (!IsWindowReady()) return no_window();
    Ref encoded = encode_file_name(file_name.obj);
    if (!encoded) return nullptr;
    // TakeScreenshot writes below raylib's working directory; a full path goes through
    // the image export instead, so the caller's path is used as given.
    Image shot = LoadImageFromScreen();
    bool ok = ExportImage(shot, PyBytes_AS_STRING(encoded.get()));
    UnloadImage(shot);
    if (!ok) {
        PyErr_Format(PyExc_OSError, "could not write the screenshot to %R", file_name.obj);
        return nullptr;
    }
    Py_RETURN_NONE;
}

bool win_get_ready(WindowObject*) { return IsWindowReady(); }
bool win_get_should_close(WindowObject*) { return IsWindowReady() ? WindowShouldClose() : true; }
int win_get_width(WindowObject*) { return IsWindowReady() ? GetScreenWidth() : 0; }
int win_get_height(WindowObject*) { return IsWindowReady() ? GetScreenHeight() : 0; }
int win_get_target_fps(WindowObject* self) { return self->_target_fps; }
void win_set_target_fps(WindowObject* self, int fps) {
    self->_target_fps = fps;
    SetTargetFPS(fps);
}

PyGetSetDef win_properties[] = {
    property<win_get_ready>("ready"),
    property<win_get_should_close>("should_close"),
    property<win_get_width>("width"),
    property<win_get_height>("height"),
    property<win_get_target_fps, win_set_target_fps>("target_fps"),
    {},
};

constexpr FunctionDef win_methods[] = {
    method<win_init>("init", "width, height, title"),
    method<win_close>("close"),
    method<win_begin_drawing>("begin_drawing"),
    method<win_end_drawing>("end_drawing"),
    method<win_clear>("clear", "color"),
    method<win_screenshot>("screenshot", "file_name"),
};

bool win_exec(PyObject*) {
    define_type<WindowObject>(window_type, "pelkin.window.window.Window", Py_TPFLAGS_BASETYPE);
    window_type.tp_getset = win_properties;
    if (!ready_and_bind_type(window_type, "Window", nullptr) ||
        !install_pickle_refusal(window_type, "Window", "a Window cannot be pickled") ||
        !install_methods(window_type, "Window", win_methods))
        return false;
    Ref window = steal(PyObject_CallNoArgs(reinterpret_cast<PyObject*>(&window_type)));
    return window && bind("window", window.get());
}

const ModuleDef win_module = {
    .short_name = "window",
    .full_name = "pelkin.window.window",
    .type_name = "pelkin.window.window.Window",
    .source_file = __FILE__,
    .builtins = {},
    .exec = win_exec,
};

}  // namespace
}  // namespace pelkin

PyMODINIT_FUNC PyInit_window() { return pelkin::module_init(pelkin::win_module); }
