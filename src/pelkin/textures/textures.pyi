"""Texture drawing, render-texture, blend and scissor modes."""
from collections.abc import Sequence
from typing import SupportsFloat, SupportsIndex, SupportsInt, TypeAlias

from pelkin.color.color import _ColorLike as _Color
from pelkin.npatch_info.npatch_info import NPatchInfo
from pelkin.rectangle.rectangle import _RectangleLike
from pelkin.render_texture.render_texture import RenderTexture
from pelkin.texture.texture import Texture
from pelkin.vector2.vector2 import _Vector2Like
from pelkin.window.window import _Context

_Float: TypeAlias = SupportsFloat | SupportsIndex
_NPatchInfoLike: TypeAlias = NPatchInfo | Sequence[object]

def draw_texture(texture: Texture, x: SupportsInt, y: SupportsInt, tint: _Color = ...) -> None:
    """Draws a texture (DrawTexture)."""
def draw_texture_v(texture: Texture, position: _Vector2Like, tint: _Color = ...) -> None:
    """Draws a texture at a Vector2 (DrawTextureV)."""
def draw_texture_ex(texture: Texture, position: _Vector2Like, rotation: _Float, scale: _Float,
                    tint: _Color = ...) -> None:
    """Draws a texture rotated and scaled (DrawTextureEx)."""
def draw_texture_rec(texture: Texture, source: _RectangleLike, position: _Vector2Like, tint: _Color = ...) -> None:
    """Draws a rectangle of a texture (DrawTextureRec)."""
def draw_texture_pro(texture: Texture, source: _RectangleLike, dest: _RectangleLike, origin: _Vector2Like,
                     rotation: _Float, tint: _Color = ...) -> None:
    """Draws a rectangle of a texture into another (DrawTexturePro)."""
def draw_texture_npatch(texture: Texture, npatch_info: _NPatchInfoLike, dest: _RectangleLike, origin: _Vector2Like,
                        rotation: _Float, tint: _Color = ...) -> None:
    """Draws a texture stretched with fixed borders (DrawTextureNPatch)."""
def begin_texture_mode(target: RenderTexture) -> None:
    """Draws into a RenderTexture from here on (BeginTextureMode)."""
def end_texture_mode() -> None:
    """Draws into the window again (EndTextureMode)."""
def texture_mode(target: RenderTexture) -> _Context:
    """A with block that draws into a RenderTexture."""
def begin_blend_mode(mode: SupportsInt) -> None:
    """Blends with a BlendMode from here on (BeginBlendMode)."""
def end_blend_mode() -> None:
    """Blends by alpha again (EndBlendMode)."""
def blend_mode(mode: SupportsInt) -> _Context:
    """A with block that blends with a BlendMode."""
def begin_scissor_mode(x: SupportsInt, y: SupportsInt, width: SupportsInt, height: SupportsInt) -> None:
    """Draws only inside a rectangle from here on (BeginScissorMode)."""
def end_scissor_mode() -> None:
    """Draws everywhere again (EndScissorMode)."""
def scissor_mode(x: SupportsInt, y: SupportsInt, width: SupportsInt, height: SupportsInt) -> _Context:
    """A with block that draws only inside a rectangle."""
