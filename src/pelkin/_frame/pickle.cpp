/*
 * Pickle support for the one form held in file-level state: install_pickle_form fills that state,
 * and the installed methods read it. form_reduce turns an object into a call of
 * __pyx_unpickle_<Class> with its type, the first layout checksum and a state tuple. form_unpickle
 * checks the checksum, makes the object and applies the state through set_state, as form_setstate
 * does. Refusing types raise g_refusal.
 */
#include "pickle.hpp"
#include <string>

namespace pelkin {

namespace {

const char* g_refusal = nullptr;
const PickleForm* g_form = nullptr;
long g_checksums[3] = {};  // SHA-256 (written), SHA-1, MD5
std::string g_unpickle_name;
std::string g_field_list;   // for the mismatch message

// Pickling operations are reachable through the class with any receiver; each one
// checks it before reading storage.
struct AnyObject {
    static inline PyTypeObject* type = &PyBaseObject_Type;
};

PyObject* refusal_reduce(AnyObject*) {
    PyErr_SetString(PyExc_TypeError, g_refusal);
    return nullptr;
}
PyObject* refusal_setstate(AnyObject*, Object) {
    PyErr_SetString(PyExc_TypeError, g_refusal);
    return nullptr;
}
constexpr FunctionDef refusal_reduce_def = method<refusal_reduce>("__reduce__");
constexpr FunctionDef refusal_setstate_def = method<refusal_setstate>("__setstate__", "__pyx_state");

// Guards calls through the class, such as Mouse.__reduce__(5): anything that is not an instance of
// the form's type (subclasses included) is a TypeError.
bool check_receiver(PyObject* self) {
    if (PyObject_TypeCheck(self, g_form->type)) return true;
    argument_type_error(g_form->type->tp_name, self);
    return false;
}

// Applies a state tuple: the fields, then the instance dictionary item if present.
bool set_state(PyObject* self, PyObject* state) {
    Py_ssize_t size = PyTuple_GET_SIZE(state);
    // A longer tuple is allowed: one extra item carries the instance dictionary, and any items
    // after it are ignored.
    if (size < g_form->nfields) {
        PyErr_Format(PyExc_ValueError, "%s state needs %d items, got %zd", g_form->class_name,
                     g_form->nfields, size);
        return false;
    }
    if (g_form->nfields > 0 && !g_form->set_fields(self, state)) return false;
    if (size <= g_form->nfields) return true;
    PyObject* extra = PyTuple_GET_ITEM(state, g_form->nfields);
    // A falsy extra item (None or an empty dict) adds nothing; -1 from PyObject_IsTrue becomes
    // false with its exception kept.
    int truth = PyObject_IsTrue(extra);
    if (truth <= 0) return truth == 0;
    Ref dict = steal(PyObject_GetAttrString(self, "__dict__"));
    if (!dict) return false;
    if (PyDict_CheckExact(dict.get())) return PyDict_Update(dict.get(), extra) == 0;
    Ref result = steal(PyObject_CallMethod(dict.get(), "update", "O", extra));
    return bool(result);
}

PyObject* form_reduce(AnyObject* any) {
    PyObject* self = reinterpret_cast<PyObject*>(any);
    if (!check_receiver(self)) return nullptr;
    Ref state = steal(g_form->get_fields(self));
    if (!state) return nullptr;
    PyObject* dict_found = nullptr;
    // An absent __dict__ is not an error: dict_found stays null and only the fields form the
    // state.
    if (PyObject_GetOptionalAttrString(self, "__dict__", &dict_found) < 0) return nullptr;
    Ref dict = steal(dict_found);
    bool separate_state = false;  // form B: state applied through __setstate__
    if (dict && dict.get() != Py_None) {
        int truth = PyObject_IsTrue(dict.get());
        if (truth < 0) return nullptr;
        if (truth) {
            // A non-empty dictionary is appended after the fields, the layout that set_state reads
            // back at index nfields.
            Ref with_dict = steal(PyTuple_New(PyTuple_GET_SIZE(state.get()) + 1));
            if (!with_dict) return nullptr;
            for (Py_ssize_t i = 0; i < PyTuple_GET_SIZE(state.get()); ++i)
                PyTuple_SET_ITEM(with_dict.get(), i, Py_NewRef(PyTuple_GET_ITEM(state.get(), i)));
            PyTuple_SET_ITEM(with_dict.get(), PyTuple_GET_SIZE(state.get()), dict.release());
            state = std::move(with_dict);
            separate_state = true;
        }
    }
    // Form B is also used when an object field is not None: pickle then builds the object first
    // and passes the state to __setstate__ afterwards, instead of passing it through the rebuild
    // call's arguments.
    separate_state = separate_state || g_form->has_object_fields(self);
    Ref name = steal(PyUnicode_FromString(g_unpickle_name.c_str()));
    if (!name) return nullptr;
    Ref rebuild = steal(lookup_global(name.get()));
    if (!rebuild) return nullptr;
    PyObject* type = reinterpret_cast<PyObject*>(Py_TYPE(self));
    // Form B is (rebuild, (type, checksum, None), state); form A passes the state as the third
    // argument and returns a two-item tuple.
    if (separate_state)
        return Py_BuildValue("(O(OlO)O)", rebuild.get(), type, g_checksums[0], Py_None, state.get());
    return Py_BuildValue("(O(OlO))", rebuild.get(), type, g_checksums[0], state.get());
}

PyObject* form_setstate(AnyObject* any, Exact<&PyTuple_Type> state) {
    PyObject* self = reinterpret_cast<PyObject*>(any);
    if (!check_receiver(self) || !set_state(self, state.obj)) return nullptr;
    Py_RETURN_NONE;
}

PyObject* form_unpickle(Object type, long long checksum, TupleOrNone state) {
    // Any of the three digests of the current field names is accepted; a pickle made with a
    // different field list fails here with pickle.PickleError.
    if (checksum != g_checksums[0] && checksum != g_checksums[1] && checksum != g_checksums[2]) {
        Ref pickle = steal(PyImport_ImportModule("pickle"));
        if (!pickle) return nullptr;
        Ref error = steal(PyObject_GetAttrString(pickle.get(), "PickleError"));
        if (!error) return nullptr;
        PyErr_Format(error.get(), "Incompatible checksums (0x%x vs (0x%x, 0x%x, 0x%x) = (%s))",
                     static_cast<unsigned>(checksum & 0xffffffffu), static_cast<unsigned>(g_checksums[0]),
                     static_cast<unsigned>(g_checksums[1]), static_cast<unsigned>(g_checksums[2]),
                     g_field_list.c_str());
        return nullptr;
    }
    // Calls the form type's __new__ with the requested type, so a subclass recorded in the pickle
    // comes back as that subclass, without running __init__.
    Ref obj = steal(PyObject_CallMethod(reinterpret_cast<PyObject*>(g_form->type), "__new__", "O", type.obj));
    if (!obj) return nullptr;
    // None is form B's placeholder: pickle applies the state later through __setstate__.
    if (state.obj != Py_None && !set_state(obj.get(), state.obj)) return nullptr;
    return obj.release();
}

constexpr FunctionDef form_reduce_def = method<form_reduce>("__reduce__");
constexpr FunctionDef form_setstate_def = method<form_setstate>("__setstate__", "__pyx_state");
constexpr FunctionDef form_unpickle_def =
    function<form_unpickle>("__pyx_unpickle", "__pyx_type, __pyx_checksum, __pyx_state");

// The first seven hexadecimal digits of a digest of the joined field names.
bool layout_checksum(PyObject* hashlib, const char* algorithm, long& out) {
    Ref digest = steal(PyObject_CallMethod(hashlib, algorithm, "y", g_form->field_names));
    if (!digest) return false;
    Ref hex = steal(PyObject_CallMethod(digest.get(), "hexdigest", nullptr));
    if (!hex) return false;
    Ref head = steal(PyUnicode_Substring(hex.get(), 0, 7));
    if (!head) return false;
    // Seven hex digits are at most 0xFFFFFFF, so the value always fits in a long.
    Ref number = steal(PyLong_FromUnicodeObject(head.get(), 16));
    if (!number) return false;
    out = PyLong_AsLong(number.get());
    return !(out == -1 && PyErr_Occurred());
}

}  // namespace

bool install_pickle_refusal(PyTypeObject& type, const char* class_name, const char* message) {
    g_refusal = message;
    return install_pickling(type, class_name, refusal_reduce_def, refusal_setstate_def);
}

bool install_pickle_form(const PickleForm& form) {
    g_form = &form;
    g_unpickle_name = std::string("__pyx_unpickle_") + form.class_name;
    // Spaces become ", ": for "x y z" a space is found at 1, giving "x, y z"; the search resumes
    // at 3 and finds 4, giving "x, y, z".
    g_field_list = form.field_names;
    // The replacement holds a space itself, so the search resumes after it.
    for (size_t at = 0; (at = g_field_list.find(' ', at)) != std::string::npos; at += 2)
        g_field_list.replace(at, 1, ", ");
    Ref hashlib = steal(PyImport_ImportModule("hashlib"));
    if (!hashlib || !layout_checksum(hashlib.get(), "sha256", g_checksums[0]) ||
        !layout_checksum(hashlib.get(), "sha1", g_checksums[1]) ||
        !layout_checksum(hashlib.get(), "md5", g_checksums[2]))
        return false;
    FunctionDef reduce = form_reduce_def, setstate = form_setstate_def;
    reduce.line = setstate.line = form.line;
    return install_pickling(*form.type, form.class_name, reduce, setstate);
}

bool install_unpickle_function() {
    FunctionDef def = form_unpickle_def;
    // This is the per-class name made by install_pickle_form, which must have run first because
    // g_form is also read here.
    def.name = g_unpickle_name.c_str();
    def.line = g_form->line;
    return install_module_functions({&def, 1});
}

}  // namespace pelkin
