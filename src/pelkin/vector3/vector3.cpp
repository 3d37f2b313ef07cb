// Vector3: a mutable vector of three single-precision floats in raylib's Vector3 record.
// It owns nothing but the record, so released objects are recycled through a free list.
#include "vector3/vector3.hpp"
#include <cmath>
#include <cstring>
#include <utility>

namespace pelkin {
namespace {

// The Vector3 type object. It is filled in by v3_exec, and the exact type tests in v3_check and
// the free list both depend on its address.
PyTypeObject vector3_type{};
Vector3Table vector3_table{};
PyObject* v3_notimplemented_builtin = nullptr;

// ---- record helpers: the frame's record arithmetic (_frame/vector.hpp), and the
// cross product that only Vector3 has.

constexpr auto vector3_components = components_of<Vector3>;

// Each double is narrowed to single precision through narrow_to_float. Every Python-facing
// constructor that takes doubles goes through here.
Vector3 vector3_new(double x, double y, double z) {
    return {narrow_to_float(x), narrow_to_float(y), narrow_to_float(z)};
}
// These are the frame's generic record operations bound to Vector3. The number slots, the method
// table and the get_/to_ templates below all take them by address, so each one must stay a plain
// function with the signature those templates expect.
constexpr auto vector3_add = rec::add<Vector3>;
constexpr auto vector3_sub = rec::sub<Vector3>;
constexpr auto vector3_mul_vector = rec::mul_vector<Vector3>;
constexpr auto vector3_mul_scalar = rec::mul_scalar<Vector3>;
constexpr auto vector3_div_vector = rec::div_vector<Vector3>;
constexpr auto vector3_div_scalar = rec::div_scalar<Vector3>;
constexpr auto vector3_floordiv_vector = rec::floordiv_vector<Vector3>;
constexpr auto vector3_floordiv_scalar = rec::floordiv_scalar<Vector3>;
constexpr auto vector3_iadd = rec::iadd<Vector3>;
constexpr auto vector3_isub = rec::isub<Vector3>;
constexpr auto vector3_imul = rec::imul<Vector3>;
constexpr auto vector3_length = rec::length<Vector3>;
constexpr auto vector3_normalize = rec::normalize<Vector3>;
constexpr auto vector3_dot = rec::dot<Vector3>;
constexpr auto vector3_distance_squared_to = rec::distance_squared_to<Vector3>;
constexpr auto vector3_distance_to = rec::distance_to<Vector3>;
constexpr auto vector3_round = rec::round<Vector3>;
constexpr auto vector3_abs = rec::abs<Vector3>;
constexpr auto vector3_neg = rec::neg<Vector3>;

// Right-handed cross product, computed component by component. For example, (1, 0, 0) × (0, 1, 0)
// gives x = 0·0 − 0·1 = 0, y = 0·0 − 1·0 = 0 and z = 1·1 − 0·0 = 1, so the result is (0, 0, 1).
Vector3 vector3_cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// ---- allocation: a free list of released objects ----------------------------------

constexpr int v3_freelist_capacity = 1000;
// Holds released objects whose memory was kept rather than freed. v3_alloc pops from the top and
// v3_dealloc pushes onto it, so v3_freelist_size is both the count and the next free index.
Vector3Object* v3_freelist[v3_freelist_capacity];
int v3_freelist_size = 0;

Vector3Object* v3_of(PyObject* obj) { return reinterpret_cast<Vector3Object*>(obj); }
// Vector3 cannot be subclassed, so the exact type test is the whole instance test.
bool v3_check(PyObject* obj) { return Py_IS_TYPE(obj, &vector3_type); }

// Both paths return a new reference with vtab set. A recycled object is given the same zero-filled
// state that tp_alloc gives a fresh one.
Vector3Object* v3_alloc() {
    Vector3Object* self;
    if (v3_freelist_size > 0) [[likely]] {
        self = v3_freelist[--v3_freelist_size];
        // Clears the stale header and the previous vector's components. Without this, v3_tp_new
        // would hand out a recycled object still holding the old data.
        std::memset(static_cast<void*>(self), 0, sizeof(Vector3Object));
        // Sets the type and a reference count of 1 on the reused memory.
        PyObject_Init(reinterpret_cast<PyObject*>(self), &vector3_type);
    } else {
        // This path is taken only when the free list is empty. A failed allocation returns nullptr
        // with the error already set.
        self = v3_of(vector3_type.tp_alloc(&vector3_type, 0));
        if (self == nullptr) return nullptr;
    }
    // Set on both paths, because the memset has just cleared it on the recycled path.
    self->vtab = &vector3_table;
    return self;
}

// Every new vector made in this module comes through here. On failure it returns nullptr with the
// error already set.
PyObject* v3_make(Vector3 value) {
    Vector3Object* self = v3_alloc();
    if (self == nullptr) [[unlikely]] return nullptr;
    self->data = value;
    return reinterpret_cast<PyObject*>(self);
}

// Arguments are ignored here; tp_init reads them afterwards. The new object starts at (0, 0, 0).
PyObject* v3_tp_new(PyTypeObject*, PyObject*, PyObject*) { return reinterpret_cast<PyObject*>(v3_alloc()); }

// An object of the exact Vector3 size is parked on the free list until 1000 are held. After that,
// objects go back to the type's tp_free.
void v3_dealloc(PyObject* self) {
    if (Py_TYPE(self)->tp_basicsize == sizeof(Vector3Object) && v3_freelist_size < v3_freelist_capacity) {
        v3_freelist[v3_freelist_size++] = v3_of(self);
        return;
    }
    Py_TYPE(self)->tp_free(self);
}

// The type as the frame's value templates see it.
struct V3 {
    using Object = Vector3Object;
    static constexpr const char* name = "pelkin.vector3.vector3.Vector3";
    static constexpr const char* short_name = "Vector3";
    static constexpr const char* iterator_name = "pelkin.vector3.vector3.Vector3Iterator";
    static inline PyObject* index_error = nullptr;  // "Vector index out of range"
    static bool check(PyObject* o) { return v3_check(o); }
    static PyObject* make(const Vector3& v) { return v3_make(v); }
};

// ---- native slots -------------------------------------------------------------------
// Vector3 cannot be subclassed, so no Python override can exist and `skip_dispatch`
// never changes what a slot does.

PyObject* v3_new(double x, double y, double z) { return v3_make(vector3_new(x, y, z)); }

// An item's __float__ may shrink the list or drop the last reference to the item, so
// the size is checked before every read and each item is held while it converts.
template <bool IsList>
PyObject* v3_cfrom_sequence(PyObject* other) {
    // Components are collected as doubles first and written only at the end, so a failed
    // conversion leaves no half-built vector behind.
    double values[3];
    for (Py_ssize_t i = 0; i < 3; ++i) {
        Py_ssize_t size = IsList ? PyList_GET_SIZE(other) : PyTuple_GET_SIZE(other);
        // A sequence that is too short fails when the first missing index is reached. For a 2-item
        // tuple, items 0 and 1 are converted and then i = 2 raises IndexError.
        if (i >= size) [[unlikely]] {
            PyErr_SetString(PyExc_IndexError, IsList ? "list index out of range" : "tuple index out of range");
            return nullptr;
        }
        Ref item = borrow(IsList ? PyList_GET_ITEM(other, i) : PyTuple_GET_ITEM(other, i));
        if (!to_double(item.get(), values[i])) return nullptr;
    }
    return v3_make(vector3_new(values[0], values[1], values[2]));
}
constexpr auto v3_cfrom_list = v3_cfrom_sequence<true>;
constexpr auto v3_cfrom_tuple = v3_cfrom_sequence<false>;

// Each int is converted to float. Values above 2^24 lose precision, so 16777217 becomes 16777216.
PyObject* v3_cfrom_ints(int x, int y, int z) {
    return v3_make({static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)});
}
// The floats are stored as given, with no narrowing step.
PyObject* v3_cfrom_floats(float x, float y, float z) { return v3_make({x, y, z}); }
PyObject* v3_cfrom_vector3(Vector3Object* other) { return v3_make(other->data); }

// The native-only slots for siblings. Both operands must already be Vector3 objects, because no
// type test is made here.
PyObject* v3_add(Vector3Object* self, Vector3Object* other) { return v3_make(vector3_add(self->data, other->data)); }
PyObject* v3_sub(Vector3Object* self, Vector3Object* other) { return v3_make(vector3_sub(self->data, other->data)); }
void v3_iadd(Vector3Object* self, Vector3Object* other) { vector3_iadd(&self->data, other->data); }
void v3_isub(Vector3Object* self, Vector3Object* other) { vector3_isub(&self->data, other->data); }
void v3_imul(Vector3Object* self, Vector3Object* other) { vector3_imul(&self->data, other->data); }
// Writes new_vec + old_vec into self. Both values are read before the store, so self may be either
// argument: v.sadd(v, w) leaves v holding v + w.
void v3_sadd_native(Vector3Object* self, Vector3Object* new_vec, Vector3Object* old_vec) {
    self->data = vector3_add(new_vec->data, old_vec->data);
}
void v3_sadd(Vector3Object* self, Vector3Object* new_vec, Vector3Object* old_vec, int) {
    v3_sadd_native(self, new_vec, old_vec);
}

// The tuple forms are built by the frame from the components in x, y, z order.
PyObject* v3_c_get_tuple(Vector3Object* self) { return get_tuple<V3>(self); }
PyObject* v3_get_tuple(Vector3Object* self, int) { return get_tuple<V3>(self); }
PyObject* v3_get_int_tuple(Vector3Object* self, int) { return get_int_tuple<V3>(self); }
PyObject* v3_get_rounded_tuple(Vector3Object* self, int) { return get_rounded_tuple<V3>(self); }

// The get_/to_ pairs: a new vector, or the receiver changed in place and returned.
template <Vector3 (*Op)(Vector3)>
PyObject* v3_get(Vector3Object* self, int) { return v3_make(Op(self->data)); }
// Changes the receiver in place and returns a new reference to it. For example, to_neg on (1, -2,
// 3) turns the vector into (-1, 2, -3) and returns the same object.
template <Vector3 (*Op)(Vector3)>
PyObject* v3_to(Vector3Object* self, int) {
    self->data = Op(self->data);
    return Py_NewRef(reinterpret_cast<PyObject*>(self));
}

// Same result as v3_py_copy, but with the skip_dispatch signature that the table slot needs.
PyObject* v3_copy(Vector3Object* self, int) { return v3_make(self->data); }

// The measurements return a plain double. For example, dot of (1, 2, 3) and (4, 5, 6) is 4 + 10 +
// 18 = 32.
template <double (*Op)(Vector3, Vector3)>
double v3_measure(Vector3Object* self, Vector3Object* other, int) { return Op(self->data, other->data); }
// Always returns a new vector; neither operand is changed.
PyObject* v3_cross(Vector3Object* self, Vector3Object* other, int) {
    return v3_make(vector3_cross(self->data, other->data));
}

// ---- Python-visible methods -----------------------------------------------------------

PyObject* v3_py_from_vector3(Inst<Vector3Object> other) { return v3_cfrom_vector3(other.obj); }
// Each static constructor hands its argument straight to the matching native slot, so Python and
// siblings build vectors the same way.
PyObject* v3_py_from_tuple(Tuple other) { return v3_cfrom_tuple(other.obj); }
PyObject* v3_py_from_list(List other) { return v3_cfrom_list(other.obj); }
PyObject* v3_py_from_ints(int x, int y, int z) { return v3_cfrom_ints(x, y, z); }
PyObject* v3_py_from_floats(float x, float y, float z) { return v3_cfrom_floats(x, y, z); }
PyObject* v3_py_from_xyz(double x, double y, double z) { return v3_new(x, y, z); }

// A new vector with the same components.
PyObject* v3_py_copy(Vector3Object* self) { return v3_make(self->data); }
// The memo is neither read nor updated: a vector holds no objects to share.
PyObject* v3_py_deepcopy(Vector3Object* self, Object) { return v3_make(self->data); }

// The Python form of sadd. Inst<> has already checked that both arguments are Vector3 objects.
void v3_py_sadd(Vector3Object* self, Inst<Vector3Object> new_vec, Inst<Vector3Object> old_vec) {
    v3_sadd_native(self, new_vec.obj, old_vec.obj);
}

// The Python-visible form of a slot without arguments, and of one taking `other`.
template <auto Slot>
PyObject* v3_py(Vector3Object* self) { return Slot(self, 1); }
// Passes 1 as skip_dispatch. Because the type cannot be subclassed, this never changes the result.
template <auto Slot>
auto v3_py_other(Vector3Object* self, Inst<Vector3Object> other) { return Slot(self, other.obj, 1); }

// ---- properties --------------------------------------------------------------------------


// The 27 swizzles in the order the type declares them.
constexpr const char* v3_swizzle_names[] = {
    "xxx", "xxy", "xxz", "xyx", "xyy", "xyz", "xzy", "xzx", "xzz",
    "yxx", "yxy", "yxz", "yyx", "yyy", "yyz", "yzx", "yzy", "yzz",
    "zxx", "zxy", "zxz", "zyx", "zyy", "zyz", "zzx", "zzy", "zzz",
};
// The count must stay 27, since each N in v3_make_properties indexes this table.
static_assert(std::size(v3_swizzle_names) == 27);

// Maps 'x' to component 0, 'y' to 1 and 'z' to 2, by the letter's distance from 'x'.
constexpr float Vector3::*vector3_component_named(char letter) { return vector3_components[letter - 'x']; }

template <size_t N>
PyObject* v3_swizzle(Vector3Object* self) {
    // The name is read at compile time. For example, N = 7 is "xzx", which returns (v.x, v.z, v.x)
    // as a new Vector3.
    constexpr const char* name = v3_swizzle_names[N];
    const Vector3& v = self->data;
    return v3_make({v.*vector3_component_named(name[0]), v.*vector3_component_named(name[1]), v.*vector3_component_named(name[2])});
}

template <size_t... N>
auto v3_make_properties(std::index_sequence<N...>) {
    // x, y and z have both getters and setters. length and the 27 swizzles are read-only, and each
    // swizzle read makes a new vector. The empty PyGetSetDef ends the table.
    return std::array{
        property<get_component<V3, 0>, set_component<V3, 0>>("x"),
        property<get_component<V3, 1>, set_component<V3, 1>>("y"),
        property<get_component<V3, 2>, set_component<V3, 2>>("z"),
        property<get_length<V3>>("length"),
        property<v3_swizzle<N>>(v3_swizzle_names[N])...,
        PyGetSetDef{},
    };
}
// 3 components, length, 27 swizzles and the sentinel give 32 entries. tp_getset points into this
// array, so it must live as long as the type.
auto v3_properties = v3_make_properties(std::make_index_sequence<std::size(v3_swizzle_names)>{});

// ---- type slots: construction, printed form, comparison, numbers, sequence ---------------

constexpr char v3_init_name[] = "pelkin.vector3.vector3.Vector3.__init__";

// Adds a traceback frame named after __init__, using the caller's __LINE__. It returns -1 so that
// callers can return its result directly.
[[gnu::cold]] int v3_init_failed(int line) {
    add_traceback(v3_init_name, line);
    return -1;
}

// Interned attribute names, created once by v3_make_constants before the type can be used.
PyObject* v3_name_x = nullptr;
PyObject* v3_name_y = nullptr;
PyObject* v3_name_z = nullptr;
PyObject* v3_name_clamp_magnitude_ip = nullptr;

// Each component is stored as soon as it converts: a later failure leaves it changed.
int v3_init_one(Vector3Object* self, PyObject* arg) {
    // Another Vector3 is copied whole, with no conversion.
    if (v3_check(arg)) {
        self->data = v3_of(arg)->data;
        return 0;
    }
    PyObject* probe;
    // PyObject_GetOptionalAttr returns -1 on an error, 0 when the attribute is absent, and 1 with
    // a new reference in probe when it is present.
    int has = PyObject_GetOptionalAttr(arg, v3_name_clamp_magnitude_ip, &probe);
    if (has < 0) return v3_init_failed(__LINE__);
    // An object that has clamp_magnitude_ip is read through its x, y and z attributes. Only the
    // attribute's presence is tested, so the probe is released at once.
    if (has) {
        Py_DECREF(probe);
        PyObject* names[] = {v3_name_x, v3_name_y, v3_name_z};
        for (int c = 0; c < 3; ++c) {
            Ref value = steal(PyObject_GetAttr(arg, names[c]));
            if (!value || !to_float(value.get(), self->data.*vector3_components[c])) return v3_init_failed(__LINE__);
        }
        return 0;
    }
    // Subclasses of list and tuple are accepted here, and the length comes from PyObject_Length,
    // so an overridden __len__ counts.
    if (PyList_Check(arg) || PyTuple_Check(arg)) {
        Py_ssize_t length = PyObject_Length(arg);
        if (length < 0) return v3_init_failed(__LINE__);
        if (length != 3) {
            PyErr_Format(PyExc_TypeError, "Vector3() takes a sequence of length 3, but got %zd", length);
            return v3_init_failed(__LINE__);
        }
        // Through the object's own item access, which also bounds-checks a list that
        // shrank while an earlier item converted.
        for (int c = 0; c < 3; ++c) {
            Ref item = steal(PySequence_GetItem(arg, c));
            if (!item || !to_float(item.get(), self->data.*vector3_components[c])) return v3_init_failed(__LINE__);
        }
        return 0;
    }
    // If PyType_GetName itself fails, its error is left in place and the message below is skipped.
    Ref type_name = steal(PyType_GetName(Py_TYPE(arg)));
    if (type_name)
        PyErr_Format(PyExc_TypeError, "Vector3() invalid constructor argument: %U", type_name.get());
    return v3_init_failed(__LINE__);
}

int v3_init_from(Vector3Object* self, PyObject* const* args, Py_ssize_t nargs) {
    Vector3& d = self->data;
    // Three arguments is the common case. Each component is stored as it converts, so if z fails,
    // x and y have already changed.
    if (nargs == 3) [[likely]] {
        if (!to_float(args[0], d.x) || !to_float(args[1], d.y) || !to_float(args[2], d.z)) [[unlikely]]
            return v3_init_failed(__LINE__);
        return 0;
    }
    if (nargs == 1) return v3_init_one(self, args[0]);
    // With no arguments the vector is reset to zero. This matters when __init__ is called again on
    // a vector that already holds values.
    if (nargs == 0) {
        d = {0.0f, 0.0f, 0.0f};
        return 0;
    }
    PyErr_Format(PyExc_TypeError, "Vector3() takes 0, 1, or 3 arguments, but %zd were given", nargs);
    return v3_init_failed(__LINE__);
}

// Only one keyword is named in the error, however many were passed.
[[gnu::cold]] int v3_keyword_error(PyObject* keyword) {
    PyErr_Format(PyExc_TypeError, "__init__() got an unexpected keyword argument '%S'", keyword);
    return v3_init_failed(__LINE__);
}

int v3_tp_init(PyObject* self, PyObject* args, PyObject* kwargs) {
    // Any keyword argument fails before positional arguments are looked at. The first key from
    // PyDict_Next is the one reported.
    if (kwargs != nullptr && PyDict_GET_SIZE(kwargs) != 0) {
        Py_ssize_t pos = 0;
        PyObject *key, *value;
        PyDict_Next(kwargs, &pos, &key, &value);
        return v3_keyword_error(key);
    }
    // args is always a tuple here, so PySequence_Fast_ITEMS gives its item array without copying.
    return v3_init_from(v3_of(self), PySequence_Fast_ITEMS(args), PyTuple_GET_SIZE(args));
}

// Calling the type: the same allocation and __init__ as the generic path, without
// building an argument tuple.
PyObject* v3_vectorcall(PyObject*, PyObject* const* args, size_t nargsf, PyObject* kwnames) {
    // Allocation comes first, as in tp_new followed by tp_init. A keyword is reported before any
    // positional argument is read.
    Vector3Object* self = v3_alloc();
    if (self == nullptr) [[unlikely]] return nullptr;
    int status = kwnames != nullptr && PyTuple_GET_SIZE(kwnames) != 0
                     ? v3_keyword_error(PyTuple_GET_ITEM(kwnames, 0))
                     : v3_init_from(self, args, PyVectorcall_NARGS(nargsf));
    if (status < 0) [[unlikely]] {
        // Releasing the half-built object goes through v3_dealloc, so the object may return to the
        // free list.
        Py_DECREF(self);
        return nullptr;
    }
    return reinterpret_cast<PyObject*>(self);
}

// hash((x, y, z)) by CPython's tuple hash (xxHash lanes over the float hashes), without
// making the tuple or the floats. A NaN component hashes by the vector's identity, as a
// NaN float hashes by its own.
Py_hash_t v3_hash(PyObject* self) {
    // The xxHash primes used by CPython's 64-bit tuple hash.
    constexpr Py_uhash_t prime1 = 11400714785074694791ULL, prime2 = 14029467366897019727ULL,
                         prime5 = 2870177450012600261ULL;
    const Vector3& v = v3_of(self)->data;
    Py_uhash_t acc = prime5;
    // Each component's float hash is mixed into the accumulator: multiply, rotate left by 31 bits,
    // multiply. So Vector3(1, 2, 3) hashes like (1.0, 2.0, 3.0).
    for (float c : {v.x, v.y, v.z}) {
        Py_uhash_t lane = static_cast<Py_uhash_t>(_Py_HashDouble(self, c));
        acc += lane * prime2;
        acc = (acc << 31) | (acc >> 33);
        acc *= prime1;
    }
    // Folds in the length 3, as the tuple hash does in its final step.
    acc += 3 ^ (prime5 ^ 3527539UL);
    // -1 means an error to tp_hash callers, so that value is replaced by a fixed other value.
    if (acc == static_cast<Py_uhash_t>(-1)) return 1546275796;
    return static_cast<Py_hash_t>(acc);
}

// Only these slots are filled. Unary plus, abs and reflected forms not handled inside the frame
// templates are absent from the number protocol.
PyNumberMethods v3_number = [] {
    PyNumberMethods n{};
    n.nb_add = nb_vector<V3, vector3_add, add_method>;
    n.nb_subtract = nb_vector<V3, vector3_sub, sub_method>;
    n.nb_multiply = nb_scaled<V3, vector3_mul_vector, vector3_mul_scalar>;
    n.nb_true_divide = nb_scaled<V3, vector3_div_vector, vector3_div_scalar>;
    n.nb_floor_divide = nb_scaled<V3, vector3_floordiv_vector, vector3_floordiv_scalar>;
    n.nb_negative = nb_negative<V3>;
    n.nb_inplace_add = nb_inplace<V3, vector3_iadd, iadd_method>;
    n.nb_inplace_subtract = nb_inplace<V3, vector3_isub, isub_method>;
    n.nb_inplace_multiply = nb_inplace<V3, vector3_imul, imul_method>;
    return n;
}();

// The frame supplies indexing and length. Index errors use V3::index_error, which
// v3_make_constants creates.
PySequenceMethods v3_sequence = sequence_methods<V3>();
PyMappingMethods v3_mapping = mapping_methods<V3>();

// In the order the class dictionary receives them.
constexpr FunctionDef v3_methods[] = {
    static_method<v3_py_from_vector3>("from_vector3", "other"),
    static_method<v3_py_from_tuple>("from_tuple", "other"),
    static_method<v3_py_from_list>("from_list", "other"),
    static_method<v3_py_from_ints>("from_ints", "x, y, z"),
    static_method<v3_py_from_floats>("from_floats", "x, y, z"),
    static_method<v3_py_from_xyz>("from_xyz", "x, y, z"),
    method<v3_py_copy>("__copy__"),
    method<v3_py_deepcopy>("__deepcopy__", "memo"),
    method<v3_py_sadd>("sadd", "new_vec, old_vec"),
    method<v3_py<v3_get_tuple>>("get_tuple"),
    method<v3_py<v3_to<vector3_round>>>("to_round"),
    method<v3_py<v3_get<vector3_round>>>("get_round"),
    method<v3_py<v3_to<vector3_abs>>>("to_abs"),
    method<v3_py<v3_get<vector3_abs>>>("get_abs"),
    method<v3_py<v3_to<vector3_neg>>>("to_neg"),
    method<v3_py<v3_get<vector3_neg>>>("get_neg"),
    method<v3_py<v3_get_int_tuple>>("get_int_tuple"),
    method<v3_py<v3_get_rounded_tuple>>("get_rounded_tuple"),
    method<v3_py<v3_copy>>("copy"),
    method<v3_py<v3_to<vector3_normalize>>>("to_normalized"),
    method<v3_py<v3_get<vector3_normalize>>>("get_normalized"),
    method<v3_py_other<v3_measure<vector3_distance_to>>>("distance_to", "other"),
    method<v3_py_other<v3_measure<vector3_distance_squared_to>>>("distance_squared_to", "other"),
    method<v3_py_other<v3_measure<vector3_dot>>>("dot", "other"),
    method<v3_py_other<v3_cross>>("cross", "other"),
};

// ---- module initialisation -------------------------------------------------------------------

bool v3_make_constants() {
    // Each constant is created only when its slot is still null, so a second exec reuses the
    // interned strings.
    for (auto [target, text] : {std::pair{&v3_name_x, "x"}, {&v3_name_y, "y"}, {&v3_name_z, "z"},
                                {&v3_name_clamp_magnitude_ip, "clamp_magnitude_ip"},
                                {&V3::index_error, "Vector index out of range"}}) {
        // On failure the error is left set and the remaining names stay null, so v3_exec stops.
        if (*target == nullptr && (*target = PyUnicode_InternFromString(text)) == nullptr) return false;
    }
    return true;
}

bool v3_exec(PyObject*) {
    if (!v3_make_constants()) return false;
    // The table is filled before the type is readied and bound, so siblings that find the type
    // also find working slots. The cfrom_xyz slot shares v3_new with new_.
    vector3_table = Vector3Table{
        .new_ = v3_new,
        .cfrom_list = v3_cfrom_list,
        .cfrom_ints = v3_cfrom_ints,
        .cfrom_floats = v3_cfrom_floats,
        .cfrom_tuple = v3_cfrom_tuple,
        .cfrom_vector3 = v3_cfrom_vector3,
        .cfrom_xyz = v3_new,
        ._add = v3_add,
        ._sub = v3_sub,
        ._iadd = v3_iadd,
        ._isub = v3_isub,
        ._imul = v3_imul,
        ._sadd = v3_sadd_native,
        .sadd = v3_sadd,
        .get_tuple = v3_get_tuple,
        .c_get_tuple = v3_c_get_tuple,
        .to_round = v3_to<vector3_round>,
        .get_round = v3_get<vector3_round>,
        .to_abs = v3_to<vector3_abs>,
        .get_abs = v3_get<vector3_abs>,
        .to_neg = v3_to<vector3_neg>,
        .get_neg = v3_get<vector3_neg>,
        .get_int_tuple = v3_get_int_tuple,
        .get_rounded_tuple = v3_get_rounded_tuple,
        .copy = v3_copy,
        .to_normalized = v3_to<vector3_normalize>,
        .get_normalized = v3_get<vector3_normalize>,
        .distance_to = v3_measure<vector3_distance_to>,
        .distance_squared_to = v3_measure<vector3_distance_squared_to>,
        .dot = v3_measure<vector3_dot>,
        .cross = v3_cross,
    };
    // Lets ToPython<Vector3> in this module reach the table without importing the module.
    Vector3Object::table = &vector3_table;

    // The iterator type must be ready before tp_iter can hand out iterators.
    if (!RecordIterator<V3>::ready()) return false;

    // No Py_TPFLAGS_BASETYPE: the type is final, which keeps every hot path on exact
    // type tests.
    define_type<Vector3Object>(vector3_type, "pelkin.vector3.vector3.Vector3", 0);
    // These slots are set after define_type and before ready_and_bind_type, because readying the
    // type fixes them in place.
    vector3_type.tp_new = v3_tp_new;
    vector3_type.tp_dealloc = v3_dealloc;
    vector3_type.tp_init = v3_tp_init;
    vector3_type.tp_vectorcall = v3_vectorcall;
    vector3_type.tp_repr = vector_repr<V3>;
    vector3_type.tp_hash = v3_hash;
    vector3_type.tp_richcompare = vector_richcompare<V3>;
    vector3_type.tp_as_number = &v3_number;
    vector3_type.tp_as_sequence = &v3_sequence;
    vector3_type.tp_as_mapping = &v3_mapping;
    vector3_type.tp_iter = RecordIterator<V3>::iter;
    vector3_type.tp_getset = v3_properties.data();
    // The steps run in order and stop at the first failure. Pickling is refused, and methods are
    // installed only after the type is ready.
    return ready_and_bind_type(vector3_type, "Vector3", &vector3_table, "Vector3(x=0.0, y=0.0, z=0.0, /)\n--\n\n") &&
           install_pickle_refusal(vector3_type, "Vector3",
                                  "Vector3 objects cannot be pickled: pickling of record members such as self.data "
                                  "must be requested explicitly") &&
           install_methods(vector3_type, "Vector3", v3_methods);
}

// Builtins looked up at module load; NotImplemented is stored in v3_notimplemented_builtin.
const Builtin v3_builtins[] = {
    {"staticmethod", &staticmethod_builtin},
    {"NotImplemented", &v3_notimplemented_builtin},
};

// publish_stubs is false for this module; the other fields name the module and type and supply the
// exec hook.
const ModuleDef v3_module = {
    .short_name = "vector3",
    .full_name = "pelkin.vector3.vector3",
    .type_name = "pelkin.vector3.vector3.Vector3",
    .source_file = __FILE__,
    .builtins = v3_builtins,
    .exec = v3_exec,
    .publish_stubs = false,
};

}  // namespace
}  // namespace pelkin

// The extension entry point; module_init drives creation through v3_module.
PyMODINIT_FUNC PyInit_vector3() { return pelkin::module_init(pelkin::v3_module); }
