"""Camera3D (also Camera): raylib's Camera3D record."""
from collections.abc import Sequence
from typing import Any, ClassVar, Self, SupportsFloat, SupportsIndex, SupportsInt, TypeAlias, final

from pelkin.vector3.vector3 import Vector3

_Float: TypeAlias = SupportsFloat | SupportsIndex
_Vector3Like: TypeAlias = Vector3 | Sequence[_Float]

@final
class Camera3D:
    """A 3D camera: position, target, up, fovy and projection (raylib's Camera3D)."""
    def __new__(cls, position: _Vector3Like = (0.0, 0.0, 0.0), target: _Vector3Like = (0.0, 0.0, 0.0),
                 up: _Vector3Like = (0.0, 1.0, 0.0), fovy: _Float = 45.0, projection: SupportsInt = 0) -> Self: ...
    @property
    def position(self) -> Vector3:
        """Where the camera is."""
    @position.setter
    def position(self, value: _Vector3Like) -> None: ...
    @property
    def target(self) -> Vector3:
        """The point the camera looks at."""
    @target.setter
    def target(self, value: _Vector3Like) -> None: ...
    @property
    def up(self) -> Vector3:
        """Which way is up for the camera."""
    @up.setter
    def up(self, value: _Vector3Like) -> None: ...
    @property
    def fovy(self) -> float:
        """The vertical field of view in degrees (perspective), or the view's height (orthographic)."""
    @fovy.setter
    def fovy(self, value: _Float) -> None: ...
    @property
    def projection(self) -> int:
        """CAMERA_PERSPECTIVE (0) or CAMERA_ORTHOGRAPHIC (1)."""
    @projection.setter
    def projection(self, value: SupportsInt) -> None: ...
    def __eq__(self, other: object, /) -> bool: ...
    def __ne__(self, other: object, /) -> bool: ...
    __hash__: ClassVar[None]  # type: ignore[assignment]
    def __reduce__(self) -> tuple[Any, ...]: ...
    def __copy__(self) -> Camera3D: ...
    def __deepcopy__(self, memo: object) -> Camera3D: ...

Camera = Camera3D
