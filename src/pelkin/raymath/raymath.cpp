// raymath's Vector3 functions as module functions under their raylib names in snake_case
// (Vector3Lerp -> vector3_lerp): each body is raymath's own inline function, so results
// are bit for bit those of C. Vector3's own operators and methods keep their specified
// behaviour; these are the raymath spellings and the operations Vector3 does not have.
// The Vector2 functions here are the ones Vector2's operators and methods do not spell.
#include "_frame/frame.hpp"
#include "matrix/matrix.hpp"
#include "vector2/record.hpp"
#include "vector3/record.hpp"
#include "vector4/vector4.hpp"
#include <raymath.h>

namespace pelkin {
namespace {

// Vector2Equals returns an int, 1 when every component pair matches within raymath's tolerance and
// 0 otherwise. Comparing with 0 turns that into a bool, so vector2_equals gives Python True or
// False rather than an integer.
bool rm_vector2_equals(Vector2 p, Vector2 q) { return Vector2Equals(p, q) != 0; }
// The same holds for Vector3Equals. All three component pairs must fall within the tolerance, so
// (1, 2, 3) and (1, 2, 3.5) compare unequal even though x and y match.
bool rm_vector3_equals(Vector3 p, Vector3 q) { return Vector3Equals(p, q) != 0; }

// Both vectors come back: v1 normalised, v2 made orthogonal to it and normalised.
PyObject* rm_vector3_ortho_normalize(Vector3 v1, Vector3 v2) {
    // v1 and v2 are by-value parameters, so Vector3OrthoNormalize writes its results into these
    // local copies and not into the caller's objects. Both are returned because the C function
    // changes v1 as well as v2.
    Vector3OrthoNormalize(&v1, &v2);
    // Both converted vectors go into one tuple, (v1, v2). Example: with v1 = (2, 0, 0) and v2 =
    // (1, 1, 0), v1 becomes (1, 0, 0). Their cross product is (0, 0, 1), and crossing that with v1
    // gives v2 = (0, 1, 0).
    return tuple_of(steal(ToPython<Vector3>::convert(v1)), steal(ToPython<Vector3>::convert(v2)));
}

// Each entry binds a C function given as a template argument, followed by its Python name, the
// parameter list shown in its signature and its docstring. All but the three wrappers above bind
// raymath's functions directly; those three exist because their C forms return int or write
// through pointers. Example: vector2_move_towards((0, 0), (3, 4), 2) finds distance 5, which is
// greater than 2, and steps 2 along the direction, giving (1.2, 1.6). With a max_distance of 5 or
// more it returns target itself. vector2_cross_product((1, 2), (3, 4)) is 1*4 - 2*3 = -2.
constexpr FunctionDef rm_functions[] = {
    function<Vector2One>("vector2_one", "", "Vector2(1, 1) (Vector2One)."),
    function<Vector2AddValue>("vector2_add_value", "v, add", "add added to each component (Vector2AddValue)."),
    function<Vector2SubtractValue>("vector2_subtract_value", "v, sub", "sub subtracted from each component (Vector2SubtractValue)."),
    function<Vector2LengthSqr>("vector2_length_sqr", "v", "The squared length (Vector2LengthSqr)."),
    function<Vector2CrossProduct>("vector2_cross_product", "v1, v2", "The z of the 3D cross product, v1.x * v2.y - v1.y * v2.x (Vector2CrossProduct)."),
    function<Vector2LineAngle>("vector2_line_angle", "start, end", "The angle of the line from start to end, in radians (Vector2LineAngle)."),
    function<Vector2Transform>("vector2_transform", "v, mat", "v transformed by a matrix, z taken as 0 (Vector2Transform)."),
    function<Vector2Reflect>("vector2_reflect", "v, normal", "v reflected about a surface normal (Vector2Reflect)."),
    function<Vector2Min>("vector2_min", "v1, v2", "The smaller of each pair of components (Vector2Min)."),
    function<Vector2Max>("vector2_max", "v1, v2", "The larger of each pair of components (Vector2Max)."),
    function<Vector2MoveTowards>("vector2_move_towards", "v, target, max_distance", "A step of at most max_distance towards target (Vector2MoveTowards)."),
    function<Vector2Invert>("vector2_invert", "v", "1 / each component (Vector2Invert)."),
    function<Vector2Clamp>("vector2_clamp", "v, min, max", "Each component clamped between min's and max's (Vector2Clamp)."),
    function<Vector2ClampValue>("vector2_clamp_value", "v, min, max", "v with its length clamped between min and max (Vector2ClampValue)."),
    function<rm_vector2_equals>("vector2_equals", "p, q",
                                "Whether the vectors are almost equal, with raymath's tolerance (Vector2Equals)."),
    function<Vector2Refract>("vector2_refract", "v, n, r", "v refracted at a surface of normal n with ratio r (Vector2Refract)."),
    function<Vector3Zero>("vector3_zero", "", "Vector3(0, 0, 0) (Vector3Zero)."),
    function<Vector3One>("vector3_one", "", "Vector3(1, 1, 1) (Vector3One)."),
    function<Vector3Add>("vector3_add", "v1, v2", "v1 + v2 (Vector3Add)."),
    function<Vector3AddValue>("vector3_add_value", "v, add", "add added to each component (Vector3AddValue)."),
    function<Vector3Subtract>("vector3_subtract", "v1, v2", "v1 - v2 (Vector3Subtract)."),
    function<Vector3SubtractValue>("vector3_subtract_value", "v, sub", "sub subtracted from each component (Vector3SubtractValue)."),
    function<Vector3Scale>("vector3_scale", "v, scalar", "Each component times scalar (Vector3Scale)."),
    function<Vector3Multiply>("vector3_multiply", "v1, v2", "The component-wise product (Vector3Multiply)."),
    function<Vector3CrossProduct>("vector3_cross_product", "v1, v2", "The cross product (Vector3CrossProduct)."),
    function<Vector3Perpendicular>("vector3_perpendicular", "v", "A vector perpendicular to v (Vector3Perpendicular)."),
    function<Vector3Length>("vector3_length", "v", "The length (Vector3Length)."),
    function<Vector3LengthSqr>("vector3_length_sqr", "v", "The squared length (Vector3LengthSqr)."),
    function<Vector3DotProduct>("vector3_dot_product", "v1, v2", "The dot product (Vector3DotProduct)."),
    function<Vector3Distance>("vector3_distance", "v1, v2", "The distance between two points (Vector3Distance)."),
    function<Vector3DistanceSqr>("vector3_distance_sqr", "v1, v2", "The squared distance between two points (Vector3DistanceSqr)."),
    function<Vector3Angle>("vector3_angle", "v1, v2", "The angle between two vectors, in radians (Vector3Angle)."),
    function<Vector3Negate>("vector3_negate", "v", "-v (Vector3Negate)."),
    function<Vector3Divide>("vector3_divide", "v1, v2", "The component-wise quotient (Vector3Divide)."),
    function<Vector3Normalize>("vector3_normalize", "v", "v scaled to length 1 (Vector3Normalize)."),
    function<Vector3Project>("vector3_project", "v1, v2", "The projection of v1 on v2 (Vector3Project)."),
    function<Vector3Reject>("vector3_reject", "v1, v2", "The rejection of v1 from v2 (Vector3Reject)."),
    function<Vector3Transform>("vector3_transform", "v, mat", "v transformed by a matrix (Vector3Transform)."),
    function<Vector3RotateByQuaternion>("vector3_rotate_by_quaternion", "v, q", "v rotated by a quaternion (Vector3RotateByQuaternion)."),
    function<Vector3RotateByAxisAngle>("vector3_rotate_by_axis_angle", "v, axis, angle", "v rotated by angle radians about axis (Vector3RotateByAxisAngle)."),
    function<Vector3MoveTowards>("vector3_move_towards", "v, target, max_distance", "A step of at most max_distance towards target (Vector3MoveTowards)."),
    function<Vector3Lerp>("vector3_lerp", "v1, v2, amount", "Linear interpolation (Vector3Lerp)."),
    function<Vector3CubicHermite>("vector3_cubic_hermite", "v1, tangent1, v2, tangent2, amount", "Cubic Hermite interpolation (Vector3CubicHermite)."),
    function<Vector3Reflect>("vector3_reflect", "v, normal", "v reflected about a surface normal (Vector3Reflect)."),
    function<Vector3Min>("vector3_min", "v1, v2", "The smaller of each pair of components (Vector3Min)."),
    function<Vector3Max>("vector3_max", "v1, v2", "The larger of each pair of components (Vector3Max)."),
    function<Vector3Barycenter>("vector3_barycenter", "p, a, b, c", "The barycentric coordinates of p in the triangle abc (Vector3Barycenter)."),
    function<Vector3Unproject>("vector3_unproject", "source, projection, view", "A point in normalised device coordinates back in world space (Vector3Unproject)."),
    function<Vector3Invert>("vector3_invert", "v", "1 / each component (Vector3Invert)."),
    function<Vector3Clamp>("vector3_clamp", "v, min, max", "Each component clamped between min's and max's (Vector3Clamp)."),
    function<Vector3ClampValue>("vector3_clamp_value", "v, min, max", "v with its length clamped between min and max (Vector3ClampValue)."),
    function<Vector3Refract>("vector3_refract", "v, n, r", "v refracted at a surface of normal n with ratio r (Vector3Refract)."),
    function<rm_vector3_equals>("vector3_equals", "p, q",
                                "Whether the vectors are almost equal, with raymath's tolerance (Vector3Equals)."),
    function<rm_vector3_ortho_normalize>("vector3_ortho_normalize", "v1, v2",
                                         "v1 normalised and v2 made orthonormal to it (Vector3OrthoNormalize)."),
};

// Matrix and Quaternion parameters read their objects directly once the types are known.
bool rm_exec(PyObject*) { return import_vector2() && import_vector3() && import_vector4() && import_matrix(); }

// type_name is left out because this module defines no type and only exposes rm_functions. The &&
// chain in rm_exec stops at the first import that fails and returns false, leaving the later types
// unimported.
const ModuleDef rm_module = {
    .short_name = "raymath",
    .full_name = "pelkin.raymath.raymath",
    .source_file = __FILE__,
    .builtins = {},
    .exec = rm_exec,
    .functions = rm_functions,
};

}  // namespace
}  // namespace pelkin

// CPython finds this entry point by the module's last name component, so it must be PyInit_
// followed by raymath, matching short_name.
PyMODINIT_FUNC PyInit_raymath() { return pelkin::module_init(pelkin::rm_module); }
