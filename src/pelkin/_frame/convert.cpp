/*
 * Holds the out-of-line halves of the conversions declared in the header. An int, or any object
 * with __int__, is reduced to a long long within the caller's bounds, and OverflowError is raised
 * outside them. A str is encoded to UTF-8 bytes that may not contain a NUL. The inline fast paths
 * reach int_slow_path only when reading a compact exact int does not settle the value.
 */
#include "convert.hpp"
#include <cstring>

namespace pelkin {

// The overflow flag reports values beyond long long. The message depends on hi: the int bounds (hi
// == INT_MAX) get the int wording, and any other bounds get the C long wording.
static bool long_in_range(PyObject* number, long long& out, long long lo, long long hi) {
    int overflow = 0;
    long long value = PyLong_AsLongLongAndOverflow(number, &overflow);
    // A result of -1 is also a valid value, so only a pending error marks a failure.
    if (value == -1 && PyErr_Occurred()) return false;
    if (overflow != 0 || value < lo || value > hi) {
        PyErr_SetString(PyExc_OverflowError,
                        hi == INT_MAX ? "value too large to convert to int"
                                      : "Python int too large to convert to C long");
        return false;
    }
    out = value;
    return true;
}

bool int_slow_path(PyObject* obj, long long& out, long long lo, long long hi) {
    if (PyLong_Check(obj)) return long_in_range(obj, out, lo, hi);

    PyNumberMethods* number = Py_TYPE(obj)->tp_as_number;
    if (number == nullptr || number->nb_int == nullptr) {
        PyErr_Format(PyExc_TypeError, "an integer is required, not %.200s", Py_TYPE(obj)->tp_name);
        return false;
    }
    // nb_int returns a new reference; steal takes it over, so every early return below releases
    // it.
    Ref result = steal(number->nb_int(obj));
    if (!result) return false;
    if (!PyLong_CheckExact(result.get())) {
        if (!PyLong_Check(result.get())) {
            PyErr_Format(PyExc_TypeError, "__int__ returned non-int (type %.200s)",
                         Py_TYPE(result.get())->tp_name);
            return false;
        }
        // A strict int subclass is still accepted. A warning filter can turn this warning into an
        // error, and then the conversion fails.
        if (PyErr_WarnFormat(PyExc_DeprecationWarning, 1,
                             "__int__ returned non-int (type %.200s).  The ability to return an "
                             "instance of a strict subclass of int is deprecated, and may be "
                             "removed in a future version of Python.",
                             Py_TYPE(result.get())->tp_name) < 0)
            return false;
    }
    return long_in_range(result.get(), out, lo, hi);
}

Ref encode_file_name(PyObject* str) {
    Ref encoded = steal(PyUnicode_AsUTF8String(str));
    if (!encoded) return {};
    auto length = static_cast<size_t>(PyBytes_GET_SIZE(encoded.get()));
    // strlen stops at the first NUL. For example, "a\0b" encodes to 3 bytes but strlen gives 1, so
    // the name is refused.
    if (std::strlen(PyBytes_AS_STRING(encoded.get())) != length) {
        PyErr_SetString(PyExc_ValueError, "embedded null character");
        return {};
    }
    return encoded;
}

}  // namespace pelkin
