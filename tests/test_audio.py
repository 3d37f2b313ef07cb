"""The audio device handle against raylib's real device (the harness's null sink).

The session's device stays open here; opening and closing it is shown in
subprocesses, so other tests keep their device."""
import copy
import math
import pickle

import pytest

from pelkin.audio import audio as audio_module
from pelkin.audio.audio import Audio, audio

CHECKSUMS = (0xE3B0C44, 0xDA39A3E, 0xD41D8CD)


@pytest.fixture
def device(audio_device):
    yield audio_device
    audio_device.master_volume = 1.0


def test_construction_ignores_arguments_and_touches_no_device(run_python):
    run_python("""
        from pelkin.audio.audio import Audio, audio
        assert isinstance(audio, Audio)
        extra = Audio(1, 2, x=3)
        assert type(extra) is Audio and extra is not audio
        assert not audio.ready
    """)


def test_device_lifecycle(run_python):
    out = run_python("""
        from pelkin.audio.audio import Audio, audio
        other = Audio()
        seen = [audio.ready]
        audio.init()
        seen += [audio.ready, other.ready]
        other.close()
        seen += [audio.ready, other.ready]
        other.init()
        seen += [audio.ready]
        audio.close()
        print(seen)
    """).stdout
    assert out.splitlines()[-1] == "[False, True, True, False, False, True]"


@pytest.mark.parametrize("steps", [
    "audio.init(); audio.init(); assert audio.ready; audio.close(); assert not audio.ready",
    "audio.init(); audio.close(); audio.close(); assert not audio.ready",
    "audio.close(); assert not audio.ready",
    "audio.init(); audio.close(); audio.init(); assert audio.ready; audio.close()",
    "audio.master_volume = 0.5; v = audio.master_volume; audio.init(); audio.close()",
    "audio.init(); audio.close(); audio.master_volume = 0.25; assert audio.master_volume == 0.25",
], ids=["init-twice", "close-twice", "close-before-init", "init-close-init",
        "volume-before-init", "volume-after-close"])
def test_device_states_do_not_crash(run_python, steps):
    # raylib 6.0 crashes when the device is opened a second time; audio.init() keeps it.
    out = run_python(f"""
        from pelkin.audio.audio import audio
        {steps}
        print("survived")
    """).stdout
    assert out.splitlines()[-1] == "survived"


def test_master_volume_is_asked_of_raylib(device):
    device.master_volume = 0.5
    assert device.master_volume == 0.5
    device.master_volume = 1
    assert device.master_volume == 1.0 and type(device.master_volume) is float
    device.master_volume = 0.1  # narrowed to single precision on the way in
    assert device.master_volume == 0.10000000149011612
    assert Audio().master_volume == device.master_volume
    device.master_volume = -1  # refused by raylib's device, so the last volume stays
    assert device.master_volume == 0.10000000149011612


@pytest.mark.parametrize("value, error", [("0.5", TypeError), (None, TypeError), (2**1024, OverflowError),
                                          (math.nan, ValueError), (math.inf, ValueError), (1e39, ValueError)])
def test_master_volume_refusals_leave_the_device_alone(device, value, error):
    device.master_volume = 0.75
    with pytest.raises(error):
        device.master_volume = value
    assert device.master_volume == 0.75


# ---- what the device prints


def test_an_audio_program_is_quiet_by_default(run_python, data_dir):
    result = run_python(f"""
        from pelkin.audio.audio import audio
        from pelkin.music.music import Music
        from pelkin.sound.sound import Sound
        audio.init()
        Sound.load({str(data_dir / "tone.wav")!r}).play()
        Music.load({str(data_dir / "tone.ogg")!r}).unload()
        audio.close()
    """)
    assert "INFO:" not in result.stdout + result.stderr


def test_a_level_the_program_chose_is_kept(run_python):
    result = run_python("""
        from pelkin.audio.audio import audio
        from pelkin.enums import TraceLogLevel
        from pelkin.window.window import set_trace_log_level
        audio.init()
        audio.close()
        set_trace_log_level(TraceLogLevel.Info)
        audio.init()
        audio.close()
    """)
    assert "INFO: AUDIO: Device initialized successfully" in result.stdout


# ---- fork


FORK_PRELUDE = """
    import gc, os, sys, time
    from pelkin.audio.audio import audio
    from pelkin.music.music import Music
    from pelkin.sound.sound import Sound
    DATA = {data!r}
    audio.init()
    s = Sound.load(DATA + "/tone_3500ms.wav")
    s.play()
    m = Music.load(DATA + "/tone.ogg")
    m.looping = True
    m.play()
    m.update()

    def refusals():
        refused = []
        for name, call in [("play", s.play), ("stop", s.stop), ("update", lambda: s.update(bytes(8), 1)),
                           ("playing", lambda: s.playing), ("volume", lambda: setattr(s, "volume", 0.5)),
                           ("alias", lambda: Sound.load_alias(s)), ("music.play", m.play),
                           ("music.update", m.update), ("seek", lambda: m.seek(0.1)),
                           ("pitch", lambda: setattr(m, "pitch", 2.0)), ("time_played", lambda: m.time_played)]:
            try:
                call()
            except RuntimeError:
                refused.append(name)
        return refused

    pid = os.fork()
    if pid == 0:
"""

FORK_EPILOGUE = """
    _, status = os.waitpid(pid, 0)
    assert status == 0, status
    # The parent's device, sounds and music are as they were.
    assert audio.ready and s.playing
    m.update()
    time.sleep(0.1)
    m.update()
    assert m.time_played > 0
    s.unload()
    m.unload()
    audio.close()
    print("parent done")
"""

FORK_CHILDREN = {
    # Every call on the inherited device and resources refuses; dropping them releases
    # nothing of the parent's (raylib would take the lock that the parent's mixer may hold).
    "uses the inherited": """
        print("refused", refusals())
        for load in (lambda: Sound.load(DATA + "/tone.wav"), lambda: Music.load(DATA + "/tone.wav")):
            try:
                load()
            except RuntimeError:
                print("load refused")
        try:
            audio.master_volume = 0.5
        except RuntimeError:
            print("volume refused")
        print("ready", audio.ready)
        audio.close()
        s.unload()
        del m
        gc.collect()
        os._exit(0)
    """,
    # Finalisation at the child's exit destroys what it inherited.
    "only computes": """
        total = sum(i * i for i in range(10**5))
        print("computed", total)
        sys.exit(0)
    """,
    # libpulse refuses a forked child, so its own device is ALSA's (fast) null device here.
    "opens its own device": """
        audio.init()
        own = Sound.load(DATA + "/tone.wav")
        own.play()
        print("own", audio.ready, own.valid)
        print("refused", refusals())
        own.unload()
        s.unload()
        audio.close()
        os._exit(0)
    """,
}

ALL_REFUSED = "refused ['play', 'stop', 'update', 'playing', 'volume', 'alias', 'music.play', 'music.update', " \
              "'seek', 'pitch', 'time_played']"


@pytest.mark.parametrize("child", FORK_CHILDREN)
def test_a_forked_child_leaves_the_parents_device_alone(run_python, data_dir, child):
    import textwrap
    code = (textwrap.dedent(FORK_PRELUDE.format(data=str(data_dir))) +
            textwrap.indent(textwrap.dedent(FORK_CHILDREN[child]), "    ") + textwrap.dedent(FORK_EPILOGUE))
    out = run_python(code, timeout=60).stdout
    assert "parent done" in out
    if child == "uses the inherited":
        assert ALL_REFUSED in out and out.count("load refused") == 2 and "volume refused" in out
        assert "ready False" in out
    elif child == "only computes":
        assert "computed" in out
    else:
        assert "own True True" in out and ALL_REFUSED in out


def test_property_protection():
    with pytest.raises(NotImplementedError):
        del audio.master_volume
    with pytest.raises(AttributeError):
        audio.ready = True


def test_methods_take_no_arguments():
    for call in (lambda: audio.init(1), lambda: audio.close(x=1), lambda: Audio.init()):
        with pytest.raises(TypeError):
            call()
    assert Audio.init.__annotations__ == {"return": "None"}
    assert Audio.close.__annotations__ == {"return": "None"}


# ---- pickling


def test_reduces_to_form_a():
    assert audio.__reduce__() == (audio_module.__pyx_unpickle_Audio, (Audio, CHECKSUMS[0], ()))


def test_checksums_come_from_the_empty_field_list():
    import hashlib
    assert tuple(int(getattr(hashlib, a)(b"").hexdigest()[:7], 16)
                 for a in ("sha256", "sha1", "md5")) == CHECKSUMS


def test_round_trip_makes_no_device_call(run_python):
    run_python("""
        import copy, pickle
        from pelkin.audio.audio import Audio, audio
        clone = pickle.loads(pickle.dumps(audio))
        assert type(clone) is Audio and clone is not audio
        assert not audio.ready
        audio.init()
        clone = copy.deepcopy(audio)
        assert audio.ready and clone.ready
        audio.close()
    """)


@pytest.mark.parametrize("checksum", CHECKSUMS)
def test_all_three_checksums_rebuild(checksum):
    assert type(audio_module.__pyx_unpickle_Audio(Audio, checksum, ())) is Audio
    assert type(audio_module.__pyx_unpickle_Audio(Audio, checksum, None)) is Audio


def test_checksum_mismatch():
    with pytest.raises(pickle.PickleError) as info:
        audio_module.__pyx_unpickle_Audio(Audio, 1, None)
    assert str(info.value) == "Incompatible checksums (0x1 vs (0xe3b0c44, 0xda39a3e, 0xd41d8cd) = ())"


class Tagged(Audio):
    pass


def test_subclass_dictionary():
    a = Tagged()
    assert a.__reduce__() == (audio_module.__pyx_unpickle_Audio, (Tagged, CHECKSUMS[0], ()))
    a.tag = [1]
    rebuild, args, state = a.__reduce__()
    assert args == (Tagged, CHECKSUMS[0], None) and state == ({"tag": [1]},)
    clone = pickle.loads(pickle.dumps(a))
    assert type(clone) is Tagged and clone.tag == [1]
    assert copy.copy(a).tag is a.tag


def test_setstate():
    a = Audio()
    assert a.__setstate__(()) is None
    assert a.__setstate__(({},)) is None
    assert a.__setstate__((0, "ignored")) is None  # a false dictionary item is skipped
    with pytest.raises(TypeError):
        a.__setstate__([])
    with pytest.raises(TypeError):
        a.__setstate__(None)
    with pytest.raises(AttributeError):
        a.__setstate__(({"x": 1},))
    t = Tagged()
    t.__setstate__(({"x": 1},))
    assert t.x == 1


# Loaders run before audio.init(): the newer ones warn, the specified Sound.load and
# Music.load pass their requests on unchecked, as they always have.

LOADERS_BEFORE_INIT = [
    ("Sound.load_from_wave(rl.Wave.load(DATA / 'tone.wav'))", "Sound.load_from_wave()"),
    ("Music.load_from_memory('.ogg', (DATA / 'tone.ogg').read_bytes())", "Music.load_from_memory()"),
    ("AudioStream.load(44100, 16, 2)", "AudioStream.load()"),
    ("Sound.load(str(DATA / 'tone.wav'))", None),
    ("Music.load(str(DATA / 'tone.ogg'))", None),
]


@pytest.mark.parametrize("code, warned", LOADERS_BEFORE_INIT, ids=[row[0].split("(")[0] for row in LOADERS_BEFORE_INIT])
def test_loaders_before_init_say_so(run_python, code, warned):
    run_python(f"""
        import pathlib, warnings
        import pelkin as rl
        from pelkin import Sound, Music, AudioStream
        DATA = pathlib.Path(rl.__file__).parent / "data"
        with warnings.catch_warnings(record=True) as caught:
            warnings.simplefilter("always")
            made = {code}
        messages = [str(w.message) for w in caught if w.category is RuntimeWarning]
        if {warned!r} is None:
            assert messages == [], messages
        else:
            assert messages == [{warned!r} + " before audio.init(): the audio device is not open, so nothing made "
                                "here will play"], messages
            with warnings.catch_warnings():
                warnings.simplefilter("error")
                try:
                    {code}
                except RuntimeWarning:
                    pass
                else:
                    raise AssertionError("the warning filters did not make it an error")
        rl.audio.init()
        with warnings.catch_warnings():
            warnings.simplefilter("error")
            assert ({code}).valid
        rl.audio.close()
    """)
