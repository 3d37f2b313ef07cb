from collections.abc import Buffer
from typing import NoReturn, SupportsInt

from typing_extensions import disjoint_base

from pelkin.enums import TextureFilter as TextureFilter, TextureWrap as TextureWrap
from pelkin.image.image import Image
from pelkin.rectangle.rectangle import _RectangleLike

@disjoint_base
class Texture:
    """An image in GPU memory (raylib's Texture2D); Texture.load and load_from_image make one."""
    def unload(self) -> None:
        """Releases the texture now (UnloadTexture)."""
    @staticmethod
    def load(file_name: str) -> Texture:
        """Loads a texture from an image file; an empty texture when it cannot (LoadTexture)."""
    @staticmethod
    def load_from_image(image: Image) -> Texture:
        """A texture with the pixels of an image (LoadTextureFromImage)."""
    def update(self, data: Buffer) -> None:
        """Replaces the pixels from a buffer in the texture's format (UpdateTexture)."""
    def update_rec(self, rec: _RectangleLike, data: Buffer) -> None:
        """Replaces a rectangle's pixels from a buffer (UpdateTextureRec)."""
    def gen_mipmaps(self) -> None:
        """Generates the mipmaps on the GPU (GenTextureMipmaps)."""
    @staticmethod
    def load_cubemap(image: Image, layout: SupportsInt) -> Texture:
        """A cubemap from an image of six faces (LoadTextureCubemap)."""
    @property
    def valid(self) -> bool:
        """True while the texture holds GPU memory (IsTextureValid)."""
    @property
    def filter(self) -> int:
        """The filter last set, a TextureFilter (SetTextureFilter)."""
    @filter.setter
    def filter(self, value: SupportsInt) -> None: ...
    @property
    def wrap(self) -> int:
        """The wrap mode last set, a TextureWrap (SetTextureWrap)."""
    @wrap.setter
    def wrap(self, value: SupportsInt) -> None: ...
    @property
    def id(self) -> int:
        """The OpenGL name of the texture, 0 when empty."""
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
