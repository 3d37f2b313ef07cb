// Window: the X11 connection kept for the process, and the clipboard read over it.
#include "window/window_internal.hpp"
#include "image/image.hpp"
#include <chrono>
#include <climits>
#include <dlfcn.h>
#include <thread>

namespace pelkin::win {

namespace {

void* x11 = nullptr;       // libX11, loaded on first use
void* x_display = nullptr; // the connection kept for the process (display_answers)

template <class F>
F x11_function(const char* name) {
    if (x11 == nullptr) x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
    return x11 ? reinterpret_cast<F>(dlsym(x11, name)) : nullptr;
}

}  // namespace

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

namespace {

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

}  // namespace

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

// ---- module functions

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

}  // namespace pelkin::win
