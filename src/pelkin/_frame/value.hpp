// Value records: types that hold one raylib record by value (vectors, matrices, rays,
// cameras) and own nothing else. A storage struct lists its fields; this header derives
// the rest once for all of them: construction (positional or keyword arguments, or
// another object of the type), field properties, ==, repr, copying and pickling, and a
// free list of released objects.
//
//   struct RayObject {
//       PyObject_HEAD
//       const RayTable* vtab;
//       Ray data;
//       using Record = Ray;
//       static inline PyTypeObject* type = nullptr;
//       static inline const RayTable* table = nullptr;
//       static constexpr FieldDef fields[] = {field<&Ray::position>("position", "..."), ...};
//       static Ray initial(PyTypeObject* type);   // the fields a call leaves out
//   };
//
// A field's kind (float, int, bool, or a nested record such as Vector3) is given by a
// RecordKind specialisation: its conversion to Python, from Python and for pickling. A
// nested record converts as every parameter of its type does (Converter and ToPython of
// its header). The records defined here are argument and result kinds too: a declared
// body can take or return a `Matrix` or a `Camera3D`.
#pragma once
#include "args.hpp"
#include "object.hpp"
#include "property.hpp"
#include "record.hpp"
#include <raylib.h>
#include <algorithm>
#include <cstring>
#include <string>
#include <type_traits>

namespace pelkin {

template <class R> struct RecordKind;

template <> struct RecordKind<float> {
    static PyObject* to_python(float v) { return PyFloat_FromDouble(v); }
    static bool from_python(PyObject* o, float& out) { return to_float(o, out); }
    static PyObject* state(float v) { return PyFloat_FromDouble(v); }
    static bool equal(float a, float b) { return a == b; }
};
template <> struct RecordKind<int> {
    static PyObject* to_python(int v) { return PyLong_FromLong(v); }
    static bool from_python(PyObject* o, int& out) { return to_int(o, out); }
    static PyObject* state(int v) { return PyLong_FromLong(v); }
    static bool equal(int a, int b) { return a == b; }
};
// A flag field takes a bool, an int, or an object that defines its truth value (numpy's
// bool_); an arbitrary object, true only by existing, is a mistake.
template <> struct RecordKind<bool> {
    static PyObject* to_python(bool v) { return Py_NewRef(v ? Py_True : Py_False); }
    static bool from_python(PyObject* o, bool& out) {
        PyNumberMethods* number = Py_TYPE(o)->tp_as_number;
        if (!PyLong_Check(o) && (number == nullptr || number->nb_bool == nullptr))
            return record_type_error("a bool or an int", o), false;
        return to_truth(o, out);
    }
    static PyObject* state(bool v) { return Py_NewRef(v ? Py_True : Py_False); }
    static bool equal(bool a, bool b) { return a == b; }
};

// A fixed array field (`float lensDistortionValues[4]`, `Matrix projection[2]`): a tuple of
// its elements, set from any sequence of as many, each converted as its element kind.
template <class E, size_t N> struct RecordKind<E[N]> {
    static PyObject* to_python(const E (&v)[N]) { return tuple_of<&RecordKind<E>::to_python>(v); }
    static bool from_python(PyObject* o, E (&out)[N]) {
        if (PyUnicode_Check(o) || PyBytes_Check(o) || PyByteArray_Check(o) || !PySequence_Check(o)) {
            PyErr_Format(PyExc_TypeError, "must be a sequence of %zu items, not %.200s", N, Py_TYPE(o)->tp_name);
            return false;
        }
        Ref items = steal(PySequence_Tuple(o));
        if (!items) return false;
        if (PyTuple_GET_SIZE(items.get()) != static_cast<Py_ssize_t>(N)) {
            PyErr_Format(PyExc_ValueError, "must be a sequence of %zu items, not %zd", N, PyTuple_GET_SIZE(items.get()));
            return false;
        }
        E values[N];
        for (size_t i = 0; i < N; ++i)
            if (!RecordKind<E>::from_python(PyTuple_GET_ITEM(items.get(), i), values[i])) return false;
        std::copy(values, values + N, out);
        return true;
    }
    static PyObject* state(const E (&v)[N]) { return tuple_of<&RecordKind<E>::state>(v); }
    static bool equal(const E (&a)[N], const E (&b)[N]) {
        for (size_t i = 0; i < N; ++i)
            if (!RecordKind<E>::equal(a[i], b[i])) return false;
        return true;
    }

private:
    template <auto Convert>
    static PyObject* tuple_of(const E (&v)[N]) {
        Ref tuple = steal(PyTuple_New(N));
        if (!tuple) return nullptr;
        for (size_t i = 0; i < N; ++i) {
            PyObject* item = Convert(v[i]);
            if (item == nullptr) return nullptr;
            PyTuple_SET_ITEM(tuple.get(), i, item);
        }
        return tuple.release();
    }
};

// The records of this header's value types are argument and result kinds: the declared
// parameter receives the record, a returned record becomes its value object.
template <class R>
concept ValueRecord = std::is_class_v<R> && requires(PyObject* o, R& r) {
    RecordKind<R>::from_python(o, r);
    RecordKind<R>::value_record;
};

template <ValueRecord R>
struct Converter<R> : RecordConverter {
    static bool convert(PyObject* o, R& out) { return RecordKind<R>::from_python(o, out); }
};

template <ValueRecord R>
struct ToPython<R> {
    static PyObject* convert(const R& r) { return RecordKind<R>::to_python(r); }
};

// ---- records of N floats: a value object of the type, or a sequence of N numbers ----

// Every value object keeps its record at the same place, after the table pointer.
constexpr Py_ssize_t value_data_offset = sizeof(PyObject) + sizeof(void*);

// `type` and `subtype` (may be null) are the value types whose objects hold the record.
template <class R>
bool float_record_from(PyObject* o, R& out, PyTypeObject* type, PyTypeObject* subtype, const char* expected) {
    constexpr int n = sizeof(R) / sizeof(float);
    static_assert(sizeof(R) == n * sizeof(float));
    if (type != nullptr && (Py_IS_TYPE(o, type) || (subtype != nullptr && Py_IS_TYPE(o, subtype)))) [[likely]] {
        std::memcpy(&out, reinterpret_cast<char*>(o) + value_data_offset, sizeof(R));
        return true;
    }
    float values[n];
    if (!read_record_floats(o, values, expected)) return false;
    std::memcpy(&out, values, sizeof(R));
    return true;
}

template <class R>
PyObject* float_record_state(const R& r) {
    constexpr int n = sizeof(R) / sizeof(float);
    const float* values = reinterpret_cast<const float*>(&r);
    PyObject* tuple = PyTuple_New(n);
    if (tuple == nullptr) return nullptr;
    for (int i = 0; i < n; ++i) {
        PyObject* item = PyFloat_FromDouble(values[i]);
        if (item == nullptr) return Py_DECREF(tuple), nullptr;
        PyTuple_SET_ITEM(tuple, i, item);
    }
    return tuple;
}

// Component-wise ==, so that NaN is unequal to itself and -0.0 equals 0.0.
template <class R>
bool float_record_equal(const R& a, const R& b) {
    const float* x = reinterpret_cast<const float*>(&a);
    const float* y = reinterpret_cast<const float*>(&b);
    for (size_t i = 0; i < sizeof(R) / sizeof(float); ++i)
        if (!(x[i] == y[i])) return false;
    return true;
}

// ---- fields -----------------------------------------------------------------------------

struct FieldDef {
    const char* name;
    const char* doc;
    PyObject* (*get)(const void* record);
    bool (*set)(void* record, PyObject* value);
    PyObject* (*state)(const void* record);  // the pickled form: numbers and tuples of numbers
    bool (*equal)(const void* a, const void* b);
    const char* (*kind)();  // the field's kind, for the module's __stubs__
};

namespace detail {
template <class M> struct FieldOf;
template <class C, class V> struct FieldOf<V C::*> {
    using record = C;
    using value = V;
};
}  // namespace detail

// A field of the record; `Kind` overrides the kind its C type implies (a Quaternion member
// is a Vector4 to C).
template <auto Member, class Kind = RecordKind<typename detail::FieldOf<decltype(Member)>::value>>
constexpr FieldDef field(const char* name, const char* doc) {
    using R = typename detail::FieldOf<decltype(Member)>::record;
    return FieldDef{
        name,
        doc,
        [](const void* r) -> PyObject* { return Kind::to_python(static_cast<const R*>(r)->*Member); },
        [](void* r, PyObject* v) -> bool { return Kind::from_python(v, static_cast<R*>(r)->*Member); },
        [](const void* r) -> PyObject* { return Kind::state(static_cast<const R*>(r)->*Member); },
        [](const void* a, const void* b) -> bool {
            return Kind::equal(static_cast<const R*>(a)->*Member, static_cast<const R*>(b)->*Member);
        },
        &kind_name<Kind>,
    };
}

template <class T>
concept ValueStorage = requires { typename T::Record; T::fields; T::type; };

template <class T>
typename T::Record& record_of(PyObject* o) { return reinterpret_cast<T*>(o)->data; }

// ---- allocation: released objects are kept for reuse ------------------------------------

template <class T>
struct ValueFreeList {
    static constexpr int capacity = 256;
    static inline T* items[capacity];
    static inline int size = 0;
};

template <class T>
T* value_alloc(PyTypeObject* type) {
    using L = ValueFreeList<T>;
    T* self;
    if (L::size > 0) [[likely]] {
        self = L::items[--L::size];
        PyObject_Init(reinterpret_cast<PyObject*>(self), type);
    } else {
        self = reinterpret_cast<T*>(type->tp_alloc(type, 0));
        if (self == nullptr) [[unlikely]] return nullptr;
    }
    self->vtab = nullptr;
    if constexpr (HasTable<T>) self->vtab = T::table;
    return self;
}

template <class T>
void value_dealloc(PyObject* self) {
    using L = ValueFreeList<T>;
    if (L::size < L::capacity) {
        L::items[L::size++] = reinterpret_cast<T*>(self);
        return;
    }
    Py_TYPE(self)->tp_free(self);
}

// A new object of `type` (T's own type or one sharing its storage) holding `record`.
template <class T>
PyObject* value_make(const typename T::Record& record, PyTypeObject* type = T::type) {
    T* self = value_alloc<T>(type);
    if (self == nullptr) [[unlikely]] return nullptr;
    self->data = record;
    return reinterpret_cast<PyObject*>(self);
}

// ---- construction --------------------------------------------------------------------------

template <class T>
constexpr int field_count = static_cast<int>(std::size(T::fields));

[[gnu::cold]] inline bool value_args_error(PyTypeObject* type, int max, Py_ssize_t given) {
    PyErr_Format(PyExc_TypeError, "%s() takes at most %d argument%s (%zd given)", _PyType_Name(type), max,
                 max == 1 ? "" : "s", given);
    return false;
}

[[gnu::cold]] inline bool value_keyword_error(PyTypeObject* type, PyObject* key, const char* problem) {
    PyErr_Format(PyExc_TypeError, "%s() %s '%S'", _PyType_Name(type), problem, key);
    return false;
}

// The record a call gives: the fields by position, then by keyword, the rest from
// T::initial(type). A single positional argument that is an object of the type is copied;
// records of plain floats (vectors, matrices) also take one sequence of all the fields.
template <class T>
bool value_fill(PyTypeObject* type, typename T::Record& out, PyObject* const* args, Py_ssize_t nargs,
                PyObject* kwnames) {
    using R = typename T::Record;
    constexpr int n = field_count<T>;
    Py_ssize_t nkw = kwnames ? PyTuple_GET_SIZE(kwnames) : 0;
    if (nargs == 1 && nkw == 0 && n > 1) {
        PyObject* arg = args[0];
        if (is_instance<T>(arg)) {
            out = record_of<T>(arg);
            return true;
        }
        // Only records of plain floats: for the others a sequence would be ambiguous
        // with their first field (Ray((0, 0, 0)) is a position).
        if constexpr (sizeof(R) == n * sizeof(float) && requires(R& r) { RecordKind<R>::from_python(arg, r); }) {
            if (!PyFloat_Check(arg) && !PyLong_Check(arg)) return RecordKind<R>::from_python(arg, out);
        }
    }
    if (nargs > n) return value_args_error(type, n, nargs + nkw);
    // Every argument is bound before any converts, so a misspelt keyword is reported as such.
    PyObject* bound[n] = {};
    for (Py_ssize_t i = 0; i < nargs; ++i) bound[i] = args[i];
    for (Py_ssize_t k = 0; k < nkw; ++k) {
        PyObject* key = PyTuple_GET_ITEM(kwnames, k);
        int slot = -1;
        for (int i = 0; i < n && slot < 0; ++i)
            if (PyUnicode_EqualToUTF8(key, T::fields[i].name)) slot = i;
        if (slot < 0) return value_keyword_error(type, key, "got an unexpected keyword argument");
        if (bound[slot] != nullptr) return value_keyword_error(type, key, "got multiple values for argument");
        bound[slot] = args[nargs + k];
    }
    out = T::initial(type);
    for (int i = 0; i < n; ++i) {
        if (bound[i] != nullptr && !T::fields[i].set(&out, bound[i])) [[unlikely]] {
            name_failed_argument(_PyType_Name(type), T::fields[i].name);
            return false;
        }
    }
    return true;
}

template <class T>
PyObject* value_vectorcall(PyObject* type_obj, PyObject* const* args, size_t nargsf, PyObject* kwnames) {
    auto* type = reinterpret_cast<PyTypeObject*>(type_obj);
    typename T::Record record;
    if (!value_fill<T>(type, record, args, PyVectorcall_NARGS(nargsf), kwnames)) [[unlikely]] return nullptr;
    return value_make<T>(record, type);
}

// T.__new__(T, ...) takes the same arguments as the call; there is no separate __init__.
template <class T>
PyObject* value_tp_new(PyTypeObject* type, PyObject* args, PyObject* kwargs) {
    Ref kwnames, all;
    Py_ssize_t nargs = PyTuple_GET_SIZE(args);
    PyObject* const* items = &PyTuple_GET_ITEM(args, 0);
    if (kwargs != nullptr && PyDict_GET_SIZE(kwargs) != 0) {
        kwnames = steal(PyDict_Keys(kwargs));
        Ref values = steal(PyDict_Values(kwargs));
        if (!kwnames || !values) return nullptr;
        kwnames = steal(PyList_AsTuple(kwnames.get()));
        all = steal(PySequence_Concat(args, values.get()));
        if (!kwnames || !all) return nullptr;
        all = steal(PySequence_Tuple(all.get()));
        if (!all) return nullptr;
        items = &PyTuple_GET_ITEM(all.get(), 0);
    }
    typename T::Record record;
    if (!value_fill<T>(type, record, items, nargs, kwnames.get())) return nullptr;
    return value_make<T>(record, type);
}

// ---- slots ------------------------------------------------------------------------------------

// "Name(a, b)" for vectors, "Name(a=..., b=...)" for structured records.
template <class T>
PyObject* value_repr(PyObject* self) {
    constexpr bool keywords = requires { T::repr_keywords; };
    std::string text = std::string(_PyType_Name(Py_TYPE(self))) + "(";
    for (int i = 0; i < field_count<T>; ++i) {
        Ref value = steal(T::fields[i].get(&record_of<T>(self)));
        if (!value) return nullptr;
        Ref repr = steal(PyObject_Repr(value.get()));
        if (!repr) return nullptr;
        const char* utf8 = PyUnicode_AsUTF8(repr.get());
        if (utf8 == nullptr) return nullptr;
        if (i > 0) text += ", ";
        if (keywords) text += std::string(T::fields[i].name) + "=";
        text += utf8;
    }
    text += ")";
    return PyUnicode_FromStringAndSize(text.data(), static_cast<Py_ssize_t>(text.size()));
}

template <class T>
bool value_equal(const typename T::Record& a, const typename T::Record& b) {
    for (const FieldDef& f : T::fields)
        if (!f.equal(&a, &b)) return false;
    return true;
}

// Equal to another object of the type (or of a type sharing its storage) with equal fields;
// anything else is left to the other operand.
template <class T>
PyObject* value_richcompare(PyObject* self, PyObject* other, int op) {
    if ((op != Py_EQ && op != Py_NE) || !is_instance<T>(other)) Py_RETURN_NOTIMPLEMENTED;
    bool equal = value_equal<T>(record_of<T>(self), record_of<T>(other));
    return Py_NewRef(equal == (op == Py_EQ) ? Py_True : Py_False);
}

// Pickled as a call of the type with the fields, nested records given as plain tuples.
template <class T>
PyObject* value_reduce(T* self) {
    constexpr int n = field_count<T>;
    Ref state = steal(PyTuple_New(n));
    if (!state) return nullptr;
    for (int i = 0; i < n; ++i) {
        PyObject* item = T::fields[i].state(&self->data);
        if (item == nullptr) return nullptr;
        PyTuple_SET_ITEM(state.get(), i, item);
    }
    return Py_BuildValue("(ON)", reinterpret_cast<PyObject*>(Py_TYPE(self)), state.release());
}

template <class T>
PyObject* value_copy(T* self) { return value_make<T>(self->data, Py_TYPE(self)); }

// The memo is not consulted: a record holds no objects to share.
template <class T>
PyObject* value_deepcopy(T* self, Object) { return value_make<T>(self->data, Py_TYPE(self)); }

// ---- structured records as a record kind ----------------------------------------------------

[[gnu::cold]] inline bool value_kind_type_error(PyTypeObject* type, int n, PyObject* got) {
    PyErr_Format(PyExc_TypeError, "must be a %s or a sequence of %d fields, not %.200s", _PyType_Name(type), n,
                 Py_TYPE(got)->tp_name);
    return false;
}

// A record with fields of several kinds (Ray, Camera3D), as a parameter or a field: an
// object of its type, or a sequence giving every field in order, each as that field takes it.
template <class T>
struct ValueKind {
    using R = typename T::Record;
    static constexpr bool value_record = true;
    static bool from_python(PyObject* o, R& out) {
        if (is_instance<T>(o)) [[likely]] {
            out = record_of<T>(o);
            return true;
        }
        constexpr int n = field_count<T>;
        if (PyUnicode_Check(o) || PyBytes_Check(o) || PyByteArray_Check(o) || !PySequence_Check(o))
            return value_kind_type_error(T::type, n, o);
        Ref items = steal(PySequence_Tuple(o));
        if (!items) return false;
        if (PyTuple_GET_SIZE(items.get()) != n) {
            PyErr_Format(PyExc_ValueError, "must be a %s or a sequence of %d fields, not a sequence of %zd items",
                         _PyType_Name(T::type), n, PyTuple_GET_SIZE(items.get()));
            return false;
        }
        R record = T::initial(T::type);
        for (int i = 0; i < n; ++i)
            if (!T::fields[i].set(&record, PyTuple_GET_ITEM(items.get(), i))) return false;
        out = record;
        return true;
    }
    static PyObject* to_python(const R& r) { return value_make<T>(r); }
    static PyObject* state(const R& r) {
        constexpr int n = field_count<T>;
        Ref tuple = steal(PyTuple_New(n));
        if (!tuple) return nullptr;
        for (int i = 0; i < n; ++i) {
            PyObject* item = T::fields[i].state(&r);
            if (item == nullptr) return nullptr;
            PyTuple_SET_ITEM(tuple.get(), i, item);
        }
        return tuple.release();
    }
    static bool equal(const R& a, const R& b) { return value_equal<T>(a, b); }
};

// ---- properties ------------------------------------------------------------------------------

// The largest record a value type may hold (VrStereoConfig's four matrices and twelve
// floats): field assignment converts into a copy of this size on the stack.
constexpr size_t value_record_capacity = 512;

inline PyObject* value_field_get(PyObject* self, void* closure) {
    auto* f = static_cast<const FieldDef*>(closure);
    return f->get(reinterpret_cast<char*>(self) + value_data_offset);
}

inline int value_field_set(PyObject* self, PyObject* value, void* closure) {
    auto* f = static_cast<const FieldDef*>(closure);
    if (value == nullptr) {
        PyErr_Format(PyExc_AttributeError, "cannot delete field '%s'", f->name);
        return -1;
    }
    // Converted into a copy first, so a failed conversion leaves the record untouched.
    alignas(16) char record[value_record_capacity];
    Py_ssize_t size = Py_TYPE(self)->tp_basicsize - value_data_offset;
    std::memcpy(record, reinterpret_cast<char*>(self) + value_data_offset, static_cast<size_t>(size));
    if (!f->set(record, value)) return name_failed_value(_PyType_Name(Py_TYPE(self)), f->name), -1;
    std::memcpy(reinterpret_cast<char*>(self) + value_data_offset, record, static_cast<size_t>(size));
    return 0;
}

template <class T>
PyGetSetDef* value_properties(PyGetSetDef* extra = nullptr) {
    static PyGetSetDef defs[field_count<T> + 16] = {};
    int i = 0;
    for (const FieldDef& f : T::fields) {
        detail::register_property_kinds(value_field_get, value_field_set, &f, f.kind, f.kind);
        defs[i++] = {f.name, value_field_get, value_field_set, f.doc, const_cast<FieldDef*>(&f)};
    }
    for (; extra != nullptr && extra->name != nullptr; ++extra) defs[i++] = *extra;
    return defs;
}

// The methods every value type has, installed by define_value_type.
template <class T>
constexpr FunctionDef value_methods[] = {
    method<value_reduce<T>>("__reduce__", "", Doc{"The pickled form: the type and the field values."}),
    method<value_copy<T>>("__copy__", "", Doc{"A copy."}),
    method<value_deepcopy<T>>("__deepcopy__", "memo", Doc{"A copy (a record holds no objects to share)."}),
};

// Sets up a value type: allocation, construction, properties, ==, repr. The type is final
// to Python (its hot paths rely on exact type tests); `base`, when given, is a value type
// of the same storage that this one refines (Quaternion of Vector4). `doc` starts with the
// text signature ("Ray(position=(0.0, 0.0, 0.0), ...)\n--\n\n"), which inspect.signature reads.
template <class T>
void define_value_type(PyTypeObject& type, const char* name, const char* doc, PyGetSetDef* extra = nullptr,
                       PyTypeObject* base = nullptr) {
    static_assert(offsetof(T, data) == value_data_offset, "a value object keeps its record after the table");
    static_assert(sizeof(T) - value_data_offset <= value_record_capacity, "a record beyond value_record_capacity");
    if (base == nullptr) T::type = &type;
    if (PyType_HasFeature(&type, Py_TPFLAGS_READY)) return;
    init_static_type(type, name, sizeof(T), 0);
    type.tp_base = base;
    type.tp_doc = doc;
    type.tp_new = value_tp_new<T>;
    type.tp_vectorcall = value_vectorcall<T>;
    type.tp_dealloc = value_dealloc<T>;
    type.tp_free = PyObject_Free;
    type.tp_repr = value_repr<T>;
    type.tp_richcompare = value_richcompare<T>;
    type.tp_hash = PyObject_HashNotImplemented;
    if (base == nullptr) type.tp_getset = value_properties<T>(extra);
}

// Readies the type and gives it the common methods, then `methods`.
template <class T>
bool ready_value_type(PyTypeObject& type, const char* class_name, std::span<const FunctionDef> methods,
                      const void* table = nullptr) {
    return ready_and_bind_type(type, class_name, table) &&
           install_methods(type, class_name, value_methods<T>) && install_methods(type, class_name, methods);
}

}  // namespace pelkin
