// Matrix: a mutable 4x4 single-precision matrix in raylib's Matrix record, with raymath's
// products, inverse and transform builders. All arithmetic is raymath's own inline code,
// so results are those a C program gets.
#include "matrix/matrix.hpp"
#include "vector3/record.hpp"
#include "vector4/vector4.hpp"
#include <raymath.h>

namespace pelkin {
namespace {

PyTypeObject matrix_type{};
MatrixTable matrix_table{};

// value_make builds a new Matrix object holding a copy of the given record.
PyObject* mat_make(Matrix value) { return value_make<MatrixObject>(value, &matrix_type); }
// Py_IS_TYPE is an exact type test, so an instance of a subclass is not taken as a Matrix here.
bool mat_check(PyObject* o) { return Py_IS_TYPE(o, &matrix_type); }
// Returns a reference into the object, so mat_ass_subscript writes the element in place.
Matrix& mat_data(PyObject* o) { return reinterpret_cast<MatrixObject*>(o)->data; }

// ---- number slots ----------------------------------------------------------------------------
// a @ b and a * b are MatrixMultiply(a, b); a matrix times a Vector3 transforms the vector
// (Vector3Transform), times a number scales every element (MatrixMultiplyValue).

PyObject* mat_product(PyObject* a, PyObject* b) {
    // The Matrix must be on the left: matrix @ matrix multiplies, and matrix @ Vector3 transforms
    // the vector, while Vector3 @ matrix falls through to NotImplemented.
    if (mat_check(a)) [[likely]] {
        if (mat_check(b)) [[likely]] return mat_make(MatrixMultiply(mat_data(a), mat_data(b)));
        if (Py_IS_TYPE(b, Vector3Object::type))
            return RecordKind<Vector3>::to_python(Vector3Transform(reinterpret_cast<Vector3Object*>(b)->data, mat_data(a)));
    }
    // NotImplemented lets Python try the other operand's slot and raise TypeError if none applies.
    Py_RETURN_NOTIMPLEMENTED;
}

// Python calls nb_multiply with the Matrix on either side, so the Matrix operand is found first
// and the other one is classified.
PyObject* mat_nb_multiply(PyObject* a, PyObject* b) {
    PyObject* matrix = mat_check(a) ? a : b;
    PyObject* other = matrix == a ? b : a;
    // A Matrix or Vector3 partner goes to mat_product with the operands in their original order,
    // so Vector3 * matrix also gives NotImplemented.
    if (mat_check(other) || Py_IS_TYPE(other, Vector3Object::type)) return mat_product(a, b);
    // Only ints and floats scale a matrix, and scaling works from either side: 2 * m and m * 2
    // both give MatrixMultiplyValue(m, 2).
    if (!mat_check(matrix) || (!PyLong_Check(other) && !PyFloat_Check(other))) Py_RETURN_NOTIMPLEMENTED;
    float value;
    // A failed float conversion leaves its exception set, which returning null passes on.
    if (!to_float(other, value)) return nullptr;
    return mat_make(MatrixMultiplyValue(mat_data(matrix), value));
}

// Addition and subtraction need two matrices and work element by element; any other operand gives
// NotImplemented.
template <Matrix (*Op)(Matrix, Matrix)>
PyObject* mat_nb_elementwise(PyObject* a, PyObject* b) {
    if (!mat_check(a) || !mat_check(b)) Py_RETURN_NOTIMPLEMENTED;
    return mat_make(Op(mat_data(a), mat_data(b)));
}

// Built once at static initialisation; every slot not assigned here stays null.
PyNumberMethods mat_number = [] {
    PyNumberMethods n{};
    n.nb_add = mat_nb_elementwise<MatrixAdd>;
    n.nb_subtract = mat_nb_elementwise<MatrixSubtract>;
    n.nb_multiply = mat_nb_multiply;
    n.nb_matrix_multiply = mat_product;
    return n;
}();

// ---- element access: m[i] is m<i> (0..15), m[row, column] the element there ------------------

Py_ssize_t mat_length(PyObject*) { return 16; }

[[gnu::cold]] void mat_index_error() { PyErr_SetString(PyExc_IndexError, "Matrix index out of range"); }

// Iteration through PySeqIter_New calls this with 0, 1, 2 and onward, and the IndexError at 16
// ends it after m0 to m15.
PyObject* mat_item(PyObject* self, Py_ssize_t i) {
    if (i < 0 || i >= 16) return mat_index_error(), nullptr;
    return PyFloat_FromDouble(matrix_element(mat_data(self), static_cast<int>(i)));
}

// The element a key names, as its index i of m<i>; -1 with an exception set otherwise.
int mat_key(PyObject* key) {
    // Only an exact tuple is read as a (row, column) pair; any other key must convert to a single
    // index.
    if (PyTuple_CheckExact(key)) {
        if (PyTuple_GET_SIZE(key) != 2) {
            PyErr_SetString(PyExc_TypeError, "Matrix indices are an int or a (row, column) pair");
            return -1;
        }
        // PyNumber_AsSsize_t raises IndexError, not OverflowError, for an int too large for
        // Py_ssize_t.
        Py_ssize_t row = PyNumber_AsSsize_t(PyTuple_GET_ITEM(key, 0), PyExc_IndexError);
        if (row == -1 && PyErr_Occurred()) return -1;
        Py_ssize_t column = PyNumber_AsSsize_t(PyTuple_GET_ITEM(key, 1), PyExc_IndexError);
        if (column == -1 && PyErr_Occurred()) return -1;
        // Row and column are not wrapped, so a negative one is out of range.
        if (row < 0 || row > 3 || column < 0 || column > 3) return mat_index_error(), -1;
        // Elements are stored column by column, four per column: row 1, column 2 is element m<9>.
        return static_cast<int>(column * 4 + row);
    }
    Py_ssize_t i = PyNumber_AsSsize_t(key, PyExc_IndexError);
    if (i == -1 && PyErr_Occurred()) return -1;
    // A single index wraps once from the end: -1 names m<15>, and -17 is still negative and raises
    // IndexError.
    if (i < 0) i += 16;
    if (i < 0 || i >= 16) return mat_index_error(), -1;
    return static_cast<int>(i);
}

PyObject* mat_subscript(PyObject* self, PyObject* key) {
    int i = mat_key(key);
    if (i < 0) return nullptr;
    return PyFloat_FromDouble(matrix_element(mat_data(self), i));
}

// A null value means del m[key], which is refused.
int mat_ass_subscript(PyObject* self, PyObject* key, PyObject* value) {
    if (value == nullptr) {
        PyErr_SetString(PyExc_TypeError, "Matrix elements cannot be deleted");
        return -1;
    }
    int i = mat_key(key);
    float converted;
    // The key and the value are both checked before anything is written, so a failure leaves the
    // matrix unchanged.
    if (i < 0 || !to_float(value, converted)) return -1;
    matrix_element(mat_data(self), i) = converted;
    return 0;
}

// The sequence slots serve iteration and length; subscripting goes through the mapping slots
// below, which also accept (row, column) keys.
PySequenceMethods mat_sequence = [] {
    PySequenceMethods s{};
    s.sq_length = mat_length;
    s.sq_item = mat_item;
    return s;
}();

PyMappingMethods mat_mapping = [] {
    PyMappingMethods m{};
    m.mp_length = mat_length;
    m.mp_subscript = mat_subscript;
    m.mp_ass_subscript = mat_ass_subscript;
    return m;
}();

// ---- methods -------------------------------------------------------------------------------------

template <Matrix (*Op)(Matrix)>
PyObject* mat_unary(MatrixObject* self) { return mat_make(Op(self->data)); }
// Wraps a raymath function that reduces the matrix to one float, such as the determinant or the
// trace.
template <float (*Op)(Matrix)>
float mat_measure(MatrixObject* self) { return Op(self->data); }

PyObject* mat_multiply(MatrixObject* self, Matrix other) { return mat_make(MatrixMultiply(self->data, other)); }
PyObject* mat_transform(MatrixObject* self, Vector3 v) { return RecordKind<Vector3>::to_python(Vector3Transform(v, self->data)); }
// MatrixDecompose writes the translation, rotation and scale through its out-parameters.
PyObject* mat_decompose(MatrixObject* self) {
    Vector3 translation, scale;
    Quaternion rotation;
    MatrixDecompose(self->data, &translation, &rotation, &scale);
    Ref t = steal(RecordKind<Vector3>::to_python(translation));
    Ref r = steal(QuaternionKind::to_python(rotation));
    Ref s = steal(RecordKind<Vector3>::to_python(scale));
    // If any of the three conversions fails, the Refs release the others and null passes the
    // exception on.
    if (!t || !r || !s) return nullptr;
    // PyTuple_Pack takes its own references, and the Refs drop theirs on return.
    return PyTuple_Pack(3, t.get(), r.get(), s.get());
}

// Builders.
PyObject* mat_identity() { return mat_make(MatrixIdentity()); }
PyObject* mat_translate(float x, float y, float z) { return mat_make(MatrixTranslate(x, y, z)); }
PyObject* mat_scale(float x, float y, float z) { return mat_make(MatrixScale(x, y, z)); }
PyObject* mat_rotate(Vector3 axis, float angle) { return mat_make(MatrixRotate(axis, angle)); }
template <Matrix (*Op)(float)>
PyObject* mat_rotate_axis(float angle) { return mat_make(Op(angle)); }
template <Matrix (*Op)(Vector3)>
PyObject* mat_rotate_angles(Vector3 angle) { return mat_make(Op(angle)); }
// The six planes are doubles, matching the parameters raymath takes for MatrixFrustum and
// MatrixOrtho.
template <Matrix (*Op)(double, double, double, double, double, double)>
PyObject* mat_box(double left, double right, double bottom, double top, double near_plane, double far_plane) {
    return mat_make(Op(left, right, bottom, top, near_plane, far_plane));
}
PyObject* mat_perspective(double fovy, double aspect, double near_plane, double far_plane) {
    return mat_make(MatrixPerspective(fovy, aspect, near_plane, far_plane));
}
PyObject* mat_look_at(Vector3 eye, Vector3 target, Vector3 up) { return mat_make(MatrixLookAt(eye, target, up)); }
// The rotation is a Vector4 used as raymath's quaternion.
PyObject* mat_compose(Vector3 translation, Vector4 rotation, Vector3 scale) {
    return mat_make(MatrixCompose(translation, rotation, scale));
}
// Returns a Vector3, not a Matrix: source is mapped back to world space through the inverse of
// view and projection.
PyObject* mat_unproject(Vector3 source, Matrix projection, Matrix view) {
    return RecordKind<Vector3>::to_python(Vector3Unproject(source, projection, view));
}

constexpr FunctionDef mat_methods[] = {
    static_method<mat_identity>("identity", "", Doc{"The identity matrix (MatrixIdentity)."}),
    static_method<mat_translate>("translate", "x, y, z", Doc{"A translation (MatrixTranslate)."}),
    static_method<mat_rotate>("rotate", "axis, angle", Doc{"A rotation by angle radians about axis (MatrixRotate)."}),
    static_method<mat_rotate_axis<MatrixRotateX>>("rotate_x", "angle",
                                                   Doc{"A rotation about the x axis, in radians (MatrixRotateX)."}),
    static_method<mat_rotate_axis<MatrixRotateY>>("rotate_y", "angle",
                                                   Doc{"A rotation about the y axis, in radians (MatrixRotateY)."}),
    static_method<mat_rotate_axis<MatrixRotateZ>>("rotate_z", "angle",
                                                   Doc{"A rotation about the z axis, in radians (MatrixRotateZ)."}),
    static_method<mat_rotate_angles<MatrixRotateXYZ>>(
        "rotate_xyz", "angle", Doc{"Rotations about x, then y, then z, in radians (MatrixRotateXYZ)."}),
    static_method<mat_rotate_angles<MatrixRotateZYX>>(
        "rotate_zyx", "angle", Doc{"Rotations about z, then y, then x, in radians (MatrixRotateZYX)."}),
    static_method<mat_scale>("scale", "x, y, z", Doc{"A scaling (MatrixScale)."}),
    static_method<mat_box<MatrixFrustum>>("frustum", "left, right, bottom, top, near_plane, far_plane",
                                          Doc{"A perspective projection by its frustum (MatrixFrustum)."}),
    static_method<mat_perspective>("perspective", "fovy, aspect, near_plane, far_plane",
                                   Doc{"A perspective projection; fovy in radians (MatrixPerspective)."}),
    static_method<mat_box<MatrixOrtho>>("ortho", "left, right, bottom, top, near_plane, far_plane",
                                        Doc{"An orthographic projection (MatrixOrtho)."}),
    static_method<mat_look_at>("look_at", "eye, target, up", Doc{"A view matrix looking from eye at target (MatrixLookAt)."}),
    static_method<mat_compose>("compose", "translation, rotation, scale",
                               Doc{"Scale, then rotation, then translation as one matrix (MatrixCompose)."}),
    static_method<mat_unproject>(
        "unproject", "source, projection, view",
        Doc{"A point in normalised device coordinates back in world space (Vector3Unproject)."}),
    method<mat_unary<MatrixTranspose>>("transpose", "", Doc{"The transposed matrix (MatrixTranspose)."}),
    method<mat_unary<MatrixInvert>>("invert", "", Doc{"The inverse matrix (MatrixInvert)."}),
    method<mat_measure<MatrixDeterminant>>("determinant", "", Doc{"The determinant (MatrixDeterminant)."}),
    method<mat_measure<MatrixTrace>>("trace", "", Doc{"The sum of the diagonal (MatrixTrace)."}),
    method<mat_multiply>("multiply", "other", Doc{"The product, as self @ other (MatrixMultiply)."}),
    method<mat_transform>("transform", "v", Doc{"A point transformed by this matrix, as self @ v (Vector3Transform)."}),
    method<mat_decompose>("decompose", "", Doc{"The translation, rotation and scale (MatrixDecompose)."}),
};

// ---- module initialisation -----------------------------------------------------------------------

bool mat_exec(PyObject*) {
    // The table is filled before the imports and the type setup, so MatrixObject::table is set
    // even if a later step fails.
    matrix_table.make = mat_make;
    MatrixObject::table = &matrix_table;
    // Vector3 and Vector4 are imported first because the products and several builders take or
    // return them.
    if (!import_vector3() || !import_vector4()) return false;
    define_value_type<MatrixObject>(matrix_type, "pelkin.matrix.matrix.Matrix",
                                    "Matrix(m0=1.0, m1=0.0, m2=0.0, m3=0.0, m4=0.0, m5=1.0, m6=0.0, m7=0.0, "
                                    "m8=0.0, m9=0.0, m10=1.0, m11=0.0, m12=0.0, m13=0.0, m14=0.0, m15=1.0)\n--\n\n"
                                    "A 4x4 single-precision matrix (raylib's Matrix); Matrix() is the identity.");
    matrix_type.tp_as_number = &mat_number;
    matrix_type.tp_as_sequence = &mat_sequence;
    matrix_type.tp_as_mapping = &mat_mapping;
    // Iterating a Matrix yields its 16 floats in m0 to m15 order, which is column by column.
    matrix_type.tp_iter = PySeqIter_New;
    // Readies the type, installs the methods and publishes the table under the name Matrix.
    return ready_value_type<MatrixObject>(matrix_type, "Matrix", mat_methods, &matrix_table);
}

const Builtin mat_builtins[] = {{"staticmethod", &staticmethod_builtin}};

const ModuleDef mat_module = {
    .short_name = "matrix",
    .full_name = "pelkin.matrix.matrix",
    .type_name = "pelkin.matrix.matrix.Matrix",
    .source_file = __FILE__,
    .builtins = mat_builtins,
    .exec = mat_exec,
};

}  // namespace
}  // namespace pelkin

PyMODINIT_FUNC PyInit_matrix() { return pelkin::module_init(pelkin::mat_module); }
