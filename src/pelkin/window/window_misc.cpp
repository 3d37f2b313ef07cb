// Window: screenshots, dropped files, raylib's random generator, its log and URLs.
#include "window/window_internal.hpp"
#include <climits>
#include <cstdlib>
#include <utility>

namespace pelkin::win {

namespace {

// TakeScreenshot writes below raylib's working directory; this goes through the image
// export instead, so the caller's path is used as given. A FIFO or a device is refused:
// opening it to write may block, or write elsewhere.
PyObject* save_screenshot(const Path& path) {
    Image shot = load_image_from_screen();
    bool ok = writable_by_raylib(path.c_str()) && ExportImage(shot, path.c_str());
    UnloadImage(shot);
    if (!ok) {
        PyErr_Format(PyExc_OSError, "could not write the screenshot to '%s'", path.c_str());
        return nullptr;
    }
    Py_RETURN_NONE;
}

}  // namespace

// ---- Python-visible methods

PyObject* win_screenshot(WindowObject*, const Path& path) {
    if (!IsWindowReady()) return no_window();
    return save_screenshot(path);
}

// ---- module functions

void rl_set_random_seed(Bounded<long long, 0, UINT_MAX> seed) { SetRandomSeed(static_cast<unsigned>(seed.value)); }

// raylib draws from max - min + 1 values counted in an int: a wider span overflows.
Converted<int> rl_get_random_value(int min, int max) {
    if (std::llabs(static_cast<long long>(max) - min) >= INT_MAX) {
        PyErr_SetString(PyExc_ValueError, "min and max must be less than 2**31 - 1 apart");
        return {nullptr};
    }
    return {to_python(GetRandomValue(min, max))};
}

PyObject* rl_load_random_sequence(Bounded<long long, 0, max_random_sequence> count, int min, int max) {
    long long span = std::llabs(static_cast<long long>(max) - min);
    if (span >= INT_MAX) {
        PyErr_SetString(PyExc_ValueError, "min and max must be less than 2**31 - 1 apart");
        return nullptr;
    }
    if (count.value > span + 1) {
        PyErr_Format(PyExc_ValueError, "count must be at most the %lld values from min to max, not %lld", span + 1,
                     count.value);
        return nullptr;
    }
    Ref list = steal(PyList_New(count.value));
    if (!list || count.value == 0) return list.release();
    // raylib draws from min up by the span whatever the order: swapped, as GetRandomValue does.
    if (min > max) std::swap(min, max);
    int* values = LoadRandomSequence(static_cast<unsigned>(count.value), min, max);
    if (values == nullptr) return PyErr_NoMemory();
    bool ok = true;
    for (long long i = 0; i < count.value && ok; ++i) {
        PyObject* item = PyLong_FromLong(values[i]);
        ok = item != nullptr;
        if (ok) PyList_SET_ITEM(list.get(), i, item);
    }
    UnloadRandomSequence(values);
    return ok ? list.release() : nullptr;
}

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

PyObject* rl_take_screenshot(const Path& path) { return save_screenshot(path); }

void rl_set_trace_log_level(int level) { SetTraceLogLevel(level); }

// OpenURL hands the text to a shell command (xdg-open); it refuses a quote, but a URL
// that starts like an option or names a local file still changes what that command
// does. Only http and https URLs of printable ASCII without quotes are passed on.
PyObject* rl_open_url(Str url) {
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

}  // namespace pelkin::win
