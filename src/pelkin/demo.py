"""A short tour of pelkin: `python -m pelkin.demo`.

Runs anywhere: without a display it starts a private Xvfb, and without a sound server a
private PulseAudio with a null sink (ALSA's null device where pulseaudio is missing), so the
window and the audio device really open and sounds take their real time.
"""

import atexit
import os
import shutil
import subprocess
import sys
import tempfile

from pelkin import _sound_server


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
    if _sound_server.server_answers():
        return
    stop = _sound_server.start(scratch)
    if stop is not None:
        atexit.register(stop)
        print("no sound server: audio goes to a private PulseAudio null sink (silent, in real time)")
        return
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


def tour_vectors():
    from pelkin.vector3.vector3 import Vector3

    print("\n== Vector3 ==")
    a = Vector3(1, 2, 3)
    b = Vector3.from_xyz(4, 5, 6)
    print("a =", a, " b =", b)
    print("Vector3(0.1, 0, 0).x =", Vector3(0.1, 0, 0).x, "(single precision)")
    print("a + b =", a + b, " a - b =", a - b, " a * 2 =", a * 2, " a / 2 =", a / 2)
    print("a * b =", a * b, " Vector3(-7, 7, 7.5) // 2 =", Vector3(-7, 7, 7.5) // 2)
    print("Vector3(1, -1, 0) / 0 =", Vector3(1, -1, 0) / 0, "(IEEE division, nothing raised)")
    print("a.dot(b) =", a.dot(b), " a.cross(b) =", a.cross(b))
    print("Vector3(3, 4, 0).length =", Vector3(3, 4, 0).length,
          " normalised:", Vector3(3, 4, 0).get_normalized())
    print("distance a to b =", a.distance_to(b))
    print("Vector3(0.5, 1.5, -2.5).get_round() =", Vector3(0.5, 1.5, -2.5).get_round(),
          "(halves away from zero)")
    print("a.zyx =", a.zyx, " a.xxz =", a.xxz, " a[1] =", a[1], " tuple(a) =", tuple(a))
    x, y, z = a
    print("unpacked:", x, y, z, " hash(a) == hash((1.0, 2.0, 3.0)):", hash(a) == hash((1.0, 2.0, 3.0)))
    c = a.copy()
    c += b
    print("c = a.copy(); c += b ->", c, " a unchanged:", a)
    position, velocity = Vector3(), Vector3(1, 0.5, 0)
    for _ in range(60):
        position += velocity * (1 / 60)
    print("after 60 steps of 1/60 s at", velocity, "position is", position)


def tour_mouse(window):
    from pelkin.mouse.mouse import mouse
    from pelkin.vector2.vector2 import Vector2

    print("\n== Mouse ==")
    mouse.position = Vector2(10, 20)
    print("pointer put at (10, 20): position =", mouse.position, " x, y =", mouse.x, mouse.y)
    mouse.set_offset(3, -4)
    print("offset", mouse.offset, "-> raylib reports", (mouse.x, mouse.y))
    mouse.set_scale(2, 0.5)
    print("scale", mouse.scale, "-> raylib reports", (mouse.x, mouse.y), "= (raw + offset) * scale")
    window.begin_drawing()
    window.end_drawing()
    print("after a frame: delta =", mouse.delta, " wheel =", mouse.wheel_move)
    names = ("left", "right", "middle")
    print("buttons down:", {name: mouse.down(b) for b, name in enumerate(names)},
          " up:", {name: mouse.up(b) for b, name in enumerate(names)})
    mouse.cursor = 2
    print("cursor set to", mouse.cursor, "(remembered, not asked of raylib)")
    mouse.set_offset(0, 0)
    mouse.set_scale(1, 1)
    mouse.cursor = 0


def tour_audio():
    from pelkin.audio.audio import audio

    print("\n== Audio device ==")
    print("before init: ready =", audio.ready)
    audio.init()
    print("after init: ready =", audio.ready, " master volume =", audio.master_volume)
    audio.master_volume = 0.5
    print("master volume set to 0.5, raylib reports", audio.master_volume)
    audio.master_volume = 1.0
    audio.close()
    print("after close: ready =", audio.ready)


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
    # The piece loops every half second; the device plays it in real time.
    while (elapsed := time.monotonic() - start) < 1.25:
        music.update()
        if elapsed >= next_report:
            print(f"  after {elapsed:4.2f} s of update() calls: time played {music.time_played:.3f} s")
            next_report += 0.15
        time.sleep(1 / 60)
    music.stop()

    alias.unload()
    music.unload()
    audio.close()
    print("audio device closed:", not audio.ready)


def tour_textures(window, data, out_dir):
    from pelkin.enums import TextureFilter
    from pelkin.image.image import Image
    from pelkin.texture.texture import Texture
    from pelkin.vector3.vector3 import Vector3

    print("\n== Textures ==")
    sun = Texture.load(os.path.join(data, "sun_48x48.png"))
    print(f"sun_48x48.png: {sun.width}x{sun.height}, format {sun.format}, valid {sun.valid}")
    tile = Texture.load_from_image(Image.gen_color(96, 48, (40, 120, 220, 255)))
    tile.filter = TextureFilter.Point
    print(f"tile from Image.gen_color: {tile.width}x{tile.height}, filter {tile.filter}")

    # The sun crosses the window along a straight line, one velocity step per frame.
    position = Vector3(24, 40, 0)
    velocity = Vector3(4, 1.5, 0)
    window.target_fps = 60
    for _ in range(90):
        window.begin_drawing()
        window.clear((245, 240, 230, 255))
        window.draw_texture(tile, 272, 156)
        window.draw_texture(tile, 368, 204, (255, 255, 255, 128))
        window.draw_texture(sun, int(position.x), int(position.y))
        window.end_drawing()
        position = position + velocity * 1.0
    print("sun ended at", position)

    # The frame just shown is still in the back buffer, which the screenshot reads.
    path = os.path.join(out_dir, "textures.png")
    window.screenshot(path)
    print("screenshot:", path)
    sun.unload()
    tile.unload()


def main():
    _headless_setup()
    # The screenshot outlives the demo, next to where it was started.
    out_dir = os.path.abspath("screenshots")
    os.makedirs(out_dir, exist_ok=True)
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
