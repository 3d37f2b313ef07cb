from typing import NoReturn, SupportsInt

from typing_extensions import disjoint_base

from pelkin.color.color import Color, _ColorLike as _Color

@disjoint_base
class Image:
    """An image in CPU memory (raylib's Image); Image.load and the gen_ methods make one."""
    def unload(self) -> None:
        """Releases the image now (UnloadImage)."""
    @staticmethod
    def load(file_name: str) -> Image:
        """Loads an image file; an empty image when it cannot (LoadImage)."""
    @staticmethod
    def gen_color(width: SupportsInt, height: SupportsInt, color: _Color) -> Image:
        """A new image of one colour (GenImageColor)."""
    @staticmethod
    def from_screen() -> Image:
        """What the window shows now, as an image (LoadImageFromScreen)."""
    def get_pixel(self, x: SupportsInt, y: SupportsInt) -> Color:
        """The colour of one pixel (GetImageColor)."""
    @property
    def valid(self) -> bool:
        """True while the image holds pixels (IsImageValid)."""
    @property
    def width(self) -> int:
        """The width in pixels."""
    @property
    def height(self) -> int:
        """The height in pixels."""
    @property
    def mipmaps(self) -> int:
        """The number of mipmap levels."""
    @property
    def format(self) -> int:
        """The pixel format, a raylib PixelFormat value."""
    def __reduce__(self) -> NoReturn: ...
    def __setstate__(self, __pyx_state: object) -> NoReturn: ...
