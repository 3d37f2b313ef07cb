// Ray: a mutable value holding raylib's Ray record.
#include "ray/ray.hpp"

namespace pelkin {
namespace {

PyTypeObject ray_type{};
RayTable ray_table{};

// Wraps a C Ray in a new Python Ray; ray_exec publishes it as the table's make entry.
PyObject* ray_make(Ray value) { return value_make<RayObject>(value); }

// Both fields are Vector3 records, so Vector3's module is imported before the type is defined. The
// table is filled before that import, and any false return stops initialisation.
bool ray_exec(PyObject*) {
    ray_table.make = ray_make;
    RayObject::table = &ray_table;
    if (!import_vector3()) return false;
    define_value_type<RayObject>(ray_type, "pelkin.ray.ray.Ray",
                                 "Ray(position=(0.0, 0.0, 0.0), direction=(0.0, 0.0, 0.0))\n--\n\n"
                                 "A ray in 3D: a start position and a direction (raylib's Ray).");
    return ready_value_type<RayObject>(ray_type, "Ray", {}, &ray_table);
}

const ModuleDef ray_module = {
    .short_name = "ray",
    .full_name = "pelkin.ray.ray",
    .type_name = "pelkin.ray.ray.Ray",
    .source_file = __FILE__,
    .builtins = {},
    .exec = ray_exec,
};

}  // namespace
}  // namespace pelkin

PyMODINIT_FUNC PyInit_ray() { return pelkin::module_init(pelkin::ray_module); }
