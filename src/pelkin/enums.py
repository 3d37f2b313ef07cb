"""raylib 6.0's enumerations used by pelkin's types."""

from enum import IntEnum, IntFlag

__all__ = ["TextureFilter", "TextureWrap", "MouseButton", "MouseCursor", "ConfigFlags", "TraceLogLevel", "CameraMode",
           "CameraProjection"]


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


class ConfigFlags(IntFlag):
    """Window configuration flags; they combine with `|`."""
    VsyncHint = 0x00000040
    FullscreenMode = 0x00000002
    WindowResizable = 0x00000004
    WindowUndecorated = 0x00000008
    WindowHidden = 0x00000080
    WindowMinimized = 0x00000200
    WindowMaximized = 0x00000400
    WindowUnfocused = 0x00000800
    WindowTopmost = 0x00001000
    WindowAlwaysRun = 0x00000100
    WindowTransparent = 0x00000010
    WindowHighDpi = 0x00002000
    WindowMousePassthrough = 0x00004000
    BorderlessWindowedMode = 0x00008000
    Msaa4xHint = 0x00000020
    InterlacedHint = 0x00010000


class TraceLogLevel(IntEnum):
    """raylib's log levels; messages below the level set are not printed."""
    All = 0
    Trace = 1
    Debug = 2
    Info = 3
    Warning = 4
    Error = 5
    Fatal = 6
    None_ = 7


class CameraMode(IntEnum):
    """How update_camera moves a camera."""
    Custom = 0
    Free = 1
    Orbital = 2
    FirstPerson = 3
    ThirdPerson = 4


class CameraProjection(IntEnum):
    """A Camera3D's projection."""
    Perspective = 0
    Orthographic = 1
