import os
from collections.abc import Buffer
from typing import NoReturn, SupportsInt

from typing_extensions import disjoint_base

@disjoint_base
class Wave:
    """Audio samples in memory: load, convert, crop and export them, or view them as a buffer."""
    def __new__(cls) -> Wave: ...
    @staticmethod
    def load(path: str | os.PathLike[str]) -> Wave:
        """Loads a sound file (WAV, OGG, MP3, QOA, FLAC); `valid` is False when it cannot be read."""
    @staticmethod
    def load_from_memory(file_type: str, data: Buffer) -> Wave:
        """Decodes a sound file held in memory; `file_type` is its extension, such as ".wav"."""
    @staticmethod
    def from_samples(data: Buffer, sample_rate: SupportsInt, sample_size: SupportsInt, channels: SupportsInt) -> Wave:
        """Makes a Wave from a copy of interleaved samples (bytes, or items of the sample type)."""
    def unload(self) -> None:
        """Frees the samples now; BufferError while a buffer view of them is open."""
    def copy(self) -> Wave:
        """A new Wave with a copy of the samples."""
    def crop(self, init_frame: SupportsInt, final_frame: SupportsInt) -> None:
        """Keeps the frames from `init_frame` up to, not including, `final_frame`."""
    def format(self, sample_rate: SupportsInt, sample_size: SupportsInt, channels: SupportsInt) -> None:
        """Converts the samples to another rate, sample size (8, 16, 32) and channel count."""
    def export(self, path: str | os.PathLike[str]) -> None:
        """Writes the samples to a .wav, .qoa or .raw file; OSError when it cannot."""
    def export_as_code(self, path: str | os.PathLike[str]) -> None:
        """Writes the samples as a C header; OSError when it cannot."""
    def load_samples(self) -> list[float]:
        """The samples as floats between -1.0 and 1.0, channels interleaved."""
    @property
    def valid(self) -> bool:
        """Whether the Wave holds samples."""
    @property
    def frame_count(self) -> int:
        """The number of frames (one sample per channel)."""
    @property
    def sample_rate(self) -> int:
        """Frames per second."""
    @property
    def sample_size(self) -> int:
        """Bits per sample: 8 (unsigned), 16 (signed) or 32 (float)."""
    @property
    def channels(self) -> int:
        """The number of channels."""
    def __buffer__(self, flags: int, /) -> memoryview:
        """The samples as a writable (frames, channels) buffer of format 'B', 'h' or 'f'."""
    def __release_buffer__(self, buffer: memoryview, /) -> None: ...
    def __reduce__(self) -> NoReturn: ...
    def __setstate__(self, __pyx_state: object) -> NoReturn: ...
