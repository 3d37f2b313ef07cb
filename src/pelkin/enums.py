"""raylib 6.0's enumerations used by pelkin's types."""

from enum import IntEnum, IntFlag

__all__ = ["TextureFilter", "TextureWrap", "MouseButton", "MouseCursor", "ConfigFlags", "TraceLogLevel", "Key",
           "GamepadButton", "GamepadAxis", "Gesture", "BlendMode", "NPatchLayout", "CubemapLayout", "PixelFormat",
           "CameraMode", "CameraProjection", "MaterialMapIndex", "ShaderLocationIndex", "ShaderUniformDataType",
           "ShaderAttributeDataType", "FontType", "FramebufferAttachType", "FramebufferAttachTextureType",
           "BlitMask", "VertexAttribType"]


class TextureFilter(IntEnum):
    """How a texture is sampled when drawn scaled (Texture.filter)."""
    Point = 0
    Bilinear = 1
    Trilinear = 2
    Anisotropic4x = 3
    Anisotropic8x = 4
    Anisotropic16x = 5


class TextureWrap(IntEnum):
    """What a texture shows outside its 0..1 coordinates (Texture.wrap)."""
    Repeat = 0
    Clamp = 1
    MirrorRepeat = 2
    MirrorClamp = 3


class MouseButton(IntEnum):
    """The buttons of the mouse."""
    Left = 0
    Right = 1
    Middle = 2
    Side = 3
    Extra = 4
    Forward = 5
    Back = 6


class MouseCursor(IntEnum):
    """The shapes of the mouse cursor (mouse.cursor)."""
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


class BlendMode(IntEnum):
    """How drawing mixes with what is below (blend_mode)."""
    Alpha = 0
    Additive = 1
    Multiplied = 2
    AddColors = 3
    SubtractColors = 4
    AlphaPremultiply = 5
    Custom = 6
    CustomSeparate = 7


class NPatchLayout(IntEnum):
    """How an NPatchInfo cuts its area: 3x3, 1x3 or 3x1 tiles."""
    NinePatch = 0
    ThreePatchVertical = 1
    ThreePatchHorizontal = 2


class CubemapLayout(IntEnum):
    """How Texture.load_cubemap finds the six faces in an image."""
    AutoDetect = 0
    LineVertical = 1
    LineHorizontal = 2
    CrossThreeByFour = 3
    CrossFourByThree = 4


class Key(IntEnum):
    """Keyboard keys, by their US-layout position."""
    Null = 0
    Apostrophe = 39
    Comma = 44
    Minus = 45
    Period = 46
    Slash = 47
    Zero = 48
    One = 49
    Two = 50
    Three = 51
    Four = 52
    Five = 53
    Six = 54
    Seven = 55
    Eight = 56
    Nine = 57
    Semicolon = 59
    Equal = 61
    A = 65
    B = 66
    C = 67
    D = 68
    E = 69
    F = 70
    G = 71
    H = 72
    I = 73
    J = 74
    K = 75
    L = 76
    M = 77
    N = 78
    O = 79
    P = 80
    Q = 81
    R = 82
    S = 83
    T = 84
    U = 85
    V = 86
    W = 87
    X = 88
    Y = 89
    Z = 90
    LeftBracket = 91
    Backslash = 92
    RightBracket = 93
    Grave = 96
    Space = 32
    Escape = 256
    Enter = 257
    Tab = 258
    Backspace = 259
    Insert = 260
    Delete = 261
    Right = 262
    Left = 263
    Down = 264
    Up = 265
    PageUp = 266
    PageDown = 267
    Home = 268
    End = 269
    CapsLock = 280
    ScrollLock = 281
    NumLock = 282
    PrintScreen = 283
    Pause = 284
    F1 = 290
    F2 = 291
    F3 = 292
    F4 = 293
    F5 = 294
    F6 = 295
    F7 = 296
    F8 = 297
    F9 = 298
    F10 = 299
    F11 = 300
    F12 = 301
    LeftShift = 340
    LeftControl = 341
    LeftAlt = 342
    LeftSuper = 343
    RightShift = 344
    RightControl = 345
    RightAlt = 346
    RightSuper = 347
    KbMenu = 348
    Kp0 = 320
    Kp1 = 321
    Kp2 = 322
    Kp3 = 323
    Kp4 = 324
    Kp5 = 325
    Kp6 = 326
    Kp7 = 327
    Kp8 = 328
    Kp9 = 329
    KpDecimal = 330
    KpDivide = 331
    KpMultiply = 332
    KpSubtract = 333
    KpAdd = 334
    KpEnter = 335
    KpEqual = 336
    Back = 4
    Menu = 5
    VolumeUp = 24
    VolumeDown = 25


class GamepadButton(IntEnum):
    """The buttons of a gamepad, by their position on a standard pad."""
    Unknown = 0
    LeftFaceUp = 1
    LeftFaceRight = 2
    LeftFaceDown = 3
    LeftFaceLeft = 4
    RightFaceUp = 5
    RightFaceRight = 6
    RightFaceDown = 7
    RightFaceLeft = 8
    LeftTrigger1 = 9
    LeftTrigger2 = 10
    RightTrigger1 = 11
    RightTrigger2 = 12
    MiddleLeft = 13
    Middle = 14
    MiddleRight = 15
    LeftThumb = 16
    RightThumb = 17


class GamepadAxis(IntEnum):
    """The axes of a gamepad: the two sticks and the two triggers."""
    LeftX = 0
    LeftY = 1
    RightX = 2
    RightY = 3
    LeftTrigger = 4
    RightTrigger = 5


# Bit flags: set_gestures_enabled takes an or-ed set. GESTURE_NONE is spelt None_, since
# None cannot name a member.
class Gesture(IntEnum):
    """Touch gestures; set_gestures_enabled takes several or-ed together."""
    None_ = 0
    Tap = 1
    DoubleTap = 2
    Hold = 4
    Drag = 8
    SwipeRight = 16
    SwipeLeft = 32
    SwipeUp = 64
    SwipeDown = 128
    PinchIn = 256
    PinchOut = 512


class MaterialMapIndex(IntEnum):
    """The maps of a material (Diffuse and Specular are raylib's other names of Albedo and Metalness)."""
    Albedo = 0
    Metalness = 1
    Normal = 2
    Roughness = 3
    Occlusion = 4
    Emission = 5
    Height = 6
    Cubemap = 7
    Irradiance = 8
    Prefilter = 9
    Brdf = 10
    Diffuse = 0
    Specular = 1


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


class ShaderLocationIndex(IntEnum):
    """The slots of Shader.locs that raylib fills with its standard uniforms and attributes."""
    VertexPosition = 0
    VertexTexcoord01 = 1
    VertexTexcoord02 = 2
    VertexNormal = 3
    VertexTangent = 4
    VertexColor = 5
    MatrixMvp = 6
    MatrixView = 7
    MatrixProjection = 8
    MatrixModel = 9
    MatrixNormal = 10
    VectorView = 11
    ColorDiffuse = 12
    ColorSpecular = 13
    ColorAmbient = 14
    MapAlbedo = 15
    MapMetalness = 16
    MapNormal = 17
    MapRoughness = 18
    MapOcclusion = 19
    MapEmission = 20
    MapHeight = 21
    MapCubemap = 22
    MapIrradiance = 23
    MapPrefilter = 24
    MapBrdf = 25
    VertexBoneids = 26
    VertexBoneweights = 27
    MatrixBonetransforms = 28
    VertexInstancetransform = 29
    MapDiffuse = 15
    MapSpecular = 16


class ShaderUniformDataType(IntEnum):
    """The type of a uniform value given to Shader.set_value."""
    Float = 0
    Vec2 = 1
    Vec3 = 2
    Vec4 = 3
    Int = 4
    Ivec2 = 5
    Ivec3 = 6
    Ivec4 = 7
    Uint = 8
    Uivec2 = 9
    Uivec3 = 10
    Uivec4 = 11
    Sampler2d = 12


class ShaderAttributeDataType(IntEnum):
    """The type of a vertex attribute."""
    Float = 0
    Vec2 = 1
    Vec3 = 2
    Vec4 = 3


class FontType(IntEnum):
    """How Font.load_data renders glyphs: antialiased, bitmap, or a signed distance field."""
    Default = 0
    Bitmap = 1
    Sdf = 2


class FramebufferAttachType(IntEnum):
    """The slots of a Framebuffer: eight colour channels, depth and stencil."""
    ColorChannel0 = 0
    ColorChannel1 = 1
    ColorChannel2 = 2
    ColorChannel3 = 3
    ColorChannel4 = 4
    ColorChannel5 = 5
    ColorChannel6 = 6
    ColorChannel7 = 7
    Depth = 100
    Stencil = 200


class FramebufferAttachTextureType(IntEnum):
    """What a Framebuffer slot holds: a cubemap face, a 2D texture or a renderbuffer."""
    CubemapPositiveX = 0
    CubemapNegativeX = 1
    CubemapPositiveY = 2
    CubemapNegativeY = 3
    CubemapPositiveZ = 4
    CubemapNegativeZ = 5
    Texture2D = 100
    Renderbuffer = 200


class BlitMask(IntFlag):
    """The buffers Framebuffer.blit copies (GL's buffer bits)."""
    Depth = 0x100
    Stencil = 0x400
    Color = 0x4000


class VertexAttribType(IntEnum):
    """The component types of a vertex attribute (GL's, as rlgl's RL_FLOAT and RL_UNSIGNED_BYTE)."""
    Byte = 0x1400
    UnsignedByte = 0x1401
    Short = 0x1402
    UnsignedShort = 0x1403
    Int = 0x1404
    UnsignedInt = 0x1405
    Float = 0x1406
