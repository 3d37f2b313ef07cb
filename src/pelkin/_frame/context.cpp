/*
 * Implements the object returned by a context declaration. new_context stores the factory
 * Function, the begin and end entry points and the bound arguments in one variable-size GC object.
 * __enter__ calls begin with those arguments and __exit__ calls end with none. ready_context_type
 * has to run before any object is made.
 */
#include "context.hpp"

namespace pelkin {

namespace {

struct ContextObject {
    PyObject_VAR_HEAD
    PyObject* factory;  // the Function that made it: names, parameters, traceback entry
    Impl begin;
    Impl end;
    // Trailing storage holding ob_size entries. Left-out optional arguments are null here, which
    // is why traverse, clear and new_context use the null-tolerant macros.
    PyObject* args[1];  // ob_size bound arguments; null for an optional one left out
};

Function* factory_of(PyObject* self) {
    return reinterpret_cast<Function*>(reinterpret_cast<ContextObject*>(self)->factory);
}

int ctx_traverse(PyObject* self, visitproc visit, void* arg) {
    auto* c = reinterpret_cast<ContextObject*>(self);
    Py_VISIT(c->factory);
    for (Py_ssize_t i = 0; i < Py_SIZE(c); ++i) Py_VISIT(c->args[i]);
    return 0;
}

int ctx_clear(PyObject* self) {
    auto* c = reinterpret_cast<ContextObject*>(self);
    // Only the arguments are dropped. The factory stays, so repr and the begin and end calls still
    // find the Function's names.
    for (Py_ssize_t i = 0; i < Py_SIZE(c); ++i) Py_CLEAR(c->args[i]);
    return 0;
}

void ctx_dealloc(PyObject* self) {
    // The object is untracked first, so the collector never traverses it while its references are
    // being released.
    PyObject_GC_UnTrack(self);
    ctx_clear(self);
    Py_CLEAR(reinterpret_cast<ContextObject*>(self)->factory);
    PyObject_GC_Del(self);
}

PyObject* ctx_repr(PyObject* self) {
    return PyUnicode_FromFormat("<pelkin context %U>", factory_of(self)->qualname);
}

PyObject* ctx_enter(PyObject* self, PyObject*) {
    auto* c = reinterpret_cast<ContextObject*>(self);
    // All n stored arguments go in with no keywords, so impl skips binding and converts them
    // directly. A null entry converts as an omitted Optional.
    return c->begin(factory_of(self), c->args, Py_SIZE(c), nullptr);
}

// The block's exception, if any, goes on: the result is always False.
PyObject* ctx_exit(PyObject* self, PyObject* const*, Py_ssize_t) {
    auto* c = reinterpret_cast<ContextObject*>(self);
    // The end body gets no arguments. Its result, usually None, is only checked for null and then
    // released.
    Ref ended = steal(c->end(factory_of(self), nullptr, 0, nullptr));
    if (!ended) return nullptr;
    // Returning False lets any exception from the block propagate.
    Py_RETURN_FALSE;
}

PyMethodDef ctx_methods[] = {
    {"__enter__", ctx_enter, METH_NOARGS, nullptr},
    {"__exit__", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(ctx_exit)), METH_FASTCALL, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

PyTypeObject context_type = [] {
    PyTypeObject t{};
    Py_SET_TYPE(reinterpret_cast<PyObject*>(&t), &PyType_Type);
    // The statically allocated type object is made immortal, so reference counting never frees it.
    t.ob_base.ob_base.ob_refcnt = _Py_IMMORTAL_REFCNT;
    t.tp_name = "pelkin.context";
    // The base size ends where args starts, and tp_itemsize adds one pointer per argument.
    t.tp_basicsize = offsetof(ContextObject, args);
    t.tp_itemsize = sizeof(PyObject*);
    t.tp_dealloc = ctx_dealloc;
    t.tp_repr = ctx_repr;
    t.tp_flags = Py_TPFLAGS_DEFAULT | Py_TPFLAGS_HAVE_GC;
    t.tp_traverse = ctx_traverse;
    t.tp_clear = ctx_clear;
    t.tp_methods = ctx_methods;
    return t;
}();

}  // namespace

bool ready_context_type() { return PyType_Ready(&context_type) == 0; }

PyObject* new_context(Function* factory, Impl begin, Impl end, PyObject* const* args, Py_ssize_t nargs) {
    auto* c = PyObject_GC_NewVar(ContextObject, &context_type, nargs);
    if (c == nullptr) return nullptr;
    c->factory = Py_NewRef(reinterpret_cast<PyObject*>(factory));
    c->begin = begin;
    c->end = end;
    for (Py_ssize_t i = 0; i < nargs; ++i) c->args[i] = Py_XNewRef(args[i]);
    // The object is tracked only after every field is filled, so the collector never sees
    // uninitialised pointers.
    PyObject_GC_Track(c);
    return reinterpret_cast<PyObject*>(c);
}

}  // namespace pelkin
