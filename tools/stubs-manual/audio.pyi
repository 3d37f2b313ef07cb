from collections.abc import Callable
from typing import Any, SupportsFloat, SupportsIndex, SupportsInt, TypeAlias

_Float: TypeAlias = SupportsFloat | SupportsIndex

class Audio:
    """raylib's audio device; the one used is `audio`."""
    def init(self) -> None:
        """Opens the audio device (InitAudioDevice)."""
    def close(self) -> None:
        """Closes the audio device (CloseAudioDevice)."""
    def attach_mixed_processor(self, processor: Callable[[memoryview, int], object]) -> None:
        """Has processor(buffer, frames) change the whole mix, float stereo frames, in place (AttachAudioMixedProcessor)."""
    def detach_mixed_processor(self, processor: Callable[[memoryview, int], object]) -> None:
        """Removes a mixed processor (compared with ==); ValueError when it is not attached (DetachAudioMixedProcessor)."""
    @property
    def ready(self) -> bool:
        """True while the device is open (IsAudioDeviceReady)."""
    @property
    def master_volume(self) -> float:
        """The volume every sound and stream is mixed at, 0.0 to 1.0 (GetMasterVolume, SetMasterVolume)."""
    @master_volume.setter
    def master_volume(self, value: _Float) -> None: ...
    def __reduce__(self) -> tuple[Any, ...]: ...
    def __setstate__(self, __pyx_state: tuple[Any, ...]) -> None: ...

audio: Audio

def __pyx_unpickle_Audio(
    __pyx_type: type[Audio], __pyx_checksum: SupportsInt, __pyx_state: tuple[Any, ...] | None
) -> Audio: ...
