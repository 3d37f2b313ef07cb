// Touch: raylib's touch points as one device object. The object holds nothing; every
// query asks raylib at the call, behind the graphics gate. raylib's desktop platform has
// no touch screen: point 0 follows the mouse, and the point count stays 0.
#include "vector2/vector2.hpp"

namespace pelkin {
namespace {

constexpr int max_touch_points = 8;  // MAX_TOUCH_POINTS in rcore.c

struct TouchObject {
    PyObject_HEAD

    static inline PyTypeObject* type = nullptr;
};

PyTypeObject touch_type{};

// raylib checks a point index against the upper bound of its table only; a negative
// index is moved to the bound, where raylib answers as for any point beyond it.
constexpr int past_negative(int index) { return index < 0 ? max_touch_points : index; }

// ---- Python-visible methods

Vector2 tch_position(TouchObject*, int index) { return GetTouchPosition(past_negative(index)); }

int tch_point_id(TouchObject*, int index) { return GetTouchPointId(past_negative(index)); }

constexpr FunctionDef tch_methods[] = {
    method<any_thread_gated<tch_position>>("position", "index", Doc{"The position of a touch point, (-1, -1) beyond raylib's points (GetTouchPosition)."}),
    method<any_thread_gated<tch_point_id>>("point_id", "index", Doc{"The identifier of a touch point, -1 beyond raylib's points (GetTouchPointId)."}),
};

// ---- properties

template <int (*Read)()>
int tch_ask(TouchObject*) {
    return Read();
}

PyGetSetDef tch_properties[] = {
    property<any_thread_gated<tch_ask<GetTouchX>>>("x", "The x position of touch point 0 (GetTouchX)."),
    property<any_thread_gated<tch_ask<GetTouchY>>>("y", "The y position of touch point 0 (GetTouchY)."),
    property<any_thread_gated<tch_ask<GetTouchPointCount>>>("point_count", "The number of touch points (GetTouchPointCount)."),
    {},
};

// ---- module initialisation

// The one touch object is made here.
bool tch_exec(PyObject*) {
    return define_singleton<TouchObject>(touch_type, {
        .full_name = "pelkin.touch.touch.Touch",
        .class_name = "Touch",
        .doc = "raylib's touch points; the one instance is `touch`.",
        .properties = tch_properties,
        .methods = tch_methods,
        .instance_name = "touch",
        .pickle_refusal = "the touch object cannot be pickled",
    });
}

const ModuleDef tch_module = {
    .short_name = "touch",
    .full_name = "pelkin.touch.touch",
    .type_name = "pelkin.touch.touch.Touch",
    .source_file = __FILE__,
    .builtins = {},
    .exec = tch_exec,
};

}  // namespace
}  // namespace pelkin

PyMODINIT_FUNC PyInit_touch() { return pelkin::module_init(pelkin::tch_module); }
