// Vector4 and Quaternion: four single-precision floats in raylib's Vector4 record.
// Quaternion is a subtype sharing the storage; where raymath's quaternion function
// differs from its Vector4 function (product, inverse, normalisation, interpolation)
// the Quaternion type has its own method. All arithmetic is raymath's own inline code,
// so results are those a C program gets.
#include "vector4/vector4.hpp"
#include "matrix/matrix.hpp"
#include "vector3/record.hpp"
#include <raymath.h>

namespace pelkin {
namespace {

// Both type objects are filled by v4_exec. Quaternion is given vector4_type as its base.
PyTypeObject vector4_type{};
PyTypeObject quaternion_type{};
// Shared with siblings through Vector4Object::table: make and quaternion_type.
Vector4Table vector4_table{};

// ---- record helpers ------------------------------------------------------------------------

// Division by a number: each component by it, as Vector4Divide does by a vector.
Vector4 vector4_divide_value(Vector4 v, float value) { return Vector4Divide(v, Vector4{value, value, value, value}); }
// Number-first forms for operations that commute: 2 * v is v scaled by 2, and 2 + v is v + 2.
Vector4 vector4_scale_reflected(float value, Vector4 v) { return Vector4Scale(v, value); }
Vector4 vector4_add_reflected(float value, Vector4 v) { return Vector4AddValue(v, value); }

// ---- objects ------------------------------------------------------------------------------------

bool v4_check(PyObject* o) { return Py_IS_TYPE(o, &vector4_type) || Py_IS_TYPE(o, &quaternion_type); }
// The same storage serves both types, so this reads either one.
Vector4& v4_data(PyObject* o) { return reinterpret_cast<Vector4Object*>(o)->data; }

// The flag picks the type. Siblings create both kinds through vector4_table.make.
PyObject* v4_make(Vector4 value, int quaternion) {
    return value_make<Vector4Object>(value, quaternion ? &quaternion_type : &vector4_type);
}
// A result of the receiver's own type.
PyObject* v4_like(PyObject* self, Vector4 value) { return value_make<Vector4Object>(value, Py_TYPE(self)); }
// Always a Quaternion, whatever the receiver.
PyObject* q_make(Vector4 value) { return value_make<Vector4Object>(value, &quaternion_type); }

// A number operand: an int or float (subclasses included), narrowed to single precision.
// Anything else leaves the operation to the other operand.
enum class Scalar { yes, no, error };
// An exact float takes the fast path. Other int and float instances, subclasses included, go
// through to_float, and a failed conversion is reported as an error rather than NotImplemented.
Scalar scalar_of(PyObject* o, float& out) {
    if (PyFloat_CheckExact(o)) [[likely]] {
        out = narrow_to_float(PyFloat_AS_DOUBLE(o));
        return Scalar::yes;
    }
    if (!PyLong_Check(o) && !PyFloat_Check(o)) return Scalar::no;
    return to_float(o, out) ? Scalar::yes : Scalar::error;
}

// ---- number slots ----------------------------------------------------------------------------------
// The left operand's type decides the result's; a number on the left is accepted where
// the operation commutes.

template <Vector4 (*Both)(Vector4, Vector4), Vector4 (*WithValue)(Vector4, float),
          Vector4 (*ValueFirst)(float, Vector4) = nullptr>
PyObject* v4_nb(PyObject* a, PyObject* b) {
    // When a is a vector, b may be a vector of either type or a number. Anything else returns
    // NotImplemented so Python can try b's reflected slot.
    float value;
    if (v4_check(a)) [[likely]] {
        if (v4_check(b)) return v4_like(a, Both(v4_data(a), v4_data(b)));
        switch (scalar_of(b, value)) {
            case Scalar::yes: return v4_like(a, WithValue(v4_data(a), value));
            case Scalar::error: return nullptr;
            case Scalar::no: Py_RETURN_NOTIMPLEMENTED;
        }
    }
    // Reached when the number is on the left, as in 2 * v: the vector is then b, and b's type sets
    // the result's type.
    if constexpr (ValueFirst != nullptr) {
        switch (scalar_of(a, value)) {
            case Scalar::yes: return v4_like(b, ValueFirst(value, v4_data(b)));
            case Scalar::error: return nullptr;
            case Scalar::no: break;
        }
    }
    // Subtraction and division have no ValueFirst, so 2 - v and 2 / v end here and Python raises
    // TypeError.
    Py_RETURN_NOTIMPLEMENTED;
}

// Quaternion * quaternion is the Hamilton product, quaternion * Vector3 rotates the vector.
PyObject* q_nb_multiply(PyObject* a, PyObject* b) {
    // The left operand must be exactly a Quaternion. A Vector4 on the left, or any number, falls
    // through to the component-wise rules below.
    if (Py_IS_TYPE(a, &quaternion_type)) {
        // Also accepts a plain Vector4 on the right, treating its x, y, z, w as a quaternion.
        if (v4_check(b)) return q_make(QuaternionMultiply(v4_data(a), v4_data(b)));
        // Vector3Object::type has been set by import_vector3 in v4_exec. The rotated vector is
        // returned as a new Vector3.
        if (Py_IS_TYPE(b, Vector3Object::type))
            return RecordKind<Vector3>::to_python(
                Vector3RotateByQuaternion(reinterpret_cast<Vector3Object*>(b)->data, v4_data(a)));
    }
    // Any other operand keeps the Vector4 behaviour: quaternion * number scales with
    // QuaternionScale, and number * quaternion uses vector4_scale_reflected.
    return v4_nb<Vector4Multiply, QuaternionScale, vector4_scale_reflected>(a, b);
}

// Keeps the receiver's type, so negating a Quaternion gives a Quaternion.
PyObject* v4_nb_negative(PyObject* self) { return v4_like(self, Vector4Negate(v4_data(self))); }

// No floor division, in-place or reflected slots are set. In-place operators therefore fall back
// to the binary ones and build new objects.
PyNumberMethods v4_number = [] {
    PyNumberMethods n{};
    n.nb_add = v4_nb<Vector4Add, Vector4AddValue, vector4_add_reflected>;
    n.nb_subtract = v4_nb<Vector4Subtract, Vector4SubtractValue>;
    n.nb_multiply = v4_nb<Vector4Multiply, Vector4Scale, vector4_scale_reflected>;
    n.nb_true_divide = v4_nb<Vector4Divide, vector4_divide_value>;
    n.nb_negative = v4_nb_negative;
    return n;
}();

PyNumberMethods q_number = [] {
    // Starts as a copy of Vector4's slots, so negation is inherited. Only add, subtract, multiply
    // and divide are replaced with raymath's quaternion functions.
    PyNumberMethods n = v4_number;
    n.nb_add = v4_nb<QuaternionAdd, QuaternionAddValue, vector4_add_reflected>;
    n.nb_subtract = v4_nb<QuaternionSubtract, QuaternionSubtractValue>;
    n.nb_multiply = q_nb_multiply;
    n.nb_true_divide = v4_nb<QuaternionDivide, vector4_divide_value>;
    return n;
}();

// ---- sequence: x, y, z, w -------------------------------------------------------------------

Py_ssize_t v4_length(PyObject*) { return 4; }

// Reads x, y, z and w as consecutive floats starting at x, which assumes the record holds four
// contiguous floats.
PyObject* v4_item(PyObject* self, Py_ssize_t i) {
    if (i < 0 || i >= 4) {
        PyErr_SetString(PyExc_IndexError, "Vector4 index out of range");
        return nullptr;
    }
    return PyFloat_FromDouble((&v4_data(self).x)[i]);
}

// A null value means the item is being deleted, which is refused.
int v4_ass_item(PyObject* self, Py_ssize_t i, PyObject* value) {
    if (value == nullptr) {
        PyErr_SetString(PyExc_TypeError, "Vector4 components cannot be deleted");
        return -1;
    }
    float converted;
    // The value is converted before the index is checked. A bad index with an unconvertible value
    // therefore reports the conversion error.
    if (!to_float(value, converted)) return -1;
    if (i < 0 || i >= 4) {
        PyErr_SetString(PyExc_IndexError, "Vector4 index out of range");
        return -1;
    }
    (&v4_data(self).x)[i] = converted;
    return 0;
}

// Only length and item access are provided; slicing and concatenation are not.
PySequenceMethods v4_sequence = [] {
    PySequenceMethods s{};
    s.sq_length = v4_length;
    s.sq_item = v4_item;
    s.sq_ass_item = v4_ass_item;
    return s;
}();

// ---- methods -----------------------------------------------------------------------------------

template <float (*Op)(Vector4, Vector4)>
float v4_measure(Vector4Object* self, Vector4 other) { return Op(self->data, other); }
// Keeps the receiver's type, so normalize on a Quaternion object goes through Vector4Normalize
// only when it is not shadowed by q_methods.
template <Vector4 (*Op)(Vector4)>
PyObject* v4_unary(Vector4Object* self) { return v4_like(reinterpret_cast<PyObject*>(self), Op(self->data)); }
template <Vector4 (*Op)(Vector4, Vector4)>
PyObject* v4_binary(Vector4Object* self, Vector4 other) {
    return v4_like(reinterpret_cast<PyObject*>(self), Op(self->data, other));
}
template <Vector4 (*Op)(Vector4, Vector4, float)>
PyObject* v4_interpolate(Vector4Object* self, Vector4 other, float amount) {
    return v4_like(reinterpret_cast<PyObject*>(self), Op(self->data, other, amount));
}
// raymath returns an int, and any nonzero value counts as true.
template <int (*Op)(Vector4, Vector4)>
bool v4_equals(Vector4Object* self, Vector4 other) { return Op(self->data, other) != 0; }

float v4_get_length(Vector4Object* self) { return Vector4Length(self->data); }
float v4_get_length_sqr(Vector4Object* self) { return Vector4LengthSqr(self->data); }

// Always a plain Vector4, even when called through Quaternion.
PyObject* v4_zero() { return v4_make(Vector4Zero(), 0); }
PyObject* v4_one() { return v4_make(Vector4One(), 0); }

constexpr FunctionDef v4_methods[] = {
    static_method<v4_zero>("zero", "", Doc{"Vector4(0, 0, 0, 0) (Vector4Zero)."}),
    static_method<v4_one>("one", "", Doc{"Vector4(1, 1, 1, 1) (Vector4One)."}),
    method<v4_measure<Vector4DotProduct>>("dot", "other", Doc{"The dot product (Vector4DotProduct)."}),
    method<v4_measure<Vector4Distance>>("distance", "other", Doc{"The distance to another vector (Vector4Distance)."}),
    method<v4_measure<Vector4DistanceSqr>>("distance_sqr", "other",
                                              Doc{"The squared distance to another vector (Vector4DistanceSqr)."}),
    method<v4_unary<Vector4Normalize>>("normalize", "", Doc{"This vector scaled to length 1 (Vector4Normalize)."}),
    method<v4_unary<Vector4Invert>>("invert", "", Doc{"1 / each component (Vector4Invert)."}),
    method<v4_binary<Vector4Min>>("min", "other", Doc{"The smaller of each pair of components (Vector4Min)."}),
    method<v4_binary<Vector4Max>>("max", "other", Doc{"The larger of each pair of components (Vector4Max)."}),
    method<v4_interpolate<Vector4Lerp>>("lerp", "other, amount", Doc{"Linear interpolation towards another vector (Vector4Lerp)."}),
    method<v4_interpolate<Vector4MoveTowards>>("move_towards", "target, max_distance",
                                               Doc{"A step of at most max_distance towards target (Vector4MoveTowards)."}),
    method<v4_equals<Vector4Equals>>("equals", "other",
                                     Doc{"Whether the vectors are almost equal, with raymath's tolerance (Vector4Equals)."}),
};

// Quaternion's own operations. Matrix is imported on first use: the matrix module
// imports this one.
bool q_need_matrix() { return MatrixObject::type != nullptr || import_matrix(); }

// Every Quaternion constructor below returns the Quaternion type through q_make.
PyObject* q_identity() { return q_make(QuaternionIdentity()); }
PyObject* q_from_axis_angle(Vector3 axis, float angle) { return q_make(QuaternionFromAxisAngle(axis, angle)); }
PyObject* q_from_euler(float pitch, float yaw, float roll) { return q_make(QuaternionFromEuler(pitch, yaw, roll)); }
PyObject* q_from_vector3_to_vector3(Vector3 from, Vector3 to) { return q_make(QuaternionFromVector3ToVector3(from, to)); }
// Conversion failure, or a failed import of the matrix module, returns nullptr with the error set.
PyObject* q_from_matrix(Object mat) {
    Matrix m;
    if (!q_need_matrix() || !RecordKind<Matrix>::from_python(mat.obj, m)) return nullptr;
    return q_make(QuaternionFromMatrix(m));
}

// Always returns a Quaternion, unlike v4_unary, which follows the receiver's type.
template <Vector4 (*Op)(Vector4)>
PyObject* q_unary(Vector4Object* self) { return q_make(Op(self->data)); }
template <Vector4 (*Op)(Vector4, Vector4, float)>
PyObject* q_interpolate(Vector4Object* self, Vector4 other, float amount) { return q_make(Op(self->data, other, amount)); }

// The Hamilton product, with self on the left; the argument order matters because quaternion
// multiplication does not commute.
PyObject* q_multiply(Vector4Object* self, Vector4 other) { return q_make(QuaternionMultiply(self->data, other)); }
PyObject* q_cubic_hermite_spline(Vector4Object* self, Vector4 out_tangent1, Vector4 q2, Vector4 in_tangent2, float t) {
    return q_make(QuaternionCubicHermiteSpline(self->data, out_tangent1, q2, in_tangent2, t));
}
// The matrix is converted through Matrix's record kind, so the matrix module must be loaded first.
PyObject* q_transform(Vector4Object* self, Object mat) {
    Matrix m;
    if (!q_need_matrix() || !RecordKind<Matrix>::from_python(mat.obj, m)) return nullptr;
    return q_make(QuaternionTransform(self->data, m));
}
// The result is a new Matrix object, so the matrix module is imported first if needed.
PyObject* q_to_matrix(Vector4Object* self) {
    if (!q_need_matrix()) return nullptr;
    return RecordKind<Matrix>::to_python(QuaternionToMatrix(self->data));
}
PyObject* q_rotate(Vector4Object* self, Vector3 v) {
    return RecordKind<Vector3>::to_python(Vector3RotateByQuaternion(v, self->data));
}
PyObject* q_to_euler(Vector4Object* self) { return RecordKind<Vector3>::to_python(QuaternionToEuler(self->data)); }
// Returns a 2-tuple of a new Vector3 axis and the angle as a Python float.
PyObject* q_to_axis_angle(Vector4Object* self) {
    Vector3 axis;
    float angle;
    QuaternionToAxisAngle(self->data, &axis, &angle);
    Ref a = steal(RecordKind<Vector3>::to_python(axis));
    if (!a) return nullptr;
    // "N" hands the axis reference to the tuple, so it is released from the Ref before the call.
    return Py_BuildValue("(Nd)", a.release(), static_cast<double>(angle));
}
float q_get_length(Vector4Object* self) { return QuaternionLength(self->data); }

constexpr FunctionDef q_methods[] = {
    static_method<q_identity>("identity", "", Doc{"The rotation that changes nothing (QuaternionIdentity)."}),
    static_method<q_from_axis_angle>("from_axis_angle", "axis, angle",
                                     Doc{"The rotation by angle radians about axis (QuaternionFromAxisAngle)."}),
    static_method<q_from_euler>("from_euler", "pitch, yaw, roll",
                                Doc{"The rotation by Euler angles in radians (QuaternionFromEuler)."}),
    static_method<q_from_matrix>("from_matrix", "mat", Doc{"The rotation part of a matrix (QuaternionFromMatrix)."}),
    static_method<q_from_vector3_to_vector3>(
        "from_vector3_to_vector3", "from_, to",
        Doc{"The rotation turning one direction into another (QuaternionFromVector3ToVector3)."}),
    method<q_unary<QuaternionNormalize>>("normalize", "", Doc{"This quaternion scaled to length 1 (QuaternionNormalize)."}),
    method<q_unary<QuaternionInvert>>("invert", "", Doc{"The inverse rotation (QuaternionInvert)."}),
    method<q_multiply>("multiply", "other", Doc{"The Hamilton product, as self * other (QuaternionMultiply)."}),
    method<q_interpolate<QuaternionLerp>>("lerp", "other, amount", Doc{"Linear interpolation (QuaternionLerp)."}),
    method<q_interpolate<QuaternionNlerp>>("nlerp", "other, amount",
                                           Doc{"Normalised linear interpolation (QuaternionNlerp)."}),
    method<q_interpolate<QuaternionSlerp>>("slerp", "other, amount",
                                           Doc{"Spherical linear interpolation (QuaternionSlerp)."}),
    method<q_cubic_hermite_spline>("cubic_hermite_spline", "out_tangent1, q2, in_tangent2, t",
                                   Doc{"Cubic Hermite interpolation towards q2 (QuaternionCubicHermiteSpline)."}),
    method<q_transform>("transform", "mat", Doc{"This quaternion transformed by a matrix (QuaternionTransform)."}),
    method<q_rotate>("rotate", "v", Doc{"A vector rotated by this quaternion, as self * v (Vector3RotateByQuaternion)."}),
    method<q_to_matrix>("to_matrix", "", Doc{"The rotation as a matrix (QuaternionToMatrix)."}),
    method<q_to_axis_angle>("to_axis_angle", "",
                             Doc{"The rotation's axis and angle in radians (QuaternionToAxisAngle)."}),
    method<q_to_euler>("to_euler", "",
                        Doc{"The rotation's Euler angles in radians: (pitch, yaw, roll) (QuaternionToEuler)."}),
    method<v4_equals<QuaternionEquals>>(
        "equals", "other", Doc{"Whether the rotations are almost equal, with raymath's tolerance (QuaternionEquals)."}),
};

// Vector4's read-only properties, given to define_value_type as extra properties. The empty entry
// ends the table.
PyGetSetDef v4_extra_properties[] = {
    property<v4_get_length>("length", "The length (Vector4Length)."),
    property<v4_get_length_sqr>("length_sqr", "The squared length (Vector4LengthSqr)."),
    {},
};

// Installed as Quaternion's own getset in v4_exec, so Quaternion's length uses QuaternionLength.
PyGetSetDef q_properties[] = {
    property<q_get_length>("length", "The length (QuaternionLength)."),
    {},
};

// ---- module initialisation ------------------------------------------------------------------------

bool v4_exec(PyObject*) {
    // The table is filled before either type is readied, so siblings find it complete once the
    // types exist.
    vector4_table = Vector4Table{.make = v4_make, .quaternion_type = &quaternion_type};
    Vector4Object::table = &vector4_table;
    // Vector3 conversions are needed by Quaternion's rotate, to_euler, to_axis_angle and its
    // multiplication by a Vector3.
    if (!import_vector3()) return false;
    define_value_type<Vector4Object>(vector4_type, "pelkin.vector4.vector4.Vector4",
                                     "Vector4(x=0.0, y=0.0, z=0.0, w=0.0)\n--\n\n"
                                     "A vector of four single-precision floats (raylib's Vector4).",
                                     v4_extra_properties);
    // Protocol slots are set between define_value_type and ready_value_type, because readying
    // fixes them.
    vector4_type.tp_as_number = &v4_number;
    vector4_type.tp_as_sequence = &v4_sequence;
    // Iteration calls v4_item with 0, 1, 2 and 3; the IndexError at 4 ends the loop.
    vector4_type.tp_iter = PySeqIter_New;
    // Vector4 is readied first because it serves as Quaternion's base.
    if (!ready_value_type<Vector4Object>(vector4_type, "Vector4", v4_methods, &vector4_table)) return false;

    // Quaternion takes vector4_type as its base and keeps v4_sequence and tp_iter through
    // inheritance.
    define_value_type<Vector4Object>(quaternion_type, "pelkin.vector4.vector4.Quaternion",
                                     "Quaternion(x=0.0, y=0.0, z=0.0, w=1.0)\n--\n\n"
                                     "A rotation as a unit quaternion (raylib's Quaternion, a Vector4).",
                                     nullptr, &vector4_type);
    quaternion_type.tp_as_number = &q_number;
    // Set after define_value_type, so it replaces whatever getset that call installed.
    quaternion_type.tp_getset = q_properties;
    return ready_value_type<Vector4Object>(quaternion_type, "Quaternion", q_methods, &vector4_table);
}

// Builtins looked up at module load.
const Builtin v4_builtins[] = {{"staticmethod", &staticmethod_builtin}};

// The module definition that module_init uses to create the module and run v4_exec.
const ModuleDef v4_module = {
    .short_name = "vector4",
    .full_name = "pelkin.vector4.vector4",
    .type_name = "pelkin.vector4.vector4.Vector4",
    .source_file = __FILE__,
    .builtins = v4_builtins,
    .exec = v4_exec,
};

}  // namespace
}  // namespace pelkin

// The extension entry point for the vector4 module.
PyMODINIT_FUNC PyInit_vector4() { return pelkin::module_init(pelkin::v4_module); }
