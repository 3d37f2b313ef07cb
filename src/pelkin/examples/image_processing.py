"""Image processing: one picture made on the CPU, eight ways of changing it.

The source image is drawn by the program itself (a gradient, a circle, the sun image
pasted in); each tile is a copy changed by one of raylib's image functions and uploaded as
a texture. Left/Right (or the mouse) pick a tile, and the picked one is framed.
"""
from collections.abc import Callable

import pelkin as rl
from pelkin.examples import asset, running

TILE, GAP, COLUMNS = 128, 24, 4
WIDTH, HEIGHT = COLUMNS * (TILE + GAP) + GAP, 2 * (TILE + GAP + 20) + GAP


def pixelate(image: rl.Image) -> None:
    image.resize_nn(16, 16)
    image.resize_nn(TILE, TILE)


STEPS: list[tuple[str, Callable[[rl.Image], None]]] = [
    ("original", lambda image: None),
    ("flip horizontal", rl.Image.flip_horizontal),
    ("rotate cw", rl.Image.rotate_cw),
    ("invert", rl.Image.color_invert),
    ("grayscale", rl.Image.color_grayscale),
    ("blur", lambda image: image.blur_gaussian(6)),
    ("pixelate", pixelate),
    ("tint", lambda image: image.color_tint(rl.SKYBLUE)),
]


def source_image() -> rl.Image:
    image = rl.Image.gen_gradient_linear(TILE, TILE, 0, rl.GOLD, rl.MAROON)
    image.draw_circle(40, 88, 28, rl.DARKBLUE)
    image.draw_rectangle(76, 16, 36, 20, rl.LIME)
    sun = rl.Image.load(asset("sun_48x48.png"))
    image.draw(sun, (0, 0, sun.width, sun.height), (72, 64, 48, 48), rl.WHITE)
    sun.unload()
    return image


def tile_position(index: int) -> tuple[int, int]:
    return GAP + index % COLUMNS * (TILE + GAP), GAP + index // COLUMNS * (TILE + GAP + 20)


def main() -> None:
    rl.window.init(WIDTH, HEIGHT, "pelkin: image processing")
    rl.window.target_fps = 60
    source = source_image()
    tiles = []
    for _, change in STEPS:
        image = source.copy()
        change(image)
        tiles.append(rl.Texture.load_from_image(image))
        image.unload()                       # the texture holds its own copy
    source.unload()
    picked = 0
    try:
        while running():
            if rl.keyboard.pressed(rl.Key.Right):
                picked = (picked + 1) % len(tiles)
            if rl.keyboard.pressed(rl.Key.Left):
                picked = (picked - 1) % len(tiles)
            if rl.mouse.pressed(rl.MouseButton.Left):
                for index in range(len(tiles)):
                    x, y = tile_position(index)
                    if rl.check_collision_point_rec(rl.mouse.position, (x, y, TILE, TILE)):
                        picked = index
            with rl.drawing():
                rl.clear_background(rl.RAYWHITE)
                for index, ((label, _), texture) in enumerate(zip(STEPS, tiles)):
                    x, y = tile_position(index)
                    rl.draw_texture(texture, x, y)
                    rl.draw_text(label, x, y + TILE + 6, 10, rl.DARKGRAY)
                    if index == picked:
                        rl.draw_rectangle_lines_ex((x - 6, y - 6, TILE + 12, TILE + 12), 3, rl.RED)
    finally:
        for texture in tiles:
            texture.unload()
        rl.window.close()


if __name__ == "__main__":
    main()
