// Vector3 as a record kind: what a function or a value type taking a Vector3 record
// accepts (a Vector3 or a sequence of 3 numbers, an exact tuple read in place) and the
// Vector3 object it gives back. The importing module fills Vector3Object::type and
// ::table (import_sibling<Vector3Object>).
#pragma once
#include "_frame/value.hpp"
#include "vector3/vector3.hpp"

namespace pelkin {

template <> struct RecordKind<Vector3> {
    static PyObject* to_python(const Vector3& v) { return Vector3Object::table->cfrom_floats(v.x, v.y, v.z); }
    static bool from_python(PyObject* o, Vector3& out) {
        return float_record_from(o, out, Vector3Object::type, nullptr, "Vector3 or a sequence of 3 numbers");
    }
    static PyObject* state(const Vector3& v) { return float_record_state(v); }
    static bool equal(const Vector3& a, const Vector3& b) { return float_record_equal(a, b); }
};

inline bool import_vector3() { return import_sibling<Vector3Object, true>("pelkin.vector3.vector3", "Vector3"); }

}  // namespace pelkin
