from typing import NoReturn, SupportsInt, final

from pelkin.texture.texture import Texture

@final
class RenderTexture:
    """A framebuffer to draw into: RenderTexture.load(width, height)."""
    def __init__(self) -> None:
        """Takes no arguments: RenderTexture.load makes a render texture."""
    def unload(self) -> None:
        """Releases the framebuffer and its textures (UnloadRenderTexture)."""
    @staticmethod
    def load(width: SupportsInt, height: SupportsInt) -> RenderTexture:
        """A render texture of the given size to draw into (LoadRenderTexture)."""
    @property
    def valid(self) -> bool:
        """Whether the render texture is loaded in the open window (IsRenderTextureValid)."""
    @property
    def id(self) -> int:
        """The framebuffer's GL name, 0 when none is held."""
    @property
    def texture(self) -> Texture:
        """The colour texture, a Texture that this render texture releases."""
    @property
    def depth(self) -> Texture:
        """The depth buffer, a renderbuffer: a Texture that is never drawn or updated."""
    def __reduce__(self) -> NoReturn: ...
    def __setstate__(self, __pyx_state: object) -> NoReturn: ...
