"""Hostile-program fuzzer, the child side: runs many generated programs in this process.

Each program is a sequence of statements on the package's objects. hypothesis draws a
list of numbers, one per statement; each number seeds the choice of an operation from the
catalogue that applies to the objects made so far, of its target, and of its arguments:
hostile values (huge and negative ints, NaN, None, surrogates, NUL, subclasses, objects
whose conversions raise or lie, short and non-contiguous buffers) and the program's
objects in whatever state they are (empty, loaded, unloaded, alias of a released sound,
made before the audio device or the window was closed and reopened). hypothesis shrinks
a failing program by dropping and simplifying numbers.

The draws keep rare states common: some pick an object first, uniformly among the states
present, and then an operation on it; some ignore the weights; the rest favour the
operations that make objects or change the window's, the device's and the drawing modes'
state. A third of the statements take well-typed arguments only, so that calls with many
parameters get past their checks and into raylib. The long run prints how often each
state was reached and which operations were never drawn.

Every statement runs under `expect(...)`, which names the exceptions that the package
may raise for that call; anything else fails the example. Before a statement runs it is
appended to the log file, so that when the process dies the parent (tests/test_fuzz.py)
finds the program that killed it, already in the form of a standalone script.

    python fuzz_program.py --examples N --seed S --log FILE --stats FILE
"""
import argparse
import copy
import gc
import json
import random
import sys
import time
import types

PRELUDE = r'''
import array, copy, gc, math, os, pickle, sys, threading, time, warnings
warnings.simplefilter("ignore")
DATA = {data!r}
TMP = {tmp!r}
os.chdir(TMP)
NAN, INF = float("nan"), float("inf")
# Files that are not what they seem: a FIFO without a writer (opening it blocks), and a
# sparse file of 4 GiB and a few bytes whose first bytes are a valid image.
if not os.path.exists("fifo"):
    os.mkfifo("fifo")
with open(DATA + "/red_blue_16x8.png", "rb") as _image, open("huge.png", "wb") as _huge:
    _huge.write(_image.read())
    _huge.truncate(2**32 + _huge.tell())

def short_wait(seconds):
    """A real wait of at most 50 ms: a long one is a legitimate request that only stalls the run."""
    if type(seconds) in (int, float) and seconds > 0.05:
        return 0.05
    return seconds

class Boom(Exception):
    """Raised by the hostile objects' own methods; the package may let it through."""

class Unexpected(AssertionError):
    pass

class expect:
    def __init__(self, *allowed):
        # Boom comes from the hostile objects' own methods; NotImplementedError from a
        # multi-dimensional memoryview indexed as a sequence, which CPython does not support.
        self.allowed = allowed + (Boom, NotImplementedError)
    def __enter__(self):
        return self
    def __exit__(self, kind, value, tb):
        if kind is None or issubclass(kind, self.allowed):
            return True
        raise Unexpected(f"{{kind.__name__}}: {{value}}") from value

class IntSub(int): pass
class FloatSub(float): pass
class StrSub(str): pass
class TupleSub(tuple): pass
class ListSub(list): pass
class RaisingInt:
    def __int__(self): raise Boom("__int__")
class WrongInt:
    def __int__(self): return "3"
class IntSubInt:
    def __int__(self): return IntSub(3)
class RaisingFloat:
    def __float__(self): raise Boom("__float__")
class WrongFloat:
    def __float__(self): return "1.5"
class RaisingIndex:
    def __index__(self): raise Boom("__index__")
class WrongIndex:
    def __index__(self): return 1.5
class RaisingBool:
    def __bool__(self): raise Boom("__bool__")
class WrongBool:
    def __bool__(self): return 2
class Everything:
    def __int__(self): raise Boom("__int__")
    def __float__(self): raise Boom("__float__")
    def __index__(self): raise Boom("__index__")
    def __bool__(self): raise Boom("__bool__")
    def __len__(self): raise Boom("__len__")
class RaisingLen(tuple):
    def __len__(self): raise Boom("__len__")
class BadItems(tuple):
    def __getitem__(self, i): raise Boom("__getitem__")
class HasClamp:
    clamp_magnitude_ip = None
    x, y, z = 1.0, 2.0, 3.0
class BadClamp:
    @property
    def clamp_magnitude_ip(self): raise Boom("clamp_magnitude_ip")
NONCONTIG = memoryview(bytes(64))[::2]
P = {{}}

class Mutating:
    """A number whose conversion changes the list that holds it, which drops the items it
    held: empties it, pops from it, grows it, replaces its items, or empties it and raises."""
    def __init__(self, how):
        self.how, self.target = how, None
    def _convert(self):
        items = self.target
        if self.how == "pop" and items:
            items.pop()
        elif self.how == "grow":
            items.extend([0.5] * 50)
        elif self.how == "replace":
            items[:] = [object()] * len(items)
        else:
            items.clear()
        gc.collect()
        if self.how == "raise":
            raise Boom("__float__")
        return 1
    def __float__(self): return float(self._convert())
    def __index__(self): return self._convert()
    def __int__(self): return self._convert()

def mutating(n, how, at=0, inner=0):
    """A list of n fresh numbers, or of n lists of `inner` fresh numbers, one of whose
    numbers (item `at`, or the first of that list) changes the outer list as it converts."""
    number = Mutating(how)
    if inner:
        items = [[float(i) + 0.5 for i in range(inner)] for _ in range(n)]
        items[at % n][0] = number
    else:
        items = [float(i) + 0.5 for i in range(n)]
        items[at % n] = number
    number.target = items
    return items

def forked_child(value):
    """Forks; the child uses every audio object it inherited, drops them, opens its own
    device and plays; the parent waits for it (a hang or an unexpected error fails)."""
    pid = os.fork()
    if pid == 0:
        status = 0
        try:
            for pool in ("sound", "music"):
                for obj in P.get(pool, []):
                    for call in (lambda: obj.play(), lambda: obj.stop(), lambda: setattr(obj, "volume", 0.5),
                                 lambda: obj.update(bytes(64), 1) if pool == "sound" else obj.update(),
                                 lambda: obj.playing if pool == "sound" else obj.time_played):
                        with expect(RuntimeError, ValueError, TypeError):
                            call()
            with expect(RuntimeError, ValueError, TypeError, OverflowError):
                audio.master_volume = value
            P.clear()
            gc.collect()
            audio.init()
            own = Sound.load(DATA + "/tone.wav")
            own.play()
            own.playing
            own.unload()
            audio.close()
        except BaseException:
            import traceback
            traceback.print_exc()
            status = 1
        os._exit(status)
    deadline = time.monotonic() + 30
    while True:
        done, status = os.waitpid(pid, os.WNOHANG)
        if done:
            break
        if time.monotonic() > deadline:
            os.kill(pid, 9)
            os.waitpid(pid, 0)
            raise Unexpected("the forked child hung")
        time.sleep(0.01)
    if status != 0:
        raise Unexpected(f"the forked child ended with status {{status}}")

def run_threads(bodies, repeat):
    start = threading.Barrier(len(bodies))
    failures = []
    def worker(body):
        try:
            start.wait()
            for _ in range(repeat):
                body()
        except BaseException as error:
            failures.append(error)
    threads = [threading.Thread(target=worker, args=(b,)) for b in bodies]
    interval = sys.getswitchinterval()
    sys.setswitchinterval(1e-6)  # hand the interpreter lock over as often as it can be
    try:
        for t in threads:
            t.start()
        for t in threads:
            t.join()
    finally:
        sys.setswitchinterval(interval)
    if failures:
        raise failures[0]

def in_child(calls):
    # A forked child: each call either works or raises RuntimeError (the window is the
    # parent's); the child must neither crash nor hang.
    pid = os.fork()
    if pid == 0:
        status = 0
        for call in calls:
            try:
                call()
            except RuntimeError:
                pass
            except BaseException:
                status = 1
        os._exit(status)
    for _ in range(2000):
        done, status = os.waitpid(pid, os.WNOHANG)
        if done:
            break
        time.sleep(0.005)
    else:
        os.kill(pid, 9)
        os.waitpid(pid, 0)
        raise Unexpected("the forked child hung")
    if status != 0:
        raise Unexpected(f"the forked child ended with status {{status}}")
'''

# Argument values by kind, as source text. Most draws come from the kind's own list, the
# rest from HOSTILE or from the program's objects.
INTS = ["0", "1", "-1", "3", "255", "2**31 - 1", "2**31", "-2**31", "-2**31 - 1", "2**63", "-2**64",
        "10**400", "True", "IntSub(2)", "2.9", "-2.9", "RaisingInt()", "WrongInt()", "IntSubInt()",
        "RaisingIndex()"]
FLOATS = ["0.0", "-0.0", "0.5", "1.0", "-1.5", "2", "1e39", "-1e39", "1e308", "5e-324", "NAN", "INF",
          "-INF", "FloatSub(0.25)", "10**400", "True", "RaisingFloat()", "WrongFloat()", "RaisingIndex()"]
HOSTILE = ["None", "'x'", "'\\udc80'", "'a\\x00b'", "b'abc'", "[1, 2, 3]", "(1, 2, 3)", "[]", "()", "{}",
           "object()", "Everything()", "StrSub('x')", "TupleSub((1, 2, 3))", "ListSub([1.0, 2.0, 3.0])",
           "bytearray(3)", "NONCONTIG", "array.array('f', [1.0] * 8)", "RaisingLen((1, 2, 3))",
           "BadItems((1, 2, 3))", "HasClamp()", "BadClamp()", "slice(0, 2)", "RaisingBool()",
           "WrongBool()", "type", "NAN", "10**400", "-1", "2**31", "RaisingInt()", "WrongFloat()",
           "mutating(3, 'clear')", "mutating(16, 'pop', 5)", "mutating(3, 'grow')", "mutating(3, 'clear', 0, 16)", "mutating(2, 'replace', 1, 2)", "mutating(4, 'raise', 2)"]
FILES = ["DATA + '/tone.wav'", "DATA + '/tone.ogg'", "DATA + '/tone.mp3'", "DATA + '/tone.qoa'",
         "DATA + '/stereo_400ms.wav'", "DATA + '/tone_2500ms.wav'", "DATA + '/red_blue_16x8.png'",
         "DATA + '/red_blue_16x8.bmp'", "DATA + '/red_blue_16x8.qoi'", "DATA + '/missing.wav'", "DATA",
         "''", "'\\udc80.wav'", "DATA + '/tone.wav\\x00junk'", "StrSub(DATA + '/tone.wav')",
         "'\\u00e9' * 5000", "None", "b'tone.wav'", "DATA + '/README.md'", "TMP + '/fifo'", "TMP + '/huge.png'",
         "'/dev/zero'"]
SAVE_NAMES = ["TMP + '/' + 'n' * 250 + '.h'", "TMP + '/s.' + 'x' * 5000", "TMP + '/s.png'", "TMP + '/s.bmp'", "TMP + '/s.unknown'", "'/nonexistent/dir/s.png'",
              "'\\udc80.png'", "'s\\x00.png'", "None", "StrSub('s.png')", "''", "TMP + '/fifo'"]
BUFFERS = ["bytes(0)", "bytes(1)", "bytes(64)", "bytes(200000)", "bytearray(4096)", "NONCONTIG",
           "array.array('h', [0] * 1000)", "memoryview(bytes(4000))", "memoryview(bytes(64)).cast('B', (8, 8))",
           "'text'", "5", "None"]
COLORS = ["(0, 0, 0, 255)", "(255, 255, 255, 255)", "(1, 2, 3)", "(256, 0, 0, 0)", "(-1, 0, 0, 0)",
          "(RaisingInt(), 0, 0, 0)", "[1, 2, 3, 4]", "None", "(2**31, 0, 0, 0)", "(1.5, 2, 3, 4)",
          "(RaisingIndex(), 0, 0)", "(WrongIndex(), 0, 0)", "range(4)", "'abc'", "BadItems((1, 2, 3))",
          "RaisingLen((1, 2, 3))", "(1, 2)", "(P.get('color') or [(1, 2, 3)])[-1]",
          "mutating(4, 'clear', 1)"]
WINDOW_SIDES = ["64", "48", "1", "0", "-5", "16385", "2**31", "RaisingInt()", "40.5", "True"]
IMAGE_SIDES = ["1", "16", "300", "0", "-1", "2**31", "100000", "RaisingInt()"]
FRAME_COUNTS = ["0", "1", "64", "1000", "22050", "10**6", "-1", "2**31 - 1", "2**31", "3.9", "RaisingInt()"]
SEEK = ["0.0", "0.25", "10.0", "-1.0", "NAN", "INF", "1e39", "RaisingFloat()"]
RATES = ["8000", "22050", "44100", "48000", "384000", "384001", "1", "0", "-1", "2**31", "RaisingInt()"]
SAMPLE_SIZES = ["8", "16", "32", "24", "0", "64", "-16", "RaisingInt()"]
AUDIO_CHANNELS = ["1", "2", "0", "3", "8", "9", "-1", "2**31"]
SAMPLES = ["array.array('h', [0, 1000, -1000, 32767] * 64)", "array.array('f', [0.5, -0.5] * 64)",
           "array.array('B', [128] * 256)", "array.array('d', [0.0] * 16)", "bytes(4096)", "bytes(3)", "b''",
           "NONCONTIG", "memoryview(bytes(64)).cast('B', (8, 8))", "'text'", "None"]
STREAM_FORMATS = ["(48000, 32, 2)", "(22050, 16, 1)", "(8000, 8, 2)", "(44100, 16, 2)"]
CALLBACKS = ["cb_noop", "cb_fill", "cb_raise", "cb_slow", "cb_keep", "cb_audio", "cb_unload", "cb_gc",
             "CbObject()", "None", "5", "print"]
FLAGS = ["0", "4", "0x80", "0x200", "0x2", "0x8000", "0x1FFFF", "-1", "2**32", "ConfigFlags.WindowResizable",
         "RaisingInt()"]
MONITORS = ["0", "1", "-1", "2**31 - 1", "2**31", "RaisingInt()"]
SECONDS = ["0.0", "0.001", "-1.0", "NAN", "INF", "RaisingFloat()", "'x'"]
LOG_LEVELS = ["4", "5", "7", "8", "2**31", "TraceLogLevel.Warning", "RaisingInt()"]
PATHS = SAVE_NAMES + ["pathlib.Path(TMP) / 's.png'", "pathlib.Path('/nonexistent/s.png')", "b's.png'"]
GUID = "'030000005e0400008e02000010010000'"
# Gamepad mapping texts, among them lines on which raylib's parser would divide by zero or
# read past the end.
MAPPINGS = [GUID + " + ',Pad,a:b0,leftx:a0,lefty:~a1,dpup:h0.1,platform:Linux'", GUID + " + ',Pad,+leftx:-a0'",
            GUID + " + ',Pad,-righty:+a3,'", GUID + " + ',Pad,dpup:h0'", GUID + " + ',Pad,dpup:h'",
            GUID + " + ',Pad,a:b0\\n' + " + GUID + " + ',Pad,dpdown:h1'", "'# comment\\n' + " + GUID + " + ',P,b:b1'",
            "''", "'\\r\\n\\n'", "'f' * 5000", GUID + " + ',' + 'n' * 200 + ',a:b0'", "'a\\x00b'", "'\\udc80'",
            "StrSub(" + GUID + " + ',Pad,a:b0')", "None", "b'x'"]
KEYS = ["0", "32", "65", "256", "340", "511", "512", "-1", "2**31 - 1", "-2**31", "2**31", "Key.Space", "4.5",
        "RaisingInt()"]
CHANNELS = ["0", "255", "256", "-1", "True", "IntSub(7)", "2**63", "1.5", "RaisingIndex()", "WrongIndex()"]
# Records given as values or sequences; the program's own objects join through "any".
VECTOR2S = ["(1, 2)", "[1.5, -2]", "(NAN, INF)", "(1, 2, 3)", "()", "'ab'", "range(2)", "(RaisingFloat(), 1)",
            "TupleSub((1, 2))", "Vector2Sub(1, 2)", "(P.get('vector2') or [(0, 0)])[-1]", "1.5", "None",
            "mutating(2, 'clear', 1)", "mutating(2, 'replace')"]
RECTANGLES = ["(0, 0, 10, 10)", "[1, 2, 3, 4]", "(NAN, 0, -5, 1e39)", "(1, 2, 3)", "'abcd'", "range(4)",
              "(1, 2, 3, RaisingFloat())", "(P.get('rectangle') or [(0, 0, 1, 1)])[-1]", "BadItems((1, 2, 3, 4))",
              "None", "RaisingLen((1, 2, 3, 4))"]
VECTOR4S = ["(0.5, 0.5, 0.5, 1.0)", "(NAN, INF, -1, 2)", "[1, 2, 3]", "None", "(RaisingFloat(), 0, 0, 0)"]
IMAGE_TEXTS = ["'.png'", "'.gif'", "'.qoi'", "'.dds'", "''", "'hello'", "'a\\nb'", "'a\\x00b'", "'\\udc80'", "'\\u00e9t\\u00e9'",
         "'x' * 300", "None", "StrSub('.png')", "5"]
KERNELS = ["[1]", "[0, -1, 0, -1, 5, -1, 0, -1, 0]", "[0.25] * 4", "[1] * 400", "[]", "[1, 2]", "[NAN] * 9",
           "[INF, 0, 0, 1]", "'abcd'", "[RaisingFloat()]", "None", "range(9)", "array.array('f', [1.0] * 16)",
           "mutating(9, 'clear', 4)", "mutating(9, 'grow')"]
PALETTES = ["1", "16", "256", "0", "-1", "2**31", "RaisingInt()"]
# 3D drawing and cameras: vectors, cameras, rays, boxes, arrays of points and step counts.
VECTOR3S = ["(0, 0, 0)", "[1.5, -2, 0.25]", "(NAN, INF, -INF)", "(1e39, 0, 0)", "(1, 2)", "'abc'",
            "(RaisingFloat(), 0, 0)", "(P.get('vector3') or [(0, 0, 0)])[-1]", "None",
            "mutating(3, 'pop')"]
CAMERA3DS = ["((0, 2, 4), (0, 0, 0), (0, 1, 0), 45, 0)", "((0, 0, 0), (0, 0, 0), (0, 0, 0), NAN, 1)",
             "((1, 1, 1), (0, 0, 0), (0, 1, 0), 1e39, 7)", "[(0, 0, 1), (0, 0, 0), (0, 1, 0), 0, -1]", "(1, 2)",
             "None", "(P.get('camera3d') or [((0, 0, 5), (0, 0, 0), (0, 1, 0), 45, 1)])[-1]"]
CAMERA2DS = ["((0, 0), (0, 0), 0, 1)", "((160, 120), (NAN, 5), 1e39, 0)", "((1, 2), (3, 4), 45, -2.5)", "(1, 2)",
             "None", "(P.get('camera2d') or [((0, 0), (0, 0), 0, 1)])[-1]"]
RAYS = ["((0, 0, -5), (0, 0, 1))", "((NAN, 0, 0), (0, 0, 0))", "((0, 0, 0), (INF, 1, 1))", "(1, 2)", "None",
        "(P.get('ray') or [((0, 0, 0), (1, 0, 0))])[-1]"]
BOXES = ["((0, 0, 0), (1, 1, 1))", "((1, 1, 1), (-1, -1, -1))", "((NAN, 0, 0), (0, 0, INF))", "(1, 2, 3)",
         "None", "(P.get('bounding_box') or [((0, 0, 0), (1, 1, 1))])[-1]"]
POINTS3 = ["[(0, 0, 0), (1, 0, 0), (0, 1, 0)]", "[]", "[(NAN, 0, 0)] * 5", "array.array('f', [0.5] * 12)",
           "array.array('f', [0.0] * 7)", "array.array('d', [0.0] * 9)", "[(0, 0, 0), (1, 1)]", "range(10**9)",
           "NONCONTIG", "[(P.get('vector3') or [(0, 0, 0)])[-1]] * 4", "BadItems([(0, 0, 0)] * 3)", "None"]
COUNTS = ["0", "3", "16", "-1", "-2**31", "1000", "65536", "65537", "2**31", "RaisingInt()", "1.5"]
# Arrays of points: sequences of every length and kind, buffers of every format.
POINTS = ["[]", "[(1, 2)]", "[(0, 0), (10, 5), (3, 8), (20, 20)]", "[(NAN, INF)] * 5", "[(1, 2)] * 5000",
          "array.array('f', [1, 2, 3, 4, 5, 6])", "array.array('f', [1, 2, 3])", "array.array('d', [1, 2])",
          "memoryview(array.array('f', [0] * 8))[::2]", "range(2**21)", "[(1, 2), 'ab']", "[(RaisingFloat(), 1)] * 3",
          "[BadItems((1, 2))]", "(P.get('vector2') or [(0, 0)]) * 3", "NONCONTIG", "b'abcdefgh'", "None", "'abcd'",
          "RaisingLen(((1, 2), (3, 4)))",
          "mutating(5, 'clear', 2, 2)", "mutating(5, 'pop', 0, 2)"]
# Text: NULs, lone surrogates, non-str; fonts: files that are no font, sizes out of bounds.
TEXTS = ["'abc'", "''", "'caf\u00e9\\n\u4e2d'", "'a\\x00b'", "'\\udc80'", "StrSub('x')", "b'abc'", "None",
         "'x' * 100000", "'\\n' * 50"]
FONT_FILES = ["PIXEL", "DATA + '/red_blue_16x8.png'", "DATA + '/tone.wav'", "TMP + '/fifo'", "'/dev/zero'",
              "DATA", "None", "'a\\x00.ttf'", "TMP + '/cut.ttf'", "TMP + '/junk.fnt'", "TMP + '/huge.png'",
              "b'x.ttf'", "__import__('pathlib').Path(PIXEL)"]
FONT_SIZES = ["1", "10", "20", "64", "1024", "1025", "0", "-1", "2**31", "900", "RaisingInt()", "12.5"]
CODEPOINTS = ["None", "'abc'", "'\u00e9\u4e2d'", "[65, 66]", "[]", "range(32, 127)", "[2**40]", "[1.5]", "b'x'",
              "'\\udc80'", "[-1, 0]", "'a' * 100000", "[RaisingInt()]", "ListSub([65])", "5"]
VALUES = {"image_text": IMAGE_TEXTS, "kernel": KERNELS, "palette": PALETTES, "points": POINTS, "text": TEXTS, "font_file": FONT_FILES, "font_size": FONT_SIZES, "codepoints": CODEPOINTS,
          "channel": CHANNELS, "vector2": VECTOR2S, "rectangle": RECTANGLES, "vector4": VECTOR4S, "int": INTS, "float": FLOATS, "any": HOSTILE, "file": FILES, "save": SAVE_NAMES,
          "buffer": BUFFERS, "color": COLORS, "side": WINDOW_SIDES, "image_side": IMAGE_SIDES,
          "frames": FRAME_COUNTS, "seek": SEEK, "flags": FLAGS, "monitor": MONITORS, "seconds": SECONDS,
          "log_level": LOG_LEVELS, "path": PATHS, "mapping": MAPPINGS, "key": KEYS, "rate": RATES,
          "sample_size": SAMPLE_SIZES, "audio_channels": AUDIO_CHANNELS, "samples": SAMPLES, "callback": CALLBACKS,
          "stream_format": STREAM_FORMATS, "vector3": VECTOR3S, "camera3d": CAMERA3DS, "camera2d": CAMERA2DS,
          "ray": RAYS, "box": BOXES, "points3": POINTS3, "count": COUNTS}

MAKER_SHARE = 0.5
# The share of draws that pick an object first, by its state, then an operation on it: a
# state that few objects reach (a model's mesh after the model's release, a shader of an
# earlier window) is then used as often as a common one, whatever its pool's weight.
OBJECT_FIRST_SHARE = 0.3
# The share of draws that ignore the weights: every operation of the catalogue, however
# light, is drawn a few times in a long run.
UNIFORM_SHARE = 0.15
# Objects that live in the window's GL context: a window closes while one of them is loaded.
GPU_POOLS = ("texture", "render_texture", "font", "shader", "mesh", "model", "material", "framebuffer",
             "depth_texture", "vertex_buffer", "index_buffer", "vertex_array")
# Objects that live on the audio device.
AUDIO_POOLS = ("sound", "music", "stream")

# Shader code and uniform values.
GLSL = ["None", "'#version 330\\nout vec4 c; uniform vec4 tint; uniform float f[2];\\nvoid main() { c = tint * f[1]; }'",
        "'#version 330\\nvoid main() { oops }'", "'#version 330\\nvoid not_main() {}'", "''", "'a\\0b'",
        "StrSub('#version 330\\nout vec4 c; void main() { c = vec4(1); }')", "b'void main() {}'", "'\\ud800'"]
UNIFORMS = ["1.5", "(1, 2)", "(1, 2, 3, 4)", "[(1, 2), (3, 4)]", "array.array('f', [1, 2, 3, 4])",
            "array.array('i', [1, -2])", "array.array('I', [1, 2, 3])", "bytes(3)", "bytes(64)", "NONCONTIG",
            "(RaisingFloat(), 1)", "-1", "2**40", "NAN", "'abcd'", "None", "range(4)", "RaisingLen((1, 2))",
            "mutating(4, 'clear', 2)", "mutating(2, 'pop', 0, 2)", "mutating(2, 'replace', 1, 2)", "mutating(1, 'raise')"]
VALUES["glsl"] = GLSL
VALUES["uniform"] = UNIFORMS
# Framebuffer slots and texture types, vertex attribute layouts, vertex data.
VALUES["attach_slot"] = ["0", "7", "8", "100", "200", "-1", "2**31", "FramebufferAttachType.Depth", "RaisingInt()"]
VALUES["attach_kind"] = ["None", "0", "5", "6", "100", "200", "-1", "RaisingInt()"]
VALUES["attribute"] = ["0", "1", "15", "16", "-1", "2**31"]
VALUES["components"] = ["1", "2", "4", "0", "5", "-1"]
VALUES["gl_type"] = ["0x1406", "0x1401", "0x1400", "0x1405", "0x1407", "0", "-1", "VertexAttribType.Short"]
VALUES["stride"] = ["0", "8", "24", "2048", "2049", "-4", "2**31"]
VALUES["vertex_count"] = ["0", "1", "3", "6", "7", "65536", "-1", "2**31 - 1", "2**31", "RaisingInt()"]
VALUES["vertices"] = ["array.array('f', [0.0, 0.5] * 6)", "array.array('f', [NAN, INF] * 3)", "bytes(1)",
                      "bytes(24)", "bytearray(4096)", "array.array('H', [0, 1, 2, 5, 65535])",
                      "array.array('H', [0, 1, 2])", "NONCONTIG", "memoryview(bytes(64)).cast('B', (8, 8))",
                      "bytes(0)", "[1, 2]", "None"]

NUM = ("TypeError", "OverflowError")                   # native float and double
INT = NUM + ("ValueError",)                            # native int: float('nan').__int__ raises ValueError
FILE = ("TypeError", "AttributeError", "UnicodeEncodeError", "ValueError")  # ValueError: a NUL in the name


class Op:
    """One kind of statement. `template` has {t} for the target object and {a0}.. for the
    arguments; `args` names the value kind of each argument ("obj:<pool>" for an object of
    a pool); `allowed` are the exception names the package may raise; `effect(model, target,
    result_index)` updates the model after the statement succeeded."""

    def __init__(self, name, target, template, args=(), allowed=(), effect=None, weight=1, threads=False):
        self.name, self.target, self.template, self.args = name, target, template, tuple(args)
        self.allowed, self.effect, self.weight, self.threads = tuple(allowed), effect, weight, threads


# The model: what each object in the pools is, and the state of the window and the device.
class Model:
    def __init__(self, window_state, audio_state):
        self.pools = {}      # pool name -> list of dicts: {"state": label, ...}
        self.window = window_state
        self.audio = audio_state
        self.ids = 0
        self.modes = set()   # the drawing modes begun and not ended: "texture", "shader", "3d", ...
        self.window_closes = 0

    def add(self, pool, state, **extra):
        self.ids += 1
        self.pools.setdefault(pool, []).append(dict(state=state, id=self.ids, **extra))

    def objects(self, pool):
        return self.pools.get(pool, [])


def made(pool, state="loaded", **extra):
    def effect(model, target, result):
        model.add(pool, state(model) if callable(state) else state, **extra)
    return effect


def set_state(state):
    def effect(model, target, result):
        target["state"] = state
    return effect


def window_open(model, target, result):
    if model.window in ("closed", "never") and result:
        model.window = "open" if model.window == "never" else "reopened"


def window_close(model, target, result):
    model.modes.clear()
    if model.window in ("open", "reopened"):
        model.window = "closed"
        for pool in GPU_POOLS:
            for obj in model.objects(pool):
                if obj["state"] in ("loaded", "view", "default"):
                    obj["state"] = "of-closed-window"


def audio_open(model, target, result):
    if model.audio in ("closed", "never"):
        model.audio = "open" if model.audio == "never" else "reopened"


def audio_close(model, target, result):
    if model.audio in ("open", "reopened"):
        model.audio = "closed"
        for pool in ("sound", "music", "stream"):
            for obj in model.objects(pool):
                if obj["state"] in ("loaded", "alias", "with-callback"):
                    obj["state"] = "of-closed-device"


def begin_mode(mode):
    """A mode begun and left open: the statements that follow run inside it."""
    def effect(model, target, result):
        if model.window in ("open", "reopened"):
            model.modes.add(mode)
    return effect


def end_mode(mode):
    def effect(model, target, result):
        model.modes.discard(mode)
    return effect


def release_model(model, target, result):
    """A released model's meshes and materials, given to it or viewed, read as released."""
    for pool in ("mesh", "material"):
        for obj in model.objects(pool):
            if obj.get("source") == target["id"]:
                obj["state"] = "of-released-model"
    target["state"] = "unloaded"


def release_source(model, target, result):
    for obj in model.objects("sound"):
        if obj.get("source") == target["id"] and obj["state"] == "alias":
            obj["state"] = "alias-of-released"
    target["state"] = "unloaded"


def device_state_at_load(model):
    if model.audio in ("open", "reopened"):
        return "loaded"
    return "before-device" if model.audio == "never" else "without-device"


def forget(pool):
    def effect(model, target, result):
        release_source(model, target, result)
        model.pools[pool].remove(target)
    return effect


# The value types of 3D programs: module name -> class names.
VALUE_MODULES = {"vector4": "Vector4, Quaternion", "matrix": "Matrix", "ray": "Ray",
                 "ray_collision": "RayCollision", "bounding_box": "BoundingBox", "transform": "Transform",
                 "camera2d": "Camera2D", "camera3d": "Camera3D, Camera", "raymath": "*",
                 "npatch_info": "NPatchInfo"}
# Anything a record conversion may refuse: the wrong type, the wrong length, an
# unrepresentable number.
RECORD = ("TypeError", "ValueError", "OverflowError")
# Record types: (pool, class, module, fields as (name, value kind)).
STRUCTS = [
    ("ray", "Ray", "ray", [("position", "any"), ("direction", "any")]),
    ("ray_collision", "RayCollision", "ray_collision",
     [("hit", "any"), ("distance", "float"), ("point", "any"), ("normal", "any")]),
    ("bounding_box", "BoundingBox", "bounding_box", [("min", "any"), ("max", "any")]),
    ("transform", "Transform", "transform", [("translation", "any"), ("rotation", "any"), ("scale", "any")]),
    ("camera2d", "Camera2D", "camera2d", [("offset", "any"), ("target", "any"), ("rotation", "float"),
                                          ("zoom", "float")]),
    ("camera3d", "Camera3D", "camera3d", [("position", "any"), ("target", "any"), ("up", "any"),
                                          ("fovy", "float"), ("projection", "int")]),
    ("npatch_info", "NPatchInfo", "npatch_info", [("source", "rectangle"), ("left", "int"), ("top", "int"),
                                                  ("right", "int"), ("bottom", "int"), ("layout", "int")]),
]


def value_records(outer_add, have, generic):
    """Vector4, Quaternion, Matrix and the structured records: construction from hostile
    values, every method and operator with hostile operands, fields, copies and pickles."""
    def append(pool, expr):
        return f"P.setdefault({pool!r}, []).append({expr})"

    # Many small operations: together they get about as many draws as one device module's.
    def add(*args, weight=1, **kwargs):
        outer_add(*args, weight=weight * 0.4, **kwargs)

    if have["vector4"]:
        for pool, cls in (("vector4", "Vector4"), ("quaternion", "Quaternion")):
            add(f"{cls}(x, y, z, w)", None, append(pool, f"{cls}({{a0}}, {{a1}}, {{a2}}, {{a3}})"),
                ["float"] * 4, allowed=NUM, effect=made(pool), weight=8, threads=True)
            add(f"{cls}(any)", None, append(pool, f"{cls}({{a0}})"), ["any"], allowed=RECORD, effect=made(pool))
            add(f"{cls}(w=)", None, append(pool, f"{cls}(w={{a0}})"), ["float"], allowed=NUM, effect=made(pool))
            for c in "xyzw":
                add(f"{pool}.{c}=", pool, f"{{t}}.{c} = {{a0}}", ["float"], allowed=NUM, threads=True)
            for opname in ("+", "-", "*", "/", "==", "!="):
                add(f"{pool} {opname} vector4", pool, f"{{t}} {opname} {{a0}}", ["obj:vector4"], allowed=RECORD,
                    threads=True)
                add(f"{pool} {opname} quaternion", pool, f"{{t}} {opname} {{a0}}", ["obj:quaternion"],
                    allowed=RECORD, threads=True)
                add(f"{pool} {opname} any", pool, f"{{t}} {opname} {{a0}}", ["any"], allowed=RECORD)
                add(f"any {opname} {pool}", pool, f"{{a0}} {opname} {{t}}", ["float"], allowed=RECORD)
            add(f"{pool}[i]", pool, "{t}[{a0}]", ["int"], allowed=INT + ("IndexError",), threads=True)
            add(f"{pool}[i]=", pool, "{t}[{a0}] = {a1}", ["int", "float"], allowed=INT + ("IndexError",))
            add(f"del {pool}[i]", pool, "del {t}[{a0}]", ["int"], allowed=INT + ("IndexError",))
            add(f"{pool} reads", pool, "-{t}, {t}.length, {t}.length_sqr, list({t}), len({t}), repr({t}), "
                "{t}.normalize(), {t}.invert()", threads=True)
            for m in ("dot", "distance", "distance_sqr", "min", "max", "equals"):
                add(f"{pool}.{m}", pool, f"{{t}}.{m}({{a0}})", ["any"], allowed=RECORD, threads=True)
            for m in ("lerp", "move_towards"):
                add(f"{pool}.{m}", pool, f"{{t}}.{m}({{a0}}, {{a1}})", ["any", "float"], allowed=RECORD)
            add(f"{cls}.zero/one", None, f"{cls}.zero(), {cls}.one()")
            generic(pool, cls, refuses_pickle=False)
        Q = "quaternion"
        for f, kinds in (("from_axis_angle", ["any", "float"]), ("from_euler", ["float"] * 3),
                         ("from_matrix", ["any"]), ("from_vector3_to_vector3", ["any", "any"]), ("identity", [])):
            args = ", ".join(f"{{a{i}}}" for i in range(len(kinds)))
            add(f"Quaternion.{f}", None, append(Q, f"Quaternion.{f}({args})"), kinds, allowed=RECORD,
                effect=made(Q), threads=True)
        for m, kinds in (("slerp", ["any", "float"]), ("nlerp", ["any", "float"]), ("multiply", ["any"]),
                         ("transform", ["any"]), ("rotate", ["any"]),
                         ("cubic_hermite_spline", ["any", "any", "any", "float"])):
            args = ", ".join(f"{{a{i}}}" for i in range(len(kinds)))
            add(f"quaternion.{m}", Q, f"{{t}}.{m}({args})", kinds, allowed=RECORD, threads=True)
        add("quaternion.slerp(q)", Q, "{t}.slerp({a0}, {a1})", ["obj:quaternion", "float"], allowed=RECORD,
            threads=True)
        add("quaternion * vector3", Q, "{t} * {a0}", ["obj:vector3"], allowed=RECORD, threads=True)
        add("quaternion conversions", Q, "{t}.to_matrix(), {t}.to_axis_angle(), {t}.to_euler()", threads=True)

    if have["matrix"]:
        M = "matrix"
        add("Matrix(16)", None, append(M, "Matrix(*[{a0}] * 15, {a1})"), ["float", "float"], allowed=NUM,
            effect=made(M), weight=2, threads=True)
        add("Matrix(any)", None, append(M, "Matrix({a0})"), ["any"], allowed=RECORD, effect=made(M))
        add("Matrix(m5=)", None, append(M, "Matrix(m5={a0})"), ["float"], allowed=NUM, effect=made(M))
        for f, kinds in (("identity", []), ("translate", ["float"] * 3), ("scale", ["float"] * 3),
                         ("rotate", ["any", "float"]), ("rotate_x", ["float"]), ("rotate_y", ["float"]),
                         ("rotate_z", ["float"]), ("rotate_xyz", ["any"]), ("rotate_zyx", ["any"]),
                         ("frustum", ["float"] * 6), ("perspective", ["float"] * 4), ("ortho", ["float"] * 6),
                         ("look_at", ["any"] * 3), ("compose", ["any"] * 3)):
            args = ", ".join(f"{{a{i}}}" for i in range(len(kinds)))
            add(f"Matrix.{f}", None, append(M, f"Matrix.{f}({args})"), kinds, allowed=RECORD, effect=made(M),
                threads=True)
        add("Matrix.unproject", None, "Matrix.unproject({a0}, {a1}, {a2})", ["any"] * 3, allowed=RECORD)
        for opname in ("@", "*", "+", "-", "==", "!="):
            add(f"matrix {opname} matrix", M, f"{{t}} {opname} {{a0}}", ["obj:matrix"], allowed=RECORD,
                threads=True, weight=2)
            add(f"matrix {opname} any", M, f"{{t}} {opname} {{a0}}", ["any"], allowed=RECORD)
            add(f"any {opname} matrix", M, f"{{a0}} {opname} {{t}}", ["float"], allowed=RECORD)
        add("matrix @ vector3", M, "{t} @ {a0}", ["obj:vector3"], allowed=RECORD, threads=True)
        add("matrix[i]", M, "{t}[{a0}]", ["int"], allowed=INT + ("IndexError",), threads=True)
        add("matrix[r, c]", M, "{t}[{a0}, {a1}]", ["int", "int"], allowed=INT + ("IndexError",))
        add("matrix[any]=", M, "{t}[{a0}] = {a1}", ["any", "float"], allowed=INT + ("IndexError",))
        add("del matrix[i]", M, "del {t}[{a0}]", ["int"], allowed=INT + ("IndexError",))
        add("matrix.m7=", M, "{t}.m7 = {a0}", ["float"], allowed=NUM, threads=True)
        add("matrix reads", M, "{t}.transpose(), {t}.invert(), {t}.determinant(), {t}.trace(), {t}.decompose(), "
            "list({t}), len({t}), repr({t})", threads=True)
        for m in ("multiply", "transform"):
            add(f"matrix.{m}", M, f"{{t}}.{m}({{a0}})", ["any"], allowed=RECORD, threads=True)
        generic(M, "Matrix", refuses_pickle=False)

    if have["raymath"]:
        import pelkin.raymath.raymath as raymath_module
        import inspect
        for name in sorted(n for n in vars(raymath_module) if n.startswith("vector3_")):
            params = inspect.signature(getattr(raymath_module, name)).parameters
            kinds = ["float" if p in ("add", "sub", "scalar", "angle", "max_distance", "amount", "r") else "any"
                     for p in params]
            args = ", ".join(f"{{a{i}}}" for i in range(len(kinds)))
            add(f"raymath.{name}", None, f"{name}({args})", kinds, allowed=RECORD, threads=True)
            if kinds and kinds[0] == "any":
                add(f"raymath.{name}(vector3)", "vector3", f"{name}({{t}}{', ' if len(kinds) > 1 else ''}"
                    + ", ".join(f"{{a{i}}}" for i in range(len(kinds) - 1)) + ")", kinds[1:], allowed=RECORD)

    for pool, cls, module, fields in STRUCTS:
        if not have[module]:
            continue
        kinds = [kind for _, kind in fields]
        args = ", ".join(f"{{a{i}}}" for i in range(len(kinds)))
        add(f"{cls}(...)", None, append(pool, f"{cls}({args})"), kinds, allowed=RECORD, effect=made(pool),
            weight=3, threads=True)
        add(f"{cls}()", None, append(pool, f"{cls}()"), effect=made(pool), weight=2)
        add(f"{cls}(any)", None, append(pool, f"{cls}({{a0}})"), ["any"], allowed=RECORD, effect=made(pool))
        add(f"{cls}(**kw)", None, append(pool, f"{cls}(**{{{{{{a0}}: {{a1}}}}}})"), ["any", "any"],
            allowed=RECORD, effect=made(pool))
        for name, kind in fields:
            add(f"{pool}.{name}=", pool, f"{{t}}.{name} = {{a0}}", [kind], allowed=RECORD, threads=True)
            add(f"{pool}.{name}", pool, f"{{t}}.{name}", threads=True)
        add(f"{pool} == any", pool, "{t} == {a0}, {t} != {a0}", ["any"])
        add(f"{pool} repr", pool, "repr({t})", threads=True)
        generic(pool, cls, refuses_pickle=False)


def drawing_3d(outer_add, have):
    """3D shapes, modes, camera updates, screen space and 3D collisions, with and without a
    window, from threads and in a forked child."""
    # Many small operations: together they get about as many draws as one device module's.
    def add(*args, weight=1, **kwargs):
        outer_add(*args, weight=weight * 0.4, **kwargs)

    # RuntimeError: no window, or 3D modes begun too deep; BufferError: points given as an
    # object whose buffer is refused.
    D = RECORD + ("RuntimeError", "BufferError")
    if have["shapes3d"]:
        for f, kinds in (("draw_line_3d", ["vector3", "vector3", "color"]), ("draw_point_3d", ["vector3", "color"]),
                         ("draw_circle_3d", ["vector3", "float", "vector3", "float", "color"]),
                         ("draw_triangle_3d", ["vector3", "vector3", "vector3", "color"]),
                         ("draw_triangle_strip_3d", ["points3", "color"]),
                         ("draw_cube", ["vector3", "float", "float", "float", "color"]),
                         ("draw_cube_v", ["vector3", "vector3", "color"]),
                         ("draw_cube_wires", ["vector3", "float", "float", "float", "color"]),
                         ("draw_cube_wires_v", ["vector3", "vector3", "color"]),
                         ("draw_sphere", ["vector3", "float", "color"]),
                         ("draw_sphere_ex", ["vector3", "float", "count", "count", "color"]),
                         ("draw_sphere_wires", ["vector3", "float", "count", "count", "color"]),
                         ("draw_cylinder", ["vector3", "float", "float", "float", "count", "color"]),
                         ("draw_cylinder_ex", ["vector3", "vector3", "float", "float", "count", "color"]),
                         ("draw_cylinder_wires", ["vector3", "float", "float", "float", "count", "color"]),
                         ("draw_cylinder_wires_ex", ["vector3", "vector3", "float", "float", "count", "color"]),
                         ("draw_capsule", ["vector3", "vector3", "float", "count", "count", "color"]),
                         ("draw_capsule_wires", ["vector3", "vector3", "float", "count", "count", "color"]),
                         ("draw_plane", ["vector3", "vector2", "color"]), ("draw_ray", ["ray", "color"]),
                         ("draw_grid", ["count", "float"])):
            args = ", ".join(f"{{a{i}}}" for i in range(len(kinds)))
            add(f"shapes3d.{f}", None, f"shapes3d_module.{f}({args})", kinds, allowed=D, weight=0.5)
        add("shapes3d.draw_cube threads", None, "shapes3d_module.draw_cube((0, 0, 0), 1, 1, 1, (1, 2, 3))",
            allowed=("RuntimeError",), threads=True)
        for f, kinds in (("check_collision_spheres", ["vector3", "float", "vector3", "float"]),
                         ("check_collision_boxes", ["box", "box"]),
                         ("check_collision_box_sphere", ["box", "vector3", "float"]),
                         ("get_ray_collision_sphere", ["ray", "vector3", "float"]),
                         ("get_ray_collision_box", ["ray", "box"]),
                         ("get_ray_collision_triangle", ["ray", "vector3", "vector3", "vector3"]),
                         ("get_ray_collision_quad", ["ray", "vector3", "vector3", "vector3", "vector3"])):
            args = ", ".join(f"{{a{i}}}" for i in range(len(kinds)))
            add(f"shapes3d.{f}", None, f"shapes3d_module.{f}({args})", kinds, allowed=RECORD, threads=True,
                weight=0.5)
    if have["camera"]:
        cm = "camera_module"
        add("begin_mode_3d", None, f"{cm}.begin_mode_3d({{a0}})", ["camera3d"], allowed=D, effect=begin_mode("3d"))
        add("end_mode_3d", None, f"{cm}.end_mode_3d()", allowed=("RuntimeError",), effect=end_mode("3d"))
        add("begin_mode_2d", None, f"{cm}.begin_mode_2d({{a0}})", ["camera2d"], allowed=D, effect=begin_mode("2d"))
        add("end_mode_2d", None, f"{cm}.end_mode_2d()", allowed=("RuntimeError",), effect=end_mode("2d"))
        add("with mode_3d", None, f"with {cm}.mode_3d({{a0}}): shapes3d_module.draw_grid({{a1}}, 1.0)",
            ["camera3d", "count"], allowed=D, weight=2)
        add("with mode_3d raising", None, f"with {cm}.mode_3d({{a0}}): raise Boom('in the block')", ["camera3d"],
            allowed=D)
        add("with mode_2d", None, f"with {cm}.mode_2d({{a0}}): shapes3d_module.draw_point_3d((0, 0, 0), {{a1}})",
            ["camera2d", "color"], allowed=D)
        add("with drawing, mode_3d", None, f"with wm.drawing(), {cm}.mode_3d({{a0}}): "
            "shapes3d_module.draw_cube({a1}, 1, 1, 1, (1, 2, 3))", ["camera3d", "vector3"], allowed=D, weight=2)
        add("update_camera", "camera3d", f"{cm}.update_camera({{t}}, {{a0}})", ["int"], allowed=INT + ("RuntimeError",),
            threads=True)
        add("update_camera(any)", None, f"{cm}.update_camera({{a0}}, 2)", ["camera3d"], allowed=("TypeError",))
        add("update_camera_pro", "camera3d", f"{cm}.update_camera_pro({{t}}, {{a0}}, {{a1}}, {{a2}})",
            ["vector3", "vector3", "float"], allowed=RECORD, threads=True)
        for f, kinds in (("get_screen_to_world_ray", ["vector2", "camera3d"]),
                         ("get_screen_to_world_ray_ex", ["vector2", "camera3d", "int", "int"]),
                         ("get_world_to_screen", ["vector3", "camera3d"]),
                         ("get_world_to_screen_ex", ["vector3", "camera3d", "int", "int"]),
                         ("get_world_to_screen_2d", ["vector2", "camera2d"]),
                         ("get_screen_to_world_2d", ["vector2", "camera2d"]),
                         ("get_camera_matrix", ["camera3d"]), ("get_camera_matrix_2d", ["camera2d"])):
            args = ", ".join(f"{{a{i}}}" for i in range(len(kinds)))
            add(f"camera.{f}", None, f"{cm}.{f}({args})", kinds, allowed=D, threads=True, weight=0.5)
        if have["shapes3d"] and have["window"]:
            add("fork 3d", None, f"in_child([lambda: {cm}.begin_mode_3d(Camera3D()), lambda: shapes3d_module."
                f"draw_sphere((0, 0, 0), 1, (1, 2, 3)), {cm}.end_mode_3d, lambda: {cm}.update_camera(Camera3D(), 2)])",
                allowed=())


# rlgl's values: primitives and matrix modes, blend factors and equations, vertex counts.
GL_MODES = ["gl.LINES", "gl.TRIANGLES", "gl.QUADS", "0", "5", "8", "-1", "2**31", "gl.MODELVIEW", "gl.PROJECTION",
            "gl.TEXTURE", "RaisingInt()", "IntSub(4)", "None"]
GL_FACTORS = ["gl.ONE", "gl.ZERO", "gl.SRC_ALPHA", "gl.ONE_MINUS_SRC_ALPHA", "gl.CONSTANT_COLOR", "gl.FUNC_ADD",
              "gl.MIN", "gl.FUNC_REVERSE_SUBTRACT", "2", "0x8005", "-1", "2**32", "RaisingInt()"]
GL_VERTICES = ["0", "1", "2", "3", "5", "7", "32767", "32768", "32769", "70001"]
MATRICES = ["Matrix()", "(P.get('matrix') or [Matrix()])[-1]", "[1.0] * 16", "[NAN] * 16", "[INF, 0] * 8",
            "(1, 2, 3)", "None", "'x' * 16", "[RaisingFloat()] * 16", "mutating(16, 'clear', 3)"]
VALUES.update(gl_mode=GL_MODES, gl_factor=GL_FACTORS, gl_vertices=GL_VERTICES, gl_matrix=MATRICES)


def rlgl_calls(outer_add, have):
    """rl.rlgl: immediate mode in every mode and count, the matrix stack pushed past its end,
    render state, matrices, with and without a window, from threads and in a forked child."""
    def add(*args, weight=1, **kwargs):
        outer_add(*args, weight=weight * 0.3, **kwargs)

    if not have["rlgl"]:
        return
    # RuntimeError: no window, a vertex outside begin/end, a full or empty matrix stack.
    G = RECORD + ("RuntimeError",)
    add("gl.begin", None, "gl.begin({a0})", ["gl_mode"], allowed=G, weight=2)
    add("gl.end", None, "gl.end()", allowed=G, weight=2)
    add("gl.vertices", None, "with gl.primitives({a0}):\n"
        "        gl.color({a2})\n"
        "        for i in range({a1}): gl.vertex3(i % 64, i % 7, 0)",
        ["gl_mode", "gl_vertices", "color"], allowed=G, weight=3)
    add("gl.textured", "texture", "gl.set_texture({t})\n"
        "    with gl.primitives(gl.QUADS):\n"
        "        for i in range({a0}): gl.tex_coord(i % 2, i % 3); gl.vertex2(i % 64, i % 48)\n"
        "    gl.set_texture(None)", ["gl_vertices"], allowed=G + ("ValueError",), weight=3)
    add("gl.primitives raising", None, "with gl.primitives({a0}): raise Boom('in the block')", ["gl_mode"],
        allowed=G)
    for f, kinds in (("vertex2", ["float", "float"]), ("vertex3", ["float", "float", "float"]),
                     ("tex_coord", ["float", "float"]), ("normal", ["float", "float", "float"]),
                     ("color", ["color"]), ("set_texture", ["any"]), ("translate", ["float", "float", "float"]),
                     ("rotate", ["float", "float", "float", "float"]), ("scale", ["float", "float", "float"]),
                     ("mult_matrix", ["gl_matrix"]), ("matrix_mode", ["gl_mode"]),
                     ("frustum", ["float"] * 6), ("ortho", ["float"] * 6), ("viewport", ["int"] * 4),
                     ("set_clip_planes", ["float", "float"]), ("color_mask", ["any"] * 4),
                     ("set_cull_face", ["int"]), ("scissor", ["int"] * 4), ("set_point_size", ["float"]),
                     ("set_line_width", ["float"]), ("clear_color", ["color"]), ("set_blend_mode", ["int"]),
                     ("set_blend_factors", ["gl_factor"] * 3), ("set_blend_factors_separate", ["gl_factor"] * 6),
                     ("set_framebuffer_width", ["int"]), ("set_framebuffer_height", ["int"]),
                     ("check_render_batch_limit", ["int"]), ("get_matrix_projection_stereo", ["int"]),
                     ("get_matrix_view_offset_stereo", ["int"]), ("set_matrix_projection", ["gl_matrix"]),
                     ("set_matrix_modelview", ["gl_matrix"]), ("set_matrix_projection_stereo", ["gl_matrix"] * 2),
                     ("set_matrix_view_offset_stereo", ["gl_matrix"] * 2)):
        args = ", ".join(f"{{a{i}}}" for i in range(len(kinds)))
        add(f"gl.{f}", None, f"gl.{f}({args})", kinds, allowed=G, threads=True)
    add("gl.set_texture(texture)", "texture", "gl.set_texture({t})", allowed=G + ("ValueError",), weight=2)
    for f in ("push_matrix", "pop_matrix", "load_identity", "enable_color_blend", "disable_color_blend",
              "enable_depth_test", "disable_depth_test", "enable_depth_mask", "disable_depth_mask",
              "enable_backface_culling", "disable_backface_culling", "enable_scissor_test", "disable_scissor_test",
              "enable_point_mode", "disable_point_mode", "enable_wire_mode", "disable_wire_mode",
              "enable_smooth_lines", "disable_smooth_lines", "enable_stereo_render", "disable_stereo_render",
              "is_stereo_render_enabled", "clear_screen_buffers", "check_errors", "draw_render_batch_active",
              "get_version", "get_framebuffer_width", "get_framebuffer_height", "get_cull_distance_near",
              "get_cull_distance_far", "get_point_size", "get_line_width", "get_matrix_modelview",
              "get_matrix_projection", "get_matrix_transform", "load_draw_cube", "load_draw_quad"):
        add(f"gl.{f}", None, f"gl.{f}()", allowed=G, threads=True, weight=2 if "matrix" in f else 1)
    add("gl.push_matrix x40", None, "for _ in range({a0}): gl.push_matrix()", ["gl_vertices"], allowed=G)
    add("gl.pop_matrix x40", None, "for _ in range(40): gl.pop_matrix()", allowed=G)
    add("with gl.pushed_matrix", None, "with gl.pushed_matrix(): gl.translate({a0}, 1, 0); raise Boom('in')",
        ["float"], allowed=G)
    add("gl.draw in drawing", None, "with wm.drawing(), gl.pushed_matrix():\n"
        "        gl.rotate({a0}, 0, 0, 1); gl.begin({a1}); gl.vertex2(1, 2); gl.vertex2(3, 4); gl.vertex2(5, 6); gl.end()",
        ["float", "gl_mode"], allowed=G, weight=2)
    if have["window"]:
        add("fork rlgl", None, "in_child([lambda: gl.begin(gl.QUADS), lambda: gl.vertex2(1, 2), gl.end, "
            "gl.push_matrix, gl.enable_wire_mode])", allowed=())


def catalogue():
    """The operations of every module that this build has."""
    ops = []
    add = lambda *a, **k: ops.append(Op(*a, **k))
    have = {}
    for name in ("vector2", "vector3", "color", "rectangle", "window", "audio", "image", "texture", "mouse",
                 "audio_stream", "sound", "music", "wave", "shapes", "render_texture", "textures", "font", "text", "shader",
                 "vr_device_info", "vr_stereo_config",
                 *VALUE_MODULES, "keyboard", "gamepad", "touch", "gestures", "camera", "shapes3d",
                 "mesh", "material", "model", "model_animation", "automation", "rlgl", "depth_texture",
                 "framebuffer", "vertex_buffer", "index_buffer", "vertex_array"):
        try:
            __import__(f"pelkin.{name}.{name}")
            have[name] = True
        except ImportError:
            have[name] = False

    def generic(pool, cls, refuses_pickle=True):
        add(f"{pool}.pickle", pool, "pickle.loads(pickle.dumps({t}))",
            allowed=("TypeError", "pickle.PicklingError") if refuses_pickle else ())
        add(f"{pool}.copy", pool, "copy.copy({t})", allowed=("TypeError",) if refuses_pickle else ())
        add(f"{pool}.reduce", pool, "{t}.__reduce__()", allowed=("TypeError",) if refuses_pickle else ())
        add(f"{pool}.setstate", pool, "{t}.__setstate__({a0})", ["any"],
            allowed=("TypeError", "ValueError", "AttributeError", "OverflowError"))
        add(f"{pool}.new", None, f"{cls}.__new__({cls}, {{a0}}, k={{a1}})", ["any", "any"], allowed=("TypeError",))
        add(f"{pool}.unknown_attr", pool, "{t}.no_such_attribute = 1", allowed=("AttributeError",))
        add(f"{pool}.weakref", pool, "__import__('weakref').ref({t})", allowed=("TypeError",))
        add(f"{pool}.drop", pool, "del P[{pool!r}][{i}]", effect=forget(pool), weight=2)

    if have["vector2"]:
        HOSTILE.append("Vector2Sub(1, 2)")
        add("Vector2()", None, "P.setdefault('vector2', []).append(Vector2({a0}, {a1}))", ["float", "float"],
            allowed=NUM, effect=made("vector2"), weight=3)
        for c in "xy":
            add(f"vector2.{c}=", "vector2", f"{{t}}.{c} = {{a0}}", ["float"], allowed=NUM)
            add(f"vector2.{c}", "vector2", f"{{t}}.{c}")
        add("vector2.repr", "vector2", "repr({t})")
        add("vector2.eq", "vector2", "{t} == {a0}", ["any"])
        add("vector2.pickle", "vector2", "pickle.loads(pickle.dumps({t}))")
        add("Vector2(seq)", None, "P.setdefault('vector2', []).append(Vector2({a0}))", ["vector2"],
            allowed=INT, effect=made("vector2"), weight=2)
        for opname in ("+", "-", "*", "/", "//", "+=", "-=", "*=", "/="):
            add(f"vector2 {opname}", "vector2", f"v = {{t}}; v {opname} {{a0}}", ["obj:vector2"],
                allowed=("TypeError", "OverflowError"), threads=True)
            add(f"vector2 {opname} number", "vector2", f"v = {{t}}; v {opname} {{a0}}", ["float"],
                allowed=("TypeError", "OverflowError"))
        for m in ("copy", "get_tuple", "get_int_tuple", "get_rounded_tuple", "to_round", "get_round", "to_abs",
                  "get_abs", "to_neg", "get_neg", "to_normalized", "get_normalized"):
            add(f"vector2.{m}", "vector2", f"{{t}}.{m}()", threads=True)
        for m in ("dot", "angle", "distance_to", "distance_squared_to"):
            add(f"vector2.{m}", "vector2", f"{{t}}.{m}({{a0}})", ["vector2"], allowed=INT, threads=True)
        add("vector2.rotate", "vector2", "{t}.rotate({a0})", ["float"], allowed=NUM)
        add("vector2.lerp", "vector2", "{t}.lerp({a0}, {a1})", ["vector2", "float"], allowed=INT)
        add("vector2[i]", "vector2", "{t}[{a0}]", ["int"], allowed=INT + ("IndexError",), threads=True)
        add("vector2[i]=", "vector2", "{t}[{a0}] = {a1}", ["int", "float"], allowed=INT + ("IndexError",))
        add("vector2 sequence", "vector2", "list({t}), len({t}), -{t}, {t}.length, tuple(reversed({t}))", threads=True)
        add("vector2.__init__", "vector2", "{t}.__init__({a0})", ["vector2"], allowed=INT)

    # Records given as values or sequences: the argument kinds shared by every module.
    if have["color"]:
        C = "color"
        add("Color()", None, "P.setdefault('color', []).append(Color({a0}, {a1}, {a2}, {a3}))",
            ["channel", "channel", "channel", "channel"], allowed=INT, effect=made(C), weight=2)
        add("Color(named)", None, "P.setdefault('color', []).append(color_module.RAYWHITE)", effect=made(C))
        for f, kinds in (("fade", ["color", "float"]), ("color_alpha", ["color", "float"]),
                         ("color_from_hsv", ["float", "float", "float"]), ("color_to_hsv", ["color"]),
                         ("color_tint", ["color", "color"]), ("color_brightness", ["color", "float"]),
                         ("color_contrast", ["color", "float"]), ("color_alpha_blend", ["color", "color", "color"]),
                         ("color_lerp", ["color", "color", "float"]), ("color_to_int", ["color"]),
                         ("get_color", ["int"]), ("color_is_equal", ["color", "color"]),
                         ("color_normalize", ["color"]), ("color_from_normalized", ["vector4"])):
            args = ", ".join(f"{{a{i}}}" for i in range(len(kinds)))
            add(f"color.{f}", None, f"color_module.{f}({args})", kinds, allowed=INT, threads=True)
        add("color use", C, "{t}.r, {t}.a, repr({t}), hash({t}), {t} == (1, 2, 3, 4), pickle.loads(pickle.dumps({t}))")
        add("color.r=", C, "{t}.r = {a0}", ["int"], allowed=("AttributeError",))

    if have["rectangle"]:
        R = "rectangle"
        add("Rectangle()", None, "P.setdefault('rectangle', []).append(Rectangle({a0}, {a1}, {a2}, {a3}))",
            ["float", "float", "float", "float"], allowed=NUM, effect=made(R), weight=2)
        add("Rectangle(seq)", None, "P.setdefault('rectangle', []).append(Rectangle({a0}))", ["rectangle"],
            allowed=INT, effect=made(R))
        for c in ("x", "y", "width", "height"):
            add(f"rectangle.{c}=", R, f"{{t}}.{c} = {{a0}}", ["float"], allowed=NUM, threads=True)
        add("rectangle[i]=", R, "{t}[{a0}] = {a1}", ["int", "float"], allowed=INT + ("IndexError",))
        add("rectangle use", R, "list({t}), repr({t}), {t} == {a0}, copy.deepcopy({t}), pickle.loads(pickle.dumps({t}))",
            ["rectangle"], threads=True)
        add("check_collision_recs", None, "rectangle_module.check_collision_recs({a0}, {a1})",
            ["rectangle", "rectangle"], allowed=INT, threads=True)
        add("check_collision_point_rec", None, "rectangle_module.check_collision_point_rec({a0}, {a1})",
            ["vector2", "rectangle"], allowed=INT, threads=True)
        add("get_collision_rec", None, "rectangle_module.get_collision_rec({a0}, {a1})",
            ["rectangle", "rectangle"], allowed=INT, threads=True)
        add("rectangle geometry", R, "{t}.center, {t}.contains({a0}), {t}.move({a1}, {a1}), {t}.inflate({a1}), "
            "{t}.clip({a0}), {t}.union({a0})", ["rectangle", "float"], allowed=INT, threads=True)

    if have["vector3"]:
        V = "vector3"
        add("Vector3(x, y, z)", None, "P.setdefault('vector3', []).append(Vector3({a0}, {a1}, {a2}))",
            ["float", "float", "float"], allowed=NUM, effect=made(V), weight=4, threads=True)
        add("Vector3(seq)", None, "P.setdefault('vector3', []).append(Vector3({a0}))", ["any"],
            allowed=NUM + ("AttributeError", "IndexError"), effect=made(V), weight=2)
        for f, kinds, allowed in (("from_xyz", ["float"] * 3, NUM), ("from_floats", ["float"] * 3, NUM),
                                  ("from_ints", ["int"] * 3, INT), ("from_tuple", ["any"], NUM + ("ValueError", "IndexError")),
                                  ("from_list", ["any"], NUM + ("ValueError", "IndexError")),
                                  ("from_vector3", ["obj:vector3"], ("TypeError",))):
            args = ", ".join(f"{{a{i}}}" for i in range(len(kinds)))
            add(f"Vector3.{f}", None, f"P.setdefault('vector3', []).append(Vector3.{f}({args}))", kinds,
                allowed=allowed, effect=made(V), threads=True)
        add("vector3.__init__", V, "{t}.__init__({a0}, {a1}, {a2})", ["float", "any", "float"], allowed=NUM)
        for c in "xyz":
            add(f"vector3.{c}=", V, f"{{t}}.{c} = {{a0}}", ["float"], allowed=NUM, threads=True)
        for opname in ("+", "-", "*", "/", "//", "==", "!="):
            # The right operand is sometimes a hostile value instead, 10**400 among them.
            add(f"vector3 {opname} vector3", V, f"{{t}} {opname} {{a0}}", ["obj:vector3"],
                allowed=("TypeError", "OverflowError"), threads=True, weight=2)
            add(f"vector3 {opname} any", V, f"{{t}} {opname} {{a0}}", ["float"],
                allowed=("TypeError", "OverflowError"), threads=True)
        for opname in ("+=", "-=", "*="):
            add(f"vector3 {opname}", V, f"v = {{t}}; v {opname} {{a0}}", ["obj:vector3"], allowed=("TypeError",),
                threads=True)
        for m in ("copy", "__copy__", "get_tuple", "get_int_tuple", "get_rounded_tuple", "to_round", "get_round",
                  "to_abs", "get_abs", "to_neg", "get_neg", "to_normalized", "get_normalized"):
            add(f"vector3.{m}", V, f"{{t}}.{m}()", threads=True)
        for m in ("dot", "cross", "distance_to", "distance_squared_to"):
            add(f"vector3.{m}", V, f"{{t}}.{m}({{a0}})", ["obj:vector3"], allowed=("TypeError",), threads=True)
        add("vector3.sadd", V, "{t}.sadd({a0}, {a1})", ["obj:vector3", "obj:vector3"], allowed=("TypeError",),
            threads=True)
        add("vector3.__deepcopy__", V, "{t}.__deepcopy__({a0})", ["any"])
        add("vector3[i]", V, "{t}[{a0}]", ["int"], allowed=INT + ("IndexError",), threads=True)
        add("vector3[i]=", V, "{t}[{a0}] = {a1}", ["int", "float"], allowed=INT + ("IndexError",), threads=True)
        add("del vector3[i]", V, "del {t}[{a0}]", ["int"], allowed=INT + ("IndexError", "NotImplementedError"))
        add("vector3 swizzles", V, "{t}.zyx, {t}.xxz, {t}.length, len({t}), list({t}), hash({t}), repr({t})",
            threads=True)
        add("vector3 mul methods", V, "{t}.__mul__({a0}), {t}.__truediv__({a0}), {t}.__floordiv__({a0})",
            ["any"], allowed=("TypeError", "OverflowError"))
        add("vector3.__add__", V, "{t}.__add__({a0})", ["any"], allowed=("TypeError",))
        generic(V, "Vector3")

    value_records(add, have, generic)
    drawing_3d(add, have)
    rlgl_calls(add, have)

    if have["window"]:
        add("window.init", None, "window.init({a0}, {a1}, {a2})", ["side", "side", "any"],
            allowed=INT + ("ValueError", "UnicodeEncodeError", "RuntimeError"), effect=window_open, weight=2)
        add("window.open", None, "window.init(64, 48, 'fuzz')", allowed=("RuntimeError",),
            effect=window_open, weight=3)
        # The window's own functions are many; closing and reopening keep their share.
        add("window.close", None, "window.close()", effect=window_close, weight=4)

        def window_cycle(model, target, result):
            window_close(model, target, result)
            window_open(model, target, True)
        add("window.reopen", None, "window.close(); window.init(64, 48, 'fuzz')", allowed=("RuntimeError",),
            effect=window_cycle, weight=12)
        add("window.frame", None, "window.begin_drawing(); window.clear({a0}); window.end_drawing()", ["color"],
            allowed=INT + ("RuntimeError",))
        add("window.screenshot", None, "window.screenshot({a0})", ["save"],
            allowed=("TypeError", "RuntimeError", "OSError", "UnicodeEncodeError", "ValueError"))
        add("window.props", None, "window.ready, window.should_close, window.width, window.height, window.target_fps")
        add("window.target_fps=", None, "window.target_fps = {a0}", ["int"], allowed=INT)
        # raylib's window functions, the module functions and the with-block.
        W = INT + ("ValueError", "RuntimeError")
        add("window.states", None, "window.fullscreen, window.hidden, window.minimized, window.maximized, "
            "window.focused, window.resized, window.render_width, window.render_height, window.exit_key, "
            "window.is_state({a0})", ["flags"], allowed=W)
        for m in ("set_state", "clear_state"):
            add(f"window.{m}", None, f"window.{m}({{a0}})", ["flags"], allowed=W)
        for m in ("toggle_fullscreen", "toggle_borderless_windowed", "maximize", "minimize", "restore",
                  "set_focused"):
            add(f"window.{m}", None, f"window.{m}()", allowed=("RuntimeError",))
        if have["image"]:
            add("window.set_icon", "image", "window.set_icon({t})",
                allowed=("TypeError", "ValueError", "RuntimeError"))
            add("window.set_icons", "image", "window.set_icons([{t}, {a0}, {t}])", ["obj:image"],
                allowed=("TypeError", "ValueError", "RuntimeError"))
            add("window.set_icon(any)", None, "window.set_icon({a0}); window.set_icons({a0})", ["any"],
                allowed=("TypeError", "ValueError", "RuntimeError"))
        add("window.set_title", None, "window.set_title({a0})", ["any"],
            allowed=("TypeError", "ValueError", "UnicodeEncodeError", "RuntimeError"))
        add("window.set_position", None, "window.set_position({a0}, {a1})", ["int", "int"], allowed=W)
        for m in ("set_size", "set_min_size", "set_max_size"):
            add(f"window.{m}", None, f"window.{m}({{a0}}, {{a1}})", ["side", "side"], allowed=W)
        add("window.set_opacity", None, "window.set_opacity({a0})", ["float"], allowed=NUM + ("ValueError", "RuntimeError"))
        add("window.monitor", None, "window.monitor; window.position; window.scale_dpi", allowed=("RuntimeError",))
        add("window.monitor=", None, "window.monitor = {a0}", ["monitor"], allowed=W)
        add("window.exit_key=", None, "window.exit_key = {a0}", ["int"], allowed=W)
        for f in ("get_monitor_position", "get_monitor_width", "get_monitor_height", "get_monitor_physical_width",
                  "get_monitor_physical_height", "get_monitor_refresh_rate", "get_monitor_name"):
            add(f"wm.{f}", None, f"wm.{f}({{a0}})", ["monitor"], allowed=W)
        add("wm.monitors", None, "wm.get_monitor_count(), wm.get_current_monitor()", allowed=("RuntimeError",))
        add("wm.set_clipboard_text", None, "wm.set_clipboard_text({a0})", ["any"],
            allowed=("TypeError", "ValueError", "UnicodeEncodeError", "RuntimeError"))
        add("wm.get_clipboard", None, "wm.get_clipboard_text(); wm.get_clipboard_image()", allowed=("RuntimeError",))
        for f in ("show_cursor", "hide_cursor", "enable_cursor", "disable_cursor", "is_cursor_hidden",
                  "is_cursor_on_screen", "enable_event_waiting", "disable_event_waiting", "get_frame_time",
                  "get_time", "get_fps", "swap_screen_buffer", "poll_input_events", "begin_drawing",
                  "end_drawing"):
            add(f"wm.{f}", None, f"wm.{f}()", allowed=("RuntimeError",))
        add("wm.clear_background", None, "wm.clear_background({a0})", ["color"], allowed=W)
        add("with wm.drawing()", None, "with wm.drawing(): wm.clear_background({a0})", ["color"], allowed=W,
            weight=3)
        add("with wm.drawing() raising", None, "with wm.drawing(): raise Boom('in the block')",
            allowed=("RuntimeError",))
        add("wm.drawing(any)", None, "wm.drawing({a0})", ["any"], allowed=("TypeError",))
        add("wm.set_target_fps", None, "wm.set_target_fps({a0})", ["int"], allowed=W)
        add("wm.wait_time", None, "wm.wait_time(short_wait({a0}))", ["seconds"], allowed=NUM + ("ValueError",))
        add("wm.set_random_seed", None, "wm.set_random_seed({a0})", ["int"], allowed=INT)
        add("wm.get_random_value", None, "wm.get_random_value({a0}, {a1})", ["int", "int"], allowed=INT)
        add("wm.take_screenshot", None, "wm.take_screenshot({a0})", ["path"],
            allowed=("TypeError", "ValueError", "RuntimeError", "OSError", "UnicodeEncodeError"))
        add("wm.set_config_flags", None, "wm.set_config_flags({a0})", ["flags"], allowed=W)
        add("wm.set_trace_log_level", None, "wm.set_trace_log_level({a0})", ["log_level"], allowed=W)
        add("wm.open_url", None, "wm.open_url({a0})", ["any"],
            allowed=("TypeError", "ValueError", "UnicodeEncodeError"))
        add("Window()", None, "assert Window() is window")
        add("wm.dropped files", None, "wm.is_file_dropped(), wm.load_dropped_files()", allowed=("RuntimeError",))
        # A forked child: whatever the parent's window state, the child neither crashes
        # the parent's connection nor hangs.
        add("fork", None, "in_child([lambda: window.width, wm.begin_drawing, wm.end_drawing, window.close, "
            "lambda: window.init(32, 32, 'child'), wm.get_frame_time, lambda: Image.from_screen(), gc.collect, "
            "window.close])", allowed=())
        if have["texture"]:
            add("window.draw_texture", "texture", "window.draw_texture({t}, {a0}, {a1}, {a2})",
                ["int", "int", "color"], allowed=INT + ("RuntimeError",), weight=2)
            add("window.draw_texture(any)", None, "window.draw_texture({a0}, 0, 0)", ["any"],
                allowed=INT + ("RuntimeError",))

    if have["shapes"]:
        import inspect
        from pelkin.shapes import shapes as shapes_module
        ints = {"pos_x", "pos_y", "start_pos_x", "start_pos_y", "end_pos_x", "end_pos_y", "center_x", "center_y",
                "width", "height", "segments", "sides", "dash_size", "space_size", "threshold"}
        colors = {"color", "inner", "outer", "top", "bottom", "left", "right", "top_left", "bottom_left",
                  "bottom_right", "top_right"}

        def kind(parameter):
            if parameter in ints:
                return "int"
            if parameter in colors:
                return "color"
            if parameter in ("rec", "source"):
                return "rectangle"
            if parameter == "points":
                return "points"
            if parameter in ("p1", "p2", "p3", "p4", "c2", "c3", "v1", "v2", "v3") or "pos" in parameter or \
                    parameter in ("center", "center1", "center2", "point", "position", "size", "origin"):
                return "vector2"
            return "float"
        # Every function of the module, with and without a window, in and out of a frame;
        # together they weigh as much as a few operations of the other modules, so the
        # programs still reach every state of the resources.
        names = sorted(n for n in dir(shapes_module) if not n.startswith("_") and n != "set_shapes_texture")
        for name in names:
            kinds = [kind(p) for p in inspect.signature(getattr(shapes_module, name)).parameters]
            args = ", ".join(f"{{a{i}}}" for i in range(len(kinds)))
            # BufferError: points given as an object whose buffer is refused (an unloaded Image).
            add(f"shapes.{name}", None, f"shapes_module.{name}({args})", kinds,
                allowed=INT + ("RuntimeError", "BufferError"), weight=8 / len(names),
                threads=name in ("draw_rectangle", "draw_line_strip", "draw_circle_sector", "draw_spline_basis",
                                 "check_collision_point_poly"))
        add("shapes.set_shapes_texture(any)", None, "shapes_module.set_shapes_texture({a0}, {a1})",
            ["any", "rectangle"], allowed=INT + ("RuntimeError",))
        if have["texture"]:
            # The texture is then released, or its window closed, while raylib still holds it.
            add("shapes.set_shapes_texture", "texture",
                "shapes_module.set_shapes_texture({t}, {a0}); shapes_module.draw_rectangle(0, 0, 9, 9, (9, 9, 9))",
                ["rectangle"], allowed=INT + ("RuntimeError",), weight=2)

    if have["audio"]:
        add("audio.init", None, "audio.init()", effect=audio_open, weight=3)
        add("audio.close", None, "audio.close()", effect=audio_close, weight=3)

        def audio_cycle(model, target, result):
            audio_close(model, target, result)
            audio_open(model, target, result)
        add("audio.reopen", None, "audio.close(); audio.init()", effect=audio_cycle, weight=4)
        add("audio.master_volume", None, "audio.master_volume = {a0}; audio.master_volume; audio.ready",
            ["float"], allowed=NUM + ("ValueError",))
        # A forked child: the inherited device and resources refuse (RuntimeError), their
        # destruction releases nothing, and the child may open its own device.
        add("fork", None, "forked_child({a0})", ["any"], weight=1)
        add("Audio()", None, "P.setdefault('audio', []).append(Audio({a0}, k={a1}))", ["any", "any"],
            effect=made("audio", "object"))
        add("__pyx_unpickle_Audio", None, "audio_module.__pyx_unpickle_Audio({a0}, {a1}, {a2})",
            ["any", "int", "any"], allowed=INT + ("pickle.PickleError", "AttributeError"))
        # The instance dictionary pickles with the object; what it holds may refuse.
        add("AudioSub state", None, "a = AudioSub(); a.k = {a0}; pickle.loads(pickle.dumps(a)); copy.copy(a)",
            ["int"], allowed=("TypeError", "pickle.PicklingError", "AttributeError"))
        generic("audio", "Audio", refuses_pickle=False)

    if have["image"]:
        add("Image.load", None, "P.setdefault('image', []).append(Image.load({a0}))", ["file"],
            allowed=FILE, effect=made("image"), weight=3)
        add("get_pixel_data_size", None, "image_module.get_pixel_data_size({a0}, {a1}, {a2})", ["int", "int", "int"],
            allowed=INT)
        add("Image.gen_color", None, "P.setdefault('image', []).append(Image.gen_color({a0}, {a1}, {a2}))",
            ["image_side", "image_side", "color"], allowed=INT + ("MemoryError",),
            effect=made("image"), weight=2)
        add("Image.from_screen", None, "P.setdefault('image', []).append(Image.from_screen())",
            allowed=("RuntimeError",), effect=made("image"))
        add("Image.from_array", None, "P.setdefault('image', []).append(Image.from_array({a0}))", ["buffer"],
            allowed=INT + ("BufferError", "MemoryError"), effect=made("image"))
        add("image.get_pixel", "image", "{t}.get_pixel({a0}, {a1})", ["int", "int"],
            allowed=INT + ("IndexError",))
        add("image.unload", "image", "{t}.unload()", allowed=("BufferError",), effect=set_state("unloaded"))
        add("image.props", "image", "{t}.valid, {t}.width, {t}.height, {t}.mipmaps, {t}.format")
        generic("image", "Image")
        I = "image"
        IMG = INT + ("BufferError", "RuntimeError", "UnicodeEncodeError", "MemoryError")
        keep = "P.setdefault('image', []).append({call})"
        for name, kinds in (("gen_gradient_linear", ["image_side", "image_side", "int", "color", "color"]),
                            ("gen_gradient_radial", ["image_side", "image_side", "float", "color", "color"]),
                            ("gen_gradient_square", ["image_side", "image_side", "float", "color", "color"]),
                            ("gen_checked", ["image_side", "image_side", "int", "int", "color", "color"]),
                            ("gen_white_noise", ["image_side", "image_side", "float"]),
                            ("gen_perlin_noise", ["image_side", "image_side", "int", "int", "float"]),
                            ("gen_cellular", ["image_side", "image_side", "int"]),
                            ("gen_text", ["image_side", "image_side", "image_text"]),
                            ("text", ["image_text", "int", "color"]),
                            ("load_raw", ["file", "image_side", "image_side", "int", "int"]),
                            ("load_from_memory", ["image_text", "buffer"])):
            args = ", ".join(f"{{a{i}}}" for i in range(len(kinds)))
            add(f"Image.{name}", None, keep.format(call=f"Image.{name}({args})"), kinds,
                allowed=IMG + FILE, effect=made(I), weight=0.2)
        for name in ("load_anim", "load_anim_from_memory"):
            kinds = ["file"] if name == "load_anim" else ["image_text", "buffer"]
            args = ", ".join(f"{{a{i}}}" for i in range(len(kinds)))
            add(f"Image.{name}", None, keep.format(call=f"Image.{name}({args})[0]"), kinds,
                allowed=IMG + FILE, effect=made(I), weight=0.2)
        add("Image.load_from_memory(own)", I, keep.format(call="Image.load_from_memory('.png', {t}.export_to_memory('.png'))"),
            allowed=IMG, effect=made(I))
        if have["texture"]:
            add("Image.load_from_texture", "texture", keep.format(call="Image.load_from_texture({t})"),
                allowed=IMG, effect=made(I))
        for name, kinds in (("copy", []), ("from_image", ["rectangle"]), ("from_channel", ["int"])):
            args = ", ".join(f"{{a{i}}}" for i in range(len(kinds)))
            add(f"image.{name}", I, keep.format(call=f"{{t}}.{name}({args})"), kinds, allowed=IMG, effect=made(I))
        for name, kinds in (("convert", ["int"]), ("to_pot", ["color"]), ("crop", ["rectangle"]),
                            ("alpha_crop", ["float"]), ("alpha_clear", ["color", "float"]),
                            ("alpha_mask", ["obj:image"]), ("alpha_premultiply", []), ("blur_gaussian", ["int"]),
                            ("kernel_convolution", ["kernel"]), ("resize", ["image_side", "image_side"]),
                            ("resize_nn", ["image_side", "image_side"]),
                            ("resize_canvas", ["image_side", "image_side", "int", "int", "color"]),
                            ("gen_mipmaps", []), ("dither", ["int", "int", "int", "int"]), ("flip_vertical", []),
                            ("flip_horizontal", []), ("rotate", ["int"]), ("rotate_cw", []), ("rotate_ccw", []),
                            ("color_tint", ["color"]), ("color_invert", []), ("color_grayscale", []),
                            ("color_contrast", ["float"]), ("color_brightness", ["int"]),
                            ("color_replace", ["color", "color"]), ("get_color", ["int", "int"]),
                            ("load_colors", []), ("load_palette", ["palette"]), ("get_alpha_border", ["float"]),
                            ("export", ["save"]), ("export_to_memory", ["image_text"]), ("export_as_code", ["save"]),
                            ("clear_background", ["color"]), ("draw_pixel", ["int", "int", "color"]),
                            ("draw_pixel_v", ["vector2", "color"]), ("draw_line", ["int", "int", "int", "int", "color"]),
                            ("draw_line_v", ["vector2", "vector2", "color"]),
                            ("draw_line_ex", ["vector2", "vector2", "int", "color"]),
                            ("draw_circle", ["int", "int", "int", "color"]), ("draw_circle_v", ["vector2", "int", "color"]),
                            ("draw_circle_lines", ["int", "int", "int", "color"]),
                            ("draw_circle_lines_v", ["vector2", "int", "color"]),
                            ("draw_rectangle", ["int", "int", "int", "int", "color"]),
                            ("draw_rectangle_v", ["vector2", "vector2", "color"]),
                            ("draw_rectangle_rec", ["rectangle", "color"]),
                            ("draw_rectangle_lines", ["rectangle", "int", "color"]),
                            ("draw_triangle", ["vector2", "vector2", "vector2", "color"]),
                            ("draw_triangle_ex", ["vector2", "vector2", "vector2", "color", "color", "color"]),
                            ("draw_triangle_lines", ["vector2", "vector2", "vector2", "color"]),
                            ("draw_triangle_fan", ["points", "color"]), ("draw_triangle_strip", ["points", "color"]),
                            ("draw", ["obj:image", "rectangle", "rectangle", "color"]),
                            ("draw_text", ["image_text", "int", "int", "int", "color"])):
            args = ", ".join(f"{{a{i}}}" for i in range(len(kinds)))
            # Many small operations: together they get about as many draws as a module's.
            add(f"image.{name}", I, f"{{t}}.{name}({args})", kinds,
                allowed=IMG + FILE + ("OSError", "IndexError"), threads=name.startswith("draw"), weight=0.15)
        # Buffer views of the pixels: edits that replace the pixels must wait for them.
        add("memoryview(image)", I, "P.setdefault('view', []).append(memoryview({t}))", allowed=("BufferError",),
            effect=made("view"), weight=5)
        add("view use", "view", "v = {t}; v.tobytes()[:8], v.shape, v.format; v.cast('B')[0] if v.nbytes else 0",
            allowed=("ValueError",))
        add("view.release", "view", "{t}.release()", effect=set_state("released"))
        add("view.drop", "view", "del P['view'][{i}]", effect=forget("view"), weight=2)

    if have["texture"]:
        T = "texture"
        loaded = lambda m: "loaded" if m.window in ("open", "reopened") else "without-window"
        add("Texture.load", None, "P.setdefault('texture', []).append(Texture.load({a0}))", ["file"],
            allowed=FILE + ("NameError", "OverflowError"), effect=made(T, loaded), weight=6)
        # A new texture reads its modes from whatever TextureFilter and TextureWrap are bound to.
        add("Texture.load(png)", None, "P.setdefault('texture', []).append(Texture.load(DATA + '/red_blue_16x8.png'))",
            allowed=INT + ("NameError", "AttributeError"), effect=made(T, loaded), weight=3)
        add("TextureSub.load", None, "P.setdefault('texture', []).append(TextureSub.load({a0}))", ["file"],
            allowed=FILE + ("NameError", "OverflowError"), effect=made(T, loaded))
        if have["image"]:
            add("Texture.load_from_image", "image", "P.setdefault('texture', []).append(Texture.load_from_image({t}))",
                allowed=("TypeError", "NameError", "AttributeError", "OverflowError"), effect=made(T, loaded),
                weight=2)
        # An Image among the values loads, and then meets whatever TextureFilter is bound to.
        add("Texture.load_from_image(any)", None, "Texture.load_from_image({a0})", ["any"],
            allowed=("TypeError", "NameError", "AttributeError", "OverflowError", "ValueError"))
        add("Texture()", None, "P.setdefault('texture', []).append(Texture({a0}, x={a1}))", ["any", "any"],
            effect=made(T, "empty"))
        add("BadValidTexture()", None, "P.setdefault('texture', []).append(BadValidTexture())",
            effect=made(T, "empty"))
        add("texture.unload", T, "{t}.unload()", allowed=("TypeError",), effect=set_state("unloaded"), weight=2)
        for m in ("filter", "wrap"):
            add(f"texture.{m}=", T, f"{{t}}.{m} = {{a0}}", ["int"], allowed=INT)
            add(f"del texture.{m}", T, f"del {{t}}.{m}", allowed=("NotImplementedError",))
        add("texture.props", T, "{t}.valid, {t}.filter, {t}.wrap, {t}.id, {t}.width, {t}.height, {t}.mipmaps, "
            "{t}.format")
        add("texture.id=", T, "{t}.id = {a0}", ["int"], allowed=("AttributeError",))
        add("texture.update", T, "{t}.update({a0})", ["buffer"],
            allowed=("TypeError", "ValueError", "BufferError", "RuntimeError"))
        add("texture.update_rec", T, "{t}.update_rec({a0}, {a1})", ["rectangle", "buffer"],
            allowed=RECORD + ("BufferError", "RuntimeError"))
        add("texture.update(own size)", T, "{t}.update(bytes({t}.width * {t}.height * 4))",
            allowed=("TypeError", "ValueError", "RuntimeError"))
        add("texture.gen_mipmaps", T, "{t}.gen_mipmaps()", allowed=("TypeError", "RuntimeError"))
        if have["image"]:
            add("Texture.load_cubemap", "image", "P.setdefault('texture', []).append(Texture.load_cubemap({t}, {a0}))",
                ["int"], allowed=INT + ("RuntimeError", "NameError", "AttributeError"), effect=made(T, loaded))
            add("Texture.load_cubemap(faces)", None, "P.setdefault('texture', []).append(Texture.load_cubemap("
                "Image.gen_color(4, 24, (1, 2, 3, 255)), {a0}))", ["int"],
                allowed=INT + ("RuntimeError", "NameError", "AttributeError"),
                effect=made(T, loaded))
        add("texture module names", None, "texture_module.TextureFilter = {a0}", ["any"])
        add("texture module names restored", None, "texture_module.TextureFilter = TextureFilter")
        generic(T, "Texture")

    if have["render_texture"]:
        RT = "render_texture"
        at_load = lambda m: "loaded" if m.window in ("open", "reopened") else "without-window"
        add("RenderTexture.load", None, "P.setdefault('render_texture', []).append(RenderTexture.load({a0}, {a1}))",
            ["image_side", "image_side"], allowed=INT + ("RuntimeError",), effect=made(RT, at_load), weight=4)
        # Most drawn sides are refused: a loadable one keeps render textures common.
        add("RenderTexture.load(small)", None, "P.setdefault('render_texture', []).append(RenderTexture.load(16, 8))",
            allowed=("RuntimeError",), effect=made(RT, at_load), weight=4)
        add("RenderTexture()", None, "P.setdefault('render_texture', []).append(RenderTexture())",
            effect=made(RT, "empty"))
        add("RenderTexture(any)", None, "RenderTexture({a0})", ["any"], allowed=("TypeError",))
        add("render_texture.unload", RT, "{t}.unload()", effect=set_state("unloaded"), weight=2)
        add("render_texture.props", RT, "{t}.valid, {t}.id, {t}.texture.valid, {t}.depth.width", threads=True)
        if have["texture"]:
            # The views join the textures: every texture operation meets them too.
            add("render_texture.texture", RT, "P.setdefault('texture', []).append({t}.texture)",
                effect=made("texture", "view"), weight=2)
            add("render_texture.depth", RT, "P.setdefault('texture', []).append({t}.depth)",
                effect=made("texture", "view"))
        generic(RT, "RenderTexture")

    if have["textures"]:
        D = INT + RECORD + ("RuntimeError",)
        if have["texture"]:
            for f, kinds in (("draw_texture", ["int", "int", "color"]), ("draw_texture_v", ["vector2", "color"]),
                             ("draw_texture_ex", ["vector2", "float", "float", "color"]),
                             ("draw_texture_rec", ["rectangle", "vector2", "color"]),
                             ("draw_texture_pro", ["rectangle", "rectangle", "vector2", "float", "color"]),
                             ("draw_texture_npatch", ["any", "rectangle", "vector2", "float", "color"])):
                args = ", ".join(f"{{a{i}}}" for i in range(len(kinds)))
                add(f"textures.{f}", "texture", f"textures_module.{f}({{t}}, {args})", kinds, allowed=D, weight=2)
                add(f"textures.{f}(any)", None, f"textures_module.{f}({{a0}})", ["any"], allowed=D)
            add("textures.draw_texture_npatch(info)", "texture",
                "textures_module.draw_texture_npatch({t}, ({a0}, 1, 2, 3, 4, {a1}), (0, 0, 30, 30), (0, 0), 0)",
                ["rectangle", "int"], allowed=D)
        if have["render_texture"]:
            # Begun and left open: the statements that follow draw into the render texture,
            # release it, close the window or read the screen while it is bound.
            add("textures.begin_texture_mode", "render_texture", "textures_module.begin_texture_mode({t})",
                allowed=("ValueError", "RuntimeError"), effect=begin_mode("texture"), weight=3)
            add("with texture_mode", "render_texture",
                "with textures_module.texture_mode({t}): wm.clear_background({a0})", ["color"],
                allowed=D, weight=2)
            add("texture_mode(unload)", "render_texture",
                "with textures_module.texture_mode({t}):\n        {t}.unload(); wm.clear_background({a0}); "
                "textures_module.draw_texture({t}.texture, 0, 0)", ["color"], allowed=D,
                effect=set_state("unloaded"), weight=2)
            add("texture_mode(own texture)", "render_texture",
                "with textures_module.texture_mode({t}):\n        textures_module.draw_texture({t}.texture, 1, 1); "
                "Image.load_from_texture({t}.texture); Image.from_screen(); {t}.texture.update(bytes(64))",
                allowed=D + ("BufferError",), weight=2)
            add("texture_mode(nested)", "render_texture",
                "with textures_module.texture_mode({t}):\n        textures_module.begin_texture_mode({a0}); "
                "wm.begin_drawing(); textures_module.end_texture_mode()", ["obj:render_texture"], allowed=D)
        add("textures.begin_texture_mode(any)", None, "textures_module.begin_texture_mode({a0})", ["any"],
            allowed=("TypeError", "ValueError", "RuntimeError"))
        add("textures.begin_blend_mode", None, "textures_module.begin_blend_mode({a0})", ["int"], allowed=D)
        add("textures.begin_scissor_mode", None, "textures_module.begin_scissor_mode({a0}, {a1}, {a2}, {a3})",
            ["int", "int", "int", "int"], allowed=D)
        for f in ("end_blend_mode", "end_scissor_mode"):
            add(f"textures.{f}", None, f"textures_module.{f}()", allowed=("RuntimeError",))
        add("textures.end_texture_mode", None, "textures_module.end_texture_mode()", allowed=("RuntimeError",),
            effect=end_mode("texture"))
        add("with blend_mode", None, "with textures_module.blend_mode({a0}): raise Boom('in the block')", ["int"],
            allowed=D)
        add("with scissor_mode", None, "with textures_module.scissor_mode({a0}, {a1}, {a2}, {a3}): pass",
            ["int", "int", "int", "int"], allowed=D)
    if have["font"]:
        F = "font"
        loaded = lambda m: "loaded" if m.window in ("open", "reopened") else "without-window"
        LOAD = FILE + ("RuntimeError", "OverflowError")
        add("Font.load", None, "P.setdefault('font', []).append(Font.load({a0}))", ["font_file"],
            allowed=LOAD, effect=made(F, loaded), weight=2)
        add("Font.load_ex", None, "P.setdefault('font', []).append(Font.load_ex({a0}, {a1}, {a2}))",
            ["font_file", "font_size", "codepoints"], allowed=LOAD, effect=made(F, loaded))
        add("Font.load(pixel)", None, "P.setdefault('font', []).append(Font.load(PIXEL))",
            allowed=LOAD, effect=made(F, loaded), weight=3)
        add("Font.load_ex(pixel)", None, "P.setdefault('font', []).append(Font.load_ex(PIXEL, {a0}))",
            ["font_size"], allowed=LOAD, effect=made(F, loaded), weight=2)
        add("Font.load_from_memory", None,
            "P.setdefault('font', []).append(Font.load_from_memory({a0}, {a1}, {a2}, {a3}))",
            ["any", "buffer", "font_size", "codepoints"], allowed=LOAD + ("BufferError",), effect=made(F, loaded))
        add("Font.load_from_memory(pixel)", None,
            "P.setdefault('font', []).append(Font.load_from_memory('.ttf', PIXEL_BYTES[:{a0}], {a1}))",
            ["int", "font_size"], allowed=LOAD, effect=made(F, loaded))
        if have["image"]:
            add("Font.load_from_image", "image",
                "P.setdefault('font', []).append(Font.load_from_image({t}, {a0}, {a1}))", ["color", "int"],
                allowed=INT + ("RuntimeError",), effect=made(F, loaded))
            # Text rendered on the CPU with a font's glyph images.
            add("Image.text_ex", F, "P.setdefault('image', []).append(Image.text_ex({t}, {a0}, {a1}, {a2}, {a3}))",
                ["text", "float", "float", "color"], allowed=INT + ("MemoryError",), effect=made("image"),
                weight=0.3)
            add("image.draw_text_ex", "image", "{t}.draw_text_ex({a0}, {a1}, {a2}, {a3}, {a4}, {a5})",
                ["obj:font", "text", "vector2", "float", "float", "color"],
                allowed=INT + ("BufferError", "MemoryError"), threads=True, weight=0.3)
        add("Font.load_data", None, "P.setdefault('glyphs', []).append(Font.load_data({a0}, {a1}, {a2}, {a3}))",
            ["buffer", "font_size", "codepoints", "int"], allowed=INT + ("BufferError",), effect=made("glyphs"),
            weight=0.2)
        add("Font.load_data(pixel)", None,
            "P.setdefault('glyphs', []).append(Font.load_data(PIXEL_BYTES, {a0}, {a1}))",
            ["font_size", "codepoints"], allowed=INT, effect=made("glyphs"), weight=0.5)
        add("glyphs use", "glyphs", "[(g.value, g.offset_x, g.offset_y, g.advance_x, g.image.width, g.index(g.value), "
            "g == tuple(g), pickle.loads(pickle.dumps(g))) for g in {t}[:3]]; {t}[:1] and {t}[0].image.unload()",
            allowed=("pickle.PicklingError", "TypeError"), weight=0.5)
        add("Font.load_from_image(any)", None, "Font.load_from_image({a0}, (0, 0, 0), 32)", ["any"],
            allowed=("TypeError", "RuntimeError"))
        add("Font.default", None, "P.setdefault('font', []).append(Font.default())", allowed=("RuntimeError",),
            effect=made(F, "default"))
        add("Font()", None, "P.setdefault('font', []).append(Font())", effect=made(F, "empty"))
        add("Font(args)", None, "Font({a0})", ["any"], allowed=("TypeError",))
        add("font.unload", F, "{t}.unload()", effect=set_state("unloaded"))
        add("font.props", F, "{t}.valid, {t}.base_size, {t}.glyph_count, {t}.glyph_padding, len({t}.glyphs), "
            "len({t}.recs)", threads=True)
        add("font.texture", F, "a = {t}.texture; a.valid, a.id, a.width, a.font; a.filter = {a0}", ["int"],
            allowed=INT)
        add("font.texture.unload", F, "{t}.texture.unload()", allowed=("TypeError",))
        add("font glyphs", F, "{t}.get_glyph_index({a0}), {t}.get_glyph_info({a0}), {t}.get_glyph_atlas_rec({a0})",
            ["int"], allowed=INT, threads=True)
        add("font glyphs(str)", F, "{t}.get_glyph_index({a0}), {t}.get_glyph_info({a0}), {t}.get_glyph_atlas_rec({a0})",
            ["text"], allowed=INT, threads=True, weight=0.3)
        add("font.export_as_code", F, "{t}.export_as_code({a0})", ["save"],
            allowed=FILE + ("RuntimeError", "OSError"))
        if have["window"]:
            add("window.draw_texture(atlas)", F, "window.draw_texture({t}.texture, 0, 0)", allowed=("RuntimeError",))
        generic(F, "Font")

    if have["text"]:
        FRAME = "window.begin_drawing() if window.ready else None\n    "
        X = INT + ("RuntimeError",)
        add("draw_text", None, "text_module.draw_text({a0}, {a1}, {a2}, {a3}, {a4})",
            ["text", "int", "int", "int", "color"], allowed=X)
        add("draw_fps", None, "text_module.draw_fps({a0}, {a1})", ["int", "int"], allowed=X)
        add("set_text_line_spacing", None, "text_module.set_text_line_spacing({a0})", ["int"], allowed=INT)
        add("measure_text", None, "text_module.measure_text({a0}, {a1})", ["text", "int"], allowed=INT,
            threads=True)
        add("drawing with text", None, FRAME + "text_module.draw_text({a0}, 0, 0, {a1}, (0, 0, 0))\n    "
            "window.end_drawing()", ["text", "int"], allowed=X)
        if have["font"]:
            F = "font"
            add("draw_text_ex", F, "text_module.draw_text_ex({t}, {a0}, {a1}, {a2}, {a3}, {a4})",
                ["text", "vector2", "float", "float", "color"], allowed=X)
            add("draw_text_pro", F, "text_module.draw_text_pro({t}, {a0}, {a1}, {a2}, {a3}, {a4}, {a5}, {a6})",
                ["text", "vector2", "vector2", "float", "float", "float", "color"], allowed=X)
            add("draw_text_codepoint", F, "text_module.draw_text_codepoint({t}, {a0}, {a1}, {a2}, {a3})",
                ["int", "vector2", "float", "color"], allowed=X)
            add("draw_text_codepoints", F, "text_module.draw_text_codepoints({t}, {a0}, {a1}, {a2}, {a3}, {a4})",
                ["codepoints", "vector2", "float", "float", "color"], allowed=X)
            add("drawing with a font", F, FRAME + "text_module.draw_text_ex({t}, {a0}, (1, 2), {a1}, 1, "
                "(0, 0, 0))\n    text_module.draw_text_codepoints({t}, {a2}, (0, 0), 10, 1, (9, 9, 9))\n    "
                "window.end_drawing()", ["text", "float", "codepoints"], allowed=X)
            add("measure_text_ex", F, "text_module.measure_text_ex({t}, {a0}, {a1}, {a2})",
                ["text", "float", "float"], allowed=INT, threads=True)
            add("measure_text_codepoints", F, "text_module.measure_text_codepoints({t}, {a0}, {a1}, {a2})",
                ["codepoints", "float", "float"], allowed=INT)
            # Drawn only while a glyph list exists, which few programs make.
            add("gen_image_font_atlas", "glyphs", "text_module.gen_image_font_atlas({t}, {a0}, {a1}, {a2})",
                ["font_size", "int", "int"], allowed=INT, weight=5)
            add("gen_image_font_atlas(any)", None, "text_module.gen_image_font_atlas({a0}, 20, 2, 0)", ["any"],
                allowed=INT, weight=0.1)
            add("draw_text_ex(any)", None, "text_module.draw_text_ex({a0}, 'x', (0, 0), 10, 1, (0, 0, 0))",
                ["any"], allowed=X)

    if have["shader"]:
        # Together about as heavy as a few operations of the other modules.
        S = "shader"
        loaded = lambda m: "loaded" if m.window in ("open", "reopened") else "without-window"
        draw = "shapes_module.draw_rectangle(0, 0, 9, 9, (9, 9, 9))" if have["shapes"] else "pass"
        add("Shader.load_from_memory", None, "P.setdefault('shader', []).append(Shader.load_from_memory({a0}, {a1}))",
            ["glsl", "glsl"], allowed=("TypeError", "ValueError", "UnicodeEncodeError"), effect=made(S, loaded),
            weight=0.5)
        add("Shader.load_from_memory(valid)", None,
            "P.setdefault('shader', []).append(Shader.load_from_memory(None, "
            + GLSL[1].replace("{", "{{").replace("}", "}}") + "))",
            effect=made(S, loaded), weight=3)
        add("Shader.load", None, "P.setdefault('shader', []).append(Shader.load({a0}, {a1}))", ["file", "file"],
            allowed=FILE, effect=made(S, loaded), weight=0.075)
        add("Shader()", None, "Shader({a0})", ["any"], allowed=("TypeError",), weight=0.05)
        add("shader.unload", S, "{t}.unload()", effect=set_state("unloaded"), weight=0.075)
        add("shader.set_value", S, "{t}.set_value({a0}, {a1}, {a2})", ["int", "uniform", "int"],
            allowed=INT + ("BufferError",), weight=0.125)
        add("shader.set_value(location)", S, "{t}.set_value({t}.get_location('tint'), {a0}, 3)", ["uniform"],
            allowed=INT + ("BufferError",), weight=0.075)
        add("shader.set_value_v", S, "{t}.set_value_v({t}.get_location('f'), {a0}, 0, {a1})", ["uniform", "int"],
            allowed=INT + ("BufferError",), weight=0.075)
        add("shader.set_value_matrix", S, "{t}.set_value_matrix({a0}, {a1})", ["int", "any"], allowed=INT, weight=0.05)
        add("shader.set_value_texture", S, "{t}.set_value_texture({a0}, {a1})", ["int", "obj:texture"],
            allowed=INT, weight=0.075)
        add("shader.get_location", S, "{t}.get_location({a0}), {t}.get_location_attrib({a0})", ["glsl"],
            allowed=("TypeError", "ValueError", "UnicodeEncodeError"), weight=0.05)
        add("shader.set_loc", S, "{t}.set_loc({a0}, {a1})", ["int", "int"], allowed=INT, weight=0.05)
        add("shader.props", S, "{t}.valid, {t}.id, {t}.locs", weight=0.05)
        add("shader_mode", S, f"with shader_mode({{t}}): {draw}", allowed=("RuntimeError",), weight=0.125)
        add("shader_mode(unload)", S, f"with shader_mode({{t}}):\n        {{t}}.unload(); {draw}",
            allowed=("RuntimeError",), effect=set_state("unloaded"), weight=0.05)
        add("begin_shader_mode", S, "begin_shader_mode({t})", allowed=("RuntimeError",), weight=0.3,
            effect=begin_mode("shader"))
        add("begin_shader_mode(any)", None, "begin_shader_mode({a0})", ["any"], allowed=("TypeError", "RuntimeError"),
            weight=0.05)
        add("end_shader_mode", None, "end_shader_mode()", allowed=("RuntimeError",), weight=0.2,
            effect=end_mode("shader"))
        add("shader.pickle", S, "pickle.dumps({t})", allowed=("TypeError",), weight=0.05)
        add("shader.copy", S, "copy.copy({t})", allowed=("TypeError",), weight=0.05)
        add("shader.drop", S, "del P['shader'][{i}]", effect=forget(S), weight=0.075)

    if have["vr_stereo_config"]:
        # Arithmetic and two rlgl switches: a light share.
        add("VrDeviceInfo()", None, "VrDeviceInfo({a0}, {a1}, {a2}, {a3}, lens_distortion_values={a4})",
            ["int", "int", "float", "float", "any"], allowed=INT, weight=0.05)
        add("load_vr_stereo_config", None, "load_vr_stereo_config(VrDeviceInfo({a0}, {a1}, {a2}, 0.07, 0.04, {a3}))",
            ["int", "int", "float", "float"], allowed=INT, weight=0.05)
        add("load_vr_stereo_config(any)", None, "load_vr_stereo_config({a0})", ["any"], allowed=INT, weight=0.05)
        add("vr_stereo_mode", None,
            "with vr_stereo_mode(load_vr_stereo_config(VrDeviceInfo(2160, 1200, {a0}, 0.07, 0.04, 0.07))): "
            "shapes_module.draw_rectangle_rec((-0.5, -0.5, 1, 1), (9, 9, 9))" if have["shapes"] else "pass",
            ["float"], allowed=INT + ("RuntimeError",), weight=0.05)
        add("begin_vr_stereo_mode(any)", None, "begin_vr_stereo_mode({a0})", ["any"],
            allowed=INT + ("RuntimeError",), weight=0.05)
        add("end_vr_stereo_mode", None, "end_vr_stereo_mode()", allowed=("RuntimeError",), weight=0.05)
        add("unload_vr_stereo_config", None, "unload_vr_stereo_config({a0})", ["any"], allowed=INT, weight=0.05)
        add("unload_vr_stereo_config(loaded)", None,
            "unload_vr_stereo_config(load_vr_stereo_config(VrDeviceInfo(2160, 1200, 0.13, 0.07, 0.04, 0.07)))",
            allowed=INT, weight=0.05)
        add("VrStereoConfig fields", None, "c = VrStereoConfig(); c.projection = {a0}; c.scale = {a1}; pickle.dumps(c)",
            ["any", "any"], allowed=INT, weight=0.05)
        add("VrStereoConfig every field", None,
            "c = load_vr_stereo_config(VrDeviceInfo(2160, 1200, 0.13, 0.07, 0.04, 0.07, 0.06)); "
            "[setattr(c, f, getattr(c, f)) for f in ('view_offset', 'left_lens_center', 'right_lens_center', "
            "'left_screen_center', 'right_screen_center', 'scale_in')]; c.left_screen_center = {a0}; "
            "c.view_offset = {a1}; copy.deepcopy(c) == c; vr_stereo_config_module.unload_vr_stereo_config(c)",
            ["any", "any"], allowed=RECORD, weight=0.1)
        add("unload_vr_stereo_config(any)", None, "vr_stereo_config_module.unload_vr_stereo_config({a0})", ["any"],
            allowed=RECORD, weight=0.05)
        add("VrDeviceInfo fields", None,
            "d = VrDeviceInfo(); [setattr(d, f, {a0}) for f in ('h_resolution', 'v_resolution', 'h_screen_size', "
            "'v_screen_size', 'eye_to_screen_distance', 'lens_separation_distance', 'interpupillary_distance')]; "
            "d.lens_distortion_values = {a1}; d.chroma_ab_correction = {a1}; repr(d), pickle.loads(pickle.dumps(d))",
            ["int", "vector4"], allowed=RECORD, weight=0.1)

    if have["mouse"]:
        M = "mouse"
        add("Mouse()", None, "P.setdefault('mouse', []).append(Mouse())", effect=made(M, "object"), weight=4)
        add("Mouse.__new__", None, "P.setdefault('mouse', []).append(Mouse.__new__(Mouse))",
            effect=made(M, "uninitialised"))
        for m in ("pressed", "released", "down", "up"):
            add(f"mouse.{m}", M, f"{{t}}.{m}({{a0}})", ["int"], allowed=INT)
        add("mouse.set_offset", M, "{t}.set_offset({a0}, {a1})", ["int", "int"], allowed=INT)
        add("mouse.set_scale", M, "{t}.set_scale({a0}, {a1})", ["float", "float"], allowed=NUM)
        for p in ("offset", "scale", "position"):
            add(f"mouse.{p}=", M, f"{{t}}.{p} = {{a0}}", ["obj:vector2"], allowed=INT + ("AttributeError",))
            add(f"mouse.{p}=any", M, f"{{t}}.{p} = {{a0}}", ["any"], allowed=INT + ("AttributeError",))
        add("mouse.cursor=", M, "{t}.cursor = {a0}", ["int"], allowed=INT)
        add("mouse.props", M, "{t}.offset, {t}.scale, {t}.wheel_move, {t}.wheel_move_vec, {t}.cursor, {t}.x, "
            "{t}.y, {t}.position, {t}.delta")
        add("__pyx_unpickle_Mouse", None, "mouse_module.__pyx_unpickle_Mouse({a0}, {a1}, {a2})",
            ["any", "int", "any"], allowed=INT + ("pickle.PickleError", "AttributeError"))
        add("mouse.setstate", M, "{t}.__setstate__(({a0}, {a1}, {a2}))", ["int", "any", "any"],
            allowed=INT + ("AttributeError",))
        generic(M, "Mouse", refuses_pickle=False)

    # The input calls, as few operations as they need, so that they do not crowd out the
    # window's and the resources' operations.
    def device(obj, cls):
        """The object-level operations of a device that its module makes once, seldom drawn."""
        add(f"{obj}.pickle", None, f"pickle.dumps({obj})", allowed=("TypeError",), weight=0.2)
        add(f"{obj}.copy", None, f"copy.copy({obj}); copy.deepcopy({obj})", allowed=("TypeError",), weight=0.2)
        add(f"{obj}.setstate", None, f"{obj}.__setstate__({{a0}})", ["any"], allowed=("TypeError",), weight=0.2)
        add(f"{cls}.__new__", None, f"{cls}.__new__({cls}, {{a0}}, k={{a1}})", ["any", "any"], allowed=("TypeError",),
            weight=0.2)
        add(f"{cls}()", None, f"{cls}()", allowed=("TypeError",), weight=0.2)
        add(f"{obj}.unknown_attr", None, f"{obj}.no_such_attribute = 1", allowed=("AttributeError",), weight=0.2)

    if have["keyboard"]:
        add("keyboard keys", None, "keyboard.pressed({a0}), keyboard.pressed_repeat({a0}), keyboard.down({a0}), "
            "keyboard.released({a0}), keyboard.up({a0}), keyboard.key_name({a0})", ["key"], allowed=INT, threads=True)
        add("keyboard.queues", None, "keyboard.key_pressed(), keyboard.char_pressed()", threads=True)
        device("keyboard", "Keyboard")

    # No test machine has a gamepad: every state is "gamepad absent".
    if have["gamepad"]:
        add("gamepad queries", None, "gamepad.available({a0}), gamepad.name({a0}), gamepad.axis_count({a0}), "
            "gamepad.last_button_pressed", ["int"], allowed=INT, threads=True)
        add("gamepad buttons", None, "gamepad.pressed({a0}, {a1}), gamepad.down({a0}, {a1}), "
            "gamepad.released({a0}, {a1}), gamepad.up({a0}, {a1}), gamepad.axis_movement({a0}, {a1})",
            ["int", "int"], allowed=INT, threads=True)
        add("gamepad.set_mappings", None, "gamepad.set_mappings({a0})", ["mapping"], allowed=("TypeError", "ValueError"))
        add("gamepad.set_vibration", None, "gamepad.set_vibration({a0}, {a1}, {a2}, {a3})",
            ["int", "float", "float", "float"], allowed=INT, weight=0.5)
        device("gamepad", "Gamepad")

    if have["touch"]:
        add("touch", None, "touch.position({a0}), touch.point_id({a0}), touch.x, touch.y, touch.point_count", ["int"],
            allowed=INT, threads=True)
        device("touch", "Touch")

    if have["gestures"]:
        add("gestures", None, "gestures_module.set_gestures_enabled({a0}), gestures_module.is_gesture_detected({a1}), "
            "gestures_module.get_gesture_detected(), gestures_module.get_gesture_hold_duration(), "
            "gestures_module.get_gesture_drag_vector(), gestures_module.get_gesture_drag_angle(), "
            "gestures_module.get_gesture_pinch_vector(), gestures_module.get_gesture_pinch_angle()",
            ["int", "int"], allowed=INT, threads=True)

    if have["sound"]:
        S = "sound"
        loaded = device_state_at_load
        add("Sound.load", None, "P.setdefault('sound', []).append(Sound.load({a0}))", ["file"],
            allowed=FILE, effect=made(S, loaded), weight=4)
        add("SoundSub.load", None, "P.setdefault('sound', []).append(SoundSub.load({a0}))", ["file"],
            allowed=FILE, effect=made(S, loaded))

        def alias_of(model, target, result):
            model.add(S, "alias" if target["state"] == "loaded" else "alias-of-" + target["state"],
                      source=target["id"])
        add("Sound.load_alias", S, "P['sound'].append(Sound.load_alias({t}))",
            allowed=("TypeError", "ValueError", "RuntimeError"), effect=alias_of, weight=6)
        # A playable source and its alias in one step: most drawn files are not playable,
        # so aliases of loaded sounds would otherwise be rare.
        def source_and_alias(model, target, result):
            model.add(S, "loaded")
            model.add(S, "alias", source=model.ids)
        add("Sound.load + load_alias", None,
            "src = Sound.load(DATA + '/tone.wav'); alias = Sound.load_alias(src); "
            "P.setdefault('sound', []).extend([src, alias]); del src, alias",
            allowed=("ValueError",), effect=source_and_alias, weight=2)
        add("Sound.load_alias(any)", None, "Sound.load_alias({a0})", ["any"],
            allowed=("TypeError", "ValueError", "RuntimeError"))
        add("Sound.load_alias, source released", None,
            "src = Sound.load({a0}); P.setdefault('sound', []).append(Sound.load_alias(src)); "
            "src.unload() if {a1} else None; del src", ["file", "any"], allowed=FILE + ("ValueError", "RuntimeError", "Boom"),
            effect=made(S, lambda m: "alias-of-released" if m.audio in ("open", "reopened") else "without-device"),
            weight=4)
        add("Sound()", None, "P.setdefault('sound', []).append(Sound({a0}))", ["any"], effect=made(S, "empty"))
        add("sound.unload", S, "{t}.unload()", effect=release_source, weight=2)
        for m in ("play", "stop", "pause", "resume"):
            add(f"sound.{m}", S, f"{{t}}.{m}()", allowed=("RuntimeError",), threads=True, weight=2)
        add("sound.update", S, "{t}.update({a0}, {a1})", ["buffer", "frames"],
            allowed=INT + ("BufferError", "RuntimeError"), weight=3)
        for m in ("volume", "pitch", "pan"):
            add(f"sound.{m}=", S, f"{{t}}.{m} = {{a0}}", ["float"], allowed=NUM + ("ValueError",),
                threads=True)
            add(f"del sound.{m}", S, f"del {{t}}.{m}", allowed=("NotImplementedError",))
        add("sound.props", S, "{t}.valid, {t}.is_alias, {t}.frame_count, {t}.stream, {t}.playing, {t}.volume, "
            "{t}.pitch, {t}.pan", threads=True)
        add("sound.stream use", S, "s = {t}.stream; s is None or (s.sample_rate, s.sample_size, s.channels, repr(s))",
            allowed=("AttributeError", "RuntimeError"))
        generic(S, "Sound")

    if have["music"]:
        U = "music"
        loaded = device_state_at_load
        add("Music.load", None, "P.setdefault('music', []).append(Music.load({a0}))", ["file"],
            allowed=FILE, effect=made(U, loaded), weight=3)
        add("MusicSub.load", None, "P.setdefault('music', []).append(MusicSub.load({a0}))", ["file"],
            allowed=FILE, effect=made(U, loaded))
        add("Music()", None, "P.setdefault('music', []).append(Music({a0}))", ["any"], effect=made(U, "empty"))
        add("music.unload", U, "{t}.unload()", effect=set_state("unloaded"), weight=4)
        for m in ("play", "stop", "pause", "resume", "update"):
            add(f"music.{m}", U, f"{{t}}.{m}()", allowed=("RuntimeError",), threads=True, weight=2)
        add("music.seek", U, "{t}.seek({a0})", ["seek"], allowed=NUM + ("ValueError", "RuntimeError"))
        for m in ("volume", "pitch", "pan"):
            add(f"music.{m}=", U, f"{{t}}.{m} = {{a0}}", ["float"], allowed=NUM + ("ValueError",),
                threads=True)
        add("music.looping=", U, "{t}.looping = {a0}", ["any"], allowed=("TypeError",))
        add("music.stream=", U, "{t}.stream = {a0}", ["any"], allowed=("TypeError",))
        add("del music.stream", U, "del {t}.stream")
        add("music.props", U, "{t}.valid, {t}.looping, {t}.volume, {t}.pitch, {t}.pan, {t}.length, "
            "{t}.time_played, {t}.stream", threads=True)
        add("len(music)", U, "len({t}), bool({t})", allowed=("ValueError", "OverflowError"))
        add("music.playing", U, "{t}.playing", allowed=("RuntimeError",), threads=True)
        add("Music.load(playable)", None, "P.setdefault('music', []).append(Music.load(DATA + '/tone.ogg'))",
            allowed=("RuntimeError",), effect=made(U, loaded), weight=3)
        add("Music.load_from_memory", None,
            "P.setdefault('music', []).append(Music.load_from_memory({a0}, open(DATA + '/tone.ogg', 'rb').read()[:{a1}]))",
            ["any", "int"], allowed=("TypeError", "ValueError", "OverflowError", "RuntimeError"),
            effect=made(U, loaded))
        generic(U, "Music")

    if have["wave"]:
        W = "wave"
        add("Wave.load", None, "P.setdefault('wave', []).append(Wave.load({a0}))", ["file"],
            allowed=("TypeError", "ValueError", "UnicodeEncodeError"), effect=made(W), weight=2)
        add("Wave.load_from_memory", None,
            "P.setdefault('wave', []).append(Wave.load_from_memory({a0}, open(DATA + '/tone.wav', 'rb').read()[:{a1}]))",
            ["any", "int"], allowed=("TypeError", "ValueError", "OverflowError"), effect=made(W))
        add("Wave.from_samples", None, "P.setdefault('wave', []).append(Wave.from_samples({a0}, {a1}, {a2}, {a3}))",
            ["samples", "rate", "sample_size", "audio_channels"], allowed=INT + ("BufferError",), effect=made(W))
        add("Wave.from_samples(playable)", None,
            "P.setdefault('wave', []).append(Wave.from_samples(array.array('h', range(-512, 512)), 22050, 16, 2))",
            effect=made(W), weight=2)
        add("Wave()", None, "Wave({a0})", ["any"], allowed=("TypeError",))
        add("wave.copy", W, "P['wave'].append({t}.copy())", effect=made(W))
        add("wave.crop", W, "{t}.crop({a0}, {a1})", ["frames", "frames"], allowed=INT + ("BufferError",))
        add("wave.format", W, "{t}.format({a0}, {a1}, {a2})", ["rate", "sample_size", "audio_channels"],
            allowed=INT + ("BufferError",), weight=2)
        add("wave.export", W, "{t}.export({a0})", ["save"],
            allowed=("TypeError", "ValueError", "OSError", "UnicodeEncodeError"))
        add("wave.export_as_code", W, "{t}.export_as_code(TMP + '/w.h' if {a0} else {a1})", ["any", "save"],
            allowed=("TypeError", "ValueError", "OSError", "UnicodeEncodeError", "Boom"))
        add("wave.load_samples", W, "len({t}.load_samples())")
        add("wave.view", W, "VIEWS.append(memoryview({t})); del VIEWS[:-3]")
        add("wave.view released", W, "VIEWS.clear()")
        add("wave.samples", W, "VIEWS.append({t}.samples()); del VIEWS[:-3]", allowed=("BufferError",))
        add("wave.view write", W, "m = memoryview({t}); m.nbytes and m.cast('B')[0:1].tobytes(); m.release()")
        add("wave.unload", W, "{t}.unload()", allowed=("BufferError",), effect=set_state("unloaded"))
        add("wave.props", W, "{t}.valid, {t}.frame_count, {t}.sample_rate, {t}.sample_size, {t}.channels",
            threads=True)
        generic(W, "Wave")
        if have["sound"]:
            loaded = lambda m: "loaded" if m.audio in ("open", "reopened") else "without-device"
            add("Sound.load_from_wave", W, "P.setdefault('sound', []).append(Sound.load_from_wave({t}))",
                allowed=("ValueError",), effect=made("sound", loaded), weight=2)
            add("Sound.load_from_wave(any)", None, "Sound.load_from_wave({a0})", ["any"], allowed=("TypeError",))

    if have["automation"]:
        # Recording writes into the set list at every frame's end: lists are set, unloaded
        # and dropped while recording, and events of every type and range are played.
        A, AU = "automation", "pelkin.automation.automation"
        add("AutomationEventList.load", None, f"P.setdefault('automation', []).append({AU}.AutomationEventList.load({{a0}}))",
            ["file"], allowed=FILE + ("OSError",), effect=made(A), weight=0.8)
        add("AutomationEventList.load()", None, f"P.setdefault('automation', []).append({AU}.AutomationEventList.load())",
            effect=made(A), weight=0.8)
        add("automation.export", A, "{t}.export({a0})", ["save"], allowed=FILE + ("OSError",), weight=0.5)
        add("automation.unload", A, "{t}.unload()", allowed=("RuntimeError",), effect=set_state("unloaded"), weight=0.5)
        add("automation.props", A, "{t}.count, {t}.capacity, len({t}.events)", weight=0.5)
        add("automation.drop", A, "del P['automation'][{i}]", effect=forget(A), weight=0.5)
        add("set_automation_event_list", A, f"{AU}.set_automation_event_list({{t}})",
            allowed=("ValueError", "RuntimeError"), weight=0.8)
        add("set_automation_event_list(any)", None, f"{AU}.set_automation_event_list({{a0}})", ["any"],
            allowed=("TypeError", "ValueError", "RuntimeError"), weight=0.5)
        add("automation.recording", None,
            f"{AU}.set_automation_event_base_frame({{a0}}); {AU}.start_automation_event_recording()", ["int"],
            allowed=INT + ("RuntimeError",), weight=0.8)
        add("automation.stop", None, f"{AU}.stop_automation_event_recording()", allowed=("RuntimeError",), weight=0.5)
        add("play_automation_event", None, f"{AU}.play_automation_event(({{a0}}, {{a1}}, ({{a2}}, {{a3}})))",
            ["int", "int", "int", "int"], allowed=INT + ("RuntimeError",), weight=0.8)
        add("play_automation_event(input)", None,
            f"{AU}.play_automation_event((0, (1, 2, 5, 6, 7, 8, 11, 12, 13, 16, 17)[int({{a0}}) % 11], ({{a1}}, {{a2}}, {{a3}})))",
            ["int", "int", "int", "int"], allowed=INT + ("RuntimeError", "ZeroDivisionError"), weight=0.8)
        add("play_automation_event(any)", None, f"{AU}.play_automation_event({{a0}})", ["any"],
            allowed=INT + ("RuntimeError",), weight=0.5)
        add("play_automation_event(any params)", None, f"{AU}.play_automation_event((0, 2, {{a0}}))", ["any"],
            allowed=INT + ("RuntimeError",), weight=0.3)

    if have["audio_stream"]:
        R = "stream"
        loaded = lambda m: "loaded" if m.audio in ("open", "reopened") else "without-device"
        add("AudioStream.load", None, "P.setdefault('stream', []).append(AudioStream.load({a0}, {a1}, {a2}))",
            ["rate", "sample_size", "audio_channels"], allowed=INT + ("RuntimeError",), effect=made(R, loaded))
        add("AudioStream.load(playable)", None, "P.setdefault('stream', []).append(AudioStream.load(*{a0}))",
            ["stream_format"], allowed=INT + ("RuntimeError",), effect=made(R, loaded), weight=3)
        add("set_audio_stream_buffer_size_default", None, "set_audio_stream_buffer_size_default({a0})", ["int"],
            allowed=INT)
        add("stream.unload", R, "{t}.unload()", allowed=("ValueError",), effect=set_state("unloaded"), weight=2)
        add("stream.update", R, "{t}.update({a0}, {a1})", ["samples", "frames"],
            allowed=INT + ("BufferError",), weight=3)
        for m in ("play", "pause", "resume", "stop"):
            add(f"stream.{m}", R, f"{{t}}.{m}()", allowed=("ValueError",), threads=True, weight=2)
        for m in ("volume", "pitch", "pan"):
            add(f"stream.{m}=", R, f"{{t}}.{m} = {{a0}}", ["float"], allowed=NUM + ("ValueError",), threads=True)
        add("stream.props", R, "{t}.valid, {t}.is_processed, {t}.playing, {t}.sample_rate, {t}.sample_size, "
            "{t}.channels, {t}.volume, {t}.pitch, {t}.pan", allowed=("ValueError",), threads=True)
        add("stream.set_callback", R, "{t}.set_callback({a0})", ["callback"], allowed=("TypeError", "ValueError"),
            effect=set_state("with-callback"), weight=4)
        add("stream.attach_processor", R, "{t}.attach_processor({a0})", ["callback"],
            allowed=("TypeError", "ValueError", "RuntimeError"), weight=3)
        add("stream.detach_processor", R, "{t}.detach_processor({a0})", ["callback"],
            allowed=("TypeError", "ValueError"), weight=2)
        add("stream play with callback", R, "{t}.set_callback({a0}); {t}.play(); time.sleep(0.002)",
            ["callback"], allowed=("TypeError", "ValueError"), threads=True, weight=2)
        add("audio.attach_mixed_processor", None, "_p = {a0}; audio.attach_mixed_processor(_p); MIXED.append(_p)",
            ["callback"], allowed=("TypeError", "RuntimeError"))
        add("audio.detach_mixed_processor", None, "audio.detach_mixed_processor({a0})", ["callback"],
            allowed=("ValueError",))
        if have["sound"]:
            add("sound.stream as stream", "sound", "P.setdefault('stream', []).append({t}.stream or AudioStream())",
                effect=made(R, "described"))
        add("AudioStream()", None, "P.setdefault('stream', []).append(AudioStream())", effect=made(R, "empty"))
        add("AudioStream(any)", None, "AudioStream({a0})", ["any"], allowed=("TypeError",), weight=0.05)
        generic(R, "AudioStream")
    if have["mesh"] and have["material"] and have["model"] and have["model_animation"]:
        models(add, generic)
    if have["framebuffer"] and have["vertex_array"] and have["shader"] and have["render_texture"]:
        gpu_objects(add, generic)
    outliving(add, have)
    # Frames, draws, releases of GPU resources and the window's opening and closing from
    # several threads at once: a frame's end lets the interpreter lock go while it waits, a
    # release may come from any thread meanwhile, and what needs the window's GL context is
    # refused outside the thread that opened the window.
    for op in ops:
        if op.name in CONCURRENT_GPU:
            op.threads = True
    return ops, have


CONCURRENT_GPU = {"window.open", "window.close", "window.reopen", "window.frame", "with wm.drawing()", "wm.begin_drawing", "wm.end_drawing",
                  "textures.draw_texture", "textures.draw_texture_pro", "texture.unload", "texture.update(own size)",
                  "render_texture.unload", "with texture_mode", "texture_mode(unload)", "render_texture.texture",
                  "model.draw(plain)", "model.unload", "mesh.draw", "mesh.unload", "material.set_texture(0)",
                  "font.unload", "draw_text_ex", "shader_mode", "shader.unload", "Image.from_screen", "image.unload",
                  "Texture.load_from_image", "with drawing, mode_3d", "wm.take_screenshot", "window.screenshot"}
# Of those, what any thread may do: the others may raise RuntimeError in a thread that did
# not open the window (a worker that opens the window when none is open owns it).
ANY_THREAD_GPU = {"texture.unload", "render_texture.unload", "model.unload", "mesh.unload", "font.unload",
                  "shader.unload", "image.unload"}


def outliving(add, have):
    """A resource made, then its window or device closed and opened again, in one
    statement: the resources of an earlier window or device, of every kind, are common
    enough to meet every operation on them."""
    def earlier(pool, closed, before, close):
        def effect(model, target, result):
            opened = (model.window if close is window_close else model.audio) in ("open", "reopened")
            state = closed if opened else before(model)
            close(model, target, result)
            (window_open if close is window_close else audio_open)(model, target, True)
            model.add(pool, state)
        return effect
    without_window = lambda m: "without-window"
    for module, pool, make in (("texture", "texture", "Texture.load(DATA + '/red_blue_16x8.png')"),
                               ("render_texture", "render_texture", "RenderTexture.load(16, 8)"),
                               ("font", "font", "Font.load(PIXEL)"),
                               ("shader", "shader", "Shader.load_from_memory(None, "
                                + GLSL[1].replace("{", "{{").replace("}", "}}") + ")"),
                               ("mesh", "mesh", "Mesh.gen_cube(1, 2, 3)"),
                               ("material", "material", "Material.default()"),
                               ("model", "model", f"Model.load({MODEL_FILES[1]})"),
                               ("framebuffer", "framebuffer", "Framebuffer.load()"),
                               ("depth_texture", "depth_texture", "DepthTexture.load(16, 8)"),
                               ("vertex_buffer", "vertex_buffer", "VertexBuffer.load(bytes(24))"),
                               ("vertex_array", "vertex_array", "VertexArray.load()")):
        if have[module] and have["window"]:
            add(f"window.reopen with {pool}", None, f"o = {make}; window.close(); window.init(64, 48, 'fuzz'); "
                f"P.setdefault({pool!r}, []).append(o); del o", allowed=MODEL_ERRORS + ("NameError",),
                effect=earlier(pool, "of-closed-window", without_window, window_close))
    for module, pool, make in (("sound", "sound", "Sound.load(DATA + '/tone.wav')"),
                               ("music", "music", "Music.load(DATA + '/tone.ogg')"),
                               ("audio_stream", "stream", "AudioStream.load(22050, 16, 1)")):
        if have[module] and have["audio"]:
            add(f"audio.reopen with {pool}", None, f"o = {make}; audio.close(); audio.init(); "
                f"P.setdefault({pool!r}, []).append(o); del o", allowed=("RuntimeError", "ValueError"),
                effect=earlier(pool, "of-closed-device", device_state_at_load, audio_close))


def gpu_objects(add, generic):
    """Framebuffers with what they attach, depth buffers, vertex and index buffers and vertex
    arrays: made, attached, updated with hostile sizes and offsets, drawn, released, and used
    after their window closed."""
    at_load = lambda m: "loaded" if m.window in ("open", "reopened") else "without-window"
    G = INT + ("RuntimeError", "BufferError")
    FB, DT, VB, IB, VA = "framebuffer", "depth_texture", "vertex_buffer", "index_buffer", "vertex_array"
    add("Framebuffer.load", None, "P.setdefault('framebuffer', []).append(Framebuffer.load())",
        allowed=("RuntimeError",), effect=made(FB, at_load), weight=3)
    add("DepthTexture.load", None, "P.setdefault('depth_texture', []).append(DepthTexture.load({a0}, {a1}, {a2}))",
        ["image_side", "image_side", "any"], allowed=G, effect=made(DT, at_load), weight=2)
    add("DepthTexture.load(small)", None, "P.setdefault('depth_texture', []).append(DepthTexture.load(16, 8, {a0}))",
        ["any"], allowed=G, effect=made(DT, at_load), weight=2)
    add("VertexBuffer.load", None, "P.setdefault('vertex_buffer', []).append(VertexBuffer.load({a0}, {a1}))",
        ["vertices", "any"], allowed=G, effect=made(VB, at_load), weight=3)
    add("IndexBuffer.load", None, "P.setdefault('index_buffer', []).append(IndexBuffer.load({a0}, {a1}))",
        ["vertices", "any"], allowed=G, effect=made(IB, at_load), weight=2)
    add("VertexArray.load", None, "P.setdefault('vertex_array', []).append(VertexArray.load())",
        allowed=("RuntimeError",), effect=made(VA, at_load), weight=3)
    for pool, cls in ((FB, "Framebuffer"), (DT, "DepthTexture"), (VB, "VertexBuffer"), (IB, "IndexBuffer"),
                      (VA, "VertexArray")):
        add(f"{pool}.unload", pool, "{t}.unload()", effect=set_state("unloaded"), weight=1.5)
        add(f"{pool}.props", pool, "[getattr({t}, n) for n in dir({t}) if not n.startswith('_') and "
            "not callable(getattr({t}, n, None))]", allowed=("RuntimeError",), threads=True)
        add(f"{cls}(any)", None, f"{cls}({{a0}})", ["any"], allowed=("TypeError",), weight=0.2)
        generic(pool, cls)
    for source in ("render_texture", "texture", DT):
        add(f"framebuffer.attach({source})", FB, "{t}.attach({a0}, {a1}, {a2}, {a3})",
            [f"obj:{source}", "attach_slot", "attach_kind", "int"], allowed=G, weight=2)
    add("framebuffer.attach(colour, depth)", FB, "{t}.attach({a0}, 0); {t}.attach({a1}, 100)",
        ["obj:render_texture", f"obj:{DT}"], allowed=G, weight=3)
    add("framebuffer.attach(any)", FB, "{t}.attach({a0}, {a1})", ["any", "attach_slot"], allowed=G)
    add("framebuffer.detach", FB, "{t}.detach({a0})", ["attach_slot"], allowed=G)
    add("framebuffer.enable", FB, "{t}.enable()", allowed=G, effect=begin_mode("framebuffer"))
    add("disable_framebuffer", None, "framebuffer_module.disable_framebuffer()", allowed=G,
        effect=end_mode("framebuffer"))
    add("with framebuffer_mode", FB, "with framebuffer_module.framebuffer_mode({t}): wm.clear_background({a0}); "
        "shapes_module.draw_rectangle(1, 1, 5, 5, {a0})", ["color"], allowed=G + RECORD, weight=2)
    add("framebuffer_mode(unload)", FB, "with framebuffer_module.framebuffer_mode({t}):\n        _a = {t}.attachments; "
        "{t}.unload(); [x.unload() for x in _a if x is not None]; "
        "shapes_module.draw_rectangle(1, 1, 5, 5, (1, 2, 3))", allowed=G, effect=set_state("unloaded"))
    add("framebuffer.blit", FB, "{t}.blit({a0}, {a1}, {a2}, {a3}, {a4}, {a5}, {a6}, {a7}, {a8})",
        ["int"] * 9, allowed=G)
    add("framebuffer.blit(plain)", FB, "{t}.blit(0, 0, 8, 8, 0, 0, 8, 8, {a0}, target={a1})", ["int", "any"],
        allowed=G + ("TypeError",), weight=2)
    add("vertex_buffer.update", VB, "{t}.update({a0}, {a1})", ["vertices", "int"], allowed=G, weight=2)
    add("index_buffer.update", IB, "{t}.update({a0}, {a1})", ["vertices", "int"], allowed=G, weight=2)
    add("vertex_array.set_attribute", VA,
        "{t}.set_attribute({a0}, {a1}, size={a2}, type={a3}, normalized={a4}, stride={a5}, offset={a6}, divisor={a7})",
        ["attribute", f"obj:{VB}", "components", "gl_type", "any", "stride", "int", "int"], allowed=G, weight=2)
    add("vertex_array.set_attribute(plain)", VA, "{t}.set_attribute({a0}, {a1}, size=2)", ["attribute", f"obj:{VB}"],
        allowed=G, weight=3)
    add("vertex_array.disable_attribute", VA, "{t}.disable_attribute({a0})", ["attribute"], allowed=G)
    add("vertex_array.set_indices", VA, "{t}.set_indices({a0})", [f"obj:{IB}"], allowed=G, weight=2)
    add("vertex_array.set_indices(None)", VA, "{t}.set_indices(None)", allowed=G, weight=0.3)
    for draw, counts in (("draw", 2), ("draw_elements", 2), ("draw_instanced", 3), ("draw_elements_instanced", 3)):
        args = ", ".join(f"{{a{i}}}" for i in range(counts))
        add(f"vertex_array.{draw}", VA, f"{{t}}.{draw}({args}, {{a{counts}}})",
            ["vertex_count"] * counts + ["obj:shader"], allowed=G, weight=2)
    add("vertex_array.draw(any)", VA, "{t}.draw(0, 3, {a0})", ["any"], allowed=G + ("TypeError",), weight=0.3)
    add("vertex array drawn in a framebuffer", VA, "with framebuffer_module.framebuffer_mode({a0}): "
        "{t}.draw_elements(0, 3, {a1})", [f"obj:{FB}", "obj:shader"], allowed=G, weight=2)


# Files of the package's own: a skinned, animated bar and a textured crate.
MODEL_FILES = ["PKG + '/data/bar.glb'", "PKG + '/data/crate.glb'", "PKG + '/data/pixel.ttf'"]
MODEL_ERRORS = ("TypeError", "ValueError", "OverflowError", "RuntimeError", "AttributeError",
                "UnicodeEncodeError")


def models(add, generic):
    """Meshes, models, materials and animations in every ownership state: own, a view of
    a live or a released model, a mesh handed to a model, a texture shared with a material
    and then released, and each of them outliving its window."""
    E = MODEL_ERRORS
    loaded = lambda m: "loaded" if m.window in ("open", "reopened") else "without-window"
    append = lambda pool, expr: f"P.setdefault({pool!r}, []).append({expr})"
    for name, kinds in (("gen_cube", ["float"] * 3), ("gen_poly", ["int", "float"]),
                        ("gen_plane", ["float", "float", "int", "int"]), ("gen_sphere", ["float", "int", "int"]),
                        ("gen_hemi_sphere", ["float", "int", "int"]), ("gen_cylinder", ["float", "float", "int"]),
                        ("gen_cone", ["float", "float", "int"]), ("gen_torus", ["float", "float", "int", "int"]),
                        ("gen_knot", ["float", "float", "int", "int"]), ("gen_heightmap", ["obj:image", "any"]),
                        ("gen_cubicmap", ["obj:image", "any"])):
        args = ", ".join(f"{{a{i}}}" for i in range(len(kinds)))
        add(f"Mesh.{name}", None, append("mesh", f"Mesh.{name}({args})"), kinds, allowed=E,
            effect=made("mesh", loaded))
    add("Mesh.gen_sphere(small)", None, append("mesh", "Mesh.gen_sphere(1.0, 8, 8)"), allowed=E,
        effect=made("mesh", loaded), weight=3)
    M = "mesh"
    add("mesh.props", M, "{t}.valid, {t}.vertex_count, {t}.triangle_count, {t}.bone_count, {t}.bounding_box, "
        "{t}.owned_by_model, {t}.vertices, {t}.texcoords, {t}.normals, {t}.tangents, {t}.colors, {t}.indices")
    add("mesh.upload", M, "{t}.upload({a0})", ["any"], allowed=E)
    add("Mesh.from_arrays", None, append("mesh", "Mesh.from_arrays({a0}, indices={a1})"), ["buffer", "buffer"],
        allowed=E + ("BufferError",), effect=made("mesh", loaded))
    add("mesh.update_buffer", M, "{t}.update_buffer({a0}, {a1}, {a2})", ["int", "buffer", "int"], allowed=E + ("BufferError",))
    add("mesh.gen_tangents", M, "{t}.gen_tangents()", allowed=E)
    add("mesh.export", M, "{t}.export({a0}), {t}.export_as_code({a0})", ["path"], allowed=E)
    add("mesh.draw", M, "{t}.draw({a0}, {a1})", ["obj:material", "any"], allowed=E, weight=2)
    add("mesh.draw_instanced", M, "{t}.draw_instanced({a0}, [{a1}] * 3)", ["obj:material", "any"], allowed=E)
    add("mesh.draw_instanced(any)", M, "{t}.draw_instanced({a0}, {a1})", ["obj:material", "any"], allowed=E,
        weight=0.5)
    add("mesh.unload", M, "{t}.unload()", allowed=E, effect=set_state("unloaded"))
    add("get_ray_collision_mesh", M, "get_ray_collision_mesh(({a0}, (0, -1, 0)), {t}, {a1})", ["any", "any"],
        allowed=E)
    generic(M, "Mesh")

    D = "model"
    add("Model.load", None, append(D, "Model.load({a0})"), ["file"], allowed=E, effect=made(D, loaded))
    OPS_FILES = dict(zip(("bar", "crate", "font"), MODEL_FILES))
    for label, path in OPS_FILES.items():
        add(f"Model.load({label})", None, append(D, f"Model.load({path})"), allowed=E, effect=made(D, loaded),
            weight=2)
    def given_to_model(model, target, result):
        # The mesh becomes a view of the new model's mesh, released with the model.
        model.add(D, loaded(model))
        if target["state"] == "loaded":
            target.update(state="given", source=model.ids)
    add("Model.load_from_mesh", M, append(D, "Model.load_from_mesh({t})"), allowed=E, effect=given_to_model,
        weight=2)

    def mesh_and_model(model, target, result):
        model.add(M, "given" if loaded(model) == "loaded" else loaded(model))
        given = model.objects(M)[-1]
        model.add(D, loaded(model))
        given["source"] = model.ids
    add("Model.load_from_mesh(sphere)", None, "m = Mesh.gen_sphere(1.0, 8, 8); d = Model.load_from_mesh(m); "
        "P.setdefault('mesh', []).append(m); P.setdefault('model', []).append(d); del m, d", allowed=E,
        effect=mesh_and_model, weight=3)
    T = "material"
    add("model.props", D, "{t}.valid, {t}.bounding_box, {t}.meshes, {t}.materials, {t}.mesh_material, "
        "{t}.bone_count, {t}.transform")
    add("model.transform=", D, "{t}.transform = {a0}", ["any"], allowed=E)
    def view_of(pool):
        def effect(model, target, result):
            model.add(pool, "view" if target["state"] == "loaded" else "view-of-" + target["state"],
                      source=target["id"])
        return effect
    add("model.meshes view", D, "P.setdefault('mesh', []).append({t}.meshes[0])", allowed=("IndexError",),
        effect=view_of(M), weight=2)
    add("model.materials view", D, "P.setdefault('material', []).append({t}.materials[-1])", allowed=("IndexError",),
        effect=view_of("material"), weight=2)
    add("model.set_mesh_material", D, "{t}.set_mesh_material({a0}, {a1})", ["int", "int"], allowed=E)
    add("model.draw", D, "{t}.draw({a0}, {a1}, {a2})", ["any", "float", "color"], allowed=E, weight=2)
    add("model.draw(plain)", D, "{t}.draw((0, 0, 0))", allowed=E, weight=2)
    for m in ("draw_ex", "draw_wires_ex"):
        add(f"model.{m}", D, f"{{t}}.{m}({{a0}}, (0, 1, 0), {{a1}}, {{a2}}, {{a3}})", ["any", "float", "any", "color"],
            allowed=E)
    add("model.draw_wires", D, "{t}.draw_wires((0, 0, 0), {a0})", ["float"], allowed=E)
    add("model.update_animation", D, "{t}.update_animation({a0}, {a1})", ["obj:animation", "float"], allowed=E,
        weight=2)
    add("model.update_animation_ex", D, "{t}.update_animation_ex({a0}, {a1}, {a2}, {a3}, {a4})",
        ["obj:animation", "float", "obj:animation", "float", "float"], allowed=E)
    add("model.animation_valid", D, "{t}.animation_valid({a0})", ["obj:animation"], allowed=E)
    add("model.unload", D, "{t}.unload()", effect=release_model, weight=3)

    def released_with_parts(model, target, result):
        model.add(D, "unloaded")
        owner = model.ids
        model.add(M, "of-released-model", source=owner)
        model.add(T, "of-released-model", source=owner)
    add("Model.load_from_mesh, released", None, "m = Mesh.gen_cube(1, 1, 1); d = Model.load_from_mesh(m); "
        "t = d.materials[0]; d.unload(); P.setdefault('mesh', []).append(m); P.setdefault('model', []).append(d); "
        "P.setdefault('material', []).append(t); del m, d, t", allowed=E, effect=released_with_parts, weight=2)
    # A released model's meshes and materials, and a mesh handed to it, are used in one go.
    add("model.unload, then its parts", D, "parts = {t}.meshes + {t}.materials; {t}.unload(); "
        "[(p.valid, p.owned_by_model) for p in parts]; parts[0].draw(Material.default(), Matrix()) if parts else None; "
        "parts[-1].set_texture(0, Texture()) if parts else None",
        allowed=E, effect=release_model, weight=2)
    generic(D, "Model")

    T = "material"
    add("Material.default", None, append(T, "Material.default()"), allowed=E, effect=made(T, loaded), weight=2)
    add("Material.load", None, "P.setdefault('material', []).extend(Material.load({a0}))", ["file"], allowed=E)
    add("material.set_texture", T, "{t}.set_texture({a0}, {a1})", ["int", "obj:texture"], allowed=E, weight=2)
    add("material.set_texture(0)", T, "{t}.set_texture(0, {a0})", ["obj:texture"], allowed=E, weight=2)
    add("material.maps", T, "{t}.map_texture({a0}), {t}.map_color({a0}), {t}.map_value({a0})", ["int"], allowed=E)
    add("material.set_map", T, "{t}.set_map_color({a0}, {a1}); {t}.set_map_value({a0}, {a2})",
        ["int", "color", "float"], allowed=E)
    add("material.props", T, "{t}.valid, {t}.owned_by_model, {t}.shader")
    # The shader: shared with the material (or its model), drawn only while usable.
    add("material.shader=", T, "{t}.shader = {a0}", ["obj:shader"], allowed=E, weight=2)
    add("material.shader=None", T, "{t}.shader = None", allowed=E)
    add("material.shader=(unload)", T, "{t}.shader = {a0}; ({a0}).unload()", ["obj:shader"], allowed=E)
    add("material.shader=(draw)", T, "{t}.shader = {a0}; Mesh.gen_cube(1, 1, 1).draw({t}, {a1})",
        ["obj:shader", "any"], allowed=E)
    add("del material.shader", T, "del {t}.shader", allowed=("NotImplementedError",))
    add("material.unload", T, "{t}.unload()", allowed=E, effect=set_state("unloaded"))
    generic(T, "Material")

    A = "animation"
    add("ModelAnimation.load", None, "P.setdefault('animation', []).extend(ModelAnimation.load({a0}))",
        ["file"], allowed=E)
    add("ModelAnimation.load(bar)", None, append(A, f"ModelAnimation.load({MODEL_FILES[0]})[0]"), allowed=E,
        effect=made(A), weight=2)
    add("animation.props", A, "{t}.valid, {t}.name, {t}.bone_count, {t}.keyframe_count, {t}.frame_count")
    add("animation.unload", A, "{t}.unload()", effect=set_state("unloaded"))
    generic(A, "ModelAnimation")

    add("draw_billboard", "texture", "draw_billboard({a0}, {t}, {a1}, {a2})", ["any", "any", "float"], allowed=E)
    add("draw_billboard(camera)", "texture", "draw_billboard(((3, 3, 3), (0, 0, 0), (0, 1, 0), 45, 0), {t}, "
        "(0, 0, 0), 1.0)", allowed=E)
    add("draw_billboard_rec", "texture", "draw_billboard_rec(((3, 3, 3), (0, 0, 0), (0, 1, 0), 45, 0), {t}, "
        "{a0}, (0, 0, 0), {a1})", ["rectangle", "vector2"], allowed=E)
    add("draw_billboard_pro", "texture", "draw_billboard_pro(((3, 3, 3), (0, 0, 0), (0, 1, 0), 45, 0), {t}, "
        "{a0}, (0, 0, 0), (0, 1, 0), {a1}, {a2}, {a3})", ["rectangle", "vector2", "vector2", "float"], allowed=E)
    add("draw_bounding_box", None, "draw_bounding_box({a0}, {a1})", ["any", "color"], allowed=E)


def preamble(have):
    lines = []
    for name, names in (("vector2", "Vector2"), ("vector3", "Vector3"), ("color", "Color"),
                        ("rectangle", "Rectangle"), ("window", "Window, window"),
                        ("audio", "Audio, audio"), ("image", "Image"), ("texture", "Texture"),
                        ("mouse", "Mouse, mouse"), ("audio_stream", "AudioStream"), ("sound", "Sound"),
                        ("music", "Music"), ("shapes", "draw_pixel"), ("render_texture", "RenderTexture"),
                        ("textures", "texture_mode"), ("font", "Font"), ("text", "draw_text"),
                        ("shader", "Shader, shader_mode, begin_shader_mode, end_shader_mode"),
                        ("vr_device_info", "VrDeviceInfo"),
                        ("vr_stereo_config", "VrStereoConfig, load_vr_stereo_config, vr_stereo_mode, begin_vr_stereo_mode, "
                         "end_vr_stereo_mode, unload_vr_stereo_config"), *VALUE_MODULES.items(),
                        ("keyboard", "Keyboard, keyboard"), ("gamepad", "Gamepad, gamepad"), ("touch", "Touch, touch"),
                        ("gestures", "set_gestures_enabled"), ("camera", "*"), ("shapes3d", "*"),
                        ("mesh", "Mesh, get_ray_collision_mesh"),
                        ("material", "Material"), ("model_animation", "ModelAnimation"),
                        ("model", "Model, draw_billboard, draw_billboard_rec, draw_billboard_pro, draw_bounding_box"),
                        ("rlgl", "MAX_MATRIX_STACK_SIZE"),
                        ("depth_texture", "DepthTexture"), ("framebuffer", "Framebuffer"),
                        ("vertex_buffer", "VertexBuffer"), ("index_buffer", "IndexBuffer"),
                        ("vertex_array", "VertexArray")):
        if have.get(name):
            lines.append(f"from pelkin.{name}.{name} import {names}")
            lines.append(f"from pelkin.{name} import {name} as {name}_module")
    if have.get("window"):
        lines += ["import pathlib", "from pelkin.window import window as wm",
                  "from pelkin.enums import ConfigFlags, TraceLogLevel"]
    if have.get("vector2"):
        lines += ["class Vector2Sub(Vector2):",
                  "    @property",
                  "    def x(self): raise Boom('x')"]
    if have.get("keyboard"):
        lines.append("from pelkin.enums import Key")
    if have.get("rlgl"):
        lines.append("gl = rlgl_module")
    if have.get("framebuffer"):
        lines.append("from pelkin.enums import FramebufferAttachType, VertexAttribType")
    if have.get("texture"):
        lines += ["from pelkin.enums import TextureFilter",
                  "class TextureSub(Texture): pass",
                  "class BadValidTexture(Texture):",
                  "    @property",
                  "    def valid(self): raise Boom('valid')"]
    if have.get("font"):
        lines += ["PIXEL = os.path.join(os.path.dirname(sys.modules['pelkin'].__file__), 'data', 'pixel.ttf')",
                  "PIXEL_BYTES = open(PIXEL, 'rb').read()",
                  "open(TMP + '/cut.ttf', 'wb').write(PIXEL_BYTES[:3000])",
                  "open(TMP + '/junk.fnt', 'w').write('info\\ncommon lineHeight=10 base=8 scaleW=8 scaleH=8 pages=9\\n')"]
    if have.get("model"):
        lines.append("PKG = __import__('os').path.dirname(__import__('pelkin').__file__)")
    if have.get("audio"):
        lines.append("class AudioSub(Audio): pass")
    if have.get("sound"):
        lines.append("class SoundSub(Sound): pass")
    if have.get("music"):
        lines += ["class MusicSub(Music):", "    def play(self): raise Boom('play')"]
    if have.get("wave"):
        lines += ["from pelkin.wave.wave import Wave", "VIEWS = []"]
    if have.get("automation"):
        lines.append("import pelkin.automation.automation")
    if have.get("audio_stream"):
        # Callbacks in every state: quiet, writing, raising, slow, keeping their buffer,
        # calling audio functions, dropping streams, collecting garbage.
        lines += ["import time",
                  "from pelkin.audio_stream.audio_stream import set_audio_stream_buffer_size_default",
                  "sys.unraisablehook = lambda report: None",
                  "MIXED, KEPT = [], []",
                  "def cb_noop(buffer, frames): pass",
                  "def cb_fill(buffer, frames):",
                  "    for i in range(0, len(buffer), 61): buffer[i] = 1 if buffer.format != 'f' else NAN",
                  "def cb_raise(buffer, frames): raise Boom('callback')",
                  "def cb_slow(buffer, frames): time.sleep(0.03)",
                  "def cb_keep(buffer, frames):",
                  "    KEPT.append(buffer); del KEPT[:-4]",
                  "    for b in KEPT: len(b) and b.tolist()[:1]",
                  "def cb_audio(buffer, frames):",
                  "    audio.master_volume = 0.5",
                  "    for s in P.get('stream', [])[:2]: s.volume = 0.5",
                  "def cb_unload(buffer, frames):",
                  "    for s in P.get('stream', [])[:1]: s.unload()",
                  "def cb_gc(buffer, frames): gc.collect()",
                  "class CbObject:",
                  "    def __call__(self, buffer, frames): self.kept = self",
                  "    def __eq__(self, other): raise Boom('__eq__')",
                  "    __hash__ = object.__hash__"]
    return "\n".join(lines) + "\n"


def render_target(model, op, rng, chosen=None):
    pool = model.objects(op.target)
    i = pool.index(chosen) if chosen is not None else rng.randrange(len(pool))
    return pool[i], f"P[{op.target!r}][{i}]", i


# Values of the right type, if not always in range: a statement drawn from these alone gets
# past the argument checks of a call with many parameters and into raylib itself.
IMPLAUSIBLE = ("Raising", "Wrong", "None", "BadItems", "Everything", "IntSub", "FloatSub", "StrSub", "TupleSub", "mutating",
               "ListSub", "NONCONTIG", "10**400", "2**63", "-2**64", "range(2**21)", "range(10**9)", "\\udc80",
               "\\x00", "'x'", "b'")
PLAUSIBLE = {kind: [v for v in values if not any(bad in v for bad in IMPLAUSIBLE)] for kind, values in VALUES.items()}
PLAUSIBLE["any"] = ["(0, 0, 0)", "(1.5, -2, 0.25)", "1.0", "0", "3", "(1, 2)", "(0, 0, 10, 10)", "(255, 0, 0, 255)",
                    "((0, 2, 4), (0, 0, 0), (0, 1, 0), 45, 0)", "(1, 1, 1)"]
# The share of statements whose arguments are all plausible.
PLAUSIBLE_SHARE = 0.35


def draw_value(model, kind, rng, plausible=False):
    if kind.startswith("obj:"):
        pool = model.objects(kind[4:])
        if pool and (plausible or rng.random() < 0.8):
            return f"P[{kind[4:]!r}][{rng.randrange(len(pool))}]"
        kind = "any"
    if plausible and PLAUSIBLE.get(kind):
        return rng.choice(PLAUSIBLE[kind])
    if kind != "any" and rng.random() < 0.8:
        return rng.choice(VALUES[kind])
    objects = sorted(p for p, objs in model.pools.items() if objs)
    if objects and rng.random() < 0.2:
        pool = rng.choice(objects)
        return f"P[{pool!r}][{rng.randrange(len(model.pools[pool]))}]"
    return rng.choice(HOSTILE)


def statement(op, target_expr, args, index=None, mark_success=False):
    code = op.template.format(t=target_expr, i=index, pool=op.target, **{f"a{k}": a for k, a in enumerate(args)})
    done = "\n    _outcome = True" if mark_success else ""
    return f"with expect({', '.join(op.allowed)}):\n    {code}{done}"


# A focused run draws only the operations of a family of resources and of the window's
# life, so that the states that matter for them come up in every run rather than once in
# thousands of programs. "models" is the 3D resources and what they share, with the
# ownership states (views of live and released models, textures and shaders shared with
# materials and then released, all of them outliving their window).
FOCUS = {"models": ({"mesh", "model", "material", "animation", "shader", "texture"},
                    ("Mesh.", "Model.", "Material.", "ModelAnimation.", "Shader.", "Texture.", "window.init",
                     "window.open", "window.close", "window.reopen", "window.frame")),
         # "gpu" is the framebuffers, depth buffers, vertex and index buffers and vertex arrays,
         # with the render textures, textures and shaders they attach and draw with.
         "gpu": ({"framebuffer", "depth_texture", "vertex_buffer", "index_buffer", "vertex_array", "shader",
                  "render_texture"},
                 ("Framebuffer.", "DepthTexture.", "VertexBuffer.", "IndexBuffer.", "VertexArray.", "Shader.",
                  "RenderTexture.", "disable_framebuffer", "window.init", "window.open", "window.close",
                  "window.reopen", "window.frame")),
         # rlgl: immediate mode, the matrix stack and render state, with textures and 3D
         # modes (which share the stack) across windows.
         "rlgl": ({"texture"}, ("gl.", "with gl.", "fork rlgl", "Texture.", "begin_mode_3d", "end_mode_3d",
                                "with mode_3d", "window.init", "window.open", "window.close", "window.reopen",
                                "window.frame"))}


def focused(ops, focus):
    pools, names = FOCUS[focus]
    return [op for op in ops if op.target in pools or (op.target is None and op.name.startswith(names))]


class Fuzzer:
    def __init__(self, log_path, focus=None):
        self.ops, self.have = catalogue()
        if focus is not None:
            # The family's rarer calls (a shader's, weighed against the whole catalogue) count
            # as much as the others here.
            self.ops = focused(self.ops, focus)
            for op in self.ops:
                op.weight = max(op.weight, 1)
        self.named = {op.name: op for op in self.ops}
        self.log = open(log_path, "w")
        self.stats = {"examples": 0, "statements": 0, "operations": {}, "states": {}, "thread_scenarios": 0,
                      "catalogue": sorted({op.name for op in self.ops})}
        self.window = "never"
        self.audio = "never"
        self.modes = set()  # a mode left open stays open into the next example
        self.window_closes = 0
        # Every fourth batch never opens the audio device: loads, plays and releases before
        # raylib's device ever existed.
        self.never_open_audio = False

    def write(self, text):
        self.log.write(text)
        self.log.flush()

    def run_example(self, steps):
        # A module of its own, so that pickle finds the program's classes by name.
        module = types.ModuleType("fuzzed_program")
        sys.modules[module.__name__] = module
        ns = module.__dict__
        exec(self.prelude, ns)
        exec(preamble(self.have), ns)
        model = Model(self.window, self.audio)
        model.modes = set(self.modes)
        setup = []
        if self.window in ("open", "reopened"):
            setup.append("window.ready or window.init(64, 48, 'fuzz')")
        if self.audio in ("open", "reopened"):
            setup.append("audio.init()")
        self.write(f"\n# ---- example {self.stats['examples']}\n" + "".join(s + "\n" for s in setup))
        self.stats["examples"] += 1
        try:
            # A window or device closed (or never opened) opens at an example's start now
            # and then: the states before the first window and after a close stay common,
            # without taking over the run.
            first = random.Random(steps[0])
            for name, state in (("window.open", model.window), ("audio.init", model.audio)):
                op = self.named.get(name)
                if op and state in ("never", "closed") and first.random() < 0.3 and op in self.applicable(model):
                    self.run_op(ns, model, op, first)
            for raw in steps:
                self.step(ns, model, random.Random(raw))
        finally:
            self.window, self.audio, self.modes = model.window, model.audio, model.modes
            self.write("P.clear(); gc.collect()\n")
            for processor in ns.get("MIXED", []):
                try:
                    ns["audio"].detach_mixed_processor(processor)
                except Exception:
                    pass
            ns.get("MIXED", []).clear()
            ns.get("VIEWS", []).clear()
            ns["P"].clear()
            if "texture_module" in ns:
                ns["texture_module"].TextureFilter = ns["TextureFilter"]
            gc.collect()

    def applicable(self, model):
        # Each window costs the X server a little; a batch closes a few. They are kept for
        # moments when a texture would outlive its window.
        # Two closes at most in one program: one program alone would otherwise spend the
        # batch's closes (a reopen weighs much where the catalogue is focused), before the
        # resources that outlive a window are made and used.
        closing = self.window_closes < 10 and model.window_closes < 2 and (
            not self.have["texture"] or any(t["state"] in ("loaded", "default")
                                            for pool in GPU_POOLS for t in model.objects(pool)))
        return [op for op in self.ops if (op.target is None or model.objects(op.target)) and
                (closing or not op.name.startswith(("window.close", "window.reopen"))) and
                not (self.never_open_audio and op.name.startswith(("audio.init", "audio.reopen")))]

    def step(self, ns, model, rng):
        if rng.random() < 0.04:
            return self.thread_scenario(ns, model, rng)
        ops = self.applicable(model)
        chosen, draw = None, rng.random()
        states = sorted({(pool, obj["state"]) for pool, objs in model.pools.items() for obj in objs
                         if any(op.target == pool for op in ops)})
        if draw < OBJECT_FIRST_SHARE and states:
            # An object's state first (uniformly among the states present), then one of
            # its objects, then any operation on its pool.
            pool, state = rng.choice(states)
            chosen = rng.choice([obj for obj in model.objects(pool) if obj["state"] == state])
            op = rng.choice([op for op in ops if op.target == pool])
        elif draw < OBJECT_FIRST_SHARE + UNIFORM_SHARE:
            op = rng.choice(ops)
        else:
            # Operations that make or change objects, the window or the device keep a
            # fixed share of the draws, so every state stays reachable however many plain
            # calls the catalogue gains.
            makers = [op for op in ops if op.effect is not None]
            if makers and rng.random() < MAKER_SHARE:
                ops = makers
            op = rng.choices(ops, weights=[self.weight(op, model) for op in ops])[0]
        self.run_op(ns, model, op, rng, chosen)

    @staticmethod
    def weight(op, model):
        """A close weighs more the more kinds of resource it would leave behind: the states
        of outliving a window or a device are rare otherwise."""
        if op.name.startswith(("window.close", "window.reopen")):
            pools = GPU_POOLS
        elif op.name.startswith(("audio.close", "audio.reopen")):
            pools = AUDIO_POOLS
        else:
            return op.weight
        alive = sum(any(o["state"] in ("loaded", "alias", "with-callback", "view", "default", "given")
                        for o in model.objects(pool)) for pool in pools)
        return op.weight * (1 + 2 * alive)

    def run_op(self, ns, model, op, rng, chosen=None):
        target, target_expr, index = (None, None, None)
        if op.target is not None:
            target, target_expr, index = render_target(model, op, rng, chosen)
        plausible = rng.random() < PLAUSIBLE_SHARE
        args = [draw_value(model, kind, rng, plausible) for kind in op.args]
        code = statement(op, target_expr, args, index, mark_success=op.effect is not None)
        label = f"{op.target}:{target['state']}" if target else f"window:{model.window}"
        self.record(op.name, label, model)
        self.write(code + "\n")
        ns["_outcome"] = None
        exec(compile(code, "<fuzz>", "exec"), ns)
        if op.name.startswith(("window.close", "window.reopen")) and model.window in ("open", "reopened"):
            self.window_closes += 1
            model.window_closes += 1
        if op.effect and ns.get("_outcome") is not None:
            if op.name.startswith("window.init") or op.name == "window.open":
                op.effect(model, target, ns["window"].ready)
            else:
                op.effect(model, target, True)

    def thread_scenario(self, ns, model, rng):
        """Several threads at once, each running a few statements over and over on the
        program's objects: making and combining vectors, playing sounds and music."""
        ops = [op for op in self.applicable(model) if op.threads]
        gpu = [op for op in ops if op.name in CONCURRENT_GPU]
        if gpu and rng.random() < 0.5:
            ops = gpu
        if not ops:
            return
        count = rng.randint(2, 4)
        bodies = []
        for k in range(count):
            lines = []
            for _ in range(rng.randint(1, 5)):
                op = rng.choice(ops)
                target_expr = None
                if op.target is not None:
                    _, target_expr, _ = render_target(model, op, rng)
                args = [draw_value(model, kind, rng) for kind in op.args]
                if op.name in CONCURRENT_GPU and op.name not in ANY_THREAD_GPU and "RuntimeError" not in op.allowed:
                    op = copy.copy(op)
                    op.allowed += ("RuntimeError",)
                code = statement(op, target_expr, args).replace("P.setdefault", "dict().setdefault")
                lines.append("    " + code.replace("\n", "\n    "))
                self.record(op.name, "threads", model)
            bodies.append(f"def _thread{k}():\n" + "\n".join(lines) + "\n")
        code = "".join(bodies) + f"run_threads([{', '.join(f'_thread{k}' for k in range(count))}], 30)\n"
        if self.have["window"]:
            # Frames repeated in threads would each wait for a low frame rate set earlier:
            # a legitimate stall, not a hang.
            code = "wm.set_target_fps(0)\n" + code
        self.stats["thread_scenarios"] += 1
        self.write(code)
        exec(compile(code, "<fuzz>", "exec"), ns)

    def record(self, op_name, label, model):
        self.stats["statements"] += 1
        self.stats["operations"][op_name] = self.stats["operations"].get(op_name, 0) + 1
        for key in (label, f"window:{model.window}", f"audio:{model.audio}", *(f"mode:{m}" for m in model.modes)):
            self.stats["states"][key] = self.stats["states"].get(key, 0) + 1


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--examples", type=int, default=200)
    # Long programs reach the states that take several statements: a texture loaded, its
    # window closed, the texture used. hypothesis still shrinks a failing one to --min-steps.
    parser.add_argument("--steps", type=int, default=60)
    parser.add_argument("--min-steps", type=int, default=10)
    parser.add_argument("--seed", type=int, default=0)
    parser.add_argument("--log", required=True)
    parser.add_argument("--stats", required=True)
    parser.add_argument("--data", required=True)
    parser.add_argument("--tmp", required=True)
    parser.add_argument("--focus", choices=sorted(FOCUS))
    options = parser.parse_args()

    from hypothesis import HealthCheck, given, seed, settings, strategies as st

    fuzzer = Fuzzer(options.log, options.focus)
    fuzzer.never_open_audio = options.seed % 4 == 0
    fuzzer.prelude = PRELUDE.format(data=options.data, tmp=options.tmp)
    fuzzer.write(fuzzer.prelude + preamble(fuzzer.have))
    started = time.monotonic()

    @seed(options.seed)
    @settings(max_examples=options.examples, deadline=None, database=None, derandomize=False,
              suppress_health_check=list(HealthCheck), print_blob=False)
    # A focused program is long enough to make its objects and then do things to them.
    @given(st.lists(st.integers(0, 2**32), min_size=options.steps // 2 if options.focus else options.min_steps,
                    max_size=options.steps))
    def programs(steps):
        fuzzer.run_example(steps)

    try:
        programs()
    finally:
        fuzzer.stats["seconds"] = round(time.monotonic() - started, 1)
        fuzzer.stats["modules"] = sorted(k for k, v in fuzzer.have.items() if v)
        with open(options.stats, "w") as f:
            json.dump(fuzzer.stats, f, indent=1, sort_keys=True)


if __name__ == "__main__":
    main()
