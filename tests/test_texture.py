"""Texture: images held by the graphics device, drawn into the window and read back.

Screen read-back: raylib batches draw calls and flushes them in end_drawing, so the
screen is read with Image.from_screen() after end_drawing. Under Xvfb (Mesa) the
swap leaves the frame in the back buffer, which is what raylib reads.

What raylib did to the GPU is checked through GL itself (glIsTexture,
glGetTexParameteriv) on the window's current context.
"""
import gc
import inspect
import pathlib
import sys

import pytest
from hypothesis import given, settings, strategies as st

import pelkin.enums
import pelkin.texture.texture as texture_module
from pelkin.enums import TextureFilter, TextureWrap
from pelkin.image.image import Image
from pelkin.texture.texture import Texture

RED = (255, 0, 0, 255)
BLUE = (0, 0, 255, 255)
BLACK = (0, 0, 0, 255)
R8G8B8A8 = 7

GL_HELPER = """
import ctypes
_gl = ctypes.CDLL("libGL.so.1")
_gl.glIsTexture.restype = ctypes.c_ubyte

def gl_is_texture(name):
    return bool(_gl.glIsTexture(name))

def gl_parameter(name, pname):
    value = ctypes.c_int()
    _gl.glBindTexture(0x0DE1, name)
    _gl.glGetTexParameteriv(0x0DE1, pname, ctypes.byref(value))
    _gl.glBindTexture(0x0DE1, 0)
    return value.value
"""
namespace = {}
exec(GL_HELPER, namespace)
gl_is_texture, gl_parameter = namespace["gl_is_texture"], namespace["gl_parameter"]

MAG_FILTER, WRAP_S = 0x2800, 0x2802
GL_FILTER = {TextureFilter.Point: 0x2600, TextureFilter.Bilinear: 0x2601}
GL_WRAP = {TextureWrap.Repeat: 0x2901, TextureWrap.Clamp: 0x812F, TextureWrap.MirrorRepeat: 0x8370}


def show(window, *draws, background=BLACK):
    """Draws one frame and reads it back."""
    window.begin_drawing()
    window.clear(background)
    for args in draws:
        window.draw_texture(*args)
    window.end_drawing()
    return Image.from_screen()


def red_blue(data_dir, ext="png"):
    return Texture.load(str(data_dir / f"red_blue_16x8.{ext}"))


# Loading and what the texture reports.

def test_empty_texture_ignores_arguments_and_reads_zero():
    tex = Texture(1, 2, x=3)
    assert tex.valid is False
    assert (tex.id, tex.width, tex.height, tex.mipmaps, tex.format, tex.filter, tex.wrap) == (0,) * 7


@pytest.mark.parametrize("ext", ["png", "bmp", "qoi"])
def test_load_reports_the_file(window, data_dir, ext):
    tex = red_blue(data_dir, ext)
    assert tex.valid and tex.id > 0 and gl_is_texture(tex.id)
    assert (tex.width, tex.height, tex.mipmaps, tex.format) == (16, 8, 1, R8G8B8A8)
    assert type(tex.filter) is int and tex.filter == TextureFilter.Bilinear
    assert type(tex.wrap) is int and tex.wrap == TextureWrap.Repeat


@pytest.mark.parametrize("ext", ["png", "bmp", "qoi"])
def test_loaded_file_draws_its_pixels(window, data_dir, ext):
    shot = show(window, (red_blue(data_dir, ext), 10, 20))
    for y in (20, 27):
        assert [shot.get_pixel(x, y) for x in (10, 17, 18, 25)] == [RED, RED, BLUE, BLUE]
    assert {shot.get_pixel(x, y) for x, y in [(9, 20), (26, 20), (10, 19), (10, 28)]} == {BLACK}


def test_image_textures_draw_their_pixels(window, data_dir):
    class Picture(Image):
        pass

    green = Texture.load_from_image(Image.gen_color(6, 4, (0, 255, 0, 255)))
    file_image = Texture.load_from_image(Picture.load(str(data_dir / "red_blue_16x8.bmp")))
    assert (green.valid, green.width, green.height, green.format, green.mipmaps) == (True, 6, 4, R8G8B8A8, 1)
    assert green.filter == TextureFilter.Bilinear and green.wrap == TextureWrap.Repeat
    shot = show(window, (green, 100, 50), (file_image, 200, 100))
    assert shot.get_pixel(100, 50) == shot.get_pixel(105, 53) == (0, 255, 0, 255)
    assert shot.get_pixel(106, 50) == shot.get_pixel(100, 54) == BLACK
    assert (shot.get_pixel(200, 100), shot.get_pixel(215, 107)) == (RED, BLUE)


def test_every_frame_reads_back_its_own_drawing(window, data_dir):
    tex = red_blue(data_dir)
    for x in (0, 40, 80, 120):
        shot = show(window, (tex, x, 0))
        assert [shot.get_pixel(c, 0) for c in range(0, 160, 40)] == [RED if c == x else BLACK for c in range(0, 160, 40)]


@settings(max_examples=40, deadline=None)
@given(tint=st.tuples(*[st.integers(0, 255)] * 4), background=st.tuples(*[st.integers(0, 255)] * 3))
def test_tint_blends_over_the_background(window, tint, background):
    # A white texel takes the tint's colour; alpha blending mixes it with what is below.
    tex = Texture.load_from_image(Image.gen_color(2, 2, (255, 255, 255, 255)))
    shot = show(window, (tex, 30, 30, tint), background=(*background, 255))
    a = tint[3] / 255
    expected = [c * a + b * (1 - a) for c, b in zip(tint[:3], background)]
    assert all(abs(got - want) <= 1.5 for got, want in zip(shot.get_pixel(31, 31)[:3], expected))


def test_missing_file_gives_an_invalid_texture(window, tmp_path):
    tex = Texture.load(str(tmp_path / "missing.png"))
    assert (tex.valid, tex.id, tex.width, tex.height) == (False, 0, 0, 0)
    assert show(window, (tex, 0, 0)).get_pixel(0, 0) == BLACK


class Name(str):
    pass


@pytest.mark.parametrize("bad, error", [
    (b"a.png", TypeError),
    (pathlib.Path("a.png"), TypeError),
    (Name("a.png"), TypeError),
    (None, AttributeError),
    ("\udc80.png", UnicodeEncodeError),
])
def test_load_takes_exactly_str(bad, error):
    with pytest.raises(error):
        Texture.load(bad)


def test_load_by_keyword_and_through_an_instance(window, data_dir):
    tex = Texture().load(file_name=str(data_dir / "red_blue_16x8.png"))
    assert type(tex) is Texture and tex.valid


@pytest.mark.parametrize("bad", [Texture(), 3, None, "image.png"])
def test_load_from_image_takes_an_image(bad):
    with pytest.raises(TypeError):
        Texture.load_from_image(bad)


def test_unloaded_image_gives_an_invalid_texture(window):
    img = Image.gen_color(2, 2, RED)
    img.unload()
    assert Texture.load_from_image(image=img).valid is False


def gl_max_texture_size():
    import ctypes
    value = ctypes.c_int()
    ctypes.CDLL("libGL.so.1").glGetIntegerv(0x0D33, ctypes.byref(value))  # GL_MAX_TEXTURE_SIZE
    return value.value


@pytest.mark.parametrize("source", ["image", "file"])
def test_a_texture_gl_refuses_is_not_valid(window, tmp_path, source):
    # GL refuses a side beyond its limit, yet raylib hands back the name it generated.
    from test_image import write_png
    limit = gl_max_texture_size()
    assert limit > 0
    for width, height, accepted in ((limit + 1, 1, False), (1, limit + 1, False), (limit, 1, True)):
        if source == "image":
            tex = Texture.load_from_image(Image.gen_color(width, height, RED))
        else:
            tex = Texture.load(write_png(tmp_path / f"{width}x{height}.png", width, height, 6, RED))
        assert tex.valid is accepted
        assert (tex.width, tex.height) == ((width, height) if accepted else (0, 0))
        assert gl_is_texture(tex.id) is accepted


# Filter and wrap.

@pytest.mark.parametrize("prop, members, pname, gl_values", [
    ("filter", [TextureFilter.Point, TextureFilter.Bilinear], MAG_FILTER, GL_FILTER),
    ("wrap", [TextureWrap.Clamp, TextureWrap.MirrorRepeat, TextureWrap.Repeat], WRAP_S, GL_WRAP),
])
def test_modes_are_remembered_and_reach_raylib(window, data_dir, prop, members, pname, gl_values):
    tex = red_blue(data_dir)
    for member in members:
        setattr(tex, prop, member)
        assert type(getattr(tex, prop)) is int and getattr(tex, prop) == member
        assert gl_parameter(tex.id, pname) == gl_values[member]
    setattr(tex, prop, 0.9)  # a native int: truncated
    assert getattr(tex, prop) == 0
    assert gl_parameter(tex.id, pname) == gl_values[members[0].__class__(0)]


@pytest.mark.parametrize("prop", ["filter", "wrap"])
def test_mode_conversions(window, data_dir, prop):
    tex = red_blue(data_dir)
    setattr(tex, prop, 1.9)
    assert getattr(tex, prop) == 1
    for bad, error in [(2**40, OverflowError), ("1", TypeError), (None, TypeError)]:
        with pytest.raises(error):
            setattr(tex, prop, bad)
        assert getattr(tex, prop) == 1
    setattr(tex, prop, -7)  # no range check: raylib ignores modes it does not know
    assert getattr(tex, prop) == -7
    with pytest.raises(NotImplementedError):
        delattr(tex, prop)


@pytest.mark.parametrize("prop", ["valid", "id", "width", "height", "mipmaps", "format"])
def test_record_properties_are_read_only(prop):
    tex = Texture()
    with pytest.raises(AttributeError):
        setattr(tex, prop, 3)
    with pytest.raises(AttributeError):
        delattr(tex, prop)


# Release.

def test_unload_releases_once_and_empties_the_record(window, data_dir):
    tex, other = red_blue(data_dir), red_blue(data_dir)
    name = tex.id
    tex.filter = TextureFilter.Point
    tex.unload()
    assert not gl_is_texture(name)
    assert (tex.valid, tex.id, tex.width, tex.height, tex.mipmaps, tex.format) == (False, 0, 0, 0, 0, 0)
    assert tex.filter == TextureFilter.Point  # remembered, not part of the record
    tex.unload()
    del tex
    gc.collect()
    assert other.valid and gl_is_texture(other.id)
    assert show(window, (other, 0, 0)).get_pixel(0, 0) == RED
    with pytest.raises(TypeError):
        other.unload(1)


def test_destruction_releases_the_gpu_texture(window, data_dir):
    tex = red_blue(data_dir)
    name = tex.id
    del tex
    assert not gl_is_texture(name)


def test_subclass_valid_is_asked_at_destruction():
    asked = []

    class Watched(Texture):
        def __del__(self):
            asked.append("__del__")

        @property
        def valid(self):
            asked.append("valid")
            return False

    Watched()
    assert asked == ["__del__", "valid"]


def test_subclass_valid_raising_is_reported_as_unraisable(monkeypatch):
    reports = []
    monkeypatch.setattr(sys, "unraisablehook", reports.append)

    class Broken(Texture):
        @property
        def valid(self):
            raise ZeroDivisionError("no answer")

    Broken()
    assert len(reports) == 1
    assert reports[0].exc_type is ZeroDivisionError
    assert reports[0].object == "pelkin.texture.texture.Texture.__dealloc__"


# The enumeration names that creation reads.

def names_between(first, last):
    return [n for n in range(first + 1, last) if gl_is_texture(n)]


def test_creation_reads_the_module_names_each_time(window, data_dir, monkeypatch):
    class Filters:
        Bilinear = 4

    class Wraps:
        Repeat = TextureWrap.MirrorClamp

    monkeypatch.setattr(texture_module, "TextureFilter", Filters)
    monkeypatch.setattr(texture_module, "TextureWrap", Wraps)
    tex = red_blue(data_dir)
    assert (tex.filter, tex.wrap) == (4, 3) and type(tex.wrap) is int
    # The initial modes are only recorded, not applied.
    assert gl_parameter(tex.id, WRAP_S) == GL_WRAP[TextureWrap.Repeat]

    monkeypatch.delattr(texture_module, "TextureFilter")
    monkeypatch.setattr("builtins.TextureFilter", Filters, raising=False)
    assert red_blue(data_dir).filter == 4


class NoMembers:
    pass


class BadMembers:
    Bilinear = "1"
    Repeat = 2**40


@pytest.mark.parametrize("name, value, error", [
    ("TextureFilter", None, NameError),
    ("TextureWrap", None, NameError),
    ("TextureFilter", NoMembers, AttributeError),
    ("TextureWrap", NoMembers, AttributeError),
    ("TextureFilter", BadMembers, TypeError),
    ("TextureWrap", BadMembers, OverflowError),
])
def test_failed_creation_leaves_no_texture_loaded(window, data_dir, monkeypatch, name, value, error):
    before = red_blue(data_dir)
    if value is None:
        monkeypatch.delattr(texture_module, name)
    else:
        monkeypatch.setattr(texture_module, name, value)
    with pytest.raises(error):
        red_blue(data_dir)
    with pytest.raises(error):
        Texture.load_from_image(Image.gen_color(2, 2, RED))
    monkeypatch.undo()
    after = red_blue(data_dir)
    assert names_between(before.id, after.id) == []


# Type and module.

def test_module_names_and_function_objects():
    assert texture_module.TextureFilter is pelkin.enums.TextureFilter
    assert texture_module.TextureWrap is pelkin.enums.TextureWrap
    assert texture_module.__test__ == {}
    assert not hasattr(texture_module, "Image")
    assert str(inspect.signature(Texture.load)) == "(file_name) -> 'Texture'"
    assert str(inspect.signature(Texture.load_from_image)) == "(image) -> 'Texture'"
    assert (Texture.load.__qualname__, Texture.load.__module__) == ("Texture.load", "pelkin.texture.texture")
    assert Texture.load.__annotations__ == {"return": "Texture"}
    assert Texture.unload.__annotations__ == {}
    assert isinstance(Texture.__dict__["load_from_image"], staticmethod)


# window.draw_texture

def test_draw_texture_arguments(window, data_dir):
    tex = red_blue(data_dir)
    assert str(inspect.signature(window.draw_texture)) == "(texture, x, y, tint=Color(255, 255, 255, 255))"
    shot = show(window, (tex, 5.9, 0))
    assert shot.get_pixel(5, 0) == RED and shot.get_pixel(4, 0) == BLACK
    window.begin_drawing()
    window.clear(BLACK)
    try:
        for args, kwargs, error in [
            ((Image.gen_color(2, 2, RED), 0, 0), {}, TypeError),
            ((None, 0, 0), {}, TypeError),
            ((tex, 0, 0, (1, 2)), {}, ValueError),
            ((tex, 0, 0), {"tint": (0, 0, 0, 256)}, ValueError),
            ((tex, "0", 0), {}, TypeError),
            ((tex, 0), {}, TypeError),
        ]:
            with pytest.raises(error):
                window.draw_texture(*args, **kwargs)
        window.draw_texture(texture=tex, x=0, y=0, tint=(128, 255, 255, 255))
    finally:
        window.end_drawing()
    shot = Image.from_screen()
    assert shot.get_pixel(0, 0)[1:] == (0, 0, 255) and abs(shot.get_pixel(0, 0)[0] - 128) <= 1
    assert shot.get_pixel(8, 0) == BLUE


# States without a window, and windows closed and reopened: each would crash or corrupt
# another texture if the GL calls reached raylib, so each runs in its own process.

def test_no_window_makes_no_gl_call(run_python, data_dir):
    run_python(f"""
        import pytest
        from pelkin.image.image import Image
        from pelkin.texture.texture import Texture
        from pelkin.window.window import window

        empty = Texture()
        empty.filter = 1   # SetTextureFilter without GL crashes raylib
        empty.wrap = 2
        assert (empty.filter, empty.wrap) == (1, 2)
        for tex in (Texture.load({str(data_dir / "red_blue_16x8.png")!r}),
                    Texture.load_from_image(Image.gen_color(4, 4, (1, 2, 3, 4)))):
            assert tex.valid is False and tex.id == 0
            tex.filter = 0
            tex.unload()
            tex.unload()
        with pytest.raises(RuntimeError, match="no window is open"):
            window.draw_texture(empty, 0, 0)
        del tex, empty
    """)


def test_closed_window_takes_its_textures_along(run_python, data_dir):
    run_python(f"""
        import pytest
        from pelkin.image.image import Image
        from pelkin.texture.texture import Texture
        from pelkin.window.window import window

        window.init(64, 48, "closing")
        kept, dropped, unloaded = (Texture.load({str(data_dir / "red_blue_16x8.png")!r}) for _ in range(3))
        assert kept.valid and dropped.valid
        window.close()
        assert kept.valid is False    # the GPU texture went with the context
        assert (kept.id, kept.width) != (0, 0)
        kept.filter = 0               # stored; no call into the destroyed context
        kept.wrap = 1
        assert (kept.filter, kept.wrap) == (0, 1)
        unloaded.unload()
        assert unloaded.id == 0
        del dropped
        assert Texture.load({str(data_dir / "red_blue_16x8.png")!r}).valid is False
        with pytest.raises(RuntimeError):
            window.draw_texture(kept, 0, 0)
    """)


def test_texture_of_an_earlier_window_leaves_the_new_one_alone(run_python, data_dir):
    # GL names start over in a new context: the old texture's name may now belong to a
    # texture of the new window.
    run_python(GL_HELPER + f"""
from pelkin.image.image import Image
from pelkin.texture.texture import Texture
from pelkin.window.window import window

def show(*draws):
    window.begin_drawing()
    window.clear((0, 0, 0, 255))
    for tex, x in draws:
        window.draw_texture(tex, x, 0)
    window.end_drawing()
    shot = Image.from_screen()
    return [shot.get_pixel(x, 0) for _, x in draws]

window.init(64, 48, "first")
unloaded, dropped = (Texture.load({str(data_dir / "red_blue_16x8.png")!r}) for _ in range(2))
window.close()
window.init(64, 48, "second")
new = [Texture.load_from_image(Image.gen_color(8, 8, (0, 255, 0, 255))) for _ in range(2)]
assert [t.id for t in new] == [unloaded.id, dropped.id], "the test needs the names to be reused"
assert unloaded.valid is False and dropped.valid is False and new[0].valid
# raylib uploads with point filtering and repeat wrapping; bilinear and clamp would show.
dropped.filter = 1
dropped.wrap = 1
assert gl_parameter(new[1].id, 0x2800) == 0x2600 and gl_parameter(new[1].id, 0x2802) == 0x2901
assert show((new[1], 0), (dropped, 20)) == [(0, 255, 0, 255), (0, 0, 0, 255)]
unloaded.unload()
del dropped
assert all(gl_is_texture(t.id) for t in new)
assert show((new[0], 0), (new[1], 20)) == [(0, 255, 0, 255)] * 2
window.close()
    """)


# The sibling imports, checked when the module initialises.

FAKE_IMAGE = """
import sys, types
real = __import__("pelkin.image.image", fromlist=["Image"]).Image
fake = types.ModuleType("pelkin.image.image")
sys.modules["pelkin.image.image"] = fake
"""


@pytest.mark.parametrize("setup, flags, expect", [
    ("class Image: pass\nfake.Image = Image",
     [], "ValueError: pelkin.image.image.Image size changed, may indicate binary incompatibility. "
         "Expected 48 from C header, got 16 from PyObject"),
    ("class Image:\n    __slots__ = tuple('abcde')\n    __pyx_vtable__ = real.__dict__['__pyx_vtable__']\n"
     "fake.Image = Image",
     [], "RuntimeWarning: pelkin.image.image.Image size changed, may indicate binary incompatibility. "
         "Expected 48 from C header, got 56 from PyObject"),
    ("class Image:\n    __slots__ = tuple('abcde')\n    __pyx_vtable__ = real.__dict__['__pyx_vtable__']\n"
     "fake.Image = Image",
     ["-W", "error"], "RuntimeWarning: pelkin.image.image.Image size changed"),
    ("class Image:\n    __slots__ = tuple('abcd')\nfake.Image = Image", [], "KeyError: '__pyx_vtable__'"),
    ("fake.Image = 3", [], "TypeError: pelkin.image.image.Image is not a type object"),
    ("fake.Image = real\nsys.modules['pelkin.enums'] = types.ModuleType('pelkin.enums')\n"
     "sys.modules['pelkin.enums'].TextureFilter = 1",
     [], "ImportError: cannot import name TextureWrap"),
])
def test_sibling_imports_are_checked(setup, flags, expect):
    import os
    import subprocess

    code = FAKE_IMAGE + setup + """
import warnings
with warnings.catch_warnings(record=True) as caught:
    warnings.simplefilter("always" if not sys.warnoptions else "error")
    try:
        import pelkin.texture.texture as t
    except Exception as e:
        print(f"{type(e).__name__}: {e}")
    else:
        for w in caught:
            print(f"{w.category.__name__}: {w.message}")
        print("imported", t.Texture.load_from_image.__name__)
"""
    env = dict(os.environ, PYTHONPATH=os.pathsep.join(p for p in sys.path if p))
    result = subprocess.run([sys.executable, *flags, "-c", code], env=env, capture_output=True, text=True,
                            timeout=60)
    assert result.returncode == 0, result.stderr
    assert expect in result.stdout
    assert ("imported" in result.stdout) == (expect.startswith("RuntimeWarning") and not flags)
