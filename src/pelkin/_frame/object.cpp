#include "object.hpp"

namespace pelkin {

void report_unraisable_in_dealloc() {
    PyObject* exc = PyErr_GetRaisedException();
    if (exc == nullptr) return;
    PyErr_DisplayException(exc);
    Ref where = steal(PyUnicode_FromFormat("%s.__dealloc__", owner_name(current_module())));
    PyErr_SetRaisedException(exc);
    PyErr_WriteUnraisable(where.get());
}

}  // namespace pelkin
