"""Camera2D: raylib's Camera2D record."""
from collections.abc import Sequence
from typing import Any, ClassVar, Self, SupportsFloat, SupportsIndex, TypeAlias, final

from pelkin.vector2.vector2 import Vector2

_Float: TypeAlias = SupportsFloat | SupportsIndex
_Vector2Like: TypeAlias = Vector2 | Sequence[_Float]

@final
class Camera2D:
    """A 2D camera: offset, target, rotation and zoom (raylib's Camera2D)."""
    def __new__(cls, offset: _Vector2Like = (0.0, 0.0), target: _Vector2Like = (0.0, 0.0), rotation: _Float = 0.0,
                 zoom: _Float = 1.0) -> Self: ...
    @property
    def offset(self) -> Vector2:
        """Where the target appears on screen, in pixels."""
    @offset.setter
    def offset(self, value: _Vector2Like) -> None: ...
    @property
    def target(self) -> Vector2:
        """The world point the camera looks at."""
    @target.setter
    def target(self, value: _Vector2Like) -> None: ...
    @property
    def rotation(self) -> float:
        """The rotation in degrees."""
    @rotation.setter
    def rotation(self, value: _Float) -> None: ...
    @property
    def zoom(self) -> float:
        """The scale; 1.0 draws at world size."""
    @zoom.setter
    def zoom(self, value: _Float) -> None: ...
    def __eq__(self, other: object, /) -> bool: ...
    def __ne__(self, other: object, /) -> bool: ...
    __hash__: ClassVar[None]  # type: ignore[assignment]
    def __reduce__(self) -> tuple[Any, ...]: ...
    def __copy__(self) -> Camera2D: ...
    def __deepcopy__(self, memo: object) -> Camera2D: ...
