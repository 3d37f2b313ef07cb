"""The audio device handle against raylib's real device (ALSA's null device here).

The session's device stays open here; opening and closing it is shown in
subprocesses, so other tests keep their device."""
import copy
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


@pytest.mark.parametrize("value, error", [("0.5", TypeError), (None, TypeError), (2**1024, OverflowError)])
def test_master_volume_refusals_leave_the_device_alone(device, value, error):
    device.master_volume = 0.75
    with pytest.raises(error):
        device.master_volume = value
    assert device.master_volume == 0.75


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
