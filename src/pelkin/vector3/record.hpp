// Vector3 as a field kind of the value records: the one conversion of Vector3's header (a Vector3 or
// a sequence of 3 numbers) and its result conversion, with the pickled form and == of a
// record field.
#pragma once
#include "_frame/value.hpp"
#include "vector3/vector3.hpp"

namespace pelkin {

template <> struct RecordKind<Vector3> {
    static PyObject* to_python(const Vector3& v) { return ToPython<Vector3>::convert(v); }
    static bool from_python(PyObject* o, Vector3& out) { return Converter<Vector3>::convert(o, out); }
    static PyObject* state(const Vector3& v) { return float_record_state(v); }
    static bool equal(const Vector3& a, const Vector3& b) { return float_record_equal(a, b); }
};

inline bool import_vector3() { return import_sibling<Vector3Object, true>("pelkin.vector3.vector3", "Vector3"); }

}  // namespace pelkin
