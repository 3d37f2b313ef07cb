// Vector4 and Quaternion: raylib's Vector4 record (Quaternion is the same record to C),
// as two value types sharing one storage: Quaternion is a subtype of Vector4 whose
// arithmetic is the quaternion's. Shared by the module that defines them and the
// modules that take or give such records.
#pragma once
#include "_frame/value.hpp"
#include <raylib.h>

namespace pelkin {

struct Vector4Table {
    // A new Vector4, or a Quaternion when `quaternion` is not 0.
    PyObject* (*make)(Vector4 value, int quaternion);
    PyTypeObject* quaternion_type;
};

struct Vector4Object {
    PyObject_HEAD
    const Vector4Table* vtab;
    Vector4 data;

    using Record = Vector4;
    static inline PyTypeObject* type = nullptr;
    static inline const Vector4Table* table = nullptr;
    static constexpr FieldDef fields[] = {
        field<&Vector4::x>("x", "The x component."),
        field<&Vector4::y>("y", "The y component."),
        field<&Vector4::z>("z", "The z component."),
        field<&Vector4::w>("w", "The w component (a quaternion's real part)."),
    };
    // Zeros for a Vector4, the identity rotation for a Quaternion.
    static Vector4 initial(PyTypeObject* type) {
        return type == table->quaternion_type ? Vector4{0.0f, 0.0f, 0.0f, 1.0f} : Vector4{};
    }
};
static_assert(sizeof(Vector4Object) == 40, "Vector4's storage layout");

// A Vector4 or Quaternion parameter: either type, or a sequence of 4 numbers.
template <> struct RecordKind<Vector4> {
    static constexpr bool value_record = true;
    static bool from_python(PyObject* o, Vector4& out) {
        return float_record_from(o, out, Vector4Object::type, Vector4Object::table ? Vector4Object::table->quaternion_type : nullptr,
                                 "a Vector4, a Quaternion or a sequence of 4 numbers");
    }
    static PyObject* to_python(const Vector4& v) { return Vector4Object::table->make(v, 0); }
    static PyObject* state(const Vector4& v) { return float_record_state(v); }
    static bool equal(const Vector4& a, const Vector4& b) { return float_record_equal(a, b); }
};

// The same record given back as a Quaternion (a field kind: Transform's rotation).
struct QuaternionKind : RecordKind<Vector4> {
    static PyObject* to_python(const Vector4& v) { return Vector4Object::table->make(v, 1); }
};

inline bool import_vector4() { return import_sibling<Vector4Object, true>("pelkin.vector4.vector4", "Vector4"); }

}  // namespace pelkin
