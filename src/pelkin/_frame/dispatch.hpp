// The override check of methods that native callers reach through the table and that
// Python subclasses may redefine. Instances of the package's own types never pay more
// than a flag test.
#pragma once
#include "args.hpp"

namespace pelkin {

enum class Override { none, found, error };

inline bool may_override(PyObject* self) {
    PyTypeObject* type = Py_TYPE(self);
    return type->tp_dictoffset != 0 || (type->tp_flags & (Py_TPFLAGS_HEAPTYPE | Py_TPFLAGS_IS_ABSTRACT));
}

Override find_override_slow(PyObject* self, const char* name, Impl own, Ref& found);

// With skip_dispatch 0, looks up `name` on the receiver. `found` receives the override
// to call; none means the own behaviour (whose Python-visible entry point is `own`) runs.
inline Override find_override(PyObject* self, int skip_dispatch, const char* name, Impl own, Ref& found) {
    if (skip_dispatch || !may_override(self)) [[likely]] return Override::none;
    return find_override_slow(self, name, own, found);
}

}  // namespace pelkin
