"""Sound: loading, aliases sharing samples, replacing samples, playback and the cached
volume/pitch/pan, through raylib and the harness's null sink, which plays in real time."""
import array
import ctypes
import gc
import inspect
import pathlib
import struct
import time
import weakref

import pytest

from conftest import real_time_audio

from pelkin.audio_stream.audio_stream import AudioStream
from pelkin.sound.sound import Sound

FRAME_BYTES = 8  # raylib's device format: stereo 32-bit float


@pytest.fixture
def tone(audio_device, data_dir):
    return str(data_dir / "tone.wav")


@pytest.fixture
def long_sound(audio_device, data_dir):
    """3.5 s: still playing long after the assertions."""
    return Sound.load(str(data_dir / "tone_3500ms.wav"))


def test_empty_sound(audio_device):
    s = Sound("anything", 2, key=3)
    assert (s.valid, s.is_alias, s.frame_count, s.stream, s.playing) == (False, False, 0, None, False)
    assert (s.volume, s.pitch, s.pan) == (0.0, 0.0, 0.0)
    s.unload()
    for name in ("play", "pause", "resume", "stop"):
        getattr(s, name)()
    s.volume = 0.5
    assert s.volume == 0.5 and not s.playing


@pytest.mark.parametrize("name, frames", [("tone.wav", 24000), ("tone.ogg", 24000), ("tone.mp3", 24000),
                                          ("tone.qoa", 24000), ("stereo_400ms.wav", 19200),
                                          ("tone_2500ms.wav", 120000)])
def test_load_converts_to_the_device_format(audio_device, data_dir, name, frames):
    s = Sound.load(str(data_dir / name))
    assert s.valid and not s.is_alias
    assert s.frame_count == frames
    assert (s.volume, s.pitch, s.pan) == (1.0, 1.0, 0.5)
    assert isinstance(s.stream, AudioStream) and s.stream is s.stream
    assert (s.stream.sample_rate, s.stream.sample_size, s.stream.channels) == (48000, 32, 2)


def test_load_of_a_missing_file_raises_nothing(audio_device, tmp_path):
    s = Sound.load(str(tmp_path / "missing.wav"))
    assert not s.valid and s.frame_count == 0
    assert isinstance(s.stream, AudioStream)


def test_load_argument_handling(tone):
    class Name(str):
        pass

    for bad in (tone.encode(), Name(tone), pathlib.Path(tone), 5):
        with pytest.raises(TypeError):
            Sound.load(bad)
    with pytest.raises(AttributeError):
        Sound.load(None)
    with pytest.raises(UnicodeEncodeError):
        Sound.load("\udcff.wav")
    assert Sound.load(file_name=tone).valid
    assert Sound().load(tone).valid  # static: no binding through an instance


def test_introspection():
    assert str(inspect.signature(Sound.load)) == "(file_name) -> 'Sound'"
    assert list(inspect.signature(Sound.load_alias).parameters) == ["source"]
    assert list(inspect.signature(Sound.update).parameters) == ["self", "data", "frame_count"]
    assert Sound.load_alias.__qualname__ == "Sound.load_alias"
    assert Sound.load.__module__ == "pelkin.sound.sound"
    assert Sound.play.__annotations__ == {}
    with pytest.raises(TypeError):
        Sound.play(5)  # a receiver of another type is refused before its storage is read


def test_record_fields_are_read_only(tone):
    s = Sound.load(tone)
    with pytest.raises(AttributeError):
        s.frame_count = 3
    with pytest.raises(AttributeError):
        s.stream = None


@pytest.mark.parametrize("pitch", [1e-30, 1e-6, -1.0, 0.0])
def test_pitches_raylib_cannot_turn_into_a_rate(long_sound, pitch):
    # A tiny positive pitch overflows raylib's resampling rate; it plays at the slowest one
    # raylib can count. Zero and negative pitches raylib ignores.
    long_sound.pitch = pitch
    long_sound.play()
    assert long_sound.pitch == pytest.approx(pitch) and long_sound.playing


def wait_while_playing(s, limit=3.0):
    started = time.monotonic()
    while s.playing and time.monotonic() - started < limit:
        time.sleep(0.002)
    return time.monotonic() - started


@real_time_audio
def test_a_sound_plays_for_its_length(tone):
    s = Sound.load(tone)  # 0.5 s
    s.play()
    assert s.playing
    assert 0.4 < wait_while_playing(s) < 0.75


@real_time_audio
def test_pause_holds_the_position(tone):
    s = Sound.load(tone)
    s.play()
    time.sleep(0.2)
    s.pause()
    time.sleep(0.5)  # longer than what is left of the sound
    assert not s.playing
    s.resume()
    assert s.playing
    assert 0.15 < wait_while_playing(s) < 0.5


def test_unload_twice_keeps_frame_count_and_stream(tone):
    s = Sound.load(tone)
    stream = s.stream
    s.unload()
    s.unload()
    assert not s.valid and s.frame_count == 24000
    assert s.stream is stream and stream.sample_rate == 48000
    s.play()
    assert not s.playing


def test_stream_outlives_its_sound(tone):
    s = Sound.load(tone)
    stream = s.stream
    del s
    gc.collect()
    assert (stream.sample_rate, stream.sample_size, stream.channels) == (48000, 32, 2)


def test_subclass_loads_plain_sounds_and_is_collected_in_cycles(tone):
    class Effect(Sound):
        pass

    e = Effect.load(tone)
    assert type(e) is Sound
    cyclic = Effect()
    cyclic.me = cyclic
    watch = weakref.ref(cyclic)
    del cyclic
    gc.collect()
    assert watch() is None


# Aliases

def test_alias_shares_the_source(tone):
    s = Sound.load(tone)
    a = Sound.load_alias(s)
    assert a.valid and a.is_alias and not s.is_alias
    assert a.frame_count == s.frame_count
    assert (a.volume, a.pitch, a.pan) == (1.0, 1.0, 0.5)
    assert a.stream is not s.stream and a.stream.sample_rate == 48000
    b = Sound.load_alias(source=a)
    assert b.is_alias and b.frame_count == 24000


def test_destroying_an_alias_leaves_the_source_playable(long_sound):
    a = Sound.load_alias(long_sound)
    del a
    gc.collect()
    long_sound.play()
    assert long_sound.playing


@pytest.mark.parametrize("source", [None, 5, "tone.wav"])
def test_load_alias_refuses_non_sounds(audio_device, source):
    with pytest.raises(TypeError):
        Sound.load_alias(source)


def test_load_alias_refuses_a_source_that_is_not_loaded(run_python, data_dir):
    # LoadSoundAlias reads through the source's buffer pointer unchecked.
    result = run_python(f"""
        from pelkin.audio.audio import audio
        from pelkin.sound.sound import Sound
        TONE = {str(data_dir / "tone.wav")!r}
        audio.init()
        unloaded, unloaded_alias = Sound.load(TONE), Sound.load_alias(Sound.load(TONE))
        unloaded.unload()
        unloaded_alias.unload()
        for source in (Sound(), unloaded, unloaded_alias, Sound.load(TONE + ".missing")):
            try:
                Sound.load_alias(source)
            except ValueError as e:
                print("refused:", e)
    """)
    refusals = [line for line in result.stdout.splitlines() if line.startswith("refused:")]
    assert len(refusals) == 4 and all("not loaded" in line for line in refusals)


def test_alias_keeps_playing_the_samples_of_a_released_source(run_python, data_dir):
    # The samples stay until the last sound sharing them is released; the source itself
    # stops counting as loaded at once.
    run_python(f"""
        import gc, time
        from pelkin.audio.audio import audio
        from pelkin.sound.sound import Sound
        audio.init()
        s = Sound.load({str(data_dir / "tone_3500ms.wav")!r})
        a, b = Sound.load_alias(s), Sound.load_alias(s)
        s.unload()
        assert not s.valid and a.valid and b.valid
        a.play()
        assert a.playing
        del s
        gc.collect()
        a.update(bytes(8 * 1000), 1000)
        b.play()
        time.sleep(0.05)
        b.unload()
        c = Sound.load_alias(a)
        a.play()
        del a
        c.play()
        time.sleep(0.05)
        del c
        audio.close()
    """)


def test_any_order_of_alias_operations_frees_once(run_python, data_dir):
    # Random families of a sound and its aliases, checked against a model of which
    # members are loaded; a double free or a read of freed samples ends the child.
    run_python(f"""
        from hypothesis import given, settings, strategies as st
        from pelkin.audio.audio import audio
        from pelkin.sound.sound import Sound
        audio.init()
        TONE = {str(data_dir / "tone.wav")!r}
        op = st.tuples(st.sampled_from(["alias", "unload", "drop", "play", "update"]), st.integers(0, 7))

        @settings(max_examples=150, deadline=None, database=None, derandomize=True)
        @given(st.lists(op, max_size=25))
        def run(ops):
            family = [Sound.load(TONE)]
            loaded = [True]
            for kind, pick in ops:
                i = pick % len(family)
                member = family[i]
                if kind == "alias":
                    if loaded[i]:
                        family.append(Sound.load_alias(member))
                        loaded.append(True)
                    else:
                        try:
                            Sound.load_alias(member)
                        except ValueError:
                            pass
                        else:
                            raise AssertionError("alias of an unloaded sound")
                elif kind == "unload":
                    member.unload()
                    loaded[i] = False
                elif kind == "drop" and len(family) > 1:
                    del family[i], loaded[i]
                elif kind == "play":
                    member.play()
                elif kind == "update" and loaded[i]:
                    member.update(bytes(8 * 500), 500)
                assert [m.valid for m in family] == loaded

        run()
        audio.close()
    """, timeout=300)


# Replacing samples

@pytest.mark.parametrize("make", [bytes, bytearray, lambda n: array.array("f", bytes(n)),
                                  lambda n: memoryview(bytearray(n))])
def test_update_accepts_byte_buffers(tone, make):
    s = Sound.load(tone)
    assert s.update(make(FRAME_BYTES * 100), 100) is None
    s.update(data=make(FRAME_BYTES * s.frame_count), frame_count=s.frame_count)
    s.update(make(0), 0)


def test_update_stops_the_sound(long_sound):
    long_sound.play()
    long_sound.update(bytes(FRAME_BYTES * 10), 10)
    assert not long_sound.playing


def test_update_truncates_the_frame_count(tone):
    s = Sound.load(tone)
    s.update(bytes(FRAME_BYTES * 3), 3.9)  # three frames: the data has room for no more
    with pytest.raises(ValueError):
        s.update(bytes(FRAME_BYTES * 3), 4)


def test_update_converts_the_count_before_touching_data(tone):
    requests = []

    class Exporter:
        def __buffer__(self, flags):
            requests.append(flags)
            return memoryview(bytes(FRAME_BYTES))

    s = Sound.load(tone)
    with pytest.raises(OverflowError):
        s.update(Exporter(), 2**31)
    with pytest.raises(TypeError):
        s.update(Exporter(), "1")
    assert requests == []
    s.update(Exporter(), 1)
    assert len(requests) == 1


@pytest.mark.parametrize("data, error", [(5, TypeError), (None, TypeError), ("text", TypeError),
                                         (memoryview(bytes(64))[::2], BufferError)])
def test_update_needs_a_contiguous_buffer(tone, data, error):
    with pytest.raises(error):
        Sound.load(tone).update(data, 1)


@pytest.mark.parametrize("frames, size, message", [
    (-1, 8, "negative"),
    (168001, FRAME_BYTES * 168001, "exceeds"),
    (2**31 - 1, FRAME_BYTES * 10, "exceeds"),
    (100, FRAME_BYTES * 100 - 1, "bytes"),
    (1, 0, "bytes"),
])
def test_update_refuses_counts_out_of_bounds(run_python, data_dir, frames, size, message):
    # Refused before raylib copies anything: the sound keeps playing.
    result = run_python(f"""
        from pelkin.audio.audio import audio
        from pelkin.sound.sound import Sound
        audio.init()
        s = Sound.load({str(data_dir / "tone_3500ms.wav")!r})
        assert s.frame_count == 168000
        s.play()
        try:
            s.update(bytes({size}), {frames})
        except ValueError as e:
            print("refused:", e)
        print("playing:", s.playing)
    """)
    lines = [line for line in result.stdout.splitlines() if line.startswith(("refused:", "playing:"))]
    assert len(lines) == 2 and message in lines[0] and lines[1] == "playing: True"


@pytest.mark.parametrize("state", ["empty", "unloaded", "missing file"])
def test_update_refuses_a_sound_that_is_not_loaded(tone, state):
    s = {"empty": Sound, "unloaded": lambda: Sound.load(tone),
         "missing file": lambda: Sound.load(tone + ".missing")}[state]()
    if state == "unloaded":
        s.unload()
    with pytest.raises(ValueError, match="not loaded"):
        s.update(bytes(8), 0)


def wav(rate, data_bytes):
    """A 16-bit mono PCM WAV of silence that claims `rate` samples per second."""
    return struct.pack("<4sI4s4sIHHIIHH4sI", b"RIFF", 36 + data_bytes, b"WAVE", b"fmt ", 16, 1, 1, rate, rate * 2,
                       2, 16, b"data", data_bytes) + bytes(data_bytes)


def test_a_conversion_past_the_bound_is_refused(run_python, tmp_path):
    # 11000 frames at 1 Hz are 528 million frames at the device's rate, 4 GB of memory and
    # 20 seconds of conversion: refused before raylib converts, the same frames at 8 kHz load.
    (tmp_path / "1hz.wav").write_bytes(wav(1, 22000))
    (tmp_path / "8khz.wav").write_bytes(wav(8000, 22000))
    result = run_python(f"""
        import time
        from pelkin.audio.audio import audio
        from pelkin.sound.sound import Sound
        audio.init()
        started = time.monotonic()
        refused = Sound.load({str(tmp_path / "1hz.wav")!r})
        print("refused", refused.valid, refused.frame_count, round(time.monotonic() - started))
        kept = Sound.load({str(tmp_path / "8khz.wav")!r})
        print("kept", kept.valid, kept.frame_count)
    """, timeout=15)
    assert "refused False 0 0" in result.stdout and "kept True 66000" in result.stdout


# The device

def test_releases_after_the_device_closed(run_python, data_dir):
    # raylib's release functions take the device's lock, which closing destroys: these
    # releases wait for the device, and a reopened device finds nothing freed in its list.
    run_python(f"""
        import gc, time
        from pelkin.audio.audio import audio
        from pelkin.sound.sound import Sound
        TONE = {str(data_dir / "tone_3500ms.wav")!r}
        audio.init()
        s = Sound.load(TONE)
        a, b = Sound.load_alias(s), Sound.load_alias(s)
        for x in (s, a, b):
            x.play()
        audio.close()
        a.unload()
        del s
        s2 = Sound.load(TONE)
        assert not s2.valid
        gc.collect()
        audio.init()
        b.play()
        time.sleep(0.05)
        del b
        t = Sound.load(TONE)
        t.play()
        time.sleep(0.05)
        audio.close()
        del t
        audio.init()
        u = Sound.load(TONE)
        u.play()
        time.sleep(0.05)
        audio.close()
    """)


def test_calls_with_the_device_closed(run_python, data_dir):
    run_python(f"""
        from pelkin.audio.audio import audio
        from pelkin.sound.sound import Sound
        audio.init()
        s = Sound.load({str(data_dir / "tone.wav")!r})
        audio.close()
        a = Sound.load_alias(s)
        assert s.valid and not a.valid
        for x in (s, a):
            x.play(); x.pause(); x.resume(); x.stop()
            x.volume = x.pitch = x.pan = 0.5
            x.playing
        s.update(bytes(80), 10)
        s.unload()
        a.unload()
    """)


# The native table

class AudioStreamRecord(ctypes.Structure):
    _fields_ = [("buffer", ctypes.c_void_p), ("processor", ctypes.c_void_p), ("sampleRate", ctypes.c_uint),
                ("sampleSize", ctypes.c_uint), ("channels", ctypes.c_uint)]


class SoundRecord(ctypes.Structure):
    _fields_ = [("stream", AudioStreamRecord), ("frameCount", ctypes.c_uint)]


class IsAlias(ctypes.Structure):
    _fields_ = [("count", ctypes.c_int), ("is_alias", ctypes.c_int)]


def raylib():
    with open("/proc/self/maps") as maps:
        path = next(line.split()[-1] for line in maps if "libraylib" in line)
    lib = ctypes.CDLL(path)
    lib.LoadSound.restype, lib.LoadSound.argtypes = SoundRecord, [ctypes.c_char_p]
    lib.LoadSoundAlias.restype, lib.LoadSoundAlias.argtypes = SoundRecord, [SoundRecord]
    return lib


def test_table_new_and_c_unload(tone):
    get = ctypes.pythonapi.PyCapsule_GetPointer
    get.restype, get.argtypes = ctypes.c_void_p, [ctypes.py_object, ctypes.c_char_p]
    base = get(Sound.__dict__["__pyx_vtable__"], None)
    new = ctypes.PYFUNCTYPE(ctypes.py_object, SoundRecord, ctypes.POINTER(IsAlias))(
        ctypes.c_void_p.from_address(base).value)
    c_unload = ctypes.PYFUNCTYPE(None, ctypes.py_object)(ctypes.c_void_p.from_address(base + 8).value)
    lib = raylib()

    record = lib.LoadSound(tone.encode())
    owner = new(record, None)
    assert type(owner) is Sound and owner.valid and not owner.is_alias
    assert owner.frame_count == 24000 and (owner.volume, owner.pitch, owner.pan) == (1.0, 1.0, 0.5)
    assert owner.stream.sample_rate == 48000
    counted_out = new(lib.LoadSound(tone.encode()), ctypes.byref(IsAlias(0, 1)))
    assert not counted_out.is_alias
    alias = new(lib.LoadSoundAlias(record), ctypes.byref(IsAlias(1, 1)))
    assert alias.is_alias and alias.valid
    # This alias was made behind the module's back: it goes before its source.
    c_unload(alias)
    c_unload(alias)
    assert not alias.valid
    c_unload(owner)
    assert not owner.valid
