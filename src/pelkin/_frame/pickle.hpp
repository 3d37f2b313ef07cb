// Pickling: the refusal used by types whose records cannot be pickled, and the pickle
// form of the types that can: reduced to a call of the module's rebuilding function
// `__pyx_unpickle_<Class>(type, checksum, state)`, the state being the field values in
// declaration order, followed by the instance dictionary when it holds anything.
#pragma once
#include "args.hpp"

namespace pelkin {

// Installs __reduce__ and __setstate__ that raise TypeError(message).
bool install_pickle_refusal(PyTypeObject& type, const char* class_name, const char* message);

struct PickleForm {
    PyTypeObject* type;
    const char* class_name;   // "Mouse"
    const char* field_names;  // declaration order, separated by single spaces
    int nfields;
    // The field values as a new tuple of nfields items.
    PyObject* (*get_fields)(PyObject* self);
    // Whether any field that holds a Python object is not None.
    bool (*has_object_fields)(PyObject* self);
    // Stores items 0 .. nfields-1 of a state tuple that has at least nfields items.
    bool (*set_fields)(PyObject* self, PyObject* state);
    // Traceback line of the pickling functions: where the module declares its form.
    int line = static_cast<int>(std::source_location::current().line());
};

// Installs __reduce__ and __setstate__ for the form (computing its layout checksums).
bool install_pickle_form(const PickleForm& form);

// Binds the module-level rebuilding function `__pyx_unpickle_<Class>`.
bool install_unpickle_function();

}  // namespace pelkin
