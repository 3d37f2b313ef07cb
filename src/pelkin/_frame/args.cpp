/*
 * Helpers for the argument frame: each error helper sets a Python exception with the frame's
 * wording and returns nothing, and the caller then reports failure. demangled_name turns a
 * type_info into a readable kind name and caches it. The detail helpers add a traceback entry or
 * name the failed property, all from the current module's owner name.
 */
#include "property.hpp"
#include <cxxabi.h>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <typeindex>

namespace pelkin {

void argument_type_error(const char* expected, PyObject* got) {
    PyErr_Format(PyExc_TypeError, "Argument must be %.200s, not %.200s", expected, Py_TYPE(got)->tp_name);
}

void instance_type_error(PyTypeObject* expected, PyObject* got, bool or_none) {
    PyErr_Format(PyExc_TypeError, "Argument must be %.200s%s, not %.200s", _PyType_Name(expected),
                 or_none ? " or None" : "", Py_TYPE(got)->tp_name);
}

// Called while a module initialises, where a C++ exception becomes MemoryError; the name is
// made before it is stored, so a failed allocation stores nothing.
const char* demangled_name(const std::type_info& type) {
    // Every name stays in this map for the process. The returned c_str pointers stay valid because
    // map nodes never move when another name is inserted.
    static std::map<std::type_index, std::string> names;
    auto found = names.find(type);
    if (found != names.end()) return found->second.c_str();
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> text(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     &std::free);
    // If demangling fails (a nonzero status or null text), the raw mangled name is kept instead.
    std::string name = status == 0 && text ? text.get() : type.name();
    return names.emplace(type, std::move(name)).first->second.c_str();
}

void not_finite_error(double value) {
    // A finite double reaching here means the float narrowed from it was not finite. For example,
    // 1e39 fits in a double but is beyond float.
    if (std::isfinite(value))
        PyErr_SetString(PyExc_ValueError, "expected a finite number, got one beyond single precision");
    else
        PyErr_Format(PyExc_ValueError, "expected a finite number, got %s", std::isnan(value) ? "nan" : value > 0 ? "inf" : "-inf");
}

void below_bound_error(long long min, long long value) {
    // A lower bound of 0 gets the "must not be negative" wording, so -1 reads "must not be
    // negative, not -1".
    if (min == 0) PyErr_Format(PyExc_ValueError, "must not be negative, not %lld", value);
    else PyErr_Format(PyExc_ValueError, "must be at least %lld, not %lld", min, value);
}

void above_bound_error(long long max, long long value) {
    PyErr_Format(PyExc_ValueError, "must be at most %lld, not %lld", max, value);
}

namespace detail {

// The exception is already set. This only adds the traceback entry and returns null, so a caller
// can write return fail(f).
PyObject* fail(Function* f) {
    add_traceback(f->dotted_name, f->line);
    return nullptr;
}

void property_traceback(void* closure, const char* accessor) {
    // Names longer than the 512-byte buffer are truncated by PyOS_snprintf rather than overflowing
    // it.
    char name[512];
    PyOS_snprintf(name, sizeof name, "%s.%s.%s", owner_name(current_module()), static_cast<const char*>(closure),
                  accessor);
    add_traceback(name, 1);
}

void name_failed_property(void* closure) {
    name_failed_value(owner_name(current_module()), static_cast<const char*>(closure));
}

// Deleting the property raises NotImplementedError, with an entry named after its __del__
// accessor. The -1 result is the setter's failure signal.
int refuse_delete(void* closure) {
    PyErr_SetString(PyExc_NotImplementedError, "__del__");
    property_traceback(closure, "__del__");
    return -1;
}

}  // namespace detail
}  // namespace pelkin
