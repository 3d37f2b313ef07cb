from collections.abc import Buffer
from typing import NoReturn, SupportsFloat, SupportsIndex, SupportsInt, TypeAlias

from typing_extensions import disjoint_base

from pelkin.audio_stream.audio_stream import AudioStream
from pelkin.wave.wave import Wave

_Float: TypeAlias = SupportsFloat | SupportsIndex

@disjoint_base
class Sound:
    """A sound loaded whole into memory (raylib's Sound); Sound.load makes one."""
    def unload(self) -> None:
        """Releases the sound now (UnloadSound, or UnloadSoundAlias for an alias)."""
    @staticmethod
    def load(file_name: str) -> Sound:
        """Loads a sound, converted to the device's format; open the device first (LoadSound).

        A file raylib cannot read, or one whose conversion would exceed 2**27 frames
        (46 minutes at 48 kHz, 1 GiB), gives a Sound whose `valid` is False.
        """
    @staticmethod
    def load_alias(source: Sound) -> Sound:
        """A new sound that plays the samples of `source` through a voice of its own (LoadSoundAlias)."""
    @staticmethod
    def load_from_wave(wave: Wave) -> Sound:
        """A Sound made from a copy of the Wave's samples; `valid` is False without an open device (LoadSoundFromWave)."""
    def update(self, data: Buffer, frame_count: SupportsInt) -> None:
        """Replaces the first `frame_count` frames of the samples and stops the sound (UpdateSound).

        `data` holds frames in the sound's own format, which is the device's: 32-bit
        floats (native byte order), `stream.channels` of them per frame (2), so
        `frame_count * 4 * stream.channels` bytes at least. `frame_count` may not exceed
        `frame_count` of the sound (ValueError).
        """
    def play(self) -> None:
        """Plays the sound from its start (PlaySound)."""
    def stop(self) -> None:
        """Stops the sound (StopSound)."""
    def pause(self) -> None:
        """Pauses the sound (PauseSound)."""
    def resume(self) -> None:
        """Resumes a paused sound (ResumeSound)."""
    @property
    def valid(self) -> bool:
        """True while the sound holds samples (IsSoundValid)."""
    @property
    def is_alias(self) -> bool:
        """True for a sound made by load_alias."""
    @property
    def frame_count(self) -> int:
        """The number of frames (samples per channel) of the sound."""
    @property
    def stream(self) -> AudioStream | None:
        """The sound's audio stream, or None when nothing is loaded."""
    @property
    def playing(self) -> bool:
        """True while the sound plays (IsSoundPlaying)."""
    @property
    def volume(self) -> float:
        """The sound's volume, 1.0 is full (SetSoundVolume)."""
    @volume.setter
    def volume(self, value: _Float) -> None: ...
    @property
    def pitch(self) -> float:
        """The sound's pitch, 1.0 is unchanged (SetSoundPitch)."""
    @pitch.setter
    def pitch(self, value: _Float) -> None: ...
    @property
    def pan(self) -> float:
        """The sound's pan: -1.0 left, 0.0 centre, 1.0 right (SetSoundPan)."""
    @pan.setter
    def pan(self, value: _Float) -> None: ...
    def __reduce__(self) -> NoReturn: ...
    def __setstate__(self, __pyx_state: object) -> NoReturn: ...
