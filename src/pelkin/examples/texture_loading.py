"""Texture loading and drawing: an image file and a generated image on the screen.

A texture lives on the graphics device, so it is made once the window is open: here
from a PNG shipped with pelkin and from an Image generated in memory. The left mouse
button switches the loaded texture between smooth (bilinear) and blocky (point)
filtering.

Run it: python -m pelkin.examples texture_loading
"""

import os

from pelkin.enums import MouseButton, TextureFilter
from pelkin.examples import asset, running
from pelkin.image.image import Image
from pelkin.mouse.mouse import mouse
from pelkin.texture.texture import Texture
from pelkin.window.window import window

WIDTH, HEIGHT = 800, 450
IMAGE_FILE = asset("sun_48x48.png")
BACKGROUND = (245, 245, 245, 255)


def main() -> None:
    window.init(WIDTH, HEIGHT, "pelkin: texture loading and drawing")
    window.target_fps = 60
    sun = Texture.load(IMAGE_FILE)
    if not sun.valid:
        print(f"could not load {IMAGE_FILE}")
    print(f"{os.path.basename(IMAGE_FILE)}: {sun.width}x{sun.height}, format {sun.format}, "
          f"{sun.mipmaps} mipmap(s), filter {TextureFilter(sun.filter).name}")
    image = Image.gen_color(120, 40, (0, 121, 241, 255))
    banner = Texture.load_from_image(image)
    image.unload()  # the texture has its own copy on the device
    try:
        while running():
            if mouse.pressed(MouseButton.Left):
                point = sun.filter == TextureFilter.Point
                sun.filter = TextureFilter.Bilinear if point else TextureFilter.Point

            window.begin_drawing()
            window.clear(BACKGROUND)
            window.draw_texture(sun, (WIDTH - sun.width) // 2, (HEIGHT - sun.height) // 2)
            window.draw_texture(banner, (WIDTH - banner.width) // 2, HEIGHT - 80)
            # A tint multiplies every pixel: a half-transparent copy of the sun.
            window.draw_texture(sun, 40, 40, (255, 255, 255, 128))
            window.end_drawing()
    finally:
        sun.unload()
        banner.unload()
        window.close()


if __name__ == "__main__":
    main()
