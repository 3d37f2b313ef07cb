/*
 * Defines the package function type and builds its instances from a module's FunctionDef.
 * build_function splits the parameter list into an interned tuple, makes a code object that names
 * those parameters, and fills every field before the collector tracks the object. A call goes
 * through vectorcall straight to the def's impl. bind_arguments lays keywords and positionals into
 * parameter slots. After a failed conversion, name_failed_argument and name_failed_value rebuild
 * the pending error with the function and parameter. new_function turns a C++ exception into a
 * Python one, so none unwinds into the interpreter.
 */
#include "function.hpp"
#include "module.hpp"
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <string>

// CPython's helper that appends a synthetic frame to the pending exception's traceback, declared
// here by hand.
extern "C" void _PyTraceback_Add(const char* funcname, const char* filename, int lineno);

namespace pelkin {

static PyObject* function_vectorcall(PyObject* callable, PyObject* const* args, size_t nargsf,
                                     PyObject* kwnames) {
    auto* f = reinterpret_cast<Function*>(callable);
    // PyVectorcall_NARGS strips the offset flag from nargsf. Keyword values follow the positional
    // ones in args, and kwnames is passed on for the impl to bind.
    return f->impl(f, args, PyVectorcall_NARGS(nargsf), kwnames);
}

static PyObject* function_descr_get(PyObject* self, PyObject* obj, PyObject*) {
    // Looked up on the class (obj null or None), the function itself comes back; on an instance it
    // becomes a bound method. Method calls carrying the method-descriptor flag skip this step.
    if (obj == nullptr || obj == Py_None) return Py_NewRef(self);
    return PyMethod_New(self, obj);
}

// Only the three fields through which user objects can be reached are visited; the name strings,
// parameter tuple and code object stay until dealloc.
static int function_traverse(PyObject* self, visitproc visit, void* arg) {
    auto* f = reinterpret_cast<Function*>(self);
    Py_VISIT(f->annotations);
    Py_VISIT(f->defaults);
    Py_VISIT(f->dict);
    return 0;
}

static int function_clear(PyObject* self) {
    auto* f = reinterpret_cast<Function*>(self);
    Py_CLEAR(f->annotations);
    Py_CLEAR(f->defaults);
    Py_CLEAR(f->dict);
    return 0;
}

static void function_dealloc(PyObject* self) {
    auto* f = reinterpret_cast<Function*>(self);
    // Untracked first, so a collection cannot traverse the object while its fields are being
    // released.
    PyObject_GC_UnTrack(self);
    Py_CLEAR(f->name);
    Py_CLEAR(f->qualname);
    Py_CLEAR(f->module);
    Py_CLEAR(f->params);
    Py_CLEAR(f->code);
    Py_CLEAR(f->doc);
    // dotted_name was made by strdup in build_function, so it goes back with free.
    free(const_cast<char*>(f->dotted_name));
    function_clear(self);
    PyObject_GC_Del(self);
}

static PyObject* function_repr(PyObject* self) {
    auto* f = reinterpret_cast<Function*>(self);
    return PyUnicode_FromFormat("<pelkin function %U at %p>", f->qualname, self);
}

// Pickle refers to the function by module and qualified name, as for built-ins.
static PyObject* function_reduce(PyObject* self, PyObject*) {
    // When __reduce__ returns a str, pickle stores a global reference: it looks that qualified
    // name up in __module__ when unpickling.
    return Py_NewRef(reinterpret_cast<Function*>(self)->qualname);
}

// __kwdefaults__ reads as None for every function.
static PyObject* get_none(PyObject*, void*) { Py_RETURN_NONE; }

static PyObject* get_doc(PyObject* self, void*) {
    PyObject* doc = reinterpret_cast<Function*>(self)->doc;
    return Py_NewRef(doc ? doc : Py_None);
}

static PyObject* get_defaults(PyObject* self, void*) {
    PyObject* defaults = reinterpret_cast<Function*>(self)->defaults;
    return Py_NewRef(defaults ? defaults : Py_None);
}

static PyObject* get_dict(PyObject* self, void*) {
    auto* f = reinterpret_cast<Function*>(self);
    // The dict is created on first access and kept. If the allocation fails, the field stays null
    // and the MemoryError propagates.
    if (f->dict == nullptr && (f->dict = PyDict_New()) == nullptr) return nullptr;
    return Py_NewRef(f->dict);
}

static PyObject* get_annotations(PyObject* self, void*) {
    auto* f = reinterpret_cast<Function*>(self);
    // build_function always sets this field, but deleting __annotations__ clears it, so a later
    // read makes a fresh empty dict.
    if (f->annotations == nullptr && (f->annotations = PyDict_New()) == nullptr) return nullptr;
    return Py_NewRef(f->annotations);
}

static int set_annotations(PyObject* self, PyObject* value, void*) {
    auto* f = reinterpret_cast<Function*>(self);
    if (value != nullptr && !PyDict_Check(value)) {
        PyErr_SetString(PyExc_TypeError, "__annotations__ must be set to a dict object");
        return -1;
    }
    // A null value means deletion; Py_XNewRef keeps it null, and otherwise it takes a reference
    // for the field.
    replace_field(f->annotations, Py_XNewRef(value));
    return 0;
}

#define PELKIN_FIELD(name, field)                                                       \
    {name, Py_T_OBJECT_EX, offsetof(Function, field), Py_READONLY, nullptr}
// Py_T_OBJECT_EX raises AttributeError rather than returning None for a null field; build_function
// sets all four fields.
static PyMemberDef function_members[] = {
    PELKIN_FIELD("__name__", name),
    PELKIN_FIELD("__qualname__", qualname),
    PELKIN_FIELD("__module__", module),
    PELKIN_FIELD("__code__", code),
    {"__vectorcalloffset__", Py_T_PYSSIZET, offsetof(Function, vectorcall), Py_READONLY, nullptr},
    {nullptr, 0, 0, 0, nullptr},
};
#undef PELKIN_FIELD

static PyGetSetDef function_getset[] = {
    {"__doc__", get_doc, nullptr, nullptr, nullptr},
    {"__defaults__", get_defaults, nullptr, nullptr, nullptr},
    {"__kwdefaults__", get_none, nullptr, nullptr, nullptr},
    {"__dict__", get_dict, nullptr, nullptr, nullptr},
    {"__annotations__", get_annotations, set_annotations, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

static PyMethodDef function_methods[] = {
    {"__reduce__", function_reduce, METH_NOARGS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

// Built by an immediately invoked lambda so each slot can be assigned by name on a zeroed static
// type object.
PyTypeObject function_type = [] {
    PyTypeObject t{};
    Py_SET_TYPE(reinterpret_cast<PyObject*>(&t), &PyType_Type);
    // Marked immortal, so no reference count can ever free this static object.
    t.ob_base.ob_base.ob_refcnt = _Py_IMMORTAL_REFCNT;
    t.tp_name = "pelkin.function";
    t.tp_basicsize = sizeof(Function);
    t.tp_dealloc = function_dealloc;
    t.tp_vectorcall_offset = offsetof(Function, vectorcall);
    t.tp_repr = function_repr;
    t.tp_call = PyVectorcall_Call;
    t.tp_getattro = PyObject_GenericGetAttr;
    // Py_TPFLAGS_METHOD_DESCRIPTOR lets the interpreter call v.method() with v as the first
    // argument and no bound method in between.
    t.tp_flags = Py_TPFLAGS_DEFAULT | Py_TPFLAGS_HAVE_GC | Py_TPFLAGS_HAVE_VECTORCALL |
                 Py_TPFLAGS_METHOD_DESCRIPTOR;
    t.tp_traverse = function_traverse;
    t.tp_clear = function_clear;
    t.tp_methods = function_methods;
    t.tp_members = function_members;
    t.tp_getset = function_getset;
    t.tp_descr_get = function_descr_get;
    // Instance attributes are stored in the same dict that get_dict creates lazily and hands out
    // as __dict__.
    t.tp_dictoffset = offsetof(Function, dict);
    return t;
}();

// Fills the inherited slots; this has to succeed before any function object is allocated.
bool ready_function_type() { return PyType_Ready(&function_type) == 0; }

// A code object that lists the parameter names, so that inspect.signature and other
// introspection see the same parameters as the argument handling.
static Ref make_code(const FunctionDef& def, PyObject* params, PyObject* qualname) {
    // PyCode_NewEmpty gives a code object with no parameters that points at the module's source
    // file and the def's line. replace() then adds the parameters; for example, params ("self",
    // "other") gives co_argcount 2, co_nlocals 2 and co_varnames ("self", "other").
    Ref empty = steal(reinterpret_cast<PyObject*>(
        PyCode_NewEmpty(current_module().source_file, def.name, def.line)));
    if (!empty) return {};
    Ref replace = steal(PyObject_GetAttrString(empty.get(), "replace"));
    if (!replace) return {};
    Py_ssize_t n = PyTuple_GET_SIZE(params);
    Ref kwargs = steal(Py_BuildValue("{s:n,s:n,s:O,s:O}", "co_argcount", n, "co_nlocals", n,
                                     "co_varnames", params, "co_qualname", qualname));
    if (!kwargs) return {};
    Ref no_args = steal(PyTuple_New(0));
    if (!no_args) return {};
    // replace takes keyword arguments only, hence the empty positional tuple.
    return steal(PyObject_Call(replace.get(), no_args.get(), kwargs.get()));
}

static PyObject* build_function(const FunctionDef& def, const char* owner) {
    const ModuleDef& mod = current_module();
    Ref name = steal(PyUnicode_InternFromString(def.name));
    if (!name) return nullptr;
    // A method's qualname is "Owner.name"; a module-level function reuses the interned name, with
    // Py_NewRef giving steal a reference of its own.
    Ref qualname = steal(owner ? PyUnicode_FromFormat("%s.%s", owner, def.name) : Py_NewRef(name.get()));
    if (!qualname) return nullptr;
    Ref module = steal(PyUnicode_FromString(mod.full_name));
    if (!module) return nullptr;
    Ref params = steal(PyList_New(0));
    if (!params) return nullptr;
    std::string names = def.has_receiver ? std::string("self") : std::string();
    // A method with params "other, scale" gives "self, other, scale"; a function with empty params
    // and no receiver leaves names empty, so the loop never runs.
    if (def.params[0] != '\0') names += (names.empty() ? "" : ", ") + std::string(def.params);
    // After the last piece, end is names.size() and start becomes size + 2, which ends the loop.
    // For example, "self, other" yields "self" and then "other".
    for (size_t start = 0; !names.empty() && start <= names.size();) {
        size_t end = names.find(", ", start);
        if (end == std::string::npos) end = names.size();
        // Interned, so bind_arguments can match a keyword name by pointer before comparing text.
        Ref p = steal(PyUnicode_InternFromString(names.substr(start, end - start).c_str()));
        if (!p || PyList_Append(params.get(), p.get()) < 0) return nullptr;
        start = end + 2;
    }
    // The list is rebound to a tuple, which is the form f->params and make_code expect.
    params = steal(PyList_AsTuple(params.get()));
    if (!params) return nullptr;
    Ref code = make_code(def, params.get(), qualname.get());
    if (!code) return nullptr;
    Ref annotations = steal(PyDict_New());
    if (!annotations) return nullptr;
    // A defaults builder returns a new tuple, so a null result means failure. With no builder, the
    // field stays null and every parameter is required.
    Ref defaults = def.defaults ? steal(def.defaults()) : Ref();
    if (def.defaults && !defaults) return nullptr;
    if (def.return_annotation != nullptr) {
        Ref value = steal(PyUnicode_FromString(def.return_annotation));
        // The return annotation is stored as its text, not as an evaluated object.
        if (!value || PyDict_SetItemString(annotations.get(), "return", value.get()) < 0) return nullptr;
    }
    Ref doc = def.doc ? steal(PyUnicode_FromString(def.doc)) : Ref();
    if (def.doc && !doc) return nullptr;
    const char* qualname_text = PyUnicode_AsUTF8(qualname.get());
    if (qualname_text == nullptr) return nullptr;
    // A module full name M and qualname "Vector3.dot" give "M.Vector3.dot", the name add_traceback
    // shows.
    std::string dotted = std::string(mod.full_name) + "." + qualname_text;
    char* dotted_name = strdup(dotted.c_str());  // freed with the function object
    if (dotted_name == nullptr) return PyErr_NoMemory();

    // From here on nothing can fail, so each Ref is released into its field only now; any earlier
    // return lets every Ref drop what it holds.
    auto* f = PyObject_GC_New(Function, &function_type);
    if (f == nullptr) {
        free(dotted_name);
        return nullptr;
    }
    f->vectorcall = function_vectorcall;
    f->impl = def.impl;
    f->name = name.release();
    f->qualname = qualname.release();
    f->module = module.release();
    f->params = params.release();
    f->code = code.release();
    f->annotations = annotations.release();
    f->defaults = defaults.release();
    // Stays null until get_dict or an attribute assignment needs it.
    f->dict = nullptr;
    f->doc = doc.release();
    f->dotted_name = dotted_name;
    f->line = def.line;
    // Tracking starts only once every field is set, because the collector may traverse the object
    // as soon as it is tracked.
    PyObject_GC_Track(f);
    return reinterpret_cast<PyObject*>(f);
}

PyObject* new_function(const FunctionDef& def, const char* owner) {
    // The std::string work in build_function can throw std::bad_alloc; the catch keeps any
    // exception from crossing into C callers.
    try {
        return build_function(def, owner);
    } catch (...) {
        set_error_from_cpp_exception();
        return nullptr;
    }
}

void set_error_from_cpp_exception() noexcept {
    try {
        // Rethrows the exception currently being handled so its type can be matched; this only
        // works when called from inside a catch block.
        throw;
    } catch (const std::bad_alloc&) {
        PyErr_NoMemory();
    } catch (const std::exception& e) {
        // The exception's what() text becomes the RuntimeError message.
        PyErr_SetString(PyExc_RuntimeError, e.what());
    } catch (...) {
        PyErr_SetString(PyExc_RuntimeError, "unknown C++ exception");
    }
}

void add_traceback(const char* dotted_name, int line) {
    // The entry pairs the module's source file with the function's line, so a traceback shows a
    // frame for native code.
    _PyTraceback_Add(dotted_name, current_module().source_file, line);
}

// Methods go by their qualified name ("Vector3.dot"), as CPython names its own.
static PyObject* name_of(Function* f) { return f->qualname; }

// "<subject> must be X, not Y" for a converter's "must be ..." (or the plain "Argument must
// be ..."), "<subject>: <message>" otherwise. Only the plain classes are rebuilt: a subclass
// (UnicodeEncodeError) may need more than a message.
static void rebuild_with_subject(PyObject* subject) {
    PyObject* kind = PyErr_Occurred();
    // Only these exact classes are rebuilt; PyErr_Occurred gives the type itself, so subclasses
    // fall through unchanged.
    if (kind != PyExc_TypeError && kind != PyExc_ValueError && kind != PyExc_OverflowError) return;
    // Taking the raised exception clears it; PyErr_Format below raises its replacement.
    Ref exc = steal(PyErr_GetRaisedException());
    Ref message = steal(PyObject_Str(exc.get()));
    const char* text = message ? PyUnicode_AsUTF8(message.get()) : nullptr;
    if (text == nullptr) return;
    // For example, "Argument must be str, not int" loses "Argument " (9 characters) and becomes
    // "must be str, not int". The "%U %s" form then gives "f() argument 'x' must be str, not int".
    // Any other message, such as "embedded null character", becomes "f() argument 'x': embedded
    // null character".
    if (std::strncmp(text, "Argument must ", 14) == 0) text += 9;
    PyErr_Format(kind, std::strncmp(text, "must ", 5) == 0 ? "%U %s" : "%U: %s", subject, text);
}

void name_failed_argument(Function* f, int index) {
    // index counts the receiver, since params includes "self" for methods.
    Ref subject = steal(PyUnicode_FromFormat("%U() argument '%U'", name_of(f), PyTuple_GET_ITEM(f->params, index)));
    if (subject) rebuild_with_subject(subject.get());
}

void name_failed_argument(const char* function, const char* parameter) {
    Ref subject = steal(PyUnicode_FromFormat("%s() argument '%s'", function, parameter));
    if (subject) rebuild_with_subject(subject.get());
}

void name_failed_value(const char* owner, const char* property) {
    // Only the part after the last dot is used: owner "pelkin.Mouse" with property "offset" gives
    // "Mouse.offset".
    const char* dot = std::strrchr(owner, '.');
    Ref subject = steal(PyUnicode_FromFormat("%s.%s", dot ? dot + 1 : owner, property));
    if (subject) rebuild_with_subject(subject.get());
}

bool bind_arguments(Function* f, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames,
                    PyObject** out) {
    Py_ssize_t nparams = PyTuple_GET_SIZE(f->params);
    // For example, nparams 2 and nargs 3 give "takes 2 positional arguments but 3 were given"; the
    // counts include the receiver.
    if (nargs > nparams) {
        PyErr_Format(PyExc_TypeError, "%U() takes %zd positional argument%s but %zd %s given",
                     name_of(f), nparams, nparams == 1 ? "" : "s", nargs, nargs == 1 ? "was" : "were");
        return false;
    }
    // Every slot starts out as its positional argument or null, so a keyword aimed at an already
    // filled slot is caught as a duplicate below.
    for (Py_ssize_t i = 0; i < nparams; ++i) out[i] = i < nargs ? args[i] : nullptr;

    Py_ssize_t nkw = kwnames ? PyTuple_GET_SIZE(kwnames) : 0;
    for (Py_ssize_t k = 0; k < nkw; ++k) {
        PyObject* key = PyTuple_GET_ITEM(kwnames, k);
        if (!PyUnicode_Check(key)) {
            PyErr_Format(PyExc_TypeError, "%U() keywords must be strings", name_of(f));
            return false;
        }
        Py_ssize_t slot = -1;
        // Interned names usually match by pointer; the comparison loop below covers keyword
        // strings that are equal in text but are different objects.
        for (Py_ssize_t i = 0; i < nparams && slot < 0; ++i)
            if (PyTuple_GET_ITEM(f->params, i) == key) slot = i;
        for (Py_ssize_t i = 0; i < nparams && slot < 0; ++i)
            if (PyUnicode_Compare(PyTuple_GET_ITEM(f->params, i), key) == 0) slot = i;
        if (slot < 0) {
            PyErr_Format(PyExc_TypeError, "%U() got an unexpected keyword argument '%U'", name_of(f), key);
            return false;
        }
        if (out[slot] != nullptr) {
            PyErr_Format(PyExc_TypeError, "%U() got multiple values for argument '%U'", name_of(f), key);
            return false;
        }
        // Keyword values sit after the positional ones in args, in the order of kwnames.
        out[slot] = args[nargs + k];
    }
    // Optional parameters stay null when left out; their converters supply the default.
    Py_ssize_t required = nparams - (f->defaults ? PyTuple_GET_SIZE(f->defaults) : 0);
    // Only the leading parameters without defaults are checked. For example, 3 parameters with 1
    // default make the first 2 required, and a missing second one reports pos 2 (1-based, receiver
    // included).
    for (Py_ssize_t i = 0; i < required; ++i) {
        if (out[i] == nullptr) {
            PyErr_Format(PyExc_TypeError, "%U() missing required argument '%U' (pos %zd)", name_of(f),
                         PyTuple_GET_ITEM(f->params, i), i + 1);
            return false;
        }
    }
    return true;
}

}  // namespace pelkin
