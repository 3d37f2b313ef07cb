"""VrStereoConfig: raylib's VrStereoConfig record, and the VR simulator's functions."""
from collections.abc import Sequence
from typing import Any, ClassVar, Self, SupportsFloat, SupportsIndex, TypeAlias, final

from pelkin.matrix.matrix import Matrix, _MatrixLike
from pelkin.vr_device_info.vr_device_info import VrDeviceInfo
from pelkin.window.window import _Context

_Float: TypeAlias = SupportsFloat | SupportsIndex
_Pair: TypeAlias = Sequence[_Float]
_Matrices: TypeAlias = Sequence[_MatrixLike]
_DeviceLike: TypeAlias = VrDeviceInfo | Sequence[Any]
_ConfigLike: TypeAlias = VrStereoConfig | Sequence[Any]

@final
class VrStereoConfig:
    """The stereo configuration of the VR simulator (raylib's VrStereoConfig): load_vr_stereo_config(device)."""
    def __new__(cls, projection: _Matrices = ..., view_offset: _Matrices = ..., left_lens_center: _Pair = (0.0, 0.0),
                right_lens_center: _Pair = (0.0, 0.0), left_screen_center: _Pair = (0.0, 0.0),
                right_screen_center: _Pair = (0.0, 0.0), scale: _Pair = (0.0, 0.0),
                scale_in: _Pair = (0.0, 0.0)) -> Self: ...
    @property
    def projection(self) -> tuple[Matrix, Matrix]:
        """The projection of each eye (left, right)."""
    @projection.setter
    def projection(self, value: _Matrices) -> None: ...
    @property
    def view_offset(self) -> tuple[Matrix, Matrix]:
        """The view offset of each eye (left, right)."""
    @view_offset.setter
    def view_offset(self, value: _Matrices) -> None: ...
    @property
    def left_lens_center(self) -> tuple[float, float]:
        """The left lens centre, for the distortion shader."""
    @left_lens_center.setter
    def left_lens_center(self, value: _Pair) -> None: ...
    @property
    def right_lens_center(self) -> tuple[float, float]:
        """The right lens centre, for the distortion shader."""
    @right_lens_center.setter
    def right_lens_center(self, value: _Pair) -> None: ...
    @property
    def left_screen_center(self) -> tuple[float, float]:
        """The left screen centre, for the distortion shader."""
    @left_screen_center.setter
    def left_screen_center(self, value: _Pair) -> None: ...
    @property
    def right_screen_center(self) -> tuple[float, float]:
        """The right screen centre, for the distortion shader."""
    @right_screen_center.setter
    def right_screen_center(self, value: _Pair) -> None: ...
    @property
    def scale(self) -> tuple[float, float]:
        """The distortion scale, for the distortion shader."""
    @scale.setter
    def scale(self, value: _Pair) -> None: ...
    @property
    def scale_in(self) -> tuple[float, float]:
        """The distortion scale in, for the distortion shader."""
    @scale_in.setter
    def scale_in(self, value: _Pair) -> None: ...
    def __eq__(self, other: object, /) -> bool: ...
    def __ne__(self, other: object, /) -> bool: ...
    __hash__: ClassVar[None]  # type: ignore[assignment]
    def __reduce__(self) -> tuple[Any, ...]: ...
    def __copy__(self) -> VrStereoConfig: ...
    def __deepcopy__(self, memo: object) -> VrStereoConfig: ...

def load_vr_stereo_config(device: _DeviceLike) -> VrStereoConfig:
    """The stereo configuration of a VR device (LoadVrStereoConfig)."""

def unload_vr_stereo_config(config: _ConfigLike) -> None:
    """Does nothing: a configuration holds no resource (UnloadVrStereoConfig)."""

def begin_vr_stereo_mode(config: _ConfigLike) -> None:
    """Draws each eye with its own projection from here on (BeginVrStereoMode)."""

def end_vr_stereo_mode() -> None:
    """Ends stereo drawing (EndVrStereoMode)."""

def vr_stereo_mode(config: _ConfigLike) -> _Context:
    """A with block between begin_vr_stereo_mode and end_vr_stereo_mode."""
