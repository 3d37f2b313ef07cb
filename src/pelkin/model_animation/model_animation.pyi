from os import PathLike
from typing import NoReturn, TypeAlias, final

_Path: TypeAlias = str | PathLike[str]

@final
class ModelAnimation:
    """A skeletal animation: a pose per keyframe."""

    @staticmethod
    def load(file_name: _Path) -> list[ModelAnimation]:
        """The animations of a model file, as a list (LoadModelAnimations)."""
    def unload(self) -> None:
        """Releases the animation's poses now."""
    @property
    def valid(self) -> bool:
        """Whether the animation holds keyframes."""
    @property
    def name(self) -> str:
        """The animation's name."""
    @property
    def bone_count(self) -> int:
        """The number of bones of each pose."""
    @property
    def keyframe_count(self) -> int:
        """The number of keyframes."""
    @property
    def frame_count(self) -> int:
        """The number of keyframes (the same as keyframe_count)."""
    def __reduce__(self) -> NoReturn: ...
    def __setstate__(self, __pyx_state: object) -> NoReturn: ...
