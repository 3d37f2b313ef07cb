"""What every resource type shares: pickling and copying refused, no instance dict and no
weak references, `valid` false once unloaded; and for the audio types, playing, pausing,
resuming and stopping, and volume, pitch and pan kept in single precision."""
import copy
import math
import pickle
import re
import weakref

import pytest

import pelkin as rl
from pelkin.audio_stream.audio_stream import AudioStream
from pelkin.image.image import Image
from pelkin.music.music import Music
from pelkin.sound.sound import Sound
from pelkin.texture.texture import Texture
from pelkin.wave.wave import Wave

from conftest import DATA_DIR

MODELS = DATA_DIR.parent.parent / "src" / "pelkin" / "data"
RAW = "self._raw cannot be converted to a Python object for pickling"
RECORD = "{} objects cannot be pickled: pickling of record members such as self._raw must be requested explicitly"

# name: (what it needs open, how it is made from the data folder, its pickling refusal)
RESOURCES = {
    "Image": (None, lambda d: Image.gen_color(2, 2, rl.RED), RECORD.format("Image")),
    "empty Image": (None, lambda d: Image(), RECORD.format("Image")),
    "Texture": ("window", lambda d: Texture.load(str(d / "red_blue_16x8.png")), RECORD.format("Texture")),
    "empty Texture": (None, lambda d: Texture(), RECORD.format("Texture")),
    "RenderTexture": ("window", lambda d: rl.RenderTexture.load(4, 4), "a RenderTexture cannot be pickled"),
    "empty RenderTexture": (None, lambda d: rl.RenderTexture(), "a RenderTexture cannot be pickled"),
    "empty Font": (None, lambda d: rl.Font(), "Font objects cannot be pickled"),
    "default Font": ("window", lambda d: rl.Font.default(), "Font objects cannot be pickled"),
    "empty Shader": (None, lambda d: rl.Shader(), "Shader objects cannot be pickled: they hold a GPU program"),
    "Mesh": ("window", lambda d: rl.Mesh.gen_cube(1, 1, 1), "Mesh objects cannot be pickled"),
    "Model": ("window", lambda d: rl.Model.load(str(MODELS / "crate.glb")), "Model objects cannot be pickled"),
    "Material": ("window", lambda d: rl.Material.default(), "Material objects cannot be pickled"),
    "ModelAnimation": ("window", lambda d: rl.ModelAnimation.load(str(MODELS / "bar.glb"))[0],
                       "ModelAnimation objects cannot be pickled"),
    "Wave": (None, lambda d: Wave.load(d / "tone.wav"), RAW),
    "Sound": ("audio_device", lambda d: Sound.load(str(d / "tone.wav")), RAW),
    "empty Sound": (None, lambda d: Sound(), RAW),
    "Music": ("audio_device", lambda d: Music.load(str(d / "tone.wav")),
              "self.raw cannot be converted to a Python object for pickling"),
    "AudioStream": ("audio_device", lambda d: AudioStream.load(22050, 16, 2), RAW),
    "empty AudioStream": (None, lambda d: AudioStream(), RAW),
}


@pytest.fixture(params=RESOURCES, ids=str)
def resource(request, data_dir):
    """(one of every resource type, as made by its usual loader or empty, its refusal)."""
    needs, make, refusal = RESOURCES[request.param]
    if needs:
        request.getfixturevalue(needs)
    made = make(data_dir)
    yield made, refusal
    made.unload()


@pytest.mark.parametrize("action", [pickle.dumps, copy.copy, copy.deepcopy, lambda o: o.__reduce__(),
                                    lambda o: o.__reduce_ex__(2), lambda o: o.__setstate__(None),
                                    lambda o: o.__setstate__(())],
                         ids=["dumps", "copy", "deepcopy", "reduce", "reduce_ex", "setstate None", "setstate ()"])
def test_pickling_and_copying_are_refused(resource, action):
    made, refusal = resource
    with pytest.raises(TypeError, match=f"^{re.escape(refusal)}$"):
        action(made)


def test_no_instance_dict_no_weak_reference_and_valid_read_only(resource):
    made, _ = resource
    with pytest.raises(AttributeError):
        made.extra = 1
    with pytest.raises(TypeError):
        weakref.ref(made)
    with pytest.raises(AttributeError):
        made.valid = True


def test_unload_leaves_it_not_valid_and_may_be_repeated(resource):
    made, _ = resource
    made.unload()
    assert not made.valid
    made.unload()
    assert not made.valid


# ---- the audio types: playing, and the settings every one keeps

AUDIO = {
    # 3.5 s: still playing long after the assertions.
    "Sound": lambda d: Sound.load(str(d / "tone_3500ms.wav")),
    "Music": lambda d: Music.load(str(d / "tone.wav")),
    "AudioStream": lambda d: AudioStream.load(22050, 16, 2),
}


@pytest.fixture(params=AUDIO)
def playable(request, audio_device, data_dir):
    made = AUDIO[request.param](data_dir)
    yield made
    made.unload()


def test_play_pause_resume_stop(playable):
    assert not playable.playing
    playable.play()
    assert playable.playing
    playable.pause()
    assert not playable.playing
    playable.resume()
    assert playable.playing
    playable.stop()
    assert not playable.playing


@pytest.mark.parametrize("name, value, stored", [("volume", 0.1, 0.10000000149011612), ("volume", 2, 2.0),
                                                 ("pitch", 0.5, 0.5), ("pitch", 2, 2.0), ("pan", True, 1.0),
                                                 ("pan", -0.25, -0.25), ("pan", -2.5, -2.5)])
def test_settings_are_kept_in_single_precision(playable, name, value, stored):
    setattr(playable, name, value)
    assert getattr(playable, name) == stored


@pytest.mark.parametrize("name", ["volume", "pitch", "pan"])
def test_setting_errors_leave_the_setting(playable, name):
    setattr(playable, name, 0.25)
    with pytest.raises(TypeError):
        setattr(playable, name, "1")
    with pytest.raises(NotImplementedError):
        delattr(playable, name)
    assert getattr(playable, name) == 0.25


@pytest.mark.parametrize("name", ["volume", "pitch", "pan"])
@pytest.mark.parametrize("value", [math.nan, math.inf, -math.inf, 1e39, -1e39])
def test_settings_refuse_values_that_are_not_finite(playable, name, value):
    # A NaN or infinite volume or pan turns the device's whole mix into NaN, a pitch its
    # resampling rate: refused before anything is stored. 1e39 is infinite in single precision.
    setattr(playable, name, 0.25)
    with pytest.raises(ValueError, match="finite"):
        setattr(playable, name, value)
    assert getattr(playable, name) == 0.25


# ---- after the window or the audio device closed (in a child: a wrong call crashes)

GPU_MADE = {
    "Texture": f"rl.Texture.load({str(DATA_DIR / 'red_blue_16x8.png')!r})",
    "RenderTexture": "rl.RenderTexture.load(4, 4)",
    "Shader": "rl.Shader.load(None, None)",
    "Mesh": "rl.Mesh.gen_cube(1, 1, 1)",
    "Model": f"rl.Model.load({str(MODELS / 'crate.glb')!r})",
}


@pytest.mark.parametrize("make", GPU_MADE.values(), ids=GPU_MADE.keys())
def test_gpu_resources_of_a_closed_window_are_not_valid(run_python, make):
    run_python(f"""
        import gc
        import pelkin as rl
        from pelkin.window.window import window
        window.init(32, 32, "first")
        kept, dropped, unloaded = {make}, {make}, {make}
        assert kept.valid and dropped.valid
        window.close()
        assert not kept.valid
        unloaded.unload()
        del dropped
        gc.collect()
        window.init(32, 32, "second")
        assert not kept.valid
        kept.unload()
        window.close()
    """)


AUDIO_MADE = {
    "Sound": f"Sound.load({str(DATA_DIR / 'tone.wav')!r})",
    "Music": f"Music.load({str(DATA_DIR / 'tone.wav')!r})",
    "AudioStream": "AudioStream.load(22050, 16, 2)",
}


@pytest.mark.parametrize("make", AUDIO_MADE.values(), ids=AUDIO_MADE.keys())
def test_audio_resources_take_every_call_with_the_device_closed(run_python, make):
    run_python(f"""
        from pelkin.audio.audio import audio
        from pelkin.audio_stream.audio_stream import AudioStream
        from pelkin.music.music import Music
        from pelkin.sound.sound import Sound
        audio.init()
        made = {make}
        audio.close()
        made.play(); made.pause(); made.resume(); made.stop()
        made.volume = made.pitch = made.pan = 0.5
        assert (made.volume, made.pitch, made.pan) == (0.5, 0.5, 0.5)
        made.playing
        made.unload()
        assert not made.valid
    """)
