// Window: raylib's one window, its drawing loop, frame timing, monitors, clipboard and
// cursor. There is one Window object, `window`; raylib's window functions are its
// methods and properties, the rest of raylib's core functions are module functions.
// raylib's platform layer dereferences its window in most of these, so each call that
// needs one first asks whether one is open, and every call into the window, graphics or
// input state goes through the graphics gate (end_drawing waits for the next frame
// without the interpreter lock, holding the gate).
#include "_frame/frame.hpp"
#include "color/color.hpp"
#include "image/image.hpp"
#include "texture/texture.hpp"
#include "vector2/vector2.hpp"
#include "window/window.hpp"
#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <unistd.h>
#include <thread>
#include <vector>

namespace pelkin {
namespace {

struct WindowObject {
    PyObject_HEAD

    static inline PyTypeObject* type = nullptr;
};

PyTypeObject window_type{};
PyObject* the_window = nullptr;  // the one Window object, made at module initialisation
unsigned sessions_opened = 0;
unsigned gl_context = 0;         // published through the _gl_context capsule
int target_fps = 0;              // remembered: raylib has no getter
int exit_key = KEY_ESCAPE;       // raylib's default, restored by every InitWindow
PyObject* window_title = nullptr;  // raylib keeps a pointer to the title it was given

// raylib waits forever to map a window with a zero side, and drawing or a screenshot
// of a window beyond the graphics device's limits overflows its size arithmetic.
constexpr int max_window_side = 16384;
// raylib's X11 layer copies an icon into 8 bytes per pixel (2 GiB for the largest image
// side); icons are kept to sizes a window manager can use.
constexpr int max_icon_side = 4096;

// ---- errors

[[gnu::cold]] PyObject* no_window() {
    no_window_error();
    return nullptr;
}

[[gnu::cold]] PyObject* side_error(const char* what, int low, int high) {
    PyErr_Format(PyExc_ValueError, "%s must be between %d and %d", what, low, high);
    return nullptr;
}

[[gnu::cold]] PyObject* no_such_monitor(int monitor, int count) {
    PyErr_Format(PyExc_ValueError, "monitor %d does not exist (%d connected)", monitor, count);
    return nullptr;
}

// ---- record helpers

// Runs a call that may wait (for the next frame, events, a timer) without the interpreter
// lock. A call into raylib's window state holds the gate meanwhile, so no other thread
// reaches that state.
template <class F>
void without_interpreter_lock(F wait) {
    Py_BEGIN_ALLOW_THREADS
    wait();
    Py_END_ALLOW_THREADS
}

void* x11 = nullptr;       // libX11, loaded on first use
void* x_display = nullptr; // the connection kept for the process (display_answers)

template <class F>
F x11_function(const char* name) {
    if (x11 == nullptr) x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
    return x11 ? reinterpret_cast<F>(dlsym(x11, name)) : nullptr;
}

// raylib's X11 platform dereferences a display it could not open. And once the last X
// connection of the process has closed with a window, the next window's connection fails
// now and then; the first connection that answers is therefore kept for the process.
bool display_answers() {
    if (x_display != nullptr) return true;
    auto open_display = x11_function<void* (*)(const char*)>("XOpenDisplay");
    if (open_display == nullptr) return true;
    for (int attempt = 0; attempt < 50; ++attempt) {
        if ((x_display = open_display(nullptr)) != nullptr) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// ---- clipboard text, read over the kept connection
//
// raylib 6.0's GetClipboardText (RGFW) returns an unterminated copy of text this process
// owns and writes a byte past its buffer for text another client owns; the package reads
// the selection itself instead. Text this process set is answered from memory, since
// raylib's own window answers selection requests only while it polls events.

using XAtom = unsigned long;
using XWindow = unsigned long;
struct XSelectionNotify {  // Xlib's XSelectionEvent, inside the 24-long XEvent union
    int type;
    unsigned long serial;
    int send_event;
    void* display;
    XWindow requestor;
    XAtom selection, target, property;
    unsigned long time;
};
union XEventRecord {
    XSelectionNotify selection;
    long pad[24];
};
constexpr int x_selection_notify = 31;

PyObject* clipboard_text_set = nullptr;  // the text this process put on the clipboard
XWindow clipboard_owner_set = 0;         // raylib's window that owns it since

XAtom x_atom(const char* name) {
    static auto intern = x11_function<XAtom (*)(void*, const char*, int)>("XInternAtom");
    return intern ? intern(x_display, name, 0) : 0;
}

XWindow clipboard_owner() {
    static auto owner = x11_function<XWindow (*)(void*, XAtom)>("XGetSelectionOwner");
    return owner && x_display ? owner(x_display, x_atom("CLIPBOARD")) : 0;
}

// Asks the owner for UTF-8 text and waits up to half a second for its answer.
PyObject* read_foreign_clipboard() {
    static auto root = x11_function<XWindow (*)(void*)>("XDefaultRootWindow");
    static auto create = x11_function<XWindow (*)(void*, XWindow, int, int, unsigned, unsigned, unsigned,
                                                  unsigned long, unsigned long)>("XCreateSimpleWindow");
    static auto convert = x11_function<int (*)(void*, XAtom, XAtom, XAtom, XWindow, unsigned long)>("XConvertSelection");
    static auto flush = x11_function<int (*)(void*)>("XFlush");
    static auto check = x11_function<int (*)(void*, XWindow, int, XEventRecord*)>("XCheckTypedWindowEvent");
    static auto get_property = x11_function<int (*)(void*, XWindow, XAtom, long, long, int, XAtom, XAtom*, int*,
                                                    unsigned long*, unsigned long*, unsigned char**)>("XGetWindowProperty");
    static auto x_free = x11_function<int (*)(void*)>("XFree");
    static XWindow requestor = 0;
    if (!root || !create || !convert || !flush || !check || !get_property || !x_free) Py_RETURN_NONE;
    if (requestor == 0) requestor = create(x_display, root(x_display), 0, 0, 1, 1, 0, 0, 0);
    XAtom utf8 = x_atom("UTF8_STRING"), property = x_atom("PELKIN_CLIPBOARD");
    convert(x_display, x_atom("CLIPBOARD"), utf8, property, requestor, 0);
    flush(x_display);
    XEventRecord event{};
    bool answered = false;
    for (int attempt = 0; attempt < 100 && !answered; ++attempt) {
        answered = check(x_display, requestor, x_selection_notify, &event) != 0;
        if (!answered) without_interpreter_lock([] { std::this_thread::sleep_for(std::chrono::milliseconds(5)); });
    }
    if (!answered || event.selection.property == 0) Py_RETURN_NONE;
    XAtom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // Deleting the property as it is read keeps the next answer apart from this one.
    get_property(x_display, requestor, property, 0, LONG_MAX / 4, 1, 0, &type, &format, &count, &after, &data);
    // raylib offers its text with the terminating NUL.
    if (data != nullptr && count > 0 && data[count - 1] == 0) --count;
    PyObject* text = type == utf8 && format == 8 && data != nullptr
                         ? PyUnicode_DecodeUTF8(reinterpret_cast<char*>(data), static_cast<Py_ssize_t>(count), "replace")
                         : Py_NewRef(Py_None);
    if (data != nullptr) x_free(data);
    return text;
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

// A file name given as str or os.PathLike, encoded for raylib.
Ref encode_path(PyObject* name) {
    Ref path = steal(PyOS_FSPath(name));
    if (!path) return {};
    if (!PyUnicode_Check(path.get())) {
        PyErr_Format(PyExc_TypeError, "file name must be str or os.PathLike of str, not %.200s",
                     Py_TYPE(path.get())->tp_name);
        return {};
    }
    return encode_text(path.get());
}

bool valid_flags(long long flags, unsigned& out) {
    if (flags < 0 || flags > UINT_MAX) {
        PyErr_SetString(PyExc_ValueError, "flags must be between 0 and 2**32 - 1");
        return false;
    }
    out = static_cast<unsigned>(flags);
    return true;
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

bool texture_type_ready() {
    if (TextureObject::type == nullptr)
        TextureObject::type = import_type("pelkin.texture.texture", "Texture", sizeof(TextureObject), nullptr);
    return TextureObject::type != nullptr;
}

bool monitor_exists(int monitor) {
    int count = GetMonitorCount();
    if (monitor >= 0 && monitor < count) return true;
    no_such_monitor(monitor, count);
    return false;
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
    if (title.obj == Py_None) return argument_type_error("str", title.obj), nullptr;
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

// TakeScreenshot writes below raylib's working directory; this goes through the image
// export instead, so the caller's path is used as given. A FIFO or a device is refused:
// opening it to write may block, or write elsewhere.
PyObject* save_screenshot(PyObject* file_name, const char* encoded) {
    Image shot = load_image_from_screen();
    bool ok = writable_by_raylib(encoded) && ExportImage(shot, encoded);
    UnloadImage(shot);
    if (!ok) {
        PyErr_Format(PyExc_OSError, "could not write the screenshot to %R", file_name);
        return nullptr;
    }
    Py_RETURN_NONE;
}

PyObject* win_screenshot(WindowObject*, Str file_name) {
    if (file_name.obj == Py_None) return argument_type_error("str", file_name.obj), nullptr;
    if (!IsWindowReady()) return no_window();
    Ref encoded = encode_file_name(file_name.obj);
    if (!encoded) return nullptr;
    return save_screenshot(file_name.obj, PyBytes_AS_STRING(encoded.get()));
}

PyObject* win_is_state(WindowObject*, long long flag) {
    unsigned f;
    if (!valid_flags(flag, f)) return nullptr;
    return to_python(IsWindowState(f));
}

template <void (*Apply)(unsigned)>
Status win_apply_state(WindowObject*, long long flags) {
    unsigned f;
    if (!valid_flags(flags, f)) return Status::error;
    Apply(f);
    return Status::ok;
}

template <void (*Call)()>
void win_call(WindowObject*) { Call(); }

Status win_set_icon(WindowObject*, Object image) {
    if (!image_type_ready()) return Status::error;
    if (!is_instance<ImageObject>(image.obj)) return argument_type_error("Image", image.obj), Status::error;
    const Image& raw = reinterpret_cast<ImageObject*>(image.obj)->_raw;
    if (raw.width > max_icon_side || raw.height > max_icon_side)
        return side_error("an icon's width and height", 1, max_icon_side), Status::error;
    // raylib skips, with a warning, an icon that is not 8-bit RGBA (an unloaded image too).
    if (raw.data != nullptr) SetWindowIcon(raw);
    return Status::ok;
}

// The images stay referenced by the snapshot of the sequence until raylib has copied them.
Status win_set_icons(WindowObject*, Object images) {
    if (!image_type_ready()) return Status::error;
    Ref items = steal(PySequence_Fast(images.obj, "icons must be a sequence of Image objects"));
    if (!items) return Status::error;
    std::vector<Image> records;
    Py_ssize_t n = PySequence_Fast_GET_SIZE(items.get());
    for (Py_ssize_t i = 0; i < n; ++i) {
        PyObject* item = PySequence_Fast_GET_ITEM(items.get(), i);
        if (!is_instance<ImageObject>(item)) return argument_type_error("Image", item), Status::error;
        const Image& raw = reinterpret_cast<ImageObject*>(item)->_raw;
        if (raw.width > max_icon_side || raw.height > max_icon_side)
            return side_error("an icon's width and height", 1, max_icon_side), Status::error;
        if (raw.data != nullptr) records.push_back(raw);
    }
    SetWindowIcons(records.data(), static_cast<int>(records.size()));
    return Status::ok;
}

Status win_set_title(WindowObject*, Str title) {
    if (title.obj == Py_None) return argument_type_error("str", title.obj), Status::error;
    Ref encoded = encode_text(title.obj);
    if (!encoded) return Status::error;
    SetWindowTitle(PyBytes_AS_STRING(encoded.get()));
    replace_field(window_title, encoded.release());
    return Status::ok;
}

void win_set_position(WindowObject*, int x, int y) { SetWindowPosition(x, y); }

template <void (*Apply)(int, int), int Low>
Status win_set_size(WindowObject*, int width, int height) {
    if (width < Low || width > max_window_side || height < Low || height > max_window_side)
        return side_error("width and height", Low, max_window_side), Status::error;
    Apply(width, height);
    return Status::ok;
}

Status win_set_opacity(WindowObject*, float opacity) {
    if (std::isnan(opacity)) {
        PyErr_SetString(PyExc_ValueError, "opacity must be a number between 0.0 and 1.0");
        return Status::error;
    }
    SetWindowOpacity(std::clamp(opacity, 0.0f, 1.0f));
    return Status::ok;
}

// ---- module functions

PyObject* rl_begin_drawing() { return win_begin_drawing(); }
PyObject* rl_end_drawing() { return win_end_drawing(); }
PyObject* rl_clear_background(Color color) { return win_clear(color); }

void rl_set_target_fps(int fps) {
    target_fps = fps;
    SetTargetFPS(fps);
}

void rl_set_random_seed(Bounded<long long, 0, UINT_MAX> seed) { SetRandomSeed(static_cast<unsigned>(seed.value)); }

// raylib draws from max - min + 1 values counted in an int: a wider span overflows.
Converted<int> rl_get_random_value(int min, int max) {
    if (std::llabs(static_cast<long long>(max) - min) >= INT_MAX) {
        PyErr_SetString(PyExc_ValueError, "min and max must be less than 2**31 - 1 apart");
        return {nullptr};
    }
    return {to_python(GetRandomValue(min, max))};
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

bool rl_is_file_dropped() { return IsFileDropped(); }

// The names are copied out and raylib's list is released at once (UnloadDroppedFiles).
PyObject* rl_load_dropped_files() {
    FilePathList files = LoadDroppedFiles();
    Ref names = steal(PyList_New(0));
    for (unsigned i = 0; names && i < files.count; ++i) {
        Ref name = steal(PyUnicode_DecodeFSDefault(files.paths[i]));
        if (!name || PyList_Append(names.get(), name.get()) < 0) names = Ref();
    }
    UnloadDroppedFiles(files);
    return names.release();
}

PyObject* rl_take_screenshot(Object file_name) {
    Ref encoded = encode_path(file_name.obj);
    if (!encoded) return nullptr;
    return save_screenshot(file_name.obj, PyBytes_AS_STRING(encoded.get()));
}

Status rl_set_config_flags(long long flags) {
    unsigned f;
    if (!valid_flags(flags, f)) return Status::error;
    SetConfigFlags(f);
    return Status::ok;
}

void rl_set_trace_log_level(int level) { SetTraceLogLevel(level); }

// OpenURL hands the text to a shell command (xdg-open); it refuses a quote, but a URL
// that starts like an option or names a local file still changes what that command
// does. Only http and https URLs of printable ASCII without quotes are passed on.
PyObject* rl_open_url(Str url) {
    if (url.obj == Py_None) return argument_type_error("str", url.obj), nullptr;
    Ref encoded = encode_text(url.obj);
    if (!encoded) return nullptr;
    const char* text = PyBytes_AS_STRING(encoded.get());
    bool web = PyOS_strnicmp(text, "http://", 7) == 0 || PyOS_strnicmp(text, "https://", 8) == 0;
    for (const char* p = text; web && *p; ++p) web = *p > ' ' && *p < 0x7f && *p != '\'' && *p != '"' && *p != '\\';
    if (!web) {
        PyErr_SetString(PyExc_ValueError, "only http:// and https:// URLs of printable characters without quotes are opened");
        return nullptr;
    }
    without_interpreter_lock([text] { OpenURL(text); });
    Py_RETURN_NONE;
}

template <auto Read>
auto rl_ask() { return Read(); }

PyObject* rl_get_monitor_count() { return to_python(GetMonitorCount()); }

template <int (*Read)(int)>
PyObject* rl_monitor_number(int monitor) {
    if (!monitor_exists(monitor)) return nullptr;
    return to_python(Read(monitor));
}

PyObject* rl_get_monitor_position(int monitor) {
    if (!monitor_exists(monitor)) return nullptr;
    return new_vector2(GetMonitorPosition(monitor));
}

PyObject* rl_get_monitor_name(int monitor) {
    if (!monitor_exists(monitor)) return nullptr;
    const char* name = GetMonitorName(monitor);
    return PyUnicode_DecodeUTF8(name ? name : "", name ? static_cast<Py_ssize_t>(strlen(name)) : 0, "replace");
}

Status rl_set_clipboard_text(Str text) {
    if (text.obj == Py_None) return argument_type_error("str", text.obj), Status::error;
    Ref encoded = encode_text(text.obj);
    if (!encoded) return Status::error;
    SetClipboardText(PyBytes_AS_STRING(encoded.get()));
    replace_field(clipboard_text_set, Py_NewRef(text.obj));
    clipboard_owner_set = clipboard_owner();
    return Status::ok;
}

PyObject* rl_get_clipboard_text() {
    XWindow owner = clipboard_owner();
    if (owner == 0) Py_RETURN_NONE;
    if (owner == clipboard_owner_set && clipboard_text_set != nullptr) return Py_NewRef(clipboard_text_set);
    return read_foreign_clipboard();
}

PyObject* rl_get_clipboard_image() {
    if (!image_type_ready()) return nullptr;
    return ImageObject::table->new_(GetClipboardImage());
}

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
    method<gated<win_screenshot>>("screenshot", "file_name",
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
    function<on_window<rl_take_screenshot>>("take_screenshot", "file_name",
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
}  // namespace pelkin

PyMODINIT_FUNC PyInit_window() { return pelkin::module_init(pelkin::win_module); }
