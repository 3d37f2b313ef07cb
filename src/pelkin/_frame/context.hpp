// `with` blocks from raylib's Begin/End pairs. One declaration pairs a begin body with
// its end body and makes the module function that returns the context object:
//
//   context<gated<win_begin_drawing>, gated<win_end_drawing>>("drawing", "", "...")
//   context<gated<begin_scissor_mode>, gated<end_scissor_mode>>("scissor_mode", "x, y, width, height", "...")
//
// The call binds its arguments as the begin body's parameters (the same names, defaults
// and keywords); `__enter__` converts them with the frame's argument kinds and runs the
// begin body; `__exit__` runs the end body, also when the block raised, and never
// swallows the block's exception. A block whose begin failed runs nothing and ends
// nothing. The context object keeps its arguments alive for the whole block.
#pragma once
#include "args.hpp"

namespace pelkin {

// Makes a context object holding the bound arguments (new references are taken).
PyObject* new_context(Function* factory, Impl begin, Impl end, PyObject* const* args, Py_ssize_t nargs);

bool ready_context_type();

// The result kind of a context declaration, for introspection: the context object.
struct ContextManager {};

namespace detail {

template <auto Begin, auto End>
PyObject* context_factory(Function* f, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
    static_assert(Signature<decltype(End)>::arity == 0, "an end body takes no parameters");
    constexpr int n = Signature<decltype(Begin)>::arity;
    PyObject* bound[n > 0 ? n : 1];
    if (nargs != n || kwnames != nullptr) [[unlikely]] {
        if (!bind_arguments(f, args, nargs, kwnames, bound)) return fail(f);
        args = bound;
    }
    PyObject* context = new_context(f, &impl<Begin>, &impl<End>, args, n);
    if (context == nullptr) [[unlikely]] return fail(f);
    return context;
}

}  // namespace detail

template <auto Begin, auto End>
consteval FunctionDef context(const char* name, const char* params, const char* doc = nullptr,
                              std::source_location where = std::source_location::current()) {
    static_assert(!detail::Signature<decltype(Begin)>::has_receiver, "a begin body is a function");
    FunctionDef def = detail::declare<Begin>(name, params, false, nullptr, static_cast<int>(where.line()), doc);
    def.impl = &detail::context_factory<Begin, End>;
    def.kinds = &detail::make_kinds<Begin, ContextManager>;
    return def;
}

}  // namespace pelkin
