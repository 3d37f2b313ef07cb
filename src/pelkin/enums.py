"""raylib 6.0's enumerations used by pelkin's types."""

from enum import IntEnum, IntFlag

__all__ = ["TextureFilter", "TextureWrap", "MouseButton", "MouseCursor", "ConfigFlags", "TraceLogLevel",
           "PixelFormat"]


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


class PixelFormat(IntEnum):
    """Pixel formats of images and textures: uncompressed layouts, then compressed ones."""
    UncompressedGrayscale = 1
    UncompressedGrayAlpha = 2
    UncompressedR5G6B5 = 3
    UncompressedR8G8B8 = 4
    UncompressedR5G5B5A1 = 5
    UncompressedR4G4B4A4 = 6
    UncompressedR8G8B8A8 = 7
    UncompressedR32 = 8
    UncompressedR32G32B32 = 9
    UncompressedR32G32B32A32 = 10
    UncompressedR16 = 11
    UncompressedR16G16B16 = 12
    UncompressedR16G16B16A16 = 13
    CompressedDxt1Rgb = 14
    CompressedDxt1Rgba = 15
    CompressedDxt3Rgba = 16
    CompressedDxt5Rgba = 17
    CompressedEtc1Rgb = 18
    CompressedEtc2Rgb = 19
    CompressedEtc2EacRgba = 20
    CompressedPvrtRgb = 21
    CompressedPvrtRgba = 22
    CompressedAstc4x4Rgba = 23
    CompressedAstc8x8Rgba = 24
