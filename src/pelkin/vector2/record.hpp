// Vector2 as a field kind of the value records: the one conversion of Vector2's header (a Vector2 or
// a sequence of 2 numbers) and its result conversion, with the pickled form and == of a
// record field.
#pragma once
#include "_frame/value.hpp"
#include "vector2/vector2.hpp"

namespace pelkin {

template <> struct RecordKind<Vector2> {
    static PyObject* to_python(const Vector2& v) { return ToPython<Vector2>::convert(v); }
    static bool from_python(PyObject* o, Vector2& out) { return Converter<Vector2>::convert(o, out); }
    static PyObject* state(const Vector2& v) { return float_record_state(v); }
    static bool equal(const Vector2& a, const Vector2& b) { return float_record_equal(a, b); }
};

inline bool import_vector2() { return import_sibling<Vector2Object, true>("pelkin.vector2.vector2", "Vector2"); }

}  // namespace pelkin
