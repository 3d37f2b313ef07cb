"""AudioStream: the stream descriptions that Sound and Music hand out, and the type's
native table (cfrom_struct, new, c_unload) as sibling modules call it."""
import ctypes

import pytest

from pelkin.audio_stream.audio_stream import AudioStream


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
    s = AudioStream()
    assert (s.sample_rate, s.sample_size, s.channels) == (0, 0, 0)
    with pytest.raises(AttributeError):
        s.sample_rate = 44100
    assert AudioStream.__basicsize__ == 72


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


# ---- Playable streams: AudioStream.load and what an owned stream does.

import array

import numpy as np

from pelkin.audio_stream.audio_stream import set_audio_stream_buffer_size_default
from pelkin.sound.sound import Sound


@pytest.fixture
def stream(audio_device):
    s = AudioStream.load(22050, 16, 2)
    yield s
    s.unload()


@pytest.mark.parametrize("rate, size, channels", [(8000, 8, 1), (22050, 16, 2), (48000, 32, 2), (384000, 32, 1)])
def test_load_makes_a_valid_stream(audio_device, rate, size, channels):
    s = AudioStream.load(rate, size, channels)
    assert (s.valid, s.sample_rate, s.sample_size, s.channels) == (True, rate, size, channels)
    assert (s.volume, s.pitch, s.pan, s.playing, s.is_processed) == (1.0, 1.0, 0.0, False, True)
    s.unload()
    s.unload()
    assert not s.valid and s.sample_rate == rate


@pytest.mark.parametrize("rate, size, channels", [
    (44100, 16, 0), (44100, 16, 3), (44100, 0, 2), (44100, 24, 2), (44100, 64, 2), (0, 16, 2), (-1, 16, 2),
    (384001, 16, 2), (2**31 - 1, 32, 2),
])
def test_load_refuses_formats_raylib_cannot_play(audio_device, rate, size, channels):
    with pytest.raises(ValueError):
        AudioStream.load(rate, size, channels)


def test_load_without_a_device_gives_a_stream_that_is_not_valid(run_python):
    run_python("""
        from pelkin.audio_stream.audio_stream import AudioStream
        s = AudioStream.load(44100, 16, 2)
        assert not s.valid and (s.sample_rate, s.channels) == (44100, 2)
        s.play(); s.stop(); assert not s.playing and not s.is_processed
        try:
            s.update(bytes(16), 4)
        except ValueError as e:
            assert "not loaded" in str(e)
        else:
            raise AssertionError("update of a stream without buffer")
    """)


def test_update_fills_the_sub_buffers(audio_device):
    s = AudioStream.load(44100, 32, 2)
    s.update(np.zeros((512, 2), np.float32), 512)
    s.update(bytes(512 * 8), 512)
    assert not s.is_processed, "both sub-buffers hold data until played"
    s.unload()


@pytest.mark.parametrize("data, frames, error, message", [
    (array.array("d", [0.0] * 64), 16, ValueError, "format 'd'"),
    (array.array("f", [0.0] * 64), 16, ValueError, "format 'f'"),
    (np.zeros(64, ">i2"), 16, ValueError, "format '>h'"),
    (array.array("h", [0] * 64), 33, ValueError, "holds 128 bytes"),
    (bytes(64), 17, ValueError, "holds 64 bytes"),
    (bytes(64), -1, ValueError, "negative"),
    (bytes(64), 2**31, OverflowError, None),
    (memoryview(bytes(64))[::2], 4, BufferError, None),
    ("text", 4, TypeError, None),
    (None, 4, TypeError, None),
])
def test_update_checks_data_against_the_format(stream, data, frames, error, message):
    with pytest.raises(error, match=message):
        stream.update(data, frames)


def test_update_takes_samples_of_the_stream_type(stream):
    stream.update(array.array("h", [0] * 64), 32)
    stream.update(np.zeros((16, 2), np.int16), 16)
    stream.update(bytearray(128), 0)


def test_a_stream_handed_out_by_a_sound_is_never_used(audio_device, data_dir):
    sound = Sound.load(str(data_dir / "tone.wav"))
    described = sound.stream
    assert not described.valid and described.sample_size == 32
    for action in (described.play, described.stop, described.unload, lambda: described.update(bytes(64), 8),
                   lambda: described.set_callback(print), lambda: described.attach_processor(print),
                   lambda: setattr(described, "volume", 0.5), lambda: described.playing):
        with pytest.raises(ValueError, match="Sound or Music"):
            action()
    sound.unload()


def test_an_unloaded_stream_plays_nothing_and_takes_no_data(stream):
    stream.unload()
    stream.play()
    assert not stream.playing and not stream.is_processed
    for action in (lambda: stream.update(bytes(64), 8), lambda: stream.set_callback(print),
                   lambda: stream.attach_processor(print)):
        with pytest.raises(ValueError, match="not loaded"):
            action()


@pytest.mark.parametrize("size, error", [(-1, ValueError), (2**20 + 1, ValueError), (2**31, OverflowError),
                                         ("4096", TypeError)])
def test_buffer_size_default_is_checked(size, error):
    with pytest.raises(error):
        set_audio_stream_buffer_size_default(size)


def test_buffer_size_default_sizes_later_streams(audio_device):
    set_audio_stream_buffer_size_default(64)
    try:
        s = AudioStream.load(44100, 16, 1)
        s.update(bytes(128), 64)
        s.update(bytes(128), 64)
        assert not s.is_processed
        s.unload()
    finally:
        set_audio_stream_buffer_size_default(0)


def test_streams_released_while_the_device_is_closed(run_python):
    run_python("""
        from pelkin.audio.audio import audio
        from pelkin.audio_stream.audio_stream import AudioStream
        audio.init()
        kept, dropped = AudioStream.load(44100, 16, 2), AudioStream.load(22050, 8, 1)
        kept.set_callback(lambda buf, n: None)
        dropped.attach_processor(lambda buf, n: None)
        audio.close()
        del dropped
        kept.unload()
        audio.init()
        again = AudioStream.load(48000, 32, 2)
        again.play()
        audio.close()
    """)
