"""Sprite sheet: a walking figure animated from frames of one texture, flipped and scaled.

The sheet is drawn in memory at start (four walking frames of 24 x 32 pixels side by side)
and made into one texture. Each frame of the game draws one rectangle of it: the figure
walks with the Left and Right arrow keys, its frame advancing while it moves, and faces
the way it walks by drawing the rectangle with a negative width. The sheet itself is shown
at the top, the frame in use outlined.
"""
import pelkin as rl
from pelkin.examples import running

WIDTH, HEIGHT = 640, 360
CELL_W, CELL_H, CELLS = 24, 32, 4
SCALE = 4
GROUND_Y = 300
SKIN, SHIRT, TROUSERS = rl.Color(255, 203, 164), rl.Color(230, 41, 55), rl.Color(0, 82, 172)
# Where each frame puts the front and back foot, in pixels from the cell's centre.
STRIDES = [(-6, 6), (-2, 2), (6, -6), (2, -2)]


def make_sheet() -> rl.Image:
    """The four walking frames, facing right, on a transparent sheet."""
    sheet = rl.Image.gen_color(CELL_W * CELLS, CELL_H, rl.BLANK)
    for cell, (front, back) in enumerate(STRIDES):
        x = cell * CELL_W + CELL_W // 2
        sheet.draw_rectangle(x + back - 2, 22, 4, 10, TROUSERS)     # legs first, the body over them
        sheet.draw_rectangle(x + front - 2, 22, 4, 10, TROUSERS)
        sheet.draw_rectangle(x - 5, 10, 10, 13, SHIRT)
        sheet.draw_circle(x, 6, 5, SKIN)
        sheet.draw_rectangle(x + 2, 4, 2, 2, rl.BLACK)              # the eye shows which way it faces
    return sheet


def main() -> None:
    rl.window.init(WIDTH, HEIGHT, "pelkin: sprite sheet")
    rl.window.target_fps = 60
    sheet = make_sheet()
    texture = rl.Texture.load_from_image(sheet)
    sheet.unload()
    x, facing, cell, ticks = WIDTH / 2, 1, 0, 0
    try:
        while running():
            step = rl.keyboard.down(rl.Key.Right) - rl.keyboard.down(rl.Key.Left)
            if step:
                facing = step
                x = min(max(x + 3 * step, CELL_W * SCALE / 2), WIDTH - CELL_W * SCALE / 2)
                ticks += 1
                if ticks % 8 == 0:
                    cell = (cell + 1) % CELLS
            else:
                cell, ticks = 0, 0
            source = rl.Rectangle(cell * CELL_W, 0, CELL_W * facing, CELL_H)
            dest = rl.Rectangle(x, GROUND_Y, CELL_W * SCALE, CELL_H * SCALE)
            with rl.drawing():
                rl.clear_background(rl.SKYBLUE)
                rl.draw_rectangle(0, GROUND_Y, WIDTH, HEIGHT - GROUND_Y, rl.DARKGREEN)
                # The origin is the figure's feet: dest's x, y is where they stand.
                rl.draw_texture_pro(texture, source, dest, (CELL_W * SCALE / 2, CELL_H * SCALE), 0.0)
                rl.draw_rectangle(10, 10, CELL_W * CELLS * 2 + 8, CELL_H * 2 + 8, rl.RAYWHITE)
                rl.draw_texture_ex(texture, (14, 14), 0.0, 2.0)
                rl.draw_rectangle_lines(14 + cell * CELL_W * 2, 14, CELL_W * 2, CELL_H * 2, rl.ORANGE)
                rl.draw_text(f"frame {cell}  {'right' if facing > 0 else 'left'}", 220, 20, 20, rl.DARKGRAY)
    finally:
        texture.unload()
        rl.window.close()


if __name__ == "__main__":
    main()
