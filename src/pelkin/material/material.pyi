from os import PathLike
from typing import NoReturn, SupportsFloat, SupportsIndex, TypeAlias, final

from pelkin.color.color import Color, _ColorLike
from pelkin.enums import MaterialMapIndex as MaterialMapIndex
from pelkin.shader.shader import Shader
from pelkin.texture.texture import Texture

_Path: TypeAlias = str | PathLike[str]

@final
class Material:
    """A material: a shader and its maps."""

    @staticmethod
    def default() -> Material:
        """raylib's default material (LoadMaterialDefault)."""
    @staticmethod
    def load(file_name: _Path) -> list[Material]:
        """The materials of a material file, as a list (LoadMaterials)."""
    def set_texture(self, map_type: SupportsIndex, texture: Texture) -> None:
        """Shares a texture with one of the maps (SetMaterialTexture)."""
    def map_texture(self, map_type: SupportsIndex) -> Texture | None:
        """The Texture shared with a map, or None."""
    def map_color(self, map_type: SupportsIndex) -> Color:
        """The colour of a map."""
    def set_map_color(self, map_type: SupportsIndex, color: _ColorLike) -> None:
        """Sets the colour of a map."""
    def map_value(self, map_type: SupportsIndex) -> float:
        """The value of a map."""
    def set_map_value(self, map_type: SupportsIndex, value: SupportsFloat | SupportsIndex) -> None:
        """Sets the value of a map."""
    def unload(self) -> None:
        """Releases the material now; a Model's material is released by its model."""
    @property
    def valid(self) -> bool:
        """Whether the material is loaded in the open window (IsMaterialValid)."""
    @property
    def owned_by_model(self) -> bool:
        """Whether the material is a view of a Model's material."""
    @property
    def shader(self) -> Shader | None:
        """The Shader it draws with, shared and kept alive; None for raylib's default shader.

        Materials from a file or a model read None until a Shader is set; setting None goes
        back to the default shader. A Shader unloaded since draws as the default shader, and
        releasing the material (or its model) never releases the Shader.
        """
    @shader.setter
    def shader(self, value: Shader | None) -> None: ...
    def __reduce__(self) -> NoReturn: ...
    def __setstate__(self, __pyx_state: object) -> NoReturn: ...
