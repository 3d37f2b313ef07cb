"""Sound loading and aliases: one sound in memory, played through two voices.

The left mouse button plays the sound; the right button plays an alias of it, which
shares the sound's samples but has its own voice, so both can sound at once, and its
own pitch and pan. (raylib's classic example uses the keyboard; pelkin's window has no
keyboard input, so mouse buttons stand in.)

Each voice shows a square that lights up while it plays.

Run it: python -m pelkin.examples sound_loading
"""

from pelkin.audio.audio import audio
from pelkin.enums import MouseButton
from pelkin.examples import asset, running
from pelkin.image.image import Image
from pelkin.mouse.mouse import mouse
from pelkin.sound.sound import Sound
from pelkin.texture.texture import Texture
from pelkin.window.window import window

WIDTH, HEIGHT = 800, 450
SOUND_FILE = asset("tone.wav")
BACKGROUND = (245, 245, 245, 255)
IDLE = (200, 200, 200, 255)
LIT = (255, 161, 0, 255)
LAMP = 96


def lamp(colour: tuple[int, int, int, int]) -> Texture:
    image = Image.gen_color(LAMP, LAMP, colour)
    texture = Texture.load_from_image(image)
    image.unload()
    return texture


def main() -> None:
    window.init(WIDTH, HEIGHT, "pelkin: sound loading and aliases")
    window.target_fps = 60
    audio.init()
    sound = Sound.load(SOUND_FILE)
    if not sound.valid:
        print(f"could not load {SOUND_FILE}")
        audio.close()
        window.close()
        return
    # The alias must not outlive the sound it was made from: it is unloaded first below.
    alias = Sound.load_alias(sound)
    alias.pitch = 1.5  # a fifth higher
    alias.pan = 0.5  # raylib 6.0: -1.0 left, 0.0 centre, 1.0 right
    idle, lit = lamp(IDLE), lamp(LIT)
    try:
        while running():
            if mouse.pressed(MouseButton.Left):
                sound.play()
            if mouse.pressed(MouseButton.Right):
                alias.play()

            window.begin_drawing()
            window.clear(BACKGROUND)
            y = (HEIGHT - LAMP) // 2
            window.draw_texture(lit if sound.playing else idle, WIDTH // 3 - LAMP // 2, y)
            window.draw_texture(lit if alias.playing else idle, 2 * WIDTH // 3 - LAMP // 2, y)
            window.end_drawing()
    finally:
        alias.unload()
        sound.unload()
        idle.unload()
        lit.unload()
        audio.close()
        window.close()


if __name__ == "__main__":
    main()
