// Declared methods: a body receives ready C++ values, and the frame binds the
// arguments, converts them in order, converts the result and adds the traceback entry.
//
//   static double vec_dot(Vector3Object* self, Inst<Vector3Object> other);
//   method<vec_dot>("dot", "other")
//
// A body whose first parameter is a pointer is a method and that pointer is its
// receiver. Results: PyObject* or Ref (nullptr on error), Status (None or error),
// void, plain numbers and the raylib records whose value header defines a
// ToPython<Record> (bodies that cannot fail).
//
// A function of a function module, with its one-line docstring:
//   function<shp_draw_rectangle_rec>("draw_rectangle_rec", "rec, color", "Draws a filled rectangle.")
// and a documented method: method<v2_dot>("dot", "other", Doc{"The dot product."}).
#pragma once
#include "convert.hpp"
#include "function.hpp"
#include "module.hpp"
#include <cmath>
#include <source_location>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeinfo>

namespace pelkin {

enum class [[nodiscard]] Status { ok, error };

// Parameter kinds beyond the native numbers (int, long long, float, double).
struct Object { PyObject* obj; };             // any object, borrowed
struct Truth { bool value; };                  // truth value
struct FiniteFloat { float value; };           // native float that is neither NaN nor infinite
struct Str { PyObject* obj; };                 // exactly str
template <PyTypeObject* Type> struct Exact { PyObject* obj; };        // exactly that built-in type
template <PyTypeObject* Type> struct ExactOrNone { PyObject* obj; };  // the same, or None
using Tuple = Exact<&PyTuple_Type>;
using List = Exact<&PyList_Type>;
using TupleOrNone = ExactOrNone<&PyTuple_Type>;
template <class T> struct Inst { T* obj; };    // instance of T::type or a subclass
template <class T> struct InstOrNone {         // the same, or None
    PyObject* obj;
    T* get() const { return obj == Py_None ? nullptr : reinterpret_cast<T*>(obj); }
};

// Any object with the buffer protocol, viewed as contiguous bytes while the body runs.
struct Buffer { BufferView view; };

// A native int within [Min, Max]; outside, a ValueError names the bound it passed:
// "must be at most 65536, not 70000", "must not be negative, not -1" for a bound of 0,
// "must be at least 1, not 0" for another lower one.
template <class T, T Min, T Max> struct Bounded { T value; };

// A parameter that may be None, else of kind K: `given` is false for None, and `get()`
// is then null.
template <class K> struct NoneOr {
    K value{};
    bool given = false;
    const K* get() const { return given ? &value : nullptr; }
};

// A trailing parameter that may be left out; it then takes `Default` (a value of kind K,
// which also needs a to_python overload: introspection shows it in __defaults__). Without
// a Default it is converted as if None were given, __defaults__ shows None, and the body
// reads it as the K it is:
//   Optional<NoneOr<Codepoints>> codepoints   // codepoints.given, codepoints.value
struct DefaultNone {};
template <class K, auto Default = DefaultNone{}> struct Optional { K value; };
template <class K> struct Optional<K, DefaultNone{}> : K {};
template <auto Default>
constexpr bool defaults_to_none = std::is_same_v<std::remove_cvref_t<decltype(Default)>, DefaultNone>;

template <class T>
inline bool is_instance(PyObject* obj) {
    return Py_IS_TYPE(obj, T::type) || PyObject_TypeCheck(obj, T::type);
}

// "Argument must be <expected>, not <type of got>"; the frame names the function and the
// parameter in front of it.
void argument_type_error(const char* expected, PyObject* got);
// The same naming a type by its short name ("Vector3"), and "or None" where None passes.
void instance_type_error(PyTypeObject* expected, PyObject* got, bool or_none = false);

// The demangled C++ name of a parameter or result kind ("int", "Vector2",
// "pelkin::Inst<pelkin::ImageObject>"), kept for the process. Introspection reports it
// (the module's __stubs__) and tools/gen-api.py maps it to a stub type, so a declaration
// says its types once, in its body's signature.
const char* demangled_name(const std::type_info& type);
template <class K>
const char* kind_name() { return demangled_name(typeid(K)); }

template <class K> struct Converter;

// Result conversion of a body's value. Value headers specialise it for their raylib
// record (ToPython<::Color> makes a Color), so a body may return the record itself.
template <class V> struct ToPython {
    static PyObject* convert(const V& value) { return to_python(value); }
};

// A result of kind V already converted to Python, or null with the error set: the result
// of a body that can fail (and of a wrapper such as `gated`), typed so that introspection
// still reports V.
template <class V> struct Converted { PyObject* obj; };
template <class V> struct IsConverted : std::false_type {};
template <class V> struct IsConverted<Converted<V>> : std::true_type {};

// A docstring for method and static_method declarations.
struct Doc { const char* text; };

template <> struct Converter<int> {
    static bool convert(PyObject* o, int& out) { return to_int(o, out); }
};
template <> struct Converter<long long> {
    static bool convert(PyObject* o, long long& out) { return to_long(o, out); }
};
template <> struct Converter<double> {
    static bool convert(PyObject* o, double& out) { return to_double(o, out); }
};
template <> struct Converter<float> {
    static bool convert(PyObject* o, float& out) { return to_float(o, out); }
};
template <> struct Converter<Object> {
    static bool convert(PyObject* o, Object& out) { out.obj = o; return true; }
};
void not_finite_error(double value);
template <> struct Converter<FiniteFloat> {
    static bool convert(PyObject* o, FiniteFloat& out) {
        double value;
        if (!to_double(o, value)) return false;
        out.value = narrow_to_float(value);
        if (std::isfinite(out.value)) [[likely]] return true;
        return not_finite_error(value), false;
    }
};
template <> struct Converter<Truth> {
    static bool convert(PyObject* o, Truth& out) { return to_truth(o, out.value); }
};
// A default truth value shows as a bool in __defaults__: Optional<Truth, Truth{false}>.
template <> struct ToPython<Truth> {
    static PyObject* convert(const Truth& t) { return to_python(t.value); }
};
template <> struct Converter<Str> {
    static bool convert(PyObject* o, Str& out) {
        if (!PyUnicode_CheckExact(o)) return argument_type_error("str", o), false;
        out.obj = o;
        return true;
    }
};
template <PyTypeObject* Type> struct Converter<Exact<Type>> {
    static bool convert(PyObject* o, Exact<Type>& out) {
        if (!Py_IS_TYPE(o, Type)) return instance_type_error(Type, o), false;
        out.obj = o;
        return true;
    }
};
template <PyTypeObject* Type> struct Converter<ExactOrNone<Type>> {
    static bool convert(PyObject* o, ExactOrNone<Type>& out) {
        if (!Py_IS_TYPE(o, Type) && o != Py_None) return instance_type_error(Type, o, true), false;
        out.obj = o;
        return true;
    }
};
template <class T> struct Converter<Inst<T>> {
    static bool convert(PyObject* o, Inst<T>& out) {
        if (!is_instance<T>(o)) return instance_type_error(T::type, o), false;
        out.obj = reinterpret_cast<T*>(o);
        return true;
    }
};
template <class T> struct Converter<InstOrNone<T>> {
    static bool convert(PyObject* o, InstOrNone<T>& out) {
        if (o != Py_None && !is_instance<T>(o)) return instance_type_error(T::type, o, true), false;
        out.obj = o;
        return true;
    }
};
template <> struct Converter<Buffer> {
    static bool convert(PyObject* o, Buffer& out) {
        if (!PyObject_CheckBuffer(o)) return argument_type_error("a bytes-like object", o), false;
        return PyObject_GetBuffer(o, out.view.get(), PyBUF_SIMPLE) == 0;
    }
};
[[gnu::cold]] void below_bound_error(long long min, long long value);
[[gnu::cold]] void above_bound_error(long long max, long long value);
template <class T, T Min, T Max> struct Converter<Bounded<T, Min, Max>> {
    static_assert(std::is_integral_v<T> && Min <= Max);
    static bool convert(PyObject* o, Bounded<T, Min, Max>& out) {
        if (!Converter<T>::convert(o, out.value)) return false;
        if (out.value < Min) [[unlikely]] return below_bound_error(Min, out.value), false;
        if (out.value > Max) [[unlikely]] return above_bound_error(Max, out.value), false;
        return true;
    }
};
template <class K> struct Converter<NoneOr<K>> {
    static bool convert(PyObject* o, NoneOr<K>& out) {
        out.given = o != Py_None;
        return !out.given || Converter<K>::convert(o, out.value);
    }
};
template <class K, auto Default> struct Converter<Optional<K, Default>> {
    static bool convert(PyObject* o, Optional<K, Default>& out) {
        if constexpr (defaults_to_none<Default>) {
            return Converter<K>::convert(o != nullptr ? o : Py_None, static_cast<K&>(out));
        } else {
            if (o == nullptr) {
                out.value = Default;
                return true;
            }
            return Converter<K>::convert(o, out.value);
        }
    }
};
// The receiver of a method called through the class must be an instance before its
// storage is read.
template <class T> struct Converter<T*> {
    static bool convert(PyObject* o, T*& out) {
        if (!is_instance<T>(o)) return instance_type_error(T::type, o), false;
        out = reinterpret_cast<T*>(o);
        return true;
    }
};

namespace detail {

template <class F> struct Signature;
template <class R, class... A> struct Signature<R (*)(A...)> {
    using result = R;
    using values = std::tuple<std::remove_cvref_t<A>...>;
    static constexpr int arity = sizeof...(A);
    static constexpr bool has_receiver = [] {
        if constexpr (sizeof...(A) == 0) return false;
        else return std::is_pointer_v<std::tuple_element_t<0, std::tuple<A...>>>;
    }();
};

template <class R>
inline PyObject* result_to_python(R&& r) {
    using V = std::remove_cvref_t<R>;
    if constexpr (std::is_same_v<V, PyObject*>) return r;
    else if constexpr (IsConverted<V>::value) return r.obj;
    else if constexpr (std::is_same_v<V, Ref>) return r.release();
    else if constexpr (std::is_same_v<V, Status>) return r == Status::ok ? Py_NewRef(Py_None) : nullptr;
    else return ToPython<V>::convert(r);
}

template <class K>
inline bool convert_argument(Function* f, int index, PyObject* arg, K& out) {
    if (Converter<K>::convert(arg, out)) [[likely]] return true;
    name_failed_argument(f, index);
    return false;
}

template <auto Body, class Values, size_t... I>
inline PyObject* convert_and_call(Function* f, PyObject* const* args, std::index_sequence<I...>) {
    Values values;
    if (!(convert_argument(f, static_cast<int>(I), args[I], std::get<I>(values)) && ...))
        return nullptr;
    using R = typename Signature<decltype(Body)>::result;
    if constexpr (std::is_void_v<R>) {
        Body(std::get<I>(values)...);
        Py_RETURN_NONE;
    } else {
        return result_to_python(Body(std::get<I>(values)...));
    }
}

[[gnu::cold]] PyObject* fail(Function* f);

template <auto Body>
PyObject* impl(Function* f, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
    using S = Signature<decltype(Body)>;
    constexpr int n = S::arity;
    PyObject* bound[n > 0 ? n : 1];
    if (nargs != n || kwnames != nullptr) [[unlikely]] {
        if (!bind_arguments(f, args, nargs, kwnames, bound)) return fail(f);
        args = bound;
    }
    PyObject* result;
    // Bodies may allocate through the C++ library; its exceptions end here, not in C.
    try {
        result = convert_and_call<Body, typename S::values>(f, args, std::make_index_sequence<n>{});
    } catch (...) {
        set_error_from_cpp_exception();
        result = nullptr;
    }
    if (result == nullptr) [[unlikely]] return fail(f);
    return result;
}

template <class K> struct OptionalDefault { static constexpr bool is_optional = false; };
template <class K, auto Default> struct OptionalDefault<Optional<K, Default>> {
    static constexpr bool is_optional = true;
    static PyObject* make() {
        if constexpr (defaults_to_none<Default>) return Py_NewRef(Py_None);
        else return ToPython<std::remove_cvref_t<decltype(Default)>>::convert(Default);
    }
};

// Index of the first optional parameter; only a trailing run may be optional.
template <class Values>
consteval size_t first_optional() {
    return []<size_t... I>(std::index_sequence<I...>) {
        constexpr bool flags[] = {false, OptionalDefault<std::tuple_element_t<I, Values>>::is_optional...};
        size_t first = sizeof...(I);
        while (first > 0 && flags[first]) --first;
        for (size_t i = 1; i <= first; ++i)
            if (flags[i]) throw "only trailing parameters may be optional";
        return first;
    }(std::make_index_sequence<std::tuple_size_v<Values>>{});
}

template <class Values>
PyObject* make_defaults() {
    constexpr size_t first = first_optional<Values>();
    constexpr size_t n = std::tuple_size_v<Values> - first;
    Ref defaults = steal(PyTuple_New(n));
    if (!defaults) return nullptr;
    bool ok = [&]<size_t... I>(std::index_sequence<I...>) {
        return ([&] {
            PyObject* value = OptionalDefault<std::tuple_element_t<first + I, Values>>::make();
            if (value == nullptr) return false;
            PyTuple_SET_ITEM(defaults.get(), I, value);
            return true;
        }() && ...);
    }(std::make_index_sequence<n>{});
    return ok ? defaults.release() : nullptr;
}

consteval int count_names(const char* params) {
    if (params[0] == '\0') return 0;
    int n = 1;
    for (const char* p = params; *p; ++p) n += *p == ',';
    return n;
}

// The kinds of a body's parameters, receiver excluded, then of its result.
template <auto Body, class Result = typename Signature<decltype(Body)>::result>
PyObject* make_kinds() {
    using S = Signature<decltype(Body)>;
    using Values = typename S::values;
    constexpr size_t skip = S::has_receiver ? 1 : 0;
    constexpr size_t n = std::tuple_size_v<Values> - skip;
    Ref kinds = steal(PyTuple_New(n + 1));
    if (!kinds) return nullptr;
    bool ok = [&]<size_t... I>(std::index_sequence<I...>) {
        const char* names[] = {kind_name<std::tuple_element_t<skip + I, Values>>()...,
                               kind_name<Result>()};
        for (size_t i = 0; i <= n; ++i) {
            PyObject* name = PyUnicode_FromString(names[i]);
            if (name == nullptr) return false;
            PyTuple_SET_ITEM(kinds.get(), static_cast<Py_ssize_t>(i), name);
        }
        return true;
    }(std::make_index_sequence<n>{});
    return ok ? kinds.release() : nullptr;
}

template <auto Body>
consteval FunctionDef declare(const char* name, const char* params, bool is_static,
                              const char* annotation, int line, const char* doc = nullptr) {
    using S = Signature<decltype(Body)>;
    if (count_names(params) != S::arity - (S::has_receiver ? 1 : 0))
        throw "parameter names do not match the body's parameters";
    using Values = typename S::values;
    constexpr bool has_optional = first_optional<Values>() < std::tuple_size_v<Values>;
    return FunctionDef{name, &impl<Body>, params, S::has_receiver, is_static, annotation, line,
                       has_optional ? &make_defaults<Values> : nullptr, doc, &make_kinds<Body>};
}

}  // namespace detail

// The native entry point of a declared body; the override check compares against it.
template <auto Body>
constexpr Impl entry_point = &detail::impl<Body>;

template <auto Body>
consteval FunctionDef method(const char* name, const char* params = "", const char* annotation = nullptr,
                             std::source_location where = std::source_location::current()) {
    return detail::declare<Body>(name, params, false, annotation, static_cast<int>(where.line()));
}

template <auto Body>
consteval FunctionDef static_method(const char* name, const char* params, const char* annotation = nullptr,
                                    std::source_location where = std::source_location::current()) {
    return detail::declare<Body>(name, params, true, annotation, static_cast<int>(where.line()));
}

template <auto Body>
consteval FunctionDef method(const char* name, const char* params, Doc doc,
                             std::source_location where = std::source_location::current()) {
    return detail::declare<Body>(name, params, false, nullptr, static_cast<int>(where.line()), doc.text);
}

template <auto Body>
consteval FunctionDef static_method(const char* name, const char* params, Doc doc,
                                    std::source_location where = std::source_location::current()) {
    return detail::declare<Body>(name, params, true, nullptr, static_cast<int>(where.line()), doc.text);
}

template <auto Body>
consteval FunctionDef static_method(const char* name, const char* params, const char* annotation, Doc doc,
                                    std::source_location where = std::source_location::current()) {
    return detail::declare<Body>(name, params, true, annotation, static_cast<int>(where.line()), doc.text);
}

// A module-level function; `doc` is its one-line docstring (every new public function has one).
template <auto Body>
consteval FunctionDef function(const char* name, const char* params, const char* doc = nullptr,
                               std::source_location where = std::source_location::current()) {
    return detail::declare<Body>(name, params, false, nullptr, static_cast<int>(where.line()), doc);
}

}  // namespace pelkin
