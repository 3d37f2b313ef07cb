"""The shared frame as Python code meets it, shown through the mouse and audio
modules: module loading, the sibling type import, function objects, tracebacks,
argument handling and the conversions of argument kinds."""
import enum
import importlib
import inspect
import os
import pathlib
import re
import shutil
import struct
import subprocess
import sys
import traceback
import warnings
import weakref

import pytest

from pelkin.audio import audio as audio_module
from pelkin.audio.audio import Audio, audio
from pelkin.mouse import mouse as mouse_module
from pelkin.mouse.mouse import Mouse, mouse

ROOT = pathlib.Path(__file__).resolve().parent.parent

# ---- loading


@pytest.mark.parametrize("name", ["pelkin.mouse.mouse", "pelkin.audio.audio"])
def test_second_interpreter_is_refused(run_python, name):
    out = run_python(f"""
        import _interpreters
        import {name}
        for config in ("legacy", "isolated"):
            interp = _interpreters.create(config)
            failure = _interpreters.exec(interp, "import {name}")
            _interpreters.destroy(interp)
            print(config, failure.type.__name__, failure.msg)
    """).stdout.splitlines()
    assert out[-2] == ("legacy ImportError Interpreter change detected - this module can only be "
                       "loaded into one interpreter per process.")
    # An isolated interpreter is refused by CPython before the module is asked.
    assert out[-1].startswith("isolated ImportError ")


@pytest.mark.parametrize("name, type_name", [("pelkin.mouse.mouse", "Mouse"), ("pelkin.audio.audio", "Audio")])
def test_reimport_gives_the_same_module_and_types(name, type_name):
    module = importlib.import_module(name)
    cls = getattr(module, type_name)
    del sys.modules[name]
    again = importlib.import_module(name)
    assert again is module and sys.modules[name] is module
    assert getattr(again, type_name) is cls
    assert module.__test__ == {} and module.__doc__ is None
    assert module.__package__ == name.rpartition(".")[0]
    assert module.__builtins__ is __builtins__ or module.__builtins__.__name__ == "builtins"


SIBLING = """
    import sys, traceback, types, warnings
    import pelkin.vector2.vector2 as real
    fake = types.ModuleType("pelkin.vector2.vector2")
    {setup}
    sys.modules["pelkin.vector2.vector2"] = fake
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("{action}")
        try:
            import pelkin.mouse.mouse
        except BaseException as e:
            names = [entry.name for entry in traceback.extract_tb(e.__traceback__)]
            print("init pelkin.mouse.mouse" in names)
            print(type(e).__name__, e)
        else:
            print("imported")
    for w in caught:
        print(w.category.__name__, w.message)
    if "pelkin.mouse.mouse" not in sys.modules:
        # A failed initialisation can be retried once the sibling is sound again.
        sys.modules["pelkin.vector2.vector2"] = real
        from pelkin.mouse.mouse import Mouse, mouse
        assert type(mouse.offset) is real.Vector2 and mouse.scale == real.Vector2(1, 1)
        mouse.offset = real.Vector2(1, 2)
    print("done")
"""

SIZE_MESSAGE = ("pelkin.vector2.vector2.Vector2 size changed, may indicate binary incompatibility. "
                "Expected 32 from C header, got {} from PyObject")
BIGGER = """
class Vector2(real.Vector2):
    __slots__ = ("extra",)
    __pyx_vtable__ = real.Vector2.__dict__["__pyx_vtable__"]
fake.Vector2 = Vector2
"""


@pytest.mark.parametrize("setup, action, expected", [
    ("class Vector2: pass\nfake.Vector2 = Vector2", "always",
     ["True", "ValueError " + SIZE_MESSAGE.format(16)]),
    (BIGGER, "always", ["imported", "RuntimeWarning " + SIZE_MESSAGE.format(40)]),
    (BIGGER, "error", ["True", "RuntimeWarning " + SIZE_MESSAGE.format(40)]),
    ("class Vector2:\n    __slots__ = ('a', 'b')\nfake.Vector2 = Vector2", "always",
     ["True", "KeyError '__pyx_vtable__'"]),
    ("fake.Vector2 = 1", "always", ["True", "TypeError pelkin.vector2.vector2.Vector2 is not a type object"]),
    ("", "always", ["True", "AttributeError module 'pelkin.vector2.vector2' has no attribute 'Vector2'"]),
    ("import types\nclass Vector2:\n    __slots__ = ('a', 'b')\n    __pyx_vtable__ = 1\nfake.Vector2 = Vector2",
     "always", ["True", "ValueError PyCapsule_GetPointer called with invalid PyCapsule object"]),
    ("fake = None", "always", ["True", "ModuleNotFoundError import of pelkin.vector2.vector2 halted; "
                                       "None in sys.modules"]),
], ids=["smaller", "bigger", "bigger-as-error", "no-table", "not-a-type", "missing", "not-a-capsule",
        "no-module"])
def test_sibling_import(run_python, setup, action, expected):
    code = SIBLING.format(setup=setup.replace("\n", "\n    "), action=action)
    out = run_python(code).stdout.splitlines()
    assert out[-1] == "done"
    assert out[-1 - len(expected):-1] == expected


# ---- function objects


@pytest.mark.parametrize("func, signature, qualname, annotations", [
    (Mouse.pressed, "(self, button)", "Mouse.pressed", {}),
    (Mouse.set_scale, "(self, x, y)", "Mouse.set_scale", {}),
    (Mouse.__reduce__, "(self)", "Mouse.__reduce__", {}),
    (Mouse.__setstate__, "(self, __pyx_state)", "Mouse.__setstate__", {}),
    (Audio.init, "(self) -> 'None'", "Audio.init", {"return": "None"}),
    (Audio.close, "(self) -> 'None'", "Audio.close", {"return": "None"}),
    (mouse_module.__pyx_unpickle_Mouse, "(__pyx_type, __pyx_checksum, __pyx_state)",
     "__pyx_unpickle_Mouse", {}),
    (audio_module.__pyx_unpickle_Audio, "(__pyx_type, __pyx_checksum, __pyx_state)",
     "__pyx_unpickle_Audio", {}),
])
def test_introspection(func, signature, qualname, annotations):
    assert str(inspect.signature(func)) == signature
    assert func.__qualname__ == qualname
    assert func.__name__ == qualname.rpartition(".")[2]
    assert func.__module__ == ("pelkin.audio.audio" if "Audio" in qualname else "pelkin.mouse.mouse")
    assert func.__doc__ is None
    assert func.__annotations__ == annotations


def test_binding():
    assert str(inspect.signature(mouse.set_offset)) == "(x, y)"
    assert mouse.pressed.__self__ is mouse and mouse.pressed.__func__ is Mouse.pressed
    assert Mouse.__doc__ is None and Audio.__doc__ is None and Mouse.offset.__doc__ is None


def last_entry(action):
    with pytest.raises(Exception) as info:
        action()
    return traceback.extract_tb(info.value.__traceback__)[-1]


def set_cursor():
    mouse.cursor = "1"


@pytest.mark.parametrize("action, name, source", [
    (lambda: mouse.pressed("1"), "pelkin.mouse.mouse.Mouse.pressed", "mouse"),
    (lambda: mouse.set_offset(1), "pelkin.mouse.mouse.Mouse.set_offset", "mouse"),
    (set_cursor, "pelkin.mouse.mouse.Mouse.cursor.__set__", "mouse"),
    (lambda: Mouse(1), "pelkin.mouse.mouse.Mouse.__init__", "mouse"),
    (lambda: mouse_module.__pyx_unpickle_Mouse(Mouse, 1, None), "pelkin.mouse.mouse.__pyx_unpickle_Mouse",
     "mouse"),
    (lambda: audio.init(1), "pelkin.audio.audio.Audio.init", "audio"),
    (lambda: Audio.__setstate__(audio, None), "pelkin.audio.audio.Audio.__setstate__", "audio"),
])
def test_traceback_entries(action, name, source):
    entry = last_entry(action)
    assert entry.name == name
    path = pathlib.PurePosixPath(entry.filename)
    assert path.parts[-4:] == ("src", "pelkin", source, f"{source}.cpp")
    assert 0 < entry.lineno <= len((ROOT / entry.filename).read_text().splitlines())


def test_method_entry_points_at_its_declaration():
    entry = last_entry(lambda: mouse.pressed("1"))
    line = (ROOT / entry.filename).read_text().splitlines()[entry.lineno - 1]
    assert '"pressed"' in line


# ---- arguments


@pytest.mark.parametrize("call", [
    lambda: mouse.pressed(1, 2),
    lambda: mouse.pressed(),
    lambda: mouse.pressed(b=1),
    lambda: mouse.pressed(1, button=1),
    lambda: mouse.set_offset(1, x=1),
    lambda: mouse.set_offset(1),
    lambda: mouse.__reduce__(1),
    lambda: audio.close(x=1),
    lambda: Mouse.pressed(),
    lambda: Mouse.pressed(audio, 1),
    lambda: Mouse.__reduce__(audio),
    lambda: Audio.__reduce__(mouse),
    lambda: mouse.pressed(**{"button": 1, "other": 2}),
], ids=["too-many", "too-few", "unknown-keyword", "duplicate", "duplicate-2", "missing", "no-args",
        "no-keywords", "no-receiver", "wrong-receiver", "wrong-receiver-2", "wrong-receiver-3", "extra"])
def test_argument_errors(call):
    with pytest.raises(TypeError):
        call()


def test_keywords_in_any_order():
    m = Mouse()
    m.set_scale(y=3, x=2)
    assert (m.scale.x, m.scale.y) == (2, 3)
    assert m.up(button=0) is Mouse.up(m, 0)


# ---- conversions (native int through the stored cursor, native float through the
# stored scale, which both read back without asking raylib)


class Color(enum.IntEnum):
    RED = 7


class IntSub(int):
    pass


class HasInt:
    def __init__(self, value):
        self.value = value

    def __int__(self):
        return self.value


class HasFloat:
    def __float__(self):
        return 2.5


class OnlyIndex:
    def __index__(self):
        return 3


def store_cursor(value):
    m = Mouse()
    m.cursor = value
    return m.cursor


@pytest.mark.parametrize("value, stored", [
    (True, 1), (False, 0), (2.9, 2), (-2.9, -2), (Color.RED, 7), (IntSub(5), 5), (HasInt(9), 9),
    (2**31 - 1, 2**31 - 1), (-(2**31), -(2**31)),
])
def test_native_int(value, stored):
    assert store_cursor(value) == stored
    m = Mouse()
    try:
        m.set_offset(value, 0)
        assert m.offset.x == struct.unpack("f", struct.pack("f", stored))[0]
    finally:
        m.set_offset(0, 0)


@pytest.mark.parametrize("value, error", [
    (2**31, OverflowError), (-(2**31) - 1, OverflowError), (2**64, OverflowError), (1e300, OverflowError),
    ("1", TypeError), (None, TypeError), (OnlyIndex(), TypeError), (HasInt(1.5), TypeError),
    (HasInt("1"), TypeError), (float("nan"), ValueError),
])
def test_native_int_refusals(value, error):
    m = Mouse()
    m.cursor = 4
    with pytest.raises(error):
        m.cursor = value
    assert m.cursor == 4


def test_int_returning_an_int_subclass_is_deprecated():
    with pytest.warns(DeprecationWarning):
        assert store_cursor(HasInt(True)) == 1
    m = Mouse()
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        with pytest.raises(DeprecationWarning):
            m.cursor = HasInt(IntSub(3))
    assert m.cursor == 0


def scaled(value):
    m = Mouse()
    m.set_scale(value, 1)
    return m.scale.x


@pytest.mark.parametrize("value, stored", [
    (1, 1.0), (1e39, float("inf")), (-1e39, float("-inf")), (0.1, 0.10000000149011612),
    (HasFloat(), 2.5), (OnlyIndex(), 3.0), (True, 1.0), (2**100, 2.0**100),
])
def test_native_float(value, stored):
    try:
        assert scaled(value) == stored
    finally:
        Mouse().set_scale(1, 1)


@pytest.mark.parametrize("value, error", [("1", TypeError), (None, TypeError), (2**1024, OverflowError)])
def test_native_float_refusals(value, error):
    with pytest.raises(error):
        scaled(value)


# ---- instances and subclasses


@pytest.mark.parametrize("obj", [mouse, Mouse(), audio, Audio()], ids=["mouse", "Mouse()", "audio", "Audio()"])
def test_instances_have_no_dictionary_or_weak_references(obj):
    with pytest.raises(TypeError):
        weakref.ref(obj)
    with pytest.raises(AttributeError):
        obj.anything = 1
    assert not hasattr(obj, "__dict__")


def test_types_can_be_subclassed():
    class MyMouse(Mouse):
        def __init__(self, tag):
            super().__init__()
            self.tag = tag

    class MyAudio(Audio):
        pass

    m, a = MyMouse("t"), MyAudio()
    assert m.tag == "t" and m.scale.x == 1.0 and weakref.ref(m)() is m
    assert isinstance(a, Audio) and weakref.ref(a)() is a
    assert Mouse.__base__ is object and Audio.__base__ is object


# ---- destruction: Python code run by the release step


SUBCLASSES = {
    "Texture": "from pelkin.texture.texture import Texture as Base",
    "Music": "from pelkin.music.music import Music as Base",
}


@pytest.mark.parametrize("base", SUBCLASSES)
def test_weak_reference_made_while_releasing_dies_with_the_object(run_python, base):
    # The release step asks `valid` after CPython has cleared the weak references; one
    # made there must not outlive the object (freed memory under the debug allocator).
    out = run_python(f"""
        import gc, sys, weakref
        {SUBCLASSES[base]}
        refs = []
        class Sub(Base):
            @property
            def valid(self):
                refs.append(weakref.ref(self))
                self.note = [0] * 100     # an instance dictionary, made again
                return False
        for _ in range(20):
            Sub()
        gc.collect()
        junk = [bytearray(64) for _ in range(10000)]
        print(len(refs), sum(ref() is not None for ref in refs))
        del refs[:], junk
        before = sys.getallocatedblocks()
        for _ in range(1000):
            Sub()
        del refs[:]
        print(sys.getallocatedblocks() - before < 500)
    """, env={"PYTHONMALLOC": "debug"}).stdout
    assert out.split() == ["20", "0", "True"]


@pytest.mark.parametrize("base", SUBCLASSES)
def test_resurrected_object_is_still_collected_in_a_cycle(run_python, base):
    # `valid` keeps the object alive once; the collector must still find its later cycle.
    out = run_python(f"""
        import gc, weakref
        {SUBCLASSES[base]}
        kept = []
        asked = []
        class Sub(Base):
            @property
            def valid(self):
                asked.append(1)
                if len(asked) == 1:
                    kept.append(self)
                return False
        Sub()
        obj = kept.pop()
        print(gc.is_tracked(obj))
        obj.me = obj
        alive = weakref.ref(obj)
        del obj
        gc.collect()
        print(alive() is None, len(asked))
    """).stdout
    assert out.split() == ["True", "True", "2"]


# ---- files handed to raylib: every loader and the screenshot

LOADERS = {
    "Image.load": ("from pelkin.image.image import Image", "Image.load"),
    "Texture.load": ("from pelkin.texture.texture import Texture", "Texture.load"),
    "Sound.load": ("from pelkin.sound.sound import Sound", "Sound.load"),
    "Music.load": ("from pelkin.music.music import Music", "Music.load"),
}
LOADER_FILES = {"Image.load": "sun_48x48.png", "Texture.load": "sun_48x48.png", "Sound.load": "tone.wav",
                "Music.load": "tone.ogg"}
PACKAGE_DATA = pathlib.Path(audio_module.__file__).resolve().parent.parent / "data"


@pytest.fixture
def loader(request, window, audio_device):
    module, call = LOADERS[request.param]
    namespace = {}
    exec(module, namespace)
    return eval(call, namespace), str(PACKAGE_DATA / LOADER_FILES[request.param])


@pytest.mark.parametrize("loader", LOADERS, indirect=True)
def test_file_names_with_a_nul_are_refused(loader):
    # raylib would open the name cut at the NUL, a readable file here.
    load, path = loader
    assert load(path).valid
    with pytest.raises(ValueError, match="embedded null character$"):
        load(path + "\0.missing")


def test_screenshot_refuses_a_nul_in_the_name(window, tmp_path):
    with pytest.raises(ValueError, match=r"^Window\.screenshot\(\) argument 'path': embedded null character$"):
        window.screenshot(str(tmp_path / "shot.png") + "\0.txt")
    assert not list(tmp_path.iterdir())


@pytest.mark.parametrize("loader", LOADERS, indirect=True)
def test_files_raylib_cannot_measure_are_not_loaded(loader, tmp_path):
    # raylib reads the size into an int: 4 GiB and a few bytes read as the few bytes, a
    # valid file. The file is sparse, so it takes no room on disk.
    load, path = loader
    huge = tmp_path / ("huge" + pathlib.Path(path).suffix)
    data = pathlib.Path(path).read_bytes()
    with open(huge, "wb") as f:
        f.write(data)
        f.truncate(2**32 + len(data))
    assert not load(str(huge)).valid
    assert not load(str(tmp_path)).valid  # a directory


def test_fifos_are_not_opened(run_python, tmp_path):
    # Opening a FIFO without a writer (or, for the screenshot, without a reader) blocks.
    fifo = tmp_path / "fifo.png"
    os.mkfifo(fifo)
    out = run_python(f"""
        from pelkin.audio.audio import audio
        from pelkin.image.image import Image
        from pelkin.music.music import Music
        from pelkin.sound.sound import Sound
        from pelkin.texture.texture import Texture
        from pelkin.window.window import window
        window.init(64, 48, "fifo")
        audio.init()
        print([load({str(fifo)!r}).valid for load in (Image.load, Texture.load, Sound.load, Music.load)])
        try:
            window.screenshot({str(fifo)!r})
        except OSError as error:
            print(type(error).__name__)
    """, timeout=30).stdout
    assert out.splitlines() == ["[False, False, False, False]", "OSError"]


# ---- C++ exceptions stop at the boundary to C

# operator new that throws std::bad_alloc while armed, preloaded into a child.
FAILING_NEW = r"""
#include <cstdlib>
#include <new>
static bool armed = false;
extern "C" void pelkin_test_fail_new(int on) { armed = on != 0; }
void* operator new(std::size_t n) {
    void* p = armed ? nullptr : std::malloc(n ? n : 1);
    if (p == nullptr) throw std::bad_alloc();
    return p;
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
"""


@pytest.fixture(scope="module")
def failing_new(tmp_path_factory):
    compiler = shutil.which("c++") or shutil.which("g++")
    if compiler is None:
        pytest.skip("no C++ compiler")
    if "libasan" in os.environ.get("LD_PRELOAD", ""):
        pytest.skip("AddressSanitizer's operator new comes first")
    folder = tmp_path_factory.mktemp("failing_new")
    (folder / "failing_new.cpp").write_text(FAILING_NEW)
    library = folder / "libfailing_new.so"
    subprocess.run([compiler, "-shared", "-fPIC", "-O1", "-o", str(library), str(folder / "failing_new.cpp")],
                   check=True)
    return str(library)


def test_out_of_memory_in_cpp_raises_memory_error(run_python, failing_new):
    out = run_python(f"""
        import ctypes, sys
        arm = ctypes.CDLL({failing_new!r}).pelkin_test_fail_new
        from pelkin.audio.audio import audio
        from pelkin.sound.sound import Sound
        audio.init()
        source = Sound.load({str(PACKAGE_DATA / "tone.wav")!r})

        def attempt(label, action):
            arm(1)
            try:
                action()
            except MemoryError:
                print(label, "MemoryError")
            else:
                print(label, "no error")
            finally:
                arm(0)

        attempt("alias", lambda: Sound.load_alias(source))        # the share table
        attempt("import", lambda: __import__("pelkin.image.image"))  # function objects
        alias = Sound.load_alias(source)
        source.unload()
        assert alias.valid
        audio.close()
        arm(1)
        del alias                  # a release queued for the device: kept or leaked, never thrown
        arm(0)
        from pelkin.image.image import Image
        assert Image.gen_color(2, 2, (1, 2, 3, 4)).get_pixel(1, 1) == (1, 2, 3, 4)
        print("done")
    """, env={"LD_PRELOAD": failing_new}).stdout
    raylib_log = ("INFO:", "WARNING:")
    assert [line for line in out.splitlines() if not line.startswith(raylib_log)] == [
        "alias MemoryError", "import MemoryError", "done"]


# ---- sequences that change while they are read

# Numbers whose conversion empties the list being read and collects, so an item pointer
# kept across a conversion points at freed memory. Each list's other items are made at run
# time and die with it.
EMPTYING = """
import gc
import pelkin as rl
class Emptying:
    def __init__(self, target=None):
        self.target = target
    def __float__(self):
        self.target.clear(); gc.collect(); return 1.0
    def __index__(self):
        self.target.clear(); gc.collect(); return 1
def emptying(n, at=0):
    items = [float(i) + 0.5 for i in range(n)]
    items[at] = Emptying(items)
    return items
def emptied_by_item(inner):
    outer = [inner] + [[float(i) + 0.5 for i in range(len(inner))] for _ in range(2)]
    inner[0].target = outer
    return outer
rl.window.init(64, 64, "t")
sh = rl.Shader.load(None, None)
Vec2, Vec4, Float = rl.ShaderUniformDataType.Vec2, rl.ShaderUniformDataType.Vec4, rl.ShaderUniformDataType.Float
"""
GONE = "shrank while it was read: item 1 of 3 is gone"


@pytest.mark.parametrize("call, message", [
    ("sh.set_value(0, emptying(4, at=2), Vec4)", "item 3 of 4 is gone"),
    ("sh.set_value_v(0, emptying(3), Float, 3)", GONE),
    ("sh.set_value_v(0, emptied_by_item([Emptying(), 2.5]), Vec2, 3)", GONE),
    ("rl.Mesh.gen_cube(1, 1, 1).draw_instanced(rl.Material.default(), emptied_by_item([Emptying()] + [0.5] * 15))",
     GONE),
    ("e = [Emptying(), 2, [1, 2]]; e[0].target = e; rl.play_automation_event(e)", GONE),
    ("rl.play_automation_event((0, 2, emptying(3)))", GONE),
    ("rl.Image.gen_color(4, 4, rl.RED).kernel_convolution(emptying(9))", "item 1 of 9 is gone"),
    ("rl.check_collision_point_poly((0, 0), emptied_by_item([Emptying(), 2.5]))",
     "argument 'points' must be .*, not a sequence of 1 items"),
], ids=["set_value", "set_value_v", "set_value_v nested", "draw_instanced", "automation event",
        "automation params", "kernel", "record array"])
def test_a_list_emptied_by_its_own_items_is_refused(run_python, call, message):
    result = run_python(EMPTYING + f"""
try:
    {call}
except ValueError as e:
    print("refused:", e)
""")
    assert re.search("refused: .*" + message, result.stdout), result.stdout + result.stderr


# The glyph images are read once every argument has converted: font_size's __int__ runs
# after the glyph list converted.
# An unloaded image is a glyph of no pixels; one the list no longer holds is still drawn.
@pytest.mark.parametrize("change, outcome", [
    ("image.convert(rl.PixelFormat.UncompressedR8G8B8A8)", "refused: glyph images must be grayscale"),
    ("image.unload()", "atlas 2 blank"),
    ("glyphs.clear(); gc.collect()", "atlas 2 drawn"),
])
def test_glyph_images_changed_by_a_later_argument(run_python, change, outcome):
    result = run_python(EMPTYING + f"""
image = rl.Image.gen_color(300, 300, rl.WHITE)
image.convert(rl.PixelFormat.UncompressedGrayscale)
black = rl.Image.gen_color(8, 8, rl.BLACK)
black.convert(rl.PixelFormat.UncompressedGrayscale)
glyphs = [rl.GlyphInfo((65, 0, 0, 300, image)), rl.GlyphInfo((66, 0, 0, 8, black))]
del image
class Size:
    def __int__(self):
        image = glyphs[0][4] if glyphs else None
        {change}
        return 32
try:
    atlas, recs = rl.gen_image_font_atlas(glyphs, Size(), 0, 0)
    print("atlas", len(recs), "drawn" if bytes(atlas).count(255) > 1000 else "blank")
except ValueError as e:
    print("refused:", e)
""")
    assert outcome in result.stdout, result.stdout + result.stderr


# ---- resource construction: only the loaders make resources

# (type, what the message names, whether the call without arguments is the empty object)
RESOURCE_TYPES = [
    ("Image", "Image.from_array(", True),
    ("Font", "Font.load(", True),
    ("Wave", "Wave.load(", True),
    ("Shader", "Shader.load(", True),
    ("RenderTexture", "RenderTexture.load(", True),
    ("AudioStream", "AudioStream.load(", True),
    ("Mesh", "Mesh.gen_cube(", False),
    ("Model", "Model.load(", False),
    ("Material", "Material.load(", False),
    ("ModelAnimation", "ModelAnimation.load(", False),
]


@pytest.mark.parametrize("name, loader, empty", RESOURCE_TYPES, ids=[row[0] for row in RESOURCE_TYPES])
@pytest.mark.parametrize("args, kwargs", [((1, 2, 3, "junk"), {}), ((b"\0" * 16,), {}), ((), {"path": "x"})],
                         ids=["numbers", "buffer", "keyword"])
def test_resource_called_with_arguments_names_its_loader(name, loader, empty, args, kwargs):
    import pelkin
    cls = getattr(pelkin, name)
    with pytest.raises(TypeError) as caught:
        cls(*args, **kwargs)
    assert loader in str(caught.value)
    if empty:
        assert cls().valid is False
    else:
        with pytest.raises(TypeError, match=re.escape(loader)):
            cls()
