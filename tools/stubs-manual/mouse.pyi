from typing import Any, SupportsFloat, SupportsIndex, SupportsInt, TypeAlias

from typing_extensions import disjoint_base

from pelkin.vector2.vector2 import Vector2

_Float: TypeAlias = SupportsFloat | SupportsIndex

@disjoint_base
class Mouse:
    """raylib's mouse: buttons, position, wheel, cursor, offset and scale; the one used is `mouse`."""
    def __init__(self) -> None:
        """Resets the stored cursor, offset and scale (no raylib call)."""
    def pressed(self, button: SupportsInt) -> bool:
        """True in the frame the button went down (IsMouseButtonPressed)."""
    def released(self, button: SupportsInt) -> bool:
        """True in the frame the button went up (IsMouseButtonReleased)."""
    def down(self, button: SupportsInt) -> bool:
        """True while the button is held (IsMouseButtonDown)."""
    def up(self, button: SupportsInt) -> bool:
        """True while the button is not held (IsMouseButtonUp)."""
    def set_offset(self, x: SupportsInt, y: SupportsInt) -> None:
        """Sets the offset added to the pointer's position (SetMouseOffset)."""
    def set_scale(self, x: _Float, y: _Float) -> None:
        """Sets the factor the pointer's position is scaled by (SetMouseScale)."""
    # offset and scale read None only on an object made without __init__ (Mouse.__new__),
    # never on `mouse` or on Mouse(): typed as what a program sees.
    @property
    def offset(self) -> Vector2:
        """The offset last set on this object, added to the pointer's position (SetMouseOffset)."""
    @offset.setter
    def offset(self, value: Vector2) -> None: ...
    @property
    def scale(self) -> Vector2:
        """The scale last set on this object, applied to the pointer's position (SetMouseScale)."""
    @scale.setter
    def scale(self, value: Vector2) -> None: ...
    @property
    def wheel_move(self) -> float:
        """The wheel's movement in this frame, the larger axis (GetMouseWheelMove)."""
    @property
    def wheel_move_vec(self) -> Vector2:
        """The wheel's movement in this frame on both axes (GetMouseWheelMoveV)."""
    @property
    def cursor(self) -> int:
        """The cursor shape last set, a MouseCursor (SetMouseCursor)."""
    @cursor.setter
    def cursor(self, value: SupportsInt) -> None: ...
    @property
    def x(self) -> int:
        """The pointer's x in the window (GetMouseX)."""
    @property
    def y(self) -> int:
        """The pointer's y in the window (GetMouseY)."""
    @property
    def position(self) -> Vector2:
        """The pointer's position in the window; setting it moves the pointer (GetMousePosition, SetMousePosition)."""
    @position.setter
    def position(self, pos: Vector2) -> None: ...
    @property
    def delta(self) -> Vector2:
        """How far the pointer moved since the last frame (GetMouseDelta)."""
    def __reduce__(self) -> tuple[Any, ...]: ...
    def __setstate__(self, __pyx_state: tuple[Any, ...]) -> None: ...

mouse: Mouse

def __pyx_unpickle_Mouse(
    __pyx_type: type[Mouse], __pyx_checksum: SupportsInt, __pyx_state: tuple[Any, ...] | None
) -> Mouse: ...
