"""VrDeviceInfo: raylib's VrDeviceInfo record, a head-mounted display's parameters."""
from collections.abc import Sequence
from typing import Any, ClassVar, Self, SupportsFloat, SupportsIndex, SupportsInt, TypeAlias, final

_Float: TypeAlias = SupportsFloat | SupportsIndex
_Four: TypeAlias = Sequence[_Float]

@final
class VrDeviceInfo:
    """A head-mounted display's parameters for the VR simulator (raylib's VrDeviceInfo)."""
    def __new__(cls, h_resolution: SupportsInt = 0, v_resolution: SupportsInt = 0, h_screen_size: _Float = 0.0,
                v_screen_size: _Float = 0.0, eye_to_screen_distance: _Float = 0.0,
                lens_separation_distance: _Float = 0.0, interpupillary_distance: _Float = 0.0,
                lens_distortion_values: _Four = (0.0, 0.0, 0.0, 0.0),
                chroma_ab_correction: _Four = (0.0, 0.0, 0.0, 0.0)) -> Self: ...
    @property
    def h_resolution(self) -> int:
        """Horizontal resolution in pixels."""
    @h_resolution.setter
    def h_resolution(self, value: SupportsInt) -> None: ...
    @property
    def v_resolution(self) -> int:
        """Vertical resolution in pixels."""
    @v_resolution.setter
    def v_resolution(self, value: SupportsInt) -> None: ...
    @property
    def h_screen_size(self) -> float:
        """Horizontal size of the screen in metres."""
    @h_screen_size.setter
    def h_screen_size(self, value: _Float) -> None: ...
    @property
    def v_screen_size(self) -> float:
        """Vertical size of the screen in metres."""
    @v_screen_size.setter
    def v_screen_size(self, value: _Float) -> None: ...
    @property
    def eye_to_screen_distance(self) -> float:
        """Distance from the eye to the screen in metres."""
    @eye_to_screen_distance.setter
    def eye_to_screen_distance(self, value: _Float) -> None: ...
    @property
    def lens_separation_distance(self) -> float:
        """Distance between the lenses in metres."""
    @lens_separation_distance.setter
    def lens_separation_distance(self, value: _Float) -> None: ...
    @property
    def interpupillary_distance(self) -> float:
        """Distance between the pupils in metres."""
    @interpupillary_distance.setter
    def interpupillary_distance(self, value: _Float) -> None: ...
    @property
    def lens_distortion_values(self) -> tuple[float, float, float, float]:
        """The four lens distortion constants."""
    @lens_distortion_values.setter
    def lens_distortion_values(self, value: _Four) -> None: ...
    @property
    def chroma_ab_correction(self) -> tuple[float, float, float, float]:
        """The four chromatic aberration constants."""
    @chroma_ab_correction.setter
    def chroma_ab_correction(self, value: _Four) -> None: ...
    def __eq__(self, other: object, /) -> bool: ...
    def __ne__(self, other: object, /) -> bool: ...
    __hash__: ClassVar[None]  # type: ignore[assignment]
    def __reduce__(self) -> tuple[Any, ...]: ...
    def __copy__(self) -> VrDeviceInfo: ...
    def __deepcopy__(self, memo: object) -> VrDeviceInfo: ...
