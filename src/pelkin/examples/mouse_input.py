"""Mouse input: a ball that follows the pointer; mouse buttons change its colour.

Left button red, right button blue, middle button green; the wheel changes the size.
The window module draws textures, not shapes, so the "ball" is a small square texture
made from a one-colour Image.

Run it: python -m pelkin.examples mouse_input
"""

from pelkin.enums import MouseButton
from pelkin.examples import running
from pelkin.image.image import Image
from pelkin.mouse.mouse import mouse
from pelkin.texture.texture import Texture
from pelkin.window.window import window

WIDTH, HEIGHT = 800, 450
BACKGROUND = (245, 245, 245, 255)
COLOURS = {
    "dark blue": (0, 82, 172, 255),
    "red": (230, 41, 55, 255),
    "blue": (0, 121, 241, 255),
    "green": (0, 228, 48, 255),
}
SIZES = (16, 24, 32, 48, 64)


def make_balls(size: int) -> dict[str, Texture]:
    balls: dict[str, Texture] = {}
    for name, colour in COLOURS.items():
        image = Image.gen_color(size, size, colour)
        balls[name] = Texture.load_from_image(image)
        image.unload()
    return balls


def unload_all(balls: dict[str, Texture]) -> None:
    for ball in balls.values():
        ball.unload()


def main() -> None:
    window.init(WIDTH, HEIGHT, "pelkin: mouse input")
    window.target_fps = 60
    size_index = 2
    balls = make_balls(SIZES[size_index])
    colour = "dark blue"
    try:
        while running():
            if mouse.pressed(MouseButton.Left):
                colour = "red"
            elif mouse.pressed(MouseButton.Right):
                colour = "blue"
            elif mouse.pressed(MouseButton.Middle):
                colour = "green"
            wheel = mouse.wheel_move
            if wheel:
                step = 1 if wheel > 0 else -1
                new_index = min(max(size_index + step, 0), len(SIZES) - 1)
                if new_index != size_index:
                    size_index = new_index
                    unload_all(balls)
                    balls = make_balls(SIZES[size_index])

            half = SIZES[size_index] // 2
            position = mouse.position
            window.begin_drawing()
            window.clear(BACKGROUND)
            window.draw_texture(balls[colour], int(position.x) - half, int(position.y) - half)
            window.end_drawing()
    finally:
        unload_all(balls)
        window.close()


if __name__ == "__main__":
    main()
