"""A short tour of pelkin: `python -m pelkin.demo`.

Runs anywhere: without a display it starts a private Xvfb, and without a sound card it
points ALSA at its null device, so the window and the audio device really open.
"""

import atexit
import os
import shutil
import subprocess
import sys
import tempfile


def _headless_setup():
    scratch = tempfile.mkdtemp(prefix="pelkin-demo-")
    atexit.register(shutil.rmtree, scratch, ignore_errors=True)
    if not os.environ.get("DISPLAY"):
        read_fd, write_fd = os.pipe()
        xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
            pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_fd)
        with os.fdopen(read_fd) as pipe:
            number = pipe.readline().strip()
        if not number:
            sys.exit("demo: no display and Xvfb could not start")
        atexit.register(xvfb.terminate)
        os.environ["DISPLAY"] = ":" + number
        print(f"no display: started Xvfb on :{number}")
    try:
        with open("/proc/asound/cards") as cards:
            has_card = "no soundcards" not in cards.read()
    except OSError:
        has_card = False
    if not has_card:
        os.makedirs(os.path.join(scratch, "alsa"))
        with open(os.path.join(scratch, "alsa", "asoundrc"), "w") as f:
            f.write("pcm.!default { type null }\n")
        os.environ["XDG_CONFIG_HOME"] = scratch
        print("no sound card: audio goes to ALSA's null device")
    return scratch


def tour_vectors():
    from pelkin.vector3.vector3 import Vector3

    print("\n== Vector3 ==")
    a = Vector3(1, 2, 3)
    b = Vector3.from_xyz(4, 5, 6)
    print("a =", a, " b =", b)
    print("Vector3(0.1, 0, 0).x =", Vector3(0.1, 0, 0).x, "(single precision)")
    print("copy of a:", a.copy())


def tour_mouse(window):
    pass


def tour_audio():
    pass


def tour_sound_and_music(data):
    import time

    from pelkin.audio.audio import audio
    from pelkin.music.music import Music
    from pelkin.sound.sound import Sound

    print("\n== Sound and Music ==")
    audio.init()
    print("audio device ready:", audio.ready)

    sound = Sound.load(os.path.join(data, "tone.wav"))
    stream = sound.stream
    print(f"tone.wav as a Sound: valid {sound.valid}, {sound.frame_count} frames of "
          f"{stream.sample_rate} Hz, {stream.sample_size}-bit, {stream.channels} channels")
    sound.play()
    print("  playing right after play():", sound.playing)
    alias = Sound.load_alias(sound)
    alias.pitch = 1.5
    alias.pan = 0.25
    alias.play()
    print(f"an alias: is_alias {alias.is_alias}, {alias.frame_count} frames, pitch {alias.pitch}, "
          f"pan {alias.pan}, playing {alias.playing}")
    sound.unload()
    print(f"source unloaded: source valid {sound.valid}, alias valid {alias.valid} (the alias keeps the samples)")
    alias.play()
    time.sleep(0.3)

    music = Music.load(os.path.join(data, "tone.ogg"))
    print(f"tone.ogg as Music: valid {music.valid}, length {music.length:.2f} s, len() {len(music)}, "
          f"{music.stream.sample_rate} Hz, {music.stream.sample_size}-bit")
    music.looping = True
    music.volume = 0.8
    music.play()
    start = time.monotonic()
    next_report = 0.0
    while (elapsed := time.monotonic() - start) < 3.0:
        music.update()
        if elapsed >= next_report:
            print(f"  after {elapsed:3.1f} s of update() calls: time played {music.time_played:.3f} s")
            next_report += 0.5
        time.sleep(1 / 60)
    music.stop()

    alias.unload()
    music.unload()
    audio.close()
    print("audio device closed:", not audio.ready)


def tour_textures(window, data, out_dir):
    pass


def main():
    out_dir = _headless_setup()
    data = os.path.join(os.path.dirname(__file__), "data")
    tour_vectors()

    from pelkin.window.window import window

    window.init(640, 360, "pelkin demo")
    try:
        tour_mouse(window)
        tour_textures(window, data, out_dir)
    finally:
        window.close()
    tour_audio()
    tour_sound_and_music(data)
    print("\ndemo finished")


if __name__ == "__main__":
    main()
