// Vector2: a mutable pair of single-precision floats, the type that mouse positions,
// offsets and scales are given in.
#include "vector2/vector2.hpp"

namespace pelkin {
namespace {

PyTypeObject vector2_type{};
Vector2Table vector2_table{};

PyObject* v2_new(double x, double y) {
    Vector2Object* self = make<Vector2Object>();
    if (self == nullptr) return nullptr;
    self->data = Vector2{narrow_to_float(x), narrow_to_float(y)};
    return reinterpret_cast<PyObject*>(self);
}

int v2_init(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* names[] = {"x", "y", nullptr};
    double x = 0.0, y = 0.0;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "|dd:Vector2", const_cast<char**>(names), &x, &y))
        return -1;
    reinterpret_cast<Vector2Object*>(self)->data = Vector2{narrow_to_float(x), narrow_to_float(y)};
    return 0;
}

PyObject* v2_repr(PyObject* self) {
    const Vector2& v = reinterpret_cast<Vector2Object*>(self)->data;
    Ref x = steal(PyFloat_FromDouble(v.x)), y = steal(PyFloat_FromDouble(v.y));
    if (!x || !y) return nullptr;
    return PyUnicode_FromFormat("Vector2(%R, %R)", x.get(), y.get());
}

PyObject* v2_richcompare(PyObject* a, PyObject* b, int op) {
    if ((op != Py_EQ && op != Py_NE) || !is_instance<Vector2Object>(b)) Py_RETURN_NOTIMPLEMENTED;
    const Vector2& u = reinterpret_cast<Vector2Object*>(a)->data;
    const Vector2& v = reinterpret_cast<Vector2Object*>(b)->data;
    bool equal = u.x == v.x && u.y == v.y;
    return to_python(op == Py_EQ ? equal : !equal);
}

float v2_get_x(Vector2Object* self) { return self->data.x; }
float v2_get_y(Vector2Object* self) { return self->data.y; }
void v2_set_x(Vector2Object* self, float value) { self->data.x = value; }
void v2_set_y(Vector2Object* self, float value) { self->data.y = value; }

PyObject* v2_reduce(Vector2Object* self) {
    return Py_BuildValue("O(dd)", Py_TYPE(self), double(self->data.x), double(self->data.y));
}

PyGetSetDef v2_properties[] = {
    property<v2_get_x, v2_set_x>("x"),
    property<v2_get_y, v2_set_y>("y"),
    {},
};

constexpr FunctionDef v2_methods[] = {
    method<v2_reduce>("__reduce__"),
};

bool v2_exec(PyObject*) {
    vector2_table.new_ = v2_new;
    Vector2Object::table = &vector2_table;
    define_type<Vector2Object>(vector2_type, "pelkin.vector2.vector2.Vector2", Py_TPFLAGS_BASETYPE);
    vector2_type.tp_init = v2_init;
    vector2_type.tp_repr = v2_repr;
    vector2_type.tp_richcompare = v2_richcompare;
    vector2_type.tp_hash = PyObject_HashNotImplemented;
    vector2_type.tp_getset = v2_properties;
    return ready_and_bind_type(vector2_type, "Vector2", &vector2_table) &&
           install_methods(vector2_type, "Vector2", v2_methods);
}

const Builtin v2_builtins[] = {{"staticmethod", &staticmethod_builtin}};

const ModuleDef v2_module = {
    .short_name = "vector2",
    .full_name = "pelkin.vector2.vector2",
    .type_name = "pelkin.vector2.vector2.Vector2",
    .source_file = __FILE__,
    .builtins = v2_builtins,
    .exec = v2_exec,
};

}  // namespace
}  // namespace pelkin

PyMODINIT_FUNC PyInit_vector2() { return pelkin::module_init(pelkin::v2_module); }
