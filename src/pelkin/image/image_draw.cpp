// Image: drawing onto the pixels in place.
#include "image/image_internal.hpp"

namespace pelkin::img {

namespace {

// What ImageDraw will do with its rectangles, stepped through as raylib clips them.
struct DrawPlan {
    // False when the source rectangle, once clipped to the source image, is under one whole pixel
    // wide or high after truncation to int; every later field then stays zero.
    bool source_inside;  // something of the source rectangle lies in the source image
    // Set when the clipped source size, truncated to int, differs from the destination rectangle's
    // truncated size.
    bool resizes;        // the source piece is resized to the destination size first
    // The destination rectangle's width and height, truncated toward zero; filled in only when the
    // source lies inside.
    long long width, height;  // that size
    // Set when, after clipping against the destination image, at least one whole pixel remains in
    // each direction.
    bool visible;        // some pixel of the destination is written
};

// Repeats ImageDraw's clipping on copies of the rectangles, so img_draw can judge the sizes before
// raylib runs. Example: a 100x50 source with s = {-10, 0, 40, 80} clips to {0, 0, 30, 50}; with d
// 60 wide and 50 high, the piece is resized to 60x50.
DrawPlan plan_draw(const Image& dst, const Image& src, Rectangle s, Rectangle d) {
    DrawPlan plan{};
    // The part left of or above the source image is cut off, and the origin moves to 0.
    if (s.x < 0) { s.width += s.x; s.x = 0; }
    if (s.y < 0) { s.height += s.y; s.y = 0; }
    // The part past the right or bottom edge is cut, so the rectangle ends at the image's edge.
    if ((s.x + s.width) > src.width) s.width = src.width - s.x;
    if ((s.y + s.height) > src.height) s.height = src.height - s.y;
    // A clipped width of 0.9 truncates to 0, so it counts as outside just as a negative width
    // does.
    plan.source_inside = static_cast<int>(s.width) >= 1 && static_cast<int>(s.height) >= 1;
    if (!plan.source_inside) return plan;
    plan.width = static_cast<long long>(d.width);
    plan.height = static_cast<long long>(d.height);
    plan.resizes = static_cast<int>(s.width) != plan.width || static_cast<int>(s.height) != plan.height;
    if (plan.resizes) {
        // A resize to under one pixel returns with visible false, so img_draw draws nothing.
        if (plan.width < 1 || plan.height < 1) return plan;
        // After the resize, the source piece is the whole resized image, and clipping goes on from
        // its origin at that size.
        s = {0, 0, static_cast<float>(plan.width), static_cast<float>(plan.height)};
    }
    // A destination left of the image shifts the source origin right by the overhang and narrows
    // it (d.x = -5, width 30 gives x 5, width 25). Otherwise the part past the right edge is cut.
    if (d.x < 0) { s.x -= d.x; s.width += d.x; d.x = 0; }
    else if ((d.x + s.width) > dst.width) s.width = dst.width - d.x;
    if (d.y < 0) { s.y -= d.y; s.height += d.y; d.y = 0; }
    else if ((d.y + s.height) > dst.height) s.height = dst.height - d.y;
    // The left- and top-edge branches skip the right and bottom cuts, so a piece larger than the
    // destination image is capped here.
    if (dst.width < s.width) s.width = static_cast<float>(dst.width);
    if (dst.height < s.height) s.height = static_cast<float>(dst.height);
    plan.visible = static_cast<int>(s.width) >= 1 && static_cast<int>(s.height) >= 1;
    return plan;
}

// Drawing writes into the buffer the image already has, so exported views do not block it, unlike
// Storage::replaced.
bool drawable(ImageObject* self) { return editable(self, Storage::kept); }

}  // namespace

// Python-visible methods: drawing. Drawing writes pixels in place.

Status img_clear_background(ImageObject* self, Color color) {
    // Each drawing function checks its arguments, then the image, and returns Status::error with
    // the Python exception already set by the failing check.
    if (!drawable(self)) return Status::error;
    ImageClearBackground(&self->_raw, color);
    return Status::ok;
}

Status img_draw_pixel(ImageObject* self, int x, int y, Color color) {
    // The coordinates are checked before the image, so an out-of-reach coordinate is reported even
    // on an empty image.
    if (!reachable(x, y) || !drawable(self)) return Status::error;
    ImageDrawPixel(&self->_raw, x, y, color);
    return Status::ok;
}

Status img_draw_pixel_v(ImageObject* self, Vector2 position, Color color) {
    if (!reachable(position) || !drawable(self)) return Status::error;
    ImageDrawPixelV(&self->_raw, position, color);
    return Status::ok;
}

Status img_draw_line(ImageObject* self, int start_pos_x, int start_pos_y, int end_pos_x, int end_pos_y, Color color) {
    if (!reachable(start_pos_x, start_pos_y, end_pos_x, end_pos_y) || !drawable(self)) return Status::error;
    ImageDrawLine(&self->_raw, start_pos_x, start_pos_y, end_pos_x, end_pos_y, color);
    return Status::ok;
}

Status img_draw_line_v(ImageObject* self, Vector2 start, Vector2 end, Color color) {
    if (!reachable(start) || !reachable(end) || !drawable(self)) return Status::error;
    ImageDrawLineV(&self->_raw, start, end, color);
    return Status::ok;
}

// A thick line is drawn as `thick` lines of its full length.
Status img_draw_line_ex(ImageObject* self, Vector2 start, Vector2 end, int thick, Color color) {
    if (!reachable(start) || !reachable(end) || !reachable(thick) || !drawable(self)) return Status::error;
    // The length is the line's longer axis extent plus 2. Example: from (0,0) to (300,40) with
    // thick 10, the length is 302, and 11 * 302 = 3322 steps are compared with max_line_steps.
    long long length = static_cast<long long>(std::fmax(std::fabs(end.x - start.x), std::fabs(end.y - start.y))) + 2;
    // llabs lets a negative thickness count by its size.
    if ((std::llabs(thick) + 1) * length > max_line_steps)
        return value_error("the line is too long and thick to draw"), Status::error;
    ImageDrawLineEx(&self->_raw, start, end, thick, color);
    return Status::ok;
}

// Draw is one of raylib's circle functions taking an integer centre and radius; the instances made
// are listed at the end.
template <void (*Draw)(Image*, int, int, int, Color)>
Status img_draw_circle(ImageObject* self, int center_x, int center_y, int radius, Color color) {
    if (!reachable(center_x, center_y, radius) || !drawable(self)) return Status::error;
    Draw(&self->_raw, center_x, center_y, radius, color);
    return Status::ok;
}

// The vector form checks the centre and the radius separately before the image.
template <void (*Draw)(Image*, Vector2, int, Color)>
Status img_draw_circle_v(ImageObject* self, Vector2 center, int radius, Color color) {
    if (!reachable(center) || !reachable(radius) || !drawable(self)) return Status::error;
    Draw(&self->_raw, center, radius, color);
    return Status::ok;
}

Status img_draw_rectangle(ImageObject* self, int pos_x, int pos_y, int width, int height, Color color) {
    if (!reachable(pos_x, pos_y, width, height) || !drawable(self)) return Status::error;
    ImageDrawRectangle(&self->_raw, pos_x, pos_y, width, height, color);
    return Status::ok;
}

Status img_draw_rectangle_v(ImageObject* self, Vector2 position, Vector2 size, Color color) {
    if (!reachable(position) || !reachable(size) || !drawable(self)) return Status::error;
    ImageDrawRectangleV(&self->_raw, position, size, color);
    return Status::ok;
}

Status img_draw_rectangle_rec(ImageObject* self, Rectangle rec, Color color) {
    if (!reachable(rec) || !drawable(self)) return Status::error;
    ImageDrawRectangleRec(&self->_raw, rec, color);
    return Status::ok;
}

Status img_draw_rectangle_lines(ImageObject* self, Rectangle rec, int thick, Color color) {
    if (!reachable(rec) || !reachable(thick) || !drawable(self)) return Status::error;
    ImageDrawRectangleLines(&self->_raw, rec, thick, color);
    return Status::ok;
}

template <void (*Draw)(Image*, Vector2, Vector2, Vector2, Color)>
Status img_draw_triangle(ImageObject* self, Vector2 v1, Vector2 v2, Vector2 v3, Color color) {
    if (!reachable(v1) || !reachable(v2) || !reachable(v3) || !drawable(self)) return Status::error;
    Draw(&self->_raw, v1, v2, v3, color);
    return Status::ok;
}

Status img_draw_triangle_ex(ImageObject* self, Vector2 v1, Vector2 v2, Vector2 v3, Color c1, Color c2, Color c3) {
    if (!reachable(v1) || !reachable(v2) || !reachable(v3) || !drawable(self)) return Status::error;
    ImageDrawTriangleEx(&self->_raw, v1, v2, v3, c1, c2, c3);
    return Status::ok;
}

// Every point is checked before the image, so a single point out of reach stops the whole draw.
template <void (*Draw)(Image*, const Vector2*, int, Color)>
Status img_draw_triangles(ImageObject* self, const RecordArray<Vector2>& points, Color color) {
    for (int i = 0; i < points.count; ++i)
        if (!reachable(points.data[i])) return Status::error;
    if (!drawable(self)) return Status::error;
    Draw(&self->_raw, points.data, points.count, color);
    return Status::ok;
}

// ImageDraw: the source's rectangle onto the destination's, resized when their sizes
// differ. Nothing is drawn when no pixel of the destination would be written.
Status img_draw(ImageObject* self, Inst<ImageObject> src, Rectangle src_rec, Rectangle dst_rec, Color tint) {
    const Image& source = src.obj->_raw;
    // The source is checked only for readable pixels, and the destination as drawable, before any
    // clipping is planned.
    if (!reachable(src_rec) || !reachable(dst_rec) || !readable(source) || !drawable(self)) return Status::error;
    DrawPlan plan = plan_draw(self->_raw, source, src_rec, dst_rec);
    if (!plan.source_inside) return value_error("the source rectangle lies outside the source image"), Status::error;
    // Only a resize to a positive size is checked against the limits; a smaller one was left by
    // plan_draw with visible false.
    if (plan.resizes && plan.width >= 1 && plan.height >= 1 && !fits(plan.width, plan.height))
        return too_large(plan.width, plan.height), Status::error;
    // ImageDraw receives the caller's rectangles unchanged; the plan only decides whether it is
    // called.
    if (plan.visible) ImageDraw(&self->_raw, source, src_rec, dst_rec, tint);
    return Status::ok;
}

// ImageDrawText draws at the font size given, with spacing 1.
Status img_draw_text(ImageObject* self, Str text, int pos_x, int pos_y, int font_size, Color color) {
    // None is refused before encoding, with the type error naming str.
    if (text.obj == Py_None) return argument_type_error("str", text.obj), Status::error;
    Ref encoded = encode_text(text.obj);
    if (!encoded || !reachable(pos_x, pos_y, font_size) || !drawable(self)) return Status::error;
    AnyThreadLock lock;  // the font's glyph data only, no GL
    // The default font is looked up under the lock; without an open window, text is refused.
    if (!lock || !default_font_ready()) return Status::error;
    bool empty;
    // text_fits measures with the default font at font_size and spacing 1, as ImageDrawText draws.
    // Text that measures empty skips drawing but still succeeds.
    if (!text_fits(GetFontDefault(), PyBytes_AS_STRING(encoded.get()), static_cast<float>(font_size), 1.0f, empty))
        return Status::error;
    if (!empty) ImageDrawText(&self->_raw, PyBytes_AS_STRING(encoded.get()), pos_x, pos_y, font_size, color);
    return Status::ok;
}

Status img_draw_text_ex(ImageObject* self, Object font, Str text, Vector2 position, float font_size, float spacing,
                        Color tint) {
    if (text.obj == Py_None) return argument_type_error("str", text.obj), Status::error;
    Ref encoded = encode_text(text.obj);
    // Both the size and the spacing must be finite and within reach, as well as the position.
    if (!encoded || !reachable(font_size, spacing) || !reachable(position) || !drawable(self))
        return Status::error;
    AnyThreadLock lock;  // the font's glyph data only, no GL
    if (!lock) return Status::error;
    // The font is checked under the same lock that is held while the text is measured and drawn.
    const FontObject* source = readable_font(font.obj);
    if (source == nullptr) return Status::error;
    bool empty;
    // The measure uses the given font, size and spacing, which are the same values ImageDrawTextEx
    // receives.
    if (!text_fits(source->_raw, PyBytes_AS_STRING(encoded.get()), font_size, spacing, empty)) return Status::error;
    if (!empty)
        ImageDrawTextEx(&self->_raw, source->_raw, PyBytes_AS_STRING(encoded.get()), position, font_size, spacing, tint);
    return Status::ok;
}

// The instances the declaration table names.
template Status img_draw_circle<ImageDrawCircle>(ImageObject*, int, int, int, Color);
// The outline variants share the templates of the filled shapes, since raylib gives them the same
// signature.
template Status img_draw_circle<ImageDrawCircleLines>(ImageObject*, int, int, int, Color);
template Status img_draw_circle_v<ImageDrawCircleV>(ImageObject*, Vector2, int, Color);
template Status img_draw_circle_v<ImageDrawCircleLinesV>(ImageObject*, Vector2, int, Color);
template Status img_draw_triangle<ImageDrawTriangle>(ImageObject*, Vector2, Vector2, Vector2, Color);
template Status img_draw_triangle<ImageDrawTriangleLines>(ImageObject*, Vector2, Vector2, Vector2, Color);
// The fan and the strip both take the whole point array and its count in one call.
template Status img_draw_triangles<ImageDrawTriangleFan>(ImageObject*, const RecordArray<Vector2>&, Color);
template Status img_draw_triangles<ImageDrawTriangleStrip>(ImageObject*, const RecordArray<Vector2>&, Color);

}  // namespace pelkin::img
