// Camera3D: a mutable value holding raylib's Camera3D record; `Camera` names the same type,
// as raylib's typedef does.
#include "camera3d/camera3d.hpp"
#include "matrix/matrix.hpp"
#include <rcamera.h>

namespace pelkin {
namespace {

PyTypeObject camera3d_type{};
Camera3DTable camera3d_table{};

// Wraps a Camera3D record in a new Camera3DObject; other modules reach it through
// camera3d_table.make.
PyObject* c3_make(Camera3D value) { return value_make<Camera3DObject>(value); }

// rcamera's helpers. Those that move the camera change this object in place, as C's do
// through the pointer, and return None; the queries return new values.
float c3_arg(float value) { return value; }
// Overloading c3_arg lets c3_move convert each argument by its own type: a Truth reaches raylib as
// a plain bool, and a float passes through unchanged.
bool c3_arg(Truth flag) { return flag.value; }

// The raylib function gets a pointer to this object's own data, so the Python object itself
// changes. For example, cam.roll(0.5) calls CameraRoll(&cam.data, 0.5f).
template <auto Move, class... A>
void c3_move(Camera3DObject* self, A... args) { Move(&self->data, c3_arg(args)...); }

// Queries read through the same pointer but only return raylib's result, such as a Vector3 or a
// Matrix, as a new value.
template <auto Query>
auto c3_query(Camera3DObject* self) { return Query(&self->data); }

// Written apart from c3_query because it takes an aspect argument besides the camera.
Matrix c3_projection_matrix(Camera3DObject* self, float aspect) { return GetCameraProjectionMatrix(&self->data, aspect); }

// Each type list after the raylib function must match that function's parameters after the camera,
// in order. For example, pitch passes one float and then three Truth flags for lock_view,
// rotate_around_target and rotate_up.
constexpr FunctionDef c3_methods[] = {
    method<c3_move<CameraYaw, float, Truth>>("yaw", "angle, rotate_around_target",
        Doc{"Turns left or right by angle radians, about the camera or the target (CameraYaw)."}),
    method<c3_move<CameraPitch, float, Truth, Truth, Truth>>("pitch", "angle, lock_view, rotate_around_target, rotate_up",
        Doc{"Turns up or down by angle radians (CameraPitch)."}),
    method<c3_move<CameraRoll, float>>("roll", "angle", Doc{"Rolls about the view direction by angle radians (CameraRoll)."}),
    method<c3_move<CameraMoveForward, float, Truth>>("move_forward", "distance, move_in_world_plane",
        Doc{"Moves position and target along the view direction (CameraMoveForward)."}),
    method<c3_move<CameraMoveUp, float>>("move_up", "distance", Doc{"Moves position and target along up (CameraMoveUp)."}),
    method<c3_move<CameraMoveRight, float, Truth>>("move_right", "distance, move_in_world_plane",
        Doc{"Moves position and target sideways (CameraMoveRight)."}),
    method<c3_move<CameraMoveToTarget, float>>("move_to_target", "delta",
        Doc{"Moves the position delta nearer to or farther from the target (CameraMoveToTarget)."}),
    method<c3_query<GetCameraForward>>("get_forward", "", Doc{"The unit vector the camera looks along (GetCameraForward)."}),
    method<c3_query<GetCameraUp>>("get_up", "", Doc{"The camera's normalised up vector (GetCameraUp)."}),
    method<c3_query<GetCameraRight>>("get_right", "", Doc{"The unit vector to the camera's right (GetCameraRight)."}),
    method<c3_query<GetCameraViewMatrix>>("get_view_matrix", "", Doc{"The view matrix (GetCameraViewMatrix)."}),
    method<c3_projection_matrix>("get_projection_matrix", "aspect",
        Doc{"The projection matrix for a width / height aspect (GetCameraProjectionMatrix)."}),
};

bool c3_exec(PyObject*) {
    camera3d_table.make = c3_make;
    Camera3DObject::table = &camera3d_table;
    // Matrix is imported along with Vector3 because get_view_matrix and get_projection_matrix
    // return matrices.
    if (!import_vector3() || !import_matrix()) return false;
    // The signature's up=(0.0, 1.0, 0.0), fovy=45.0 and projection=0 mirror
    // Camera3DObject::initial.
    define_value_type<Camera3DObject>(
        camera3d_type, "pelkin.camera3d.camera3d.Camera3D",
        "Camera3D(position=(0.0, 0.0, 0.0), target=(0.0, 0.0, 0.0), up=(0.0, 1.0, 0.0), fovy=45.0, "
        "projection=0)\n--\n\n"
        "A 3D camera: position, target, up, fovy and projection (raylib's Camera3D).");
    // Camera is bound as a second name for the same type object. Because of the &&, this happens
    // only after the type with its methods is readied.
    return ready_value_type<Camera3DObject>(camera3d_type, "Camera3D", c3_methods, &camera3d_table) &&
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

// module_init builds the module from c3_module, whose exec step is c3_exec.
PyMODINIT_FUNC PyInit_camera3d() { return pelkin::module_init(pelkin::c3_module); }
