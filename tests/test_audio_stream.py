"""AudioStream: the stream descriptions that Sound and Music hand out, and the type's
native table (cfrom_struct, new, c_unload) as sibling modules call it."""
import copy
import ctypes
import pickle
import weakref

import pytest

from pelkin.audio_stream.audio_stream import AudioStream

REFUSAL = "self._raw cannot be converted to a Python object for pickling"


class AudioStreamRecord(ctypes.Structure):
    _fields_ = [("buffer", ctypes.c_void_p), ("processor", ctypes.c_void_p), ("sampleRate", ctypes.c_uint),
                ("sampleSize", ctypes.c_uint), ("channels", ctypes.c_uint)]


class IsOwner(ctypes.Structure):
    _fields_ = [("count", ctypes.c_int), ("is_owner", ctypes.c_int)]


def table(cls, nslots):
    get = ctypes.pythonapi.PyCapsule_GetPointer
    get.restype, get.argtypes = ctypes.c_void_p, [ctypes.py_object, ctypes.c_char_p]
    base = get(cls.__dict__["__pyx_vtable__"], None)
    return [ctypes.c_void_p.from_address(base + 8 * i).value for i in range(nslots)]


@pytest.fixture(scope="module")
def slots():
    cfrom_struct, new, c_unload = table(AudioStream, 3)
    return {
        "cfrom_struct": ctypes.PYFUNCTYPE(ctypes.py_object, AudioStreamRecord,
                                          ctypes.POINTER(IsOwner))(cfrom_struct),
        "new": ctypes.PYFUNCTYPE(ctypes.py_object, ctypes.c_int, ctypes.c_int, ctypes.c_int)(new),
        "c_unload": ctypes.PYFUNCTYPE(None, ctypes.py_object)(c_unload),
    }


def test_empty_stream_reads_zero_and_is_read_only():
    s = AudioStream(1, 2, x=3)
    assert (s.sample_rate, s.sample_size, s.channels) == (0, 0, 0)
    with pytest.raises(AttributeError):
        s.sample_rate = 44100
    with pytest.raises(AttributeError):
        s.anything = 1
    with pytest.raises(TypeError):
        weakref.ref(s)
    assert AudioStream.__basicsize__ == 72


@pytest.mark.parametrize("action", [pickle.dumps, copy.copy, copy.deepcopy,
                                    lambda s: s.__setstate__(())])
def test_pickling_is_refused(action):
    with pytest.raises(TypeError, match=REFUSAL):
        action(AudioStream())


def test_cfrom_struct_copies_the_record(slots):
    # The buffer pointer is never followed by a stream that does not own it.
    record = AudioStreamRecord(0xdead, 0, 44100, 16, 2)
    s = slots["cfrom_struct"](record, None)
    assert type(s) is AudioStream
    assert (s.sample_rate, s.sample_size, s.channels) == (44100, 16, 2)
    slots["c_unload"](s)
    del s
    # A count of 0 leaves is_owner at its default: not the owner either.
    count_zero = slots["cfrom_struct"](record, ctypes.byref(IsOwner(0, 1)))
    slots["c_unload"](count_zero)
    del count_zero


def test_new_makes_an_owned_stream(audio_device, slots):
    s = slots["new"](22050, 16, 1)
    assert (s.sample_rate, s.sample_size, s.channels) == (22050, 16, 1)
    slots["c_unload"](s)
    slots["c_unload"](s)
    assert s.sample_rate == 22050


@pytest.mark.parametrize("args", [(0, 16, 2), (-1, 16, 2), (44100, 24, 2), (44100, 16, 0), (44100, 16, 9)])
def test_new_refuses_formats_raylib_cannot_size(slots, args):
    with pytest.raises(ValueError):
        slots["new"](*args)


def test_owned_stream_released_after_device_closed(run_python):
    run_python("""
        import ctypes, time
        from pelkin.audio.audio import audio
        from pelkin.audio_stream.audio_stream import AudioStream
        get = ctypes.pythonapi.PyCapsule_GetPointer
        get.restype, get.argtypes = ctypes.c_void_p, [ctypes.py_object, ctypes.c_char_p]
        base = get(AudioStream.__dict__["__pyx_vtable__"], None)
        new = ctypes.PYFUNCTYPE(ctypes.py_object, ctypes.c_int, ctypes.c_int, ctypes.c_int)(
            ctypes.c_void_p.from_address(base + 8).value)
        audio.init()
        kept, dropped = new(44100, 16, 2), new(44100, 32, 1)
        audio.close()
        del dropped
        audio.init()
        del kept
        again = new(48000, 16, 2)
        time.sleep(0.05)
        del again
        audio.close()
    """)


@pytest.mark.parametrize("module", ["sound", "music"])
@pytest.mark.parametrize("sibling, error", [
    ("class AudioStream: pass", "ValueError: pelkin.audio_stream.audio_stream.AudioStream size changed"),
    ("class AudioStream:\n    __slots__ = tuple('abcdefghijklmn')", "KeyError: '__pyx_vtable__'"),
    ("AudioStream = 5", "TypeError: pelkin.audio_stream.audio_stream.AudioStream is not a type object"),
])
def test_importers_check_the_sibling(run_python, module, sibling, error):
    result = run_python(f"""
        import sys, types, warnings
        fake = types.ModuleType("pelkin.audio_stream.audio_stream")
        exec({sibling!r}, fake.__dict__)
        sys.modules[fake.__name__] = fake
        warnings.simplefilter("ignore")
        import pelkin.{module}.{module}
    """, check=False)
    assert error in result.stderr
