// The package function object: the callable behind every Python-visible method and
// module-level function. It calls through vectorcall, binds like a Python function
// (and carries the method-descriptor flag, so `v.method()` makes no bound method),
// and answers introspection with a code object that lists its parameter names.
#pragma once
#include "ref.hpp"

namespace pelkin {

struct Function;

// The native entry point: arguments as the call delivered them (the receiver first
// for a method called through an instance).
using Impl = PyObject* (*)(Function* self, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames);

struct Function {
    PyObject_HEAD
    vectorcallfunc vectorcall;
    Impl impl;
    PyObject* name;          // __name__
    PyObject* qualname;      // __qualname__
    PyObject* module;        // __module__
    PyObject* params;        // tuple of interned parameter names, receiver included
    PyObject* code;          // __code__
    PyObject* annotations;   // __annotations__
    PyObject* defaults;      // __defaults__: values of the trailing optional parameters, or null
    PyObject* dict;          // __dict__
    PyObject* doc;           // __doc__: a str, or null for None
    const char* dotted_name; // traceback entry: module, class and method name
    int line;                // traceback line
};

extern PyTypeObject function_type;

inline bool is_function(PyObject* obj) {
    return Py_IS_TYPE(obj, &function_type) || PyObject_TypeCheck(obj, &function_type);
}

// What a module declares for each of its functions.
struct FunctionDef {
    const char* name;
    Impl impl;
    const char* params;   // parameter names separated by ", ", receiver excluded
    bool has_receiver;    // a method: "self" comes first
    bool is_static;       // installed wrapped in staticmethod
    const char* return_annotation;
    int line;
    PyObject* (*defaults)() = nullptr;  // builds __defaults__ when trailing parameters are optional
    const char* doc = nullptr;  // the one-line docstring
    // The C++ kinds of the parameters (receiver excluded), then of the result, as a tuple
    // of demangled names: what tools/gen-api.py turns into the stub's types.
    PyObject* (*kinds)() = nullptr;
};

// Builds a function object. `owner` is the class name ("Texture"), or nullptr for a
// module-level function.
PyObject* new_function(const FunctionDef& def, const char* owner);

// For a catch (...) where C calls into C++: the C++ exception becomes the pending Python
// exception (MemoryError for std::bad_alloc), since none may unwind through C frames.
[[gnu::cold]] void set_error_from_cpp_exception() noexcept;
// Names the function and the parameter in the pending TypeError, ValueError or
// OverflowError of a failed conversion, as CPython's own functions do:
// "Vector3.dot() argument 'other' must be Vector3, not str".
void name_failed_argument(Function* f, int index);
// The same for code that converts by hand (a constructor's tp_init).
void name_failed_argument(const char* function, const char* parameter);
// The same for a property's setter: "Mouse.offset must be Vector2 or None, not tuple".
void name_failed_value(const char* owner, const char* property);

// Adds a traceback entry to the pending exception.
void add_traceback(const char* dotted_name, int line);

// Binds positional and keyword arguments to `out` (nparams slots) with the shared
// argument errors. Used when a call does not arrive as exactly the positional arguments.
bool bind_arguments(Function* f, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames,
                    PyObject** out);

bool ready_function_type();

}  // namespace pelkin
