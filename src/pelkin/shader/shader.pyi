import os
from collections.abc import Buffer, Sequence
from typing import NoReturn, SupportsFloat, SupportsIndex, SupportsInt

from typing_extensions import disjoint_base

from pelkin.enums import (
    ShaderAttributeDataType as ShaderAttributeDataType,
    ShaderLocationIndex as ShaderLocationIndex,
    ShaderUniformDataType as ShaderUniformDataType,
)
from pelkin.matrix.matrix import _MatrixLike
from pelkin.texture.texture import Texture
from pelkin.window.window import _Context

_Number = SupportsFloat | SupportsIndex
_UniformValue = _Number | Sequence[_Number] | Sequence[Sequence[_Number]] | Buffer
_Path = str | os.PathLike[str]

@disjoint_base
class Shader:
    """A GPU program: Shader.load(vs_path, fs_path) or Shader.load_from_memory(vs_code, fs_code)."""
    @staticmethod
    def load(vs_path: _Path | None, fs_path: _Path | None) -> Shader:
        """Loads a shader from GLSL files; None takes raylib's default stage (LoadShader)."""
    @staticmethod
    def load_from_memory(vs_code: str | None, fs_code: str | None) -> Shader:
        """Loads a shader from GLSL code; None takes raylib's default stage (LoadShaderFromMemory)."""
    def unload(self) -> None:
        """Releases the shader's program (UnloadShader)."""
    def get_location(self, uniform_name: str | None) -> int:
        """A uniform's location, -1 for none (GetShaderLocation)."""
    def get_location_attrib(self, attrib_name: str | None) -> int:
        """A vertex attribute's location, -1 for none (GetShaderLocationAttrib)."""
    def set_value(self, location: SupportsInt, value: _UniformValue, uniform_type: SupportsInt) -> None:
        """Sets a uniform from a number, sequence or buffer (SetShaderValue)."""
    def set_value_v(self, location: SupportsInt, values: _UniformValue, uniform_type: SupportsInt,
                    count: SupportsInt) -> None:
        """Sets a uniform array of count values (SetShaderValueV)."""
    def set_value_matrix(self, location: SupportsInt, matrix: _MatrixLike) -> None:
        """Sets a mat4 uniform (SetShaderValueMatrix)."""
    def set_value_texture(self, location: SupportsInt, texture: Texture) -> None:
        """Sets a sampler2D uniform to a texture (SetShaderValueTexture)."""
    def set_loc(self, index: SupportsInt, location: SupportsInt) -> None:
        """Sets an entry of the location table (shader.locs[index] = location in C)."""
    @property
    def valid(self) -> bool:
        """Whether the shader is loaded in the open window (IsShaderValid)."""
    @property
    def id(self) -> int:
        """The GL program name, 0 when not loaded."""
    @property
    def locs(self) -> tuple[int, ...]:
        """The location table, indexed by ShaderLocationIndex (-1: none)."""
    def __reduce__(self) -> NoReturn: ...
    def __setstate__(self, __pyx_state: object) -> NoReturn: ...

def begin_shader_mode(shader: Shader) -> None:
    """Draws with a shader from here on (BeginShaderMode)."""

def end_shader_mode() -> None:
    """Draws with the default shader again (EndShaderMode)."""

def shader_mode(shader: Shader) -> _Context:
    """A with block between begin_shader_mode and end_shader_mode."""
