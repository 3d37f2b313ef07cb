from collections.abc import Buffer, Sequence
from typing import SupportsFloat, SupportsIndex, SupportsInt, TypeAlias

from pelkin.color.color import _ColorLike
from pelkin.rectangle.rectangle import Rectangle, _RectangleLike
from pelkin.texture.texture import Texture
from pelkin.vector2.vector2 import Vector2, _Vector2Like

_Float: TypeAlias = SupportsFloat | SupportsIndex
# What every array of points takes: a sequence of Vector2-likes, or a C-contiguous buffer
# of float32 (x, y) pairs (array('f'), a numpy float32 array of shape (n, 2)).
_Points: TypeAlias = Sequence[_Vector2Like] | Buffer

def set_shapes_texture(texture: Texture | None, source: _RectangleLike) -> None:
    """Sets the texture and source rectangle shapes are drawn with; None for raylib's own (SetShapesTexture)."""

def get_shapes_texture() -> Texture | None:
    """The texture shapes are drawn with, None for raylib's own white pixel (GetShapesTexture)."""

def get_shapes_texture_rectangle() -> Rectangle:
    """The source rectangle shapes are drawn with (GetShapesTextureRectangle)."""

def draw_pixel(pos_x: SupportsInt, pos_y: SupportsInt, color: _ColorLike) -> None:
    """Draws a pixel (DrawPixel)."""

def draw_pixel_v(position: _Vector2Like, color: _ColorLike) -> None:
    """Draws a pixel at a Vector2 (DrawPixelV)."""

def draw_line(start_pos_x: SupportsInt, start_pos_y: SupportsInt, end_pos_x: SupportsInt, end_pos_y: SupportsInt, color: _ColorLike) -> None:
    """Draws a line (DrawLine)."""

def draw_line_v(start_pos: _Vector2Like, end_pos: _Vector2Like, color: _ColorLike) -> None:
    """Draws a line between two Vector2 (DrawLineV)."""

def draw_line_ex(start_pos: _Vector2Like, end_pos: _Vector2Like, thick: _Float, color: _ColorLike) -> None:
    """Draws a line of a given thickness (DrawLineEx)."""

def draw_line_strip(points: _Points, color: _ColorLike) -> None:
    """Draws lines joining a sequence of points (DrawLineStrip)."""

def draw_line_bezier(start_pos: _Vector2Like, end_pos: _Vector2Like, thick: _Float, color: _ColorLike) -> None:
    """Draws a line with cubic-bezier in-out easing (DrawLineBezier)."""

def draw_line_dashed(start_pos: _Vector2Like, end_pos: _Vector2Like, dash_size: SupportsInt, space_size: SupportsInt, color: _ColorLike) -> None:
    """Draws a dashed line (DrawLineDashed)."""

def draw_circle(center_x: SupportsInt, center_y: SupportsInt, radius: _Float, color: _ColorLike) -> None:
    """Draws a filled circle (DrawCircle)."""

def draw_circle_v(center: _Vector2Like, radius: _Float, color: _ColorLike) -> None:
    """Draws a filled circle around a Vector2 (DrawCircleV)."""

def draw_circle_gradient(center: _Vector2Like, radius: _Float, inner: _ColorLike, outer: _ColorLike) -> None:
    """Draws a circle filled with a gradient from the centre out (DrawCircleGradient)."""

def draw_circle_sector(center: _Vector2Like, radius: _Float, start_angle: _Float, end_angle: _Float, segments: SupportsInt, color: _ColorLike) -> None:
    """Draws a piece of a circle (DrawCircleSector)."""

def draw_circle_sector_lines(center: _Vector2Like, radius: _Float, start_angle: _Float, end_angle: _Float, segments: SupportsInt, color: _ColorLike) -> None:
    """Draws the outline of a piece of a circle (DrawCircleSectorLines)."""

def draw_circle_lines(center_x: SupportsInt, center_y: SupportsInt, radius: _Float, color: _ColorLike) -> None:
    """Draws a circle outline (DrawCircleLines)."""

def draw_circle_lines_v(center: _Vector2Like, radius: _Float, color: _ColorLike) -> None:
    """Draws a circle outline around a Vector2 (DrawCircleLinesV)."""

def draw_ellipse(center_x: SupportsInt, center_y: SupportsInt, radius_h: _Float, radius_v: _Float, color: _ColorLike) -> None:
    """Draws a filled ellipse (DrawEllipse)."""

def draw_ellipse_v(center: _Vector2Like, radius_h: _Float, radius_v: _Float, color: _ColorLike) -> None:
    """Draws a filled ellipse around a Vector2 (DrawEllipseV)."""

def draw_ellipse_lines(center_x: SupportsInt, center_y: SupportsInt, radius_h: _Float, radius_v: _Float, color: _ColorLike) -> None:
    """Draws an ellipse outline (DrawEllipseLines)."""

def draw_ellipse_lines_v(center: _Vector2Like, radius_h: _Float, radius_v: _Float, color: _ColorLike) -> None:
    """Draws an ellipse outline around a Vector2 (DrawEllipseLinesV)."""

def draw_ring(center: _Vector2Like, inner_radius: _Float, outer_radius: _Float, start_angle: _Float, end_angle: _Float, segments: SupportsInt, color: _ColorLike) -> None:
    """Draws a ring (DrawRing)."""

def draw_ring_lines(center: _Vector2Like, inner_radius: _Float, outer_radius: _Float, start_angle: _Float, end_angle: _Float, segments: SupportsInt, color: _ColorLike) -> None:
    """Draws a ring outline (DrawRingLines)."""

def draw_rectangle(pos_x: SupportsInt, pos_y: SupportsInt, width: SupportsInt, height: SupportsInt, color: _ColorLike) -> None:
    """Draws a filled rectangle (DrawRectangle)."""

def draw_rectangle_v(position: _Vector2Like, size: _Vector2Like, color: _ColorLike) -> None:
    """Draws a filled rectangle given as two Vector2 (DrawRectangleV)."""

def draw_rectangle_rec(rec: _RectangleLike, color: _ColorLike) -> None:
    """Draws a filled Rectangle (DrawRectangleRec)."""

def draw_rectangle_pro(rec: _RectangleLike, origin: _Vector2Like, rotation: _Float, color: _ColorLike) -> None:
    """Draws a filled rectangle rotated around an origin (DrawRectanglePro)."""

def draw_rectangle_gradient_v(pos_x: SupportsInt, pos_y: SupportsInt, width: SupportsInt, height: SupportsInt, top: _ColorLike, bottom: _ColorLike) -> None:
    """Draws a rectangle with a vertical gradient (DrawRectangleGradientV)."""

def draw_rectangle_gradient_h(pos_x: SupportsInt, pos_y: SupportsInt, width: SupportsInt, height: SupportsInt, left: _ColorLike, right: _ColorLike) -> None:
    """Draws a rectangle with a horizontal gradient (DrawRectangleGradientH)."""

def draw_rectangle_gradient_ex(rec: _RectangleLike, top_left: _ColorLike, bottom_left: _ColorLike, bottom_right: _ColorLike, top_right: _ColorLike) -> None:
    """Draws a rectangle with a colour at each corner (DrawRectangleGradientEx)."""

def draw_rectangle_lines(pos_x: SupportsInt, pos_y: SupportsInt, width: SupportsInt, height: SupportsInt, color: _ColorLike) -> None:
    """Draws a rectangle outline (DrawRectangleLines)."""

def draw_rectangle_lines_ex(rec: _RectangleLike, line_thick: _Float, color: _ColorLike) -> None:
    """Draws a rectangle outline of a given thickness (DrawRectangleLinesEx)."""

def draw_rectangle_rounded(rec: _RectangleLike, roundness: _Float, segments: SupportsInt, color: _ColorLike) -> None:
    """Draws a rectangle with rounded corners (DrawRectangleRounded)."""

def draw_rectangle_rounded_lines(rec: _RectangleLike, roundness: _Float, segments: SupportsInt, color: _ColorLike) -> None:
    """Draws the outline of a rounded rectangle (DrawRectangleRoundedLines)."""

def draw_rectangle_rounded_lines_ex(rec: _RectangleLike, roundness: _Float, segments: SupportsInt, line_thick: _Float, color: _ColorLike) -> None:
    """Draws the outline of a rounded rectangle of a given thickness (DrawRectangleRoundedLinesEx)."""

def draw_triangle(v1: _Vector2Like, v2: _Vector2Like, v3: _Vector2Like, color: _ColorLike) -> None:
    """Draws a filled triangle, vertices counter-clockwise (DrawTriangle)."""

def draw_triangle_lines(v1: _Vector2Like, v2: _Vector2Like, v3: _Vector2Like, color: _ColorLike) -> None:
    """Draws a triangle outline (DrawTriangleLines)."""

def draw_triangle_fan(points: _Points, color: _ColorLike) -> None:
    """Draws a triangle fan; the first point is the centre (DrawTriangleFan)."""

def draw_triangle_strip(points: _Points, color: _ColorLike) -> None:
    """Draws a triangle strip (DrawTriangleStrip)."""

def draw_poly(center: _Vector2Like, sides: SupportsInt, radius: _Float, rotation: _Float, color: _ColorLike) -> None:
    """Draws a filled regular polygon (DrawPoly)."""

def draw_poly_lines(center: _Vector2Like, sides: SupportsInt, radius: _Float, rotation: _Float, color: _ColorLike) -> None:
    """Draws a regular polygon outline (DrawPolyLines)."""

def draw_poly_lines_ex(center: _Vector2Like, sides: SupportsInt, radius: _Float, rotation: _Float, line_thick: _Float, color: _ColorLike) -> None:
    """Draws a regular polygon outline of a given thickness (DrawPolyLinesEx)."""

def draw_spline_linear(points: _Points, thick: _Float, color: _ColorLike) -> None:
    """Draws a linear spline through at least 2 points (DrawSplineLinear)."""

def draw_spline_basis(points: _Points, thick: _Float, color: _ColorLike) -> None:
    """Draws a B-spline of at least 4 points (DrawSplineBasis)."""

def draw_spline_catmull_rom(points: _Points, thick: _Float, color: _ColorLike) -> None:
    """Draws a Catmull-Rom spline of at least 4 points (DrawSplineCatmullRom)."""

def draw_spline_bezier_quadratic(points: _Points, thick: _Float, color: _ColorLike) -> None:
    """Draws a quadratic Bezier spline: point, control, point, ... (DrawSplineBezierQuadratic)."""

def draw_spline_bezier_cubic(points: _Points, thick: _Float, color: _ColorLike) -> None:
    """Draws a cubic Bezier spline: point, control, control, point, ... (DrawSplineBezierCubic)."""

def draw_spline_segment_linear(p1: _Vector2Like, p2: _Vector2Like, thick: _Float, color: _ColorLike) -> None:
    """Draws a linear spline segment (DrawSplineSegmentLinear)."""

def draw_spline_segment_basis(p1: _Vector2Like, p2: _Vector2Like, p3: _Vector2Like, p4: _Vector2Like, thick: _Float, color: _ColorLike) -> None:
    """Draws a B-spline segment (DrawSplineSegmentBasis)."""

def draw_spline_segment_catmull_rom(p1: _Vector2Like, p2: _Vector2Like, p3: _Vector2Like, p4: _Vector2Like, thick: _Float, color: _ColorLike) -> None:
    """Draws a Catmull-Rom spline segment (DrawSplineSegmentCatmullRom)."""

def draw_spline_segment_bezier_quadratic(p1: _Vector2Like, c2: _Vector2Like, p3: _Vector2Like, thick: _Float, color: _ColorLike) -> None:
    """Draws a quadratic Bezier segment (DrawSplineSegmentBezierQuadratic)."""

def draw_spline_segment_bezier_cubic(p1: _Vector2Like, c2: _Vector2Like, c3: _Vector2Like, p4: _Vector2Like, thick: _Float, color: _ColorLike) -> None:
    """Draws a cubic Bezier segment (DrawSplineSegmentBezierCubic)."""

def get_spline_point_linear(start_pos: _Vector2Like, end_pos: _Vector2Like, t: _Float) -> Vector2:
    """The point at t (0 to 1) of a linear segment (GetSplinePointLinear)."""

def get_spline_point_basis(p1: _Vector2Like, p2: _Vector2Like, p3: _Vector2Like, p4: _Vector2Like, t: _Float) -> Vector2:
    """The point at t (0 to 1) of a B-spline segment (GetSplinePointBasis)."""

def get_spline_point_catmull_rom(p1: _Vector2Like, p2: _Vector2Like, p3: _Vector2Like, p4: _Vector2Like, t: _Float) -> Vector2:
    """The point at t (0 to 1) of a Catmull-Rom segment (GetSplinePointCatmullRom)."""

def get_spline_point_bezier_quad(p1: _Vector2Like, c2: _Vector2Like, p3: _Vector2Like, t: _Float) -> Vector2:
    """The point at t (0 to 1) of a quadratic Bezier segment (GetSplinePointBezierQuad)."""

def get_spline_point_bezier_cubic(p1: _Vector2Like, c2: _Vector2Like, c3: _Vector2Like, p4: _Vector2Like, t: _Float) -> Vector2:
    """The point at t (0 to 1) of a cubic Bezier segment (GetSplinePointBezierCubic)."""

def check_collision_circles(center1: _Vector2Like, radius1: _Float, center2: _Vector2Like, radius2: _Float) -> bool:
    """Whether two circles overlap (CheckCollisionCircles)."""

def check_collision_circle_rec(center: _Vector2Like, radius: _Float, rec: _RectangleLike) -> bool:
    """Whether a circle and a rectangle overlap (CheckCollisionCircleRec)."""

def check_collision_circle_line(center: _Vector2Like, radius: _Float, p1: _Vector2Like, p2: _Vector2Like) -> bool:
    """Whether a circle touches the segment p1-p2 (CheckCollisionCircleLine)."""

def check_collision_point_circle(point: _Vector2Like, center: _Vector2Like, radius: _Float) -> bool:
    """Whether a point is inside a circle (CheckCollisionPointCircle)."""

def check_collision_point_triangle(point: _Vector2Like, p1: _Vector2Like, p2: _Vector2Like, p3: _Vector2Like) -> bool:
    """Whether a point is inside a triangle (CheckCollisionPointTriangle)."""

def check_collision_point_line(point: _Vector2Like, p1: _Vector2Like, p2: _Vector2Like, threshold: SupportsInt) -> bool:
    """Whether a point is on the segment p1-p2, within threshold pixels (CheckCollisionPointLine)."""

def check_collision_point_poly(point: _Vector2Like, points: _Points) -> bool:
    """Whether a point is inside a polygon given by its vertices (CheckCollisionPointPoly)."""

def check_collision_lines(start_pos1: _Vector2Like, end_pos1: _Vector2Like, start_pos2: _Vector2Like, end_pos2: _Vector2Like) -> Vector2 | None:
    """Where two segments cross, or None (CheckCollisionLines)."""
