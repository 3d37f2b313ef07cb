// Rectangle as a field kind of the value records: the one conversion of Rectangle's header
// (a Rectangle or a sequence of 4 numbers) and its result conversion, with the pickled form
// and == of a record field.
#pragma once
#include "_frame/value.hpp"
#include "rectangle/rectangle.hpp"

namespace pelkin {

template <> struct RecordKind<Rectangle> {
    static PyObject* to_python(const Rectangle& r) { return ToPython<Rectangle>::convert(r); }
    static bool from_python(PyObject* o, Rectangle& out) { return Converter<Rectangle>::convert(o, out); }
    static PyObject* state(const Rectangle& r) { return float_record_state(r); }
    static bool equal(const Rectangle& a, const Rectangle& b) { return float_record_equal(a, b); }
};

inline bool import_rectangle() {
    return import_sibling<RectangleObject, true>(rectangle_module_name, "Rectangle");
}

}  // namespace pelkin
