// RayCollision: a mutable value holding raylib's RayCollision record.
#include "ray_collision/ray_collision.hpp"

namespace pelkin {
namespace {

// Static storage for the type object and its function table; rc_exec fills both, and the table's
// address is passed to ready_value_type.
PyTypeObject ray_collision_type{};
RayCollisionTable ray_collision_table{};

PyObject* rc_make(RayCollision value) { return value_make<RayCollisionObject>(value); }

// point and normal are Vector3 records, so Vector3 is imported before the type is defined. In the
// docstring, the text before the line holding only -- is the signature CPython shows, for example
// in help(), and the text after it is the description.
bool rc_exec(PyObject*) {
    ray_collision_table.make = rc_make;
    RayCollisionObject::table = &ray_collision_table;
    if (!import_vector3()) return false;
    define_value_type<RayCollisionObject>(
        ray_collision_type, "pelkin.ray_collision.ray_collision.RayCollision",
        "RayCollision(hit=False, distance=0.0, point=(0.0, 0.0, 0.0), normal=(0.0, 0.0, 0.0))\n--\n\n"
        "The result of a ray test: hit, distance, point and normal (raylib's RayCollision).");
    return ready_value_type<RayCollisionObject>(ray_collision_type, "RayCollision", {}, &ray_collision_table);
}

const ModuleDef rc_module = {
    .short_name = "ray_collision",
    .full_name = "pelkin.ray_collision.ray_collision",
    .type_name = "pelkin.ray_collision.ray_collision.RayCollision",
    .source_file = __FILE__,
    .builtins = {},
    .exec = rc_exec,
};

}  // namespace
}  // namespace pelkin

PyMODINIT_FUNC PyInit_ray_collision() { return pelkin::module_init(pelkin::rc_module); }
