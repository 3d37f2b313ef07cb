// What the image module's source files share: the limits and checks of image.cpp's
// header comment, and the Python-visible functions its declaration table lists.
#pragma once
#include "image/image.hpp"
#include "color/color.hpp"
#include "font/font.hpp"
#include "rectangle/rectangle.hpp"
#include "vector2/vector2.hpp"
#include "window/window.hpp"
#include <cmath>

namespace pelkin::img {

// raylib's nearest-neighbour resize shifts a side left by 16 bits in an int.
inline constexpr int max_side = 32767;
inline constexpr long long max_pixels = 1LL << 26;
inline constexpr int max_reach = 1 << 20;
// Pixel steps a thick line may take (its length times its thickness).
inline constexpr long long max_line_steps = 1LL << 28;

// Record helpers (image_checks.cpp, image_pixels.cpp).
bool is_compressed(int format);
bool is_pixel_format(int format);
bool is_finite(Rectangle r);
bool has_pixels(const Image& image);
bool fits(long long width, long long height);
bool within_reach(int value);
bool within_reach(float value);
long long base_level_bytes(const Image& image);
Image or_empty(Image record);
bool extension_fits(const char* path);

// Errors (image_checks.cpp).
PyObject* value_error(const char* message);
bool empty_image();
bool compressed_image();
bool too_large(long long width, long long height);
bool views_exported();
bool out_of_reach();
PyObject* no_window();
bool bad_pixel_format(int format);

// Checks (image_checks.cpp; `exported` in image_pixels.cpp, beside the views it counts).
bool exported(const ImageObject* self);
bool readable(const Image& image);

// What an edit needs: readable pixels and, when it replaces their storage (every edit
// but drawing does), no buffer view of them. The edit works on the base level only.
enum class Storage { kept, replaced };

bool editable(ImageObject* self, Storage storage);
bool resizable(ImageObject* self, long long width, long long height);

template <class... V>
bool reachable(V... values) {
    return (within_reach(values) && ...) || out_of_reach();
}

bool reachable(Vector2 v);
bool reachable(Rectangle r);
bool sized_for_generation(int width, int height);

// Text (image_checks.cpp).
bool default_font_ready();
Ref encode_text(PyObject* text);
const FontObject* readable_font(PyObject* o);
bool text_fits(const Font& font, const char* text, float font_size, float spacing, bool& empty);

// New objects (image.cpp).
PyObject* img_new(Image record);
PyObject* generated(Image record);

// The buffer protocol and reading pixels (image_pixels.cpp).
int img_getbuffer(PyObject* obj, Py_buffer* view, int flags);
void img_releasebuffer(PyObject* obj, Py_buffer* view);
PyObject* img_get_pixel(ImageObject* self, int x, int y);
PyObject* img_load_colors(ImageObject* self);
PyObject* img_load_palette(ImageObject* self, int max_palette_size);
PyObject* img_get_alpha_border(ImageObject* self, FiniteFloat threshold);

// Generation (image_generate.cpp).
PyObject* img_gen_color(int width, int height, Color color);
PyObject* img_gen_gradient_linear(int width, int height, int direction, Color start, Color end);
PyObject* img_gen_gradient_radial(int width, int height, FiniteFloat density, Color inner, Color outer);
PyObject* img_gen_gradient_square(int width, int height, FiniteFloat density, Color inner, Color outer);
PyObject* img_gen_checked(int width, int height, int checks_x, int checks_y, Color col1, Color col2);
PyObject* img_gen_white_noise(int width, int height, FiniteFloat factor);
PyObject* img_gen_perlin_noise(int width, int height, int offset_x, int offset_y, FiniteFloat scale);
PyObject* img_gen_cellular(int width, int height, int tile_size);
PyObject* img_gen_text(int width, int height, Str text);
PyObject* img_text(Str text, int font_size, Color color);
PyObject* img_text_ex(Object font, Str text, float font_size, float spacing, Color tint);

// New images from this one, and edits (image_manipulate.cpp; the templates are
// instantiated there for the raylib functions the declaration table names).
PyObject* img_copy(ImageObject* self);
PyObject* img_from_image(ImageObject* self, Rectangle rec);
PyObject* img_from_channel(ImageObject* self, int selected_channel);
template <void (*Edit)(Image*)>
Status img_edit(ImageObject* self);
Status img_convert(ImageObject* self, int new_format);
Status img_to_pot(ImageObject* self, Color fill);
Status img_crop(ImageObject* self, Rectangle crop);
Status img_alpha_crop(ImageObject* self, FiniteFloat threshold);
Status img_alpha_clear(ImageObject* self, Color color, FiniteFloat threshold);
Status img_alpha_mask(ImageObject* self, Inst<ImageObject> alpha_mask);
Status img_blur_gaussian(ImageObject* self, int blur_size);
Status img_kernel_convolution(ImageObject* self, Object kernel);
template <void (*Resize)(Image*, int, int)>
Status img_resize(ImageObject* self, int new_width, int new_height);
Status img_resize_canvas(ImageObject* self, int new_width, int new_height, int offset_x, int offset_y, Color fill);
Status img_dither(ImageObject* self, int r_bpp, int g_bpp, int b_bpp, int a_bpp);
Status img_rotate(ImageObject* self, int degrees);
Status img_color_tint(ImageObject* self, Color color);
Status img_color_contrast(ImageObject* self, FiniteFloat contrast);
Status img_color_brightness(ImageObject* self, int brightness);
Status img_color_replace(ImageObject* self, Color color, Color replace);

// Export (image_export.cpp).
PyObject* img_export(ImageObject* self, const Path& file_name);
PyObject* img_export_to_memory(ImageObject* self, Str file_type);
PyObject* img_export_as_code(ImageObject* self, const Path& file_name);

// Drawing (image_draw.cpp; templates instantiated there as above).
Status img_clear_background(ImageObject* self, Color color);
Status img_draw_pixel(ImageObject* self, int x, int y, Color color);
Status img_draw_pixel_v(ImageObject* self, Vector2 position, Color color);
Status img_draw_line(ImageObject* self, int start_pos_x, int start_pos_y, int end_pos_x, int end_pos_y, Color color);
Status img_draw_line_v(ImageObject* self, Vector2 start, Vector2 end, Color color);
Status img_draw_line_ex(ImageObject* self, Vector2 start, Vector2 end, int thick, Color color);
template <void (*Draw)(Image*, int, int, int, Color)>
Status img_draw_circle(ImageObject* self, int center_x, int center_y, int radius, Color color);
template <void (*Draw)(Image*, Vector2, int, Color)>
Status img_draw_circle_v(ImageObject* self, Vector2 center, int radius, Color color);
Status img_draw_rectangle(ImageObject* self, int pos_x, int pos_y, int width, int height, Color color);
Status img_draw_rectangle_v(ImageObject* self, Vector2 position, Vector2 size, Color color);
Status img_draw_rectangle_rec(ImageObject* self, Rectangle rec, Color color);
Status img_draw_rectangle_lines(ImageObject* self, Rectangle rec, int thick, Color color);
template <void (*Draw)(Image*, Vector2, Vector2, Vector2, Color)>
Status img_draw_triangle(ImageObject* self, Vector2 v1, Vector2 v2, Vector2 v3, Color color);
Status img_draw_triangle_ex(ImageObject* self, Vector2 v1, Vector2 v2, Vector2 v3, Color c1, Color c2, Color c3);
template <void (*Draw)(Image*, const Vector2*, int, Color)>
Status img_draw_triangles(ImageObject* self, const RecordArray<Vector2>& points, Color color);
Status img_draw(ImageObject* self, Inst<ImageObject> src, Rectangle src_rec, Rectangle dst_rec, Color tint);
Status img_draw_text(ImageObject* self, Str text, int pos_x, int pos_y, int font_size, Color color);
Status img_draw_text_ex(ImageObject* self, Object font, Str text, Vector2 position, float font_size, float spacing,
                        Color tint);

}  // namespace pelkin::img
