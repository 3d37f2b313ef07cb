// Construction as a declared body: calling the type binds and converts the arguments as
// for any declared function (through vectorcall), and the body returns the new object.
// For final types, whose tp_new never sees a subclass.
//
//   PyObject* rec_make(float x, float y, float width, float height);
//   constexpr FunctionDef rec_constructor = function<rec_make>("Rectangle", "x, y, width, height");
//   install_constructor<rec_constructor>(rectangle_type)    // before ready_and_bind_type
#pragma once
#include "args.hpp"

namespace pelkin {

// `Common`, when given, makes the object from the positional arguments of the most common
// call (plain numbers, say) without the declared binding and conversions, or returns null
// with no error set to leave the call to the declared constructor, which also reports errors.
using CommonCall = PyObject* (*)(PyObject* const* args, Py_ssize_t nargs);

template <const FunctionDef& Def, CommonCall Common = nullptr>
struct Constructor {
    static inline PyObject* function = nullptr;  // kept for the process

    static PyObject* vectorcall(PyObject*, PyObject* const* args, size_t nargsf, PyObject* kwnames) {
        if constexpr (Common != nullptr) {
            if (kwnames == nullptr) [[likely]] {
                if (PyObject* made = Common(args, PyVectorcall_NARGS(nargsf))) return made;
                if (PyErr_Occurred()) return nullptr;
            }
        }
        auto* f = reinterpret_cast<Function*>(function);
        return f->impl(f, args, PyVectorcall_NARGS(nargsf), kwnames);
    }
    // T.__new__(T, ...) and the generic call path.
    static PyObject* new_(PyTypeObject*, PyObject* args, PyObject* kwargs) {
        return PyObject_Call(function, args, kwargs);
    }
};

template <const FunctionDef& Def, CommonCall Common = nullptr>
bool install_constructor(PyTypeObject& type) {
    using C = Constructor<Def, Common>;
    if (C::function == nullptr && (C::function = new_function(Def, nullptr)) == nullptr) return false;
    type.tp_vectorcall = C::vectorcall;
    type.tp_new = C::new_;
    return true;
}

}  // namespace pelkin
