// The optional-argument record: how a native slot receives its optional parameters.
// A plain C struct (siblings compiled separately fill it): an int count of the
// arguments supplied, then one field per optional argument in declaration order.
// A null record or a count of 0 leaves every optional argument at its default.
//
//   PyObject* (*new_)(Sound record, const OptArgs<int>* optional);   // is_alias
//   int is_alias = optional_arg<0>(optional, 0);
#pragma once
#include <cstddef>
#include <tuple>
#include <type_traits>

namespace pelkin {

template <class... T> struct OptArgs;
template <class A> struct OptArgs<A> { int count; A arg0; };
template <class A, class B> struct OptArgs<A, B> { int count; A arg0; B arg1; };
template <class A, class B, class C> struct OptArgs<A, B, C> { int count; A arg0; B arg1; C arg2; };

// The I-th optional argument, or `fallback` when the record does not supply it.
template <std::size_t I, class... T>
std::tuple_element_t<I, std::tuple<T...>> optional_arg(const OptArgs<T...>* args,
                                                       std::tuple_element_t<I, std::tuple<T...>> fallback) {
    static_assert(std::is_standard_layout_v<OptArgs<T...>>);
    if (args == nullptr || args->count <= static_cast<int>(I)) return fallback;
    if constexpr (I == 0) return args->arg0;
    else if constexpr (I == 1) return args->arg1;
    else return args->arg2;
}

}  // namespace pelkin
