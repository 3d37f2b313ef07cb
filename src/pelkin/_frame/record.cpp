/*
 * Error messages for record conversion, and a lookup of a sibling type made only when its module
 * is already loaded.
 */
#include "record.hpp"

namespace pelkin {

void record_type_error(const char* expected, PyObject* got) {
    PyErr_Format(PyExc_TypeError, "must be %s, not %.200s", expected, Py_TYPE(got)->tp_name);
}

void record_length_error(const char* expected, Py_ssize_t got) {
    PyErr_Format(PyExc_ValueError, "must be %s, not a sequence of %zd items", expected, got);
}

bool find_loaded_type(const char* module_name, const char* type_name, Py_ssize_t size, PyTypeObject** type,
                      const void** table) {
    Ref name = steal(PyUnicode_FromString(module_name));
    if (!name) return false;
    Ref module = steal(PyImport_GetModule(name.get()));
    // PyImport_GetModule returns null with no exception when the module is absent from
    // sys.modules: that is success, with *type left as the caller set it.
    if (!module) return !PyErr_Occurred();
    *type = import_type(module_name, type_name, size, table);
    return *type != nullptr;
}

}  // namespace pelkin
