"""Vector4 and Quaternion: four single-precision floats in raylib's Vector4 record."""
from collections.abc import Iterator, Sequence
from typing import Any, ClassVar, Self, SupportsFloat, SupportsIndex, TypeAlias, final, overload

from typing_extensions import disjoint_base

from pelkin.matrix.matrix import Matrix, _MatrixLike
from pelkin.vector3.vector3 import Vector3

_Float: TypeAlias = SupportsFloat | SupportsIndex
_Vector3Like: TypeAlias = Vector3 | Sequence[_Float]
_Vector4Like: TypeAlias = Vector4 | Sequence[_Float]

@disjoint_base
class Vector4:
    """A vector of four single-precision floats (raylib's Vector4)."""
    @overload
    def __new__(cls, x: _Float = 0.0, y: _Float = 0.0, z: _Float = 0.0, w: _Float = 0.0) -> Self: ...
    @overload
    def __new__(cls, x: _Vector4Like) -> Self: ...
    @property
    def x(self) -> float:
        """The x component."""
    @x.setter
    def x(self, value: _Float) -> None: ...
    @property
    def y(self) -> float:
        """The y component."""
    @y.setter
    def y(self, value: _Float) -> None: ...
    @property
    def z(self) -> float:
        """The z component."""
    @z.setter
    def z(self, value: _Float) -> None: ...
    @property
    def w(self) -> float:
        """The w component (a quaternion's real part)."""
    @w.setter
    def w(self, value: _Float) -> None: ...
    @property
    def length(self) -> float:
        """The length (Vector4Length)."""
    @property
    def length_sqr(self) -> float:
        """The squared length (Vector4LengthSqr)."""
    @staticmethod
    def zero() -> Vector4:
        """Vector4(0, 0, 0, 0) (Vector4Zero)."""
    @staticmethod
    def one() -> Vector4:
        """Vector4(1, 1, 1, 1) (Vector4One)."""
    def dot(self, other: _Vector4Like) -> float:
        """The dot product (Vector4DotProduct)."""
    def distance(self, other: _Vector4Like) -> float:
        """The distance to another vector (Vector4Distance)."""
    def distance_sqr(self, other: _Vector4Like) -> float:
        """The squared distance to another vector (Vector4DistanceSqr)."""
    def normalize(self) -> Vector4:
        """This vector scaled to length 1 (Vector4Normalize)."""
    def invert(self) -> Vector4:
        """1 / each component (Vector4Invert)."""
    def min(self, other: _Vector4Like) -> Vector4:
        """The smaller of each pair of components (Vector4Min)."""
    def max(self, other: _Vector4Like) -> Vector4:
        """The larger of each pair of components (Vector4Max)."""
    def lerp(self, other: _Vector4Like, amount: _Float) -> Vector4:
        """Linear interpolation towards another vector (Vector4Lerp)."""
    def move_towards(self, target: _Vector4Like, max_distance: _Float) -> Vector4:
        """A step of at most max_distance towards target (Vector4MoveTowards)."""
    def equals(self, other: _Vector4Like) -> bool:
        """Whether the vectors are almost equal, with raymath's tolerance (Vector4Equals)."""
    def __add__(self, other: Vector4 | float, /) -> Vector4: ...
    def __radd__(self, other: float, /) -> Vector4: ...
    def __sub__(self, other: Vector4 | float, /) -> Vector4: ...
    def __mul__(self, other: Vector4 | float, /) -> Vector4: ...
    def __rmul__(self, other: float, /) -> Vector4: ...
    def __truediv__(self, other: Vector4 | float, /) -> Vector4: ...
    def __neg__(self) -> Vector4: ...
    def __len__(self) -> int: ...
    def __getitem__(self, index: int, /) -> float: ...
    def __setitem__(self, index: int, value: _Float, /) -> None: ...
    def __delitem__(self, index: int, /) -> None: ...
    def __iter__(self) -> Iterator[float]: ...
    def __eq__(self, other: object, /) -> bool: ...
    def __ne__(self, other: object, /) -> bool: ...
    __hash__: ClassVar[None]  # type: ignore[assignment]
    def __reduce__(self) -> tuple[Any, ...]: ...
    def __copy__(self) -> Vector4: ...
    def __deepcopy__(self, memo: object) -> Vector4: ...

@final
class Quaternion(Vector4):
    """A rotation as a unit quaternion (raylib's Quaternion, a Vector4)."""
    @overload
    def __new__(cls, x: _Float = 0.0, y: _Float = 0.0, z: _Float = 0.0, w: _Float = 1.0) -> Self: ...
    @overload
    def __new__(cls, x: _Vector4Like) -> Self: ...
    @property
    def length(self) -> float:
        """The length (QuaternionLength)."""
    @staticmethod
    def identity() -> Quaternion:
        """The rotation that changes nothing (QuaternionIdentity)."""
    @staticmethod
    def from_axis_angle(axis: _Vector3Like, angle: _Float) -> Quaternion:
        """The rotation by angle radians about axis (QuaternionFromAxisAngle)."""
    @staticmethod
    def from_euler(pitch: _Float, yaw: _Float, roll: _Float) -> Quaternion:
        """The rotation by Euler angles in radians (QuaternionFromEuler)."""
    @staticmethod
    def from_matrix(mat: _MatrixLike) -> Quaternion:
        """The rotation part of a matrix (QuaternionFromMatrix)."""
    @staticmethod
    def from_vector3_to_vector3(from_: _Vector3Like, to: _Vector3Like) -> Quaternion:
        """The rotation turning one direction into another (QuaternionFromVector3ToVector3)."""
    def normalize(self) -> Quaternion:
        """This quaternion scaled to length 1 (QuaternionNormalize)."""
    def invert(self) -> Quaternion:
        """The inverse rotation (QuaternionInvert)."""
    def multiply(self, other: _Vector4Like) -> Quaternion:
        """The Hamilton product, as `self * other` (QuaternionMultiply)."""
    def lerp(self, other: _Vector4Like, amount: _Float) -> Quaternion:
        """Linear interpolation (QuaternionLerp)."""
    def nlerp(self, other: _Vector4Like, amount: _Float) -> Quaternion:
        """Normalised linear interpolation (QuaternionNlerp)."""
    def slerp(self, other: _Vector4Like, amount: _Float) -> Quaternion:
        """Spherical linear interpolation (QuaternionSlerp)."""
    def cubic_hermite_spline(self, out_tangent1: _Vector4Like, q2: _Vector4Like, in_tangent2: _Vector4Like,
                             t: _Float) -> Quaternion:
        """Cubic Hermite interpolation towards q2 (QuaternionCubicHermiteSpline)."""
    def transform(self, mat: _MatrixLike) -> Quaternion:
        """This quaternion transformed by a matrix (QuaternionTransform)."""
    def rotate(self, v: _Vector3Like) -> Vector3:
        """A vector rotated by this quaternion, as `self * v` (Vector3RotateByQuaternion)."""
    def to_matrix(self) -> Matrix:
        """The rotation as a matrix (QuaternionToMatrix)."""
    def to_axis_angle(self) -> tuple[Vector3, float]:
        """The rotation's axis and angle in radians (QuaternionToAxisAngle)."""
    def to_euler(self) -> Vector3:
        """The rotation's Euler angles in radians: (pitch, yaw, roll) (QuaternionToEuler)."""
    def equals(self, other: _Vector4Like) -> bool:
        """Whether the rotations are almost equal, with raymath's tolerance (QuaternionEquals)."""
    def __add__(self, other: Vector4 | float, /) -> Quaternion: ...
    def __radd__(self, other: float, /) -> Quaternion: ...
    def __sub__(self, other: Vector4 | float, /) -> Quaternion: ...
    @overload  # type: ignore[override]
    def __mul__(self, other: Vector4 | float, /) -> Quaternion: ...
    @overload
    def __mul__(self, other: Vector3, /) -> Vector3: ...
    def __rmul__(self, other: float, /) -> Quaternion: ...
    def __truediv__(self, other: Vector4 | float, /) -> Quaternion: ...
    def __neg__(self) -> Quaternion: ...
    def __copy__(self) -> Quaternion: ...
    def __deepcopy__(self, memo: object) -> Quaternion: ...
