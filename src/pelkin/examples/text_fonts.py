"""Text: raylib's default font and a TTF font of the project's own, measured and typed into.

Type to fill the box (BACKSPACE deletes); the caret follows the text's measured width.
The font is pixel.ttf, drawn by tools/make-font.py, loaded with glyphs of 32 pixels and
drawn at several sizes.
"""
import pelkin as rl
from pelkin.examples import asset, running

WIDTH, HEIGHT = 640, 360
BOX = rl.Rectangle(40, 220, 560, 60)
FONT_SIZE = 32.0
SPACING = 2.0


def main() -> None:
    rl.window.init(WIDTH, HEIGHT, "pelkin: text and fonts")
    rl.window.target_fps = 60
    font = rl.Font.load_ex(asset("pixel.ttf"), 32)
    typed = ""
    try:
        while running():
            while char := rl.keyboard.char_pressed():   # every character typed since the last frame
                if 32 <= char < 127 and len(typed) < 24:
                    typed += chr(char)
            if rl.keyboard.pressed(rl.Key.Backspace) or rl.keyboard.pressed_repeat(rl.Key.Backspace):
                typed = typed[:-1]

            with rl.drawing():
                rl.clear_background(rl.RAYWHITE)
                rl.draw_text_ex(font, "pelkin draws text", (40, 30), 48, SPACING, rl.DARKBLUE)
                rl.draw_text_ex(font, "a TTF font at 24 pixels", (40, 100), 24, SPACING, rl.MAROON)
                rl.draw_text("raylib's default font, size 20", 40, 150, 20, rl.DARKGRAY)
                rl.draw_rectangle_rec(BOX, rl.Color(230, 230, 230))
                rl.draw_rectangle_lines_ex(BOX, 2, rl.GRAY)
                position = rl.Vector2(BOX.x + 12, BOX.y + (BOX.height - FONT_SIZE) / 2)
                rl.draw_text_ex(font, typed, position, FONT_SIZE, SPACING, rl.BLACK)
                width = rl.measure_text_ex(font, typed, FONT_SIZE, SPACING).x if typed else 0.0
                rl.draw_rectangle(int(position.x + width + 3), int(position.y), 4, int(FONT_SIZE), rl.ORANGE)
                rl.draw_text(f"{len(typed)}/24", int(BOX.x + BOX.width) - 60, int(BOX.y + BOX.height) + 10, 20, rl.GRAY)
    finally:
        font.unload()
        rl.window.close()


if __name__ == "__main__":
    main()
