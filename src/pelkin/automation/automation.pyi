import os
from typing import NoReturn

from typing_extensions import disjoint_base

@disjoint_base
class AutomationEventList:
    """A list of recorded input events: load, export, record into, play back."""
    def __new__(cls) -> AutomationEventList: ...
    @staticmethod
    def load(path: str | os.PathLike[str] | None = None) -> AutomationEventList:
        """Loads an event file; None gives an empty list."""
    def unload(self) -> None:
        """Frees the events now (clearing the list from recording if set)."""
    def export(self, path: str | os.PathLike[str]) -> None:
        """Writes the events as a text file."""
    @property
    def count(self) -> int:
        """The number of events recorded or loaded."""
    @property
    def capacity(self) -> int:
        """The number of events the list can hold."""
    @property
    def events(self) -> tuple[tuple[int, int, tuple[int, int, int, int]], ...]:
        """The events as (frame, type, (param0, param1, param2, param3)) tuples."""
    def __reduce__(self) -> NoReturn: ...
    def __setstate__(self, __pyx_state: object) -> NoReturn: ...

def set_automation_event_list(list: AutomationEventList | None) -> None:
    """Sets the list to record into (None: no list)."""
def set_automation_event_base_frame(frame: int) -> None:
    """Sets the frame counter recording starts from."""
def start_automation_event_recording() -> None:
    """Starts recording input events into the set list."""
def stop_automation_event_recording() -> None:
    """Stops recording input events."""
def play_automation_event(event: tuple[int, int, tuple[int, ...]] | list[object]) -> None:
    """Plays one (frame, type, params) event into the input state."""
