"""Wave: samples in CPU memory, loaded from files or memory or made from Python buffers,
converted, cropped, exported, and viewed as buffers without a copy."""
import array
import os
import pathlib
import struct

import numpy as np
import pytest

from pelkin.sound.sound import Sound
from pelkin.wave.wave import Wave


@pytest.fixture
def tone(data_dir):
    return Wave.load(data_dir / "tone.wav")


def wave_of(values, sample_size=16, channels=1, rate=22050):
    code = {8: "B", 16: "h", 32: "f"}[sample_size]
    return Wave.from_samples(array.array(code, values), rate, sample_size, channels)


def test_load_reads_the_file_format(data_dir, tone):
    assert (tone.valid, tone.frame_count, tone.sample_rate, tone.sample_size, tone.channels) == \
        (True, 11025, 22050, 16, 1)
    assert Wave.load(str(data_dir / "tone.wav")).frame_count == 11025
    for name in ("tone.ogg", "tone.mp3", "tone.qoa", "stereo_400ms.wav"):
        assert Wave.load(data_dir / name).valid, name


@pytest.mark.parametrize("name", ["missing.wav", "README.md", ".", "red_blue_16x8.png"])
def test_load_of_what_is_no_sound_gives_an_empty_wave(data_dir, name):
    w = Wave.load(data_dir / name)
    assert (w.valid, w.frame_count, w.load_samples(), len(memoryview(w).tobytes())) == (False, 0, [], 0)


def test_load_never_blocks_on_a_fifo(tmp_path, run_python):
    fifo = tmp_path / "pipe.wav"
    os.mkfifo(fifo)
    run_python(f"""
        from pelkin.wave.wave import Wave
        assert not Wave.load({str(fifo)!r}).valid
    """, timeout=20)


@pytest.mark.parametrize("path, error", [("a.wav\0.txt", ValueError), (b"tone.wav", TypeError), (5, TypeError),
                                         (None, TypeError), ("\udc80.wav", UnicodeEncodeError)])
def test_load_refuses_bad_names(path, error):
    with pytest.raises(error):
        Wave.load(path)


def test_load_from_memory_matches_load(data_dir, tone):
    from_memory = Wave.load_from_memory(".wav", (data_dir / "tone.wav").read_bytes())
    assert bytes(memoryview(from_memory)) == bytes(memoryview(tone))
    assert not Wave.load_from_memory(".png", (data_dir / "tone.wav").read_bytes()).valid
    assert not Wave.load_from_memory(".wav", b"RIFF junk").valid
    with pytest.raises(ValueError, match="null"):
        Wave.load_from_memory(".wav\0", b"")
    with pytest.raises(TypeError):
        Wave.load_from_memory(".wav", "text")


def test_construction_names_the_loaders():
    assert not Wave().valid
    with pytest.raises(TypeError, match=r"Wave\.load\(path\)"):
        Wave("tone.wav")
    with pytest.raises(TypeError, match="Wave.from_samples"):
        Wave(path="tone.wav")


@pytest.mark.parametrize("sample_size, code, values, floats", [
    (8, "B", [128, 192, 0, 255], [0.0, 0.5, -1.0, 127 / 128]),
    (16, "h", [0, 16384, -32768, 32767], [0.0, 0.5, -1.0, 32767 / 32768]),
    (32, "f", [0.0, 0.5, -1.0, 0.25], [0.0, 0.5, -1.0, 0.25]),
])
def test_samples_as_buffer_and_as_floats(sample_size, code, values, floats):
    w = Wave.from_samples(array.array(code, values), 8000, sample_size, 2)
    assert (w.frame_count, w.sample_size, w.channels) == (2, sample_size, 2)
    view = memoryview(w)
    assert (view.format, view.shape, view.readonly) == (code, (2, 2), False)
    assert view.tolist() == [values[:2], values[2:]]
    view.release()
    assert w.load_samples() == pytest.approx(floats)
    # Raw bytes of the same samples make the same Wave.
    raw = Wave.from_samples(array.array(code, values).tobytes(), 8000, sample_size, 2)
    assert bytes(memoryview(raw)) == bytes(memoryview(w))


def test_numpy_views_the_samples_without_a_copy(tone):
    samples = np.asarray(tone)
    assert samples.shape == (11025, 1) and samples.dtype == np.int16
    samples[:4, 0] = [0, 16384, -16384, 0]
    assert tone.load_samples()[:4] == [0.0, 0.5, -0.5, 0.0]
    # The view pins the samples: nothing may free or move them until it is gone.
    for change in (lambda: tone.crop(0, 10), lambda: tone.format(8000, 16, 1), tone.unload):
        with pytest.raises(BufferError):
            change()
    del samples
    tone.crop(0, 10)
    assert tone.frame_count == 10


@pytest.mark.parametrize("sample_size, code, channels", [(8, "B", 1), (16, "h", 1), (16, "h", 2), (32, "f", 3)])
def test_samples_is_one_flat_view_of_the_sample_type(sample_size, code, channels):
    values = [1, 2, 3, 4, 5, 6]
    w = wave_of(values, sample_size, channels)
    flat = w.samples()
    assert (flat.format, flat.shape, flat.readonly) == (code, (6,), False)
    assert flat.tolist() == values and flat[-1] == 6
    # Every channel is a slice of it, and writes reach the Wave.
    assert flat[::channels].tolist() == values[::channels]
    flat[0] = 7
    assert memoryview(w).tolist()[0][0] == 7


def test_samples_pins_the_wave_until_released(tone):
    flat = tone.samples()
    with pytest.raises(BufferError):
        tone.unload()
    flat.release()
    tone.unload()
    assert len(tone.samples()) == 0


def test_from_samples_reads_numpy_arrays_of_the_sample_type():
    stereo = np.array([[0.5, -0.5], [0.25, -0.25], [0.0, 1.0]], dtype=np.float32)
    w = Wave.from_samples(stereo, 44100, 32, 2)
    assert w.frame_count == 3
    assert np.array_equal(np.asarray(w), stereo)
    stereo[0, 0] = 9.0
    assert np.asarray(w)[0, 0] == 0.5, "the Wave keeps a copy"


@pytest.mark.parametrize("data, rate, size, channels, error", [
    (array.array("h", [0] * 4), 22050, 24, 1, "sample_size"),
    (array.array("h", [0] * 4), 22050, 16, 0, "channels"),
    (array.array("h", [0] * 4), 22050, 16, 9, "channels"),
    (array.array("h", [0] * 4), 0, 16, 1, "sample_rate"),
    (array.array("h", [0] * 4), -5, 16, 1, "sample_rate"),
    (array.array("d", [0] * 4), 22050, 32, 1, "format 'd'"),
    (array.array("i", [0] * 4), 22050, 32, 1, "format 'i'"),
    (np.zeros(4, dtype=np.float32), 22050, 16, 1, "format 'f'"),
    (np.zeros(4, dtype=">f4"), 22050, 32, 1, "format '>f'"),
    (bytes(3), 22050, 16, 1, "multiple"),
    (bytes(6), 22050, 16, 2, "multiple"),
    (b"", 22050, 16, 1, "multiple"),
])
def test_from_samples_refuses_what_is_not_samples(data, rate, size, channels, error):
    with pytest.raises(ValueError, match=error):
        Wave.from_samples(data, rate, size, channels)


@pytest.mark.parametrize("data, error", [("text", TypeError), (None, TypeError),
                                         (memoryview(bytes(64))[::2], BufferError)])
def test_from_samples_needs_a_contiguous_buffer(data, error):
    with pytest.raises(error):
        Wave.from_samples(data, 22050, 8, 1)


def test_copy_is_independent(tone):
    twin = tone.copy()
    assert bytes(memoryview(twin)) == bytes(memoryview(tone))
    np.asarray(twin)[:] = 0
    assert np.asarray(tone).any()
    assert not Wave().copy().valid


def test_crop_keeps_the_frames_asked_for():
    w = wave_of(range(10), channels=2)
    w.crop(1, 4)
    assert memoryview(w).tolist() == [[2, 3], [4, 5], [6, 7]]


@pytest.mark.parametrize("init, final", [(-1, 3), (3, 3), (4, 2), (0, 6), (5, 6), (0, 2**31 - 1)])
def test_crop_outside_the_frames_is_refused(init, final):
    w = wave_of(range(10), channels=2)
    with pytest.raises(ValueError, match="crop"):
        w.crop(init, final)
    assert w.frame_count == 5
    with pytest.raises(ValueError):
        Wave().crop(0, 1)


@pytest.mark.parametrize("rate, size, channels", [(22050, 32, 2), (11025, 8, 1), (44100, 16, 1), (8000, 16, 6)])
def test_format_converts(tone, rate, size, channels):
    expected_frames = tone.frame_count * rate // tone.sample_rate
    tone.format(rate, size, channels)
    assert (tone.sample_rate, tone.sample_size, tone.channels) == (rate, size, channels)
    assert abs(tone.frame_count - expected_frames) <= 2
    assert np.asarray(tone).shape == (tone.frame_count, channels)
    # The tone survives: its loudest sample stays near the original's.
    assert 0.3 < max(map(abs, tone.load_samples())) <= 1.0


@pytest.mark.parametrize("rate, size, channels", [
    (0, 16, 1), (-8000, 16, 1), (10**6, 16, 1), (22050, 24, 1), (22050, 0, 1), (22050, 16, 0), (22050, 16, 300),
])
def test_format_refuses_nonsense(tone, rate, size, channels):
    with pytest.raises(ValueError):
        tone.format(rate, size, channels)
    assert (tone.sample_rate, tone.sample_size, tone.channels, tone.frame_count) == (22050, 16, 1, 11025)


def test_format_refuses_a_huge_result_before_allocating():
    w = Wave.from_samples(bytes(2 * 100_000), 1, 16, 1)
    with pytest.raises(ValueError, match="256 MiB"):
        w.format(384000, 32, 8)
    assert w.sample_rate == 1


def test_export_round_trips(tmp_path, tone):
    tone.export(tmp_path / "copy.wav")
    back = Wave.load(tmp_path / "copy.wav")
    assert bytes(memoryview(back)) == bytes(memoryview(tone))
    tone.export(str(tmp_path / "copy.raw"))
    assert (tmp_path / "copy.raw").read_bytes() == bytes(memoryview(tone))
    for name in ("no/such/dir.wav", "no/such/dir.raw", "unknown.format"):
        with pytest.raises(OSError):
            tone.export(tmp_path / name)
    with pytest.raises(OSError):
        tone.export_as_code(tmp_path / "no" / "such.h")


def test_export_as_code_writes_a_header(tmp_path):
    w = wave_of([1, 2, 3, 4], channels=2, rate=8000)
    w.export_as_code(tmp_path / "beep.h")
    text = (tmp_path / "beep.h").read_text()
    assert "#define BEEP_FRAME_COUNT      2" in text and "#define BEEP_CHANNELS         2" in text
    assert "BEEP_DATA[8] = { 0x1, 0x0, 0x2, 0x0, 0x3, 0x0, 0x4, 0x0 };" in text


# raylib's text held twelve characters a byte and 2000 for the rest: a float sample of 39
# digits takes thirteen a byte, and the file's name is written five times.
@pytest.mark.parametrize("stem, samples, sample_size, count", [
    ("n" * 220, "[1, 2, 3, 4]", 16, 8),
    ("floats", "[-3.4e38] * 50_000", 32, 50_000),
], ids=["long name", "long samples"])
def test_export_as_code_holds_long_names_and_long_samples(run_python, tmp_path, stem, samples, sample_size, count):
    out = tmp_path / f"{stem}.h"
    run_python(f"""
        import array
        from pelkin.wave.wave import Wave
        code = {{16: "h", 32: "f"}}[{sample_size}]
        Wave.from_samples(array.array(code, {samples}), 8000, {sample_size}, 1).export_as_code({str(out)!r})
    """)
    text = out.read_text()
    assert text.count(stem.upper() + "_") == 5
    assert text.split("_DATA[")[1].split("= {")[1].count(",") == count - 1 and text.endswith(" };\n")


@pytest.mark.parametrize("export", ["export", "export_as_code"])
def test_export_of_an_empty_wave_is_refused(tmp_path, export):
    with pytest.raises(ValueError, match="no samples"):
        getattr(Wave(), export)(tmp_path / "empty.h")
    assert not (tmp_path / "empty.h").exists()


def test_unload_frees_once(tone):
    tone.unload()
    tone.unload()
    assert (tone.valid, tone.frame_count) == (False, 0)
    assert memoryview(tone).tobytes() == b""


def test_sound_from_wave_plays_the_samples(audio_device, tone):
    sound = Sound.load_from_wave(tone)
    assert sound.valid and sound.stream.sample_size == 32
    # Converted to the device's rate: the duration is kept.
    assert sound.frame_count / sound.stream.sample_rate == pytest.approx(0.5, abs=0.01)
    assert not Sound.load_from_wave(Wave()).valid
    with pytest.raises(TypeError):
        Sound.load_from_wave(bytes(4))


def test_sound_from_wave_without_device_is_not_valid(run_python, data_dir):
    run_python(f"""
        from pelkin.sound.sound import Sound
        from pelkin.wave.wave import Wave
        assert not Sound.load_from_wave(Wave.load({str(data_dir / 'tone.wav')!r})).valid
    """)


def test_sound_from_a_wave_too_long_for_the_device_is_not_made(audio_device):
    # As for Sound.load: the conversion to the device's rate is bounded before raylib allocates.
    w = Wave.from_samples(bytes(2 * 2_000_000), 1, 16, 1)
    assert not Sound.load_from_wave(w).valid
