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
    "Vector4": "pelkin.vector4.vector4",
    "Quaternion": "pelkin.vector4.vector4",
    "Matrix": "pelkin.matrix.matrix",
    "Ray": "pelkin.ray.ray",
    "RayCollision": "pelkin.ray_collision.ray_collision",
    "BoundingBox": "pelkin.bounding_box.bounding_box",
    "Transform": "pelkin.transform.transform",
    "Camera2D": "pelkin.camera2d.camera2d",
    "Camera3D": "pelkin.camera3d.camera3d",
    "Camera": "pelkin.camera3d.camera3d",
    "vector3_zero": "pelkin.raymath.raymath",
    "vector3_one": "pelkin.raymath.raymath",
    "vector3_add": "pelkin.raymath.raymath",
    "vector3_add_value": "pelkin.raymath.raymath",
    "vector3_subtract": "pelkin.raymath.raymath",
    "vector3_subtract_value": "pelkin.raymath.raymath",
    "vector3_scale": "pelkin.raymath.raymath",
    "vector3_multiply": "pelkin.raymath.raymath",
    "vector3_cross_product": "pelkin.raymath.raymath",
    "vector3_perpendicular": "pelkin.raymath.raymath",
    "vector3_length": "pelkin.raymath.raymath",
    "vector3_length_sqr": "pelkin.raymath.raymath",
    "vector3_dot_product": "pelkin.raymath.raymath",
    "vector3_distance": "pelkin.raymath.raymath",
    "vector3_distance_sqr": "pelkin.raymath.raymath",
    "vector3_angle": "pelkin.raymath.raymath",
    "vector3_negate": "pelkin.raymath.raymath",
    "vector3_divide": "pelkin.raymath.raymath",
    "vector3_normalize": "pelkin.raymath.raymath",
    "vector3_project": "pelkin.raymath.raymath",
    "vector3_reject": "pelkin.raymath.raymath",
    "vector3_transform": "pelkin.raymath.raymath",
    "vector3_rotate_by_quaternion": "pelkin.raymath.raymath",
    "vector3_rotate_by_axis_angle": "pelkin.raymath.raymath",
    "vector3_move_towards": "pelkin.raymath.raymath",
    "vector3_lerp": "pelkin.raymath.raymath",
    "vector3_cubic_hermite": "pelkin.raymath.raymath",
    "vector3_reflect": "pelkin.raymath.raymath",
    "vector3_min": "pelkin.raymath.raymath",
    "vector3_max": "pelkin.raymath.raymath",
    "vector3_barycenter": "pelkin.raymath.raymath",
    "vector3_unproject": "pelkin.raymath.raymath",
    "vector3_invert": "pelkin.raymath.raymath",
    "vector3_clamp": "pelkin.raymath.raymath",
    "vector3_clamp_value": "pelkin.raymath.raymath",
    "vector3_refract": "pelkin.raymath.raymath",
    "vector3_equals": "pelkin.raymath.raymath",
    "vector3_ortho_normalize": "pelkin.raymath.raymath",
    # enums
    "TextureFilter": "pelkin.enums",
    "TextureWrap": "pelkin.enums",
    "MouseButton": "pelkin.enums",
    "MouseCursor": "pelkin.enums",
    "ConfigFlags": "pelkin.enums",
    "TraceLogLevel": "pelkin.enums",
    "Key": "pelkin.enums",
    "GamepadButton": "pelkin.enums",
    "GamepadAxis": "pelkin.enums",
    "Gesture": "pelkin.enums",
    "MaterialMapIndex": "pelkin.enums",
    # resources
    "Image": "pelkin.image.image",
    "Texture": "pelkin.texture.texture",
    "Mesh": "pelkin.mesh.mesh",
    "get_ray_collision_mesh": "pelkin.mesh.mesh",
    "Material": "pelkin.material.material",
    "Model": "pelkin.model.model",
    "draw_billboard": "pelkin.model.model",
    "draw_billboard_rec": "pelkin.model.model",
    "draw_billboard_pro": "pelkin.model.model",
    "draw_bounding_box": "pelkin.model.model",
    "ModelAnimation": "pelkin.model_animation.model_animation",
    "AudioStream": "pelkin.audio_stream.audio_stream",
    "Sound": "pelkin.sound.sound",
    "Music": "pelkin.music.music",
    # devices and drawing
    "Window": "pelkin.window.window",
    "window": "pelkin.window.window",
    "begin_drawing": "pelkin.window.window",
    "end_drawing": "pelkin.window.window",
    "clear_background": "pelkin.window.window",
    "drawing": "pelkin.window.window",
    "set_target_fps": "pelkin.window.window",
    "get_frame_time": "pelkin.window.window",
    "get_time": "pelkin.window.window",
    "get_fps": "pelkin.window.window",
    "wait_time": "pelkin.window.window",
    "swap_screen_buffer": "pelkin.window.window",
    "poll_input_events": "pelkin.window.window",
    "get_monitor_count": "pelkin.window.window",
    "get_current_monitor": "pelkin.window.window",
    "get_monitor_position": "pelkin.window.window",
    "get_monitor_width": "pelkin.window.window",
    "get_monitor_height": "pelkin.window.window",
    "get_monitor_physical_width": "pelkin.window.window",
    "get_monitor_physical_height": "pelkin.window.window",
    "get_monitor_refresh_rate": "pelkin.window.window",
    "get_monitor_name": "pelkin.window.window",
    "set_clipboard_text": "pelkin.window.window",
    "get_clipboard_text": "pelkin.window.window",
    "get_clipboard_image": "pelkin.window.window",
    "enable_event_waiting": "pelkin.window.window",
    "disable_event_waiting": "pelkin.window.window",
    "show_cursor": "pelkin.window.window",
    "hide_cursor": "pelkin.window.window",
    "is_cursor_hidden": "pelkin.window.window",
    "enable_cursor": "pelkin.window.window",
    "disable_cursor": "pelkin.window.window",
    "is_cursor_on_screen": "pelkin.window.window",
    "take_screenshot": "pelkin.window.window",
    "set_config_flags": "pelkin.window.window",
    "set_trace_log_level": "pelkin.window.window",
    "open_url": "pelkin.window.window",
    "Mouse": "pelkin.mouse.mouse",
    "mouse": "pelkin.mouse.mouse",
    "Keyboard": "pelkin.keyboard.keyboard",
    "keyboard": "pelkin.keyboard.keyboard",
    "Gamepad": "pelkin.gamepad.gamepad",
    "gamepad": "pelkin.gamepad.gamepad",
    "Touch": "pelkin.touch.touch",
    "touch": "pelkin.touch.touch",
    "set_gestures_enabled": "pelkin.gestures.gestures",
    "is_gesture_detected": "pelkin.gestures.gestures",
    "get_gesture_detected": "pelkin.gestures.gestures",
    "get_gesture_hold_duration": "pelkin.gestures.gestures",
    "get_gesture_drag_vector": "pelkin.gestures.gestures",
    "get_gesture_drag_angle": "pelkin.gestures.gestures",
    "get_gesture_pinch_vector": "pelkin.gestures.gestures",
    "get_gesture_pinch_angle": "pelkin.gestures.gestures",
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
