// Rectangle: a mutable value holding raylib's Rectangle record (x, y, width, height in
// single precision), and raylib's rectangle collision functions.
#include "rectangle/rectangle.hpp"
#include "vector2/vector2.hpp"

namespace pelkin {
namespace {

PyTypeObject rectangle_type{};
RectangleTable rectangle_table{};

constexpr float Rectangle::*rectangle_components[] = {&Rectangle::x, &Rectangle::y, &Rectangle::width,
                                                      &Rectangle::height};

RectangleObject* rec_of(PyObject* obj) { return reinterpret_cast<RectangleObject*>(obj); }
// Rectangle cannot be subclassed, so the exact type test is the whole instance test.
bool rec_check(PyObject* obj) { return Py_IS_TYPE(obj, &rectangle_type); }

bool rectangle_equal(const Rectangle& a, const Rectangle& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// ---- native slots

PyObject* rec_new(::Rectangle rec) {
    RectangleObject* self = make<RectangleObject>();
    if (self == nullptr) [[unlikely]] return nullptr;
    self->data = rec;
    return reinterpret_cast<PyObject*>(self);
}

// ---- construction, printed form, comparison

extern const FunctionDef rec_constructor;

// A record given with other arguments, or a component that is not a number.
[[gnu::cold]] PyObject* rec_mixed_arguments(const char* name, PyObject* got) {
    PyErr_Format(PyExc_TypeError, "Rectangle() argument '%s': must be a number, not %.200s", name, Py_TYPE(got)->tp_name);
    return nullptr;
}

// Four numbers, or a Rectangle or sequence of four numbers alone.
PyObject* rec_make(Coordinate x, Coordinate y, Coordinate width, Coordinate height) {
    if (x.record != nullptr && !y.given && !width.given && !height.given) {
        ::Rectangle rec;
        if (!Converter<::Rectangle>::convert(x.record, rec)) {
            name_failed_argument(reinterpret_cast<Function*>(Constructor<rec_constructor>::function), 0);
            return nullptr;
        }
        return rec_new(rec);
    }
    const std::pair<const char*, const Coordinate*> components[] = {
        {"x", &x}, {"y", &y}, {"width", &width}, {"height", &height}};
    for (auto [name, c] : components)
        if (c->record != nullptr) return rec_mixed_arguments(name, c->record);
    return rec_new({x.value, y.value, width.value, height.value});
}

constexpr FunctionDef rec_constructor = function<rec_make>(
    "Rectangle", "x, y, width, height", "A rectangle: x, y, width and height in single precision.");

PyObject* rec_repr(PyObject* self) {
    const Rectangle& r = rec_of(self)->data;
    Ref x = steal(to_python(r.x)), y = steal(to_python(r.y)), w = steal(to_python(r.width)),
        h = steal(to_python(r.height));
    if (!x || !y || !w || !h) return nullptr;
    return PyUnicode_FromFormat("Rectangle(%R, %R, %R, %R)", x.get(), y.get(), w.get(), h.get());
}

// Equal to another Rectangle with the same four components; anything else is unequal.
PyObject* rec_richcompare(PyObject* self, PyObject* other, int op) {
    if (op != Py_EQ && op != Py_NE) Py_RETURN_NOTIMPLEMENTED;
    bool equal = rec_check(other) && rectangle_equal(rec_of(self)->data, rec_of(other)->data);
    return Py_NewRef(equal == (op == Py_EQ) ? Py_True : Py_False);
}

// ---- properties

template <int C>
float rec_get(RectangleObject* self) { return self->data.*rectangle_components[C]; }
template <int C>
void rec_set(RectangleObject* self, float value) { self->data.*rectangle_components[C] = value; }

PyGetSetDef rec_properties[] = {
    property<rec_get<0>, rec_set<0>>("x", "Left edge."),
    property<rec_get<1>, rec_set<1>>("y", "Top edge."),
    property<rec_get<2>, rec_set<2>>("width", "Width."),
    property<rec_get<3>, rec_set<3>>("height", "Height."),
    {},
};

// ---- methods

PyObject* rec_reduce(RectangleObject* self) {
    const Rectangle& r = self->data;
    return tuple_of(borrow(reinterpret_cast<PyObject*>(&rectangle_type)),
                    steal(tuple_of(steal(to_python(r.x)), steal(to_python(r.y)), steal(to_python(r.width)),
                                   steal(to_python(r.height)))));
}

PyObject* rec_copy(RectangleObject* self) { return rec_new(self->data); }
// The memo is neither read nor updated: a rectangle holds no objects to share.
PyObject* rec_deepcopy(RectangleObject* self, Object) { return rec_new(self->data); }

constexpr FunctionDef rec_methods[] = {
    method<rec_reduce>("__reduce__", "", Doc{"Pickles as Rectangle(x, y, width, height)."}),
    method<rec_copy>("__copy__", "", Doc{"A new Rectangle with the same components."}),
    method<rec_deepcopy>("__deepcopy__", "memo", Doc{"A new Rectangle with the same components."}),
};

// ---- raylib's rectangle collision functions

constexpr FunctionDef rec_functions[] = {
    function<CheckCollisionRecs>("check_collision_recs", "rec1, rec2", "Whether two rectangles overlap."),
    function<CheckCollisionPointRec>("check_collision_point_rec", "point, rec", "Whether a point is inside a rectangle."),
    function<GetCollisionRec>("get_collision_rec", "rec1, rec2", "The overlap of two rectangles (empty if none)."),
};

// ---- module initialisation

bool rec_exec(PyObject*) {
    rectangle_table.new_ = rec_new;
    RectangleObject::table = &rectangle_table;
    // Final, like Vector3: the hot paths stay on exact type tests.
    define_type<RectangleObject>(rectangle_type, "pelkin.rectangle.rectangle.Rectangle", 0);
    if (!PyType_HasFeature(&rectangle_type, Py_TPFLAGS_READY)) {
        rectangle_type.tp_doc = "Rectangle(x=0.0, y=0.0, width=0.0, height=0.0)\n--\n\n"
                                "A rectangle: x, y, width and height in single precision.";
        rectangle_type.tp_repr = rec_repr;
        rectangle_type.tp_richcompare = rec_richcompare;
        rectangle_type.tp_hash = PyObject_HashNotImplemented;
        rectangle_type.tp_getset = rec_properties;
        if (!install_constructor<rec_constructor>(rectangle_type)) return false;
    }
    return ready_and_bind_type(rectangle_type, "Rectangle", &rectangle_table) &&
           install_methods(rectangle_type, "Rectangle", rec_methods);
}

const ModuleDef rec_module = {
    .short_name = "rectangle",
    .full_name = "pelkin.rectangle.rectangle",
    .type_name = "pelkin.rectangle.rectangle.Rectangle",
    .source_file = __FILE__,
    .builtins = {},
    .exec = rec_exec,
    .functions = rec_functions,
};

}  // namespace
}  // namespace pelkin

PyMODINIT_FUNC PyInit_rectangle() { return pelkin::module_init(pelkin::rec_module); }
