// Vector3: storage and native operations table, shared by the module that defines the
// type and the sibling modules that create and drive vectors through the table.
#pragma once
#include "_frame/frame.hpp"
#include <raylib.h>

namespace pelkin {

struct Vector3Object;

// Slot order is part of the package's binary interface: siblings call by position.
// Slots taking `skip_dispatch` are also visible to Python; the rest are native only.
struct Vector3Table {
    PyObject* (*new_)(double x, double y, double z);
    PyObject* (*cfrom_list)(PyObject* other);
    PyObject* (*cfrom_ints)(int x, int y, int z);
    PyObject* (*cfrom_floats)(float x, float y, float z);
    PyObject* (*cfrom_tuple)(PyObject* other);
    PyObject* (*cfrom_vector3)(Vector3Object* other);
    PyObject* (*cfrom_xyz)(double x, double y, double z);
    PyObject* (*_add)(Vector3Object* self, Vector3Object* other);
    PyObject* (*_sub)(Vector3Object* self, Vector3Object* other);
    void (*_iadd)(Vector3Object* self, Vector3Object* other);
    void (*_isub)(Vector3Object* self, Vector3Object* other);
    void (*_imul)(Vector3Object* self, Vector3Object* other);
    void (*_sadd)(Vector3Object* self, Vector3Object* new_vec, Vector3Object* old_vec);
    void (*sadd)(Vector3Object* self, Vector3Object* new_vec, Vector3Object* old_vec, int skip_dispatch);
    PyObject* (*get_tuple)(Vector3Object* self, int skip_dispatch);
    PyObject* (*c_get_tuple)(Vector3Object* self);
    PyObject* (*to_round)(Vector3Object* self, int skip_dispatch);
    PyObject* (*get_round)(Vector3Object* self, int skip_dispatch);
    PyObject* (*to_abs)(Vector3Object* self, int skip_dispatch);
    PyObject* (*get_abs)(Vector3Object* self, int skip_dispatch);
    PyObject* (*to_neg)(Vector3Object* self, int skip_dispatch);
    PyObject* (*get_neg)(Vector3Object* self, int skip_dispatch);
    PyObject* (*get_int_tuple)(Vector3Object* self, int skip_dispatch);
    PyObject* (*get_rounded_tuple)(Vector3Object* self, int skip_dispatch);
    PyObject* (*copy)(Vector3Object* self, int skip_dispatch);
    PyObject* (*to_normalized)(Vector3Object* self, int skip_dispatch);
    PyObject* (*get_normalized)(Vector3Object* self, int skip_dispatch);
    double (*distance_to)(Vector3Object* self, Vector3Object* other, int skip_dispatch);
    double (*distance_squared_to)(Vector3Object* self, Vector3Object* other, int skip_dispatch);
    double (*dot)(Vector3Object* self, Vector3Object* other, int skip_dispatch);
    PyObject* (*cross)(Vector3Object* self, Vector3Object* other, int skip_dispatch);
};
static_assert(sizeof(Vector3Table) == 31 * sizeof(void*), "Vector3's table has 31 slots");

struct Vector3Object {
    PyObject_HEAD
    const Vector3Table* vtab;
    Vector3 data;

    static inline PyTypeObject* type = nullptr;
    static inline const Vector3Table* table = nullptr;
};
// Siblings import the type with this instance size.
static_assert(sizeof(Vector3) == 3 * sizeof(float));
static_assert(offsetof(Vector3Object, vtab) == sizeof(PyObject) &&
              offsetof(Vector3Object, data) == sizeof(PyObject) + sizeof(void*) &&
              sizeof(Vector3Object) == 40, "Vector3's storage layout");

// The components in order, for the frame's record arithmetic and sequence access.
template <> struct Components<::Vector3> {
    static constexpr std::array value{&Vector3::x, &Vector3::y, &Vector3::z};
};

inline constexpr const char* vector3_module_name = "pelkin.vector3.vector3";

// The one conversion to raylib's Vector3: a Vector3 is read from its record, anything
// else must be a sequence of three numbers.
template <> struct Converter<::Vector3> : RecordConverter {
    static bool convert(PyObject* o, ::Vector3& out) {
        if (!PyTuple_CheckExact(o) && !PyList_CheckExact(o)) {
            if (!loaded_type<Vector3Object>(vector3_module_name, "Vector3")) return false;
            // Vector3 cannot be subclassed: the exact type test is the whole instance test.
            if (Vector3Object::type != nullptr && Py_IS_TYPE(o, Vector3Object::type)) {
                out = reinterpret_cast<Vector3Object*>(o)->data;
                return true;
            }
        }
        float xyz[3];
        if (!read_record_floats(o, xyz, "a Vector3 or a sequence of 3 numbers")) return false;
        out = {xyz[0], xyz[1], xyz[2]};
        return true;
    }
};

// Arrays of points (`const Vector3* points, int pointCount`): a sequence of Vector3s or
// of triples, or a buffer of float32 triples.
template <> struct RecordArrayInfo<::Vector3> {
    static constexpr const char* expected = "a sequence of Vector3 or a float32 buffer of (x, y, z) triples";
    using Scalar = float;
};

// A raylib Vector3 result becomes a new Vector3.
template <> struct ToPython<::Vector3> {
    static PyObject* convert(const ::Vector3& v) {
        if (!sibling_ready<Vector3Object>(vector3_module_name, "Vector3")) return nullptr;
        return Vector3Object::table->cfrom_floats(v.x, v.y, v.z);
    }
};

}  // namespace pelkin
