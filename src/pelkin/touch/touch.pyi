from typing import NoReturn, SupportsInt, final

from pelkin.vector2.vector2 import Vector2

@final
class Touch:
    """raylib's touch points; the one instance is `touch`."""

    def position(self, index: SupportsInt) -> Vector2:
        """The position of a touch point, (-1, -1) beyond raylib's points (GetTouchPosition)."""
    def point_id(self, index: SupportsInt) -> int:
        """The identifier of a touch point, -1 beyond raylib's points (GetTouchPointId)."""
    @property
    def x(self) -> int:
        """The x position of touch point 0 (GetTouchX)."""
    @property
    def y(self) -> int:
        """The y position of touch point 0 (GetTouchY)."""
    @property
    def point_count(self) -> int:
        """The number of touch points (GetTouchPointCount)."""
    def __reduce__(self) -> NoReturn: ...
    def __setstate__(self, __pyx_state: object) -> NoReturn: ...

touch: Touch
