"""raymath's Vector3 functions under their raylib names in snake_case, computed by raymath itself."""
from collections.abc import Sequence
from typing import SupportsFloat, SupportsIndex, TypeAlias

from pelkin.matrix.matrix import Matrix
from pelkin.vector3.vector3 import Vector3
from pelkin.vector4.vector4 import Vector4

_Float: TypeAlias = SupportsFloat | SupportsIndex
_V3: TypeAlias = Vector3 | Sequence[_Float]
_Q: TypeAlias = Vector4 | Sequence[_Float]
_MatrixLike: TypeAlias = Matrix | Sequence[_Float]

def vector3_zero() -> Vector3:
    """Vector3(0, 0, 0) (Vector3Zero)."""
def vector3_one() -> Vector3:
    """Vector3(1, 1, 1) (Vector3One)."""
def vector3_add(v1: _V3, v2: _V3) -> Vector3:
    """v1 + v2 (Vector3Add)."""
def vector3_add_value(v: _V3, add: _Float) -> Vector3:
    """add added to each component (Vector3AddValue)."""
def vector3_subtract(v1: _V3, v2: _V3) -> Vector3:
    """v1 - v2 (Vector3Subtract)."""
def vector3_subtract_value(v: _V3, sub: _Float) -> Vector3:
    """sub subtracted from each component (Vector3SubtractValue)."""
def vector3_scale(v: _V3, scalar: _Float) -> Vector3:
    """Each component times scalar (Vector3Scale)."""
def vector3_multiply(v1: _V3, v2: _V3) -> Vector3:
    """The component-wise product (Vector3Multiply)."""
def vector3_cross_product(v1: _V3, v2: _V3) -> Vector3:
    """The cross product (Vector3CrossProduct)."""
def vector3_perpendicular(v: _V3) -> Vector3:
    """A vector perpendicular to v (Vector3Perpendicular)."""
def vector3_length(v: _V3) -> float:
    """The length (Vector3Length)."""
def vector3_length_sqr(v: _V3) -> float:
    """The squared length (Vector3LengthSqr)."""
def vector3_dot_product(v1: _V3, v2: _V3) -> float:
    """The dot product (Vector3DotProduct)."""
def vector3_distance(v1: _V3, v2: _V3) -> float:
    """The distance between two points (Vector3Distance)."""
def vector3_distance_sqr(v1: _V3, v2: _V3) -> float:
    """The squared distance between two points (Vector3DistanceSqr)."""
def vector3_angle(v1: _V3, v2: _V3) -> float:
    """The angle between two vectors, in radians (Vector3Angle)."""
def vector3_negate(v: _V3) -> Vector3:
    """-v (Vector3Negate)."""
def vector3_divide(v1: _V3, v2: _V3) -> Vector3:
    """The component-wise quotient (Vector3Divide)."""
def vector3_normalize(v: _V3) -> Vector3:
    """v scaled to length 1 (Vector3Normalize)."""
def vector3_project(v1: _V3, v2: _V3) -> Vector3:
    """The projection of v1 on v2 (Vector3Project)."""
def vector3_reject(v1: _V3, v2: _V3) -> Vector3:
    """The rejection of v1 from v2 (Vector3Reject)."""
def vector3_transform(v: _V3, mat: _MatrixLike) -> Vector3:
    """v transformed by a matrix (Vector3Transform)."""
def vector3_rotate_by_quaternion(v: _V3, q: _Q) -> Vector3:
    """v rotated by a quaternion (Vector3RotateByQuaternion)."""
def vector3_rotate_by_axis_angle(v: _V3, axis: _V3, angle: _Float) -> Vector3:
    """v rotated by angle radians about axis (Vector3RotateByAxisAngle)."""
def vector3_move_towards(v: _V3, target: _V3, max_distance: _Float) -> Vector3:
    """A step of at most max_distance towards target (Vector3MoveTowards)."""
def vector3_lerp(v1: _V3, v2: _V3, amount: _Float) -> Vector3:
    """Linear interpolation (Vector3Lerp)."""
def vector3_cubic_hermite(v1: _V3, tangent1: _V3, v2: _V3, tangent2: _V3, amount: _Float) -> Vector3:
    """Cubic Hermite interpolation (Vector3CubicHermite)."""
def vector3_reflect(v: _V3, normal: _V3) -> Vector3:
    """v reflected about a surface normal (Vector3Reflect)."""
def vector3_min(v1: _V3, v2: _V3) -> Vector3:
    """The smaller of each pair of components (Vector3Min)."""
def vector3_max(v1: _V3, v2: _V3) -> Vector3:
    """The larger of each pair of components (Vector3Max)."""
def vector3_barycenter(p: _V3, a: _V3, b: _V3, c: _V3) -> Vector3:
    """The barycentric coordinates of p in the triangle abc (Vector3Barycenter)."""
def vector3_unproject(source: _V3, projection: _MatrixLike, view: _MatrixLike) -> Vector3:
    """A point in normalised device coordinates back in world space (Vector3Unproject)."""
def vector3_invert(v: _V3) -> Vector3:
    """1 / each component (Vector3Invert)."""
def vector3_clamp(v: _V3, min: _V3, max: _V3) -> Vector3:
    """Each component clamped between min's and max's (Vector3Clamp)."""
def vector3_clamp_value(v: _V3, min: _Float, max: _Float) -> Vector3:
    """v with its length clamped between min and max (Vector3ClampValue)."""
def vector3_refract(v: _V3, n: _V3, r: _Float) -> Vector3:
    """v refracted at a surface of normal n with ratio r (Vector3Refract)."""
def vector3_equals(p: _V3, q: _V3) -> bool:
    """Whether the vectors are almost equal, with raymath's tolerance (Vector3Equals)."""
def vector3_ortho_normalize(v1: _V3, v2: _V3) -> tuple[Vector3, Vector3]:
    """v1 normalised and v2 made orthonormal to it (Vector3OrthoNormalize)."""
