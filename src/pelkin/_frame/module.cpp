/*
 * Gives each extension module that links this frame its import machinery. module_init stores the
 * ModuleDef and hands Python a multi-phase definition. The create slot pins the module to one
 * interpreter and reuses an existing module object. The exec slot runs a fixed chain: builtins,
 * version check, frame types, the shared process record, sys.modules, the builtin cache, the
 * module's own exec, its functions, then __stubs__. The binding and import helpers write into
 * g_dict, so they work only once module_exec has set it. On failure every global is reset so that
 * a later import can start over.
 */
#include "module.hpp"
#include "context.hpp"
#include "gate.hpp"
#include "property.hpp"
#include <cstring>
#include <string>

namespace pelkin {

namespace {

// running is set before any step runs, so a nested exec of the same module object returns at once
// instead of initialising twice.
enum class InitState { none, running, done };

// Per-module, per-process state (the frame is linked into each module separately).
const ModuleDef* g_def = nullptr;
PyObject* g_module = nullptr;  // strong
PyObject* g_dict = nullptr;    // borrowed from g_module
InitState g_state = InitState::none;
// -1 until the first module_create records the interpreter's ID; a later create from any other
// interpreter is refused.
int64_t g_interpreter = -1;
// Filled lazily by record_kinds and handed to the module as __stubs__, then dropped by
// publish_stubs whether or not publishing succeeded.
PyObject* g_stubs = nullptr;  // strong: the kinds of what was declared, until bound

// The kinds of declared properties, registered as their tables are built (before the
// module initialises). A module declares a few hundred at most; beyond the capacity the
// rest are left out of __stubs__, which the stub generator reports.
struct PropertyKinds {
    getter get;
    setter set;
    // A null closure matches a getset entry with any closure, so one registration can cover
    // several properties that share their accessors.
    const void* closure;  // null: any
    detail::KindName get_kind, set_kind;
};
// Written before module initialisation by register_property_kinds, which silently drops entries
// beyond this capacity.
PropertyKinds g_property_kinds[2048];
size_t g_property_count = 0;

// Linear scan in registration order; the first match wins, so a closure-agnostic entry registered
// earlier hides a more specific later one with the same accessors.
const PropertyKinds* find_property_kinds(const PyGetSetDef& def) {
    for (size_t i = 0; i < g_property_count; ++i) {
        const PropertyKinds& k = g_property_kinds[i];
        if (k.get == def.get && k.set == def.set && (k.closure == nullptr || k.closure == def.closure)) return &k;
    }
    return nullptr;
}

// Takes ownership of kinds even when it fails. A null kinds means building the value already
// failed with an exception set, so it only reports false.
bool record_kinds(const char* qualname, PyObject* kinds) {
    if (kinds == nullptr) return false;
    Ref owned = steal(kinds);
    if (g_stubs == nullptr && (g_stubs = PyDict_New()) == nullptr) return false;
    return PyDict_SetItemString(g_stubs, qualname, owned.get()) == 0;
}

// A function with no kinds builder needs no entry and counts as success. Methods are keyed by
// owner and name, for example "Window.close"; module functions by name alone.
bool record_function_kinds(const char* owner, const FunctionDef& def) {
    if (def.kinds == nullptr) return true;
    std::string qualname = owner ? std::string(owner) + "." + def.name : std::string(def.name);
    return record_kinds(qualname.c_str(), def.kinds());
}

// The declared properties of the module's own types.
bool record_property_kinds(PyObject* module) {
    // The prefix keeps only types this module defines (tp_name starting with the full module name
    // and a dot), so types imported into the module dict are skipped.
    std::string prefix = std::string(g_def->full_name) + ".";
    PyObject *key, *value;
    Py_ssize_t pos = 0;
    while (PyDict_Next(PyModule_GetDict(module), &pos, &key, &value)) {
        if (!PyType_Check(value)) continue;
        auto* type = reinterpret_cast<PyTypeObject*>(value);
        if (std::strncmp(type->tp_name, prefix.c_str(), prefix.size()) != 0) continue;
        // Walks the getset table up to its sentinel entry with a null name.
        for (PyGetSetDef* g = type->tp_getset; g != nullptr && g->name != nullptr; ++g) {
            const PropertyKinds* k = find_property_kinds(*g);
            if (k == nullptr) continue;
            // Keyed by the type's short name, for example "Window.x", matching the keys
            // record_function_kinds uses for methods.
            std::string qualname = std::string(_PyType_Name(type)) + "." + g->name;
            // A property without a setter kind is recorded as (getter kind, None), marking it
            // read-only.
            PyObject* kinds = k->set_kind ? Py_BuildValue("(ss)", k->get_kind(), k->set_kind())
                                          : Py_BuildValue("(sO)", k->get_kind(), Py_None);
            if (!record_kinds(qualname.c_str(), kinds)) return false;
        }
    }
    return true;
}

bool publish_stubs(PyObject* module) {
    // Publishing is optional per module. When on, an empty dict is still published if nothing was
    // recorded; the module dict keeps its own reference once the global is cleared.
    bool ok = !g_def->publish_stubs ||
              (record_property_kinds(module) && (g_stubs != nullptr || (g_stubs = PyDict_New()) != nullptr) &&
               PyDict_SetItemString(PyModule_GetDict(module), "__stubs__", g_stubs) == 0);
    Py_CLEAR(g_stubs);
    return ok;
}

// Returns 0 and sets nothing when the spec lacks the attribute. allow_none false skips a None
// value, so a plain module gets no __path__ = None.
int copy_spec_attr(PyObject* spec, PyObject* module, const char* from, const char* to, bool allow_none) {
    Ref value = steal(PyObject_GetAttrString(spec, from));
    if (!value) {
        if (!PyErr_ExceptionMatches(PyExc_AttributeError)) return -1;
        PyErr_Clear();
        return 0;
    }
    if (!allow_none && value.get() == Py_None) return 0;
    return PyObject_SetAttrString(module, to, value.get());
}

// Stands in for the default creation so that a second import in the same process returns the
// module made first; exec then sees that same object and does nothing.
PyObject* module_create(PyObject* spec, PyModuleDef*) {
    int64_t current = PyInterpreterState_GetID(PyInterpreterState_Get());
    if (g_interpreter == -1) {
        g_interpreter = current;
    } else if (g_interpreter != current) {
        PyErr_SetString(PyExc_ImportError,
                        "Interpreter change detected - this module can only be loaded into one "
                        "interpreter per process.");
        return nullptr;
    }
    if (g_module != nullptr) return Py_NewRef(g_module);

    Ref name = steal(PyObject_GetAttrString(spec, "name"));
    if (!name) return nullptr;
    Ref module = steal(PyModule_NewObject(name.get()));
    if (!module) return nullptr;
    if (copy_spec_attr(spec, module.get(), "loader", "__loader__", true) < 0 ||
        copy_spec_attr(spec, module.get(), "origin", "__file__", true) < 0 ||
        copy_spec_attr(spec, module.get(), "parent", "__package__", true) < 0 ||
        copy_spec_attr(spec, module.get(), "submodule_search_locations", "__path__", false) < 0)
        return nullptr;
    return module.release();
}

bool version_check() {
    long running = Py_Version;
    // Py_Version packs the major version in bits 24 to 31 and the minor in 16 to 23: 0x030C00F0
    // gives 3.12. The micro version is ignored.
    int major = static_cast<int>((running >> 24) & 0xff), minor = static_cast<int>((running >> 16) & 0xff);
    if (major == PY_MAJOR_VERSION && minor == PY_MINOR_VERSION) return true;
    // A mismatch only warns; initialisation fails only if warnings are turned into errors.
    return PyErr_WarnFormat(PyExc_RuntimeWarning, 1,
                            "compile time Python version %d.%d of module '%.100s' %s runtime version %d.%d",
                            PY_MAJOR_VERSION, PY_MINOR_VERSION, g_def->full_name, "does not match",
                            major, minor) == 0;
}

bool add_to_sys_modules(PyObject* module) {
    PyObject* modules = PyImport_GetModuleDict();  // borrowed
    Ref name = steal(PyUnicode_FromString(g_def->full_name));
    if (!name) return false;
    int present = PyDict_Contains(modules, name.get());
    if (present < 0) return false;
    // An entry already present under the full name is left in place rather than replaced by this
    // module.
    return present == 1 || PyDict_SetItem(modules, name.get(), module) == 0;
}

bool lookup_builtins() {
    Ref module = steal(PyImport_ImportModule("builtins"));
    if (!module) return false;
    for (const Builtin& b : g_def->builtins) {
        // A cache filled by an earlier module or attempt is kept, so a retry does not look the
        // name up again.
        if (*b.cache != nullptr) continue;
        PyObject* value = PyObject_GetAttrString(module.get(), b.name);
        if (value == nullptr) {
            if (!PyErr_ExceptionMatches(PyExc_AttributeError)) return false;
            PyErr_Clear();
            // A missing builtin is reported as NameError, the same error a Python-level name
            // lookup would raise.
            PyErr_Format(PyExc_NameError, "name '%s' is not defined", b.name);
            return false;
        }
        *b.cache = value;
    }
    return true;
}

int module_exec(PyObject* module) {
    if (g_state != InitState::none) {
        if (module == g_module) return 0;
        PyErr_Format(PyExc_RuntimeError,
                     "Module '%s' has already been imported. Re-initialisation is not supported.",
                     g_def->short_name);
        return -1;
    }
    // Marked before any step so that re-entry while the steps run hits the check above.
    g_state = InitState::running;
    g_module = Py_NewRef(module);
    g_dict = PyModule_GetDict(module);

    bool constants_ready = false;
    bool ok = [&] {
        Ref builtins_module = steal(PyImport_ImportModule("builtins"));
        if (!builtins_module || PyDict_SetItemString(g_dict, "__builtins__", builtins_module.get()) < 0)
            return false;
        if (!version_check()) return false;
        if (!ready_function_type() || !ready_context_type()) return false;
        if (!attach_process_state()) return false;
        // The init traceback frame is added only for failures from this point on.
        constants_ready = true;
        if (!add_to_sys_modules(module)) return false;
        if (!lookup_builtins()) return false;
        // The module's own steps build C++ strings and containers; no C++ exception may
        // unwind into the import system.
        try {
            // The module's own exec runs before its functions are bound, and stubs come last so
            // that they cover every type and function declared by then.
            if (g_def->exec != nullptr && !g_def->exec(module)) return false;
            if (!install_module_functions(g_def->functions)) return false;
            if (!publish_stubs(module)) return false;
        } catch (...) {
            set_error_from_cpp_exception();
            return false;
        }
        // An empty __test__ dict leaves doctest nothing to collect from this module.
        Ref test = steal(PyDict_New());
        return test && PyDict_SetItemString(g_dict, "__test__", test.get()) == 0;
    }();
    if (ok) {
        g_state = InitState::done;
        return 0;
    }
    if (constants_ready) {
        char name[512];
        PyOS_snprintf(name, sizeof name, "init %s", g_def->full_name);
        // Adds a frame named "init <full name>" to the pending exception's traceback.
        add_traceback(name, 1);
    }
    // A later import starts over with a fresh module object.
    Py_CLEAR(g_stubs);
    Py_CLEAR(g_module);
    g_dict = nullptr;
    g_state = InitState::none;
    return -1;
}

// Multi-phase initialisation: create, then exec, ended by the zero slot.
PyModuleDef_Slot g_slots[] = {
    {Py_mod_create, reinterpret_cast<void*>(module_create)},
    {Py_mod_exec, reinterpret_cast<void*>(module_exec)},
    {0, nullptr},
};

// m_size 0: the module keeps no per-module state block; its state lives in the globals above.
PyModuleDef g_moduledef = {
    PyModuleDef_HEAD_INIT,
    nullptr,  // m_name, set from the ModuleDef
    nullptr,  // no docstring
    0,
    nullptr,
    g_slots,
    nullptr,
    nullptr,
    nullptr,
};

}  // namespace

namespace detail {

// noexcept because it runs while property tables are built, before the module initialises and with
// no way to report an error.
void register_property_kinds(getter get, setter set, const void* closure, KindName get_kind,
                             KindName set_kind) noexcept {
    if (g_property_count < std::size(g_property_kinds))
        g_property_kinds[g_property_count++] = {get, set, closure, get_kind, set_kind};
}

}  // namespace detail

// Valid only after module_init has run for this module.
const ModuleDef& current_module() { return *g_def; }

// Must run before Python initialises the definition, since every step reads g_def and the module's
// name comes from short_name.
PyObject* module_init(const ModuleDef& def) {
    g_def = &def;
    g_moduledef.m_name = def.short_name;
    return PyModuleDef_Init(&g_moduledef);
}

// Resolves a name the way module code does: the module dict first, then builtins. Returns a new
// reference, or null with NameError when neither has it.
PyObject* lookup_global(PyObject* name) {
    PyObject* value = PyDict_GetItemWithError(g_dict, name);
    if (value != nullptr) return Py_NewRef(value);
    if (PyErr_Occurred()) return nullptr;
    Ref builtins = steal(PyImport_ImportModule("builtins"));
    if (!builtins) return nullptr;
    value = PyObject_GetAttr(builtins.get(), name);
    if (value == nullptr && PyErr_ExceptionMatches(PyExc_AttributeError)) {
        PyErr_Clear();
        PyErr_Format(PyExc_NameError, "name '%U' is not defined", name);
    }
    return value;
}

void init_static_type(PyTypeObject& type, const char* name, Py_ssize_t basicsize, unsigned long flags) {
    // Static types are made immortal by hand so reference counting never frees them.
    Py_SET_TYPE(reinterpret_cast<PyObject*>(&type), &PyType_Type);
    type.ob_base.ob_base.ob_refcnt = _Py_IMMORTAL_REFCNT;
    type.tp_name = name;
    type.tp_basicsize = basicsize;
    type.tp_flags = Py_TPFLAGS_DEFAULT | flags;
}

bool bind(const char* name, PyObject* value) { return PyDict_SetItemString(g_dict, name, value) == 0; }

// The table goes into a nameless capsule under __pyx_vtable__, where import_type in another module
// reads it back.
bool ready_and_bind_type(PyTypeObject& type, const char* class_name, const void* table) {
    if (PyType_Ready(&type) < 0) return false;
    if (table != nullptr) {
        Ref capsule = steal(PyCapsule_New(const_cast<void*>(table), nullptr, nullptr));
        if (!capsule || PyDict_SetItemString(type.tp_dict, "__pyx_vtable__", capsule.get()) < 0)
            return false;
        // tp_dict was changed directly, so the type's attribute cache must be invalidated.
        PyType_Modified(&type);
    }
    return bind(class_name, reinterpret_cast<PyObject*>(&type));
}

bool ready_and_bind_type(PyTypeObject& type, const char* class_name, const void* table,
                         const char* signature_doc) {
    if (!ready_and_bind_type(type, class_name, table)) return false;
    // Set after PyType_Ready, so readying sees no docstring; the cache is invalidated again
    // because tp_doc changed.
    type.tp_doc = signature_doc;
    PyType_Modified(&type);
    return true;
}

PyTypeObject* import_type(const char* module_name, const char* type_name, Py_ssize_t expected_size,
                          const void** table) {
    Ref module = steal(PyImport_ImportModule(module_name));
    if (!module) return nullptr;
    Ref value = steal(PyObject_GetAttrString(module.get(), type_name));
    if (!value) return nullptr;
    if (!PyType_Check(value.get())) {
        PyErr_Format(PyExc_TypeError, "%.200s.%.200s is not a type object", module_name, type_name);
        return nullptr;
    }
    auto* type = reinterpret_cast<PyTypeObject*>(value.get());
    Py_ssize_t basic = type->tp_basicsize, item = type->tp_itemsize;
    // An item size adds at least 8 bytes: basic 32 with item 4 gives 40, with item 16 gives 48.
    Py_ssize_t effective = item == 0 ? basic : basic + (item > 8 ? item : 8);
    const char* fmt = "%.200s.%.200s size changed, may indicate binary incompatibility. "
                      "Expected %zd from C header, got %zd from PyObject";
    // A type smaller than the compiled layout is an error; a larger basic size only warns.
    if (effective < expected_size) {
        PyErr_Format(PyExc_ValueError, fmt, module_name, type_name, expected_size, effective);
        return nullptr;
    }
    if (basic > expected_size &&
        PyErr_WarnFormat(PyExc_RuntimeWarning, 0, fmt, module_name, type_name, expected_size, basic) < 0)
        return nullptr;
    // Drops the module reference early; value still holds the type.
    module = Ref();

    PyObject* capsule = PyDict_GetItemString(type->tp_dict, "__pyx_vtable__");  // borrowed
    if (capsule == nullptr) {
        PyErr_SetString(PyExc_KeyError, "__pyx_vtable__");
        return nullptr;
    }
    // A nameless capsule is expected, matching the one ready_and_bind_type stores.
    void* pointer = PyCapsule_GetPointer(capsule, nullptr);
    if (pointer == nullptr) {
        if (!PyErr_Occurred())
            PyErr_SetString(PyExc_RuntimeError, "invalid vtable found for imported type");
        return nullptr;
    }
    if (table != nullptr) *table = pointer;
    return reinterpret_cast<PyTypeObject*>(value.release());
}

// Returns null with an exception set when the import, the attribute lookup or the capsule name
// check fails.
void* import_capsule(const char* module_name, const char* attribute, const char* capsule_name) {
    Ref module = steal(PyImport_ImportModule(module_name));
    if (!module) return nullptr;
    Ref capsule = steal(PyObject_GetAttrString(module.get(), attribute));
    if (!capsule) return nullptr;
    return PyCapsule_GetPointer(capsule.get(), capsule_name);
}

// Binds each name from module_name into this module's dict, like a from-import.
bool import_from(const char* module_name, std::initializer_list<const char*> names) {
    Ref name = steal(PyUnicode_FromString(module_name));
    if (!name) return false;
    // Checks sys.modules first; when the module is already there with every name, no import runs.
    Ref module = steal(PyImport_GetModule(name.get()));
    bool complete = bool(module);
    if (!module && PyErr_Occurred()) return false;
    for (const char* n : names) {
        if (!complete) break;
        int has = PyObject_HasAttrStringWithError(module.get(), n);
        if (has < 0) return false;
        complete = has == 1;
    }
    if (!complete) {
        Ref fromlist = steal(PyList_New(0));
        if (!fromlist) return false;
        for (const char* n : names) {
            Ref s = steal(PyUnicode_FromString(n));
            if (!s || PyList_Append(fromlist.get(), s.get()) < 0) return false;
        }
        // A level-0 import from this module's globals, with the names as fromlist.
        module = steal(PyImport_ImportModuleLevelObject(name.get(), g_dict, nullptr, fromlist.get(), 0));
        if (!module) return false;
    }
    for (const char* n : names) {
        Ref value = steal(PyObject_GetAttrString(module.get(), n));
        if (!value) {
            if (!PyErr_ExceptionMatches(PyExc_AttributeError)) return false;
            PyErr_Clear();
            Ref full = steal(PyUnicode_FromFormat("%s.%s", module_name, n));
            if (!full) return false;
            // A name that is not an attribute may be a submodule already registered in sys.modules
            // as "module.name".
            value = steal(PyImport_GetModule(full.get()));
            if (!value) {
                if (PyErr_Occurred()) return false;
                Ref s = steal(PyUnicode_FromString(n));
                PyErr_Format(PyExc_ImportError, "cannot import name %S", s.get());
                return false;
            }
        }
        if (!bind(n, value.get())) return false;
    }
    return true;
}

// Null until assigned elsewhere; set_in_type refuses static methods while it is null.
PyObject* staticmethod_builtin = nullptr;

// Records the method's kinds under "Class.method" before wrapping, so static methods are described
// like any other.
static bool set_in_type(PyTypeObject& type, const char* class_name, const FunctionDef& def) {
    Ref f = steal(new_function(def, class_name));
    if (!f || !record_function_kinds(class_name, def)) return false;
    if (def.is_static) {
        if (staticmethod_builtin == nullptr) {
            PyErr_SetString(PyExc_NameError, "name 'staticmethod' is not defined");
            return false;
        }
        f = steal(PyObject_CallOneArg(staticmethod_builtin, f.get()));
        if (!f) return false;
    }
    return PyDict_SetItemString(type.tp_dict, def.name, f.get()) == 0;
}

// Stops at the first failure, leaving earlier methods installed, and invalidates the type's cache
// once for the whole batch.
bool install_methods(PyTypeObject& type, const char* class_name, std::span<const FunctionDef> defs) {
    for (const FunctionDef& def : defs)
        if (!set_in_type(type, class_name, def)) return false;
    PyType_Modified(&type);
    return true;
}

bool install_module_functions(std::span<const FunctionDef> defs) {
    for (const FunctionDef& def : defs) {
        Ref f = steal(new_function(def, nullptr));
        if (!f || !record_function_kinds(nullptr, def) || !bind(def.name, f.get())) return false;
    }
    return true;
}

// Installs reduce only when the type does not customise __getstate__ or __reduce_ex__, and its
// __reduce__ is still object's or already this implementation.
bool install_pickling(PyTypeObject& type, const char* class_name, const FunctionDef& reduce,
                      const FunctionDef& setstate) {
    PyObject* type_obj = reinterpret_cast<PyObject*>(&type);
    PyObject* object_type = reinterpret_cast<PyObject*>(&PyBaseObject_Type);
    bool ok = [&] {
        Ref getstate = steal(PyObject_GetAttrString(type_obj, "__getstate__"));
        if (!getstate) return false;
        Ref object_getstate = steal(PyObject_GetAttrString(object_type, "__getstate__"));
        if (!object_getstate) return false;
        if (getstate.get() != object_getstate.get()) return true;

        Ref reduce_ex = steal(PyObject_GetAttrString(type_obj, "__reduce_ex__"));
        Ref object_reduce_ex = steal(PyObject_GetAttrString(object_type, "__reduce_ex__"));
        if (!reduce_ex || !object_reduce_ex) return false;
        if (reduce_ex.get() != object_reduce_ex.get()) return true;

        Ref current = steal(PyObject_GetAttrString(type_obj, "__reduce__"));
        Ref object_reduce = steal(PyObject_GetAttrString(object_type, "__reduce__"));
        if (!current || !object_reduce) return false;
        bool own = is_function(current.get()) && reinterpret_cast<Function*>(current.get())->impl == reduce.impl;
        if (current.get() != object_reduce.get() && !own) return true;

        if (!set_in_type(type, class_name, reduce)) return false;
        // A __setstate__ from another implementation is kept; a missing one or one from this
        // implementation is (re)installed.
        PyObject* existing = PyDict_GetItemString(type.tp_dict, "__setstate__");
        bool foreign = existing != nullptr &&
                       !(is_function(existing) && reinterpret_cast<Function*>(existing)->impl == setstate.impl);
        if (!foreign && !set_in_type(type, class_name, setstate)) return false;
        PyType_Modified(&type);
        return true;
    }();
    // A step that fails without setting an exception still reports a RuntimeError naming the type.
    if (!ok && !PyErr_Occurred())
        PyErr_Format(PyExc_RuntimeError, "Unable to initialize pickling for %.200s", type.tp_name);
    return ok;
}

}  // namespace pelkin
