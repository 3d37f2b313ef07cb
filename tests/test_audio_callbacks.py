"""Python callbacks of raylib's mixer: stream callbacks, stream processors and the device's
mixed processors, against the real device. What a callback writes is checked where it ends
up, in the mix that goes to the device (seen through a mixed processor)."""
import gc
import sys
import threading
import time
import weakref

import numpy as np
import pytest

from pelkin.audio.audio import audio
from pelkin.audio_stream.audio_stream import AudioStream, _callback_stats, set_audio_stream_buffer_size_default
from pelkin.sound.sound import Sound
from pelkin.wave.wave import Wave

# raylib's pan law at the centre: each channel at 0.5 * 0.5 * (3 - 0.25) of the stream.
CENTRE = 0.6875


def wait_for(condition, timeout=10.0):
    end = time.monotonic() + timeout
    while not condition():
        if time.monotonic() > end:
            raise AssertionError("timed out")
        time.sleep(0.002)


RAMP = 100_000


def ramp(start, frames):
    """Frames start.. of a stereo test signal that never repeats nor is silent in a test:
    left (i % RAMP + 1) / RAMP, right its negative."""
    left = ((np.arange(start, start + frames) % RAMP + 1) / RAMP).astype(np.float32)
    return np.stack([left, -left], axis=1)


def abandoned():
    """How many requests the mixer has given up or not made so far (a request given up
    while it ran keeps the next one from being made), in this process."""
    stats = _callback_stats()
    return stats["abandoned"] + stats["skipped"]


def assert_ramp(signal, fed, scale=1.0, gaps=0):
    """`signal` is the ramp, scaled, in order, from (about) the first frame fed to the last.
    A request that the mixer gave up at play() or stop(), while this thread waited for
    raylib's lock, may cut a chunk at either end; each of the `gaps` requests it gave up
    in between (a slow machine) may cut one from the middle. Nothing else may be missing,
    repeated or changed."""
    assert len(signal), "nothing was heard"
    index = np.rint(signal[:, 0] / scale * RAMP).astype(np.int64) - 1
    breaks = np.flatnonzero(np.diff(index) != 1)
    assert len(breaks) <= gaps, f"{len(breaks)} breaks in the ramp, {gaps} requests given up"
    assert np.all(np.diff(index) >= 1), "frames heard out of order or twice"
    np.testing.assert_allclose(signal, ramp(0, index[-1] + 1)[index] * scale, rtol=1e-5)
    missing = (index[-1] - index[0] + 1) - len(index)
    assert index[0] <= 2048 and index[-1] + 1 >= fed - 2048, (index[0], index[-1], fed)
    assert missing <= gaps * 4096, (missing, gaps)


class Feeder:
    """A stream callback writing the ramp."""
    def __init__(self):
        self.frames = 0

    def __call__(self, buffer, frames):
        np.frombuffer(buffer, np.float32)[:] = ramp(self.frames, frames).ravel()
        self.frames += frames


class Capture:
    """A processor keeping copies of the frames it sees."""
    def __init__(self):
        self.chunks = []
        self.frames = 0

    def __call__(self, buffer, frames):
        self.chunks.append(np.frombuffer(buffer, np.float32).reshape(-1, 2).copy())
        self.frames += frames

    def sounding(self):
        """The frames that are not silent."""
        frames = np.concatenate(self.chunks) if self.chunks else np.zeros((0, 2), np.float32)
        return frames[frames[:, 0] != 0]



@pytest.fixture(scope="module")
def device_rate(audio_device):
    return Sound.load_from_wave(Wave.from_samples(bytes(64), 8000, 16, 1)).stream.sample_rate


@pytest.fixture
def streams(audio_device):
    made, mixed = [], []

    def make(rate, size=32, channels=2):
        made.append(AudioStream.load(rate, size, channels))
        return made[-1]
    make.mixed = mixed
    yield make
    for processor in mixed:
        audio.detach_mixed_processor(processor)
    for s in made:
        s.unload()


def attach_mixed(streams, processor):
    audio.attach_mixed_processor(processor)
    streams.mixed.append(processor)


def test_a_callback_stream_is_heard_frame_for_frame(streams, device_rate):
    feeder, heard = Feeder(), Capture()
    attach_mixed(streams, heard)
    s = streams(device_rate)
    s.set_callback(feeder)
    given_up = abandoned()
    s.play()
    wait_for(lambda: feeder.frames >= device_rate // 2)
    s.stop()
    # At the device's own rate the stream's converter only delays by a frame: every frame
    # the callback wrote reaches the mix, in order, at the centre's level. (A request the
    # mixer gave up, while this thread waited for raylib's lock, plays as silence.)
    assert_ramp(heard.sounding(), feeder.frames, CENTRE, abandoned() - given_up)


def test_a_processor_sees_every_frame(streams, device_rate):
    feeder, seen = Feeder(), Capture()
    s = streams(device_rate)
    s.set_callback(feeder)
    s.attach_processor(seen)
    given_up = abandoned()
    s.play()
    wait_for(lambda: feeder.frames >= device_rate // 2)
    s.stop()
    assert_ramp(seen.sounding(), feeder.frames, gaps=abandoned() - given_up)


def test_an_updated_stream_is_heard(streams, device_rate):
    set_audio_stream_buffer_size_default(8192)
    try:
        s = streams(device_rate)
    finally:
        set_audio_stream_buffer_size_default(0)
    heard = Capture()
    attach_mixed(streams, heard)
    fed = 0
    s.play()
    while fed < 4 * 8192:
        if s.is_processed:
            s.update(ramp(fed, 8192), 8192)
            fed += 8192
        time.sleep(0.001)
    wait_for(lambda: len(heard.sounding()) >= 3 * 8192)
    s.stop()
    # Where the device drains faster than Python feeds, raylib plays silence in between.
    # This thread's update() and is_processed calls make the mixer give up the mixed
    # processor's request when they meet a mixing round: the capture may miss a chunk
    # there. What it hears is the fed frames, in order, each piece exact.
    signal = heard.sounding()[:3 * 8192, 0] / CENTRE
    index = np.rint(signal * RAMP).astype(np.int64) - 1
    np.testing.assert_allclose(signal, (index + 1) / RAMP, rtol=1e-4)
    assert np.all(np.diff(index) >= 1), "frames heard out of order or twice"
    assert len(index) >= 0.75 * (index[-1] - index[0] + 1), "most of what was fed is heard"


def test_the_callback_is_asked_at_the_rate_the_device_plays(streams, device_rate):
    feeder = Feeder()
    s = streams(device_rate)
    s.set_callback(feeder)
    s.play()
    # The sound server takes a moment to start pulling; the rate is measured after that.
    wait_for(lambda: feeder.frames > device_rate // 4)
    start, began = feeder.frames, time.monotonic()
    time.sleep(1.5)
    rate = (feeder.frames - start) / (time.monotonic() - began)
    s.stop()
    if rate > 3 * device_rate:
        pytest.skip(f"the device drains {rate / device_rate:.0f} times faster than it plays: no real-time sink")
    assert rate == pytest.approx(device_rate, rel=0.2)


@pytest.mark.parametrize("size, code, channels", [(8, "B", 1), (16, "h", 2), (32, "f", 1)])
def test_the_callback_buffer_has_the_stream_format(streams, device_rate, size, code, channels):
    seen = []

    def look(buffer, frames):
        seen.append((buffer.format, buffer.itemsize, len(buffer), frames, buffer.readonly))
    s = streams(device_rate, size, channels)
    s.set_callback(look)
    s.play()
    wait_for(lambda: seen)
    s.stop()
    fmt, itemsize, length, frames, readonly = seen[0]
    assert (fmt, itemsize, length, readonly) == (code, size // 8, frames * channels, False)


# What a callable may keep of its buffer past the call, and how it writes through it later.
KEPT = {
    "numpy view": (lambda buffer: np.frombuffer(buffer, np.float32), lambda kept: kept.fill(1e6)),
    "memoryview slice": (lambda buffer: buffer[8:], lambda kept: np.frombuffer(kept, np.float32).fill(1e6)),
    "cast memoryview": (lambda buffer: buffer.cast("B"), lambda kept: np.frombuffer(kept, np.float32).fill(1e6)),
    "view of a view": (lambda buffer: memoryview(np.frombuffer(buffer, np.float32)),
                       lambda kept: np.frombuffer(kept, np.float32).fill(1e6)),
}


@pytest.mark.parametrize("kind", KEPT)
def test_a_view_kept_past_the_call_reaches_no_stream(streams, device_rate, kind):
    # One stream keeps a view of its buffer; the other writes silence into its own and then
    # 1e6 through that view. Every frame the device mixes stays silent.
    keep, write = KEPT[kind]
    kept, heard = [], Capture()

    def keeper(buffer, frames):
        np.frombuffer(buffer, np.float32).fill(0.0)
        if not kept:
            kept.append(keep(buffer))

    def silent(buffer, frames):
        np.frombuffer(buffer, np.float32).fill(0.0)
        if kept:
            write(kept[0])
    attach_mixed(streams, heard)
    a, b = streams(device_rate), streams(device_rate)
    a.set_callback(keeper)
    b.set_callback(silent)
    a.play()
    wait_for(lambda: kept)
    b.play()
    wait_for(lambda: len(heard.chunks) > 40)
    a.stop()
    b.stop()
    mix = np.concatenate(heard.chunks)
    assert np.abs(mix).max() == 0.0, f"{np.count_nonzero(mix)} of {mix.size} samples sounded"


def test_a_buffer_kept_past_the_call_refuses_new_views(streams, device_rate):
    kept = []

    def keeper(buffer, frames):
        if not kept:
            kept.append((buffer, buffer.obj))
    s = streams(device_rate)
    s.set_callback(keeper)
    s.play()
    wait_for(lambda: kept)
    s.stop()
    buffer, exporter = kept[0]
    with pytest.raises(ValueError, match="released"):
        buffer[0]
    with pytest.raises(BufferError, match="only while the callback runs"):
        memoryview(exporter)


def test_a_callback_that_raises_is_reported_and_gives_silence(streams, device_rate, monkeypatch):
    reports = []
    monkeypatch.setattr(sys, "unraisablehook", reports.append)
    calls = []

    def flaky(buffer, frames):
        calls.append(frames)
        samples = np.frombuffer(buffer, np.float32)
        if len(calls) % 2:
            samples[:] = 0.9
            raise ZeroDivisionError("every other time")
        samples[:] = 0.5
    heard = Capture()
    attach_mixed(streams, heard)
    s = streams(device_rate)
    s.set_callback(flaky)
    s.play()
    wait_for(lambda: len(calls) >= 6)
    s.stop()
    assert {type(r.exc_value) for r in reports} == {ZeroDivisionError}
    assert all(r.object is flaky for r in reports)
    mix = np.concatenate(heard.chunks)
    assert mix.max() == pytest.approx(0.5 * CENTRE), "what a failing callback wrote never reaches the mix"


def test_a_processor_that_raises_leaves_the_frames(streams, device_rate, monkeypatch):
    monkeypatch.setattr(sys, "unraisablehook", lambda report: None)
    feeder, seen = Feeder(), Capture()

    def spoil(buffer, frames):
        np.frombuffer(buffer, np.float32)[:] = 7.0
        raise RuntimeError("spoiled")
    s = streams(device_rate)
    s.set_callback(feeder)
    s.attach_processor(spoil)
    s.attach_processor(seen)
    given_up = abandoned()
    s.play()
    wait_for(lambda: seen.frames >= device_rate // 4)
    s.stop()
    assert_ramp(seen.sounding(), feeder.frames, gaps=abandoned() - given_up)


def test_a_slow_callback_is_given_up_without_stalling_the_program(streams, device_rate):
    calls = []

    def slow(buffer, frames):
        calls.append(frames)
        time.sleep(0.05)
        np.frombuffer(buffer, np.float32)[:] = 0.75
    heard = Capture()
    attach_mixed(streams, heard)
    s = streams(device_rate)
    s.set_callback(slow)
    s.play()
    wait_for(lambda: len(calls) >= 3)
    # The program's own audio calls go on while the mixer gives the callback up.
    for _ in range(50):
        s.volume = 0.5
        assert s.playing
    s.stop()
    # A late answer is dropped: the mix never holds what the slow callback wrote. (While
    # the slow callback holds the callback thread, the mixed processor is skipped too.)
    assert all(chunk.max() < 0.75 * CENTRE * 0.5 + 1e-6 for chunk in heard.chunks)


def test_callbacks_cannot_call_raylib_audio_functions(streams, device_rate, monkeypatch):
    reports = []
    monkeypatch.setattr(sys, "unraisablehook", reports.append)
    s = streams(device_rate)

    def meddle(buffer, frames):
        s.volume = 0.5
    s.set_callback(meddle)
    s.play()
    wait_for(lambda: reports)
    s.stop()
    assert isinstance(reports[0].exc_value, RuntimeError)
    assert "audio callback" in str(reports[0].exc_value)


def test_detaching_under_load(streams, device_rate):
    feeder = Feeder()
    s = streams(device_rate)
    s.set_callback(feeder)
    s.play()
    wait_for(lambda: feeder.frames > 0)
    counts = []
    for round_ in range(200):
        calls = [0]

        def count(buffer, frames, calls=calls):
            calls[0] += 1
        s.attach_processor(count)
        if round_ % 2:
            audio.attach_mixed_processor(count)
            audio.detach_mixed_processor(count)
        s.detach_processor(count)
        at_detach = calls[0]
        counts.append((calls, at_detach))
    time.sleep(0.1)
    assert all(calls[0] == at_detach for calls, at_detach in counts), "a detached processor ran"
    with pytest.raises(ValueError, match="not attached"):
        s.detach_processor(print)
    with pytest.raises(ValueError, match="not attached"):
        audio.detach_mixed_processor(print)


def test_detaching_compares_with_equality(streams, device_rate):
    class Effect:
        def __init__(self):
            self.calls = 0

        def process(self, buffer, frames):
            self.calls += 1
    effect = Effect()
    s = streams(device_rate)
    s.set_callback(Feeder())
    s.attach_processor(effect.process)
    s.play()
    wait_for(lambda: effect.calls > 0)
    s.detach_processor(effect.process)
    calls = effect.calls
    time.sleep(0.05)
    assert effect.calls == calls


def test_a_collected_stream_takes_its_callbacks_with_it(audio_device, device_rate):
    class Voice:
        def __init__(self):
            self.calls = 0
            self.stream = AudioStream.load(device_rate, 32, 2)
            self.stream.set_callback(self.fill)
            self.stream.attach_processor(self.fill)
            self.stream.play()

        def fill(self, buffer, frames):
            self.calls += 1
    voice = Voice()
    wait_for(lambda: voice.calls > 2)
    gone = weakref.ref(voice)
    calls = [voice.calls]
    voice.fill = lambda buffer, frames: calls.append(None)
    del voice
    gc.collect()
    assert gone() is None, "the cycle through the stream's callbacks is collected"
    count = len(calls)
    time.sleep(0.05)
    assert len(calls) == count, "no Python ran for the collected stream"


def test_set_callback_replaces_and_removes(streams, device_rate):
    first, second = Feeder(), Feeder()
    s = streams(device_rate)
    s.set_callback(first)
    s.play()
    wait_for(lambda: first.frames > 0)
    s.set_callback(second)
    at_switch = first.frames
    wait_for(lambda: second.frames > 0)
    assert first.frames == at_switch
    s.set_callback(None)
    at_removal = second.frames
    time.sleep(0.05)
    assert second.frames == at_removal
    with pytest.raises(TypeError):
        s.set_callback(5)
    with pytest.raises(TypeError):
        s.attach_processor(None)
    with pytest.raises(TypeError):
        audio.attach_mixed_processor("x")


def test_slots_run_out_cleanly(streams, device_rate):
    s = streams(device_rate)
    processors = []
    with pytest.raises(RuntimeError, match="at most"):
        for _ in range(100):
            processors.append(lambda buffer, frames: None)
            s.attach_processor(processors[-1])
    for p in processors[:-1]:
        s.detach_processor(p)
    s.attach_processor(processors[0])
    s.detach_processor(processors[0])


# ---- Deadlocks, exit, threads: in child processes, under a timeout.

CALLS = {
    "stream": "s.play(); s.volume = 0.5; s.pitch = 1.0; s.pan = 0.0; s.playing; s.is_processed; "
              "s.update(bytes(256), 32); s.pause(); s.resume()",
    "stream hooks": "s.attach_processor(noop); s.detach_processor(noop); s.set_callback(fill)",
    "stream load": "AudioStream.load(44100, 16, 2).unload()",
    "sound": "snd.play(); snd.volume = 0.5; snd.playing; snd.stop(); snd.update(bytes(64), 8)",
    "sound load": "Sound.load_from_wave(wave).unload()",
    "music": "mus.play(); mus.update(); mus.time_played; mus.volume = 0.5; mus.seek(0.1); mus.playing",
    "device": "audio.master_volume = 1.0; audio.master_volume; "
              "audio.attach_mixed_processor(noop); audio.detach_mixed_processor(noop)",
    "device reopen": "audio.close(); audio.init(); s.play()",
}


@pytest.mark.parametrize("hook", ["set_callback", "attach_processor", "mixed"])
@pytest.mark.parametrize("calls", sorted(CALLS))
def test_no_deadlock_between_audio_calls_and_callbacks(run_python, data_dir, hook, calls):
    hooks = {"set_callback": "s.set_callback(fill)", "attach_processor": "s.set_callback(fill); s.attach_processor(work)",
             "mixed": "s.set_callback(fill); audio.attach_mixed_processor(work)"}
    run_python(f"""
        import threading, time
        from pelkin.audio.audio import audio
        from pelkin.audio_stream.audio_stream import AudioStream
        from pelkin.music.music import Music
        from pelkin.sound.sound import Sound
        from pelkin.wave.wave import Wave
        audio.init()
        wave = Wave.load({str(data_dir / 'tone.wav')!r})
        snd, mus = Sound.load_from_wave(wave), Music.load({str(data_dir / 'tone.ogg')!r})
        s = AudioStream.load(48000, 32, 2)
        def noop(buffer, frames): pass
        def fill(buffer, frames):
            for i in range(0, len(buffer), 64): buffer[i] = 0.1
        def work(buffer, frames):
            sum(buffer[:64])
        {hooks[hook]}
        s.play()
        def body():
            for _ in range(30):
                {CALLS[calls]}
        threads = [threading.Thread(target=body) for _ in range(2)]
        for t in threads: t.start()
        body()
        for t in threads: t.join()
        audio.close()
    """, timeout=120)


def test_exit_while_a_callback_runs(run_python):
    result = run_python("""
        import time
        from pelkin.audio.audio import audio
        from pelkin.audio_stream.audio_stream import AudioStream
        audio.init()
        s = AudioStream.load(44100, 32, 2)
        def slow(buffer, frames):
            time.sleep(0.2)
        s.set_callback(slow)
        s.attach_processor(lambda buffer, frames: None)
        audio.attach_mixed_processor(lambda buffer, frames: None)
        s.play()
        time.sleep(0.1)
        print("leaving")
    """, timeout=30)
    assert result.stdout.strip().endswith("leaving")
    assert "Fatal" not in result.stderr


def test_exit_with_a_stuck_callback(run_python):
    # A callable that never returns cannot be joined: the process still ends.
    run_python("""
        import time
        from pelkin.audio.audio import audio
        from pelkin.audio_stream.audio_stream import AudioStream
        audio.init()
        s = AudioStream.load(44100, 32, 2)
        def stuck(buffer, frames):
            while True:
                time.sleep(0.01)
        s.set_callback(stuck)
        s.play()
        time.sleep(0.1)
    """, timeout=30)


def test_threads_play_and_update_streams_while_the_main_thread_draws(run_python):
    run_python("""
        import threading, time
        import numpy as np
        from pelkin.audio.audio import audio
        from pelkin.audio_stream.audio_stream import AudioStream
        from pelkin.window.window import window
        window.init(160, 120, "streams")
        audio.init()
        stop = threading.Event()
        errors = []
        def player(k):
            try:
                s = AudioStream.load(22050 + 1000 * k, (8, 16, 32)[k % 3], 1 + k % 2)
                data = np.zeros(512 * s.channels, {8: np.uint8, 16: np.int16, 32: np.float32}[s.sample_size])
                if k % 2:
                    s.set_callback(lambda buffer, frames: None)
                s.play()
                while not stop.is_set():
                    if s.is_processed:
                        s.update(data, 512)
                    s.volume = 0.5
                    if not s.playing:
                        s.play()
                    time.sleep(0)
                s.stop(); s.unload()
            except BaseException as e:
                errors.append(e)
        threads = [threading.Thread(target=player, args=(k,)) for k in range(6)]
        for t in threads: t.start()
        end = time.monotonic() + 1.5
        frames = 0
        while time.monotonic() < end:
            window.begin_drawing(); window.clear((frames % 255, 0, 0, 255)); window.end_drawing()
            frames += 1
        stop.set()
        for t in threads: t.join()
        assert not errors, errors
        assert frames > 10
        audio.close(); window.close()
    """, timeout=120)
