"""Shapes: rectangles, circles, rings, polygons, triangles, lines and splines, some turning.

Every figure is one raylib call; the turning ones take their angle from the frame count,
so the picture moves at the window's frame rate. Hold the left button to see which
figure the pointer is over (raylib's collision checks).
"""
import math

import pelkin as rl
from pelkin.examples import running

WIDTH, HEIGHT = 720, 420
BOX = rl.Rectangle(40, 40, 140, 90)
ROUNDED = rl.Rectangle(220, 40, 140, 90)
CIRCLE_CENTRE, CIRCLE_RADIUS = rl.Vector2(470, 85), 45.0
TRIANGLE = (rl.Vector2(600, 40), rl.Vector2(560, 130), rl.Vector2(660, 130))
SPLINE = [rl.Vector2(40, 380), rl.Vector2(160, 300), rl.Vector2(280, 390), rl.Vector2(400, 310),
          rl.Vector2(520, 380), rl.Vector2(680, 300)]


def hovered(point: rl.Vector2) -> str:
    if rl.check_collision_point_rec(point, BOX):
        return "box"
    if rl.check_collision_point_rec(point, ROUNDED):
        return "rounded"
    if rl.check_collision_point_circle(point, CIRCLE_CENTRE, CIRCLE_RADIUS):
        return "circle"
    if rl.check_collision_point_triangle(point, *TRIANGLE):
        return "triangle"
    return ""


def main() -> None:
    rl.window.init(WIDTH, HEIGHT, "pelkin: shapes")
    rl.window.target_fps = 60
    frame = 0
    try:
        while running():
            angle = frame * 2.0                   # degrees, one turn in three seconds
            over = hovered(rl.mouse.position) if rl.mouse.down(rl.MouseButton.Left) else ""
            with rl.drawing():
                rl.clear_background(rl.RAYWHITE)
                rl.draw_rectangle_rec(BOX, rl.RED)
                rl.draw_rectangle_lines_ex(BOX, 4, rl.MAROON)
                rl.draw_rectangle_rounded(ROUNDED, 0.4, 8, rl.GOLD)
                rl.draw_rectangle_rounded_lines_ex(ROUNDED, 0.4, 8, 3, rl.ORANGE)
                rl.draw_circle_v(CIRCLE_CENTRE, CIRCLE_RADIUS, rl.SKYBLUE)
                rl.draw_circle_lines_v(CIRCLE_CENTRE, CIRCLE_RADIUS + 6, rl.DARKBLUE)
                rl.draw_triangle(*TRIANGLE, rl.VIOLET)
                rl.draw_triangle_lines(*TRIANGLE, rl.DARKPURPLE)

                rl.draw_rectangle_gradient_h(40, 170, 140, 90, rl.GREEN, rl.DARKGREEN)
                rl.draw_poly((290, 215), 6, 50, angle, rl.BROWN)
                rl.draw_poly_lines_ex((290, 215), 6, 56, angle, 3, rl.DARKBROWN)
                rl.draw_ring((470, 215), 25, 48, 0, 90 + angle % 270, 36, rl.LIME)
                rl.draw_ring_lines((470, 215), 25, 48, 0, 360, 36, rl.DARKGREEN)
                rl.draw_ellipse(610, 215, 50, 30, rl.PINK)
                rl.draw_circle_sector((610, 215), 28, angle, angle + 60, 16, rl.MAGENTA)

                rl.draw_spline_catmull_rom(SPLINE, 4, rl.DARKBLUE)
                for point in SPLINE:
                    rl.draw_circle_v(point, 6, rl.BLUE)
                travelling = rl.get_spline_point_linear(SPLINE[0], SPLINE[-1], (math.sin(frame / 40) + 1) / 2)
                rl.draw_line_ex(SPLINE[0], SPLINE[-1], 1, rl.LIGHTGRAY)
                rl.draw_circle_v(travelling, 8, rl.ORANGE)
                if over:
                    rl.draw_rectangle_lines(4, 4, WIDTH - 8, HEIGHT - 8, rl.BLACK)
                    outline = {"box": BOX, "rounded": ROUNDED}.get(over)
                    if outline is not None:
                        rl.draw_rectangle_lines_ex(outline, 6, rl.BLACK)
                    elif over == "circle":
                        rl.draw_ring(CIRCLE_CENTRE, CIRCLE_RADIUS, CIRCLE_RADIUS + 6, 0, 360, 48, rl.BLACK)
                    else:
                        rl.draw_triangle_lines(*TRIANGLE, rl.BLACK)
            frame += 1
    finally:
        rl.window.close()


if __name__ == "__main__":
    main()
