// Window: the monitors, numbered from 0 as raylib counts them.
#include "window/window_internal.hpp"
#include <cstring>

namespace pelkin::win {

namespace {

// Sets a ValueError naming the index and the connected count, for example "monitor 3 does not
// exist (2 connected)", and returns nullptr so a caller can pass it straight back.
[[gnu::cold]] PyObject* no_such_monitor(int monitor, int count) {
    PyErr_Format(PyExc_ValueError, "monitor %d does not exist (%d connected)", monitor, count);
    return nullptr;
}

}  // namespace

// The count is read anew on each call. A valid index runs from 0 to count - 1, so with no monitor
// connected every index fails. On false a Python error is already set, and callers return nullptr.
bool monitor_exists(int monitor) {
    int count = GetMonitorCount();
    if (monitor >= 0 && monitor < count) return true;
    no_such_monitor(monitor, count);
    return false;
}

// ---- module functions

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
    // A null name becomes an empty string, and bytes that are not valid UTF-8 are replaced rather
    // than raising.
    return PyUnicode_DecodeUTF8(name ? name : "", name ? static_cast<Py_ssize_t>(strlen(name)) : 0, "replace");
}

// The instances the declaration table names.
template PyObject* rl_monitor_number<GetMonitorWidth>(int);
template PyObject* rl_monitor_number<GetMonitorHeight>(int);
template PyObject* rl_monitor_number<GetMonitorPhysicalWidth>(int);
template PyObject* rl_monitor_number<GetMonitorPhysicalHeight>(int);
template PyObject* rl_monitor_number<GetMonitorRefreshRate>(int);

}  // namespace pelkin::win
