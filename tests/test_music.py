"""Music: streams decoded while they play, fed by update(), through raylib and the harness's
null sink, which plays in real time; the override check of the native slots; len() and truth
through `length`."""
import copy
import ctypes
import gc
import inspect
import math
import os
import struct
import sys
import time

import pytest

from conftest import real_time_audio
from pelkin.audio_stream.audio_stream import AudioStream
from pelkin.music.music import Music

FORMATS = [("wav", 16), ("ogg", 16), ("mp3", 32), ("qoa", 32)]  # raylib's decoded sample size


@pytest.fixture
def tone(audio_device, data_dir):
    return str(data_dir / "tone.wav")


def empty_wav(path):
    """A valid WAV file with no frames."""
    header = struct.pack("<4sI4s4sIHHIIHH4sI", b"RIFF", 36, b"WAVE", b"fmt ", 16, 1, 1, 22050, 44100, 2, 16,
                         b"data", 0)
    path.write_bytes(header)
    return str(path)


def open_fds():
    return len(os.listdir("/proc/self/fd"))


def test_empty_music(audio_device):
    m = Music(1, x=2)
    assert (m.valid, m.looping, m.stream) == (False, False, None)
    assert (m.volume, m.pitch, m.pan) == (0.0, 0.0, 0.0)
    assert (m.length, m.time_played, len(m), bool(m)) == (0.0, 0.0, 0, False)
    m.unload()


@pytest.mark.parametrize("state", ["empty", "unloaded", "missing file", "loaded with the device closed"])
def test_calls_on_music_in_every_state(run_python, data_dir, state):
    # raylib's seek writes through the stream's buffer pointer unchecked, and its length
    # of a stream without sample rate is 0/0.
    run_python(f"""
        from pelkin.audio.audio import audio
        from pelkin.music.music import Music
        TONE = {str(data_dir / "tone.ogg")!r}
        audio.init()
        state = {state!r}
        if state == "empty":
            m = Music()
        elif state == "missing file":
            m = Music.load(TONE + ".missing")
        else:
            if state.endswith("closed"):
                audio.close()
            m = Music.load(TONE)
            if state == "unloaded":
                m.unload()
        m.looping = True
        m.volume = m.pitch = m.pan = 0.5
        for name in ("play", "pause", "resume", "update", "stop", "play", "update"):
            getattr(m, name)()
        for position in (0.1, 10.0, -1.0):
            m.seek(position)
        assert m.time_played == 0.0
        assert (len(m), bool(m)) == (0, False)
        assert m.length == (0.5 if state.endswith("closed") else 0.0)
        m.unload()
        m.unload()
        del m
        audio.init()
    """)


@pytest.mark.parametrize("ext, sample_size", FORMATS)
def test_load_reports_the_file(audio_device, data_dir, ext, sample_size):
    m = Music.load(str(data_dir / f"tone.{ext}"))
    assert m.valid
    assert m.length == pytest.approx(0.5, abs=1e-6)
    assert (len(m), bool(m)) == (0, False)
    assert (m.volume, m.pitch, m.pan) == (1.0, 1.0, 0.0)
    assert m.time_played == 0.0
    assert isinstance(m.stream, AudioStream) and m.stream is m.stream
    assert (m.stream.sample_rate, m.stream.sample_size, m.stream.channels) == (22050, sample_size, 1)


def test_stereo_file(audio_device, data_dir):
    m = Music.load(str(data_dir / "stereo_400ms.wav"))
    assert m.length == pytest.approx(0.4, abs=1e-6) and m.stream.channels == 2


@pytest.mark.parametrize("name, seconds, size", [("tone_2500ms.wav", 2.5, 2), ("tone_3500ms.wav", 3.5, 4),
                                                 ("tone_2600ms.wav", 2.6, 3)])
def test_len_rounds_half_to_even(audio_device, data_dir, name, seconds, size):
    m = Music.load(str(data_dir / name))
    assert m.length == pytest.approx(seconds, abs=1e-6)
    assert len(m) == size and bool(m)


def test_load_of_a_missing_file_raises_nothing(audio_device, tmp_path):
    m = Music.load(str(tmp_path / "missing.ogg"))
    assert not m.valid and m.length == 0.0 and len(m) == 0


def test_load_argument_handling(tone):
    class Name(str):
        pass

    for bad in (tone.encode(), Name(tone), 3):
        with pytest.raises(TypeError):
            Music.load(bad)
    with pytest.raises(AttributeError):
        Music.load(None)
    with pytest.raises(UnicodeEncodeError):
        Music.load("\ud800.wav")
    assert Music.load(filename=tone).valid
    assert Music().load(tone).valid
    assert str(inspect.signature(Music.load)) == "(filename) -> 'Music'"
    assert list(inspect.signature(Music.seek).parameters) == ["self", "position"]
    assert Music.seek.__qualname__ == "Music.seek" and Music.seek.__module__ == "pelkin.music.music"
    with pytest.raises(TypeError):
        Music.seek(AudioStream(), 0.5)


def test_record_fields_are_read_only(tone):
    m = Music.load(tone)
    for name in ("valid", "length", "time_played"):
        with pytest.raises(AttributeError):
            setattr(m, name, 1.0)
        with pytest.raises(AttributeError):
            delattr(m, name)


def test_unload_resets_the_record(tone):
    m = Music.load(tone)
    stream = m.stream
    m.looping = True
    m.unload()
    m.unload()
    assert (m.valid, m.looping, m.length, m.time_played, len(m)) == (False, False, 0.0, 0.0, 0)
    assert m.stream is stream and stream.sample_rate == 22050


def test_destruction_closes_the_file_once(tone):
    before = open_fds()
    m = Music.load(tone)
    assert open_fds() == before + 1
    m.unload()
    assert open_fds() == before
    m = Music.load(tone)
    del m
    gc.collect()
    assert open_fds() == before


def heap_in_use():
    class MallInfo2(ctypes.Structure):
        _fields_ = [(n, ctypes.c_size_t) for n in ("arena", "ordblks", "smblks", "hblks", "hblkhd", "usmblks",
                                                    "fsmblks", "uordblks", "fordblks", "keepcost")]
    mallinfo2 = ctypes.CDLL(None).mallinfo2
    mallinfo2.restype = MallInfo2
    info = mallinfo2()
    return info.uordblks + info.hblkhd


@pytest.mark.skipif("libasan" in os.environ.get("LD_PRELOAD", ""), reason="the sanitizer's allocator")
@pytest.mark.parametrize("ext", [f for f, _ in FORMATS])
def test_unload_frees_the_decoder(audio_device, data_dir, ext):
    # raylib's own release of a WAV decoder leaves its allocation (416 bytes) behind.
    path = str(data_dir / f"tone.{ext}")
    for _ in range(20):
        Music.load(path).unload()
    before = heap_in_use()
    for _ in range(200):
        Music.load(path).unload()
        del_me = Music.load(path)
        del del_me
    assert heap_in_use() - before < 200 * 100


@pytest.mark.parametrize("value, stored", [(True, True), (False, False), (None, False)])
def test_looping_takes_exactly_bools_and_none(tone, value, stored):
    m = Music.load(tone)
    m.looping = not stored
    m.looping = value
    assert m.looping is stored


@pytest.mark.parametrize("value", [1, 0, 1.0, "yes", []])
def test_looping_refuses_other_values(tone, value):
    m = Music.load(tone)
    m.looping = True
    with pytest.raises(TypeError):
        m.looping = value
    with pytest.raises(NotImplementedError):
        del m.looping
    assert m.looping is True


def played_times(m, updates=2000):
    """The times played seen while updating, until three differ. The short sleeps let
    the device's thread consume what update() queued."""
    seen = set()
    for _ in range(updates):
        m.update()
        seen.add(m.time_played)
        if len(seen) > 2:
            break
        time.sleep(0.001)
    return seen


@pytest.mark.parametrize("ext", [ext for ext, _ in FORMATS])
def test_time_played_moves_while_updated(audio_device, data_dir, ext):
    m = Music.load(str(data_dir / f"tone.{ext}"))
    m.looping = True
    m.play()
    seen = played_times(m)
    assert len(seen) > 2 and all(0.0 <= t < 0.5 for t in seen)


def test_time_played_stays_without_play(tone):
    m = Music.load(tone)
    assert played_times(m, updates=50) == {0.0}


@pytest.mark.parametrize("position", [math.nan, math.inf, -math.inf, 1e9])
def test_seek_refuses_positions_raylib_cannot_count(tone, position):
    # raylib turns position * sample rate into a 32-bit unsigned frame unchecked.
    m = Music.load(tone)
    m.seek(0.25)
    with pytest.raises(ValueError):
        m.seek(position)
    assert m.time_played == pytest.approx(0.25, abs=1e-3)


def test_seek_before_the_start_goes_to_the_start(tone):
    m = Music.load(tone)
    m.seek(0.25)
    m.seek(-3.0)
    assert m.time_played == 0.0


def update_for(m, seconds):
    until = time.monotonic() + seconds
    while time.monotonic() < until:
        m.update()
        time.sleep(0.005)


@real_time_audio
def test_time_played_follows_the_wall_clock(audio_device, data_dir):
    m = Music.load(str(data_dir / "tone_2500ms.wav"))
    m.looping = True
    m.play()
    update_for(m, 0.1)
    started, at_start = time.monotonic(), m.time_played
    update_for(m, 0.6)
    assert m.time_played - at_start == pytest.approx(time.monotonic() - started, abs=0.1)
    m.pause()
    update_for(m, 0.1)
    held = m.time_played
    update_for(m, 0.3)
    assert m.time_played == held
    m.resume()
    update_for(m, 0.3)
    assert m.time_played - held == pytest.approx(0.3, abs=0.1)


def test_seek_positions_the_stream(tone):
    m = Music.load(tone)
    m.seek(0.25)
    assert m.time_played == pytest.approx(0.25, abs=1e-3)
    m.seek(position=10)  # past the end: raylib reports the position modulo the length
    assert m.time_played == pytest.approx(0.0, abs=1e-3)
    with pytest.raises(TypeError):
        m.seek("0.1")


def test_stream_is_replaceable_and_deletable(tone, data_dir):
    m = Music.load(tone)
    other = Music.load(str(data_dir / "stereo_400ms.wav")).stream

    class Sub(AudioStream):
        pass

    m.stream = other
    assert m.stream is other
    sub = Sub()
    m.stream = sub
    assert m.stream is sub
    m.stream = None
    assert m.stream is None
    m.stream = other
    del m.stream
    assert m.stream is None
    with pytest.raises(TypeError):
        m.stream = 5
    assert m.stream is None
    # Playback never used the object.
    m.looping = True
    m.play()
    assert len(played_times(m)) > 2


def test_stream_outlives_its_music(tone):
    m = Music.load(tone)
    stream = m.stream
    del m
    gc.collect()
    assert (stream.sample_rate, stream.sample_size, stream.channels) == (22050, 16, 1)


def test_a_file_with_no_frames(run_python, tmp_path, data_dir):
    # raylib opens it and makes a playback buffer, but calls the stream invalid; updating
    # such a stream never returns and its time played divides by zero.
    path = empty_wav(tmp_path / "empty.wav")
    run_python(f"""
        from pelkin.audio.audio import audio
        from pelkin.music.music import Music
        audio.init()
        m = Music.load({path!r})
        assert not m.valid
        m.looping = True
        m.play()
        for _ in range(5):
            m.update()
        m.seek(0.1)
        assert (m.time_played, m.length, len(m)) == (0.0, 0.0, 0)
        m.unload()
        del m
        audio.close()
    """, timeout=30)


# len() and truth

def with_length(value):
    class Piece(Music):
        length = property(lambda self: value)

    return Piece()


class Rounds:
    def __init__(self, result):
        self.result = result

    def __round__(self):
        return self.result


class Index:
    def __index__(self):
        return 7


@pytest.mark.parametrize("length, size", [(2.5, 2), (3.5, 4), (0.49, 0), (10, 10), (Rounds(Index()), 7),
                                          (Rounds(True), 1)])
def test_len_uses_the_looked_up_length(length, size):
    m = with_length(length)
    assert len(m) == size
    assert bool(m) is (size != 0)


@pytest.mark.parametrize("length, error", [(math.nan, ValueError), (math.inf, OverflowError),
                                           (-3.0, ValueError), ("2", TypeError), (Rounds(2.0), TypeError),
                                           (Rounds(2**70), OverflowError)])
def test_len_errors(length, error):
    m = with_length(length)
    with pytest.raises(error):
        len(m)
    with pytest.raises(error):
        bool(m)


def test_len_uses_the_round_found_at_initialisation(run_python, data_dir):
    run_python(f"""
        import builtins
        from pelkin.audio.audio import audio
        from pelkin.music.music import Music
        audio.init()
        builtins.round = lambda x: 99
        assert len(Music.load({str(data_dir / "tone_3500ms.wav")!r})) == 4
    """)


# The device

def test_releases_after_the_device_closed(run_python, data_dir):
    # raylib's release functions take the device's lock, which closing destroys: a
    # release waits for the device (its file stays open until then).
    run_python(f"""
        import gc, os, time
        from pelkin.audio.audio import audio
        from pelkin.music.music import Music
        fds = lambda: len(os.listdir("/proc/self/fd"))

        def open_tones():
            found = 0
            for fd in os.listdir("/proc/self/fd"):
                try:
                    found += os.readlink(f"/proc/self/fd/{{fd}}").endswith("tone.wav")
                except OSError:
                    pass
            return found

        audio.init()
        waiting = Music.load({str(data_dir / "tone.wav")!r})
        audio.close()
        closed = fds()
        del waiting
        assert fds() == closed and open_tones() == 1
        audio.init()  # the waiting releases run as the device opens
        assert open_tones() == 0

        kept = Music.load({str(data_dir / "tone_2500ms.wav")!r})
        dropped = Music.load({str(data_dir / "tone.ogg")!r})
        for m in (kept, dropped):
            m.looping = True
            m.play()
            m.update()
        audio.close()
        kept.update()
        kept.seek(0.5)
        kept.time_played
        del dropped
        late = Music.load({str(data_dir / "tone.mp3")!r})
        assert late.valid
        late.play(); late.update(); late.seek(0.1)
        gc.collect()
        audio.init()
        kept.play()
        for _ in range(50):
            kept.update()
        time.sleep(0.05)
        del late
        kept.unload()
        audio.close()
    """)


def test_releases_run_at_once_while_the_device_was_never_opened(run_python, data_dir):
    # Only a device that was closed has lost its lock; before the first open every release
    # runs at once, so files do not pile up (under a low descriptor limit loads would fail).
    run_python(f"""
        import os, resource
        from pelkin.audio.audio import audio
        from pelkin.music.music import Music
        from pelkin.sound.sound import Sound
        TONE = {str(data_dir / "tone.wav")!r}
        fds = lambda: len(os.listdir("/proc/self/fd"))
        before = fds()
        for _ in range(300):
            Music.load(TONE).unload()
            Sound.load(TONE).unload()
        assert fds() == before, (before, fds())
        resource.setrlimit(resource.RLIMIT_NOFILE, (before + 16, resource.getrlimit(resource.RLIMIT_NOFILE)[1]))
        for _ in range(300):
            m = Music.load(TONE)
            assert m.valid
            del m
        assert not audio.ready and fds() == before
    """)


def test_music_loaded_before_the_device_plays_once_it_opens(run_python, data_dir):
    # raylib gives such music its decoder but no playback buffer; the buffer is made once
    # the device is open, with the settings recorded meanwhile.
    result = run_python(f"""
        import time
        from pelkin.audio.audio import audio
        from pelkin.music.music import Music
        m = Music.load({str(data_dir / "tone_2500ms.wav")!r})
        assert m.valid and m.length == 2.5
        m.volume = 0.5
        m.play()
        m.update()
        assert m.time_played == 0.0
        audio.init()
        m.play()
        until = time.monotonic() + 0.5
        while time.monotonic() < until:
            m.update()
            time.sleep(0.005)
        print("played", m.time_played > 0.2, m.volume)
        m.unload()
        audio.close()
    """)
    assert "played True 0.5" in result.stdout


# The native table and the override check

SLOT_NAMES = ["new", "c_load", "c_unload", "play", "stop", "pause", "resume", "update", "seek"]


@pytest.fixture(scope="module")
def slots():
    get = ctypes.pythonapi.PyCapsule_GetPointer
    get.restype, get.argtypes = ctypes.c_void_p, [ctypes.py_object, ctypes.c_char_p]
    base = get(Music.__dict__["__pyx_vtable__"], None)
    address = {name: ctypes.c_void_p.from_address(base + 8 * i).value for i, name in enumerate(SLOT_NAMES)}
    dispatching = ctypes.PYFUNCTYPE(None, ctypes.py_object, ctypes.c_int)
    found = {name: dispatching(address[name]) for name in ("play", "stop", "pause", "resume", "update")}
    found["seek"] = ctypes.PYFUNCTYPE(None, ctypes.py_object, ctypes.c_float, ctypes.c_int)(address["seek"])
    found["c_load"] = ctypes.PYFUNCTYPE(ctypes.py_object, ctypes.py_object)(address["c_load"])
    found["c_unload"] = ctypes.PYFUNCTYPE(None, ctypes.py_object)(address["c_unload"])
    return found


def call_slot(slots, name, music, skip_dispatch):
    if name == "seek":
        slots["seek"](music, 0.25, skip_dispatch)
    else:
        slots[name](music, skip_dispatch)


def test_c_load_and_c_unload(slots, tone):
    m = slots["c_load"](tone)
    assert type(m) is Music and m.valid and m.stream.sample_rate == 22050
    slots["c_unload"](m)
    assert not m.valid
    with pytest.raises(AttributeError):
        slots["c_load"](None)
    with pytest.raises(TypeError):
        slots["c_load"](b"tone.wav")


@pytest.mark.parametrize("skip_dispatch", [0, 1])
def test_plain_music_slots_run_their_own_behaviour(slots, tone, skip_dispatch):
    m = Music.load(tone)
    slots["seek"](m, 0.25, skip_dispatch)
    assert m.time_played == pytest.approx(0.25, abs=1e-3)
    m.seek(0.0)
    m.looping = True
    slots["play"](m, skip_dispatch)
    seen = set()
    for _ in range(2000):
        slots["update"](m, skip_dispatch)
        seen.add(m.time_played)
        if len(seen) > 2:
            break
        time.sleep(0.001)
    assert len(seen) > 2


class Recording(Music):
    def __init__(self):
        self.calls = []

    def play(self):
        self.calls.append(("play",))
        return "ignored"

    def stop(self):
        self.calls.append(("stop",))

    def pause(self):
        self.calls.append(("pause",))

    def resume(self):
        self.calls.append(("resume",))

    def update(self):
        self.calls.append(("update",))

    def seek(self, position):
        self.calls.append(("seek", position))


@pytest.mark.parametrize("name", ["play", "stop", "pause", "resume", "update", "seek"])
def test_subclass_overrides_reach_native_callers(slots, name):
    r = Recording()
    call_slot(slots, name, r, 0)
    assert r.calls == ([("seek", 0.25)] if name == "seek" else [(name,)])
    assert type(r.calls[0][-1]) is (float if name == "seek" else str)
    call_slot(slots, name, r, 1)
    assert len(r.calls) == 1


def test_base_method_on_a_subclass_calls_raylib():
    r = Recording()
    Music.play(r)
    Music.seek(r, 0.1)
    assert r.calls == []


def test_override_errors_reach_the_native_caller(slots):
    class Failing(Music):
        def update(self):
            raise KeyError("from the override")

        @property
        def play(self):
            raise LookupError("lookup")

    f = Failing()
    with pytest.raises(KeyError, match="from the override"):
        slots["update"](f, 0)
    with pytest.raises(LookupError):
        slots["play"](f, 0)
    slots["play"](f, 1)


# Destruction

def test_destruction_asks_valid_by_lookup():
    asked = []

    class Kept(Music):
        @property
        def valid(self):
            asked.append(True)
            return False

    k = Kept()
    del k
    gc.collect()
    assert asked == [True]


def test_destruction_reports_errors_of_valid(run_python):
    # The report's traceback holds the frame of `valid`, and so the object: it lives on
    # until the report goes, and then reports again.
    result = run_python("""
        import gc, sys
        from pelkin.music.music import Music
        reports = []
        sys.unraisablehook = reports.append

        class Broken(Music):
            @property
            def valid(self):
                raise RuntimeError("valid failed")

        b = Broken()
        del b
        gc.collect()
        (report,) = reports
        assert isinstance(report.exc_value, RuntimeError)
        assert str(report.object) == "pelkin.music.music.Music.__dealloc__"
        kept = report.exc_traceback.tb_frame.f_locals["self"]
        assert type(kept).__name__ == "Broken" and kept.stream is None and len(kept) == 0
        del report, kept
        reports.clear()
        gc.collect()
        assert len(reports) == 1
        print("done")
    """)
    assert "done" in result.stdout
    assert "RuntimeError: valid failed" in result.stderr


# ---- Music from memory, and `playing`.

@pytest.mark.parametrize("ext", [ext for ext, _ in FORMATS])
def test_load_from_memory_plays_a_copy_of_the_file(audio_device, data_dir, ext):
    data = bytearray((data_dir / f"tone.{ext}").read_bytes())
    m = Music.load_from_memory(f".{ext}", data)
    from_file = Music.load(str(data_dir / f"tone.{ext}"))
    assert m.valid and m.length == from_file.length
    data[:] = bytes(len(data))  # the music decodes its own copy
    m.looping = True
    m.play()
    assert m.playing
    seen = played_times(m)
    assert len(seen) > 2 and all(0.0 <= t < 0.5 for t in seen)
    m.pause()
    assert not m.playing
    m.unload()


@pytest.mark.parametrize("file_type, data, error", [(".ogg", b"not an ogg file", None), (".png", None, None),
                                                     (".xyz", b"", None), (".wav\0", b"", ValueError),
                                                     (b".wav", b"", TypeError), (".wav", "text", TypeError)])
def test_load_from_memory_of_what_is_no_music(audio_device, data_dir, file_type, data, error):
    if data is None:
        data = (data_dir / "tone.wav").read_bytes()
    if error:
        with pytest.raises(error):
            Music.load_from_memory(file_type, data)
    else:
        assert not Music.load_from_memory(file_type, data).valid


@pytest.mark.skipif("libasan" in os.environ.get("LD_PRELOAD", ""), reason="the sanitizer's allocator")
def test_load_from_memory_frees_its_copy(audio_device, data_dir):
    data = (data_dir / "tone.ogg").read_bytes()
    for _ in range(20):
        Music.load_from_memory(".ogg", data).unload()
    before = heap_in_use()
    for _ in range(100):
        Music.load_from_memory(".ogg", data).unload()
        del_me = Music.load_from_memory(".ogg", data)
        del del_me
    assert heap_in_use() - before < 100 * 100
