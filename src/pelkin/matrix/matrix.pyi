"""Matrix: raylib's 4x4 single-precision Matrix record with raymath's arithmetic."""
from collections.abc import Iterator, Sequence
from typing import Any, ClassVar, Self, SupportsFloat, SupportsIndex, TypeAlias, final, overload

from pelkin.vector3.vector3 import Vector3
from pelkin.vector4.vector4 import Quaternion, Vector4

_Float: TypeAlias = SupportsFloat | SupportsIndex
_Vector3Like: TypeAlias = Vector3 | Sequence[_Float]
_MatrixLike: TypeAlias = Matrix | Sequence[_Float]

@final
class Matrix:
    """A 4x4 single-precision matrix (raylib's Matrix); Matrix() is the identity."""
    @overload
    def __new__(cls, m0: _Float = 1.0, m1: _Float = 0.0, m2: _Float = 0.0, m3: _Float = 0.0,
                 m4: _Float = 0.0, m5: _Float = 1.0, m6: _Float = 0.0, m7: _Float = 0.0,
                 m8: _Float = 0.0, m9: _Float = 0.0, m10: _Float = 1.0, m11: _Float = 0.0,
                 m12: _Float = 0.0, m13: _Float = 0.0, m14: _Float = 0.0, m15: _Float = 1.0) -> Self: ...
    @overload
    def __new__(cls, m0: _MatrixLike) -> Self: ...
    @property
    def m0(self) -> float:
        """Row 0, column 0."""
    @m0.setter
    def m0(self, value: _Float) -> None: ...
    @property
    def m1(self) -> float:
        """Row 1, column 0."""
    @m1.setter
    def m1(self, value: _Float) -> None: ...
    @property
    def m2(self) -> float:
        """Row 2, column 0."""
    @m2.setter
    def m2(self, value: _Float) -> None: ...
    @property
    def m3(self) -> float:
        """Row 3, column 0."""
    @m3.setter
    def m3(self, value: _Float) -> None: ...
    @property
    def m4(self) -> float:
        """Row 0, column 1."""
    @m4.setter
    def m4(self, value: _Float) -> None: ...
    @property
    def m5(self) -> float:
        """Row 1, column 1."""
    @m5.setter
    def m5(self, value: _Float) -> None: ...
    @property
    def m6(self) -> float:
        """Row 2, column 1."""
    @m6.setter
    def m6(self, value: _Float) -> None: ...
    @property
    def m7(self) -> float:
        """Row 3, column 1."""
    @m7.setter
    def m7(self, value: _Float) -> None: ...
    @property
    def m8(self) -> float:
        """Row 0, column 2."""
    @m8.setter
    def m8(self, value: _Float) -> None: ...
    @property
    def m9(self) -> float:
        """Row 1, column 2."""
    @m9.setter
    def m9(self, value: _Float) -> None: ...
    @property
    def m10(self) -> float:
        """Row 2, column 2."""
    @m10.setter
    def m10(self, value: _Float) -> None: ...
    @property
    def m11(self) -> float:
        """Row 3, column 2."""
    @m11.setter
    def m11(self, value: _Float) -> None: ...
    @property
    def m12(self) -> float:
        """Row 0, column 3."""
    @m12.setter
    def m12(self, value: _Float) -> None: ...
    @property
    def m13(self) -> float:
        """Row 1, column 3."""
    @m13.setter
    def m13(self, value: _Float) -> None: ...
    @property
    def m14(self) -> float:
        """Row 2, column 3."""
    @m14.setter
    def m14(self, value: _Float) -> None: ...
    @property
    def m15(self) -> float:
        """Row 3, column 3."""
    @m15.setter
    def m15(self, value: _Float) -> None: ...
    @staticmethod
    def identity() -> Matrix:
        """The identity matrix (MatrixIdentity)."""
    @staticmethod
    def translate(x: _Float, y: _Float, z: _Float) -> Matrix:
        """A translation (MatrixTranslate)."""
    @staticmethod
    def rotate(axis: _Vector3Like, angle: _Float) -> Matrix:
        """A rotation by angle radians about axis (MatrixRotate)."""
    @staticmethod
    def rotate_x(angle: _Float) -> Matrix:
        """A rotation about the x axis, in radians (MatrixRotateX)."""
    @staticmethod
    def rotate_y(angle: _Float) -> Matrix:
        """A rotation about the y axis, in radians (MatrixRotateY)."""
    @staticmethod
    def rotate_z(angle: _Float) -> Matrix:
        """A rotation about the z axis, in radians (MatrixRotateZ)."""
    @staticmethod
    def rotate_xyz(angle: _Vector3Like) -> Matrix:
        """Rotations about x, then y, then z, in radians (MatrixRotateXYZ)."""
    @staticmethod
    def rotate_zyx(angle: _Vector3Like) -> Matrix:
        """Rotations about z, then y, then x, in radians (MatrixRotateZYX)."""
    @staticmethod
    def scale(x: _Float, y: _Float, z: _Float) -> Matrix:
        """A scaling (MatrixScale)."""
    @staticmethod
    def frustum(left: float, right: float, bottom: float, top: float, near_plane: float,
                far_plane: float) -> Matrix:
        """A perspective projection by its frustum (MatrixFrustum)."""
    @staticmethod
    def perspective(fovy: float, aspect: float, near_plane: float, far_plane: float) -> Matrix:
        """A perspective projection; fovy in radians (MatrixPerspective)."""
    @staticmethod
    def ortho(left: float, right: float, bottom: float, top: float, near_plane: float, far_plane: float) -> Matrix:
        """An orthographic projection (MatrixOrtho)."""
    @staticmethod
    def look_at(eye: _Vector3Like, target: _Vector3Like, up: _Vector3Like) -> Matrix:
        """A view matrix looking from eye at target (MatrixLookAt)."""
    @staticmethod
    def compose(translation: _Vector3Like, rotation: Vector4 | Sequence[_Float], scale: _Vector3Like) -> Matrix:
        """Scale, then rotation, then translation as one matrix (MatrixCompose)."""
    @staticmethod
    def unproject(source: _Vector3Like, projection: _MatrixLike, view: _MatrixLike) -> Vector3:
        """A point in normalised device coordinates back in world space (Vector3Unproject)."""
    def transpose(self) -> Matrix:
        """The transposed matrix (MatrixTranspose)."""
    def invert(self) -> Matrix:
        """The inverse matrix (MatrixInvert)."""
    def determinant(self) -> float:
        """The determinant (MatrixDeterminant)."""
    def trace(self) -> float:
        """The sum of the diagonal (MatrixTrace)."""
    def multiply(self, other: _MatrixLike) -> Matrix:
        """The product, as `self @ other` (MatrixMultiply)."""
    def transform(self, v: _Vector3Like) -> Vector3:
        """A point transformed by this matrix, as `self @ v` (Vector3Transform)."""
    def decompose(self) -> tuple[Vector3, Quaternion, Vector3]:
        """The translation, rotation and scale (MatrixDecompose)."""
    @overload
    def __matmul__(self, other: Matrix, /) -> Matrix: ...
    @overload
    def __matmul__(self, other: Vector3, /) -> Vector3: ...
    @overload
    def __mul__(self, other: Matrix | float, /) -> Matrix: ...
    @overload
    def __mul__(self, other: Vector3, /) -> Vector3: ...
    def __rmul__(self, other: float, /) -> Matrix: ...
    def __add__(self, other: Matrix, /) -> Matrix: ...
    def __sub__(self, other: Matrix, /) -> Matrix: ...
    def __len__(self) -> int: ...
    def __getitem__(self, index: int | tuple[int, int], /) -> float: ...
    def __setitem__(self, index: int | tuple[int, int], value: _Float, /) -> None: ...
    def __delitem__(self, index: int | tuple[int, int], /) -> None: ...
    def __iter__(self) -> Iterator[float]: ...
    def __eq__(self, other: object, /) -> bool: ...
    def __ne__(self, other: object, /) -> bool: ...
    __hash__: ClassVar[None]  # type: ignore[assignment]
    def __reduce__(self) -> tuple[Any, ...]: ...
    def __copy__(self) -> Matrix: ...
    def __deepcopy__(self, memo: object) -> Matrix: ...
