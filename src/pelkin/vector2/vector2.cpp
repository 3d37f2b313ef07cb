// Vector2: a mutable pair of single-precision floats in raylib's Vector2 record, the
// type that positions, offsets and scales are given in. Python subclasses are allowed;
// the results of operations are always plain Vector2 objects.
#include "vector2/vector2.hpp"
#include "_frame/value.hpp"
#define RAYMATH_STATIC_INLINE
#include <raymath.h>

namespace pelkin {
namespace {

PyTypeObject vector2_type{};
Vector2Table vector2_table{};

// ---- record helpers: the frame's record arithmetic, and raymath's 2D operations
// (Vector2Angle, Vector2Rotate, Vector2Lerp), compiled in from raylib's own header.

// ---- native slots

PyObject* v2_make(const Vector2& value) {
    // value_alloc may hand back a plain Vector2 kept by v2_dealloc for reuse, so data is always
    // written here rather than relied on.
    Vector2Object* self = value_alloc<Vector2Object>(&vector2_type);
    if (self == nullptr) [[unlikely]] return nullptr;
    self->data = value;
    return reinterpret_cast<PyObject*>(self);
}

// Plain Vector2s are kept for reuse; a subclass's instances differ in size and are freed.
void v2_dealloc(PyObject* self) {
    // Only an object of exactly this type goes back to the reuse pool. A subclass instance has a
    // different size, so it takes the ordinary tp_dealloc path.
    if (Py_IS_TYPE(self, &vector2_type)) [[likely]] return value_dealloc<Vector2Object>(self);
    tp_dealloc<Vector2Object>(self);
}

// new_ is the entry that other modules reach through Vector2Table. Both doubles are narrowed to
// float before the record is built.
PyObject* v2_new(double x, double y) { return v2_make({narrow_to_float(x), narrow_to_float(y)}); }

// The type as the frame's value templates see it.
struct V2 {
    using Object = Vector2Object;
    static constexpr const char* name = "pelkin.vector2.vector2.Vector2";
    static constexpr const char* short_name = "Vector2";
    static constexpr const char* iterator_name = "pelkin.vector2.vector2.Vector2Iterator";
    // Filled once, in v2_exec, with an interned string.
    static inline PyObject* index_error = nullptr;  // "Vector index out of range"
    static bool check(PyObject* o) { return is_instance<Vector2Object>(o); }
    static PyObject* make(const Vector2& v) { return v2_make(v); }
};

// ---- construction, operators

// Vector2(x=0.0, y=0.0), or Vector2(v) from a Vector2 or a sequence of two numbers.
bool v2_fill(PyObject* x, PyObject* y, Vector2& data) {
    // A lone argument that is not a number is taken as a whole vector: Vector2(other) or
    // Vector2((3, 4)) goes through Converter. Vector2(3), by contrast, is a number, so it gives
    // (3.0, 0.0) through the path below.
    if (x != nullptr && y == nullptr && !is_number(x)) {
        if (Converter<::Vector2>::convert(x, data)) return true;
        return name_failed_argument("Vector2", "x"), false;
    }
    Vector2 value{0.0f, 0.0f};
    if (x != nullptr && !to_float(x, value.x)) return name_failed_argument("Vector2", "x"), false;
    if (y != nullptr && !to_float(y, value.y)) return name_failed_argument("Vector2", "y"), false;
    // The result is built in a local and stored only after every conversion succeeds. A failed
    // __init__ on an existing object therefore leaves its components unchanged.
    data = value;
    return true;
}

int v2_init(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* names[] = {"x", "y", nullptr};
    PyObject *x = nullptr, *y = nullptr;
    // Both arguments are optional, so Vector2() leaves value at (0.0, 0.0).
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "|OO:Vector2", const_cast<char**>(names), &x, &y)) return -1;
    return v2_fill(x, y, reinterpret_cast<Vector2Object*>(self)->data) ? 0 : -1;
}

// Calling Vector2 itself with positional arguments: no argument tuple, no __init__ call.
// Keywords and calls the parser refuses take the generic path.
PyObject* v2_vectorcall(PyObject* type, PyObject* const* args, size_t nargsf, PyObject* kwnames) {
    Py_ssize_t nargs = PyVectorcall_NARGS(nargsf);
    // Keyword calls and calls with more than two arguments go through the generic type call. That
    // call runs v2_init, where the parser reports the error.
    if (kwnames != nullptr || nargs > 2) [[unlikely]] return call_type_generic(type, args, nargsf, kwnames);
    Vector2 value;
    // nargs of 0 or 1 passes null for the missing arguments, as the parser would, so both paths
    // give the same results.
    if (!v2_fill(nargs > 0 ? args[0] : nullptr, nargs > 1 ? args[1] : nullptr, value)) [[unlikely]] return nullptr;
    return v2_make(value);
}

// The table is built once, when the module is loaded. In-place floor division is left unset, so v
// //= s falls back to nb_floor_divide and rebinds v to a new object. abs(v) returns the length.
PyNumberMethods v2_number = [] {
    PyNumberMethods n{};
    n.nb_add = nb_pairwise<V2, rec::add<Vector2>>;
    n.nb_subtract = nb_pairwise<V2, rec::sub<Vector2>>;
    n.nb_multiply = nb_pairwise_scaled<V2, rec::mul_vector<Vector2>, rec::mul_scalar<Vector2>, true>;
    n.nb_true_divide = nb_pairwise_scaled<V2, rec::div_vector<Vector2>, rec::div_scalar<Vector2>, false>;
    n.nb_floor_divide = nb_pairwise_scaled<V2, rec::floordiv_vector<Vector2>, rec::floordiv_scalar<Vector2>, false>;
    n.nb_negative = nb_negative<V2>;
    n.nb_positive = nb_positive<V2>;
    n.nb_absolute = nb_length<V2>;
    n.nb_inplace_add = nb_inplace_pairwise<V2, rec::add<Vector2>>;
    n.nb_inplace_subtract = nb_inplace_pairwise<V2, rec::sub<Vector2>>;
    n.nb_inplace_multiply = nb_inplace_pairwise_scaled<V2, rec::mul_vector<Vector2>, rec::mul_scalar<Vector2>>;
    n.nb_inplace_true_divide = nb_inplace_pairwise_scaled<V2, rec::div_vector<Vector2>, rec::div_scalar<Vector2>>;
    return n;
}();

PySequenceMethods v2_sequence = sequence_methods<V2>();
PyMappingMethods v2_mapping = mapping_methods<V2>();

// ---- Python-visible methods

PyObject* v2_reduce(Vector2Object* self) {
    // The first item is the object's own type, so a pickled subclass instance comes back as that
    // subclass, called with the (x, y) tuple from get_tuple.
    return tuple_of(borrow(reinterpret_cast<PyObject*>(Py_TYPE(self))), steal(get_tuple<V2>(self)));
}

// copy.copy and copy.deepcopy go through __reduce__, which keeps a subclass's class.
PyObject* v2_copy(Vector2Object* self) { return v2_make(self->data); }

// The other argument is converted by the ::Vector2 parameter, so a Vector2 or a two-number
// sequence works. Measure receives self's record and the converted one.
template <auto Measure>
double v2_measure(Vector2Object* self, ::Vector2 other) { return Measure(self->data, other); }
double v2_angle(Vector2Object* self, ::Vector2 other) { return Vector2Angle(self->data, other); }
::Vector2 v2_rotate(Vector2Object* self, float angle) { return Vector2Rotate(self->data, angle); }
::Vector2 v2_lerp(Vector2Object* self, ::Vector2 other, float amount) { return Vector2Lerp(self->data, other, amount); }

// Only x and y have setters; length is computed on each read.
PyGetSetDef v2_properties[] = {
    property<get_component<V2, 0>, set_component<V2, 0>>("x", "The x component."),
    property<get_component<V2, 1>, set_component<V2, 1>>("y", "The y component."),
    property<get_length<V2>>("length", "The Euclidean length."),
    {},
};

// The to_ methods change self and return it, while the get_ methods leave self alone and return a
// new plain Vector2.
constexpr FunctionDef v2_methods[] = {
    method<v2_reduce>("__reduce__", "", Doc{"Pickles as Vector2(x, y)."}),
    method<v2_copy>("copy", "", Doc{"A new Vector2 with the same components."}),
    method<round_digits<V2>>("__round__", "ndigits", Doc{"round(v, ndigits): a new vector of the components rounded as round() rounds a float."}),
    method<get_tuple<V2>>("get_tuple", "", Doc{"The components as a tuple of floats."}),
    method<get_int_tuple<V2>>("get_int_tuple", "", Doc{"The components truncated toward zero, as ints."}),
    method<get_rounded_tuple<V2>>("get_rounded_tuple", "", Doc{"The components rounded half away from zero, as ints."}),
    method<to_op<V2, rec::round<Vector2>>>("to_round", "", Doc{"Rounds the components in place; returns self."}),
    method<get_op<V2, rec::round<Vector2>>>("get_round", "", Doc{"A new vector of the rounded components."}),
    method<to_op<V2, rec::abs<Vector2>>>("to_abs", "", Doc{"Makes the components absolute in place; returns self."}),
    method<get_op<V2, rec::abs<Vector2>>>("get_abs", "", Doc{"A new vector of the absolute components."}),
    method<to_op<V2, rec::neg<Vector2>>>("to_neg", "", Doc{"Negates the components in place; returns self."}),
    method<get_op<V2, rec::neg<Vector2>>>("get_neg", "", Doc{"A new vector of the negated components."}),
    method<to_op<V2, rec::normalize<Vector2>>>("to_normalized", "", Doc{"Scales to length 1 in place (zero stays zero); returns self."}),
    method<get_op<V2, rec::normalize<Vector2>>>("get_normalized", "", Doc{"A new vector of length 1 (zero stays zero)."}),
    method<v2_measure<rec::distance_to<Vector2>>>("distance_to", "other", Doc{"The distance to another point."}),
    method<v2_measure<rec::distance_squared_to<Vector2>>>("distance_squared_to", "other",
                                                          Doc{"The squared distance to another point."}),
    method<v2_measure<rec::dot<Vector2>>>("dot", "other", Doc{"The dot product with another vector."}),
    method<v2_angle>("angle", "other", Doc{"The signed angle in radians from this vector to another."}),
    method<v2_rotate>("rotate", "angle", Doc{"A new vector rotated by angle radians."}),
    method<v2_lerp>("lerp", "other, amount", Doc{"A new vector amount (0.0 to 1.0) of the way to another."}),
};

// ---- module initialisation

bool v2_exec(PyObject*) {
    // The null test keeps the first interned string if exec runs again, and a failed intern fails
    // exec.
    if (V2::index_error == nullptr && (V2::index_error = PyUnicode_InternFromString("Vector index out of range")) == nullptr)
        return false;
    vector2_table.new_ = v2_new;
    Vector2Object::table = &vector2_table;
    // The iterator type is made ready before the Vector2 type, since tp_iter below hands out its
    // instances.
    if (!RecordIterator<V2>::ready()) return false;
    // Py_TPFLAGS_BASETYPE is what lets Python classes derive from Vector2.
    define_type<Vector2Object>(vector2_type, V2::name, Py_TPFLAGS_BASETYPE);
    vector2_type.tp_doc = "Vector2(x=0.0, y=0.0)\n--\n\nA 2D vector of single-precision floats.";
    vector2_type.tp_init = v2_init;
    vector2_type.tp_vectorcall = v2_vectorcall;
    vector2_type.tp_dealloc = v2_dealloc;
    vector2_type.tp_repr = vector_repr<V2>;
    vector2_type.tp_richcompare = richcompare_pairwise<V2>;
    // Vector2 is mutable, so it is left unhashable: using one as a dict key or set member raises
    // TypeError.
    vector2_type.tp_hash = PyObject_HashNotImplemented;
    vector2_type.tp_as_number = &v2_number;
    vector2_type.tp_as_sequence = &v2_sequence;
    vector2_type.tp_as_mapping = &v2_mapping;
    vector2_type.tp_iter = RecordIterator<V2>::iter;
    vector2_type.tp_getset = v2_properties;
    // Methods are installed only after the type is ready and bound to the table.
    return ready_and_bind_type(vector2_type, "Vector2", &vector2_table) &&
           install_methods(vector2_type, "Vector2", v2_methods);
}

// type_name names the one type that this module defines.
const ModuleDef v2_module = {
    .short_name = "vector2",
    .full_name = "pelkin.vector2.vector2",
    .type_name = "pelkin.vector2.vector2.Vector2",
    .source_file = __FILE__,
    .builtins = {},
    .exec = v2_exec,
};

}  // namespace
}  // namespace pelkin

// module_init builds the module from v2_module and runs v2_exec.
PyMODINIT_FUNC PyInit_vector2() { return pelkin::module_init(pelkin::v2_module); }
