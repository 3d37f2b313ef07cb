"""Transform: raylib's Transform record, a translation, rotation and scale."""
from collections.abc import Sequence
from typing import Any, ClassVar, Self, SupportsFloat, SupportsIndex, TypeAlias, final

from pelkin.vector3.vector3 import Vector3
from pelkin.vector4.vector4 import Quaternion, Vector4

_Float: TypeAlias = SupportsFloat | SupportsIndex
_Vector3Like: TypeAlias = Vector3 | Sequence[_Float]
_QuaternionLike: TypeAlias = Vector4 | Sequence[_Float]

@final
class Transform:
    """A translation, rotation and scale (raylib's Transform)."""
    def __new__(cls, translation: _Vector3Like = (0.0, 0.0, 0.0),
                 rotation: _QuaternionLike = (0.0, 0.0, 0.0, 1.0), scale: _Vector3Like = (1.0, 1.0, 1.0)) -> Self: ...
    @property
    def translation(self) -> Vector3:
        """The translation."""
    @translation.setter
    def translation(self, value: _Vector3Like) -> None: ...
    @property
    def rotation(self) -> Quaternion:
        """The rotation, a Quaternion."""
    @rotation.setter
    def rotation(self, value: _QuaternionLike) -> None: ...
    @property
    def scale(self) -> Vector3:
        """The scale along each axis."""
    @scale.setter
    def scale(self, value: _Vector3Like) -> None: ...
    def __eq__(self, other: object, /) -> bool: ...
    def __ne__(self, other: object, /) -> bool: ...
    __hash__: ClassVar[None]  # type: ignore[assignment]
    def __reduce__(self) -> tuple[Any, ...]: ...
    def __copy__(self) -> Transform: ...
    def __deepcopy__(self, memo: object) -> Transform: ...
