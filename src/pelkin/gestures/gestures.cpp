// Gestures: raylib's gesture detection (rgestures), as module functions. raylib feeds it
// from touch events, and on the desktop from the mouse's left button and motion, at each
// poll of input events (the end of a frame).
#include "vector2/vector2.hpp"
#include <climits>

namespace pelkin {
namespace {

// Gesture sets are C unsigned ints; a Python int outside their range is refused rather
// than wrapped.
[[gnu::cold]] PyObject* flags_out_of_range(const char* function, const char* parameter) {
    PyErr_Format(PyExc_OverflowError, "%s() argument '%s' must be between 0 and %u", function, parameter, UINT_MAX);
    return nullptr;
}

constexpr bool fits_unsigned(long long value) { return value >= 0 && value <= UINT_MAX; }

PyObject* ges_set_gestures_enabled(long long flags) {
    if (!fits_unsigned(flags)) return flags_out_of_range("set_gestures_enabled", "flags");
    SetGesturesEnabled(static_cast<unsigned>(flags));
    Py_RETURN_NONE;
}

PyObject* ges_is_gesture_detected(long long gesture) {
    if (!fits_unsigned(gesture)) return flags_out_of_range("is_gesture_detected", "gesture");
    return to_python(IsGestureDetected(static_cast<unsigned>(gesture)));
}

template <auto Read>
auto ges_ask() {
    return Read();
}

template <Vector2 (*Read)()>
PyObject* ges_ask_vector() {
    Vector2 v = Read();
    return Vector2Object::table->new_(v.x, v.y);
}

constexpr FunctionDef ges_functions[] = {
    function<ges_set_gestures_enabled>("set_gestures_enabled", "flags"),
    function<ges_is_gesture_detected>("is_gesture_detected", "gesture"),
    function<ges_ask<GetGestureDetected>>("get_gesture_detected", ""),
    function<ges_ask<GetGestureHoldDuration>>("get_gesture_hold_duration", ""),
    function<ges_ask_vector<GetGestureDragVector>>("get_gesture_drag_vector", ""),
    function<ges_ask<GetGestureDragAngle>>("get_gesture_drag_angle", ""),
    function<ges_ask_vector<GetGesturePinchVector>>("get_gesture_pinch_vector", ""),
    function<ges_ask<GetGesturePinchAngle>>("get_gesture_pinch_angle", ""),
};

bool ges_exec(PyObject*) {
    return import_sibling<Vector2Object>("pelkin.vector2.vector2", "Vector2") &&
           install_module_functions(ges_functions);
}

const ModuleDef ges_module = {
    .short_name = "gestures",
    .full_name = "pelkin.gestures.gestures",
    .type_name = "pelkin.gestures.gestures",
    .source_file = __FILE__,
    .builtins = {},
    .exec = ges_exec,
};

}  // namespace
}  // namespace pelkin

PyMODINIT_FUNC PyInit_gestures() { return pelkin::module_init(pelkin::ges_module); }
