// Vector2: two single-precision components in raylib's Vector2 record. Shared by the
// module that defines the type and the modules that take or return vectors.
#pragma once
#include "_frame/frame.hpp"
#include <raylib.h>

namespace pelkin {

// Slot order is part of the package's binary interface: siblings call by position.
struct Vector2Table {
    PyObject* (*new_)(double x, double y);
};

struct Vector2Object {
    PyObject_HEAD
    const Vector2Table* vtab;
    Vector2 data;

    static inline PyTypeObject* type = nullptr;
    static inline const Vector2Table* table = nullptr;
};
static_assert(sizeof(Vector2Object) == sizeof(PyObject) + sizeof(void*) + 2 * sizeof(float),
              "Vector2's storage layout");

// The components in order, for the frame's record arithmetic and sequence access.
template <> struct Components<::Vector2> {
    static constexpr std::array value{&Vector2::x, &Vector2::y};
};

inline constexpr const char* vector2_module_name = "pelkin.vector2.vector2";

// The one conversion to raylib's Vector2: a Vector2 (or subclass) is read from its
// record, anything else must be a sequence of two numbers.
template <> struct Converter<::Vector2> : RecordConverter {
    static bool convert(PyObject* o, ::Vector2& out) {
        if (!PyTuple_CheckExact(o) && !PyList_CheckExact(o)) {
            if (!loaded_type<Vector2Object>(vector2_module_name, "Vector2")) return false;
            if (Vector2Object::type != nullptr && is_instance<Vector2Object>(o)) {
                out = reinterpret_cast<Vector2Object*>(o)->data;
                return true;
            }
        }
        float xy[2];
        if (!read_record_floats(o, xy, "a Vector2 or a sequence of 2 numbers")) return false;
        out = {xy[0], xy[1]};
        return true;
    }
};

// Arrays of points (`const Vector2* points, int pointCount`): a sequence of Vector2s or
// of pairs, or a buffer of float32 pairs.
template <> struct RecordArrayInfo<::Vector2> {
    static constexpr const char* expected = "a sequence of Vector2 or a float32 buffer of (x, y) pairs";
    using Scalar = float;
};

// A raylib Vector2 result becomes a new Vector2.
template <> struct ToPython<::Vector2> {
    static PyObject* convert(const ::Vector2& v) {
        if (!sibling_ready<Vector2Object>(vector2_module_name, "Vector2")) return nullptr;
        return Vector2Object::table->new_(v.x, v.y);
    }
};

}  // namespace pelkin
