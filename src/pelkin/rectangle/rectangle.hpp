// Rectangle: raylib's Rectangle record (x, y, width, height, single precision) as a
// mutable value. Shared by the module that defines the type and the modules that take
// or return rectangles.
#pragma once
#include "_frame/frame.hpp"
#include <raylib.h>

namespace pelkin {

// Slot order is part of the package's binary interface: siblings call by position.
struct RectangleTable {
    PyObject* (*new_)(::Rectangle rec);
};

struct RectangleObject {
    PyObject_HEAD
    const RectangleTable* vtab;
    Rectangle data;

    static inline PyTypeObject* type = nullptr;
    static inline const RectangleTable* table = nullptr;
};
static_assert(sizeof(RectangleObject) == sizeof(PyObject) + sizeof(void*) + 4 * sizeof(float),
              "Rectangle's storage layout");

// The components in order, for the frame's record arithmetic and sequence access.
template <> struct Components<::Rectangle> {
    static constexpr std::array value{&Rectangle::x, &Rectangle::y, &Rectangle::width, &Rectangle::height};
};

inline constexpr const char* rectangle_module_name = "pelkin.rectangle.rectangle";

// The one conversion to raylib's Rectangle: a Rectangle (or subclass) is read from its
// record, anything else must be a sequence of four numbers (x, y, width, height).
template <> struct Converter<::Rectangle> : RecordConverter {
    static bool convert(PyObject* o, ::Rectangle& out) {
        if (!PyTuple_CheckExact(o) && !PyList_CheckExact(o)) {
            if (!loaded_type<RectangleObject>(rectangle_module_name, "Rectangle")) return false;
            if (RectangleObject::type != nullptr && is_instance<RectangleObject>(o)) {
                out = reinterpret_cast<RectangleObject*>(o)->data;
                return true;
            }
        }
        float v[4];
        if (!read_record_floats(o, v, "a Rectangle or a sequence of 4 numbers")) return false;
        out = {v[0], v[1], v[2], v[3]};
        return true;
    }
};

// A raylib Rectangle result becomes a new Rectangle.
template <> struct ToPython<::Rectangle> {
    static PyObject* convert(const ::Rectangle& r) {
        if (!sibling_ready<RectangleObject>(rectangle_module_name, "Rectangle")) return nullptr;
        return RectangleObject::table->new_(r);
    }
};

}  // namespace pelkin
