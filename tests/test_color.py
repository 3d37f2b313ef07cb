"""Color, raylib's named colours and colour functions, checked against libraylib's own
results through ctypes."""
import copy
import inspect
import pathlib
import pickle
import re

import pytest
from hypothesis import given, settings, strategies as st

from support import _raylib_c as c
from pelkin.color import color as col
from pelkin.color.color import Color
from pelkin.vector3.vector3 import Vector3

RAYLIB_H = pathlib.Path(__file__).resolve().parent.parent / ".deps" / "raylib" / "include" / "raylib.h"

channel = st.integers(0, 255)
colors = st.tuples(channel, channel, channel, channel)
unit = st.floats(-0.5, 1.5, width=32)


# ---- the type

def test_a_color_is_an_immutable_tuple():
    red = Color(230, 41, 55)
    assert red == (230, 41, 55, 255) and isinstance(red, tuple) and type(red) is Color
    assert hash(red) == hash((230, 41, 55, 255)) and {red: 1}[(230, 41, 55, 255)] == 1
    assert (red.r, red.g, red.b, red.a) == (230, 41, 55, 255)
    r, g, b, a = red
    assert (r, g, b, a) == tuple(red) and len(red) == 4 and red[-1] == 255
    assert repr(Color(1, 2, 3, 4)) == "Color(1, 2, 3, 4)"
    assert Color(r=1, g=2, b=3, a=0) == (1, 2, 3, 0)
    with pytest.raises(AttributeError):
        red.r = 0
    with pytest.raises(TypeError):
        red[0] = 0


@pytest.mark.parametrize("protocol", range(pickle.HIGHEST_PROTOCOL + 1))
def test_pickle_and_copy_give_an_equal_color(protocol):
    back = pickle.loads(pickle.dumps(Color(9, 8, 7, 6), protocol))
    assert type(back) is Color and back == (9, 8, 7, 6)
    assert type(copy.copy(col.RED)) is Color and copy.deepcopy(col.RED) == col.RED


@pytest.mark.parametrize("args, kwargs, error, message", [
    ((1, 2), {}, TypeError, "missing required argument 'b'"),
    ((1, 2, 3, 4, 5), {}, TypeError, "takes 4 positional arguments"),
    ((1, 2, 256), {}, ValueError, "Color() argument 'b': colour channel 256 is outside 0..255"),
    ((-1, 2, 3), {}, ValueError, "Color() argument 'r': colour channel -1 is outside 0..255"),
    ((1, 2, 3, 2**70), {}, ValueError, "argument 'a'"),
    ((1.0, 2, 3), {}, TypeError, "Color() argument 'r': colour channels must be ints, not float"),
    (("1", 2, 3), {}, TypeError, "argument 'r'"),
    ((1, 2, 3), {"alpha": 1}, TypeError, "unexpected keyword argument 'alpha'"),
])
def test_bad_channels_are_refused(args, kwargs, error, message):
    with pytest.raises(error) as info:
        Color(*args, **kwargs)
    assert message in str(info.value)


def test_channels_accept_index_objects():
    class Index:
        def __index__(self):
            return 7
    assert Color(Index(), True, 0) == (7, 1, 0, 255)


def test_introspection():
    assert str(inspect.signature(Color)) == "(r, g, b, a=255)"
    assert Color.__doc__ and Color.r.__doc__
    for name in ("fade", "color_from_hsv", "get_color", "color_lerp"):
        f = getattr(col, name)
        assert f.__doc__ and "\n" not in f.__doc__ and inspect.signature(f)
    assert str(inspect.signature(col.color_alpha_blend)) == "(dst, src, tint)"


def test_subclassing_is_refused():
    with pytest.raises(TypeError):
        type("Sub", (Color,), {})


# ---- named colours

def header_colours():
    pattern = re.compile(r"#define (\w+)\s+CLITERAL\(Color\)\{\s*(\d+), (\d+), (\d+), (\d+)\s*\}")
    return {m[1]: tuple(map(int, m.groups()[1:])) for m in pattern.finditer(RAYLIB_H.read_text())}


@pytest.mark.skipif(not RAYLIB_H.exists(), reason="raylib.h of the project's own build is absent")
def test_named_colours_are_raylibs():
    named = header_colours()
    assert len(named) == 26 and named["RAYWHITE"] == (245, 245, 245, 255)
    for name, value in named.items():
        constant = getattr(col, name)
        assert type(constant) is Color and constant == value, name


# ---- colour functions against raylib's C results

def C(color):
    return c.Color(*color)


def vec(record):
    return tuple(round(v, 6) for v in c.fields(record))


@settings(max_examples=150, deadline=None)
@given(colors, colors, colors, unit)
def test_colour_functions_match_raylib(a, b, t, f):
    Col, F = c.Color, c.f32
    cases = [
        (col.fade(a, f), c.function("Fade", Col, Col, F)(C(a), f)),
        (col.color_alpha(a, f), c.function("ColorAlpha", Col, Col, F)(C(a), f)),
        (col.color_tint(a, b), c.function("ColorTint", Col, Col, Col)(C(a), C(b))),
        (col.color_brightness(a, f), c.function("ColorBrightness", Col, Col, F)(C(a), f)),
        (col.color_contrast(a, f), c.function("ColorContrast", Col, Col, F)(C(a), f)),
        (col.color_alpha_blend(a, b, t), c.function("ColorAlphaBlend", Col, Col, Col, Col)(C(a), C(b), C(t))),
        (col.color_lerp(a, b, f), c.function("ColorLerp", Col, Col, Col, F)(C(a), C(b), f)),
        (col.get_color(col.color_to_int(a)), c.function("GetColor", Col, c.ctypes.c_uint)(
            c.function("ColorToInt", c.ctypes.c_int, Col)(C(a)) & 0xFFFFFFFF)),
    ]
    for ours, theirs in cases:
        assert type(ours) is Color and ours == c.fields(theirs)
    assert col.color_to_int(a) == c.function("ColorToInt", c.ctypes.c_int, Col)(C(a)) & 0xFFFFFFFF
    assert col.color_is_equal(a, b) == c.function("ColorIsEqual", c.ctypes.c_bool, Col, Col)(C(a), C(b))
    assert col.color_normalize(a) == c.fields(c.function("ColorNormalize", c.Vector4, Col)(C(a)))
    normalized = (f, 1 - f, f / 2, 1.0)
    assert col.color_from_normalized(normalized) == c.fields(
        c.function("ColorFromNormalized", Col, c.Vector4)(c.Vector4(*normalized)))


@settings(max_examples=100, deadline=None)
@given(colors, st.floats(-30, 400, width=32), unit, unit)
def test_hsv_conversions_match_raylib(a, hue, s, v):
    hsv = col.color_to_hsv(a)
    theirs = c.function("ColorToHSV", c.Vector3, c.Color)(C(a))
    assert type(hsv) is Vector3 and tuple(hsv) == c.fields(theirs)
    F = c.f32
    assert col.color_from_hsv(hue, s, v) == c.fields(c.function("ColorFromHSV", c.Color, F, F, F)(hue, s, v))


def test_color_to_int_reads_as_hex():
    assert hex(col.color_to_int(col.RED)) == "0xe62937ff"
    assert col.get_color(0xE62937FF) == col.RED and col.color_to_int(col.WHITE) == 0xFFFFFFFF


# ---- the colour argument kind

@pytest.mark.parametrize("value", [(10, 20, 30, 40), [10, 20, 30, 40], Color(10, 20, 30, 40), range(10, 50, 10)])
def test_a_colour_parameter_takes_any_sequence_of_channels(value):
    assert col.color_tint(value, col.WHITE) == (10, 20, 30, 40)


def test_three_channels_mean_opaque():
    assert col.fade((10, 20, 30), 1.0) == (10, 20, 30, 255)


@pytest.mark.parametrize("value, error, message", [
    ("red", TypeError, "must be a Color or a sequence of 3 or 4 ints, not str"),
    (b"abc", TypeError, "not bytes"),
    (None, TypeError, "not NoneType"),
    ({1, 2, 3}, TypeError, "not set"),
    ((1, 2), ValueError, "not a sequence of 2 items"),
    ([1, 2, 3, 4, 5], ValueError, "not a sequence of 5 items"),
    ((1, 2, 3.5), TypeError, "colour channels must be ints, not float"),
    ((1, 2, 256), ValueError, "colour channel 256 is outside 0..255"),
])
def test_bad_colour_arguments_name_function_and_parameter(value, error, message):
    with pytest.raises(error) as info:
        col.fade(value, 0.5)
    assert str(info.value).startswith("fade() argument 'color'") and message in str(info.value)


def test_a_list_shrinking_while_it_converts_is_caught():
    items = [1, 2, 3]

    class Shrinker:
        def __index__(self):
            items.clear()
            return 5
    items[0] = Shrinker()
    with pytest.raises(ValueError, match="argument 'color'"):
        col.fade(items, 0.5)


@pytest.mark.parametrize("call, message", [
    (lambda: col.fade(col.RED, "x"), "fade() argument 'alpha' must be real number, not str"),
    (lambda: col.get_color(-1), "get_color() argument 'hex_value': -1 is outside 0..0xFFFFFFFF"),
    (lambda: col.get_color(2**32), "outside 0..0xFFFFFFFF"),
    (lambda: col.get_color(1.5), "get_color() argument 'hex_value' must be int, not float"),
    (lambda: col.color_from_normalized((1, 2, 3)), "color_from_normalized() argument 'normalized'"),
    (lambda: col.color_from_hsv(1, 2), "missing required argument 'value'"),
])
def test_other_bad_arguments(call, message):
    with pytest.raises((TypeError, ValueError)) as info:
        call()
    assert message in str(info.value)


def test_a_module_that_draws_takes_the_same_colours(window):
    # The kind is compiled into every module: window.clear reads a Color in place too.
    for value in (col.RAYWHITE, (1, 2, 3), [1, 2, 3, 4]):
        window.clear(value)
