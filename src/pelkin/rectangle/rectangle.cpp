// Rectangle: a mutable value holding raylib's Rectangle record (x, y, width, height in
// single precision), and raylib's rectangle collision functions.
#include "rectangle/rectangle.hpp"
#include "_frame/value.hpp"
#include "vector2/vector2.hpp"

namespace pelkin {
namespace {

PyTypeObject rectangle_type{};
RectangleTable rectangle_table{};

// Rectangle cannot be subclassed, so the exact type test is the whole instance test.
bool rec_check(PyObject* obj) { return Py_IS_TYPE(obj, &rectangle_type); }

// ---- native slots

PyObject* rec_new(::Rectangle rec) {
    RectangleObject* self = value_alloc<RectangleObject>(&rectangle_type);
    if (self == nullptr) [[unlikely]] return nullptr;
    self->data = rec;
    return reinterpret_cast<PyObject*>(self);
}

// The type as the frame's value templates see it.
struct RecV {
    using Object = RectangleObject;
    static constexpr const char* name = "pelkin.rectangle.rectangle.Rectangle";
    static constexpr const char* short_name = "Rectangle";
    static constexpr const char* iterator_name = "pelkin.rectangle.rectangle.RectangleIterator";
    static inline PyObject* index_error = nullptr;  // "Rectangle index out of range"
    static bool check(PyObject* o) { return rec_check(o); }
    static PyObject* make(const Rectangle& r) { return rec_new(r); }
};

PySequenceMethods rec_sequence = sequence_methods<RecV>();
PyMappingMethods rec_mapping = mapping_methods<RecV>();

// ---- construction

// A record given with other arguments, or a component that is not a number.
[[gnu::cold]] PyObject* rec_mixed_arguments(const char* name, PyObject* got) {
    PyErr_Format(PyExc_TypeError, "Rectangle() argument '%s' must be a number, not %.200s", name, Py_TYPE(got)->tp_name);
    return nullptr;
}

// Four numbers, or a Rectangle or sequence of four numbers alone.
PyObject* rec_make(Coordinate x, Coordinate y, Coordinate width, Coordinate height) {
    if (x.record != nullptr && !y.given && !width.given && !height.given) {
        ::Rectangle rec;
        if (!Converter<::Rectangle>::convert(x.record, rec)) {
            name_failed_argument("Rectangle", "x");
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

// Rectangle(x, y, width, height) of plain numbers, the call nearly every program makes.
PyObject* rec_make_plain(PyObject* const* args, Py_ssize_t nargs) {
    double v[4];
    if (nargs != 4) return nullptr;
    for (int i = 0; i < 4; ++i)
        if (!read_plain_number(args[i], v[i])) return nullptr;
    return rec_new({narrow_to_float(v[0]), narrow_to_float(v[1]), narrow_to_float(v[2]), narrow_to_float(v[3])});
}

constexpr FunctionDef rec_constructor = function<rec_make>(
    "Rectangle", "x, y, width, height", "A rectangle: x, y, width and height in single precision.");

// ---- properties

PyGetSetDef rec_properties[] = {
    property<get_component<RecV, 0>, set_component<RecV, 0>>("x", "Left edge."),
    property<get_component<RecV, 1>, set_component<RecV, 1>>("y", "Top edge."),
    property<get_component<RecV, 2>, set_component<RecV, 2>>("width", "Width."),
    property<get_component<RecV, 3>, set_component<RecV, 3>>("height", "Height."),
    {},
};

// ---- methods

PyObject* rec_reduce(RectangleObject* self) {
    return tuple_of(borrow(reinterpret_cast<PyObject*>(&rectangle_type)), steal(get_tuple<RecV>(self)));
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
    function<CheckCollisionRecs>("check_collision_recs", "rec1, rec2", "Whether two rectangles overlap (CheckCollisionRecs)."),
    function<CheckCollisionPointRec>("check_collision_point_rec", "point, rec", "Whether a point is inside a rectangle (CheckCollisionPointRec)."),
    function<GetCollisionRec>("get_collision_rec", "rec1, rec2", "The overlap of two rectangles (empty if none; GetCollisionRec)."),
};

// ---- module initialisation

bool rec_exec(PyObject*) {
    if (RecV::index_error == nullptr &&
        (RecV::index_error = PyUnicode_InternFromString("Rectangle index out of range")) == nullptr)
        return false;
    if (!RecordIterator<RecV>::ready()) return false;
    rectangle_table.new_ = rec_new;
    RectangleObject::table = &rectangle_table;
    // Final, like Vector3: the hot paths stay on exact type tests.
    define_type<RectangleObject>(rectangle_type, "pelkin.rectangle.rectangle.Rectangle", 0);
    if (!PyType_HasFeature(&rectangle_type, Py_TPFLAGS_READY)) {
        rectangle_type.tp_dealloc = value_dealloc<RectangleObject>;  // kept for reuse
        rectangle_type.tp_doc = "Rectangle(x=0.0, y=0.0, width=0.0, height=0.0)\n--\n\n"
                                "A rectangle: x, y, width and height in single precision.";
        rectangle_type.tp_repr = vector_repr<RecV>;
        rectangle_type.tp_richcompare = vector_richcompare<RecV>;
        rectangle_type.tp_as_sequence = &rec_sequence;
        rectangle_type.tp_as_mapping = &rec_mapping;
        rectangle_type.tp_iter = RecordIterator<RecV>::iter;
        rectangle_type.tp_hash = PyObject_HashNotImplemented;
        rectangle_type.tp_getset = rec_properties;
        if (!install_constructor<rec_constructor, rec_make_plain>(rectangle_type)) return false;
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
