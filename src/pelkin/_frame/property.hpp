// Declared properties: a getter body returns a C++ value, a setter body receives the
// converted value. Deleting a writable property raises NotImplementedError; a property
// without setter is read-only (CPython's AttributeError).
//
//   property<vec_get_x, vec_set_x>("x")
#pragma once
#include "args.hpp"

namespace pelkin {

namespace detail {

[[gnu::cold]] void property_traceback(void* closure, const char* accessor);
[[gnu::cold]] int refuse_delete(void* closure);

// Remembers the C++ kinds of a declared property (its getter's result, its setter's value,
// null for a read-only one) under `closure`, for the module's __stubs__.
void register_property_kinds(const void* closure, const char* get_kind, const char* set_kind);
// A copy of the name that lives for the process: a property's closure, distinct for each
// declared property even where two of them share a name.
char* closure_name(const char* name);

template <class F> struct Accessor;
template <class R, class T> struct Accessor<R (*)(T*)> { using self = T; };
template <class R, class T, class V> struct Accessor<R (*)(T*, V)> {
    using self = T;
    using value = std::remove_cvref_t<V>;
    using result = R;
};

template <auto Get>
PyObject* get(PyObject* self, void* closure) {
    using T = typename Accessor<decltype(Get)>::self;
    PyObject* r;
    try {
        r = result_to_python(Get(reinterpret_cast<T*>(self)));
    } catch (...) {
        set_error_from_cpp_exception();
        r = nullptr;
    }
    if (r == nullptr) [[unlikely]] property_traceback(closure, "__get__");
    return r;
}

template <auto Set>
bool convert_and_set(PyObject* self, PyObject* value) {
    using A = Accessor<decltype(Set)>;
    typename A::value converted;
    if (!Converter<typename A::value>::convert(value, converted)) [[unlikely]] return false;
    if constexpr (std::is_void_v<typename A::result>) {
        Set(reinterpret_cast<typename A::self*>(self), converted);
        return true;
    } else {
        return Set(reinterpret_cast<typename A::self*>(self), converted) == Status::ok;
    }
}

template <auto Set>
int set(PyObject* self, PyObject* value, void* closure) {
    if (value == nullptr) [[unlikely]] return refuse_delete(closure);
    bool ok;
    try {
        ok = convert_and_set<Set>(self, value);
    } catch (...) {
        set_error_from_cpp_exception();
        ok = false;
    }
    if (!ok) [[unlikely]] {
        property_traceback(closure, "__set__");
        return -1;
    }
    return 0;
}

}  // namespace detail

// `doc` is the property's one-line docstring (every new public property has one).
template <auto Get>
PyGetSetDef property(const char* name, const char* doc = nullptr) {
    char* closure = detail::closure_name(name);
    using R = decltype(Get(nullptr));
    detail::register_property_kinds(closure, kind_name<R>(), nullptr);
    return {name, &detail::get<Get>, nullptr, doc, closure};
}

template <auto Get, auto Set>
PyGetSetDef property(const char* name, const char* doc = nullptr) {
    char* closure = detail::closure_name(name);
    using R = decltype(Get(nullptr));
    detail::register_property_kinds(closure, kind_name<R>(), kind_name<typename detail::Accessor<decltype(Set)>::value>());
    return {name, &detail::get<Get>, &detail::set<Set>, doc, closure};
}

namespace detail {

template <class M> struct MemberOf;
template <class C, class V> struct MemberOf<V C::*> {
    using owner = C;
    using value = V;
};

template <auto Field>
typename MemberOf<decltype(Field)>::value stored(typename MemberOf<decltype(Field)>::owner* self) {
    return self->*Field;
}

template <auto Field, auto Record, auto Apply>
void store_then_apply(typename MemberOf<decltype(Field)>::owner* self, typename MemberOf<decltype(Field)>::value value) {
    self->*Field = value;
    Apply(self->*Record, value);
}

}  // namespace detail

// A setting remembered by the object: a write stores the value in `Field` and then passes
// the record and the value to raylib (`Apply`); a read returns the stored value and never
// asks raylib.
//   remembered<&SoundObject::_volume, &SoundObject::_raw, SetSoundVolume>("volume")
template <auto Field, auto Record, auto Apply>
PyGetSetDef remembered(const char* name) {
    return property<detail::stored<Field>, detail::store_then_apply<Field, Record, Apply>>(name);
}

}  // namespace pelkin
