"""The enumerations carry raylib 6.0's own values."""
import enum

import pytest

from pelkin.enums import MouseButton, MouseCursor, TextureFilter, TextureWrap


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
