// Window: raylib's one window and its drawing loop. raylib crashes when drawing or
// closing without a window, so every such call first asks whether one is open.
#include "_frame/frame.hpp"
#include "color/color.hpp"
#include "texture/texture.hpp"
#include "window/window.hpp"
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
unsigned sessions_opened = 0;
unsigned gl_context = 0;  // published through the _gl_context capsule

[[gnu::cold]] PyObject* no_window() {
    PyErr_SetString(PyExc_RuntimeError, "no window is open");
    return nullptr;
}

// raylib waits forever to map a window with a zero side, and drawing or a screenshot
// of a window beyond the graphics device's limits overflows its size arithmetic.
constexpr int max_window_side = 16384;

// raylib's X11 platform dereferences a display it could not open. And once the last X
// connection of the process has closed with a window, the next window's connection fails
// now and then; the first connection that answers is therefore kept for the process.
bool display_answers() {
    static void* kept = nullptr;
    if (kept != nullptr) return true;
    void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
    if (x11 == nullptr) return true;
    auto open_display = reinterpret_cast<void* (*)(const char*)>(dlsym(x11, "XOpenDisplay"));
    if (open_display == nullptr) return true;
    for (int attempt = 0; attempt < 50; ++attempt) {
        if ((kept = open_display(nullptr)) != nullptr) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// RGFW unloads the X extension libraries it opened when a window closes, yet keeps the
// function pointers it read from them for the next window; holding the libraries for
// the process keeps those pointers valid, so a window can be opened again.
void pin_x11_libraries() {
    static bool pinned = false;
    if (pinned) return;
    pinned = true;
    for (const char* lib : {"libXcursor.so.1", "libXi.so.6", "libXext.so.6"})
        dlopen(lib, RTLD_LAZY | RTLD_LOCAL | RTLD_NODELETE);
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
    pin_x11_libraries();
    InitWindow(width, height, PyBytes_AS_STRING(encoded.get()));
    if (IsWindowReady()) gl_context = ++sessions_opened;
    Py_RETURN_NONE;
}

void win_close(WindowObject*) {
    if (IsWindowReady()) CloseWindow();
    gl_context = 0;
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

PyObject* win_clear(WindowObject*, Color color) {
    if (!IsWindowReady()) return no_window();
    ClearBackground(color);
    Py_RETURN_NONE;
}

// Texture is imported on first use, so this module imports without it; the import's
// size check guards the record read below.
bool texture_type_ready() {
    if (TextureObject::type == nullptr)
        TextureObject::type = import_type("pelkin.texture.texture", "Texture", sizeof(TextureObject), nullptr);
    return TextureObject::type != nullptr;
}

PyObject* win_draw_texture(WindowObject*, Object texture, int x, int y,
                           Optional<Color, WHITE> tint) {
    if (!texture_type_ready()) return nullptr;
    if (!is_instance<TextureObject>(texture.obj)) return argument_type_error("Texture", texture.obj), nullptr;
    if (!IsWindowReady()) return no_window();
    const TextureObject* tex = reinterpret_cast<TextureObject*>(texture.obj);
    // A texture of an earlier window names nothing, or another texture, in this context.
    if (tex->_context == gl_context) DrawTexture(tex->_raw, x, y, tint.value);
    Py_RETURN_NONE;
}

PyObject* win_screenshot(WindowObject*, Str file_name) {
    if (file_name.obj == Py_None) return argument_type_error("str", file_name.obj), nullptr;
    if (!IsWindowReady()) return no_window();
    Ref encoded = encode_file_name(file_name.obj);
    if (!encoded) return nullptr;
    // TakeScreenshot writes below raylib's working directory; a full path goes through
    // the image export instead, so the caller's path is used as given.
    // A FIFO or a device is refused: opening it to write may block, or write elsewhere.
    const char* path = PyBytes_AS_STRING(encoded.get());
    Image shot = LoadImageFromScreen();
    bool ok = writable_by_raylib(path) && ExportImage(shot, path);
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
    method<win_draw_texture>("draw_texture", "texture, x, y, tint"),
};

bool win_exec(PyObject*) {
    define_type<WindowObject>(window_type, "pelkin.window.window.Window", Py_TPFLAGS_BASETYPE);
    window_type.tp_getset = win_properties;
    if (!ready_and_bind_type(window_type, "Window", nullptr) ||
        !install_pickle_refusal(window_type, "Window", "a Window cannot be pickled") ||
        !install_methods(window_type, "Window", win_methods))
        return false;
    Ref context = steal(PyCapsule_New(&gl_context, gl_context_capsule, nullptr));
    if (!context || !bind("_gl_context", context.get())) return false;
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
