from collections.abc import Iterator, Sequence
from typing import Any, ClassVar, Self, SupportsFloat, SupportsIndex, SupportsInt, TypeAlias, overload

from typing_extensions import disjoint_base

_Float: TypeAlias = SupportsFloat | SupportsIndex
# What every vector parameter takes: a Vector2, or (x, y).
_Vector2Like: TypeAlias = Vector2 | tuple[_Float, _Float] | Sequence[_Float]

@disjoint_base
class Vector2:
    """A 2D vector of single-precision floats."""

    @overload
    def __init__(self, x: _Float = 0.0, y: _Float = 0.0) -> None:
        """Vector2(x=0.0, y=0.0), or Vector2(v) from a vector or a sequence of two numbers."""
    @overload
    def __init__(self, x: _Vector2Like) -> None: ...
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
    def length(self) -> float:
        """The Euclidean length."""
    def __eq__(self, other: object, /) -> bool: ...
    def __ne__(self, other: object, /) -> bool: ...
    __hash__: ClassVar[None]  # type: ignore[assignment]
    def __reduce__(self) -> tuple[Any, ...]:
        """Pickles as Vector2(x, y)."""
    def copy(self) -> Vector2:
        """A new Vector2 with the same components."""
    def __add__(self, other: Vector2, /) -> Vector2: ...
    def __sub__(self, other: Vector2, /) -> Vector2: ...
    def __mul__(self, other: Vector2 | float, /) -> Vector2: ...
    def __truediv__(self, other: Vector2 | float, /) -> Vector2: ...
    def __floordiv__(self, other: Vector2 | float, /) -> Vector2: ...
    def __neg__(self) -> Vector2: ...
    def __iadd__(self, other: Vector2, /) -> Self: ...
    def __isub__(self, other: Vector2, /) -> Self: ...
    def __imul__(self, other: Vector2 | float, /) -> Self: ...
    def __itruediv__(self, other: Vector2 | float, /) -> Self: ...
    def get_tuple(self) -> tuple[float, float]:
        """The components as a tuple of floats."""
    def get_int_tuple(self) -> tuple[int, int]:
        """The components truncated toward zero, as ints."""
    def get_rounded_tuple(self) -> tuple[int, int]:
        """The components rounded half away from zero, as ints."""
    def to_round(self) -> Self:
        """Rounds the components in place; returns self."""
    def get_round(self) -> Vector2:
        """A new vector of the rounded components."""
    def to_abs(self) -> Self:
        """Makes the components absolute in place; returns self."""
    def get_abs(self) -> Vector2:
        """A new vector of the absolute components."""
    def to_neg(self) -> Self:
        """Negates the components in place; returns self."""
    def get_neg(self) -> Vector2:
        """A new vector of the negated components."""
    def to_normalized(self) -> Self:
        """Scales to length 1 in place (zero stays zero); returns self."""
    def get_normalized(self) -> Vector2:
        """A new vector of length 1 (zero stays zero)."""
    def distance_to(self, other: _Vector2Like) -> float:
        """The distance to another point."""
    def distance_squared_to(self, other: _Vector2Like) -> float:
        """The squared distance to another point."""
    def dot(self, other: _Vector2Like) -> float:
        """The dot product with another vector."""
    def angle(self, other: _Vector2Like) -> float:
        """The signed angle in radians from this vector to another."""
    def rotate(self, angle: _Float) -> Vector2:
        """A new vector rotated by angle radians."""
    def lerp(self, other: _Vector2Like, amount: _Float) -> Vector2:
        """A new vector amount (0.0 to 1.0) of the way to another."""
    def __len__(self) -> int: ...
    def __getitem__(self, index: SupportsInt, /) -> float: ...
    def __setitem__(self, index: SupportsInt, value: _Float, /) -> None: ...
    def __iter__(self) -> Iterator[float]: ...
