"""Ray: raylib's Ray record, a half-line in 3D."""
from collections.abc import Sequence
from typing import Any, ClassVar, Self, SupportsFloat, SupportsIndex, TypeAlias, final

from pelkin.vector3.vector3 import Vector3

_Vector3Like: TypeAlias = Vector3 | Sequence[SupportsFloat | SupportsIndex]

@final
class Ray:
    """A ray in 3D: a start position and a direction (raylib's Ray)."""
    def __new__(cls, position: _Vector3Like = (0.0, 0.0, 0.0), direction: _Vector3Like = (0.0, 0.0, 0.0)) -> Self: ...
    @property
    def position(self) -> Vector3:
        """Where the ray starts."""
    @position.setter
    def position(self, value: _Vector3Like) -> None: ...
    @property
    def direction(self) -> Vector3:
        """Where the ray points."""
    @direction.setter
    def direction(self, value: _Vector3Like) -> None: ...
    def __eq__(self, other: object, /) -> bool: ...
    def __ne__(self, other: object, /) -> bool: ...
    __hash__: ClassVar[None]  # type: ignore[assignment]
    def __reduce__(self) -> tuple[Any, ...]: ...
    def __copy__(self) -> Ray: ...
    def __deepcopy__(self, memo: object) -> Ray: ...
