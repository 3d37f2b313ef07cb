from collections.abc import Buffer
from typing import NoReturn, SupportsFloat, SupportsIndex, TypeAlias

from typing_extensions import disjoint_base

from pelkin.audio_stream.audio_stream import AudioStream

_Float: TypeAlias = SupportsFloat | SupportsIndex

@disjoint_base
class Music:
    """Music streamed from a file while it plays (raylib's Music); Music.load makes one."""
    def play(self) -> None:
        """Starts playing from the start (PlayMusicStream)."""
    def stop(self) -> None:
        """Stops playing (StopMusicStream)."""
    def pause(self) -> None:
        """Pauses (PauseMusicStream)."""
    def resume(self) -> None:
        """Resumes after a pause (ResumeMusicStream)."""
    def update(self) -> None:
        """Decodes what plays next; call it every frame (UpdateMusicStream)."""
    def seek(self, position: _Float) -> None:
        """Moves to `position` seconds; a negative one moves to the start (SeekMusicStream).

        NaN, infinities and positions past 2**32 frames raise ValueError.
        """
    def unload(self) -> None:
        """Releases the music now (UnloadMusicStream)."""
    @staticmethod
    def load(filename: str) -> Music:
        """Opens a piece of music; loaded before `audio.init()`, it plays once the device is open (LoadMusicStream)."""
    @staticmethod
    def load_from_memory(file_type: str, data: Buffer) -> Music:
        """Music decoded from a copy of a file held in memory; `file_type` is its extension, such as ".ogg" (LoadMusicStreamFromMemory)."""
    @property
    def valid(self) -> bool:
        """True while the music holds a stream (IsMusicValid)."""
    @property
    def looping(self) -> bool:
        """True when the music starts over at its end."""
    @looping.setter
    def looping(self, value: bool | None) -> None: ...
    @property
    def volume(self) -> float:
        """The music's volume, 1.0 is full (SetMusicVolume)."""
    @volume.setter
    def volume(self, value: _Float) -> None: ...
    @property
    def pitch(self) -> float:
        """The music's pitch, 1.0 is unchanged (SetMusicPitch)."""
    @pitch.setter
    def pitch(self, value: _Float) -> None: ...
    @property
    def pan(self) -> float:
        """The music's pan: -1.0 left, 0.0 centre, 1.0 right (SetMusicPan)."""
    @pan.setter
    def pan(self, value: _Float) -> None: ...
    @property
    def length(self) -> float:
        """The length in seconds, 0.0 when nothing is loaded (GetMusicTimeLength)."""
    @property
    def time_played(self) -> float:
        """The seconds played so far (GetMusicTimePlayed)."""
    # Unlike the other writable properties, stream can be deleted: that stores None.
    @property
    def stream(self) -> AudioStream | None:
        """The music's audio stream, or None when nothing is loaded."""
    @stream.setter
    def stream(self, value: AudioStream | None) -> None: ...
    @stream.deleter
    def stream(self) -> None: ...
    @property
    def playing(self) -> bool:
        """Whether the music is playing, not stopped nor paused (IsMusicStreamPlaying)."""
    def __len__(self) -> int: ...
    def __reduce__(self) -> NoReturn: ...
    def __setstate__(self, __pyx_state: object) -> NoReturn: ...
