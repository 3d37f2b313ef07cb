/*
 * Looks up the attribute a receiver finds under a method's name and tells a Python override apart
 * from the package's own function object.
 */
#include "dispatch.hpp"

namespace pelkin {

static bool is_own_entry(PyObject* func, Impl own) {
    if (is_function(func)) return reinterpret_cast<Function*>(func)->impl == own;
    return false;
}

Override find_override_slow(PyObject* self, const char* name, Impl own, Ref& found) {
    Ref attr = steal(PyObject_GetAttrString(self, name));
    if (!attr) return Override::error;
    // A bound method is unwrapped only for the comparison; a found override keeps its bound form,
    // so calling it passes self.
    PyObject* func = PyMethod_Check(attr.get()) ? PyMethod_GET_FUNCTION(attr.get()) : attr.get();
    if (is_own_entry(func, own)) return Override::none;
    found = std::move(attr);
    return Override::found;
}

}  // namespace pelkin
