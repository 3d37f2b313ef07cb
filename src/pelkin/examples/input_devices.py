"""Input: the mouse, the keyboard, gamepad 0 and raylib's gestures, as they answer now.

A ball follows the pointer (left button red, right blue, middle green; the wheel sizes
it), the arrow keys and the space bar light up while held, the last key pressed shows
its key code, gamepad 0 shows its name when one is plugged in, and the last gesture
raylib recognised (tap, double tap, hold, drag, swipe, pinch) stays lit.
"""
import pelkin as rl
from pelkin.examples import running
from pelkin.examples._blockfont import draw_block_text

WIDTH, HEIGHT = 640, 400
PANEL_X = 420
ARROWS = {  # key: its square's top left corner
    rl.Key.Up: (494, 40), rl.Key.Left: (452, 82), rl.Key.Down: (494, 82), rl.Key.Right: (536, 82),
}
KEY_SIZE = 36
SPACE_BAR = rl.Rectangle(452, 124, 120, 16)
GESTURES = (  # label: the gestures that light it
    ("TAP", rl.Gesture.Tap),
    ("DOUBLETAP", rl.Gesture.DoubleTap),
    ("HOLD", rl.Gesture.Hold),
    ("DRAG", rl.Gesture.Drag),
    ("SWIPE", rl.Gesture.SwipeRight | rl.Gesture.SwipeLeft | rl.Gesture.SwipeUp | rl.Gesture.SwipeDown),
    ("PINCH", rl.Gesture.PinchIn | rl.Gesture.PinchOut),
)
GESTURES_TOP = 264


def ball_colour() -> rl.Color:
    if rl.mouse.down(rl.MouseButton.Left):
        return rl.RED
    if rl.mouse.down(rl.MouseButton.Right):
        return rl.BLUE
    if rl.mouse.down(rl.MouseButton.Middle):
        return rl.GREEN
    return rl.DARKBLUE


def lamp(x: int, y: int, size: int, lit: bool) -> None:
    rl.draw_rectangle(x, y, size, size, rl.ORANGE if lit else rl.LIGHTGRAY)


def main() -> None:
    rl.window.init(WIDTH, HEIGHT, "pelkin: input devices")
    rl.window.target_fps = 60
    radius = 24.0
    last_key = 0
    last_gesture = rl.Gesture.None_
    try:
        while running():
            radius = min(max(radius + rl.mouse.wheel_move * 4, 8.0), 60.0)
            while key := rl.keyboard.key_pressed():  # every key pressed since the last frame
                last_key = key
            gesture = rl.get_gesture_detected()
            if gesture:
                last_gesture = rl.Gesture(gesture)

            with rl.drawing():
                rl.clear_background(rl.RAYWHITE)
                rl.draw_rectangle(PANEL_X, 0, WIDTH - PANEL_X, HEIGHT, rl.Color(230, 230, 230))
                draw_block_text("KEYS", PANEL_X + 12, 12, 3, rl.DARKGRAY)
                for key, (x, y) in ARROWS.items():
                    lamp(x, y, KEY_SIZE, rl.keyboard.down(key))
                rl.draw_rectangle_rec(SPACE_BAR, rl.ORANGE if rl.keyboard.down(rl.Key.Space) else rl.LIGHTGRAY)
                draw_block_text(f"LAST {last_key}", PANEL_X + 12, 156, 3, rl.DARKGRAY)

                draw_block_text("PAD", PANEL_X + 12, 196, 3, rl.DARKGRAY)
                pad = rl.gamepad.available(0)
                rl.draw_circle(PANEL_X + 80, 203, 8, rl.LIME if pad else rl.GRAY)
                draw_block_text(rl.gamepad.name(0)[:12] if pad else "NONE", PANEL_X + 100, 198, 2, rl.DARKGRAY)

                draw_block_text("GESTURE", PANEL_X + 12, 236, 3, rl.DARKGRAY)
                for row, (label, kinds) in enumerate(GESTURES):
                    y = GESTURES_TOP + row * 22
                    lamp(PANEL_X + 12, y, 14, bool(last_gesture & kinds))
                    draw_block_text(label, PANEL_X + 36, y + 2, 2, rl.DARKGRAY)

                position = rl.mouse.position
                rl.draw_circle_v(position, radius, ball_colour())
                draw_block_text(f"{int(position.x)} {int(position.y)}", 12, HEIGHT - 24, 3, rl.GRAY)
    finally:
        rl.window.close()


if __name__ == "__main__":
    main()
