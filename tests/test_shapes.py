"""The shapes module: every drawing function against raylib's own pixels, the collision
and spline functions against raylib's own results, and the refusals that keep raylib
from crashing or looping without end."""
import array
import ctypes
import math

import pytest

from support import _raylib_c as c

shapes = pytest.importorskip("pelkin.shapes.shapes")


# ---- pixels: each scene drawn in C and in pelkin

def v(x, y):
    return f"(Vector2){{{float(x)!r}f, {float(y)!r}f}}"


def col(r, g, b, a=255):
    return f"(Color){{{r}, {g}, {b}, {a}}}"


SCENES = {
    "pixels and lines": (
        f"""
        ClearBackground({col(240, 240, 236)});
        DrawPixel(3, 4, RED); DrawPixel(-1, 5, BLUE); DrawPixelV({v(10.5, 12.25)}, {col(0, 0, 0, 128)});
        DrawLine(5, 20, 300, 40, {col(200, 10, 10)}); DrawLine(-20, 230, 150, -10, {col(10, 120, 30, 160)});
        DrawLineV({v(10.5, 50.25)}, {v(310.75, 60.5)}, DARKBLUE);
        DrawLineEx({v(20, 80)}, {v(290.5, 120.25)}, 7.5f, {col(250, 120, 0, 200)});
        DrawLineEx({v(-10, 200)}, {v(100, 190)}, 0.5f, MAROON);
        Vector2 strip[] = {{ {v(12, 140)}, {v(40.5, 180)}, {v(80, 135.5)}, {v(120, 200)}, {v(-5, 235)} }};
        DrawLineStrip(strip, 5, {col(30, 30, 200, 180)});
        DrawLineBezier({v(150, 130)}, {v(310, 230)}, 3.25f, {col(0, 150, 150, 220)});
        DrawLineBezier({v(300, 10)}, {v(160, 100)}, 1.0f, PURPLE);
        DrawLineDashed({v(10, 225)}, {v(300, 215.5)}, 8, 4, BLACK);
        DrawLineDashed({v(160, 150)}, {v(200, 150)}, 50, 10, GREEN);
        DrawLineDashed({v(160, 160)}, {v(260, 170)}, 0, 3, RED);
        """,
        """
        window.clear((240, 240, 236))
        shapes.draw_pixel(3, 4, rl.RED); shapes.draw_pixel(-1, 5, rl.BLUE); shapes.draw_pixel_v((10.5, 12.25), (0, 0, 0, 128))
        shapes.draw_line(5, 20, 300, 40, (200, 10, 10)); shapes.draw_line(-20, 230, 150, -10, (10, 120, 30, 160))
        shapes.draw_line_v(rl.Vector2(10.5, 50.25), [310.75, 60.5], rl.DARKBLUE)
        shapes.draw_line_ex((20, 80), (290.5, 120.25), 7.5, (250, 120, 0, 200))
        shapes.draw_line_ex((-10, 200), (100, 190), 0.5, rl.MAROON)
        shapes.draw_line_strip([(12, 140), rl.Vector2(40.5, 180), [80, 135.5], (120, 200), (-5, 235)], (30, 30, 200, 180))
        shapes.draw_line_bezier((150, 130), (310, 230), 3.25, (0, 150, 150, 220))
        shapes.draw_line_bezier((300, 10), (160, 100), 1, rl.PURPLE)
        shapes.draw_line_dashed((10, 225), (300, 215.5), 8, 4, rl.BLACK)
        shapes.draw_line_dashed((160, 150), (200, 150), 50, 10, rl.GREEN)
        shapes.draw_line_dashed((160, 160), (260, 170), 0, 3, rl.RED)
        """),
    "circles, ellipses, sectors and rings": (
        f"""
        ClearBackground(RAYWHITE);
        DrawCircle(30, 30, 22.5f, {col(200, 30, 30, 180)}); DrawCircle(-5, 120, 30.0f, DARKGREEN);
        DrawCircleV({v(80.5, 40.25)}, 18.75f, {col(20, 20, 220, 128)});
        DrawCircleGradient({v(140, 40)}, 28.5f, {col(255, 255, 0)}, {col(0, 0, 255, 60)});
        DrawCircleSector({v(210, 40)}, 30.5f, 15.5f, 250.25f, 7, {col(0, 120, 0, 200)});
        DrawCircleSector({v(280, 40)}, 25, 300, 10, 0, ORANGE);
        DrawCircleSector({v(280, 100)}, 20, 0, 720, 3, {col(100, 0, 100, 90)});
        DrawCircleSectorLines({v(40, 100)}, 28.5f, -45, 190.5f, 12, BLACK);
        DrawCircleSectorLines({v(100, 100)}, 25, 90, 10, -3, RED);
        DrawCircleLines(160, 100, 24.5f, BLUE); DrawCircleLinesV({v(210.5, 100.5)}, 20.25f, {col(0, 0, 0, 100)});
        DrawEllipse(40, 170, 35.5f, 15.25f, {col(230, 100, 0, 210)});
        DrawEllipseV({v(110.5, 170.5)}, 20.0f, 40.5f, {col(0, 100, 230, 150)});
        DrawEllipseLines(170, 170, 30.5f, 12.5f, DARKPURPLE);
        DrawEllipseLinesV({v(170.25, 210.75)}, 40.0f, 10.5f, MAROON);
        DrawRing({v(250, 180)}, 15.5f, 35.25f, 20, 340.5f, 9, {col(200, 0, 80, 170)});
        DrawRing({v(300, 220)}, 30, 10, 180, 0, 0, GOLD);
        DrawRing({v(60, 220)}, 0, 15, 0, 360, 5, LIME);
        DrawRingLines({v(250, 180)}, 5, 12.5f, -30, 200, 6, BLACK);
        DrawRingLines({v(120, 220)}, 18, 8, 0, 360, 0, BLUE);
        DrawCircleSector({v(300, 150)}, -4, 0, 90, 2, RED);
        """,
        """
        window.clear(rl.RAYWHITE)
        shapes.draw_circle(30, 30, 22.5, (200, 30, 30, 180)); shapes.draw_circle(-5, 120, 30, rl.DARKGREEN)
        shapes.draw_circle_v((80.5, 40.25), 18.75, (20, 20, 220, 128))
        shapes.draw_circle_gradient((140, 40), 28.5, (255, 255, 0), (0, 0, 255, 60))
        shapes.draw_circle_sector((210, 40), 30.5, 15.5, 250.25, 7, (0, 120, 0, 200))
        shapes.draw_circle_sector((280, 40), 25, 300, 10, 0, rl.ORANGE)
        shapes.draw_circle_sector((280, 100), 20, 0, 720, 3, (100, 0, 100, 90))
        shapes.draw_circle_sector_lines((40, 100), 28.5, -45, 190.5, 12, rl.BLACK)
        shapes.draw_circle_sector_lines((100, 100), 25, 90, 10, -3, rl.RED)
        shapes.draw_circle_lines(160, 100, 24.5, rl.BLUE); shapes.draw_circle_lines_v((210.5, 100.5), 20.25, (0, 0, 0, 100))
        shapes.draw_ellipse(40, 170, 35.5, 15.25, (230, 100, 0, 210))
        shapes.draw_ellipse_v((110.5, 170.5), 20, 40.5, (0, 100, 230, 150))
        shapes.draw_ellipse_lines(170, 170, 30.5, 12.5, rl.DARKPURPLE)
        shapes.draw_ellipse_lines_v((170.25, 210.75), 40, 10.5, rl.MAROON)
        shapes.draw_ring((250, 180), 15.5, 35.25, 20, 340.5, 9, (200, 0, 80, 170))
        shapes.draw_ring((300, 220), 30, 10, 180, 0, 0, rl.GOLD)
        shapes.draw_ring((60, 220), 0, 15, 0, 360, 5, rl.LIME)
        shapes.draw_ring_lines((250, 180), 5, 12.5, -30, 200, 6, rl.BLACK)
        shapes.draw_ring_lines((120, 220), 18, 8, 0, 360, 0, rl.BLUE)
        shapes.draw_circle_sector((300, 150), -4, 0, 90, 2, rl.RED)
        """),
    "rectangles": (
        f"""
        ClearBackground({col(250, 250, 250)});
        DrawRectangle(5, 5, 40, 30, {col(200, 0, 0, 200)}); DrawRectangle(-10, 40, 30, 25, BLUE);
        DrawRectangleV({v(50.5, 5.25)}, {v(30.5, 20.75)}, {col(0, 160, 0, 128)});
        DrawRectangleRec((Rectangle){{90.25f, 8.5f, 35.5f, 22.25f}}, ORANGE);
        DrawRectanglePro((Rectangle){{170, 30, 50, 20}}, {v(25, 10)}, 33.5f, {col(80, 0, 160, 180)});
        DrawRectanglePro((Rectangle){{240.5f, 25.5f, 40, 30}}, {v(-5, 3.5)}, -120.0f, DARKGREEN);
        DrawRectangleGradientV(10, 70, 60, 40, {col(255, 0, 0)}, {col(0, 0, 255, 100)});
        DrawRectangleGradientH(80, 70, 60, 40, {col(255, 255, 0, 50)}, {col(0, 200, 0)});
        DrawRectangleGradientEx((Rectangle){{150.5f, 70.25f, 70, 45}}, RED, GREEN, BLUE, {col(255, 255, 255, 0)});
        DrawRectangleLines(230, 70, 50, 40, BLACK); DrawRectangleLines(300, 60, 40, 40, MAROON);
        DrawRectangleLinesEx((Rectangle){{10.5f, 125.5f, 70, 40}}, 4.5f, {col(0, 0, 0, 150)});
        DrawRectangleLinesEx((Rectangle){{90, 125, 40, 40}}, 25, SKYBLUE);
        DrawRectangleRounded((Rectangle){{140, 125, 70, 45}}, 0.35f, 6, {col(200, 100, 0, 220)});
        DrawRectangleRounded((Rectangle){{220.5f, 125.5f, 80, 40}}, 1.5f, 0, VIOLET);
        DrawRectangleRounded((Rectangle){{10, 180, 50, 40}}, 0, 4, PINK);
        DrawRectangleRoundedLines((Rectangle){{70.5f, 180.5f, 60, 45}}, 0.5f, 5, DARKBLUE);
        DrawRectangleRoundedLines((Rectangle){{140, 180, 60, 45}}, 0.25f, 1, RED);
        DrawRectangleRoundedLinesEx((Rectangle){{215, 185, 70, 35}}, 0.6f, 8, 3.5f, {col(0, 130, 60, 190)});
        DrawRectangleRoundedLinesEx((Rectangle){{295, 185, 30, 30}}, 0, 8, 2, BLACK);
        """,
        """
        window.clear((250, 250, 250))
        shapes.draw_rectangle(5, 5, 40, 30, (200, 0, 0, 200)); shapes.draw_rectangle(-10, 40, 30, 25, rl.BLUE)
        shapes.draw_rectangle_v((50.5, 5.25), (30.5, 20.75), (0, 160, 0, 128))
        shapes.draw_rectangle_rec(rl.Rectangle(90.25, 8.5, 35.5, 22.25), rl.ORANGE)
        shapes.draw_rectangle_pro((170, 30, 50, 20), (25, 10), 33.5, (80, 0, 160, 180))
        shapes.draw_rectangle_pro([240.5, 25.5, 40, 30], (-5, 3.5), -120, rl.DARKGREEN)
        shapes.draw_rectangle_gradient_v(10, 70, 60, 40, (255, 0, 0), (0, 0, 255, 100))
        shapes.draw_rectangle_gradient_h(80, 70, 60, 40, (255, 255, 0, 50), (0, 200, 0))
        shapes.draw_rectangle_gradient_ex((150.5, 70.25, 70, 45), rl.RED, rl.GREEN, rl.BLUE, (255, 255, 255, 0))
        shapes.draw_rectangle_lines(230, 70, 50, 40, rl.BLACK); shapes.draw_rectangle_lines(300, 60, 40, 40, rl.MAROON)
        shapes.draw_rectangle_lines_ex((10.5, 125.5, 70, 40), 4.5, (0, 0, 0, 150))
        shapes.draw_rectangle_lines_ex((90, 125, 40, 40), 25, rl.SKYBLUE)
        shapes.draw_rectangle_rounded((140, 125, 70, 45), 0.35, 6, (200, 100, 0, 220))
        shapes.draw_rectangle_rounded((220.5, 125.5, 80, 40), 1.5, 0, rl.VIOLET)
        shapes.draw_rectangle_rounded((10, 180, 50, 40), 0, 4, rl.PINK)
        shapes.draw_rectangle_rounded_lines((70.5, 180.5, 60, 45), 0.5, 5, rl.DARKBLUE)
        shapes.draw_rectangle_rounded_lines((140, 180, 60, 45), 0.25, 1, rl.RED)
        shapes.draw_rectangle_rounded_lines_ex((215, 185, 70, 35), 0.6, 8, 3.5, (0, 130, 60, 190))
        shapes.draw_rectangle_rounded_lines_ex((295, 185, 30, 30), 0, 8, 2, rl.BLACK)
        """),
    "triangles and polygons": (
        f"""
        ClearBackground(RAYWHITE);
        DrawTriangle({v(10, 10)}, {v(20.5, 60.25)}, {v(70, 30)}, {col(220, 0, 0, 190)});
        DrawTriangle({v(10, 10)}, {v(70, 30)}, {v(20.5, 60.25)}, BLUE);
        DrawTriangleLines({v(90, 10)}, {v(80.5, 60)}, {v(140, 50.5)}, BLACK);
        Vector2 fan[] = {{ {v(200, 40)}, {v(230, 10)}, {v(170.5, 15)}, {v(165, 55.5)}, {v(210, 75)}, {v(240, 50)} }};
        DrawTriangleFan(fan, 6, {col(0, 140, 200, 170)});
        Vector2 strip[] = {{ {v(20, 90)}, {v(30, 140)}, {v(60.5, 95)}, {v(70, 150.5)}, {v(110, 100)}, {v(115, 145)}, {v(150, 120)} }};
        DrawTriangleStrip(strip, 7, {col(100, 180, 0, 200)});
        DrawPoly({v(200, 120)}, 6, 30.5f, 15.25f, {col(200, 120, 0, 150)});
        DrawPoly({v(270, 120)}, 1, 20, 0, MAROON);
        DrawPoly({v(40, 200)}, 9, 25, -40, DARKPURPLE);
        DrawPolyLines({v(110, 200)}, 5, 28.5f, 36, BLACK);
        DrawPolyLines({v(170, 200)}, -3, 20, 10, RED);
        DrawPolyLinesEx({v(240, 200)}, 7, 30, 5.5f, 6.5f, {col(0, 90, 160, 200)});
        DrawPolyLinesEx({v(300, 200)}, 4, 15, 45, 1, GREEN);
        """,
        """
        import array as _array
        window.clear(rl.RAYWHITE)
        shapes.draw_triangle((10, 10), (20.5, 60.25), (70, 30), (220, 0, 0, 190))
        shapes.draw_triangle((10, 10), (70, 30), (20.5, 60.25), rl.BLUE)
        shapes.draw_triangle_lines((90, 10), (80.5, 60), (140, 50.5), rl.BLACK)
        shapes.draw_triangle_fan(_array.array('f', [200, 40, 230, 10, 170.5, 15, 165, 55.5, 210, 75, 240, 50]), (0, 140, 200, 170))
        shapes.draw_triangle_strip(((20, 90), (30, 140), (60.5, 95), (70, 150.5), (110, 100), (115, 145), (150, 120)), (100, 180, 0, 200))
        shapes.draw_poly((200, 120), 6, 30.5, 15.25, (200, 120, 0, 150))
        shapes.draw_poly((270, 120), 1, 20, 0, rl.MAROON)
        shapes.draw_poly((40, 200), 9, 25, -40, rl.DARKPURPLE)
        shapes.draw_poly_lines((110, 200), 5, 28.5, 36, rl.BLACK)
        shapes.draw_poly_lines((170, 200), -3, 20, 10, rl.RED)
        shapes.draw_poly_lines_ex((240, 200), 7, 30, 5.5, 6.5, (0, 90, 160, 200))
        shapes.draw_poly_lines_ex((300, 200), 4, 15, 45, 1, rl.GREEN)
        """),
    "splines": (
        f"""
        ClearBackground({col(245, 245, 245)});
        Vector2 pts[] = {{ {v(10, 30)}, {v(60.5, 5)}, {v(110, 50.25)}, {v(160, 10)}, {v(210.5, 45)}, {v(260, 8)}, {v(310, 40)} }};
        DrawSplineLinear(pts, 7, 4.5f, {col(200, 0, 0, 200)});
        Vector2 p2[7]; for (int i = 0; i < 7; i++) p2[i] = (Vector2){{pts[i].x, pts[i].y + 45}};
        DrawSplineBasis(p2, 7, 3.0f, {col(0, 120, 0)});
        Vector2 p3[7]; for (int i = 0; i < 7; i++) p3[i] = (Vector2){{pts[i].x, pts[i].y + 90}};
        DrawSplineCatmullRom(p3, 7, 2.5f, {col(0, 0, 200, 160)});
        Vector2 p4[7]; for (int i = 0; i < 7; i++) p4[i] = (Vector2){{pts[i].x, pts[i].y + 135}};
        DrawSplineBezierQuadratic(p4, 7, 5.0f, {col(150, 0, 150, 180)});
        Vector2 p5[7]; for (int i = 0; i < 7; i++) p5[i] = (Vector2){{pts[i].x, pts[i].y + 180}};
        DrawSplineBezierCubic(p5, 7, 1.5f, BLACK);
        DrawSplineLinear(pts, 1, 9, RED); DrawSplineBasis(pts, 3, 9, RED);
        DrawSplineSegmentLinear({v(5, 230)}, {v(60, 200.5)}, 3.5f, ORANGE);
        DrawSplineSegmentBasis({v(70, 230)}, {v(90, 195)}, {v(110, 235)}, {v(130, 200)}, 2.5f, MAROON);
        DrawSplineSegmentCatmullRom({v(140, 230)}, {v(160, 195)}, {v(180, 235)}, {v(200, 200)}, 3, DARKBLUE);
        DrawSplineSegmentBezierQuadratic({v(210, 235)}, {v(235, 190)}, {v(260, 235)}, 2, {col(0, 150, 150, 200)});
        DrawSplineSegmentBezierCubic({v(265, 235)}, {v(280, 190)}, {v(300, 238)}, {v(318, 195)}, 4, {col(250, 100, 0, 150)});
        """,
        """
        window.clear((245, 245, 245))
        pts = [(10, 30), (60.5, 5), (110, 50.25), (160, 10), (210.5, 45), (260, 8), (310, 40)]
        shifted = lambda dy: [rl.Vector2(x, y + dy) for x, y in pts]
        shapes.draw_spline_linear(pts, 4.5, (200, 0, 0, 200))
        shapes.draw_spline_basis(shifted(45), 3, (0, 120, 0))
        shapes.draw_spline_catmull_rom(tuple(shifted(90)), 2.5, (0, 0, 200, 160))
        shapes.draw_spline_bezier_quadratic(shifted(135), 5, (150, 0, 150, 180))
        import array as _array
        shapes.draw_spline_bezier_cubic(_array.array('f', [c for p in shifted(180) for c in p]), 1.5, rl.BLACK)
        shapes.draw_spline_linear(pts[:1], 9, rl.RED); shapes.draw_spline_basis(pts[:3], 9, rl.RED)
        shapes.draw_spline_segment_linear((5, 230), (60, 200.5), 3.5, rl.ORANGE)
        shapes.draw_spline_segment_basis((70, 230), (90, 195), (110, 235), (130, 200), 2.5, rl.MAROON)
        shapes.draw_spline_segment_catmull_rom((140, 230), (160, 195), (180, 235), (200, 200), 3, rl.DARKBLUE)
        shapes.draw_spline_segment_bezier_quadratic((210, 235), (235, 190), (260, 235), 2, (0, 150, 150, 200))
        shapes.draw_spline_segment_bezier_cubic((265, 235), (280, 190), (300, 238), (318, 195), 4, (250, 100, 0, 150))
        """),
}


@pytest.mark.parametrize("scene", SCENES)
def test_scene_matches_raylib(conformance, scene):
    c_draw, py_draw = SCENES[scene]
    conformance.check(c_draw=c_draw, py_setup="from pelkin.shapes import shapes", py_draw=py_draw)


def test_shapes_texture_matches_raylib(conformance):
    """Shapes drawn with a texture's corner as their fill, then with raylib's own again."""
    conformance.check(
        c_setup='Texture2D tex = LoadTexture(DATA "red_blue_16x8.png");',
        c_draw=f"""
        ClearBackground(RAYWHITE);
        SetShapesTexture(tex, (Rectangle){{9, 1, 4, 4}});
        DrawRectangle(10, 10, 100, 60, WHITE); DrawCircle(180, 50, 40, {col(255, 255, 255, 128)});
        DrawTriangle({v(220, 20)}, {v(230, 100)}, {v(310, 60)}, WHITE);
        SetShapesTexture(tex, (Rectangle){{0, 0, 0, 0}});
        DrawRectangle(10, 120, 100, 60, GREEN);
        """,
        py_setup="from pelkin.shapes import shapes\nfrom pelkin.texture.texture import Texture\n"
                 "tex = Texture.load(str(DATA / 'red_blue_16x8.png'))",
        py_draw="""
        window.clear(rl.RAYWHITE)
        shapes.set_shapes_texture(tex, (9, 1, 4, 4))
        shapes.draw_rectangle(10, 10, 100, 60, rl.WHITE); shapes.draw_circle(180, 50, 40, (255, 255, 255, 128))
        shapes.draw_triangle((220, 20), (230, 100), (310, 60), rl.WHITE)
        shapes.set_shapes_texture(None, (0, 0, 0, 0))
        shapes.draw_rectangle(10, 120, 100, 60, rl.GREEN)
        """)


# ---- collisions and spline points against raylib's own results

V2 = c.Vector2
REC = c.Rectangle
f32 = ctypes.c_float
B = ctypes.c_bool

COLLISIONS = [
    ("check_collision_circles", B, (V2, f32, V2, f32), [
        ((0, 0), 5, (8, 0), 3), ((0, 0), 5, (8.5, 0), 3), ((-3.5, 2), 0, (-3.5, 2), 0), ((0, 0), -5, (1, 1), 1),
        ((1e30, 0), 1e30, (-1e30, 0), 1e30), ((math.nan, 0), 1, (0, 0), 1)]),
    ("check_collision_circle_rec", B, (V2, f32, REC), [
        ((0, 0), 5, (3, 3, 10, 10)), ((0, 0), 4, (3, 3, 10, 10)), ((20, 20), 1, (3, 3, 10, 10)),
        ((8, 8), 0.5, (3, 3, 10, 10)), ((0, 0), 1, (5, 5, -10, -10)), ((13.5, 8), 0.5, (3, 3, 10, 10))]),
    ("check_collision_circle_line", B, (V2, f32, V2, V2), [
        ((0, 0), 2, (-5, 1.5), (5, 1.5)), ((0, 0), 1, (-5, 1.5), (5, 1.5)), ((0, 0), 1, (3, 3), (3, 3)),
        ((3, 3), 0.5, (3, 3), (3, 3)), ((10, 0), 3, (-5, 0), (5, 0)), ((7.5, 0), 3, (-5, 0), (5, 0))]),
    ("check_collision_point_circle", B, (V2, V2, f32), [
        ((1, 1), (0, 0), 1.5), ((1.1, 1.1), (0, 0), 1.5), ((0, 0), (0, 0), 0), ((-2, 3), (-2.5, 3.5), 0.75)]),
    ("check_collision_point_triangle", B, (V2, V2, V2, V2), [
        ((1, 1), (0, 0), (4, 0), (0, 4)), ((3, 3), (0, 0), (4, 0), (0, 4)), ((1, 1), (0, 0), (0, 4), (4, 0)),
        ((0, 0), (0, 0), (4, 0), (0, 4)), ((2, 2), (0, 0), (4, 0), (0, 4)), ((1, 1), (0, 0), (0, 0), (0, 0))]),
    ("check_collision_point_line", B, (V2, V2, V2, ctypes.c_int), [
        ((5, 5), (0, 0), (10, 10), 1), ((5, 6), (0, 0), (10, 10), 1), ((5, 6), (0, 0), (10, 10), 2),
        ((11, 11), (0, 0), (10, 10), 3), ((5, 0), (10, 0), (0, 0), 0), ((0, 5), (0, 10), (0, 0), -1),
        ((3, 5), (0, 10), (0, 0), 2**31 - 1)]),
]


def _c_arg(kind, value):
    return kind(*value) if isinstance(value, tuple) else kind(value)


@pytest.mark.parametrize("name, restype, argtypes, args", [
    (name, restype, argtypes, args) for name, restype, argtypes, cases in COLLISIONS for args in cases])
def test_collision_matches_raylib(name, restype, argtypes, args):
    raylib_name = "".join(part.capitalize() for part in name.split("_"))
    expected = c.function(raylib_name, restype, *argtypes)(*(_c_arg(k, a) for k, a in zip(argtypes, args)))
    assert getattr(shapes, name)(*args) is expected


LINES = [((0, 0), (10, 10), (0, 10), (10, 0)), ((0, 0), (1, 1), (5, 5), (6, 7)),
         ((0, 0), (10, 0), (5, 0), (15, 0)), ((0, 0), (10, 0), (10, 0), (10, 10)),
         ((-3.5, 2.25), (7.75, -1.5), (0, -5), (1, 8)), ((0, 0), (1e-20, 0), (0, -1), (0, 1))]


@pytest.mark.parametrize("segments", LINES)
def test_collision_lines_matches_raylib(segments):
    out = V2()
    f = c.function("CheckCollisionLines", B, V2, V2, V2, V2, ctypes.POINTER(V2))
    hit = f(*(V2(*p) for p in segments), ctypes.byref(out))
    got = shapes.check_collision_lines(*segments)
    assert (got is not None) is hit
    if hit:
        assert (got.x, got.y) == c.fields(out)


POLYGON = [(0, 0), (10, 0), (10, 10), (5, 4), (0, 10)]


@pytest.mark.parametrize("point", [(5, 2), (5, 6), (2, 8), (-1, 5), (10, 5), (0, 0), (9.5, 9)])
@pytest.mark.parametrize("as_", ["list", "buffer", "vectors"])
def test_point_in_polygon_matches_raylib(point, as_):
    import pelkin as rl
    points = {"list": POLYGON,
              "buffer": array.array("f", [c_ for p in POLYGON for c_ in p]),
              "vectors": tuple(rl.Vector2(*p) for p in POLYGON)}[as_]
    arr = (V2 * len(POLYGON))(*(V2(*p) for p in POLYGON))
    f = c.function("CheckCollisionPointPoly", B, V2, ctypes.POINTER(V2), ctypes.c_int)
    assert shapes.check_collision_point_poly(point, points) is f(V2(*point), arr, len(POLYGON))


@pytest.mark.parametrize("points", [[], [(1, 1)], [(0, 0), (5, 5)]])
def test_point_in_polygon_of_fewer_than_three_points(points):
    assert shapes.check_collision_point_poly((1, 1), points) is False


SPLINE_POINTS = [
    ("get_spline_point_linear", 2), ("get_spline_point_basis", 4), ("get_spline_point_catmull_rom", 4),
    ("get_spline_point_bezier_quad", 3), ("get_spline_point_bezier_cubic", 4)]


@pytest.mark.parametrize("name, count", SPLINE_POINTS)
@pytest.mark.parametrize("t", [0.0, 0.25, 0.5, 0.9, 1.0, -0.5, 1.5])
def test_spline_points_match_raylib(name, count, t):
    raylib_name = "".join(part.capitalize() for part in name.split("_"))
    points = [(1.5, -2.0), (10.25, 7.0), (-3.0, 12.5), (20.0, 0.75)][:count]
    f = c.function(raylib_name, V2, *([V2] * count), f32)
    expected = c.fields(f(*(V2(*p) for p in points), t))
    got = getattr(shapes, name)(*points, t)
    assert (got.x, got.y) == expected


# ---- arrays of points

def test_a_numpy_float32_array_is_read_in_place():
    np = pytest.importorskip("numpy")
    poly = np.array(POLYGON, dtype=np.float32)
    assert shapes.check_collision_point_poly((5, 2), poly) is True
    assert shapes.check_collision_point_poly((5, 6), poly) is False


@pytest.mark.parametrize("points, error, message", [
    ("abcd", TypeError, "must be a sequence of Vector2 or a float32 buffer"),
    (b"\0" * 16, TypeError, "must be a sequence of Vector2 or a float32 buffer"),
    (5, TypeError, "not int"),
    ([(1, 2), (3,)], ValueError, "not a sequence of 1 items"),
    ([(1, 2), "ab"], TypeError, "not str"),
    (array.array("f", [1, 2, 3]), ValueError, "whole records"),
    (memoryview(array.array("f", [1, 2, 3, 4]))[::2], ValueError, "C-contiguous"),
    (array.array("d", [1, 2, 3, 4]), TypeError, "not float"),
    (range(2 ** 21), ValueError, "at most 1048576 records"),
])
def test_bad_arrays_of_points_are_refused(points, error, message):
    with pytest.raises(error, match=message) as info:
        shapes.check_collision_point_poly((0, 0), points)
    assert "check_collision_point_poly() argument 'points'" in str(info.value)


def test_a_sequence_that_shrinks_while_read_is_refused():
    points = [(0, 0), (1, 0), (1, 1)]

    class Shrinking:
        def __float__(self):
            points.clear()
            return 1.0

    points.insert(1, (Shrinking(), 0))
    with pytest.raises(ValueError, match="not a sequence of 2 items"):
        shapes.check_collision_point_poly((0, 0), points)


def test_an_unaligned_buffer_is_copied():
    raw = bytearray(1 + 4 * 2 * len(POLYGON))
    view = memoryview(raw)[1:].cast("f")
    view[:] = array.array("f", [c_ for p in POLYGON for c_ in p])
    assert shapes.check_collision_point_poly((5, 2), view) is True


# ---- with a window: refusals

def test_drawing_without_a_window_raises(run_python):
    run_python("""
        import pytest
        from pelkin.shapes import shapes
        from pelkin.window.window import window
        calls = [lambda: shapes.draw_pixel(1, 2, (1, 2, 3)), lambda: shapes.draw_line_strip([(0, 0), (5, 5)], (0, 0, 0)),
                 lambda: shapes.draw_spline_basis([], 1, (0, 0, 0)), lambda: shapes.draw_rectangle_rec((0, 0, 5, 5), (0, 0, 0)),
                 lambda: shapes.set_shapes_texture(None, (0, 0, 1, 1))]
        for call in calls:
            with pytest.raises(RuntimeError, match="no window is open"):
                call()
        window.init(64, 48, "t"); window.close()
        for call in calls:
            with pytest.raises(RuntimeError, match="no window is open"):
                call()
        # Pure functions need no window.
        assert shapes.check_collision_circles((0, 0), 1, (1, 0), 1)
        assert tuple(shapes.get_spline_point_linear((0, 0), (2, 4), 0.5)) == (1, 2)
        assert shapes.get_shapes_texture() is None
    """)


BOUNDED = [
    ("draw_circle_sector((50, 50), 10, 0, 1e9, 0, (0, 0, 0))", "start_angle and end_angle must be finite"),
    ("draw_circle_sector((50, 50), 10, 0, float('inf'), 0, (0, 0, 0))", "must be finite"),
    ("draw_circle_sector_lines((50, 50), 10, float('nan'), 10, 0, (0, 0, 0))", "must be finite"),
    ("draw_circle_sector((50, 50), 10, 0, 90, 2**31 - 1, (0, 0, 0))", "draw_circle_sector\\(\\) argument 'segments' must be at most 65536"),
    ("draw_ring((50, 50), 5, 10, -1e10, 0, 4, (0, 0, 0))", "must be finite"),
    ("draw_ring_lines((50, 50), 5, 10, 0, 90, 10**6, (0, 0, 0))", "argument 'segments' must be at most"),
    ("draw_rectangle_rounded((0, 0, 50, 50), 0.5, 2**31 - 1, (0, 0, 0))", "argument 'segments' must be at most"),
    ("draw_rectangle_rounded_lines((0, 0, 50, 50), 0.5, 70000, (0, 0, 0))", "argument 'segments' must be at most"),
    ("draw_rectangle_rounded_lines_ex((0, 0, 50, 50), 0.5, 70000, 2, (0, 0, 0))", "argument 'segments' must be at most"),
    ("draw_poly((50, 50), 2**31 - 1, 10, 0, (0, 0, 0))", "draw_poly\\(\\) argument 'sides' must be at most 65536"),
    ("draw_poly_lines((50, 50), 100000, 10, 0, (0, 0, 0))", "argument 'sides' must be at most"),
    ("draw_poly_lines_ex((50, 50), 100000, 10, 0, 2, (0, 0, 0))", "argument 'sides' must be at most"),
    ("draw_line_dashed((0, 0), (100, 0), 5, -5, (0, 0, 0))", "argument 'space_size' must not be negative"),
    ("draw_line_dashed((0, 0), (1e30, 0), 1, 1, (0, 0, 0))", "more than 1048576 dashes"),
    ("draw_line_dashed((0, 0), (float('inf'), 0), 1, 0, (0, 0, 0))", "more than 1048576 dashes"),
    ("draw_line_dashed((0, 0), (100, 0), 2**31 - 1, 2**31 - 1, (0, 0, 0))", "must fit in an int"),
]


def test_sizes_that_would_hang_raylib_are_refused(run_python):
    """Each of these loops without end, or for minutes, or overflows inside raylib."""
    run_python(f"""
        import pytest
        from pelkin.shapes import shapes
        from pelkin.window.window import window
        window.init(100, 100, "t")
        window.begin_drawing()
        for call, message in {BOUNDED!r}:
            with pytest.raises(ValueError, match=message):
                eval("shapes." + call)
        # Sizes raylib handles itself are drawn: negative and zero radii, segments and sides.
        shapes.draw_circle_sector((50, 50), -10, 0, 36000, -5, (0, 0, 0))
        shapes.draw_ring((50, 50), -5, -10, 0, 360, -1, (0, 0, 0))
        shapes.draw_rectangle_rounded((0, 0, -50, 50), 0.5, -7, (0, 0, 0))
        shapes.draw_rectangle_rounded_lines_ex((0, 0, 50, 50), float('nan'), 0, -3, (0, 0, 0))
        shapes.draw_poly((50, 50), -2**31, 1e30, float('nan'), (0, 0, 0))
        shapes.draw_line_dashed((0, 0), (100, 0), 1, 0, (0, 0, 0))
        shapes.draw_line_dashed((0, 0), (1e30, 0), -5, 3, (0, 0, 0))
        shapes.draw_line_dashed((0, float('nan')), (1e30, 0), 5, 3, (0, 0, 0))
        shapes.draw_line_ex((0, 0), (1e30, float('nan')), 1e30, (0, 0, 0))
        shapes.draw_circle(10, 10, 1e30, (0, 0, 0)); shapes.draw_circle(10, 10, -1e30, (0, 0, 0))
        for f in ("draw_line_strip", "draw_triangle_fan", "draw_triangle_strip"):
            for n in (0, 1, 2, 3):
                getattr(shapes, f)([(n, n)] * n, (0, 0, 0))
        for f in ("draw_spline_linear", "draw_spline_basis", "draw_spline_catmull_rom",
                  "draw_spline_bezier_quadratic", "draw_spline_bezier_cubic"):
            for n in range(6):
                getattr(shapes, f)([(n, 2 * n)] * n, 2, (0, 0, 0))
        window.end_drawing()
        window.close()
    """, timeout=120)


def test_wrong_argument_types_name_the_function_and_parameter():
    cases = [
        (lambda: shapes.draw_line_ex((0, 0), (1, 1), "thick", (0, 0, 0)), TypeError, "draw_line_ex() argument 'thick'"),
        (lambda: shapes.draw_circle_v((0,), 1, (0, 0, 0)), ValueError, "draw_circle_v() argument 'center'"),
        (lambda: shapes.draw_pixel("1", 2, (0, 0, 0)), TypeError, "draw_pixel() argument 'pos_x'"),
        (lambda: shapes.draw_rectangle_rec((0, 0, 1, 1), (0, 0, 256)), ValueError, "draw_rectangle_rec() argument 'color'"),
        (lambda: shapes.draw_poly((0, 0), 2**31, 1, 0, (0, 0, 0)), OverflowError, "draw_poly() argument 'sides'"),
        (lambda: shapes.set_shapes_texture(object(), (0, 0, 1, 1)), TypeError, "argument 'texture'"),
    ]
    for call, error, message in cases:
        with pytest.raises(error, match=message.replace("(", r"\(").replace(")", r"\)")):
            call()


def test_a_released_texture_stops_being_the_shapes_texture(run_python, data_dir):
    """raylib would keep drawing with the name of a texture that no longer exists, or of a
    texture that a later window gave the same name."""
    run_python("""
        import pathlib
        from pelkin.shapes import shapes
        from pelkin.texture.texture import Texture
        from pelkin.window.window import window
        data = pathlib.Path(%r)
        window.init(64, 48, "t")
        tex = Texture.load(str(data / "red_blue_16x8.png"))
        shapes.set_shapes_texture(tex, (1, 2, 3, 4))
        assert shapes.get_shapes_texture() is tex
        assert tuple(shapes.get_shapes_texture_rectangle()) == (1, 2, 3, 4)
        tex.unload()
        assert shapes.get_shapes_texture() is None
        assert tuple(shapes.get_shapes_texture_rectangle()) == (0, 0, 1, 1)
        tex = Texture.load(str(data / "red_blue_16x8.png"))
        shapes.set_shapes_texture(tex, (0, 0, 16, 8))
        window.close()
        assert shapes.get_shapes_texture() is None
        window.init(64, 48, "t")
        window.begin_drawing()
        shapes.draw_rectangle(0, 0, 64, 48, (0, 255, 0))
        window.end_drawing()
        shapes.set_shapes_texture(tex, (0, 0, 16, 8))  # of the closed window: raylib's own again
        assert shapes.get_shapes_texture() is None
        window.close()
    """ % str(data_dir))


def test_drawing_goes_through_the_graphics_gate(run_python):
    """A forked child may not draw into its parent's window (the gate refuses it)."""
    run_python("""
        import os, warnings
        warnings.simplefilter("ignore", DeprecationWarning)
        from pelkin.shapes import shapes
        from pelkin.window.window import window
        window.init(64, 48, "parent")
        pid = os.fork()
        if pid == 0:
            for call in (lambda: shapes.draw_rectangle(0, 0, 5, 5, (1, 2, 3)),
                         lambda: shapes.draw_line_strip([(0, 0), (5, 5)], (1, 2, 3)),
                         lambda: shapes.set_shapes_texture(None, (0, 0, 1, 1))):
                try:
                    call()
                except RuntimeError as e:
                    assert "belongs to process" in str(e), e
                else:
                    os._exit(3)
            assert shapes.check_collision_circles((0, 0), 1, (1, 0), 1)  # arithmetic needs no window
            os._exit(0)
        assert os.waitpid(pid, 0)[1] == 0
        window.close()
    """)
