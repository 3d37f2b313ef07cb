"""pelkin: fast, object-oriented access to raylib 6.0.

`import pelkin as rl` gives every public name of the package. Names are loaded on first
use, so importing pelkin loads no extension module, and using one name loads only the
module that defines it.
"""

import importlib as _importlib
import sys as _sys
import types as _types

__version__ = "0.1.0"

# Every public name and the module that defines it, one row per name, grouped by module
# in layer order. A module that adds public names adds its rows here and to __init__.pyi.
_HOMES = {
    # values
    "Vector2": "pelkin.vector2.vector2",
    "Vector3": "pelkin.vector3.vector3",
    "Rectangle": "pelkin.rectangle.rectangle",
    "check_collision_recs": "pelkin.rectangle.rectangle",
    "check_collision_point_rec": "pelkin.rectangle.rectangle",
    "get_collision_rec": "pelkin.rectangle.rectangle",
    "Color": "pelkin.color.color",
    "fade": "pelkin.color.color",
    "color_alpha": "pelkin.color.color",
    "color_from_hsv": "pelkin.color.color",
    "color_to_hsv": "pelkin.color.color",
    "color_tint": "pelkin.color.color",
    "color_brightness": "pelkin.color.color",
    "color_contrast": "pelkin.color.color",
    "color_alpha_blend": "pelkin.color.color",
    "color_lerp": "pelkin.color.color",
    "color_to_int": "pelkin.color.color",
    "get_color": "pelkin.color.color",
    "color_is_equal": "pelkin.color.color",
    "color_normalize": "pelkin.color.color",
    "color_from_normalized": "pelkin.color.color",
    "LIGHTGRAY": "pelkin.color.color",
    "GRAY": "pelkin.color.color",
    "DARKGRAY": "pelkin.color.color",
    "YELLOW": "pelkin.color.color",
    "GOLD": "pelkin.color.color",
    "ORANGE": "pelkin.color.color",
    "PINK": "pelkin.color.color",
    "RED": "pelkin.color.color",
    "MAROON": "pelkin.color.color",
    "GREEN": "pelkin.color.color",
    "LIME": "pelkin.color.color",
    "DARKGREEN": "pelkin.color.color",
    "SKYBLUE": "pelkin.color.color",
    "BLUE": "pelkin.color.color",
    "DARKBLUE": "pelkin.color.color",
    "PURPLE": "pelkin.color.color",
    "VIOLET": "pelkin.color.color",
    "DARKPURPLE": "pelkin.color.color",
    "BEIGE": "pelkin.color.color",
    "BROWN": "pelkin.color.color",
    "DARKBROWN": "pelkin.color.color",
    "WHITE": "pelkin.color.color",
    "BLACK": "pelkin.color.color",
    "BLANK": "pelkin.color.color",
    "MAGENTA": "pelkin.color.color",
    "RAYWHITE": "pelkin.color.color",
    # enums
    "TextureFilter": "pelkin.enums",
    "TextureWrap": "pelkin.enums",
    "MouseButton": "pelkin.enums",
    "MouseCursor": "pelkin.enums",
    # resources
    "Image": "pelkin.image.image",
    "Texture": "pelkin.texture.texture",
    "Font": "pelkin.font.font",
    "FontAtlas": "pelkin.font.font",
    "GlyphInfo": "pelkin.font.font",
    "AudioStream": "pelkin.audio_stream.audio_stream",
    "Sound": "pelkin.sound.sound",
    "Music": "pelkin.music.music",
    # devices and drawing
    "Window": "pelkin.window.window",
    "window": "pelkin.window.window",
    "draw_fps": "pelkin.text.text",
    "draw_text": "pelkin.text.text",
    "draw_text_ex": "pelkin.text.text",
    "draw_text_pro": "pelkin.text.text",
    "draw_text_codepoint": "pelkin.text.text",
    "draw_text_codepoints": "pelkin.text.text",
    "set_text_line_spacing": "pelkin.text.text",
    "measure_text": "pelkin.text.text",
    "measure_text_ex": "pelkin.text.text",
    "measure_text_codepoints": "pelkin.text.text",
    "Mouse": "pelkin.mouse.mouse",
    "mouse": "pelkin.mouse.mouse",
    "Audio": "pelkin.audio.audio",
    "audio": "pelkin.audio.audio",
}

__all__ = list(_HOMES)


def __getattr__(name):
    home = _HOMES.get(name)
    if home is None:
        raise AttributeError(f"module {__name__!r} has no attribute {name!r}")
    value = getattr(_importlib.import_module(home), name)
    # Stored directly in the namespace: later lookups never come back here.
    globals()[name] = value
    return value


def __dir__():
    return sorted(set(globals()) | set(_HOMES))


class _Namespace(_types.ModuleType):
    """The package module: its public names win over same-named subpackages."""

    def __setattr__(self, name, value):
        # The import system binds every loaded subpackage on its parent; pelkin.mouse, the
        # home of the `mouse` device, must not hide the device.
        if name in _HOMES and isinstance(value, _types.ModuleType) and value.__name__ == f"{__name__}.{name}":
            return
        super().__setattr__(name, value)


_sys.modules[__name__].__class__ = _Namespace
