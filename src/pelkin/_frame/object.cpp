/*
 * Two helpers of object.hpp: a type call built from vectorcall arguments, and the report of an
 * exception pending in destruction.
 */
#include "object.hpp"

namespace pelkin {

PyObject* call_type_generic(PyObject* type, PyObject* const* args, size_t nargsf, PyObject* kwnames) {
    Py_ssize_t nargs = PyVectorcall_NARGS(nargsf);
    Ref tuple = steal(PyTuple_New(nargs));
    if (!tuple) return nullptr;
    for (Py_ssize_t i = 0; i < nargs; ++i) PyTuple_SET_ITEM(tuple.get(), i, Py_NewRef(args[i]));
    Ref kwargs;
    if (kwnames != nullptr) {
        // Keyword values follow the positional ones: with nargs 2 and kwnames ("w",), the value of
        // w is args[2].
        if (!(kwargs = steal(PyDict_New()))) return nullptr;
        for (Py_ssize_t k = 0; k < PyTuple_GET_SIZE(kwnames); ++k)
            if (PyDict_SetItem(kwargs.get(), PyTuple_GET_ITEM(kwnames, k), args[nargs + k]) < 0) return nullptr;
    }
    return PyType_Type.tp_call(type, tuple.get(), kwargs.get());
}

void report_unraisable_in_dealloc() {
    PyObject* exc = PyErr_GetRaisedException();
    if (exc == nullptr) return;
    PyErr_DisplayException(exc);
    Ref where = steal(PyUnicode_FromFormat("%s.__dealloc__", owner_name(current_module())));
    // Restored after display so that the unraisable hook consumes the same exception.
    PyErr_SetRaisedException(exc);
    PyErr_WriteUnraisable(where.get());
}

}  // namespace pelkin
