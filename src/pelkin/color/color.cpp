// Color: raylib's RGBA record as an immutable tuple of four exact ints, so a Color is
// read without a Python call wherever a colour is taken; raylib's named colours and its
// colour functions live here too.
#include "color/color.hpp"
#include "vector3/vector3.hpp"
#include <cstdint>

namespace pelkin {
namespace {

PyTypeObject color_type{};
ColorTable color_table{};

// The argument of get_color: 0xRRGGBBAA, an int 0 to 0xFFFFFFFF.
struct HexValue { unsigned value; };

// The argument of color_from_normalized: four floats 0.0 to 1.0 in any sequence.
struct Normalized { Vector4 value; };

}  // namespace

template <> struct Converter<Normalized> : RecordConverter {
    static bool convert(PyObject* o, Normalized& out) {
        float v[4];
        if (!read_record_floats(o, v, "a sequence of 4 numbers")) return false;
        out.value = {v[0], v[1], v[2], v[3]};
        return true;
    }
};

template <> struct Converter<HexValue> {
    static bool convert(PyObject* o, HexValue& out) {
        long long value;
        if (!PyIndex_Check(o)) return argument_type_error("int", o), false;
        if (!to_long(o, value)) return false;
        if (value < 0 || value > 0xFFFFFFFFLL) {
            PyErr_Format(PyExc_ValueError, "%lld is outside 0..0xFFFFFFFF", value);
            return false;
        }
        out.value = static_cast<unsigned>(value);
        return true;
    }
};

namespace {

// ---- native slots

// Released colours are kept for reuse: colour functions make one per call, and the
// allocation of a new garbage-collected object costs more than the raylib call.
constexpr int col_freelist_capacity = 256;
PyObject* col_freelist[col_freelist_capacity];
int col_freelist_size = 0;

PyObject* col_new(::Color c) {
    PyObject* self;
    if (col_freelist_size > 0) [[likely]] {
        self = col_freelist[--col_freelist_size];
        PyObject_InitVar(reinterpret_cast<PyVarObject*>(self), &color_type, 4);
    } else {
        self = color_type.tp_alloc(&color_type, 4);
        if (self == nullptr) [[unlikely]] return nullptr;
        // Holding only ints, a colour can never be part of a reference cycle.
        PyObject_GC_UnTrack(self);
    }
    // Small ints are immortal: these make no allocation.
    PyTuple_SET_ITEM(self, 0, PyLong_FromLong(c.r));
    PyTuple_SET_ITEM(self, 1, PyLong_FromLong(c.g));
    PyTuple_SET_ITEM(self, 2, PyLong_FromLong(c.b));
    PyTuple_SET_ITEM(self, 3, PyLong_FromLong(c.a));
    return self;
}

void col_dealloc(PyObject* self) {
    PyObject_GC_UnTrack(self);
    for (Py_ssize_t i = 0; i < 4; ++i) Py_CLEAR(reinterpret_cast<PyTupleObject*>(self)->ob_item[i]);
    if (col_freelist_size < col_freelist_capacity) {
        col_freelist[col_freelist_size++] = self;
        return;
    }
    Py_TYPE(self)->tp_free(self);
}

::Color col_record(ColorObject* self) { return color_record(reinterpret_cast<PyObject*>(self)); }

// ---- Python-visible methods

PyObject* col_make(Channel r, Channel g, Channel b, Optional<Channel, Channel{255}> a) {
    return col_new({r.value, g.value, b.value, a.value.value});
}

PyObject* col_repr(PyObject* self) {
    ::Color c = col_record(reinterpret_cast<ColorObject*>(self));
    return PyUnicode_FromFormat("Color(%d, %d, %d, %d)", c.r, c.g, c.b, c.a);
}

PyObject* col_reduce(ColorObject* self) {
    PyObject* type = reinterpret_cast<PyObject*>(Py_TYPE(self));
    PyObject* tuple = reinterpret_cast<PyObject*>(self);
    return tuple_of(borrow(type), steal(PyTuple_GetSlice(tuple, 0, 4)));
}

// ---- properties

template <int I>
PyObject* col_channel(ColorObject* self) {
    return Py_NewRef(PyTuple_GET_ITEM(reinterpret_cast<PyObject*>(self), I));
}

PyGetSetDef col_properties[] = {
    property<col_channel<0>>("r", "Red channel, 0-255."),
    property<col_channel<1>>("g", "Green channel, 0-255."),
    property<col_channel<2>>("b", "Blue channel, 0-255."),
    property<col_channel<3>>("a", "Alpha channel, 0-255 (255 is opaque)."),
    {},
};

constexpr FunctionDef col_methods[] = {
    method<col_reduce>("__reduce__", "", Doc{"Pickles as Color(r, g, b, a)."}),
};

// Color(r, g, b) or Color(r, g, b, a) of ints 0-255, the call nearly every program makes.
PyObject* col_make_plain(PyObject* const* args, Py_ssize_t nargs) {
    unsigned char rgba[4] = {0, 0, 0, 255};
    if (nargs != 3 && nargs != 4) return nullptr;
    for (Py_ssize_t i = 0; i < nargs; ++i) {
        auto* item = reinterpret_cast<PyLongObject*>(args[i]);
        if (!PyLong_CheckExact(args[i]) || !PyUnstable_Long_IsCompact(item)) return nullptr;
        Py_ssize_t value = PyUnstable_Long_CompactValue(item);
        if (value < 0 || value > 255) return nullptr;
        rgba[i] = static_cast<unsigned char>(value);
    }
    return col_new({rgba[0], rgba[1], rgba[2], rgba[3]});
}

constexpr FunctionDef col_constructor =
    function<col_make>("Color", "r, g, b, a", "An RGBA colour: an immutable tuple of four ints 0-255.");

// ---- raylib's colour functions

// raylib answers 0xRRGGBBAA in a signed int; Python reads it as the unsigned number.
unsigned col_to_int(::Color color) { return static_cast<unsigned>(ColorToInt(color)); }

// raylib's Vector4 is a plain tuple here until a Vector4 type exists.
PyObject* col_normalize(::Color color) {
    Vector4 v = ColorNormalize(color);
    return tuple_of(steal(to_python(v.x)), steal(to_python(v.y)), steal(to_python(v.z)), steal(to_python(v.w)));
}

::Color col_from_normalized(Normalized normalized) { return ColorFromNormalized(normalized.value); }

::Color col_get_color(HexValue hex_value) { return GetColor(hex_value.value); }

constexpr FunctionDef col_functions[] = {
    function<Fade>("fade", "color, alpha", "The colour with its alpha multiplied by alpha, 0.0 to 1.0 (Fade)."),
    function<ColorAlpha>("color_alpha", "color, alpha", "The colour with its alpha multiplied by alpha, 0.0 to 1.0 (ColorAlpha)."),
    function<ColorFromHSV>("color_from_hsv", "hue, saturation, value",
                           "The colour of hue (0 to 360), saturation and value (0.0 to 1.0; ColorFromHSV)."),
    function<ColorToHSV>("color_to_hsv", "color", "The colour's hue, saturation and value as a Vector3 (ColorToHSV)."),
    function<ColorTint>("color_tint", "color, tint", "The colour multiplied by tint (ColorTint)."),
    function<ColorBrightness>("color_brightness", "color, factor",
                              "The colour brightened (factor up to 1.0) or darkened (down to -1.0; ColorBrightness)."),
    function<ColorContrast>("color_contrast", "color, contrast", "The colour with contrast corrected (-1.0 to 1.0; ColorContrast)."),
    function<ColorAlphaBlend>("color_alpha_blend", "dst, src, tint", "src tinted and alpha-blended over dst (ColorAlphaBlend)."),
    function<ColorLerp>("color_lerp", "color1, color2, factor",
                        "The colour factor (0.0 to 1.0) of the way from color1 to color2 (ColorLerp)."),
    function<col_to_int>("color_to_int", "color", "The colour as the number 0xRRGGBBAA (ColorToInt)."),
    function<col_get_color>("get_color", "hex_value", "The colour of the number 0xRRGGBBAA (GetColor)."),
    function<ColorIsEqual>("color_is_equal", "col1, col2", "Whether two colours have the same four channels (ColorIsEqual)."),
    function<col_normalize>("color_normalize", "color", "The channels as four floats 0.0 to 1.0 (ColorNormalize)."),
    function<col_from_normalized>("color_from_normalized", "normalized",
                                  "The colour of four channels given as floats 0.0 to 1.0 (ColorFromNormalized)."),
};

// raylib's named colours, from raylib.h's own definitions.
constexpr std::pair<const char*, ::Color> col_named[] = {
    {"LIGHTGRAY", LIGHTGRAY}, {"GRAY", GRAY},       {"DARKGRAY", DARKGRAY},     {"YELLOW", YELLOW},
    {"GOLD", GOLD},           {"ORANGE", ORANGE},   {"PINK", PINK},             {"RED", RED},
    {"MAROON", MAROON},       {"GREEN", GREEN},     {"LIME", LIME},             {"DARKGREEN", DARKGREEN},
    {"SKYBLUE", SKYBLUE},     {"BLUE", BLUE},       {"DARKBLUE", DARKBLUE},     {"PURPLE", PURPLE},
    {"VIOLET", VIOLET},       {"DARKPURPLE", DARKPURPLE}, {"BEIGE", BEIGE},     {"BROWN", BROWN},
    {"DARKBROWN", DARKBROWN}, {"WHITE", WHITE},     {"BLACK", BLACK},           {"BLANK", BLANK},
    {"MAGENTA", MAGENTA},     {"RAYWHITE", RAYWHITE},
};

// ---- module initialisation

bool col_exec(PyObject*) {
    color_table.new_ = col_new;
    ColorObject::table = &color_table;
    ColorObject::type = &color_type;
    if (!PyType_HasFeature(&color_type, Py_TPFLAGS_READY)) {
        // Final, like Vector3: every colour's items are exact ints 0-255.
        init_static_type(color_type, "pelkin.color.color.Color", PyTuple_Type.tp_basicsize, 0);
        color_type.tp_itemsize = PyTuple_Type.tp_itemsize;
        color_type.tp_base = &PyTuple_Type;
        color_type.tp_doc = "Color(r, g, b, a=255)\n--\n\nAn RGBA colour: an immutable tuple of four ints 0-255.";
        color_type.tp_repr = col_repr;
        color_type.tp_dealloc = col_dealloc;
        color_type.tp_getset = col_properties;
        if (!install_constructor<col_constructor, col_make_plain>(color_type)) return false;
    }
    if (!ready_and_bind_type(color_type, "Color", &color_table) || !install_methods(color_type, "Color", col_methods))
        return false;
    for (const auto& [name, value] : col_named) {
        Ref c = steal(col_new(value));
        if (!c || !bind(name, c.get())) return false;
    }
    return true;
}

const ModuleDef col_module = {
    .short_name = "color",
    .full_name = "pelkin.color.color",
    .type_name = "pelkin.color.color.Color",
    .source_file = __FILE__,
    .builtins = {},
    .exec = col_exec,
    .functions = col_functions,
};

}  // namespace
}  // namespace pelkin

PyMODINIT_FUNC PyInit_color() { return pelkin::module_init(pelkin::col_module); }
