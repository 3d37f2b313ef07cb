// Matrix: raylib's 4x4 single-precision Matrix record. Fields are named m0..m15 as in
// raylib (column-major names: m0..m3 is the first column); the record stores them row
// by row (m0, m4, m8, m12 first). Shared by the module that defines the type and the
// modules that take or give matrices.
#pragma once
#include "_frame/value.hpp"
#include <raylib.h>

namespace pelkin {

struct MatrixTable {
    PyObject* (*make)(Matrix value);
};

// The record's floats by raylib's names: element i is the field m<i>.
inline float& matrix_element(Matrix& m, int i) { return (&m.m0)[(i % 4) * 4 + i / 4]; }
inline float matrix_element(const Matrix& m, int i) { return (&m.m0)[(i % 4) * 4 + i / 4]; }

struct MatrixObject {
    PyObject_HEAD
    const MatrixTable* vtab;
    Matrix data;

    using Record = Matrix;
    static inline PyTypeObject* type = nullptr;
    static inline const MatrixTable* table = nullptr;
    static constexpr FieldDef fields[] = {
        field<&Matrix::m0>("m0", "Row 0, column 0."),   field<&Matrix::m1>("m1", "Row 1, column 0."),
        field<&Matrix::m2>("m2", "Row 2, column 0."),   field<&Matrix::m3>("m3", "Row 3, column 0."),
        field<&Matrix::m4>("m4", "Row 0, column 1."),   field<&Matrix::m5>("m5", "Row 1, column 1."),
        field<&Matrix::m6>("m6", "Row 2, column 1."),   field<&Matrix::m7>("m7", "Row 3, column 1."),
        field<&Matrix::m8>("m8", "Row 0, column 2."),   field<&Matrix::m9>("m9", "Row 1, column 2."),
        field<&Matrix::m10>("m10", "Row 2, column 2."), field<&Matrix::m11>("m11", "Row 3, column 2."),
        field<&Matrix::m12>("m12", "Row 0, column 3."), field<&Matrix::m13>("m13", "Row 1, column 3."),
        field<&Matrix::m14>("m14", "Row 2, column 3."), field<&Matrix::m15>("m15", "Row 3, column 3."),
    };
    // Matrix() is the identity.
    static Matrix initial(PyTypeObject*) {
        return Matrix{1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};
    }
};
static_assert(sizeof(Matrix) == 16 * sizeof(float) && sizeof(MatrixObject) == 88, "Matrix's storage layout");

// A Matrix parameter: a Matrix, or a sequence of 16 numbers m0..m15.
template <> struct RecordKind<Matrix> {
    static constexpr bool value_record = true;
    static bool from_python(PyObject* o, Matrix& out) {
        if (MatrixObject::type != nullptr && Py_IS_TYPE(o, MatrixObject::type)) [[likely]] {
            out = reinterpret_cast<MatrixObject*>(o)->data;
            return true;
        }
        float named[16];
        if (!read_record_floats(o, named, "a Matrix or a sequence of 16 numbers")) return false;
        for (int i = 0; i < 16; ++i) matrix_element(out, i) = named[i];
        return true;
    }
    static PyObject* to_python(const Matrix& m) { return MatrixObject::table->make(m); }
    static PyObject* state(const Matrix& m) {
        PyObject* tuple = PyTuple_New(16);
        if (tuple == nullptr) return nullptr;
        for (int i = 0; i < 16; ++i) {
            PyObject* item = PyFloat_FromDouble(matrix_element(m, i));
            if (item == nullptr) return Py_DECREF(tuple), nullptr;
            PyTuple_SET_ITEM(tuple, i, item);
        }
        return tuple;
    }
    static bool equal(const Matrix& a, const Matrix& b) { return float_record_equal(a, b); }
};

inline bool import_matrix() { return import_sibling<MatrixObject, true>("pelkin.matrix.matrix", "Matrix"); }

}  // namespace pelkin
