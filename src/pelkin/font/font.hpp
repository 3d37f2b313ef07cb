// Font: glyphs rasterised into an atlas texture on the graphics device, in raylib's Font
// record. Shared by the module that defines the type and the modules that draw with it.
#pragma once
#include "_frame/frame.hpp"
#include "window/window.hpp"
#include <raylib.h>
#include <vector>

namespace pelkin {

struct FontObject;

struct FontTable {
    void (*c_unload)(FontObject* self);
};

struct FontObject {
    PyObject_HEAD
    const FontTable* vtab;
    Font _raw;
    unsigned _context;  // the window session whose GL context holds the atlas; 0 for none
    bool _owned;        // false for raylib's default font, which raylib releases itself
    PyObject* _atlas;   // borrowed: the Texture handed out by `texture`, or null

    static inline PyTypeObject* type = nullptr;
    static inline const FontTable* table = nullptr;
};

// Importers check this size against the type they find.
static_assert(sizeof(Font) == 48);
static_assert(sizeof(FontObject) == sizeof(PyObject) + 8 + sizeof(Font) + 8 + 8);

// Whether raylib may draw with the font now: a window is open, it is the one that made
// the atlas, and the font still holds its glyphs.
inline bool font_drawable(const FontObject* self) {
    const Font& raw = self->_raw;
    return raw.glyphs != nullptr && raw.recs != nullptr && raw.glyphCount > 0 && self->_context != 0 &&
           self->_context == current_session();
}

// A run of codepoints as raylib takes them: a str (its characters) or a sequence of ints.
struct Codepoints {
    std::vector<int> values;
    int count() const { return static_cast<int>(values.size()); }
    const int* data() const { return values.empty() ? nullptr : values.data(); }
};

// raylib makes an atlas from the glyph count and size (a square of about count * size^2
// pixels, in int arithmetic); beyond these it overflows or asks for gigabytes.
inline constexpr int max_font_size = 1024;
inline constexpr long long max_atlas_pixels = 1LL << 26;

// raylib counts codepoints in int.
inline constexpr Py_ssize_t max_codepoints = 1 << 24;

[[gnu::cold]] inline bool too_many_codepoints(Py_ssize_t n) {
    PyErr_Format(PyExc_ValueError, "at most %zd codepoints are taken, not %zd", max_codepoints, n);
    return false;
}

template <> struct Converter<Codepoints> {
    static bool convert(PyObject* o, Codepoints& out) {
        if (PyUnicode_Check(o)) {
            Py_ssize_t n = PyUnicode_GET_LENGTH(o);
            if (n > max_codepoints) return too_many_codepoints(n);
            out.values.resize(static_cast<size_t>(n));
            int kind = PyUnicode_KIND(o);
            const void* data = PyUnicode_DATA(o);
            for (Py_ssize_t i = 0; i < n; ++i) out.values[i] = static_cast<int>(PyUnicode_READ(kind, data, i));
            return true;
        }
        if (PyBytes_Check(o) || PyByteArray_Check(o) || !PySequence_Check(o)) {
            argument_type_error("str or a sequence of ints", o);
            return false;
        }
        SequenceItems items;
        if (!items.open(o, "must be a str or a sequence of ints")) return false;
        Py_ssize_t n = items.size();
        if (n > max_codepoints) return too_many_codepoints(n);
        out.values.resize(static_cast<size_t>(n));
        return items.each([&](Py_ssize_t i, PyObject* item) {
            if (!PyLong_Check(item)) return argument_type_error("int", item), false;
            return to_int(item, out.values[static_cast<size_t>(i)]);
        });
    }
};

// The same as a trailing parameter that may be None or left out: raylib's default set of
// codepoints.
using OptionalCodepoints = Optional<NoneOr<Codepoints>>;

// One codepoint: an int, or a str of one character ('A' for 65), as C writes 'A'.
struct Codepoint {
    int value;
};

template <> struct Converter<Codepoint> {
    static constexpr bool always_named = true;
    static bool convert(PyObject* o, Codepoint& out) {
        if (PyUnicode_Check(o)) {
            if (PyUnicode_GET_LENGTH(o) != 1) {
                PyErr_Format(PyExc_ValueError, "must be a str of one character, not of %zd", PyUnicode_GET_LENGTH(o));
                return false;
            }
            out.value = static_cast<int>(PyUnicode_READ_CHAR(o, 0));
            return true;
        }
        if (!PyLong_Check(o)) return argument_type_error("int or a str of one character", o), false;
        return to_int(o, out.value);
    }
};

}  // namespace pelkin
