// Conversions of arguments and property values to native numbers and back.
// Exact int and float objects are read inline; everything else goes through the
// general protocols (__int__ for native ints, CPython's float conversion for doubles).
#pragma once
#include "ref.hpp"
#include <climits>
#include <cstdint>

namespace pelkin {

// Rounds to the nearest single-precision value; magnitudes beyond its range become
// infinities (IEEE 754 conversion, as the hardware does it).
inline float narrow_to_float(double value) noexcept { return static_cast<float>(value); }

bool int_slow_path(PyObject* obj, long long& out, long long lo, long long hi);

// Native long: a signed 64-bit integer. An int (or subclass, bool included) is taken
// as is; any other object goes through its __int__, so a float is truncated.
inline bool to_long(PyObject* obj, long long& out) {
    if (PyLong_CheckExact(obj) && PyUnstable_Long_IsCompact(reinterpret_cast<PyLongObject*>(obj))) {
        out = PyUnstable_Long_CompactValue(reinterpret_cast<PyLongObject*>(obj));
        return true;
    }
    return int_slow_path(obj, out, LLONG_MIN, LLONG_MAX);
}

// Native int: a signed 32-bit integer, converted as a native long and range-checked.
inline bool to_int(PyObject* obj, int& out) {
    long long value;
    if (PyLong_CheckExact(obj) && PyUnstable_Long_IsCompact(reinterpret_cast<PyLongObject*>(obj))) {
        value = PyUnstable_Long_CompactValue(reinterpret_cast<PyLongObject*>(obj));
        if (value >= INT_MIN && value <= INT_MAX) {
            out = static_cast<int>(value);
            return true;
        }
    }
    if (!int_slow_path(obj, value, INT_MIN, INT_MAX)) return false;
    out = static_cast<int>(value);
    return true;
}

// An exact float or compact int, read without a call; false, with no error set, for
// anything else.
inline bool read_plain_number(PyObject* obj, double& out) {
    if (PyFloat_CheckExact(obj)) {
        out = PyFloat_AS_DOUBLE(obj);
        return true;
    }
    if (PyLong_CheckExact(obj) && PyUnstable_Long_IsCompact(reinterpret_cast<PyLongObject*>(obj))) {
        out = static_cast<double>(PyUnstable_Long_CompactValue(reinterpret_cast<PyLongObject*>(obj)));
        return true;
    }
    return false;
}

// Native double: an exact float or int is read directly, anything else goes through
// CPython's float conversion (__float__, else __index__).
inline bool to_double(PyObject* obj, double& out) {
    if (read_plain_number(obj, out)) return true;
    out = PyFloat_AsDouble(obj);
    return !(out == -1.0 && PyErr_Occurred());
}

// Native float: as a native double, then narrowed to single precision.
inline bool to_float(PyObject* obj, float& out) {
    double value;
    if (!to_double(obj, value)) return false;
    out = narrow_to_float(value);
    return true;
}

// Truth value: True gives 1, False and None give 0, anything else its truth test.
inline bool to_truth(PyObject* obj, bool& out) {
    if (obj == Py_True) { out = true; return true; }
    if (obj == Py_False || obj == Py_None) { out = false; return true; }
    int r = PyObject_IsTrue(obj);
    if (r < 0) return false;
    out = r != 0;
    return true;
}

// Results. A single-precision value is widened exactly by the conversion to double.
inline PyObject* to_python(double value) { return PyFloat_FromDouble(value); }
inline PyObject* to_python(float value) { return PyFloat_FromDouble(static_cast<double>(value)); }
inline PyObject* to_python(bool value) { return Py_NewRef(value ? Py_True : Py_False); }
inline PyObject* to_python(int value) { return PyLong_FromLong(value); }
inline PyObject* to_python(long value) { return PyLong_FromLong(value); }
inline PyObject* to_python(long long value) { return PyLong_FromLongLong(value); }
inline PyObject* to_python(unsigned value) { return PyLong_FromUnsignedLong(value); }
inline PyObject* to_python(unsigned long value) { return PyLong_FromUnsignedLong(value); }
inline PyObject* to_python(unsigned long long value) { return PyLong_FromUnsignedLongLong(value); }

// Encodes an exact str to UTF-8 with strict errors; the bytes object keeps the
// NUL-terminated text alive for the raylib call. A NUL inside the name would cut it
// short there, so it is refused as Python's own file functions refuse it.
Ref encode_file_name(PyObject* str);

}  // namespace pelkin
