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
// null for a read-only one) for the module's __stubs__, found again by its accessors (and
// its closure, when not null). Property tables are built before the module initialises,
// where nothing may allocate or throw: this stores four pointers, and the names are
// demangled only when __stubs__ is made.
using KindName = const char* (*)();
void register_property_kinds(getter get, setter set, const void* closure, KindName get_kind, KindName set_kind) noexcept;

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

[[gnu::cold]] void name_failed_property(void* closure);

template <auto Set>
bool convert_and_set(PyObject* self, PyObject* value, void* closure) {
    using A = Accessor<decltype(Set)>;
    typename A::value converted;
    if (!Converter<typename A::value>::convert(value, converted)) [[unlikely]] return name_failed_property(closure), false;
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
        ok = convert_and_set<Set>(self, value, closure);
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
    using R = decltype(Get(nullptr));
    detail::register_property_kinds(&detail::get<Get>, nullptr, nullptr, &kind_name<R>, nullptr);
    return {name, &detail::get<Get>, nullptr, doc, const_cast<char*>(name)};
}

template <auto Get, auto Set>
PyGetSetDef property(const char* name, const char* doc = nullptr) {
    using R = decltype(Get(nullptr));
    using V = typename detail::Accessor<decltype(Set)>::value;
    detail::register_property_kinds(&detail::get<Get>, &detail::set<Set>, nullptr, &kind_name<R>, &kind_name<V>);
    return {name, &detail::get<Get>, &detail::set<Set>, doc, const_cast<char*>(name)};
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
