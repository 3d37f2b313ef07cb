"""RayCollision: raylib's RayCollision record, what a ray test reports."""
from collections.abc import Sequence
from typing import Any, ClassVar, Self, SupportsFloat, SupportsIndex, TypeAlias, final

from pelkin.vector3.vector3 import Vector3

_Float: TypeAlias = SupportsFloat | SupportsIndex
_Vector3Like: TypeAlias = Vector3 | Sequence[_Float]

@final
class RayCollision:
    """The result of a ray test: hit, distance, point and normal (raylib's RayCollision)."""
    def __new__(cls, hit: object = False, distance: _Float = 0.0, point: _Vector3Like = (0.0, 0.0, 0.0),
                 normal: _Vector3Like = (0.0, 0.0, 0.0)) -> Self: ...
    @property
    def hit(self) -> bool:
        """Whether the ray hit."""
    @hit.setter
    def hit(self, value: object) -> None: ...
    @property
    def distance(self) -> float:
        """The distance to the nearest hit."""
    @distance.setter
    def distance(self, value: _Float) -> None: ...
    @property
    def point(self) -> Vector3:
        """The point of the nearest hit."""
    @point.setter
    def point(self, value: _Vector3Like) -> None: ...
    @property
    def normal(self) -> Vector3:
        """The surface normal at the hit."""
    @normal.setter
    def normal(self, value: _Vector3Like) -> None: ...
    def __eq__(self, other: object, /) -> bool: ...
    def __ne__(self, other: object, /) -> bool: ...
    __hash__: ClassVar[None]  # type: ignore[assignment]
    def __reduce__(self) -> tuple[Any, ...]: ...
    def __copy__(self) -> RayCollision: ...
    def __deepcopy__(self, memo: object) -> RayCollision: ...
