// Value types over raylib records of single-precision components (Vector2, Vector3,
// Rectangle): the record arithmetic written once over the record's component list, and
// the Python-level slots (operators, indexing, iteration, printed form) written once over
// a description of the type.
//
// A record lists its components:
//   template <> struct Components<Vector2> { static constexpr std::array value{&Vector2::x, &Vector2::y}; };
// A type describes itself to the slot templates:
//   struct V2 {
//       using Object = Vector2Object;                      // storage with a `data` record
//       static constexpr const char* name = "pelkin.vector2.vector2.Vector2";
//       static constexpr const char* short_name = "Vector2";
//       static bool check(PyObject* o);                     // the instance test of operands
//       static PyObject* make(const Vector2& value);        // a new object of exactly the type
//   };
#pragma once
#include "args.hpp"
#include "record.hpp"
#include <array>
#include <climits>
#include <cmath>
#include <string>

namespace pelkin {

template <class R> struct Components;

template <class R>
inline constexpr auto components_of = Components<R>::value;

template <class R>
inline constexpr int component_count = static_cast<int>(Components<R>::value.size());

// ---- record helpers: plain arithmetic on raylib records ---------------------------
// Single-precision operations stay in float; the scalar forms widen to double, compute
// there and narrow once at the end.
namespace rec {

template <class R, class Op>
R zip(const R& a, const R& b, Op op) {
    R r{};
    for (auto c : components_of<R>) r.*c = op(a.*c, b.*c);
    return r;
}
template <class R, class Op>
R map(const R& a, Op op) {
    R r{};
    for (auto c : components_of<R>) r.*c = op(a.*c);
    return r;
}

template <class R> R add(R a, R b) { return zip(a, b, [](float u, float v) { return u + v; }); }
template <class R> R sub(R a, R b) { return zip(a, b, [](float u, float v) { return u - v; }); }
template <class R> R mul_vector(R a, R b) { return zip(a, b, [](float u, float v) { return u * v; }); }
template <class R> R div_vector(R a, R b) { return zip(a, b, [](float u, float v) { return u / v; }); }
// The floor of the rounded quotient, not Python's fmod-based floor division.
template <class R> R floordiv_vector(R a, R b) { return zip(a, b, [](float u, float v) { return std::floor(u / v); }); }
template <class R> R mul_scalar(R a, double s) { return map(a, [s](float u) { return narrow_to_float(u * s); }); }
template <class R> R div_scalar(R a, double s) { return map(a, [s](float u) { return narrow_to_float(u / s); }); }
template <class R> R floordiv_scalar(R a, double s) {
    return map(a, [s](float u) { return narrow_to_float(std::floor(u / s)); });
}
template <class R> void iadd(R* self, R other) { *self = add(*self, other); }
template <class R> void isub(R* self, R other) { *self = sub(*self, other); }
template <class R> void imul(R* self, R other) { *self = mul_vector(*self, other); }

template <class R>
bool equal(const R& a, const R& b) {
    for (auto c : components_of<R>)
        if (!(a.*c == b.*c)) return false;
    return true;
}

// Sums in the components' order, starting from the first term (so the sign of a zero
// sum is that of the terms).
template <class R, class Term>
auto sum(Term term) {
    constexpr auto cs = components_of<R>;
    auto total = term(cs[0]);
    for (size_t i = 1; i < cs.size(); ++i) total = total + term(cs[i]);
    return total;
}

// In single precision, so it overflows above about 1.8e19 and underflows below 2.6e-23.
template <class R> float squared_length(R v) { return sum<R>([&](auto c) { return v.*c * v.*c; }); }
template <class R> double length(R v) { return std::sqrt(static_cast<double>(squared_length(v))); }

template <class R>
R normalize(R v) {
    float s = squared_length(v);
    if (s == 0.0f) return R{};
    double length = std::sqrt(static_cast<double>(s));
    return map(v, [length](float u) { return narrow_to_float(u / length); });
}

// Products and sum in single precision, widened at the end.
template <class R> double dot(R a, R b) { return sum<R>([&](auto c) { return a.*c * b.*c; }); }

// Differences in single precision, squares and sum in double: no overflow for any pair
// whose differences are finite floats.
template <class R>
double distance_squared_to(R a, R b) {
    return sum<R>([&](auto c) {
        double d = a.*c - b.*c;
        return d * d;
    });
}
template <class R> double distance_to(R a, R b) { return std::sqrt(distance_squared_to(a, b)); }

// Half away from zero: 0.49999997 is the largest float below 0.5, so exact halves reach
// the next integer while the float sum of anything smaller stays below it.
inline float round_component(float c) { return std::trunc(c + std::copysign(0.49999997f, c)); }

// Truncation toward zero; values beyond the 32-bit range saturate and NaN gives 0
// instead of the undefined behaviour of a plain cast.
inline int truncate_component(float c) {
    double d = c;
    if (!(d == d)) return 0;
    if (d >= 2147483647.0) return INT_MAX;
    if (d <= -2147483648.0) return INT_MIN;
    return static_cast<int>(d);
}

template <class R> R round(R v) { return map(v, round_component); }
template <class R> R abs(R v) { return map(v, [](float u) { return std::fabs(u); }); }
template <class R> R neg(R v) { return map(v, [](float u) { return -u; }); }

}  // namespace rec

// ---- Python-level pieces over a type description V --------------------------------

template <class V> using RecordOf = decltype(V::Object::data);

template <class V>
typename V::Object* object_of(PyObject* o) { return reinterpret_cast<typename V::Object*>(o); }
template <class V>
RecordOf<V>& record_of(PyObject* o) { return object_of<V>(o)->data; }

// A tuple of the components, each made by `item` (a float, or an int of a conversion).
template <class V, class Item>
PyObject* components_tuple(const RecordOf<V>& r, Item item) {
    using R = RecordOf<V>;
    constexpr int n = component_count<R>;
    Ref items[n];
    for (int i = 0; i < n; ++i)
        if (!(items[i] = steal(to_python(item(r.*components_of<R>[i]))))) return nullptr;
    PyObject* tuple = PyTuple_New(n);
    if (tuple == nullptr) return nullptr;
    for (int i = 0; i < n; ++i) PyTuple_SET_ITEM(tuple, i, items[i].release());
    return tuple;
}
template <class V>
PyObject* float_tuple(const RecordOf<V>& r) { return components_tuple<V>(r, [](float c) { return c; }); }

// "Vector2(1.0, 2.0)": the short name and the components' float reprs.
template <class V>
PyObject* vector_repr(PyObject* self) {
    Ref items = steal(float_tuple<V>(record_of<V>(self)));
    if (!items) return nullptr;
    Ref inner = steal(PyObject_Repr(items.get()));
    if (!inner) return nullptr;
    Py_ssize_t n = PyUnicode_GET_LENGTH(inner.get());
    // A tuple of one item would print a trailing comma; records have two or more.
    Ref body = steal(PyUnicode_Substring(inner.get(), 1, n - 1));
    if (!body) return nullptr;
    return PyUnicode_FromFormat("%s(%U)", V::short_name, body.get());
}

// Equality never answers NotImplemented: anything but an instance is simply unequal.
template <class V>
PyObject* vector_richcompare(PyObject* self, PyObject* other, int op) {
    if (op != Py_EQ && op != Py_NE) Py_RETURN_NOTIMPLEMENTED;
    bool equal = V::check(other) && rec::equal(record_of<V>(self), record_of<V>(other));
    return Py_NewRef(equal == (op == Py_EQ) ? Py_True : Py_False);
}

template <class V>
[[gnu::cold]] PyObject* operand_error(const char* method, PyObject* got, int line) {
    argument_type_error(V::short_name, got);
    name_failed_argument((std::string(V::short_name) + "." + method).c_str(), "other");
    add_traceback((std::string(V::name) + "." + method).c_str(), line);
    return nullptr;
}

// + and -: the left operand decides, and a non-instance right operand fails the argument
// check of __add__/__sub__ (no reflected operations).
template <class V, auto Op, const char* Method>
PyObject* nb_vector(PyObject* a, PyObject* b) {
    if (!V::check(a)) [[unlikely]] Py_RETURN_NOTIMPLEMENTED;
    if (!V::check(b)) [[unlikely]] return operand_error<V>(Method, b, __LINE__);
    return V::make(Op(record_of<V>(a), record_of<V>(b)));
}

// *, / and //: an instance, or an int or float (subclasses included) as a scalar;
// anything else is left to the other operand.
template <class V, auto VectorOp, auto ScalarOp>
PyObject* nb_scaled(PyObject* a, PyObject* b) {
    if (!V::check(a)) [[unlikely]] Py_RETURN_NOTIMPLEMENTED;
    const auto& v = record_of<V>(a);
    if (V::check(b)) return V::make(VectorOp(v, record_of<V>(b)));
    if (PyFloat_CheckExact(b)) [[likely]] return V::make(ScalarOp(v, PyFloat_AS_DOUBLE(b)));
    if (!PyLong_Check(b) && !PyFloat_Check(b)) Py_RETURN_NOTIMPLEMENTED;
    double scalar;
    if (!to_double(b, scalar)) return nullptr;
    return V::make(ScalarOp(v, scalar));
}

template <class V, auto Op, const char* Method>
PyObject* nb_inplace(PyObject* a, PyObject* b) {
    if (!V::check(a)) [[unlikely]] Py_RETURN_NOTIMPLEMENTED;
    if (!V::check(b)) [[unlikely]] return operand_error<V>(Method, b, __LINE__);
    Op(&record_of<V>(a), record_of<V>(b));
    return Py_NewRef(a);
}

// In-place scaling by an int or float (or componentwise by an instance).
template <class V, auto VectorOp, auto ScalarOp>
PyObject* nb_inplace_scaled(PyObject* a, PyObject* b) {
    if (!V::check(a)) [[unlikely]] Py_RETURN_NOTIMPLEMENTED;
    auto& v = record_of<V>(a);
    if (V::check(b)) {
        v = VectorOp(v, record_of<V>(b));
        return Py_NewRef(a);
    }
    if (!PyLong_Check(b) && !PyFloat_Check(b)) Py_RETURN_NOTIMPLEMENTED;
    double scalar;
    if (!to_double(b, scalar)) return nullptr;
    v = ScalarOp(v, scalar);
    return Py_NewRef(a);
}

template <class V>
PyObject* nb_negative(PyObject* self) { return V::make(rec::neg(record_of<V>(self))); }

// ---- operators that also take plain sequences and numbers on either side (Vector2) ----
// An operand is an instance, or whatever the record's one conversion reads (a tuple, a
// list, any sequence of the right length). Anything else is no operand: the slot answers
// NotImplemented, so Python tries the other side and raises its own TypeError.

enum class Operand { record, scalar, none, error };

template <class V>
Operand read_operand(PyObject* o, RecordOf<V>& out) {
    if (V::check(o)) [[likely]] {
        out = record_of<V>(o);
        return Operand::record;
    }
    if (!PySequence_Check(o) || PyUnicode_Check(o) || PyBytes_Check(o) || PyByteArray_Check(o)) return Operand::none;
    if (Converter<RecordOf<V>>::convert(o, out)) return Operand::record;
    // A sequence of the wrong length or of non-numbers is no operand; other failures
    // (a sequence whose __getitem__ raises something else) propagate.
    if (!PyErr_ExceptionMatches(PyExc_TypeError) && !PyErr_ExceptionMatches(PyExc_ValueError)) return Operand::error;
    PyErr_Clear();
    return Operand::none;
}

// An int or float, or any other real number that is not a sequence (numpy's scalars,
// Fraction, Decimal).
inline Operand read_scalar(PyObject* o, double& out) {
    if (PyFloat_CheckExact(o)) [[likely]] {
        out = PyFloat_AS_DOUBLE(o);
        return Operand::scalar;
    }
    if (!is_number(o)) return Operand::none;
    return to_double(o, out) ? Operand::scalar : Operand::error;
}

inline PyObject* no_operand(Operand kind) {
    if (kind == Operand::error) return nullptr;
    Py_RETURN_NOTIMPLEMENTED;
}

// Componentwise: both sides records, in the order written ((1, 2) - v is (1 - x, 2 - y)).
template <class V, auto Op>
PyObject* nb_pairwise(PyObject* a, PyObject* b) {
    RecordOf<V> x, y;
    if (Operand k = read_operand<V>(a, x); k != Operand::record) return no_operand(k);
    if (Operand k = read_operand<V>(b, y); k != Operand::record) return no_operand(k);
    return V::make(Op(x, y));
}

// *, / and //: an instance and a number scale; two records combine componentwise. A number
// on the left is accepted only where the operation commutes (2 * v, not 2 / v).
template <class V, auto VectorOp, auto ScalarOp, bool Commutes>
PyObject* nb_pairwise_scaled(PyObject* a, PyObject* b) {
    double s;
    PyObject* vector = V::check(a) ? a : (Commutes && V::check(b) ? b : nullptr);
    if (vector != nullptr) {
        Operand k = read_scalar(vector == a ? b : a, s);
        if (k == Operand::scalar) [[likely]] return V::make(ScalarOp(record_of<V>(vector), s));
        if (k == Operand::error) return nullptr;
    }
    return nb_pairwise<V, VectorOp>(a, b);
}

template <class V, auto Op>
PyObject* nb_inplace_pairwise(PyObject* a, PyObject* b) {
    RecordOf<V> y;
    if (!V::check(a)) [[unlikely]] Py_RETURN_NOTIMPLEMENTED;
    if (Operand k = read_operand<V>(b, y); k != Operand::record) return no_operand(k);
    record_of<V>(a) = Op(record_of<V>(a), y);
    return Py_NewRef(a);
}

template <class V, auto VectorOp, auto ScalarOp>
PyObject* nb_inplace_pairwise_scaled(PyObject* a, PyObject* b) {
    double s;
    if (!V::check(a)) [[unlikely]] Py_RETURN_NOTIMPLEMENTED;
    Operand k = read_scalar(b, s);
    if (k == Operand::error) return nullptr;
    if (k == Operand::none) return nb_inplace_pairwise<V, VectorOp>(a, b);
    record_of<V>(a) = ScalarOp(record_of<V>(a), s);
    return Py_NewRef(a);
}

// == and != against any operand; an object that is no operand is left to the other side
// (and so is unequal).
template <class V>
PyObject* richcompare_pairwise(PyObject* self, PyObject* other, int op) {
    RecordOf<V> y;
    if (op != Py_EQ && op != Py_NE) Py_RETURN_NOTIMPLEMENTED;
    if (Operand k = read_operand<V>(other, y); k != Operand::record) return no_operand(k);
    bool equal = rec::equal(record_of<V>(self), y);
    return Py_NewRef(equal == (op == Py_EQ) ? Py_True : Py_False);
}

template <class V>
PyObject* nb_positive(PyObject* self) { return V::make(record_of<V>(self)); }

// abs(v) is the Euclidean length, as for complex numbers.
template <class V>
PyObject* nb_length(PyObject* self) { return PyFloat_FromDouble(rec::length(record_of<V>(self))); }

inline constexpr char add_method[] = "__add__";
inline constexpr char sub_method[] = "__sub__";
inline constexpr char iadd_method[] = "__iadd__";
inline constexpr char isub_method[] = "__isub__";
inline constexpr char imul_method[] = "__imul__";

// ---- sequence access -----------------------------------------------------------------
// The index is a native int (so 1.7 reads position 1); reversed() and C callers of the
// sequence protocol hand their numbers to the same item reading. V::index_error is the
// IndexError's message (a str made at module initialisation).

template <class V>
Py_ssize_t sq_length(PyObject*) { return component_count<RecordOf<V>>; }

template <class V>
PyObject* sq_item(PyObject* self, Py_ssize_t index) {
    using R = RecordOf<V>;
    if (index < 0 || index >= component_count<R>) [[unlikely]] {
        PyErr_SetObject(PyExc_IndexError, V::index_error);
        return nullptr;
    }
    return to_python(record_of<V>(self).*components_of<R>[index]);
}

template <class V>
PyObject* mp_subscript(PyObject* self, PyObject* key) {
    int index;
    if (!to_int(key, index)) [[unlikely]] return nullptr;
    return sq_item<V>(self, index);
}

// Index, then value, then position: v[5] = "a" is a TypeError, v[5] = 1.0 an IndexError.
template <class V>
int mp_ass_subscript(PyObject* self, PyObject* key, PyObject* value) {
    using R = RecordOf<V>;
    if (value == nullptr) {
        PyErr_Format(PyExc_NotImplementedError, "Subscript deletion not supported by %.200s", V::name);
        return -1;
    }
    int index;
    double converted;
    if (!to_int(key, index) || !to_double(value, converted)) return -1;
    if (index < 0 || index >= component_count<R>) {
        PyErr_SetObject(PyExc_IndexError, V::index_error);
        return -1;
    }
    record_of<V>(self).*components_of<R>[index] = narrow_to_float(converted);
    return 0;
}

template <class V>
PySequenceMethods sequence_methods() {
    PySequenceMethods s{};
    s.sq_length = sq_length<V>;
    s.sq_item = sq_item<V>;
    return s;
}

template <class V>
PyMappingMethods mapping_methods() {
    PyMappingMethods m{};
    m.mp_subscript = mp_subscript<V>;
    m.mp_ass_subscript = mp_ass_subscript<V>;
    return m;
}

// ---- iteration -----------------------------------------------------------------------
// Iteration reads the components one step at a time, as the sequence protocol does, but
// ends without raising: the IndexError that stops a sequence iterator costs more than
// the items together, and tuple(v) and unpacking are hot in game loops.
template <class V>
struct RecordIterator {
    PyObject_HEAD
    PyObject* record;  // strong; released once the iterator is exhausted
    int index;

    static inline PyTypeObject type{};
    // Iterators rarely overlap, so a few recycled ones serve nearly every iteration.
    static constexpr int cache_capacity = 8;
    static inline RecordIterator* cache[cache_capacity];
    static inline int cache_size = 0;

    static PyObject* iter(PyObject* self) {
        RecordIterator* it;
        if (cache_size > 0) [[likely]] {
            it = cache[--cache_size];
            PyObject_Init(reinterpret_cast<PyObject*>(it), &type);
        } else {
            it = PyObject_New(RecordIterator, &type);
            if (it == nullptr) [[unlikely]] return nullptr;
        }
        it->record = Py_NewRef(self);
        it->index = 0;
        return reinterpret_cast<PyObject*>(it);
    }

    static PyObject* next(PyObject* obj) {
        using R = RecordOf<V>;
        auto* it = reinterpret_cast<RecordIterator*>(obj);
        if (it->record == nullptr) return nullptr;
        if (it->index < component_count<R>) return to_python(record_of<V>(it->record).*components_of<R>[it->index++]);
        Py_CLEAR(it->record);
        return nullptr;
    }

    static PyObject* length_hint(PyObject* obj, PyObject*) {
        auto* it = reinterpret_cast<RecordIterator*>(obj);
        return PyLong_FromLong(it->record == nullptr ? 0 : component_count<RecordOf<V>> - it->index);
    }

    static void dealloc(PyObject* obj) {
        auto* it = reinterpret_cast<RecordIterator*>(obj);
        Py_XDECREF(it->record);
        if (cache_size < cache_capacity) {
            cache[cache_size++] = it;
            return;
        }
        PyObject_Free(obj);
    }

    static inline PyMethodDef methods[] = {
        {"__length_hint__", length_hint, METH_NOARGS, nullptr},
        {},
    };

    // Readies the iterator type (named V::iterator_name) once per process.
    static bool ready() {
        if (PyType_HasFeature(&type, Py_TPFLAGS_READY)) return true;
        init_static_type(type, V::iterator_name, sizeof(RecordIterator), 0);
        type.tp_dealloc = dealloc;
        type.tp_iter = PyObject_SelfIter;
        type.tp_iternext = next;
        type.tp_methods = methods;
        return PyType_Ready(&type) == 0;
    }
};

// ---- properties and methods ------------------------------------------------------------

template <class V, int C>
float get_component(typename V::Object* self) { return self->data.*components_of<RecordOf<V>>[C]; }
template <class V, int C>
void set_component(typename V::Object* self, float value) { self->data.*components_of<RecordOf<V>>[C] = value; }

template <class V>
double get_length(typename V::Object* self) { return rec::length(self->data); }

// The get_/to_ pairs: a new value, or the receiver changed in place and returned.
template <class V, auto Op>
PyObject* get_op(typename V::Object* self) { return V::make(Op(self->data)); }
template <class V, auto Op>
PyObject* to_op(typename V::Object* self) {
    self->data = Op(self->data);
    return Py_NewRef(reinterpret_cast<PyObject*>(self));
}

// round()'s ndigits: an int or an object with __index__, never a float, as round(x, n) takes.
struct Digits {
    int value;
};
template <> struct Converter<Digits> {
    static bool convert(PyObject* o, Digits& out) {
        if (!PyIndex_Check(o)) return argument_type_error("int", o), false;
        return to_int(o, out.value);
    }
};

// round(v, ndigits): each component rounded as Python rounds a float (half to even, at
// ndigits decimal places, 0 when left out), then narrowed back; always a new vector.
template <class V>
Converted<RecordOf<V>> round_digits(typename V::Object* self, const Optional<NoneOr<Digits>>& ndigits) {
    using R = RecordOf<V>;
    Ref digits = steal(PyLong_FromLong(ndigits.given ? ndigits.value.value : 0));
    if (!digits) return {nullptr};
    R out{};
    for (auto c : components_of<R>) {
        Ref component = steal(PyFloat_FromDouble(self->data.*c));
        if (!component) return {nullptr};
        Ref rounded = steal(PyObject_CallMethod(component.get(), "__round__", "O", digits.get()));
        if (!rounded) return {nullptr};
        out.*c = narrow_to_float(PyFloat_AsDouble(rounded.get()));
    }
    return {V::make(out)};
}

template <class V>
PyObject* get_tuple(typename V::Object* self) { return float_tuple<V>(self->data); }
template <class V>
PyObject* get_int_tuple(typename V::Object* self) { return components_tuple<V>(self->data, rec::truncate_component); }
template <class V>
PyObject* get_rounded_tuple(typename V::Object* self) {
    return components_tuple<V>(rec::round(self->data), rec::truncate_component);
}

}  // namespace pelkin
