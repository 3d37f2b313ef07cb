import os
from collections.abc import Buffer, Sequence
from typing import Any, NoReturn, SupportsInt, final


from pelkin.color.color import _ColorLike
from pelkin.image.image import Image
from pelkin.rectangle.rectangle import Rectangle
from pelkin.texture.texture import Texture

_Path = str | os.PathLike[str] | bytes | os.PathLike[bytes]
# Codepoints: a str (its characters) or a sequence of ints.
_Codepoints = str | Sequence[int]

@final
class GlyphInfo(tuple[int, int, int, int, Image]):
    """A glyph of a font."""

    n_fields: int
    n_sequence_fields: int
    n_unnamed_fields: int
    __match_args__: tuple[str, str, str, str, str]
    def __replace__(self, **changes: Any) -> GlyphInfo: ...
    @property
    def value(self) -> int:
        """The codepoint."""
    @property
    def offset_x(self) -> int:
        """Horizontal offset of the glyph image, in pixels."""
    @property
    def offset_y(self) -> int:
        """Vertical offset of the glyph image, in pixels."""
    @property
    def advance_x(self) -> int:
        """Horizontal advance to the next glyph (0: the atlas rectangle's width)."""
    @property
    def image(self) -> Image:
        """A copy of the glyph's image."""

@final
class Font:
    """A font: glyphs in an atlas texture. Made by Font.load and the other loaders."""

    def unload(self) -> None:
        """Releases the font's glyphs and atlas."""
    @staticmethod
    def load(file_name: _Path) -> Font:
        """Loads a font file (TTF, OTF, BMFont or image font)."""
    @staticmethod
    def load_ex(file_name: _Path, font_size: SupportsInt, codepoints: _Codepoints | None = None) -> Font:
        """Loads a TTF or OTF font at a size, with the given codepoints."""
    @staticmethod
    def load_data(
        file_data: Buffer, font_size: SupportsInt, codepoints: _Codepoints | None = None, font_type: SupportsInt = 0
    ) -> list[GlyphInfo]:
        """Rasterises a TTF or OTF font's glyphs into a list of GlyphInfo (no atlas)."""
    @staticmethod
    def load_from_image(image: Image, key: _ColorLike, first_char: SupportsInt) -> Font:
        """Loads an image font whose glyphs are separated by the key colour."""
    @staticmethod
    def load_from_memory(
        file_type: str, data: bytes | bytearray | memoryview, font_size: SupportsInt, codepoints: _Codepoints | None = None
    ) -> Font:
        """Loads a TTF or OTF font from a buffer; file_type is '.ttf' or '.otf'."""
    @staticmethod
    def default() -> Font:
        """raylib's default font of the open window."""
    def get_glyph_index(self, codepoint: SupportsInt) -> int:
        """The index of the codepoint's glyph ('?' when the font lacks it)."""
    def get_glyph_info(self, codepoint: SupportsInt) -> GlyphInfo:
        """The codepoint's glyph: metrics and image."""
    def get_glyph_atlas_rec(self, codepoint: SupportsInt) -> Rectangle:
        """The rectangle of the codepoint's glyph in the atlas."""
    def export_as_code(self, file_name: _Path) -> None:
        """Writes the font as a C header file."""
    @property
    def valid(self) -> bool:
        """Whether the font is loaded in the open window."""
    @property
    def base_size(self) -> int:
        """The size the glyphs were rasterised at, in pixels."""
    @property
    def glyph_count(self) -> int:
        """The number of glyphs."""
    @property
    def glyph_padding(self) -> int:
        """The padding around each glyph in the atlas."""
    @property
    def texture(self) -> FontAtlas:
        """The atlas texture holding the glyphs (owned by the font)."""
    def __reduce__(self) -> NoReturn: ...
    def __setstate__(self, __pyx_state: object) -> NoReturn: ...

@final
class FontAtlas(Texture):
    """The atlas texture of a Font, released with the font."""

    def unload(self) -> NoReturn:
        """Refused: the atlas is released with its font."""
    @property
    def font(self) -> Font:
        """The font whose atlas this is."""
