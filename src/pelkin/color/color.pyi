from collections.abc import Sequence
from typing import Any, SupportsFloat, SupportsIndex, TypeAlias, final

from pelkin.vector3.vector3 import Vector3

_Float: TypeAlias = SupportsFloat | SupportsIndex
# What every colour parameter takes: a Color, or (r, g, b) / (r, g, b, a) of ints 0-255.
_ColorLike: TypeAlias = tuple[SupportsIndex, SupportsIndex, SupportsIndex] | tuple[
    SupportsIndex, SupportsIndex, SupportsIndex, SupportsIndex
] | Sequence[SupportsIndex]

@final
class Color(tuple[int, int, int, int]):
    """An RGBA colour: an immutable tuple of four ints 0-255."""

    def __new__(cls, r: SupportsIndex, g: SupportsIndex, b: SupportsIndex, a: SupportsIndex = 255) -> Color: ...
    @property
    def r(self) -> int:
        """Red channel, 0-255."""
    @property
    def g(self) -> int:
        """Green channel, 0-255."""
    @property
    def b(self) -> int:
        """Blue channel, 0-255."""
    @property
    def a(self) -> int:
        """Alpha channel, 0-255 (255 is opaque)."""
    def __reduce__(self) -> tuple[Any, ...]:
        """Pickles as Color(r, g, b, a)."""

LIGHTGRAY: Color
GRAY: Color
DARKGRAY: Color
YELLOW: Color
GOLD: Color
ORANGE: Color
PINK: Color
RED: Color
MAROON: Color
GREEN: Color
LIME: Color
DARKGREEN: Color
SKYBLUE: Color
BLUE: Color
DARKBLUE: Color
PURPLE: Color
VIOLET: Color
DARKPURPLE: Color
BEIGE: Color
BROWN: Color
DARKBROWN: Color
WHITE: Color
BLACK: Color
BLANK: Color
MAGENTA: Color
RAYWHITE: Color

def fade(color: _ColorLike, alpha: _Float) -> Color:
    """The colour with its alpha multiplied by alpha (0.0 to 1.0)."""

def color_alpha(color: _ColorLike, alpha: _Float) -> Color:
    """The colour with its alpha multiplied by alpha (0.0 to 1.0)."""

def color_from_hsv(hue: _Float, saturation: _Float, value: _Float) -> Color:
    """The colour of hue (0 to 360), saturation and value (0.0 to 1.0)."""

def color_to_hsv(color: _ColorLike) -> Vector3:
    """The colour's hue, saturation and value as a Vector3."""

def color_tint(color: _ColorLike, tint: _ColorLike) -> Color:
    """The colour multiplied by tint."""

def color_brightness(color: _ColorLike, factor: _Float) -> Color:
    """The colour brightened (factor up to 1.0) or darkened (down to -1.0)."""

def color_contrast(color: _ColorLike, contrast: _Float) -> Color:
    """The colour with contrast corrected (-1.0 to 1.0)."""

def color_alpha_blend(dst: _ColorLike, src: _ColorLike, tint: _ColorLike) -> Color:
    """src tinted and alpha-blended over dst."""

def color_lerp(color1: _ColorLike, color2: _ColorLike, factor: _Float) -> Color:
    """The colour factor (0.0 to 1.0) of the way from color1 to color2."""

def color_to_int(color: _ColorLike) -> int:
    """The colour as the number 0xRRGGBBAA."""

def get_color(hex_value: SupportsIndex) -> Color:
    """The colour of the number 0xRRGGBBAA."""

def color_is_equal(col1: _ColorLike, col2: _ColorLike) -> bool:
    """Whether two colours have the same four channels."""

def color_normalize(color: _ColorLike) -> tuple[float, float, float, float]:
    """The channels as four floats 0.0 to 1.0."""

def color_from_normalized(normalized: Sequence[_Float]) -> Color:
    """The colour of four channels given as floats 0.0 to 1.0."""
