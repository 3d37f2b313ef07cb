from typing import NoReturn, SupportsInt, final

@final
class Keyboard:
    """raylib's keyboard; its one instance is `keyboard`."""

    def pressed(self, key: SupportsInt) -> bool:
        """Whether the key went down since the last frame (IsKeyPressed)."""
    def pressed_repeat(self, key: SupportsInt) -> bool:
        """Whether the key repeated since the last frame (IsKeyPressedRepeat)."""
    def down(self, key: SupportsInt) -> bool:
        """Whether the key is held down (IsKeyDown)."""
    def released(self, key: SupportsInt) -> bool:
        """Whether the key went up since the last frame (IsKeyReleased)."""
    def up(self, key: SupportsInt) -> bool:
        """Whether the key is not held down (IsKeyUp)."""
    def key_pressed(self) -> int:
        """Takes the next key code from this frame's queue, 0 when empty (GetKeyPressed)."""
    def char_pressed(self) -> int:
        """Takes the next Unicode code point from this frame's queue, 0 when empty (GetCharPressed)."""
    def key_name(self, key: SupportsInt) -> str:
        """The key's name in the current layout, "" where unsupported (GetKeyName)."""
    def __reduce__(self) -> NoReturn: ...
    def __setstate__(self, __pyx_state: object) -> NoReturn: ...

keyboard: Keyboard
