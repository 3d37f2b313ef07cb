#include "object.hpp"
#include <string>

namespace pelkin {

void report_unraisable_in_dealloc() {
    PyObject* exc = PyErr_GetRaisedException();
    if (exc == nullptr) return;
    PyErr_DisplayException(exc);
    std::string context = std::string(owner_name(current_module())) + ".__dealloc__";
    Ref where = steal(PyUnicode_FromString(context.c_str()));
    PyErr_SetRaisedException(exc);
    PyErr_WriteUnraisable(where.get());
}

}  // namespace pelkin
