// Camera3D: a mutable value holding raylib's Camera3D record; `Camera` names the same type,
// as raylib's typedef does.
#include "camera3d/camera3d.hpp"

namespace pelkin {
namespace {

PyTypeObject camera3d_type{};
Camera3DTable camera3d_table{};

PyObject* c3_make(Camera3D value) { return value_make<Camera3DObject>(value); }

bool c3_exec(PyObject*) {
    camera3d_table.make = c3_make;
    Camera3DObject::table = &camera3d_table;
    if (!import_vector3()) return false;
    define_value_type<Camera3DObject>(
        camera3d_type, "pelkin.camera3d.camera3d.Camera3D",
        "Camera3D(position=(0.0, 0.0, 0.0), target=(0.0, 0.0, 0.0), up=(0.0, 1.0, 0.0), fovy=45.0, "
        "projection=0)\n--\n\n"
        "A 3D camera: position, target, up, fovy and projection (raylib's Camera3D).");
    return ready_value_type<Camera3DObject>(camera3d_type, "Camera3D", {}, &camera3d_table) &&
           bind("Camera", reinterpret_cast<PyObject*>(&camera3d_type));
}

const ModuleDef c3_module = {
    .short_name = "camera3d",
    .full_name = "pelkin.camera3d.camera3d",
    .type_name = "pelkin.camera3d.camera3d.Camera3D",
    .source_file = __FILE__,
    .builtins = {},
    .exec = c3_exec,
};

}  // namespace
}  // namespace pelkin

PyMODINIT_FUNC PyInit_camera3d() { return pelkin::module_init(pelkin::c3_module); }
