// raylib's log level, quiet by default: a device's open (window.init, audio.init) sets
// WARNING unless the program chose a level itself. The "chosen" flag is one per process:
// the first module that asks publishes its own flag as the capsule
// `pelkin._trace_log_level_chosen` and every later module uses that one. Needs raylib.
#pragma once
#include "ref.hpp"
#include <raylib.h>

namespace pelkin {

// The process's flag, or null (with an exception set) when it cannot be had.
inline bool* trace_log_level_chosen_flag() {
    static bool* flag = nullptr;
    if (flag != nullptr) return flag;
    Ref package = steal(PyImport_ImportModule("pelkin"));
    if (!package) return nullptr;
    constexpr const char* name = "pelkin._trace_log_level_chosen";
    Ref capsule = steal(PyObject_GetAttrString(package.get(), "_trace_log_level_chosen"));
    if (capsule) return flag = static_cast<bool*>(PyCapsule_GetPointer(capsule.get(), name));
    if (!PyErr_ExceptionMatches(PyExc_AttributeError)) return nullptr;
    PyErr_Clear();
    static bool own = false;
    capsule = steal(PyCapsule_New(&own, name, nullptr));
    if (!capsule || PyObject_SetAttrString(package.get(), "_trace_log_level_chosen", capsule.get()) < 0) return nullptr;
    return flag = &own;
}

// For the function that sets the level on the program's behalf.
inline bool note_trace_log_level_chosen() {
    bool* flag = trace_log_level_chosen_flag();
    if (flag != nullptr) *flag = true;
    return flag != nullptr;
}

// WARNING unless the program chose a level. The flag not being available only costs the
// quiet default, never the caller's operation.
inline void quiet_trace_log_by_default() {
    bool* flag = trace_log_level_chosen_flag();
    if (flag == nullptr) PyErr_Clear();
    if (flag == nullptr || !*flag) SetTraceLogLevel(LOG_WARNING);
}

}  // namespace pelkin
