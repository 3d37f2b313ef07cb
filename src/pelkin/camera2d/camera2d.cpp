// Camera2D: a mutable value holding raylib's Camera2D record.
#include "camera2d/camera2d.hpp"

namespace pelkin {
namespace {

PyTypeObject camera2d_type{};
Camera2DTable camera2d_table{};

// Wraps a Camera2D record in a new Camera2DObject; other modules reach it through the table's
// make.
PyObject* c2_make(Camera2D value) { return value_make<Camera2DObject>(value); }

// Vector2 must be importable before the type is defined, because offset and target are Vector2
// records; a failed import stops the module with false.
bool c2_exec(PyObject*) {
    camera2d_table.make = c2_make;
    Camera2DObject::table = &camera2d_table;
    if (!import_vector2()) return false;
    // The signature's zoom=1.0 mirrors Camera2DObject::initial, so Camera2D() is not a zeroed
    // record.
    define_value_type<Camera2DObject>(camera2d_type, "pelkin.camera2d.camera2d.Camera2D",
                                      "Camera2D(offset=(0.0, 0.0), target=(0.0, 0.0), rotation=0.0, zoom=1.0)\n--\n\n"
                                      "A 2D camera: offset, target, rotation and zoom (raylib's Camera2D).");
    // No methods are passed: a Camera2D is only its four fields.
    return ready_value_type<Camera2DObject>(camera2d_type, "Camera2D", {}, &camera2d_table);
}

const ModuleDef c2_module = {
    .short_name = "camera2d",
    .full_name = "pelkin.camera2d.camera2d",
    .type_name = "pelkin.camera2d.camera2d.Camera2D",
    .source_file = __FILE__,
    .builtins = {},
    .exec = c2_exec,
};

}  // namespace
}  // namespace pelkin

PyMODINIT_FUNC PyInit_camera2d() { return pelkin::module_init(pelkin::c2_module); }
