// Vector2 as a record kind: what a function or a value type taking a Vector2 record
// accepts (a Vector2 or a sequence of 2 numbers, an exact tuple read in place) and the
// Vector2 object it gives back. The importing module fills Vector2Object::type and
// ::table (import_vector2).
#pragma once
#include "_frame/value.hpp"
#include "vector2/vector2.hpp"

namespace pelkin {

template <> struct RecordKind<Vector2> {
    static PyObject* to_python(const Vector2& v) { return Vector2Object::table->new_(v.x, v.y); }
    static bool from_python(PyObject* o, Vector2& out) {
        // Vector2 may be subclassed: a subclass's fields are read through its properties.
        if (Vector2Object::type != nullptr && Py_IS_TYPE(o, Vector2Object::type)) {
            out = reinterpret_cast<Vector2Object*>(o)->data;
            return true;
        }
        if (Vector2Object::type != nullptr && PyObject_TypeCheck(o, Vector2Object::type)) {
            Ref x = steal(PyObject_GetAttrString(o, "x"));
            if (!x || !to_float(x.get(), out.x)) return false;
            Ref y = steal(PyObject_GetAttrString(o, "y"));
            return y && to_float(y.get(), out.y);
        }
        return floats_from_sequence<2>(o, &out.x, "Vector2 or a sequence of 2 numbers");
    }
    static PyObject* state(const Vector2& v) { return float_record_state(v); }
    static bool equal(const Vector2& a, const Vector2& b) { return float_record_equal(a, b); }
};

inline bool import_vector2() { return import_sibling<Vector2Object, true>("pelkin.vector2.vector2", "Vector2"); }

}  // namespace pelkin
