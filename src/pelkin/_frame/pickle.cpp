#include "pickle.hpp"

namespace pelkin {

namespace {
const char* g_refusal = nullptr;

// The receiver may be any object: the refusal reads nothing from it.
struct AnyObject {
    static inline PyTypeObject* type = &PyBaseObject_Type;
};
PyObject* reduce_body(AnyObject*) {
    PyErr_SetString(PyExc_TypeError, g_refusal);
    return nullptr;
}
PyObject* setstate_body(AnyObject*, Object) {
    PyErr_SetString(PyExc_TypeError, g_refusal);
    return nullptr;
}
constexpr FunctionDef reduce_def = method<reduce_body>("__reduce__");
constexpr FunctionDef setstate_def = method<setstate_body>("__setstate__", "__pyx_state");
}  // namespace

bool install_pickle_refusal(PyTypeObject& type, const char* class_name, const char* message) {
    g_refusal = message;
    return install_pickling(type, class_name, reduce_def, setstate_def);
}

}  // namespace pelkin
