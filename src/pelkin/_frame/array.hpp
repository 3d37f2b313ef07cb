// Numeric arrays given through the buffer protocol (numpy arrays, array.array, memoryviews
// of them): C-contiguous, of one item type, their shape read as given. Loaders that take
// the program's own data (Image.from_array, Mesh.from_arrays) read them once and copy.
#pragma once
#include "ref.hpp"
#include <cstring>
#include <string>

namespace pelkin {

// The item type of a buffer as one struct-module letter ('B', 'f', 'H', ...), with the
// native byte order and size that "<", "=" and "@" name on this machine; 0 for any other
// format (big-endian, structs, several items).
inline char array_item_kind(const Py_buffer& view) {
    const char* format = view.format != nullptr ? view.format : "B";
    if (*format == '@' || *format == '=' || *format == '<') ++format;
    if (format[0] == '\0' || format[1] != '\0') return 0;
    return format[0];
}

// numpy's names of the item types, for messages.
inline const char* array_item_name(char kind) {
    switch (kind) {
        case 'B': return "uint8";
        case 'b': return "int8";
        case 'H': return "uint16";
        case 'h': return "int16";
        case 'I': return "uint32";
        case 'i': return "int32";
        case 'L': case 'Q': return "uint64";
        case 'l': case 'q': return "int64";
        case 'f': return "float32";
        case 'd': return "float64";
        case 'e': return "float16";
        case '?': return "bool";
        default: return "an unknown item type";
    }
}

// "(2, 3, 4) float64": what a message says the array was.
inline std::string array_description(const Py_buffer& view) {
    std::string text = "(";
    for (int i = 0; i < view.ndim; ++i) {
        if (i > 0) text += ", ";
        text += std::to_string(view.shape != nullptr ? view.shape[i] : view.len / view.itemsize);
    }
    if (view.ndim == 1) text += ",";
    return text + ") " + array_item_name(array_item_kind(view));
}

// Opens `o` as a C-contiguous array with its format and shape. `name` is the argument as
// messages name it ("Image.from_array() argument 'a'"): TypeError when it has no buffer,
// ValueError when it is not contiguous.
inline bool open_array(PyObject* o, BufferView& view, const char* name) {
    if (!PyObject_CheckBuffer(o)) {
        PyErr_Format(PyExc_TypeError, "%s must be an array (an object with the buffer protocol), not %.200s", name,
                     Py_TYPE(o)->tp_name);
        return false;
    }
    if (PyObject_GetBuffer(o, view.get(), PyBUF_STRIDES | PyBUF_FORMAT) != 0) return false;
    if (PyBuffer_IsContiguous(view.get(), 'C')) return true;
    PyErr_Format(PyExc_ValueError, "%s must be C-contiguous (numpy.ascontiguousarray makes a copy that is)", name);
    return false;
}

}  // namespace pelkin
