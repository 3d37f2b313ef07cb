// shapes: raylib's basic shape drawing, spline and 2D collision functions. Drawing goes
// through the graphics gate and needs the window; sizes that would make raylib loop
// without bound (segment and side counts, angle spans, dash counts) are refused before
// raylib sees them. Spline points and collisions are arithmetic and need neither.
#include "_frame/frame.hpp"
#include "color/color.hpp"
#include "rectangle/rectangle.hpp"
#include "texture/texture.hpp"
#include "vector2/vector2.hpp"
#include "window/window.hpp"
#include <cmath>

namespace pelkin {
namespace {

using Points = RecordArray<::Vector2>;

// raylib draws a segment per step: beyond these, a call runs for seconds or forever.
constexpr int max_segments = 1 << 16;
// Sectors and rings choose their own segment count when given fewer than one per 90
// degrees, up to some 9000 per turn for the largest radii; a hundred turns stays fast.
constexpr float max_angle_span = 36000.0f;
constexpr double max_dashes = 1 << 20;

// ---- the shapes texture

// The Texture given to set_shapes_texture, kept alive while raylib draws with it, and the
// window session it was set in; null while raylib draws with its own white pixel.
PyObject* shapes_texture = nullptr;
unsigned shapes_texture_session = 0;

// raylib keeps the texture's name after the texture is released or its window closed,
// and would draw with whatever the name means then: back to raylib's white pixel first.
void drop_stale_shapes_texture() {
    auto* tex = reinterpret_cast<TextureObject*>(shapes_texture);
    if (tex->_raw.id != 0 && texture_drawable(tex) && tex->_context == shapes_texture_session) return;
    SetShapesTexture(Texture2D{}, ::Rectangle{});
    PyObject* old = shapes_texture;
    shapes_texture = nullptr;
    Py_DECREF(old);
}

// Texture is imported on first use, so this module imports without it; the import's
// size check guards the record read.
bool texture_type_ready() {
    if (TextureObject::type == nullptr)
        TextureObject::type = import_type("pelkin.texture.texture", "Texture", sizeof(TextureObject), nullptr);
    return TextureObject::type != nullptr;
}

// The texture argument of set_shapes_texture: a Texture, or None for raylib's own.
struct TextureOrNone {
    PyObject* obj;  // borrowed; null for None
    const TextureObject* get() const { return reinterpret_cast<const TextureObject*>(obj); }
};

// A number of segments or sides: raylib draws a step for each. Zero and negative counts
// let raylib choose.
using StepCount = Bounded<int, INT_MIN, max_segments>;

// The space between dashes: raylib steps along the line by dash plus space, and a step
// that goes backwards never ends.
using SpaceSize = Bounded<int, 0, INT_MAX>;

}  // namespace

template <> struct Converter<TextureOrNone> {
    static bool convert(PyObject* o, TextureOrNone& out) {
        out.obj = nullptr;
        if (o == Py_None) return true;
        if (!texture_type_ready()) return false;
        if (!is_instance<TextureObject>(o)) return record_type_error("a Texture or None", o), false;
        out.obj = o;
        return true;
    }
};

namespace {

// ---- drawing needs the window

// Inside a window's scope: the shapes texture is made one raylib may still draw with.
// It never refuses the call.
struct FreshShapesTexture {
    FreshShapesTexture() {
        if (shapes_texture != nullptr) [[unlikely]] drop_stale_shapes_texture();
    }
    explicit operator bool() const { return true; }
};

// A drawing body: behind the graphics gate, only with a window, and with a shapes
// texture raylib may draw with.
template <auto Body>
constexpr auto drawn = on_window<guarded<FreshShapesTexture, Body>>;

// raylib's functions that take (points, count, ...) called with one array argument.
template <auto F, class T = decltype(F)> struct WithPoints;
template <auto F, class R, class... Rest> struct WithPoints<F, R (*)(const ::Vector2*, int, Rest...)> {
    static R call(const Points& points, Rest... rest) { return F(points.data, points.count, rest...); }
};
template <auto F>
constexpr auto with_points = &WithPoints<F>::call;

// ---- size checks

// The span between the angles sets how many segments raylib draws, and its conversion
// to int is undefined beyond int's range.
Status check_arc(float start_angle, float end_angle) {
    if (std::fabs(static_cast<double>(end_angle) - start_angle) <= max_angle_span) [[likely]] return Status::ok;
    PyErr_Format(PyExc_ValueError, "start_angle and end_angle must be finite and at most %d degrees apart",
                 static_cast<int>(max_angle_span));
    return Status::error;
}

// ---- drawing bodies that check their sizes

Status shp_draw_line_dashed(::Vector2 start_pos, ::Vector2 end_pos, int dash_size, SpaceSize space,
                            Color color) {
    // raylib steps by dash + space along the line: more steps than a frame can draw, or
    // steps too small to move a float forward, never end.
    int space_size = space.value;
    long long step = static_cast<long long>(dash_size) + space_size;
    if (step > INT_MAX) {
        PyErr_SetString(PyExc_ValueError, "dash_size + space_size must fit in an int");
        return Status::error;
    }
    float dx = end_pos.x - start_pos.x, dy = end_pos.y - start_pos.y;
    float length = std::sqrt(dx * dx + dy * dy);
    bool dashed = dash_size > 0 && !(length < static_cast<float>(step));
    // A NaN length draws nothing in raylib: its loop test fails at once.
    if (dashed && static_cast<double>(length) > max_dashes * static_cast<double>(step)) {
        PyErr_Format(PyExc_ValueError, "the line would be drawn as more than %d dashes", static_cast<int>(max_dashes));
        return Status::error;
    }
    DrawLineDashed(start_pos, end_pos, dash_size, space_size, color);
    return Status::ok;
}

template <void (*Draw)(::Vector2, float, float, float, int, Color)>
Status shp_sector(::Vector2 center, float radius, float start_angle, float end_angle, StepCount segments,
                  Color color) {
    if (check_arc(start_angle, end_angle) == Status::error) return Status::error;
    Draw(center, radius, start_angle, end_angle, segments.value, color);
    return Status::ok;
}

template <void (*Draw)(::Vector2, float, float, float, float, int, Color)>
Status shp_ring(::Vector2 center, float inner_radius, float outer_radius, float start_angle, float end_angle,
                StepCount segments, Color color) {
    if (check_arc(start_angle, end_angle) == Status::error) return Status::error;
    Draw(center, inner_radius, outer_radius, start_angle, end_angle, segments.value, color);
    return Status::ok;
}

template <void (*Draw)(::Rectangle, float, int, Color)>
void shp_rounded(::Rectangle rec, float roundness, StepCount segments, Color color) {
    Draw(rec, roundness, segments.value, color);
}

void shp_draw_rectangle_rounded_lines_ex(::Rectangle rec, float roundness, StepCount segments, float line_thick,
                                         Color color) {
    DrawRectangleRoundedLinesEx(rec, roundness, segments.value, line_thick, color);
}

template <void (*Draw)(::Vector2, int, float, float, Color)>
void shp_poly(::Vector2 center, StepCount sides, float radius, float rotation, Color color) {
    Draw(center, sides.value, radius, rotation, color);
}

void shp_draw_poly_lines_ex(::Vector2 center, StepCount sides, float radius, float rotation, float line_thick,
                            Color color) {
    DrawPolyLinesEx(center, sides.value, radius, rotation, line_thick, color);
}

// ---- the shapes texture

void shp_set_shapes_texture(TextureOrNone texture, ::Rectangle source) {
    const TextureObject* tex = texture.get();
    // A released texture, or one of an earlier window, resets to raylib's white pixel
    // as raylib's own reset does for an empty texture or an empty source rectangle.
    bool usable = tex != nullptr && tex->_raw.id != 0 && texture_drawable(tex) &&
                  source.width != 0 && source.height != 0;
    SetShapesTexture(usable ? tex->_raw : Texture2D{}, source);
    shapes_texture_session = current_session();
    replace_field(shapes_texture, usable ? Py_NewRef(texture.obj) : nullptr);
}

PyObject* shp_get_shapes_texture() {
    if (shapes_texture != nullptr) drop_stale_shapes_texture();
    return Py_NewRef(shapes_texture != nullptr ? shapes_texture : Py_None);
}

::Rectangle shp_get_shapes_texture_rectangle() {
    if (shapes_texture != nullptr) drop_stale_shapes_texture();
    return GetShapesTextureRectangle();
}

// ---- collisions

bool shp_check_collision_point_poly(::Vector2 point, const Points& points) {
    return CheckCollisionPointPoly(point, points.data, points.count);
}

// The collision point, or None when the segments do not cross.
PyObject* shp_check_collision_lines(::Vector2 start_pos1, ::Vector2 end_pos1, ::Vector2 start_pos2,
                                    ::Vector2 end_pos2) {
    ::Vector2 at{};
    if (!CheckCollisionLines(start_pos1, end_pos1, start_pos2, end_pos2, &at)) Py_RETURN_NONE;
    return ToPython<::Vector2>::convert(at);
}

constexpr FunctionDef shp_functions[] = {
    function<drawn<shp_set_shapes_texture>>("set_shapes_texture", "texture, source",
        "Sets the texture and source rectangle shapes are drawn with; None for raylib's own (SetShapesTexture)."),
    function<any_thread_gated<shp_get_shapes_texture>>("get_shapes_texture", "",
        "The texture shapes are drawn with, None for raylib's own white pixel (GetShapesTexture)."),
    function<any_thread_gated<shp_get_shapes_texture_rectangle>>("get_shapes_texture_rectangle", "",
        "The source rectangle shapes are drawn with (GetShapesTextureRectangle)."),

    function<drawn<DrawPixel>>("draw_pixel", "pos_x, pos_y, color", "Draws a pixel (DrawPixel)."),
    function<drawn<DrawPixelV>>("draw_pixel_v", "position, color", "Draws a pixel at a Vector2 (DrawPixelV)."),
    function<drawn<DrawLine>>("draw_line", "start_pos_x, start_pos_y, end_pos_x, end_pos_y, color",
        "Draws a line (DrawLine)."),
    function<drawn<DrawLineV>>("draw_line_v", "start_pos, end_pos, color", "Draws a line between two Vector2 (DrawLineV)."),
    function<drawn<DrawLineEx>>("draw_line_ex", "start_pos, end_pos, thick, color",
        "Draws a line of a given thickness (DrawLineEx)."),
    function<drawn<with_points<DrawLineStrip>>>("draw_line_strip", "points, color",
        "Draws lines joining a sequence of points (DrawLineStrip)."),
    function<drawn<DrawLineBezier>>("draw_line_bezier", "start_pos, end_pos, thick, color",
        "Draws a line with cubic-bezier in-out easing (DrawLineBezier)."),
    function<drawn<shp_draw_line_dashed>>("draw_line_dashed", "start_pos, end_pos, dash_size, space_size, color",
        "Draws a dashed line (DrawLineDashed)."),
    function<drawn<DrawCircle>>("draw_circle", "center_x, center_y, radius, color", "Draws a filled circle (DrawCircle)."),
    function<drawn<DrawCircleV>>("draw_circle_v", "center, radius, color",
        "Draws a filled circle around a Vector2 (DrawCircleV)."),
    function<drawn<DrawCircleGradient>>("draw_circle_gradient", "center, radius, inner, outer",
        "Draws a circle filled with a gradient from the centre out (DrawCircleGradient)."),
    function<drawn<shp_sector<DrawCircleSector>>>("draw_circle_sector",
        "center, radius, start_angle, end_angle, segments, color", "Draws a piece of a circle (DrawCircleSector)."),
    function<drawn<shp_sector<DrawCircleSectorLines>>>("draw_circle_sector_lines",
        "center, radius, start_angle, end_angle, segments, color",
        "Draws the outline of a piece of a circle (DrawCircleSectorLines)."),
    function<drawn<DrawCircleLines>>("draw_circle_lines", "center_x, center_y, radius, color",
        "Draws a circle outline (DrawCircleLines)."),
    function<drawn<DrawCircleLinesV>>("draw_circle_lines_v", "center, radius, color",
        "Draws a circle outline around a Vector2 (DrawCircleLinesV)."),
    function<drawn<DrawEllipse>>("draw_ellipse", "center_x, center_y, radius_h, radius_v, color",
        "Draws a filled ellipse (DrawEllipse)."),
    function<drawn<DrawEllipseV>>("draw_ellipse_v", "center, radius_h, radius_v, color",
        "Draws a filled ellipse around a Vector2 (DrawEllipseV)."),
    function<drawn<DrawEllipseLines>>("draw_ellipse_lines", "center_x, center_y, radius_h, radius_v, color",
        "Draws an ellipse outline (DrawEllipseLines)."),
    function<drawn<DrawEllipseLinesV>>("draw_ellipse_lines_v", "center, radius_h, radius_v, color",
        "Draws an ellipse outline around a Vector2 (DrawEllipseLinesV)."),
    function<drawn<shp_ring<DrawRing>>>("draw_ring",
        "center, inner_radius, outer_radius, start_angle, end_angle, segments, color", "Draws a ring (DrawRing)."),
    function<drawn<shp_ring<DrawRingLines>>>("draw_ring_lines",
        "center, inner_radius, outer_radius, start_angle, end_angle, segments, color",
        "Draws a ring outline (DrawRingLines)."),
    function<drawn<DrawRectangle>>("draw_rectangle", "pos_x, pos_y, width, height, color",
        "Draws a filled rectangle (DrawRectangle)."),
    function<drawn<DrawRectangleV>>("draw_rectangle_v", "position, size, color",
        "Draws a filled rectangle given as two Vector2 (DrawRectangleV)."),
    function<drawn<DrawRectangleRec>>("draw_rectangle_rec", "rec, color", "Draws a filled Rectangle (DrawRectangleRec)."),
    function<drawn<DrawRectanglePro>>("draw_rectangle_pro", "rec, origin, rotation, color",
        "Draws a filled rectangle rotated around an origin (DrawRectanglePro)."),
    function<drawn<DrawRectangleGradientV>>("draw_rectangle_gradient_v", "pos_x, pos_y, width, height, top, bottom",
        "Draws a rectangle with a vertical gradient (DrawRectangleGradientV)."),
    function<drawn<DrawRectangleGradientH>>("draw_rectangle_gradient_h", "pos_x, pos_y, width, height, left, right",
        "Draws a rectangle with a horizontal gradient (DrawRectangleGradientH)."),
    function<drawn<DrawRectangleGradientEx>>("draw_rectangle_gradient_ex",
        "rec, top_left, bottom_left, bottom_right, top_right",
        "Draws a rectangle with a colour at each corner (DrawRectangleGradientEx)."),
    function<drawn<DrawRectangleLines>>("draw_rectangle_lines", "pos_x, pos_y, width, height, color",
        "Draws a rectangle outline (DrawRectangleLines)."),
    function<drawn<DrawRectangleLinesEx>>("draw_rectangle_lines_ex", "rec, line_thick, color",
        "Draws a rectangle outline of a given thickness (DrawRectangleLinesEx)."),
    function<drawn<shp_rounded<DrawRectangleRounded>>>("draw_rectangle_rounded", "rec, roundness, segments, color",
        "Draws a rectangle with rounded corners (DrawRectangleRounded)."),
    function<drawn<shp_rounded<DrawRectangleRoundedLines>>>("draw_rectangle_rounded_lines",
        "rec, roundness, segments, color", "Draws the outline of a rounded rectangle (DrawRectangleRoundedLines)."),
    function<drawn<shp_draw_rectangle_rounded_lines_ex>>("draw_rectangle_rounded_lines_ex",
        "rec, roundness, segments, line_thick, color",
        "Draws the outline of a rounded rectangle of a given thickness (DrawRectangleRoundedLinesEx)."),
    function<drawn<DrawTriangle>>("draw_triangle", "v1, v2, v3, color",
        "Draws a filled triangle, vertices counter-clockwise (DrawTriangle)."),
    function<drawn<DrawTriangleLines>>("draw_triangle_lines", "v1, v2, v3, color",
        "Draws a triangle outline (DrawTriangleLines)."),
    function<drawn<with_points<DrawTriangleFan>>>("draw_triangle_fan", "points, color",
        "Draws a triangle fan; the first point is the centre (DrawTriangleFan)."),
    function<drawn<with_points<DrawTriangleStrip>>>("draw_triangle_strip", "points, color",
        "Draws a triangle strip (DrawTriangleStrip)."),
    function<drawn<shp_poly<DrawPoly>>>("draw_poly", "center, sides, radius, rotation, color",
        "Draws a filled regular polygon (DrawPoly)."),
    function<drawn<shp_poly<DrawPolyLines>>>("draw_poly_lines", "center, sides, radius, rotation, color",
        "Draws a regular polygon outline (DrawPolyLines)."),
    function<drawn<shp_draw_poly_lines_ex>>("draw_poly_lines_ex", "center, sides, radius, rotation, line_thick, color",
        "Draws a regular polygon outline of a given thickness (DrawPolyLinesEx)."),

    function<drawn<with_points<DrawSplineLinear>>>("draw_spline_linear", "points, thick, color",
        "Draws a linear spline through at least 2 points (DrawSplineLinear)."),
    function<drawn<with_points<DrawSplineBasis>>>("draw_spline_basis", "points, thick, color",
        "Draws a B-spline of at least 4 points (DrawSplineBasis)."),
    function<drawn<with_points<DrawSplineCatmullRom>>>("draw_spline_catmull_rom", "points, thick, color",
        "Draws a Catmull-Rom spline of at least 4 points (DrawSplineCatmullRom)."),
    function<drawn<with_points<DrawSplineBezierQuadratic>>>("draw_spline_bezier_quadratic", "points, thick, color",
        "Draws a quadratic Bezier spline: point, control, point, ... (DrawSplineBezierQuadratic)."),
    function<drawn<with_points<DrawSplineBezierCubic>>>("draw_spline_bezier_cubic", "points, thick, color",
        "Draws a cubic Bezier spline: point, control, control, point, ... (DrawSplineBezierCubic)."),
    function<drawn<DrawSplineSegmentLinear>>("draw_spline_segment_linear", "p1, p2, thick, color",
        "Draws a linear spline segment (DrawSplineSegmentLinear)."),
    function<drawn<DrawSplineSegmentBasis>>("draw_spline_segment_basis", "p1, p2, p3, p4, thick, color",
        "Draws a B-spline segment (DrawSplineSegmentBasis)."),
    function<drawn<DrawSplineSegmentCatmullRom>>("draw_spline_segment_catmull_rom", "p1, p2, p3, p4, thick, color",
        "Draws a Catmull-Rom spline segment (DrawSplineSegmentCatmullRom)."),
    function<drawn<DrawSplineSegmentBezierQuadratic>>("draw_spline_segment_bezier_quadratic", "p1, c2, p3, thick, color",
        "Draws a quadratic Bezier segment (DrawSplineSegmentBezierQuadratic)."),
    function<drawn<DrawSplineSegmentBezierCubic>>("draw_spline_segment_bezier_cubic", "p1, c2, c3, p4, thick, color",
        "Draws a cubic Bezier segment (DrawSplineSegmentBezierCubic)."),

    function<GetSplinePointLinear>("get_spline_point_linear", "start_pos, end_pos, t",
        "The point at t (0 to 1) of a linear segment (GetSplinePointLinear)."),
    function<GetSplinePointBasis>("get_spline_point_basis", "p1, p2, p3, p4, t",
        "The point at t (0 to 1) of a B-spline segment (GetSplinePointBasis)."),
    function<GetSplinePointCatmullRom>("get_spline_point_catmull_rom", "p1, p2, p3, p4, t",
        "The point at t (0 to 1) of a Catmull-Rom segment (GetSplinePointCatmullRom)."),
    function<GetSplinePointBezierQuad>("get_spline_point_bezier_quad", "p1, c2, p3, t",
        "The point at t (0 to 1) of a quadratic Bezier segment (GetSplinePointBezierQuad)."),
    function<GetSplinePointBezierCubic>("get_spline_point_bezier_cubic", "p1, c2, c3, p4, t",
        "The point at t (0 to 1) of a cubic Bezier segment (GetSplinePointBezierCubic)."),

    function<CheckCollisionCircles>("check_collision_circles", "center1, radius1, center2, radius2",
        "Whether two circles overlap (CheckCollisionCircles)."),
    function<CheckCollisionCircleRec>("check_collision_circle_rec", "center, radius, rec",
        "Whether a circle and a rectangle overlap (CheckCollisionCircleRec)."),
    function<CheckCollisionCircleLine>("check_collision_circle_line", "center, radius, p1, p2",
        "Whether a circle touches the segment p1-p2 (CheckCollisionCircleLine)."),
    function<CheckCollisionPointCircle>("check_collision_point_circle", "point, center, radius",
        "Whether a point is inside a circle (CheckCollisionPointCircle)."),
    function<CheckCollisionPointTriangle>("check_collision_point_triangle", "point, p1, p2, p3",
        "Whether a point is inside a triangle (CheckCollisionPointTriangle)."),
    function<CheckCollisionPointLine>("check_collision_point_line", "point, p1, p2, threshold",
        "Whether a point is on the segment p1-p2, within threshold pixels (CheckCollisionPointLine)."),
    function<shp_check_collision_point_poly>("check_collision_point_poly", "point, points",
        "Whether a point is inside a polygon given by its vertices (CheckCollisionPointPoly)."),
    function<shp_check_collision_lines>("check_collision_lines", "start_pos1, end_pos1, start_pos2, end_pos2",
        "Where two segments cross, or None (CheckCollisionLines)."),
};

const ModuleDef shp_module = {
    .short_name = "shapes",
    .full_name = "pelkin.shapes.shapes",
    .type_name = nullptr,
    .source_file = __FILE__,
    .builtins = {},
    .exec = nullptr,
    .functions = shp_functions,
};

}  // namespace
}  // namespace pelkin

PyMODINIT_FUNC PyInit_shapes() { return pelkin::module_init(pelkin::shp_module); }
