"""Render target: a small 160 x 90 scene drawn into a RenderTexture, shown four times larger.

Everything is drawn at the low resolution and scaled up with point filtering, the usual
way to give a game crisp, chunky pixels. The pointer, mapped into the small scene, draws
a cursor there; the left button drops a block where it is.
"""
import math

import pelkin as rl
from pelkin.examples import running

SCALE = 4
VIRTUAL_W, VIRTUAL_H = 160, 90
WIDTH, HEIGHT = VIRTUAL_W * SCALE, VIRTUAL_H * SCALE
SKY, GROUND = rl.Color(41, 54, 111), rl.Color(56, 183, 100)


def main() -> None:
    rl.window.init(WIDTH, HEIGHT, "pelkin: render target")
    rl.window.target_fps = 60
    target = rl.RenderTexture.load(VIRTUAL_W, VIRTUAL_H)
    target.texture.filter = rl.TextureFilter.Point
    blocks: list[tuple[int, int]] = []
    frame = 0
    try:
        while running():
            # The pointer in the small scene's pixels.
            cursor = (int(rl.mouse.x) // SCALE, int(rl.mouse.y) // SCALE)
            if rl.mouse.pressed(rl.MouseButton.Left):
                blocks.append(cursor)
            sun_x = 80 + int(50 * math.cos(frame / 60))
            with rl.drawing():
                with rl.texture_mode(target):
                    rl.clear_background(SKY)
                    rl.draw_circle(sun_x, 22, 9, rl.GOLD)
                    rl.draw_rectangle(0, 70, VIRTUAL_W, 20, GROUND)
                    rl.draw_triangle((45, 40), (20, 70), (70, 70), rl.DARKGREEN)   # counter-clockwise
                    for x, y in blocks:
                        rl.draw_rectangle(x - 3, y - 3, 7, 7, rl.ORANGE)
                    rl.draw_rectangle(cursor[0], cursor[1], 2, 2, rl.WHITE)
                rl.clear_background(rl.BLACK)
                # A render texture is stored upside down: a negative source height flips it.
                rl.draw_texture_pro(target.texture, (0, 0, VIRTUAL_W, -VIRTUAL_H), (0, 0, WIDTH, HEIGHT),
                                    (0, 0), 0.0)
            frame += 1
    finally:
        target.unload()
        rl.window.close()


if __name__ == "__main__":
    main()
