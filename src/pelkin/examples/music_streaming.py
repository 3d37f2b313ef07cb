"""Music streaming: a progress bar of time played over length, with pause and resume.

raylib decodes music bit by bit while it plays, and only when told to: the program
calls `update()` on every frame, or the music stops after its first buffers.

The left mouse button pauses and resumes; the right button starts again from the
beginning. The bar is a row of small squares, lit in proportion to `time_played`
over `length`.

Run it: python -m pelkin.examples music_streaming
"""

from pelkin.audio.audio import audio
from pelkin.enums import MouseButton
from pelkin.examples import asset, running
from pelkin.image.image import Image
from pelkin.mouse.mouse import mouse
from pelkin.music.music import Music
from pelkin.texture.texture import Texture
from pelkin.window.window import window

WIDTH, HEIGHT = 800, 450
MUSIC_FILE = asset("tone.ogg")
BACKGROUND = (245, 245, 245, 255)
SEGMENTS, SEGMENT_W, SEGMENT_H, GAP = 40, 14, 24, 4


def square(colour: tuple[int, int, int, int]) -> Texture:
    image = Image.gen_color(SEGMENT_W, SEGMENT_H, colour)
    texture = Texture.load_from_image(image)
    image.unload()
    return texture


def lit_segments(music: Music) -> int:
    length = music.length
    if length <= 0.0:  # nothing loaded
        return 0
    return min(SEGMENTS, int(SEGMENTS * music.time_played / length))


def main() -> None:
    window.init(WIDTH, HEIGHT, "pelkin: music streaming")
    window.target_fps = 60
    audio.init()
    music = Music.load(MUSIC_FILE)
    if not music.valid:
        print(f"could not load {MUSIC_FILE}")
    music.looping = True
    music.play()
    paused = False
    played, unplayed = square((230, 41, 55, 255)), square((200, 200, 200, 255))
    paused_bar = square((130, 130, 130, 255))
    last_second = -1
    try:
        while running():
            music.update()
            toggle = mouse.pressed(MouseButton.Left)
            if toggle:
                if paused:
                    music.resume()
                else:
                    music.pause()
                paused = not paused
            if mouse.pressed(MouseButton.Right):
                music.stop()
                music.play()
                paused = False

            second = int(music.time_played)
            if second != last_second:
                last_second = second
                print(f"{music.time_played:6.2f} s of {music.length:.2f} s{'  (paused)' if paused else ''}")

            lit = lit_segments(music)
            x0 = (WIDTH - SEGMENTS * (SEGMENT_W + GAP) + GAP) // 2
            y = (HEIGHT - SEGMENT_H) // 2
            window.begin_drawing()
            window.clear(BACKGROUND)
            for i in range(SEGMENTS):
                segment = (paused_bar if paused else played) if i < lit else unplayed
                window.draw_texture(segment, x0 + i * (SEGMENT_W + GAP), y)
            window.end_drawing()
    finally:
        music.unload()
        for texture in (played, unplayed, paused_bar):
            texture.unload()
        audio.close()
        window.close()


if __name__ == "__main__":
    main()
