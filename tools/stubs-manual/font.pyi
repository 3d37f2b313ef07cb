@final
class GlyphInfo(tuple[int, int, int, int, Image]):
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
class FontAtlas(Texture):
    ...
