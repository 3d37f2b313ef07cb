// Gestures: raylib's gesture detection (rgestures), as a module of functions. raylib
// feeds it from touch events, and on the desktop from the mouse buttons and motion, at
// each poll of input events (the end of a frame); every call goes behind the graphics gate.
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

constexpr FunctionDef ges_functions[] = {
    function<any_thread_gated<ges_set_gestures_enabled>>("set_gestures_enabled", "flags",
                                       "Chooses the gestures to detect, an or-ed set of Gesture flags (SetGesturesEnabled)."),
    function<any_thread_gated<ges_is_gesture_detected>>("is_gesture_detected", "gesture",
                                      "Whether the enabled gesture being detected is `gesture` (IsGestureDetected)."),
    function<any_thread_gated<ges_ask<GetGestureDetected>>>("get_gesture_detected", "", "The enabled gesture being detected, 0 for none (GetGestureDetected)."),
    function<any_thread_gated<ges_ask<GetGestureHoldDuration>>>("get_gesture_hold_duration", "", "Seconds the current hold has lasted (GetGestureHoldDuration)."),
    function<any_thread_gated<ges_ask<GetGestureDragVector>>>("get_gesture_drag_vector", "",
                                            "The drag's movement in fractions of the screen (GetGestureDragVector)."),
    function<any_thread_gated<ges_ask<GetGestureDragAngle>>>("get_gesture_drag_angle", "",
                                           "The last swipe's angle in degrees, counter-clockwise from the right (GetGestureDragAngle)."),
    function<any_thread_gated<ges_ask<GetGesturePinchVector>>>("get_gesture_pinch_vector", "",
                                             "The vector between the two points of a pinch (GetGesturePinchVector)."),
    function<any_thread_gated<ges_ask<GetGesturePinchAngle>>>("get_gesture_pinch_angle", "", "The pinch's angle in degrees (GetGesturePinchAngle)."),
};

const ModuleDef ges_module = {
    .short_name = "gestures",
    .full_name = "pelkin.gestures.gestures",
    .source_file = __FILE__,
    .functions = ges_functions,
};

}  // namespace
}  // namespace pelkin

PyMODINIT_FUNC PyInit_gestures() { return pelkin::module_init(pelkin::ges_module); }
