from collections.abc import Buffer, Callable
from typing import NoReturn, SupportsFloat, SupportsIndex, SupportsInt, TypeAlias

from typing_extensions import disjoint_base

_Float: TypeAlias = SupportsFloat | SupportsIndex
# callback(buffer, frames): the buffer holds frames * channels interleaved samples.
_Callback: TypeAlias = Callable[[memoryview, int], object]

@disjoint_base
class AudioStream:
    """A raw audio stream fed by update() or by a Python callback, with Python processors."""
    @staticmethod
    def load(sample_rate: SupportsInt, sample_size: SupportsInt, channels: SupportsInt) -> AudioStream:
        """A new stream of 8-, 16- or 32-bit samples, 1 or 2 channels; `valid` is False without an open device."""
    def unload(self) -> None:
        """Releases the stream now (its callback and processors with it)."""
    def update(self, data: Buffer, frame_count: SupportsInt) -> None:
        """Copies `frame_count` frames of the stream's format into its next free sub-buffer."""
    def play(self) -> None:
        """Starts playing."""
    def pause(self) -> None:
        """Pauses playing."""
    def resume(self) -> None:
        """Resumes a paused stream."""
    def stop(self) -> None:
        """Stops playing."""
    def set_callback(self, callback: _Callback | None) -> None:
        """Has callback(buffer, frames) write the stream's frames whenever the mixer needs them; None removes it."""
    def attach_processor(self, processor: _Callback) -> None:
        """Has processor(buffer, frames) change the stream's float stereo frames in place."""
    def detach_processor(self, processor: _Callback) -> None:
        """Removes a processor (compared with ==); ValueError when it is not attached."""
    @property
    def valid(self) -> bool:
        """Whether this object owns a loaded stream."""
    @property
    def is_processed(self) -> bool:
        """Whether a sub-buffer is free for update()."""
    @property
    def playing(self) -> bool:
        """Whether the stream is playing."""
    @property
    def sample_rate(self) -> int:
        """Frames per second of the data the stream takes."""
    @property
    def sample_size(self) -> int:
        """Bits per sample: 8 (unsigned), 16 (signed) or 32 (float)."""
    @property
    def channels(self) -> int:
        """1 (mono) or 2 (stereo)."""
    @property
    def volume(self) -> float:
        """Volume, 1.0 for full level (remembered)."""
    @volume.setter
    def volume(self, value: _Float) -> None: ...
    @property
    def pitch(self) -> float:
        """Pitch, 1.0 for the original speed (remembered)."""
    @pitch.setter
    def pitch(self, value: _Float) -> None: ...
    @property
    def pan(self) -> float:
        """Pan from -1.0 (left) to 1.0 (right), 0.0 centred (remembered)."""
    @pan.setter
    def pan(self, value: _Float) -> None: ...
    def __reduce__(self) -> NoReturn: ...
    def __setstate__(self, __pyx_state: object) -> NoReturn: ...

def set_audio_stream_buffer_size_default(size: SupportsInt) -> None:
    """Frames per sub-buffer of streams loaded from now on (0: raylib's choice)."""
