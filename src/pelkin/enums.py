"""raylib 6.0's enumerations used by pelkin's types."""

from enum import IntEnum

__all__ = ["TextureFilter", "TextureWrap", "MouseButton", "MouseCursor"]


class TextureFilter(IntEnum):
    Point = 0
    Bilinear = 1
    Trilinear = 2
    Anisotropic4x = 3
    Anisotropic8x = 4
    Anisotropic16x = 5


class TextureWrap(IntEnum):
    Repeat = 0
    Clamp = 1
    MirrorRepeat = 2
    MirrorClamp = 3


class MouseButton(IntEnum):
    Left = 0
    Right = 1
    Middle = 2
    Side = 3
    Extra = 4
    Forward = 5
    Back = 6


class MouseCursor(IntEnum):
    Default = 0
    Arrow = 1
    IBeam = 2
    Crosshair = 3
    PointingHand = 4
    ResizeEW = 5
    ResizeNS = 6
    ResizeNWSE = 7
    ResizeNESW = 8
    ResizeAll = 9
    NotAllowed = 10
