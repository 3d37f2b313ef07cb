// Window: raylib's one window, its drawing loop, frame timing, monitors, clipboard and
// cursor. There is one Window object, `window`; raylib's window functions are its
// methods and properties, the rest of raylib's core functions are module functions.
// raylib's platform layer dereferences its window in most of these, so each call that
// needs one first asks whether one is open, and every call into the window, graphics or
// input state goes through the graphics gate (end_drawing waits for the next frame
// without the interpreter lock, holding the gate).
#include "window/window_internal.hpp"
#include "image/image.hpp"
#include "texture/texture.hpp"
#include "vector2/vector2.hpp"
#include <climits>
#include <cmath>
#include <unistd.h>

namespace pelkin::win {

PyObject* window_title = nullptr;  // raylib keeps a pointer to the title it was given

namespace {

PyTypeObject window_type{};
PyObject* the_window = nullptr;  // the one Window object, made at module initialisation
unsigned sessions_opened = 0;
unsigned gl_context = 0;         // published through the _gl_context capsule
int target_fps = 0;              // remembered: raylib has no getter
int exit_key = KEY_ESCAPE;       // raylib's default, restored by every InitWindow

}  // namespace

// ---- errors

[[gnu::cold]] PyObject* no_window() {
    no_window_error();
    return nullptr;
}

[[gnu::cold]] PyObject* side_error(const char* what, int low, int high) {
    PyErr_Format(PyExc_ValueError, "%s must be between %d and %d", what, low, high);
    return nullptr;
}

// ---- record helpers

// UTF-8 of a str for raylib, which stops at the first NUL: such text is refused.
Ref encode_text(PyObject* text) {
    Py_ssize_t size;
    const char* utf8 = PyUnicode_AsUTF8AndSize(text, &size);
    if (utf8 == nullptr) return {};
    if (static_cast<size_t>(size) != strlen(utf8)) {
        PyErr_SetString(PyExc_ValueError, "embedded null character");
        return {};
    }
    return steal(PyBytes_FromStringAndSize(utf8, size));
}

PyObject* new_vector2(Vector2 v) {
    if (Vector2Object::table == nullptr && !import_sibling<Vector2Object>("pelkin.vector2.vector2", "Vector2"))
        return nullptr;
    return Vector2Object::table->new_(v.x, v.y);
}

// Image and Texture are imported on first use, so this module imports without them;
// the import's size check guards the record reads below.
bool image_type_ready() {
    return ImageObject::table != nullptr || import_sibling<ImageObject>("pelkin.image.image", "Image");
}

namespace {

bool texture_type_ready() {
    if (TextureObject::type == nullptr)
        TextureObject::type = import_type("pelkin.texture.texture", "Texture", sizeof(TextureObject), nullptr);
    return TextureObject::type != nullptr;
}

// A window opened on a thread that ends without closing it would keep a GL context current
// in no living thread: no thread could draw, close or reopen. The thread closes it as it
// ends (a C++ thread-local destructor runs before the thread's own GL state is torn down).
// The main thread's window is left to the process's exit.
struct ClosedAtThreadEnd {
    bool armed = false;
    ~ClosedAtThreadEnd();
};
thread_local ClosedAtThreadEnd close_at_thread_end;

void close_window_here() {
    run_deferred_releases();
    if (IsWindowReady()) CloseWindow();
    gl_context = 0;
    window_closed();
}

ClosedAtThreadEnd::~ClosedAtThreadEnd() {
    if (!armed || process_state == nullptr) return;
    ProcessState* s = process_state;
    // No interpreter thread state is left here: the gate's mutex is taken directly.
    PyMutex_Lock(&s->gate);
    if (s->window_thread.load() != 0 && pthread_equal(s->window_thread.load(), pthread_self()) &&
        !window_of_parent())
        close_window_here();
    PyMutex_Unlock(&s->gate);
}

// ---- native slots

// There is one window: Window() gives the same object.
PyObject* win_new(PyTypeObject* type, PyObject*, PyObject*) {
    if (the_window != nullptr) return Py_NewRef(the_window);
    return tp_new<WindowObject>(type, nullptr, nullptr);
}

// ---- Python-visible methods

// A second window is not supported by raylib: asking for one of another size while a
// window is open raises; the same size again keeps the open window.
PyObject* win_init(WindowObject*, int width, int height, Str title) {
    if (width < 1 || width > max_window_side || height < 1 || height > max_window_side)
        return side_error("width and height", 1, max_window_side);
    if (IsWindowReady()) {
        if (width == GetScreenWidth() && height == GetScreenHeight()) Py_RETURN_NONE;
        PyErr_Format(PyExc_RuntimeError,
                     "a window of %d x %d is already open: close it first, or resize it with set_size()",
                     GetScreenWidth(), GetScreenHeight());
        return nullptr;
    }
    Ref encoded = encode_file_name(title.obj);
    if (!encoded) return nullptr;
    if (!display_answers()) {
        PyErr_SetString(PyExc_RuntimeError, "the display cannot be opened");
        return nullptr;
    }
    pin_x11_libraries();
    // With FLAG_WINDOW_HIGHDPI raylib asks the previous, freed window for its monitor
    // while opening the next one; the flag is dropped, with a warning, after the first.
    if (sessions_opened > 0 && IsWindowState(FLAG_WINDOW_HIGHDPI)) {
        if (PyErr_WarnEx(PyExc_RuntimeWarning,
                         "ConfigFlags.WindowHighDpi applies to the first window of a process only; "
                         "this window opens without it", 1) < 0)
            return nullptr;
        ClearWindowState(FLAG_WINDOW_HIGHDPI);
    }
    InitWindow(width, height, PyBytes_AS_STRING(encoded.get()));
    replace_field(window_title, encoded.release());
    if (IsWindowReady()) {
        gl_context = ++sessions_opened;
        window_opened_here();
        if (getpid() != gettid()) close_at_thread_end.armed = true;
        run_deferred_releases();  // of earlier windows: their memory outside GL only
        note_frame_size();
        // InitWindow resets these two; the remembered choices carry over.
        SetExitKey(exit_key);
        SetTargetFPS(target_fps);
    }
    Py_RETURN_NONE;
}

void win_close(WindowObject*) { close_window_here(); }

PyObject* win_begin_drawing() {
    if (!IsWindowReady()) return no_window();
    run_deferred_releases();
    note_frame_size();
    BeginDrawing();
    Py_RETURN_NONE;
}

// raylib waits here for the next frame; other threads run meanwhile, and any of them
// that reaches raylib waits at the gate.
PyObject* win_end_drawing() {
    GraphicsLock lock;
    if (!lock) return nullptr;
    if (!IsWindowReady()) return no_window();
    run_deferred_releases();
    without_interpreter_lock(EndDrawing);
    Py_RETURN_NONE;
}

PyObject* win_clear(Color color) {
    if (!IsWindowReady()) return no_window();
    ClearBackground(color);
    Py_RETURN_NONE;
}

PyObject* win_begin_drawing_method(WindowObject*) { return win_begin_drawing(); }
PyObject* win_end_drawing_method(WindowObject*) { return win_end_drawing(); }
PyObject* win_clear_method(WindowObject*, Color color) { return win_clear(color); }

PyObject* win_draw_texture(WindowObject*, Object texture, int x, int y,
                           Optional<Color, WHITE> tint) {
    if (!texture_type_ready()) return nullptr;
    if (!is_instance<TextureObject>(texture.obj)) return argument_type_error("Texture", texture.obj), nullptr;
    if (!IsWindowReady()) return no_window();
    const TextureObject* tex = reinterpret_cast<TextureObject*>(texture.obj);
    // A texture of an earlier window names nothing, or another texture, in this context.
    if (texture_drawable(tex)) DrawTexture(tex->_raw, x, y, tint.value);
    Py_RETURN_NONE;
}

// ---- module functions

PyObject* rl_begin_drawing() { return win_begin_drawing(); }
PyObject* rl_end_drawing() { return win_end_drawing(); }
PyObject* rl_clear_background(Color color) { return win_clear(color); }

void rl_set_target_fps(int fps) {
    target_fps = fps;
    SetTargetFPS(fps);
}

// Slept in short slices without the interpreter lock, so Ctrl-C ends a long wait.
PyObject* rl_wait_time(double seconds) {
    if (!(seconds >= 0.0) || std::isinf(seconds)) {
        PyErr_SetString(PyExc_ValueError, "seconds must be a finite non-negative number");
        return nullptr;
    }
    constexpr double slice = 0.05;
    while (seconds > 0.0) {
        double now = std::min(seconds, slice);
        without_interpreter_lock([now] { WaitTime(now); });
        seconds -= now;
        if (PyErr_CheckSignals() < 0) return nullptr;
    }
    Py_RETURN_NONE;
}

void rl_swap_screen_buffer() { without_interpreter_lock(SwapScreenBuffer); }
void rl_poll_input_events() { without_interpreter_lock(PollInputEvents); }

// The cost of the gate alone, for the benchmarks: the same empty body with and without it.
void rl_nothing() {}

// ---- properties

bool win_get_ready(WindowObject*) { return IsWindowReady() && !window_of_parent(); }

PyObject* win_get_should_close(WindowObject*) {
    if (window_of_parent()) Py_RETURN_TRUE;
    AnyThreadLock lock;
    if (!lock) return nullptr;
    return to_python(IsWindowReady() ? WindowShouldClose() : true);
}

template <int (*Read)()>
int win_get_size(WindowObject*) { return IsWindowReady() ? Read() : 0; }

template <bool (*Read)()>
bool win_get_flag(WindowObject*) { return Read(); }

int win_get_target_fps(WindowObject*) { return target_fps; }
void win_set_target_fps(WindowObject*, int fps) { rl_set_target_fps(fps); }

int win_get_exit_key(WindowObject*) { return exit_key; }
// raylib indexes its key state with the exit key on every key press, unchecked; 0 (KEY_NULL)
// means no exit key.
constexpr int max_keyboard_keys = 512;
Status win_set_exit_key(WindowObject*, int key) {
    if (key < 0 || key >= max_keyboard_keys) {
        PyErr_Format(PyExc_ValueError, "exit_key must be a key between 0 and %d", max_keyboard_keys - 1);
        return Status::error;
    }
    exit_key = key;
    SetExitKey(key);
    return Status::ok;
}

PyObject* win_get_position(WindowObject*) { return new_vector2(GetWindowPosition()); }
PyObject* win_get_scale_dpi(WindowObject*) { return new_vector2(GetWindowScaleDPI()); }
int win_get_monitor(WindowObject*) { return GetCurrentMonitor(); }

Status win_set_monitor(WindowObject*, int monitor) {
    if (!monitor_exists(monitor)) return Status::error;
    SetWindowMonitor(monitor);
    return Status::ok;
}

// ---- the type object and its tables

PyGetSetDef win_properties[] = {
    property<win_get_ready>("ready", "Whether the window is open (IsWindowReady)."),
    property<win_get_should_close>("should_close", "Whether the user asked to close the window (WindowShouldClose)."),
    property<any_thread_gated<win_get_size<GetScreenWidth>>>("width", "The screen width, 0 without a window (GetScreenWidth)."),
    property<any_thread_gated<win_get_size<GetScreenHeight>>>("height", "The screen height, 0 without a window (GetScreenHeight)."),
    property<any_thread_gated<win_get_size<GetRenderWidth>>>("render_width", "The render width, HiDPI included (GetRenderWidth)."),
    property<any_thread_gated<win_get_size<GetRenderHeight>>>("render_height", "The render height, HiDPI included (GetRenderHeight)."),
    property<win_get_target_fps, any_thread_gated<win_set_target_fps>>("target_fps", "The frame rate aimed at, 0 for none (SetTargetFPS)."),
    property<win_get_exit_key, any_thread_gated<win_set_exit_key>>("exit_key", "The key that closes the window (SetExitKey)."),
    property<any_thread_gated<win_get_flag<IsWindowFullscreen>>>("fullscreen", "Whether the window is fullscreen (IsWindowFullscreen)."),
    property<any_thread_gated<win_get_flag<IsWindowHidden>>>("hidden", "Whether the window is hidden (IsWindowHidden)."),
    property<any_thread_gated<win_get_flag<IsWindowMinimized>>>("minimized", "Whether the window is minimized (IsWindowMinimized)."),
    property<any_thread_gated<win_get_flag<IsWindowMaximized>>>("maximized", "Whether the window is maximized (IsWindowMaximized)."),
    property<any_thread_gated<win_get_flag<IsWindowFocused>>>("focused", "Whether the window has the focus (IsWindowFocused)."),
    property<any_thread_gated<win_get_flag<IsWindowResized>>>("resized", "Whether the window was resized last frame (IsWindowResized)."),
    property<on_window_any_thread<win_get_position>>("position", "The window's position on the screen (GetWindowPosition)."),
    property<on_window_any_thread<win_get_scale_dpi>>("scale_dpi", "The window's DPI scale (GetWindowScaleDPI)."),
    property<on_window_any_thread<win_get_monitor>, on_window<win_set_monitor>>(
        "monitor", "The monitor the window is on (GetCurrentMonitor, SetWindowMonitor)."),
    {},
};

constexpr FunctionDef win_methods[] = {
    method<gated<win_init>>("init", "width, height, title", Doc{"Opens the window (InitWindow)."}),
    method<gated<win_close>>("close", "", Doc{"Closes the window; its textures release nothing afterwards (CloseWindow)."}),
    method<gated<win_begin_drawing_method>>("begin_drawing", "", Doc{"Starts a frame (BeginDrawing)."}),
    method<win_end_drawing_method>("end_drawing", "", Doc{"Ends the frame, shows it and reads input (EndDrawing)."}),
    method<gated<win_clear_method>>("clear", "color", Doc{"Fills the frame with a colour (ClearBackground)."}),
    method<gated<win_screenshot>>("screenshot", "path",
                                  Doc{"Saves what the window shows to an image file (LoadImageFromScreen, ExportImage)."}),
    method<gated<win_draw_texture>>("draw_texture", "texture, x, y, tint",
                                     Doc{"Draws a texture with its top left corner at (x, y), tinted (DrawTexture)."}),
    method<any_thread_gated<win_is_state>>("is_state", "flag", Doc{"Whether a ConfigFlags flag is set (IsWindowState)."}),
    method<on_window<win_apply_state<SetWindowState>>>("set_state", "flags",
                                                       Doc{"Sets ConfigFlags flags on the window (SetWindowState)."}),
    method<on_window<win_apply_state<ClearWindowState>>>("clear_state", "flags",
                                                         Doc{"Clears ConfigFlags flags (ClearWindowState)."}),
    method<on_window<win_call<ToggleFullscreen>>>("toggle_fullscreen", "", Doc{"Toggles fullscreen (ToggleFullscreen)."}),
    method<on_window<win_call<ToggleBorderlessWindowed>>>(
        "toggle_borderless_windowed", "", Doc{"Toggles borderless windowed mode (ToggleBorderlessWindowed)."}),
    method<on_window<win_call<MaximizeWindow>>>("maximize", "", Doc{"Maximizes a resizable window (MaximizeWindow)."}),
    method<on_window<win_call<MinimizeWindow>>>("minimize", "", Doc{"Minimizes the window (MinimizeWindow)."}),
    method<on_window<win_call<RestoreWindow>>>("restore", "", Doc{"Restores the window's size (RestoreWindow)."}),
    method<on_window<win_set_icon>>("set_icon", "image", Doc{"Sets the window's icon from an RGBA Image (SetWindowIcon)."}),
    method<on_window<win_set_icons>>("set_icons", "images",
                                     Doc{"Sets the window's icons from RGBA Images (SetWindowIcons)."}),
    method<on_window<win_set_title>>("set_title", "title", Doc{"Sets the window's title (SetWindowTitle)."}),
    method<on_window<win_set_position>>("set_position", "x, y", Doc{"Moves the window (SetWindowPosition)."}),
    method<on_window<win_set_size<SetWindowMinSize, 0>>>("set_min_size", "width, height",
                                                         Doc{"Sets the smallest size of a resizable window (SetWindowMinSize)."}),
    method<on_window<win_set_size<SetWindowMaxSize, 0>>>("set_max_size", "width, height",
                                                         Doc{"Sets the largest size of a resizable window (SetWindowMaxSize)."}),
    method<on_window<win_set_size<SetWindowSize, 1>>>("set_size", "width, height",
                                                      Doc{"Resizes the window (SetWindowSize)."}),
    method<on_window<win_set_opacity>>("set_opacity", "opacity",
                                       Doc{"Sets the window's opacity, 0.0 to 1.0 (SetWindowOpacity)."}),
    method<on_window<win_call<SetWindowFocused>>>("set_focused", "", Doc{"Gives the window the focus (SetWindowFocused)."}),
};

constexpr FunctionDef win_functions[] = {
    // Drawing
    function<gated<rl_begin_drawing>>("begin_drawing", "", "Starts drawing a frame (BeginDrawing)."),
    function<rl_end_drawing>("end_drawing", "", "Ends the frame and waits for the next one (EndDrawing)."),
    function<gated<rl_clear_background>>("clear_background", "color", "Fills the frame with a colour (ClearBackground)."),
    context<gated<rl_begin_drawing>, rl_end_drawing>("drawing", "", "A with block between begin_drawing and end_drawing."),
    // Timing
    function<any_thread_gated<rl_set_target_fps>>("set_target_fps", "fps", "Sets the frame rate to aim at, 0 for none (SetTargetFPS)."),
    function<any_thread_gated<rl_ask<GetFrameTime>>>("get_frame_time", "", "Seconds taken by the last frame (GetFrameTime)."),
    function<any_thread_gated<rl_ask<GetTime>>>("get_time", "", "Seconds since the window opened (GetTime)."),
    function<any_thread_gated<rl_ask<GetFPS>>>("get_fps", "", "The current frame rate (GetFPS)."),
    function<rl_wait_time>("wait_time", "seconds", "Waits without holding the interpreter (WaitTime)."),
    function<on_window<rl_swap_screen_buffer>>("swap_screen_buffer", "", "Shows the drawn frame (SwapScreenBuffer)."),
    function<on_window<rl_poll_input_events>>("poll_input_events", "", "Reads pending input events (PollInputEvents)."),
    // Random values: raylib's own generator, so a seeded C program and its port draw the same numbers
    function<rl_set_random_seed>("set_random_seed", "seed", "Seeds raylib's random generator (SetRandomSeed)."),
    function<rl_get_random_value>("get_random_value", "min, max",
                                  "A random int from min to max, both included (GetRandomValue)."),
    function<rl_load_random_sequence>("load_random_sequence", "count, min, max",
                                      "A list of count distinct random ints from min to max, both included (LoadRandomSequence)."),
    // Monitors and clipboard
    function<on_window_any_thread<rl_get_monitor_count>>("get_monitor_count", "", "The number of monitors (GetMonitorCount)."),
    function<on_window_any_thread<rl_ask<GetCurrentMonitor>>>("get_current_monitor", "",
                                                   "The monitor the window is on (GetCurrentMonitor)."),
    function<on_window_any_thread<rl_get_monitor_position>>("get_monitor_position", "monitor",
                                                 "A monitor's position (GetMonitorPosition)."),
    function<on_window_any_thread<rl_monitor_number<GetMonitorWidth>>>("get_monitor_width", "monitor",
                                                            "A monitor's width in pixels (GetMonitorWidth)."),
    function<on_window_any_thread<rl_monitor_number<GetMonitorHeight>>>("get_monitor_height", "monitor",
                                                             "A monitor's height in pixels (GetMonitorHeight)."),
    function<on_window_any_thread<rl_monitor_number<GetMonitorPhysicalWidth>>>(
        "get_monitor_physical_width", "monitor", "A monitor's width in millimetres (GetMonitorPhysicalWidth)."),
    function<on_window_any_thread<rl_monitor_number<GetMonitorPhysicalHeight>>>(
        "get_monitor_physical_height", "monitor", "A monitor's height in millimetres (GetMonitorPhysicalHeight)."),
    function<on_window_any_thread<rl_monitor_number<GetMonitorRefreshRate>>>(
        "get_monitor_refresh_rate", "monitor", "A monitor's refresh rate (GetMonitorRefreshRate)."),
    function<on_window_any_thread<rl_get_monitor_name>>("get_monitor_name", "monitor", "A monitor's name (GetMonitorName)."),
    function<on_window_any_thread<rl_set_clipboard_text>>("set_clipboard_text", "text", "Puts text on the clipboard (SetClipboardText)."),
    function<on_window_any_thread<rl_get_clipboard_text>>("get_clipboard_text", "",
                                               "The clipboard's text, None without any (GetClipboardText)."),
    function<on_window_any_thread<rl_get_clipboard_image>>("get_clipboard_image", "",
                                                "The clipboard's image as an Image (GetClipboardImage)."),
    function<any_thread_gated<rl_ask<EnableEventWaiting>>>("enable_event_waiting", "",
                                                "Makes end_drawing wait for an input event (EnableEventWaiting)."),
    function<any_thread_gated<rl_ask<DisableEventWaiting>>>("disable_event_waiting", "",
                                                 "Makes end_drawing poll events again (DisableEventWaiting)."),
    // Cursor
    function<on_window_any_thread<rl_ask<ShowCursor>>>("show_cursor", "", "Shows the cursor (ShowCursor)."),
    function<on_window_any_thread<rl_ask<HideCursor>>>("hide_cursor", "", "Hides the cursor (HideCursor)."),
    function<any_thread_gated<rl_ask<IsCursorHidden>>>("is_cursor_hidden", "", "Whether the cursor is hidden (IsCursorHidden)."),
    function<on_window_any_thread<rl_ask<EnableCursor>>>("enable_cursor", "", "Unlocks the cursor (EnableCursor)."),
    function<on_window_any_thread<rl_ask<DisableCursor>>>("disable_cursor", "", "Locks and hides the cursor (DisableCursor)."),
    function<any_thread_gated<rl_ask<IsCursorOnScreen>>>("is_cursor_on_screen", "",
                                              "Whether the cursor is over the window (IsCursorOnScreen)."),
    // Misc
    function<on_window_any_thread<rl_is_file_dropped>>("is_file_dropped", "", "Whether files were dropped on the window (IsFileDropped)."),
    function<on_window_any_thread<rl_load_dropped_files>>("load_dropped_files", "",
                                               "The paths of the files dropped on the window, as a list (LoadDroppedFiles)."),
    function<on_window<rl_take_screenshot>>("take_screenshot", "path",
                                            "Saves the screen to an image file (TakeScreenshot)."),
    function<any_thread_gated<rl_set_config_flags>>("set_config_flags", "flags",
                                         "Sets ConfigFlags for the next window (SetConfigFlags)."),
    function<rl_set_trace_log_level>("set_trace_log_level", "level",
                                     "Sets the lowest TraceLogLevel raylib prints (SetTraceLogLevel)."),
    function<rl_open_url>("open_url", "url", "Opens an http(s) URL in the system's browser (OpenURL)."),
    function<rl_nothing>("_nothing", ""),
    function<gated<rl_nothing>>("_gated_nothing", ""),
};

bool win_exec(PyObject*) {
    define_type<WindowObject>(window_type, "pelkin.window.window.Window", 0);
    window_type.tp_new = win_new;
    window_type.tp_getset = win_properties;
    window_type.tp_doc = "Window()\n--\n\nraylib's one window; its one instance is `window`.";
    if (!ready_and_bind_type(window_type, "Window", nullptr) ||
        !install_pickle_refusal(window_type, "Window", "a Window cannot be pickled") ||
        !install_methods(window_type, "Window", win_methods))
        return false;
    Ref context = steal(PyCapsule_New(&gl_context, gl_context_capsule, nullptr));
    if (!context || !bind("_gl_context", context.get())) return false;
    the_window = PyObject_CallNoArgs(reinterpret_cast<PyObject*>(&window_type));  // kept for the process
    return the_window != nullptr && bind("window", the_window);
}

const ModuleDef win_module = {
    .short_name = "window",
    .full_name = "pelkin.window.window",
    .type_name = "pelkin.window.window.Window",
    .source_file = __FILE__,
    .builtins = {},
    .exec = win_exec,
    .functions = win_functions,
};

}  // namespace
}  // namespace pelkin::win

PyMODINIT_FUNC PyInit_window() { return pelkin::module_init(pelkin::win::win_module); }
