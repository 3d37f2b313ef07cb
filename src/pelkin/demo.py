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
    pass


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
