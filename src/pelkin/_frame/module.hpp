// Module initialisation shared by every module: the create and exec steps, static
// type set-up, publication and import of native operations tables, the Python-level
// from-import and the installation of function objects.
#pragma once
#include "function.hpp"
#include <initializer_list>
#include <span>

namespace pelkin {

struct Builtin {
    const char* name;
    PyObject** cache;  // filled during the exec step, kept for the life of the process
};

// The built-in `staticmethod`, for modules that list it among their built-ins.
extern PyObject* staticmethod_builtin;

struct ModuleDef {
    const char* short_name;   // "texture"
    const char* full_name;    // "pelkin.texture.texture"
    const char* type_name;    // "pelkin.texture.texture.Texture"
    const char* source_file;  // for traceback entries
    std::span<const Builtin> builtins;
    // The module's own steps: its type, sibling types, its statements.
    bool (*exec)(PyObject* module);
};

// The definition of the module this code is linked into (the frame is compiled into
// every module, so each has its own).
const ModuleDef& current_module();

// For PyInit_<name>: returns the multi-phase module definition.
PyObject* module_init(const ModuleDef& def);

PyObject* module_dict();

// Reads a global name of the module, falling back to the built-ins (NameError otherwise).
PyObject* lookup_global(PyObject* name);

// Static types: zero-filled PyTypeObject storage, set up here and finished by the module.
void init_static_type(PyTypeObject& type, const char* name, Py_ssize_t basicsize, unsigned long flags);

// Readies the type, publishes `table` (when not null) as an unnamed capsule under
// __pyx_vtable__ in the type's dictionary, and binds the type in the module under its
// class name.
bool ready_and_bind_type(PyTypeObject& type, const char* class_name, const void* table);

// Imports a sibling type with the size check; when `table` is not null the sibling's
// native operations table is fetched into it. The type is kept for the process.
PyTypeObject* import_type(const char* module_name, const char* type_name, Py_ssize_t expected_size,
                          const void** table);

// from <module_name> import <names>, binding each name in the module.
bool import_from(const char* module_name, std::initializer_list<const char*> names);

// Installs function objects in the type's dictionary, in the given order.
bool install_methods(PyTypeObject& type, const char* class_name, std::span<const FunctionDef> defs);

// Binds module-level function objects.
bool install_module_functions(std::span<const FunctionDef> defs);

bool bind(const char* name, PyObject* value);

// Installs __reduce__ and __setstate__ on the type unless it pickles by other means.
bool install_pickling(PyTypeObject& type, const char* class_name, const FunctionDef& reduce,
                      const FunctionDef& setstate);

}  // namespace pelkin
