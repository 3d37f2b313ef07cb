from collections.abc import Iterator, Sequence
from typing import NoReturn, Protocol, Self, SupportsFloat, SupportsIndex, SupportsInt, TypeAlias, final, overload, type_check_only

_Float: TypeAlias = SupportsFloat | SupportsIndex

# Anything with x, y, z and pygame's `clamp_magnitude_ip` (the marker the constructor
# looks for) is read component by component.
@type_check_only
class _SupportsXYZ(Protocol):
    @property
    def clamp_magnitude_ip(self) -> object: ...
    @property
    def x(self) -> _Float: ...
    @property
    def y(self) -> _Float: ...
    @property
    def z(self) -> _Float: ...

@final
class Vector3:
    """A mutable 3D vector of single-precision floats, hashable by value (raylib's Vector3)."""
    @overload
    def __init__(self) -> None:
        """(0, 0, 0); or (x, y, z); or a copy of a vector, a sequence of three numbers or an object with x, y, z."""
    @overload
    def __init__(self, x: _Float, y: _Float, z: _Float, /) -> None: ...
    @overload
    def __init__(self, other: Vector3 | Sequence[_Float] | _SupportsXYZ, /) -> None: ...
    @staticmethod
    def from_vector3(other: Vector3) -> Vector3:
        """A new vector with the components of another."""
    @staticmethod
    def from_tuple(other: tuple[_Float, ...]) -> Vector3:
        """A new vector from a tuple of three numbers."""
    @staticmethod
    def from_list(other: list[float] | list[int]) -> Vector3:
        """A new vector from a list of three numbers."""
    @staticmethod
    def from_ints(x: SupportsInt, y: SupportsInt, z: SupportsInt) -> Vector3:
        """A new vector from three ints."""
    @staticmethod
    def from_floats(x: _Float, y: _Float, z: _Float) -> Vector3:
        """A new vector from three floats."""
    @staticmethod
    def from_xyz(x: _Float, y: _Float, z: _Float) -> Vector3:
        """A new vector from x, y and z."""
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
    def copy(self) -> Vector3:
        """A new vector with the same components."""
    def __copy__(self) -> Vector3: ...
    def __deepcopy__(self, memo: object) -> Vector3: ...
    def __reduce__(self) -> NoReturn: ...
    def __setstate__(self, __pyx_state: object) -> NoReturn: ...
    def __add__(self, other: Vector3, /) -> Vector3: ...
    def __sub__(self, other: Vector3, /) -> Vector3: ...
    def __mul__(self, other: Vector3 | float, /) -> Vector3: ...
    def __truediv__(self, other: Vector3 | float, /) -> Vector3: ...
    def __floordiv__(self, other: Vector3 | float, /) -> Vector3: ...
    def __neg__(self) -> Vector3: ...
    def __iadd__(self, other: Vector3, /) -> Self: ...
    def __isub__(self, other: Vector3, /) -> Self: ...
    # No in-place scaling: `v *= 2` raises TypeError, unlike `v * 2`.
    def __imul__(self, other: Vector3, /) -> Self: ...  # type: ignore[misc]
    def __eq__(self, other: object, /) -> bool: ...
    def __ne__(self, other: object, /) -> bool: ...
    def __hash__(self) -> int: ...
    def sadd(self, new_vec: Vector3, old_vec: Vector3) -> None:
        """Sets this vector to new_vec + old_vec, in place."""
    @property
    def length(self) -> float:
        """The Euclidean length."""
    def get_tuple(self) -> tuple[float, float, float]:
        """The components as a tuple of floats."""
    def get_int_tuple(self) -> tuple[int, int, int]:
        """The components truncated to ints."""
    def get_rounded_tuple(self) -> tuple[int, int, int]:
        """The components rounded to the nearest ints."""
    def to_round(self) -> Self:
        """Rounds every component in place; returns this vector."""
    def get_round(self) -> Vector3:
        """A new vector with every component rounded."""
    def to_abs(self) -> Self:
        """Makes every component non-negative in place; returns this vector."""
    def get_abs(self) -> Vector3:
        """A new vector of the absolute values."""
    def to_neg(self) -> Self:
        """Negates every component in place; returns this vector."""
    def get_neg(self) -> Vector3:
        """A new vector pointing the other way."""
    def to_normalized(self) -> Self:
        """Scales this vector to length 1 in place (a zero vector stays zero); returns it."""
    def get_normalized(self) -> Vector3:
        """A new vector of length 1 in the same direction (zero for a zero vector)."""
    def distance_to(self, other: Vector3) -> float:
        """The distance to another point."""
    def distance_squared_to(self, other: Vector3) -> float:
        """The squared distance to another point."""
    def dot(self, other: Vector3) -> float:
        """The dot product."""
    def cross(self, other: Vector3) -> Vector3:
        """The cross product, a new vector."""
    def __len__(self) -> int: ...
    def __getitem__(self, index: SupportsInt, /) -> float: ...
    def __setitem__(self, index: SupportsInt, value: _Float, /) -> None: ...
    # Iteration runs through __getitem__ until IndexError; declared for type checkers.
    def __iter__(self) -> Iterator[float]: ...
    @property
    def xxx(self) -> Vector3:
        """A new Vector3 of (x, x, x)."""
    @property
    def xxy(self) -> Vector3:
        """A new Vector3 of (x, x, y)."""
    @property
    def xxz(self) -> Vector3:
        """A new Vector3 of (x, x, z)."""
    @property
    def xyx(self) -> Vector3:
        """A new Vector3 of (x, y, x)."""
    @property
    def xyy(self) -> Vector3:
        """A new Vector3 of (x, y, y)."""
    @property
    def xyz(self) -> Vector3:
        """A new Vector3 of (x, y, z)."""
    @property
    def xzy(self) -> Vector3:
        """A new Vector3 of (x, z, y)."""
    @property
    def xzx(self) -> Vector3:
        """A new Vector3 of (x, z, x)."""
    @property
    def xzz(self) -> Vector3:
        """A new Vector3 of (x, z, z)."""
    @property
    def yxx(self) -> Vector3:
        """A new Vector3 of (y, x, x)."""
    @property
    def yxy(self) -> Vector3:
        """A new Vector3 of (y, x, y)."""
    @property
    def yxz(self) -> Vector3:
        """A new Vector3 of (y, x, z)."""
    @property
    def yyx(self) -> Vector3:
        """A new Vector3 of (y, y, x)."""
    @property
    def yyy(self) -> Vector3:
        """A new Vector3 of (y, y, y)."""
    @property
    def yyz(self) -> Vector3:
        """A new Vector3 of (y, y, z)."""
    @property
    def yzx(self) -> Vector3:
        """A new Vector3 of (y, z, x)."""
    @property
    def yzy(self) -> Vector3:
        """A new Vector3 of (y, z, y)."""
    @property
    def yzz(self) -> Vector3:
        """A new Vector3 of (y, z, z)."""
    @property
    def zxx(self) -> Vector3:
        """A new Vector3 of (z, x, x)."""
    @property
    def zxy(self) -> Vector3:
        """A new Vector3 of (z, x, y)."""
    @property
    def zxz(self) -> Vector3:
        """A new Vector3 of (z, x, z)."""
    @property
    def zyx(self) -> Vector3:
        """A new Vector3 of (z, y, x)."""
    @property
    def zyy(self) -> Vector3:
        """A new Vector3 of (z, y, y)."""
    @property
    def zyz(self) -> Vector3:
        """A new Vector3 of (z, y, z)."""
    @property
    def zzx(self) -> Vector3:
        """A new Vector3 of (z, z, x)."""
    @property
    def zzy(self) -> Vector3:
        """A new Vector3 of (z, z, y)."""
    @property
    def zzz(self) -> Vector3:
        """A new Vector3 of (z, z, z)."""
