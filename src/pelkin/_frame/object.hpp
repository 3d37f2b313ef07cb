// Allocation, garbage-collector support and destruction of the package's objects.
// A storage struct declares what the frame needs to know:
//   static inline PyTypeObject* type;           the type (own, or imported from a sibling)
//   const Table* vtab; static inline const Table* table;    when the type has a table
//   static constexpr auto object_fields() { return std::array{&T::_a, &T::_b}; }
//                                                the fields that hold Python objects
#pragma once
#include "module.hpp"
#include "pickle.hpp"
#include <array>

namespace pelkin {

template <class T>
concept HasTable = requires(T* t) { t->vtab = T::table; };

// A type whose module publishes a native table (its objects need not point to it).
template <class T>
concept HasStaticTable = requires { T::table; };

template <class T>
concept HasObjectFields = requires { T::object_fields(); };

// Allocation: zeros everywhere, the table pointer set, object fields None.
template <class T>
void init_storage(T* self) {
    if constexpr (HasTable<T>) self->vtab = T::table;
    if constexpr (HasObjectFields<T>)
        for (auto field : T::object_fields()) self->*field = Py_NewRef(Py_None);
}

template <class T>
PyObject* tp_new(PyTypeObject* type, PyObject*, PyObject*) {
    PyObject* self = type->tp_alloc(type, 0);
    if (self != nullptr) init_storage(reinterpret_cast<T*>(self));
    return self;
}

// Makes an object of exactly T without running __init__.
template <class T>
T* make() {
    return reinterpret_cast<T*>(tp_new<T>(T::type, nullptr, nullptr));
}

template <class T>
int tp_traverse(PyObject* self, visitproc visit, void* arg) {
    for (auto field : T::object_fields()) Py_VISIT(reinterpret_cast<T*>(self)->*field);
    return 0;
}

template <class T>
int tp_clear(PyObject* self) {
    for (auto field : T::object_fields()) replace_field(reinterpret_cast<T*>(self)->*field, Py_NewRef(Py_None));
    return 0;
}

// Calls `type` the generic way (its tp_new, then its tp_init) with vectorcall arguments: the
// slow path of a type whose own vectorcall takes only the common forms of a call.
PyObject* call_type_generic(PyObject* type, PyObject* const* args, size_t nargsf, PyObject* kwnames);

// Reports the pending exception of destruction logic: printed with its traceback, then
// passed to the unraisable-exception hook with "<full type name>.__dealloc__" as context.
void report_unraisable_in_dealloc();

// Destruction. `Release` (void(T*)), when given, runs with any pending exception saved
// and the object temporarily alive, so that it may look up attributes on it; it reports
// its own errors through report_unraisable_in_dealloc.
template <class T, auto Release = nullptr>
void tp_dealloc(PyObject* self) {
    PyTypeObject* type = Py_TYPE(self);
    // A finaliser of a Python subclass runs first; it may resurrect the object.
    if (type->tp_finalize != nullptr && type->tp_dealloc == &tp_dealloc<T, Release> &&
        !PyObject_GC_IsFinalized(self)) {
        if (PyObject_CallFinalizerFromDealloc(self) < 0) return;
    }
    // A subclass with an instance dictionary is a GC type even when T holds no objects.
    if (PyObject_GC_IsTracked(self)) PyObject_GC_UnTrack(self);
    if constexpr (Release != nullptr) {
        PyObject* saved = PyErr_GetRaisedException();
        Py_SET_REFCNT(self, 1);
        try {
            Release(reinterpret_cast<T*>(self));
        } catch (...) {
            set_error_from_cpp_exception();
            report_unraisable_in_dealloc();
        }
        PyErr_SetRaisedException(saved);
        // Python code that the release ran may have kept a reference (a traceback kept by
        // an unraisable hook holds the frame of a `valid` property): the object lives on,
        // and the collector must see it again to find its later cycles.
        if (Py_REFCNT(self) > 1) {
            Py_SET_REFCNT(self, Py_REFCNT(self) - 1);
            // subtype_dealloc drops a reference to a heap type once this returns.
            if (type->tp_flags & Py_TPFLAGS_HEAPTYPE) Py_INCREF(type);
            if (PyType_IS_GC(type) && !PyObject_GC_IsTracked(self)) PyObject_GC_Track(self);
            return;
        }
        Py_SET_REFCNT(self, 0);
        // The release may have made weak references to the object, or an instance
        // dictionary, after a subclass's deallocation cleared them; cleared again here (as
        // CPython does after finalisers), neither outlives the object.
        PyUnstable_Object_ClearWeakRefsNoCallbacks(self);
        if (type->tp_flags & Py_TPFLAGS_MANAGED_DICT) PyObject_ClearManagedDict(self);
    }
    if constexpr (HasObjectFields<T>)
        for (auto field : T::object_fields()) Py_CLEAR(reinterpret_cast<T*>(self)->*field);
    type->tp_free(self);
}

// Sets up a static type for storage T: allocation, destruction and, when T holds
// Python objects, garbage-collector support.
// A retried module initialisation finds the type already readied and keeps it as it is.
template <class T, auto Release = nullptr>
void define_type(PyTypeObject& type, const char* name, unsigned long flags) {
    T::type = &type;
    if (PyType_HasFeature(&type, Py_TPFLAGS_READY)) return;
    if constexpr (HasObjectFields<T>) flags |= Py_TPFLAGS_HAVE_GC;
    init_static_type(type, name, sizeof(T), flags);
    type.tp_new = &tp_new<T>;
    type.tp_dealloc = &tp_dealloc<T, Release>;
    if constexpr (HasObjectFields<T>) {
        type.tp_traverse = &tp_traverse<T>;
        type.tp_clear = &tp_clear<T>;
    }
}

// A type with exactly one instance, made at module initialisation and bound in the
// module: Python can neither make another (no tp_new) nor pickle it. The devices.
struct SingletonDef {
    const char* full_name;          // "pelkin.keyboard.keyboard.Keyboard"
    const char* class_name;         // "Keyboard"
    const char* doc;
    PyGetSetDef* properties;        // null for none
    std::span<const FunctionDef> methods;
    const char* instance_name;      // "keyboard"
    const char* pickle_refusal;     // the TypeError's message
};

template <class T>
bool define_singleton(PyTypeObject& type, const SingletonDef& def) {
    define_type<T>(type, def.full_name, 0);
    type.tp_new = nullptr;
    type.tp_doc = def.doc;
    type.tp_getset = def.properties;
    if (!ready_and_bind_type(type, def.class_name, nullptr) ||
        !install_pickle_refusal(type, def.class_name, def.pickle_refusal) ||
        !install_methods(type, def.class_name, def.methods))
        return false;
    Ref instance = steal(tp_new<T>(&type, nullptr, nullptr));
    return instance && bind(def.instance_name, instance.get());
}

// Imports a sibling's type into its storage description: T::type, and T::table when
// the importer calls the sibling's slots.
template <class T, bool KeepTable = HasStaticTable<T>>
bool import_sibling(const char* module_name, const char* type_name) {
    const void* table = nullptr;
    PyTypeObject* type = import_type(module_name, type_name, sizeof(T), KeepTable ? &table : nullptr);
    if (type == nullptr) return false;
    T::type = type;
    if constexpr (KeepTable) T::table = static_cast<decltype(T::table)>(table);
    return true;
}

}  // namespace pelkin

namespace pelkin {

// The tp_new of a resource type made only by its loaders: calling the type raises
// TypeError with `Message`, which names them. The loaders allocate through make<T>().
template <const char* Message>
PyObject* tp_new_refused(PyTypeObject*, PyObject*, PyObject*) {
    PyErr_SetString(PyExc_TypeError, Message);
    return nullptr;
}

// The tp_new of a resource type whose call without arguments is its empty object (valid
// False); arguments belong to its loaders, and `Message` names them. A Python subclass
// with an __init__ of its own takes the arguments there, as with object.__new__.
template <class T, const char* Message>
PyObject* tp_new_empty_only(PyTypeObject* type, PyObject* args, PyObject* kwargs) {
    bool has_arguments = PyTuple_GET_SIZE(args) != 0 || (kwargs != nullptr && PyDict_GET_SIZE(kwargs) != 0);
    if (has_arguments && type->tp_init == T::type->tp_init) {
        PyErr_SetString(PyExc_TypeError, Message);
        return nullptr;
    }
    return tp_new<T>(type, args, kwargs);
}

}  // namespace pelkin
