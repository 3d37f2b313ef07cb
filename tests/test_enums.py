"""The enumerations carry raylib 6.0's own values."""
import enum
import pathlib
import re

import pytest

from pelkin.enums import (GamepadAxis, GamepadButton, Gesture, Key, MouseButton, MouseCursor, TextureFilter,
                          TextureWrap)


@pytest.mark.parametrize("cls, expected", [
    (TextureFilter, {"Point": 0, "Bilinear": 1, "Trilinear": 2, "Anisotropic4x": 3,
                     "Anisotropic8x": 4, "Anisotropic16x": 5}),
    (TextureWrap, {"Repeat": 0, "Clamp": 1, "MirrorRepeat": 2, "MirrorClamp": 3}),
    (MouseButton, {"Left": 0, "Right": 1, "Middle": 2, "Side": 3, "Extra": 4, "Forward": 5, "Back": 6}),
    (MouseCursor, {"Default": 0, "Arrow": 1, "IBeam": 2, "Crosshair": 3, "PointingHand": 4,
                   "ResizeEW": 5, "ResizeNS": 6, "ResizeNWSE": 7, "ResizeNESW": 8, "ResizeAll": 9,
                   "NotAllowed": 10}),
])
def test_members_and_values(cls, expected):
    assert issubclass(cls, enum.IntEnum)
    assert {m.name: m.value for m in cls} == expected


HEADER = pathlib.Path(__file__).resolve().parents[1] / ".deps" / "raylib" / "include" / "raylib.h"


def header_enum(type_name, prefix):
    """{suffix: value} of a typedef'd enum of raylib.h, implicit values counted as C does."""
    text = HEADER.read_text()
    body = re.search(r"typedef enum \{([^}]*)\} " + type_name + ";", text).group(1)
    values, value = {}, -1
    for name, given in re.findall(r"^\s*" + prefix + r"(\w+)\s*(?:=\s*(\d+))?", body, re.M):
        value = int(given) if given else value + 1
        values[name] = value
    return values


@pytest.mark.skipif(not HEADER.exists(), reason="raylib.h of the project's own raylib build not found")
@pytest.mark.parametrize("cls, type_name, prefix", [
    (Key, "KeyboardKey", "KEY_"), (GamepadButton, "GamepadButton", "GAMEPAD_BUTTON_"),
    (GamepadAxis, "GamepadAxis", "GAMEPAD_AXIS_"), (Gesture, "Gesture", "GESTURE_"),
    (MouseButton, "MouseButton", "MOUSE_BUTTON_"), (MouseCursor, "MouseCursor", "MOUSE_CURSOR_"),
])
def test_input_enums_match_raylib_h(cls, type_name, prefix):
    # Members are raylib's names in CamelCase (GESTURE_NONE, a keyword, is None_).
    expected = {name.replace("_", "").lower(): value for name, value in header_enum(type_name, prefix).items()}
    assert issubclass(cls, enum.IntEnum)
    assert {m.name.rstrip("_").lower(): m.value for m in cls} == expected
