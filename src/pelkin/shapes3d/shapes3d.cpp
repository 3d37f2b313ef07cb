// shapes3d: raylib's basic 3D shape drawing and 3D collision functions. Drawing needs the
// window; the counts of sides, slices and rings that would keep raylib drawing for
// minutes are refused before raylib sees them. The collision functions are arithmetic.
#include "_frame/frame.hpp"
#include "bounding_box/bounding_box.hpp"
#include "color/color.hpp"
#include "ray/ray.hpp"
#include "ray_collision/ray_collision.hpp"
#include "vector2/record.hpp"
#include "vector3/record.hpp"
#include "window/window.hpp"
#include <algorithm>

namespace pelkin {
namespace {

// raylib draws a step per side, slice or ring; a sphere or capsule draws a face per
// ring and slice. Within these, one call draws in well under a second.
constexpr int max_steps = 1 << 16;
// Bounds the product check_faces computes. For example, 1024 rings by 1024 slices gives exactly
// 1048576 faces and passes, while one more slice is refused. The type is long long so it compares
// with that product without conversion.
constexpr long long max_faces = 1 << 20;

// A number of sides, slices or rings. Counts below raylib's least draw its least (or
// nothing), as in C.
using StepCount = Bounded<int, INT_MIN, max_steps>;

using Points = RecordArray<::Vector3>;

// ---- size checks

// `faces` as raylib's loops count them: negative counts draw nothing.
Status check_faces(long long rings_steps, long long slices) {
    // Each factor is clamped at zero, so a negative ring or slice count gives zero faces and
    // passes, matching raylib drawing nothing for it. The product is taken in long long because
    // the largest allowed counts, 65538 by 65536, overflow int.
    long long faces = std::max(rings_steps, 0LL) * std::max(slices, 0LL);
    // A count equal to the bound is accepted. Larger ones leave the Python error set below and
    // return Status::error, so the caller draws nothing.
    if (faces <= max_faces) [[likely]] return Status::ok;
    // The face count and the bound are both long long, which is why the format uses %lld for each.
    PyErr_Format(PyExc_ValueError, "rings and slices make %lld faces, more than the %lld drawn in one call", faces,
                 max_faces);
    return Status::error;
}

// ---- drawing bodies that check their sizes

// DrawSphereEx draws rings + 1 bands of slices faces, DrawSphereWires rings + 2.
template <void (*Draw)(::Vector3, float, int, int, Color), int ExtraRings>
Status s3_sphere(::Vector3 center_pos, float radius, StepCount rings, StepCount slices, Color color) {
    // ExtraRings adds the bands raylib draws beyond the rings asked for. For example,
    // draw_sphere_wires with 1022 rings and 1024 slices counts (1022 + 2) × 1024 = 1048576 faces
    // and is allowed, but 1023 rings is refused. The sum is widened to long long to match
    // check_faces.
    if (check_faces(static_cast<long long>(rings.value) + ExtraRings, slices.value) == Status::error)
        return Status::error;
    // Reached only after the face check, so raylib never starts a draw the check refused. It gets
    // the caller's own counts, not the ones adjusted for counting.
    Draw(center_pos, radius, rings.value, slices.value, color);
    return Status::ok;
}

// Two caps of rings bands of slices faces each (slices at least 3).
template <void (*Draw)(::Vector3, ::Vector3, float, int, int, Color)>
Status s3_capsule(::Vector3 start_pos, ::Vector3 end_pos, float radius, StepCount slices, StepCount rings,
                  Color color) {
    // Each cap draws rings bands of slices faces, hence the doubled rings. Slices are counted as
    // at least 3, so slices of 1 with 10 rings counts 20 × 3 = 60 faces. Negative rings double to
    // a negative number, which check_faces counts as zero.
    if (check_faces(2LL * rings.value, std::max(slices.value, 3)) == Status::error) return Status::error;
    Draw(start_pos, end_pos, radius, slices.value, rings.value, color);
    return Status::ok;
}

// Cylinders draw one step per slice and no grid of faces, so the StepCount bound on slices is
// their only size check. This body therefore cannot fail and returns nothing.
template <void (*Draw)(::Vector3, float, float, float, int, Color)>
void s3_cylinder(::Vector3 position, float radius_top, float radius_bottom, float height, StepCount slices,
                 Color color) {
    Draw(position, radius_top, radius_bottom, height, slices.value, color);
}

// Like s3_cylinder, the sides count is bounded only by StepCount, because raylib draws one step
// per side.
template <void (*Draw)(::Vector3, ::Vector3, float, float, int, Color)>
void s3_cylinder_ex(::Vector3 start_pos, ::Vector3 end_pos, float start_radius, float end_radius, StepCount sides,
                    Color color) {
    Draw(start_pos, end_pos, start_radius, end_radius, sides.value, color);
}

// DrawGrid steps once per slice, so StepCount's upper bound is enough here. Negative counts go
// through unchanged, as they would in C.
void s3_draw_grid(StepCount slices, float spacing) { DrawGrid(slices.value, spacing); }

// The points arrive as one array argument, and raylib takes their data pointer and count
// separately.
void s3_draw_triangle_strip_3d(const Points& points, Color color) {
    DrawTriangleStrip3D(points.data, points.count, color);
}

// The drawing entries are wrapped in on_window so they need the window. The collision entries are
// bare raylib functions that run as plain arithmetic.
constexpr FunctionDef s3_functions[] = {
    // Drawing
    function<on_window<DrawLine3D>>("draw_line_3d", "start_pos, end_pos, color", "Draws a line in 3D (DrawLine3D)."),
    function<on_window<DrawPoint3D>>("draw_point_3d", "position, color", "Draws a point in 3D (DrawPoint3D)."),
    function<on_window<DrawCircle3D>>("draw_circle_3d", "center, radius, rotation_axis, rotation_angle, color",
                                      "Draws a circle in 3D, turned about an axis (DrawCircle3D)."),
    function<on_window<DrawTriangle3D>>("draw_triangle_3d", "v1, v2, v3, color",
                                        "Draws a filled triangle, corners counter-clockwise (DrawTriangle3D)."),
    function<on_window<s3_draw_triangle_strip_3d>>("draw_triangle_strip_3d", "points, color",
                                                   "Draws a strip of triangles through the points (DrawTriangleStrip3D)."),
    function<on_window<DrawCube>>("draw_cube", "position, width, height, length, color", "Draws a cube (DrawCube)."),
    function<on_window<DrawCubeV>>("draw_cube_v", "position, size, color", "Draws a cube of a Vector3 size (DrawCubeV)."),
    function<on_window<DrawCubeWires>>("draw_cube_wires", "position, width, height, length, color",
                                       "Draws a cube's edges (DrawCubeWires)."),
    function<on_window<DrawCubeWiresV>>("draw_cube_wires_v", "position, size, color",
                                        "Draws the edges of a cube of a Vector3 size (DrawCubeWiresV)."),
    function<on_window<DrawSphere>>("draw_sphere", "center_pos, radius, color", "Draws a sphere (DrawSphere)."),
    function<on_window<s3_sphere<DrawSphereEx, 1>>>("draw_sphere_ex", "center_pos, radius, rings, slices, color",
                                                    "Draws a sphere of the given rings and slices (DrawSphereEx)."),
    function<on_window<s3_sphere<DrawSphereWires, 2>>>("draw_sphere_wires", "center_pos, radius, rings, slices, color",
                                                       "Draws a sphere's edges (DrawSphereWires)."),
    function<on_window<s3_cylinder<DrawCylinder>>>("draw_cylinder",
                                                   "position, radius_top, radius_bottom, height, slices, color",
                                                   "Draws a cylinder or cone (DrawCylinder)."),
    function<on_window<s3_cylinder_ex<DrawCylinderEx>>>("draw_cylinder_ex",
                                                        "start_pos, end_pos, start_radius, end_radius, sides, color",
                                                        "Draws a cylinder from one point to another (DrawCylinderEx)."),
    function<on_window<s3_cylinder<DrawCylinderWires>>>("draw_cylinder_wires",
                                                        "position, radius_top, radius_bottom, height, slices, color",
                                                        "Draws a cylinder's or cone's edges (DrawCylinderWires)."),
    function<on_window<s3_cylinder_ex<DrawCylinderWiresEx>>>(
        "draw_cylinder_wires_ex", "start_pos, end_pos, start_radius, end_radius, sides, color",
        "Draws the edges of a cylinder from one point to another (DrawCylinderWiresEx)."),
    function<on_window<s3_capsule<DrawCapsule>>>("draw_capsule", "start_pos, end_pos, radius, slices, rings, color",
                                                 "Draws a capsule between two cap centres (DrawCapsule)."),
    function<on_window<s3_capsule<DrawCapsuleWires>>>("draw_capsule_wires",
                                                      "start_pos, end_pos, radius, slices, rings, color",
                                                      "Draws a capsule's edges (DrawCapsuleWires)."),
    function<on_window<DrawPlane>>("draw_plane", "center_pos, size, color", "Draws a plane in XZ (DrawPlane)."),
    function<on_window<DrawRay>>("draw_ray", "ray, color", "Draws a ray as a line (DrawRay)."),
    function<on_window<s3_draw_grid>>("draw_grid", "slices, spacing", "Draws a grid centred at the origin (DrawGrid)."),
    // Collisions
    function<CheckCollisionSpheres>("check_collision_spheres", "center1, radius1, center2, radius2",
                                    "Whether two spheres touch (CheckCollisionSpheres)."),
    function<CheckCollisionBoxes>("check_collision_boxes", "box1, box2",
                                  "Whether two bounding boxes touch (CheckCollisionBoxes)."),
    function<CheckCollisionBoxSphere>("check_collision_box_sphere", "box, center, radius",
                                      "Whether a bounding box and a sphere touch (CheckCollisionBoxSphere)."),
    function<GetRayCollisionSphere>("get_ray_collision_sphere", "ray, center, radius",
                                    "Where a ray hits a sphere (GetRayCollisionSphere)."),
    function<GetRayCollisionBox>("get_ray_collision_box", "ray, box", "Where a ray hits a bounding box (GetRayCollisionBox)."),
    function<GetRayCollisionTriangle>("get_ray_collision_triangle", "ray, p1, p2, p3",
                                      "Where a ray hits a triangle (GetRayCollisionTriangle)."),
    function<GetRayCollisionQuad>("get_ray_collision_quad", "ray, p1, p2, p3, p4",
                                  "Where a ray hits a quad (GetRayCollisionQuad)."),
};

// Record parameters and results need their types.
bool s3_exec(PyObject*) {
    // The && chain stops at the first import that fails and returns false, so the module fails to
    // execute rather than running without the record types its parameters and results convert
    // through.
    return import_vector2() && import_vector3() && import_ray() && import_ray_collision() && import_bounding_box();
}

// The exec hook s3_exec runs when the module executes, before any of s3_functions can be called.
const ModuleDef s3_module = {
    .short_name = "shapes3d",
    .full_name = "pelkin.shapes3d.shapes3d",
    .source_file = __FILE__,
    .builtins = {},
    .exec = s3_exec,
    .functions = s3_functions,
};

}  // namespace
}  // namespace pelkin

// This is the initialization symbol Python looks up for an extension module named shapes3d. It
// hands the shared module_init the definition above.
PyMODINIT_FUNC PyInit_shapes3d() { return pelkin::module_init(pelkin::s3_module); }
