from collections.abc import Iterator, Sequence
from typing import Any, ClassVar, SupportsFloat, SupportsIndex, SupportsInt, TypeAlias, final, overload

from pelkin.vector2.vector2 import _Vector2Like

_Float: TypeAlias = SupportsFloat | SupportsIndex
# What every rectangle parameter takes: a Rectangle, or (x, y, width, height).
_RectangleLike: TypeAlias = Rectangle | tuple[_Float, _Float, _Float, _Float] | Sequence[_Float]

@final
class Rectangle:
    """A rectangle: x, y, width and height in single precision."""

    @overload
    def __new__(cls, x: _Float = 0.0, y: _Float = 0.0, width: _Float = 0.0, height: _Float = 0.0) -> Rectangle: ...
    @overload
    def __new__(cls, x: _RectangleLike) -> Rectangle: ...
    @property
    def x(self) -> float:
        """Left edge."""
    @x.setter
    def x(self, value: _Float) -> None: ...
    @property
    def y(self) -> float:
        """Top edge."""
    @y.setter
    def y(self, value: _Float) -> None: ...
    @property
    def width(self) -> float:
        """Width."""
    @width.setter
    def width(self, value: _Float) -> None: ...
    @property
    def height(self) -> float:
        """Height."""
    @height.setter
    def height(self, value: _Float) -> None: ...
    def __eq__(self, other: object, /) -> bool: ...
    def __ne__(self, other: object, /) -> bool: ...
    __hash__: ClassVar[None]  # type: ignore[assignment]
    def __reduce__(self) -> tuple[Any, ...]:
        """Pickles as Rectangle(x, y, width, height)."""
    def __copy__(self) -> Rectangle:
        """A new Rectangle with the same components."""
    def __deepcopy__(self, memo: object) -> Rectangle:
        """A new Rectangle with the same components."""
    def __len__(self) -> int: ...
    def __getitem__(self, index: SupportsInt, /) -> float: ...
    def __setitem__(self, index: SupportsInt, value: _Float, /) -> None: ...
    def __iter__(self) -> Iterator[float]: ...

def check_collision_recs(rec1: _RectangleLike, rec2: _RectangleLike) -> bool:
    """Whether two rectangles overlap."""

def check_collision_point_rec(point: _Vector2Like, rec: _RectangleLike) -> bool:
    """Whether a point is inside a rectangle."""

def get_collision_rec(rec1: _RectangleLike, rec2: _RectangleLike) -> Rectangle:
    """The overlap of two rectangles (empty if none)."""
