"""pelkin: fast, object-oriented access to raylib 6.0."""

# Mirrors the table of __init__.py: every public name and its home.

from pelkin.vector2.vector2 import (
    Vector2 as Vector2,
)
from pelkin.vector3.vector3 import (
    Vector3 as Vector3,
)
from pelkin.rectangle.rectangle import (
    Rectangle as Rectangle,
    check_collision_recs as check_collision_recs,
    check_collision_point_rec as check_collision_point_rec,
    get_collision_rec as get_collision_rec,
)
from pelkin.color.color import (
    Color as Color,
    fade as fade,
    color_alpha as color_alpha,
    color_from_hsv as color_from_hsv,
    color_to_hsv as color_to_hsv,
    color_tint as color_tint,
    color_brightness as color_brightness,
    color_contrast as color_contrast,
    color_alpha_blend as color_alpha_blend,
    color_lerp as color_lerp,
    color_to_int as color_to_int,
    get_color as get_color,
    color_is_equal as color_is_equal,
    color_normalize as color_normalize,
    color_from_normalized as color_from_normalized,
    LIGHTGRAY as LIGHTGRAY,
    GRAY as GRAY,
    DARKGRAY as DARKGRAY,
    YELLOW as YELLOW,
    GOLD as GOLD,
    ORANGE as ORANGE,
    PINK as PINK,
    RED as RED,
    MAROON as MAROON,
    GREEN as GREEN,
    LIME as LIME,
    DARKGREEN as DARKGREEN,
    SKYBLUE as SKYBLUE,
    BLUE as BLUE,
    DARKBLUE as DARKBLUE,
    PURPLE as PURPLE,
    VIOLET as VIOLET,
    DARKPURPLE as DARKPURPLE,
    BEIGE as BEIGE,
    BROWN as BROWN,
    DARKBROWN as DARKBROWN,
    WHITE as WHITE,
    BLACK as BLACK,
    BLANK as BLANK,
    MAGENTA as MAGENTA,
    RAYWHITE as RAYWHITE,
)
from pelkin.enums import (
    TextureFilter as TextureFilter,
    TextureWrap as TextureWrap,
    MouseButton as MouseButton,
    MouseCursor as MouseCursor,
)
from pelkin.image.image import (
    Image as Image,
)
from pelkin.texture.texture import (
    Texture as Texture,
)
from pelkin.font.font import (
    Font as Font,
    FontAtlas as FontAtlas,
    GlyphInfo as GlyphInfo,
)
from pelkin.audio_stream.audio_stream import (
    AudioStream as AudioStream,
)
from pelkin.sound.sound import (
    Sound as Sound,
)
from pelkin.music.music import (
    Music as Music,
)
from pelkin.window.window import (
    Window as Window,
    window as window,
)
from pelkin.text.text import (
    draw_fps as draw_fps,
    draw_text as draw_text,
    draw_text_ex as draw_text_ex,
    draw_text_pro as draw_text_pro,
    draw_text_codepoint as draw_text_codepoint,
    draw_text_codepoints as draw_text_codepoints,
    set_text_line_spacing as set_text_line_spacing,
    measure_text as measure_text,
    measure_text_ex as measure_text_ex,
    measure_text_codepoints as measure_text_codepoints,
)
from pelkin.mouse.mouse import (
    Mouse as Mouse,
    mouse as mouse,
)
from pelkin.audio.audio import (
    Audio as Audio,
    audio as audio,
)

__version__: str

__all__ = [
    "Vector2",
    "Vector3",
    "Rectangle",
    "check_collision_recs",
    "check_collision_point_rec",
    "get_collision_rec",
    "Color",
    "fade",
    "color_alpha",
    "color_from_hsv",
    "color_to_hsv",
    "color_tint",
    "color_brightness",
    "color_contrast",
    "color_alpha_blend",
    "color_lerp",
    "color_to_int",
    "get_color",
    "color_is_equal",
    "color_normalize",
    "color_from_normalized",
    "LIGHTGRAY",
    "GRAY",
    "DARKGRAY",
    "YELLOW",
    "GOLD",
    "ORANGE",
    "PINK",
    "RED",
    "MAROON",
    "GREEN",
    "LIME",
    "DARKGREEN",
    "SKYBLUE",
    "BLUE",
    "DARKBLUE",
    "PURPLE",
    "VIOLET",
    "DARKPURPLE",
    "BEIGE",
    "BROWN",
    "DARKBROWN",
    "WHITE",
    "BLACK",
    "BLANK",
    "MAGENTA",
    "RAYWHITE",
    "TextureFilter",
    "TextureWrap",
    "MouseButton",
    "MouseCursor",
    "Image",
    "Texture",
    "Font",
    "FontAtlas",
    "GlyphInfo",
    "AudioStream",
    "Sound",
    "Music",
    "Window",
    "window",
    "draw_fps",
    "draw_text",
    "draw_text_ex",
    "draw_text_pro",
    "draw_text_codepoint",
    "draw_text_codepoints",
    "set_text_line_spacing",
    "measure_text",
    "measure_text_ex",
    "measure_text_codepoints",
    "Mouse",
    "mouse",
    "Audio",
    "audio",
]
