// Rectangle: a mutable value holding raylib's Rectangle record (x, y, width, height in
// single precision), its geometry in raylib's float coordinates (contains, move, inflate,
// clip, union), and raylib's rectangle collision functions.
#include "rectangle/rectangle.hpp"
#include "_frame/value.hpp"
#include "vector2/vector2.hpp"
#include <cmath>

namespace pelkin {
namespace {

PyTypeObject rectangle_type{};
RectangleTable rectangle_table{};

// Rectangle cannot be subclassed, so the exact type test is the whole instance test.
bool rec_check(PyObject* obj) { return Py_IS_TYPE(obj, &rectangle_type); }

// The argument of contains(): a point (a Vector2 or 2 numbers) or a rectangle (4 numbers).
struct PointOrRectangle {
    ::Rectangle area;  // a point is at (x, y)
    bool is_point;
};

}  // namespace

template <> struct Converter<PointOrRectangle> : RecordConverter {
    static bool convert(PyObject* o, PointOrRectangle& out) {
        static constexpr const char* expected = "a Vector2, a Rectangle or a sequence of 2 or 4 numbers";
        if (rec_check(o)) [[likely]] {
            out = {reinterpret_cast<RectangleObject*>(o)->data, false};
            return true;
        }
        if (!loaded_type<Vector2Object>(vector2_module_name, "Vector2")) return false;
        if (Vector2Object::type != nullptr && is_instance<Vector2Object>(o)) {
            const ::Vector2& p = reinterpret_cast<Vector2Object*>(o)->data;
            out = {{p.x, p.y, 0.0f, 0.0f}, true};
            return true;
        }
        float v[4];
        size_t count;
        if (!read_record_items(o, v, 2, count, to_float, expected)) return false;
        if (count == 3) return record_length_error(expected, 3), false;
        out = {{v[0], v[1], count == 4 ? v[2] : 0.0f, count == 4 ? v[3] : 0.0f}, count == 2};
        return true;
    }
};

namespace {

// ---- record helpers: edges in double, narrowed once per result component

::Rectangle rec_from_edges(double left, double top, double right, double bottom) {
    return {narrow_to_float(left), narrow_to_float(top), narrow_to_float(right - left), narrow_to_float(bottom - top)};
}
double rec_right(const ::Rectangle& r) { return static_cast<double>(r.x) + r.width; }
double rec_bottom(const ::Rectangle& r) { return static_cast<double>(r.y) + r.height; }

// Wholly inside, edges allowed to touch.
bool rec_encloses(const ::Rectangle& outer, const ::Rectangle& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && rec_right(inner) <= rec_right(outer) &&
           rec_bottom(inner) <= rec_bottom(outer);
}

// The size from `start` (a float) to `end`, rounded up where a float cannot hold it, so
// that start + size still reaches end.
float covering_size(float start, double end) {
    float size = narrow_to_float(end - start);
    while (start + static_cast<double>(size) < end) size = std::nextafter(size, HUGE_VALF);
    return size;
}

// The smallest rectangle holding both, empty ones included.
::Rectangle rec_bounds(const ::Rectangle& a, const ::Rectangle& b) {
    float left = std::fmin(a.x, b.x), top = std::fmin(a.y, b.y);
    return {left, top, covering_size(left, std::fmax(rec_right(a), rec_right(b))),
            covering_size(top, std::fmax(rec_bottom(a), rec_bottom(b)))};
}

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

::Vector2 rec_get_center(RectangleObject* self) {
    const ::Rectangle& r = self->data;
    return {narrow_to_float(r.x + r.width / 2.0), narrow_to_float(r.y + r.height / 2.0)};
}
void rec_set_center(RectangleObject* self, ::Vector2 center) {
    ::Rectangle& r = self->data;
    r.x = narrow_to_float(center.x - r.width / 2.0);
    r.y = narrow_to_float(center.y - r.height / 2.0);
}

PyGetSetDef rec_properties[] = {
    property<get_component<RecV, 0>, set_component<RecV, 0>>("x", "Left edge."),
    property<get_component<RecV, 1>, set_component<RecV, 1>>("y", "Top edge."),
    property<get_component<RecV, 2>, set_component<RecV, 2>>("width", "Width."),
    property<get_component<RecV, 3>, set_component<RecV, 3>>("height", "Height."),
    property<rec_get_center, rec_set_center>("center", "The centre point; setting it moves the rectangle, keeping its size."),
    {},
};

// ---- methods

PyObject* rec_reduce(RectangleObject* self) {
    return tuple_of(borrow(reinterpret_cast<PyObject*>(&rectangle_type)), steal(get_tuple<RecV>(self)));
}

PyObject* rec_copy(RectangleObject* self) { return rec_new(self->data); }
// The memo is neither read nor updated: a rectangle holds no objects to share.
PyObject* rec_deepcopy(RectangleObject* self, Object) { return rec_new(self->data); }

bool rec_contains(RectangleObject* self, PointOrRectangle other) {
    if (other.is_point) return CheckCollisionPointRec({other.area.x, other.area.y}, self->data);
    return rec_encloses(self->data, other.area);
}

::Rectangle rec_move(RectangleObject* self, double dx, double dy) {
    const ::Rectangle& r = self->data;
    return {narrow_to_float(r.x + dx), narrow_to_float(r.y + dy), r.width, r.height};
}

::Rectangle rec_inflate(RectangleObject* self, double dx, const Optional<NoneOr<double>>& dy) {
    const ::Rectangle& r = self->data;
    double ddy = dy.given ? dy.value : dx;
    return rec_from_edges(r.x - dx, r.y - ddy, rec_right(r) + dx, rec_bottom(r) + ddy);
}

::Rectangle rec_clip(RectangleObject* self, ::Rectangle other) { return GetCollisionRec(self->data, other); }
::Rectangle rec_union(RectangleObject* self, ::Rectangle other) { return rec_bounds(self->data, other); }

constexpr FunctionDef rec_methods[] = {
    method<rec_reduce>("__reduce__", "", Doc{"Pickles as Rectangle(x, y, width, height)."}),
    method<rec_copy>("__copy__", "", Doc{"A new Rectangle with the same components."}),
    method<rec_deepcopy>("__deepcopy__", "memo", Doc{"A new Rectangle with the same components."}),
    method<rec_contains>("contains", "other",
                         Doc{"Whether a point lies inside (CheckCollisionPointRec: the right and bottom edges are "
                             "outside), or a rectangle lies wholly inside, its edges allowed to touch."}),
    method<rec_move>("move", "dx, dy", Doc{"A new rectangle of the same size, moved by dx and dy."}),
    method<rec_inflate>("inflate", "dx, dy",
                        Doc{"A new rectangle grown by dx on the left and on the right and by dy (dx if left out) "
                            "at the top and at the bottom, keeping its centre; negative values shrink it."}),
    method<rec_clip>("clip", "other", Doc{"The overlap with another rectangle, empty if none (GetCollisionRec)."}),
    method<rec_union>("union", "other", Doc{"The smallest rectangle holding both rectangles."}),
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
