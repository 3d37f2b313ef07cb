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

// A module defines a type (type_name and exec), or is a function module: a table of
// declared functions and no type (type_name and exec left out), or both.
//
//   constexpr FunctionDef shp_functions[] = {
//       function<shp_draw_rectangle_rec>("draw_rectangle_rec", "rec, color", "Draws a filled rectangle."),
//   };
//   const ModuleDef shp_module = {.short_name = "shapes", .full_name = "pelkin.shapes.shapes",
//                                 .source_file = __FILE__, .functions = shp_functions};
struct ModuleDef {
    const char* short_name;   // "texture"
    const char* full_name;    // "pelkin.texture.texture"
    const char* type_name;    // "pelkin.texture.texture.Texture", or null in a function module
    const char* source_file;  // for traceback entries
    std::span<const Builtin> builtins;
    // The module's own steps: its type, sibling types, its statements (may be null).
    bool (*exec)(PyObject* module);
    // Module-level functions, bound after `exec` has run.
    std::span<const FunctionDef> functions;
    // Binds __stubs__: {qualified name: kinds} of every declared function (its parameters',
    // then its result's) and property (getter's, setter's or None), what tools/gen-api.py
    // writes the stub from. Off for the modules whose namespace is fixed name by name.
    bool publish_stubs = true;
};

// The prefix of traceback entries of properties and destruction: the type's full name,
// or the module's in a function module.
inline const char* owner_name(const ModuleDef& def) { return def.type_name ? def.type_name : def.full_name; }

// The definition of the module this code is linked into (the frame is compiled into
// every module, so each has its own).
const ModuleDef& current_module();

// For PyInit_<name>: returns the multi-phase module definition.
PyObject* module_init(const ModuleDef& def);

// Reads a global name of the module, falling back to the built-ins (NameError otherwise).
PyObject* lookup_global(PyObject* name);

// Static types: zero-filled PyTypeObject storage, set up here and finished by the module.
void init_static_type(PyTypeObject& type, const char* name, Py_ssize_t basicsize, unsigned long flags);

// Readies the type, publishes `table` (when not null) as an unnamed capsule under
// __pyx_vtable__ in the type's dictionary, and binds the type in the module under its
// class name.
bool ready_and_bind_type(PyTypeObject& type, const char* class_name, const void* table);

// The same for a type that carries no docstrings but shows its constructor's signature to
// inspect and help(): `signature_doc` is a tp_doc of the signature line alone
// ("Name(a, b)\n--\n\n"), set after PyType_Ready so that the type's dictionary keeps
// __doc__ None (what instances read); the type's own __doc__ getter parses tp_doc, finds
// an empty docstring and reports None too.
bool ready_and_bind_type(PyTypeObject& type, const char* class_name, const void* table,
                         const char* signature_doc);

// Imports a sibling type with the size check; when `table` is not null the sibling's
// native operations table is fetched into it. The type is kept for the process.
PyTypeObject* import_type(const char* module_name, const char* type_name, Py_ssize_t expected_size,
                          const void** table);

// The pointer of the capsule named `capsule_name` bound as `attribute` in the module
// `module_name`, or null with an exception set. Unlike PyCapsule_Import, the module is
// imported by its full name: the package's public names (the `window` device) shadow
// subpackages of the same name in attribute paths.
void* import_capsule(const char* module_name, const char* attribute, const char* capsule_name);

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
