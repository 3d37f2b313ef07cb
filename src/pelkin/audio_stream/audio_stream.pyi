from typing import NoReturn

from typing_extensions import disjoint_base

@disjoint_base
class AudioStream:
    """A raw audio stream (raylib's AudioStream); the sound or music that owns it hands it out."""
    @property
    def sample_rate(self) -> int:
        """Frames per second."""
    @property
    def sample_size(self) -> int:
        """Bits per sample: 8, 16 or 32."""
    @property
    def channels(self) -> int:
        """The number of channels."""
    def __reduce__(self) -> NoReturn: ...
    def __setstate__(self, __pyx_state: object) -> NoReturn: ...
