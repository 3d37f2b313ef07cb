// Small raylib records as arguments and results. Each value type's header combines these
// pieces into the one conversion of its record (a Converter<Record> specialisation) and
// its result conversion (ToPython<Record>), so bodies take and return raylib records:
//
//   void shp_draw_rectangle_rec(Rectangle rec, Color color) { DrawRectangleRec(rec, color); }
//
// Record arguments accept the value type or a sequence of the right length; a tuple is
// read in place, with no Python call for items that are exact ints or floats.
#pragma once
#include "args.hpp"
#include "object.hpp"
#include "sequence.hpp"
#include <cstddef>

namespace pelkin {

// TypeError "must be <expected>, not <type name>".
[[gnu::cold]] void record_type_error(const char* expected, PyObject* got);
// ValueError "must be <expected>, not a sequence of <n> items".
[[gnu::cold]] void record_length_error(const char* expected, Py_ssize_t got);

// The record kinds (Converter<Record> of each value header) derive from this, so their
// failures name the function and the parameter in every function.
struct RecordConverter {
};

// Reads the items of a tuple (or tuple subclass, Color included), a list or any other
// sequence of between `min_count` and N items into `out`, converting each with `read`;
// `count` receives the number read. str, bytes and bytearray are refused as sequences.
// `expected` describes what the argument must be, for the messages.
template <class Item, size_t N>
bool read_record_items(PyObject* o, Item (&out)[N], size_t min_count, size_t& count,
                       bool (*read)(PyObject*, Item&), const char* expected) {
    constexpr auto max_count = static_cast<Py_ssize_t>(N);
    const auto min = static_cast<Py_ssize_t>(min_count);
    if (PyTuple_Check(o)) [[likely]] {
        Py_ssize_t size = PyTuple_GET_SIZE(o);
        if (size < min || size > max_count) [[unlikely]] return record_length_error(expected, size), false;
        for (Py_ssize_t i = 0; i < size; ++i)
            if (!read(PyTuple_GET_ITEM(o, i), out[i])) return false;
        count = static_cast<size_t>(size);
        return true;
    }
    if (!PySequence_Check(o) || PyUnicode_Check(o) || PyBytes_Check(o) || PyByteArray_Check(o))
        return record_type_error(expected, o), false;
    SequenceItems items;
    if (!items.open(o, expected)) return false;
    Py_ssize_t size = items.size();
    if (size < min || size > max_count) return record_length_error(expected, size), false;
    if (!items.each([&](Py_ssize_t i, PyObject* item) { return read(item, out[i]); },
                    [&](Py_ssize_t left, Py_ssize_t) { record_length_error(expected, left); }))
        return false;
    count = static_cast<size_t>(size);
    return true;
}

// The same for a record of exactly N floats.
template <size_t N>
bool read_record_floats(PyObject* o, float (&out)[N], const char* expected) {
    size_t count;
    return read_record_items(o, out, N, count, to_float, expected);
}

bool find_loaded_type(const char* module_name, const char* type_name, Py_ssize_t size, PyTypeObject** type,
                      const void** table);

// The type of the value T as a conversion needs it to recognise instances, without
// importing anything: an instance cannot exist before its module has been loaded, so
// while the module is not in sys.modules the answer is null and nothing is imported.
// Once loaded, the type is imported with the size check and kept. False on error.
template <class T>
bool loaded_type(const char* module_name, const char* type_name) {
    if (T::type != nullptr) [[likely]] return true;
    const void* table = nullptr;
    PyTypeObject* type = nullptr;
    if (!find_loaded_type(module_name, type_name, sizeof(T), &type, HasStaticTable<T> ? &table : nullptr)) return false;
    if (type == nullptr) return true;
    if constexpr (HasStaticTable<T>) T::table = static_cast<decltype(T::table)>(table);
    T::type = type;
    return true;
}

// The type and table of the value T as a result conversion needs them: imported on
// first use (value modules are small and import nothing above their layer).
template <class T>
bool sibling_ready(const char* module_name, const char* type_name) {
    if (T::type != nullptr) [[likely]] return true;
    return import_sibling<T>(module_name, type_name);
}

// A component parameter of a value constructor that also takes the whole record in its
// first parameter: Rectangle(x, y, width, height) or Rectangle(rec). A number converts
// here (its errors named by the frame); any other object is kept in `record` for the body
// to read as the record. Omitted, it is 0.0 and not `given`.
struct Coordinate {
    float value;
    PyObject* record;  // borrowed; null unless the argument is not a number
    bool given;
};

inline bool is_number(PyObject* o) {
    if (PyFloat_Check(o) || PyLong_Check(o)) return true;
    PyNumberMethods* n = Py_TYPE(o)->tp_as_number;
    return n != nullptr && (n->nb_float != nullptr || n->nb_index != nullptr) && !PySequence_Check(o);
}

template <> struct Converter<Coordinate> {
    static bool convert(PyObject* o, Coordinate& out) {
        out = {0.0f, nullptr, o != nullptr};
        if (o == nullptr) return true;
        if (is_number(o)) [[likely]] return to_float(o, out.value);
        out.record = o;
        return true;
    }
};

namespace detail {
template <> struct OptionalDefault<Coordinate> {
    static constexpr bool is_optional = true;
    static PyObject* make() { return PyFloat_FromDouble(0.0); }
};
}  // namespace detail

// Builds a tuple of the given new references, or returns null (dropping them) when one
// of them failed.
template <class... R>
PyObject* tuple_of(R&&... items) {
    Ref owned[] = {std::forward<R>(items)...};
    for (const Ref& r : owned)
        if (!r) return nullptr;
    PyObject* tuple = PyTuple_New(sizeof...(R));
    if (tuple == nullptr) return nullptr;
    for (size_t i = 0; i < sizeof...(R); ++i) PyTuple_SET_ITEM(tuple, i, owned[i].release());
    return tuple;
}

}  // namespace pelkin
