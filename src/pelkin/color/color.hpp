// Color: raylib's RGBA record as an immutable tuple of four ints 0-255. Shared by the
// module that defines the type and the modules that take or return colours.
#pragma once
#include "_frame/frame.hpp"
#include <raylib.h>

namespace pelkin {

// Slot order is part of the package's binary interface: siblings call by position.
struct ColorTable {
    PyObject* (*new_)(::Color c);
};

// A tuple subclass without fields of its own: the four channels are its items, exact ints.
struct ColorObject {
    PyTupleObject tuple;

    static inline PyTypeObject* type = nullptr;
    static inline const ColorTable* table = nullptr;
};

inline constexpr const char* color_module_name = "pelkin.color.color";

[[gnu::cold]] inline bool color_channel_type_error(PyObject* got) {
    PyErr_Format(PyExc_TypeError, "colour channels must be ints, not %.200s", Py_TYPE(got)->tp_name);
    return false;
}

[[gnu::cold]] inline bool color_channel_range_error(PyObject* got) {
    PyErr_Format(PyExc_ValueError, "colour channel %R is outside 0..255", got);
    return false;
}

// A channel: an int (or an object with __index__) between 0 and 255; floats are refused.
inline bool to_color_channel(PyObject* o, unsigned char& out) {
    if (PyLong_CheckExact(o) && PyUnstable_Long_IsCompact(reinterpret_cast<PyLongObject*>(o))) [[likely]] {
        Py_ssize_t value = PyUnstable_Long_CompactValue(reinterpret_cast<PyLongObject*>(o));
        if (value < 0 || value > 255) return color_channel_range_error(o);
        out = static_cast<unsigned char>(value);
        return true;
    }
    if (!PyIndex_Check(o)) return color_channel_type_error(o);
    Ref index = steal(PyNumber_Index(o));
    if (!index) return false;
    int overflow = 0;
    long long value = PyLong_AsLongLongAndOverflow(index.get(), &overflow);
    if (value == -1 && PyErr_Occurred()) return false;
    if (overflow != 0 || value < 0 || value > 255) return color_channel_range_error(index.get());
    out = static_cast<unsigned char>(value);
    return true;
}

// The channel kind: one int 0-255, as Color's constructor takes it.
struct Channel { unsigned char value; };
template <> struct Converter<Channel> {
    static bool convert(PyObject* o, Channel& out) { return to_color_channel(o, out.value); }
};
template <> struct ToPython<Channel> {
    static PyObject* convert(const Channel& c) { return PyLong_FromLong(c.value); }
};

// Whether `o` is a Color, without importing anything: Color cannot be subclassed, and
// an instance exists only once its module is loaded.
inline bool is_color(PyObject* o) {
    if (ColorObject::type == nullptr && !loaded_type<ColorObject>(color_module_name, "Color")) {
        PyErr_Clear();  // then a Color is read as the tuple it also is
        return false;
    }
    return Py_IS_TYPE(o, ColorObject::type);
}

// A Color's record: its items are exact ints 0-255 by construction, read as they are.
inline ::Color color_record(PyObject* o) {
    auto channel = [o](int i) {
        return static_cast<unsigned char>(
            PyUnstable_Long_CompactValue(reinterpret_cast<PyLongObject*>(PyTuple_GET_ITEM(o, i))));
    };
    return {channel(0), channel(1), channel(2), channel(3)};
}

// The one conversion to raylib's Color: a Color, or any sequence of three or four
// channels (alpha 255 when left out). Colors and other tuples are read in place.
template <> struct Converter<::Color> : RecordConverter {
    static bool convert(PyObject* o, ::Color& out) {
        if (!PyTuple_CheckExact(o) && is_color(o)) [[likely]] {
            out = color_record(o);
            return true;
        }
        unsigned char rgba[4];
        size_t count;
        if (!read_record_items(o, rgba, 3, count, to_color_channel, "a Color or a sequence of 3 or 4 ints"))
            return false;
        out = {rgba[0], rgba[1], rgba[2], count == 4 ? rgba[3] : static_cast<unsigned char>(255)};
        return true;
    }
};

// A raylib Color result becomes a new Color.
template <> struct ToPython<::Color> {
    static PyObject* convert(const ::Color& c) {
        if (!sibling_ready<ColorObject>(color_module_name, "Color")) return nullptr;
        return ColorObject::table->new_(c);
    }
};

}  // namespace pelkin
