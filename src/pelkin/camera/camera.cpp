// camera: raylib's functions that take a camera: the 2D and 3D drawing modes (with
// blocks and their begin/end calls), rcamera's camera updates, and the screen-space
// conversions. Modes draw, so they need the window; the conversions are arithmetic on
// the camera and, in their short forms, the window's size.
#include "_frame/frame.hpp"
#include "camera2d/camera2d.hpp"
#include "camera3d/camera3d.hpp"
#include "matrix/matrix.hpp"
#include "ray/ray.hpp"
#include "vector2/record.hpp"
#include "window/window.hpp"

namespace pelkin {
namespace {

// Each begin_mode_3d keeps the projection it replaces on rlgl's matrix stack until its
// end_mode_3d; the stack belongs to the process (a closed window leaves it as it was),
// and so does this count of open 3D modes, counted in the package's too.
constexpr int max_mode_3d_depth = 16;
int mode_3d_depth = 0;

[[gnu::cold]] void mode_3d_too_deep() {
    if (mode_3d_depth >= max_mode_3d_depth)
        PyErr_Format(PyExc_RuntimeError, "3D mode is already begun %d times: end_mode_3d() first", max_mode_3d_depth);
    else
        PyErr_SetString(PyExc_RuntimeError, "the matrix stack is full: pop_matrix() or end_mode_3d() first");
}

Status cam_begin_mode_3d(Camera3D camera) {
    if (mode_3d_depth >= max_mode_3d_depth || matrix_stack_full()) [[unlikely]] return mode_3d_too_deep(), Status::error;
    BeginMode3D(camera);
    ++mode_3d_depth;
    ++process_state->matrix_depth;
    return Status::ok;
}

// Ending a mode never begun is harmless to raylib (an empty stack is not popped).
void cam_end_mode_3d() {
    EndMode3D();
    if (mode_3d_depth > 0) --mode_3d_depth, --process_state->matrix_depth;
}

// raylib updates the camera in place, and so do these: the Camera3D given is the one
// moved, as in C; a sequence would be a copy nobody sees, so only a Camera3D is taken.
void cam_update_camera(Inst<Camera3DObject> camera, int mode) { UpdateCamera(&camera.obj->data, mode); }

void cam_update_camera_pro(Inst<Camera3DObject> camera, Vector3 movement, Vector3 rotation, float zoom) {
    UpdateCameraPro(&camera.obj->data, movement, rotation, zoom);
}

constexpr FunctionDef cam_functions[] = {
    // Modes
    function<on_window<BeginMode2D>>("begin_mode_2d", "camera", "Starts drawing through a 2D camera (BeginMode2D)."),
    function<on_window<EndMode2D>>("end_mode_2d", "", "Ends drawing through a 2D camera (EndMode2D)."),
    context<on_window<BeginMode2D>, on_window<EndMode2D>>("mode_2d", "camera",
                                                          "A with block between begin_mode_2d and end_mode_2d."),
    function<on_window<cam_begin_mode_3d>>("begin_mode_3d", "camera",
                                           "Starts drawing in 3D through a camera (BeginMode3D)."),
    function<on_window<cam_end_mode_3d>>("end_mode_3d", "", "Ends drawing in 3D (EndMode3D)."),
    context<on_window<cam_begin_mode_3d>, on_window<cam_end_mode_3d>>(
        "mode_3d", "camera", "A with block between begin_mode_3d and end_mode_3d."),
    // Camera updates (rcamera), in place
    function<any_thread_gated<cam_update_camera>>("update_camera", "camera, mode",
                                       "Moves the Camera3D in place by the input of the last frame (UpdateCamera)."),
    function<cam_update_camera_pro>("update_camera_pro", "camera, movement, rotation, zoom",
                                    "Moves and turns the Camera3D in place (UpdateCameraPro)."),
    // Screen space
    function<any_thread_gated<GetScreenToWorldRay>>("get_screen_to_world_ray", "position, camera",
                                         "The ray from the camera through a point of the screen (GetScreenToWorldRay)."),
    function<GetScreenToWorldRayEx>("get_screen_to_world_ray_ex", "position, camera, width, height",
                                    "The ray through a point of a viewport of the given size (GetScreenToWorldRayEx)."),
    function<any_thread_gated<GetWorldToScreen>>("get_world_to_screen", "position, camera",
                                      "Where a 3D point appears on the screen (GetWorldToScreen)."),
    function<GetWorldToScreenEx>("get_world_to_screen_ex", "position, camera, width, height",
                                 "Where a 3D point appears in a viewport of the given size (GetWorldToScreenEx)."),
    function<GetWorldToScreen2D>("get_world_to_screen_2d", "position, camera",
                                 "Where a 2D world point appears on the screen (GetWorldToScreen2D)."),
    function<GetScreenToWorld2D>("get_screen_to_world_2d", "position, camera",
                                 "The 2D world point under a point of the screen (GetScreenToWorld2D)."),
    function<GetCameraMatrix>("get_camera_matrix", "camera", "The camera's view matrix (GetCameraMatrix)."),
    function<GetCameraMatrix2D>("get_camera_matrix_2d", "camera", "The 2D camera's transform (GetCameraMatrix2D)."),
};

// Camera, vector and matrix parameters and results need their types.
bool cam_exec(PyObject*) {
    return import_vector2() && import_vector3() && import_camera2d() && import_camera3d() && import_ray() &&
           import_matrix();
}

const ModuleDef cam_module = {
    .short_name = "camera",
    .full_name = "pelkin.camera.camera",
    .source_file = __FILE__,
    .builtins = {},
    .exec = cam_exec,
    .functions = cam_functions,
};

}  // namespace
}  // namespace pelkin

PyMODINIT_FUNC PyInit_camera() { return pelkin::module_init(pelkin::cam_module); }
