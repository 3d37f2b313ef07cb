"""NPatchInfo: raylib's NPatchInfo record."""
from typing import Any, ClassVar, Self, SupportsInt, final

from pelkin.rectangle.rectangle import Rectangle, _RectangleLike

@final
class NPatchInfo:
    """How draw_texture_npatch cuts a texture: source, borders and layout (raylib's NPatchInfo)."""
    def __new__(cls, source: _RectangleLike = (0.0, 0.0, 0.0, 0.0), left: SupportsInt = 0, top: SupportsInt = 0,
                right: SupportsInt = 0, bottom: SupportsInt = 0, layout: SupportsInt = 0) -> Self: ...
    @property
    def source(self) -> Rectangle:
        """The area of the texture, in pixels."""
    @source.setter
    def source(self, value: _RectangleLike) -> None: ...
    @property
    def left(self) -> int:
        """The left border's width."""
    @left.setter
    def left(self, value: SupportsInt) -> None: ...
    @property
    def top(self) -> int:
        """The top border's height."""
    @top.setter
    def top(self, value: SupportsInt) -> None: ...
    @property
    def right(self) -> int:
        """The right border's width."""
    @right.setter
    def right(self, value: SupportsInt) -> None: ...
    @property
    def bottom(self) -> int:
        """The bottom border's height."""
    @bottom.setter
    def bottom(self, value: SupportsInt) -> None: ...
    @property
    def layout(self) -> int:
        """How the area is cut: an NPatchLayout."""
    @layout.setter
    def layout(self, value: SupportsInt) -> None: ...
    def __eq__(self, other: object, /) -> bool: ...
    def __ne__(self, other: object, /) -> bool: ...
    __hash__: ClassVar[None]  # type: ignore[assignment]
    def __reduce__(self) -> tuple[Any, ...]: ...
    def __copy__(self) -> NPatchInfo: ...
    def __deepcopy__(self, memo: object) -> NPatchInfo: ...
