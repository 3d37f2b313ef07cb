#include "record_array.hpp"

namespace pelkin {

void record_array_too_long(Py_ssize_t got) {
    PyErr_Format(PyExc_ValueError, "must hold at most %zd records, not %zd", max_record_array, got);
}

void record_array_bad_buffer(const char* expected, Py_ssize_t scalars, Py_ssize_t per_record) {
    PyErr_Format(PyExc_ValueError, "must be %s: a C-contiguous buffer of whole records (%zd values each), not %zd values",
                 expected, per_record, scalars);
}

bool buffer_format_is(const char* format, char code) {
    if (format == nullptr) return code == 'B';
    // Native order and size: no prefix, '@', or the explicit little-endian forms on a
    // little-endian machine.
    if (format[0] == '@' || (PY_LITTLE_ENDIAN && (format[0] == '<' || format[0] == '=')))
        ++format;
    return format[0] == code && format[1] == '\0';
}

}  // namespace pelkin
