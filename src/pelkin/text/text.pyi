from collections.abc import Sequence
from typing import SupportsFloat, SupportsIndex, SupportsInt, TypeAlias

from pelkin.color.color import _ColorLike
from pelkin.font.font import Font, GlyphInfo, _Codepoints
from pelkin.image.image import Image
from pelkin.rectangle.rectangle import Rectangle
from pelkin.vector2.vector2 import Vector2, _Vector2Like

_Float: TypeAlias = SupportsFloat | SupportsIndex

def draw_fps(x: SupportsInt, y: SupportsInt) -> None:
    """Draws the frames per second at (x, y)."""

def draw_text(text: str, x: SupportsInt, y: SupportsInt, font_size: SupportsInt, color: _ColorLike) -> None:
    """Draws text with the default font."""

def draw_text_ex(font: Font, text: str, position: _Vector2Like, font_size: _Float, spacing: _Float, tint: _ColorLike) -> None:
    """Draws text with a font, size and spacing."""

def draw_text_pro(
    font: Font,
    text: str,
    position: _Vector2Like,
    origin: _Vector2Like,
    rotation: _Float,
    font_size: _Float,
    spacing: _Float,
    tint: _ColorLike,
) -> None:
    """Draws text with a font, rotated by `rotation` degrees about `origin`."""

def draw_text_codepoint(font: Font, codepoint: SupportsInt, position: _Vector2Like, font_size: _Float, tint: _ColorLike) -> None:
    """Draws one codepoint with a font."""

def draw_text_codepoints(
    font: Font, codepoints: _Codepoints, position: _Vector2Like, font_size: _Float, spacing: _Float, tint: _ColorLike
) -> None:
    """Draws codepoints (a str or a sequence of ints) with a font."""

def set_text_line_spacing(spacing: SupportsInt) -> None:
    """Sets the spacing between lines of text, in pixels."""

def measure_text(text: str, font_size: SupportsInt) -> int:
    """The width of text in the default font; OverflowError when it passes an int."""

def measure_text_ex(font: Font, text: str, font_size: _Float, spacing: _Float) -> Vector2:
    """The size of text drawn with a font."""

def measure_text_codepoints(font: Font, codepoints: _Codepoints, font_size: _Float, spacing: _Float) -> Vector2:
    """The size of codepoints drawn with a font."""

def gen_image_font_atlas(
    glyphs: Sequence[GlyphInfo], font_size: SupportsInt, padding: SupportsInt, pack_method: SupportsInt
) -> tuple[Image, list[Rectangle]]:
    """Packs glyph images into an atlas Image; returns it and each glyph's rectangle."""
