from typing import NoReturn, SupportsFloat, SupportsIndex, SupportsInt, TypeAlias, final

_Float: TypeAlias = SupportsFloat | SupportsIndex

@final
class Gamepad:
    """raylib's gamepads, each named by its index; the one instance is `gamepad`."""

    def available(self, gamepad: SupportsInt) -> bool:
        """Whether the gamepad is connected (IsGamepadAvailable)."""
    def name(self, gamepad: SupportsInt) -> str:
        """The gamepad's internal name, "" when absent (GetGamepadName)."""
    def pressed(self, gamepad: SupportsInt, button: SupportsInt) -> bool:
        """Whether the button went down since the last frame (IsGamepadButtonPressed)."""
    def down(self, gamepad: SupportsInt, button: SupportsInt) -> bool:
        """Whether the button is held down (IsGamepadButtonDown)."""
    def released(self, gamepad: SupportsInt, button: SupportsInt) -> bool:
        """Whether the button went up since the last frame (IsGamepadButtonReleased)."""
    def up(self, gamepad: SupportsInt, button: SupportsInt) -> bool:
        """Whether the button of a connected gamepad is not held down (IsGamepadButtonUp)."""
    def axis_count(self, gamepad: SupportsInt) -> int:
        """The number of axes of the gamepad, 0 when absent (GetGamepadAxisCount)."""
    def axis_movement(self, gamepad: SupportsInt, axis: SupportsInt) -> float:
        """The axis position, -1.0 to 1.0 (GetGamepadAxisMovement)."""
    def set_mappings(self, mappings: str) -> int:
        """Adds SDL_GameControllerDB mapping lines; 1 when raylib took them all (SetGamepadMappings)."""
    def set_vibration(self, gamepad: SupportsInt, left_motor: _Float, right_motor: _Float, duration: _Float) -> None:
        """Vibrates both motors for `duration` seconds where the platform can (SetGamepadVibration)."""
    @property
    def last_button_pressed(self) -> int:
        """The last button pressed on any gamepad (GetGamepadButtonPressed)."""
    def __reduce__(self) -> NoReturn: ...
    def __setstate__(self, __pyx_state: object) -> NoReturn: ...

gamepad: Gamepad
