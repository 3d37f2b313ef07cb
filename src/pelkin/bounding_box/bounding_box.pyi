"""BoundingBox: raylib's BoundingBox record, an axis-aligned box."""
from collections.abc import Sequence
from typing import Any, ClassVar, Self, SupportsFloat, SupportsIndex, TypeAlias, final

from pelkin.vector3.vector3 import Vector3

_Vector3Like: TypeAlias = Vector3 | Sequence[SupportsFloat | SupportsIndex]

@final
class BoundingBox:
    """An axis-aligned box: its min and max corners (raylib's BoundingBox)."""
    def __new__(cls, min: _Vector3Like = (0.0, 0.0, 0.0), max: _Vector3Like = (0.0, 0.0, 0.0)) -> Self: ...
    @property
    def min(self) -> Vector3:
        """The corner with the smallest coordinates."""
    @min.setter
    def min(self, value: _Vector3Like) -> None: ...
    @property
    def max(self) -> Vector3:
        """The corner with the largest coordinates."""
    @max.setter
    def max(self, value: _Vector3Like) -> None: ...
    def __eq__(self, other: object, /) -> bool: ...
    def __ne__(self, other: object, /) -> bool: ...
    __hash__: ClassVar[None]  # type: ignore[assignment]
    def __reduce__(self) -> tuple[Any, ...]: ...
    def __copy__(self) -> BoundingBox: ...
    def __deepcopy__(self, memo: object) -> BoundingBox: ...
