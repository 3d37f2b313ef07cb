// The color kind: an (r, g, b, a) tuple of ints 0-255, for modules that draw.
#pragma once
#include "args.hpp"
#include <raylib.h>

namespace pelkin {

struct ColorArg { Color value; };

template <> struct Converter<ColorArg> {
    static bool convert(PyObject* o, ColorArg& out) {
        if (!PyTuple_Check(o) || PyTuple_GET_SIZE(o) != 4) {
            PyErr_Format(PyExc_TypeError, "color must be an (r, g, b, a) tuple, not %.200s", Py_TYPE(o)->tp_name);
            return false;
        }
        unsigned char channels[4];
        for (int i = 0; i < 4; ++i) {
            int c;
            if (!to_int(PyTuple_GET_ITEM(o, i), c)) return false;
            if (c < 0 || c > 255) {
                PyErr_SetString(PyExc_ValueError, "color channels must be between 0 and 255");
                return false;
            }
            channels[i] = static_cast<unsigned char>(c);
        }
        out.value = Color{channels[0], channels[1], channels[2], channels[3]};
        return true;
    }
};

// Built directly: a format string costs more than the rest of a pixel read. The channel
// ints are CPython's cached small ints, so nothing else is allocated.
inline PyObject* color_to_python(Color c) {
    PyObject* tuple = PyTuple_New(4);
    if (tuple == nullptr) return nullptr;
    PyTuple_SET_ITEM(tuple, 0, PyLong_FromLong(c.r));
    PyTuple_SET_ITEM(tuple, 1, PyLong_FromLong(c.g));
    PyTuple_SET_ITEM(tuple, 2, PyLong_FromLong(c.b));
    PyTuple_SET_ITEM(tuple, 3, PyLong_FromLong(c.a));
    return tuple;
}
inline PyObject* to_python(ColorArg c) { return color_to_python(c.value); }

}  // namespace pelkin
