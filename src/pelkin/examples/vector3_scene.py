"""A small scene moved with Vector3 arithmetic: sprites bouncing in a box seen in depth.

Each sprite has a position and a velocity, both Vector3. Every frame adds gravity to the
velocity and the velocity to the position; a wall hit flips the matching component with
one in-place component-wise product. The box is projected onto the screen with a
simple perspective: far sprites move less, are drawn smaller and first.

The left mouse button kicks every sprite up and away.

Run it: python -m pelkin.examples vector3_scene
"""

import random

from pelkin.enums import MouseButton
from pelkin.examples import running
from pelkin.image.image import Image
from pelkin.mouse.mouse import mouse
from pelkin.texture.texture import Texture
from pelkin.vector3.vector3 import Vector3
from pelkin.window.window import window

WIDTH, HEIGHT = 800, 450
BACKGROUND = (20, 24, 32, 255)
BOX_MIN = Vector3(-300, -180, 0)
BOX_MAX = Vector3(300, 180, 500)
GRAVITY = Vector3(0, 400, 0)  # screen y grows downwards
KICK = Vector3(0, -450, 250)
FOCAL = 400.0
DT = 1 / 60
SIZES = (32, 24, 16)  # near, middle, far
COLOURS = ((255, 161, 0, 255), (0, 228, 48, 255), (102, 191, 255, 255), (230, 41, 55, 255))


class Sprite:
    def __init__(self, position: Vector3, velocity: Vector3, colour: int) -> None:
        self.position = position
        self.velocity = velocity
        self.colour = colour

    def step(self) -> None:
        self.velocity += GRAVITY * DT
        self.position += self.velocity * DT
        # One factor per axis: -1 where the sprite left the box, so that component turns back.
        flip = Vector3(1, 1, 1)
        for axis in range(3):
            if self.position[axis] < BOX_MIN[axis]:
                self.position[axis] = BOX_MIN[axis]
                flip[axis] = -1
            elif self.position[axis] > BOX_MAX[axis]:
                self.position[axis] = BOX_MAX[axis]
                flip[axis] = -1
        self.velocity *= flip

    def screen(self) -> tuple[int, int, int]:
        """Screen x, y of the sprite's centre, and which size to draw it at."""
        depth = self.position.z
        scale = FOCAL / (FOCAL + depth)
        x = WIDTH / 2 + self.position.x * scale
        y = HEIGHT / 2 + self.position.y * scale
        size = min(int(depth / (BOX_MAX.z / len(SIZES))), len(SIZES) - 1)
        return int(x), int(y), size


def make_sprites(count: int, rng: random.Random) -> list[Sprite]:
    sprites = []
    for i in range(count):
        start = Vector3(rng.uniform(-200, 200), rng.uniform(-150, 0), rng.uniform(50, 450))
        direction = Vector3(rng.uniform(-1, 1), rng.uniform(-1, 0), rng.uniform(-1, 1)).get_normalized()
        sprites.append(Sprite(start, direction * rng.uniform(150, 350), i % len(COLOURS)))
    return sprites


def main() -> None:
    window.init(WIDTH, HEIGHT, "pelkin: a scene moved with Vector3")
    window.target_fps = 60
    textures: list[list[Texture]] = []
    for colour in COLOURS:
        row = []
        for size in SIZES:
            image = Image.gen_color(size, size, colour)
            row.append(Texture.load_from_image(image))
            image.unload()
        textures.append(row)
    sprites = make_sprites(16, random.Random(6))
    try:
        while running():
            if mouse.pressed(MouseButton.Left):
                for sprite in sprites:
                    sprite.velocity += KICK
            for sprite in sprites:
                sprite.step()

            window.begin_drawing()
            window.clear(BACKGROUND)
            for sprite in sorted(sprites, key=lambda s: -s.position.z):
                x, y, size = sprite.screen()
                half = SIZES[size] // 2
                window.draw_texture(textures[sprite.colour][size], x - half, y - half)
            window.end_drawing()
    finally:
        for row in textures:
            for texture in row:
                texture.unload()
        window.close()


if __name__ == "__main__":
    main()
