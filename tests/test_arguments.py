"""How every function takes its arguments: file names (str or os.PathLike, the first six types'
exact str) and the argument errors, which name the function and the parameter."""
import pathlib

import pytest

import pelkin as rl
from pelkin.music.music import Music
from pelkin.sound.sound import Sound
from pelkin.texture.texture import Texture
from pelkin.vector3.vector3 import Vector3

DATA = pathlib.Path(__file__).parent / "data"
PACKAGE_DATA = pathlib.Path(rl.__file__).parent / "data"
FRAGMENT = "#version 330\nin vec4 fragColor;\nout vec4 finalColor;\nvoid main() { finalColor = fragColor; }\n"


class CustomPath:
    """An os.PathLike that is no pathlib path."""

    def __init__(self, path):
        self.path = str(path)

    def __fspath__(self):
        return self.path


PATH_FORMS = [str, pathlib.Path, CustomPath]


def fragment_file(tmp_path):
    path = tmp_path / "plain.fs"
    path.write_text(FRAGMENT)
    return path


# (name, parameter, the file it reads, load(path) -> the loaded object's validity)
LOADERS = [
    ("Wave.load", "path", lambda tmp: DATA / "tone.wav", lambda p: rl.Wave.load(p).valid),
    ("Image.load", "path", lambda tmp: DATA / "red_blue_16x8.png", lambda p: rl.Image.load(p).valid),
    ("Image.load_anim", "path", lambda tmp: DATA / "red_blue_16x8.png", lambda p: rl.Image.load_anim(p)[0].valid),
    ("Font.load", "path", lambda tmp: PACKAGE_DATA / "pixel.ttf", lambda p: rl.Font.load(p).valid),
    ("Font.load_ex", "path", lambda tmp: PACKAGE_DATA / "pixel.ttf", lambda p: rl.Font.load_ex(p, 16).valid),
    ("Model.load", "path", lambda tmp: PACKAGE_DATA / "crate.glb", lambda p: rl.Model.load(p).valid),
    ("Shader.load", "fs_path", fragment_file, lambda p: rl.Shader.load(None, p).valid),
]


# (name, parameter, write(path) -> None)
WRITERS = [
    ("Wave.export", "path", lambda p: rl.Wave.load(str(DATA / "tone.wav")).export(p)),
    ("Image.export", "path", lambda p: rl.Image.gen_color(4, 4, rl.RED).export(p)),
    ("Image.export_as_code", "path", lambda p: rl.Image.gen_color(4, 4, rl.RED).export_as_code(p)),
    ("Mesh.export", "path", lambda p: rl.Mesh.gen_cube(1, 1, 1).export(p)),
    ("take_screenshot", "path", lambda p: rl.take_screenshot(p)),
]
WRITTEN_SUFFIX = {"Wave.export": ".wav", "Image.export": ".png", "Image.export_as_code": ".h",
                  "Mesh.export": ".obj", "take_screenshot": ".png"}


@pytest.mark.parametrize("form", PATH_FORMS, ids=lambda f: f.__name__)
@pytest.mark.parametrize("name, parameter, source, load", LOADERS, ids=[row[0] for row in LOADERS])
def test_loaders_take_str_and_path_like(window, tmp_path, name, parameter, source, load, form):
    assert load(form(source(tmp_path)))


@pytest.mark.parametrize("form", PATH_FORMS, ids=lambda f: f.__name__)
@pytest.mark.parametrize("name, parameter, write", WRITERS, ids=[row[0] for row in WRITERS])
def test_writers_take_str_and_path_like(window, tmp_path, name, parameter, write, form):
    out = tmp_path / f"out{WRITTEN_SUFFIX[name]}"
    write(form(out))
    assert out.stat().st_size > 0


@pytest.mark.parametrize("form", PATH_FORMS, ids=lambda f: f.__name__)
def test_automation_events_take_str_and_path_like(tmp_path, form):
    path = tmp_path / "events.rep"
    rl.AutomationEventList.load(None).export(form(path))
    assert path.read_text().startswith("#")
    assert rl.AutomationEventList.load(form(path)).count == 0


CALLS = [(name, parameter, load) for name, parameter, _, load in LOADERS] + WRITERS + [
    ("AutomationEventList.load", "path", lambda p: rl.AutomationEventList.load(p)),
    ("AutomationEventList.export", "path", lambda p: rl.AutomationEventList.load(None).export(p)),
    ("Material.load", "path", lambda p: rl.Material.load(p)),
    ("ModelAnimation.load", "path", lambda p: rl.ModelAnimation.load(p)),
    ("Mesh.export_as_code", "path", lambda p: rl.Mesh.gen_cube(1, 1, 1).export_as_code(p)),
    ("Wave.export_as_code", "path", lambda p: rl.Wave.load(str(DATA / "tone.wav")).export_as_code(p)),
    ("Image.load_raw", "path", lambda p: rl.Image.load_raw(p, 1, 1, 7, 0)),
    ("Font.export_as_code", "path", lambda p: rl.Font.default().export_as_code(p)),
    ("Shader.load", "vs_path", lambda p: rl.Shader.load(p, None)),
    ("Window.screenshot", "path", lambda p: rl.window.screenshot(p)),
]


@pytest.mark.parametrize("value, error, message", [
    ("a\0b.png", ValueError, ": embedded null character"),
    (CustomPath("a\0b.png"), ValueError, ": embedded null character"),
    (3, TypeError, " must be str or os.PathLike of str, not int"),
    (None, TypeError, " must be str or os.PathLike of str, not NoneType"),
    (b"a.png", TypeError, " must be str or os.PathLike of str, not bytes"),
], ids=["nul", "nul-in-path-like", "int", "none", "bytes"])
@pytest.mark.parametrize("name, parameter, call", CALLS, ids=[row[0] + "-" + row[1] for row in CALLS])
def test_bad_file_names_name_the_function_and_parameter(window, name, parameter, call, value, error, message):
    if value is None and name in ("Shader.load", "AutomationEventList.load"):
        pytest.skip("None is this loader's default")
    with pytest.raises(error) as info:
        call(value)
    assert str(info.value).startswith(f"{name}() argument '{parameter}'") and message in str(info.value)


class BytesPath:
    def __fspath__(self):
        return b"a.png"


def test_a_path_like_giving_bytes_is_refused(window):
    with pytest.raises(TypeError, match=r"^Image.load\(\) argument 'path' must be str or os.PathLike of str, "
                                        r"not BytesPath \(its path is bytes\)$"):
        rl.Image.load(BytesPath())


# The first six types keep their exact str file name and its parameter name.
EXACT = [
    ("Sound.load", "file_name", Sound.load),
    ("Music.load", "filename", Music.load),
    ("Texture.load", "file_name", Texture.load),
]


class StrSub(str):
    pass


@pytest.mark.parametrize("value, tail", [
    (pathlib.Path("tone.wav"), "must be str, not PosixPath; pass str(path)"),
    (CustomPath("tone.wav"), "must be str, not CustomPath; pass str(path)"),
    (b"tone.wav", "must be str, not bytes"),
    (StrSub("tone.wav"), "must be str, not StrSub"),
], ids=["pathlib", "path-like", "bytes", "str-subclass"])
@pytest.mark.parametrize("name, parameter, load", EXACT, ids=[row[0] for row in EXACT])
def test_first_types_refuse_all_but_exact_str(name, parameter, load, value, tail):
    with pytest.raises(TypeError) as info:
        load(value)
    assert str(info.value) == f"{name}() argument '{parameter}' {tail}"


@pytest.mark.parametrize("name, parameter, load", EXACT, ids=[row[0] for row in EXACT])
def test_first_types_take_their_name_by_keyword_and_refuse_path(window, audio_device, name, parameter, load):
    file = str(DATA / ("red_blue_16x8.png" if name == "Texture.load" else "tone.wav"))
    assert load(**{parameter: file}).valid
    with pytest.raises(TypeError, match=f"unexpected keyword argument 'path'"):
        load(path=file)


def set_attribute(obj, name, value):
    setattr(obj, name, value)


# (call, exception class, the exact message)
ARGUMENT_ERRORS = [
    (lambda: Vector3(1, 2, 3).dot("x"), TypeError, "Vector3.dot() argument 'other' must be Vector3, not str"),
    (lambda: Vector3.dot(3, Vector3()), TypeError, "Vector3.dot() argument 'self' must be Vector3, not int"),
    (lambda: Vector3(1, 2, 3).__add__(5), TypeError, "Vector3.__add__() argument 'other' must be Vector3, not int"),
    (lambda: Vector3.from_ints(2**31, 0, 0), OverflowError,
     "Vector3.from_ints() argument 'x': value too large to convert to int"),
    (lambda: Vector3.from_tuple([1, 2, 3]), TypeError, "Vector3.from_tuple() argument 'other' must be tuple, not list"),
    (lambda: Sound.load_alias(3), TypeError, "Sound.load_alias() argument 'source' must be Sound, not int"),
    (lambda: Texture.load_from_image("x"), TypeError, "Texture.load_from_image() argument 'image' must be Image, not str"),
    (lambda: rl.Mouse().pressed("1"), TypeError, "Mouse.pressed() argument 'button': an integer is required, not str"),
    (lambda: rl.draw_circle_v((0,), 1, rl.RED), ValueError,
     "draw_circle_v() argument 'center' must be a Vector2 or a sequence of 2 numbers, not a sequence of 1 items"),
    (lambda: rl.Color(1, 2, 300), ValueError, "Color() argument 'b': colour channel 300 is outside 0..255"),
    (lambda: rl.Rectangle(1, "2"), TypeError, "Rectangle() argument 'y' must be a number, not str"),
    (lambda: rl.Camera3D((0, 0, 0), "up"), TypeError,
     "Camera3D() argument 'target' must be a Vector3 or a sequence of 3 numbers, not str"),
    (lambda: set_attribute(Vector3(), "x", "1"), TypeError, "Vector3.x must be real number, not str"),
    (lambda: set_attribute(rl.Mouse(), "offset", (1, 2)), TypeError, "Mouse.offset must be Vector2 or None, not tuple"),
    (lambda: set_attribute(rl.Rectangle(), "width", None), TypeError, "Rectangle.width must be real number, not NoneType"),
    (lambda: set_attribute(Music(), "looping", 2), TypeError, "Music.looping must be bool or None, not int"),
    (lambda: set_attribute(Music(), "stream", 2), TypeError, "Music.stream must be AudioStream or None, not int"),
    (lambda: set_attribute(Sound(), "volume", "loud"), TypeError, "Sound.volume must be real number, not str"),
    (lambda: rl.Wave.load(nope=1), TypeError, "Wave.load() got an unexpected keyword argument 'nope'"),
    (lambda: rl.Image.load(), TypeError, "Image.load() missing required argument 'path' (pos 1)"),
]


@pytest.mark.parametrize("call, error, message", ARGUMENT_ERRORS)
def test_argument_errors_name_the_function_and_parameter(call, error, message):
    with pytest.raises(error) as info:
        call()
    assert str(info.value) == message


def test_slot_operators_keep_their_rules():
    v = Vector3(1, 2, 3)
    assert v.__mul__("a") is NotImplemented
    with pytest.raises(TypeError, match=r"^Vector3.__add__\(\) argument 'other' must be Vector3, not str$"):
        v + "x"
    with pytest.raises(TypeError):
        "x" * v
