// Image: copies of an image, and edits that replace its pixels.
#include "image/image_internal.hpp"
#include <vector>

namespace pelkin::img {

namespace {

// The size ImageRotate gives, in its own float arithmetic.
void rotated_size(const Image& image, int degrees, long long& width, long long& height) {
    float rad = degrees * PI / 180.0f;
    float sin_radius = sinf(rad);
    float cos_radius = cosf(rad);
    width = static_cast<long long>(fabsf(image.width * cos_radius) + fabsf(image.height * sin_radius));
    height = static_cast<long long>(fabsf(image.height * cos_radius) + fabsf(image.width * sin_radius));
}

// The side ImageToPOT gives, in its own float arithmetic.
long long pot_side(int side) { return static_cast<long long>(powf(2, ceilf(logf(static_cast<float>(side)) / logf(2)))); }

// ImageCrop's clipping of the rectangle, then whole pixels: raylib copies whole rows and
// columns of the truncated rectangle, and a fractional one would make it copy more rows
// than it allocated. False when nothing of the image is left.
bool clip_crop(const Image& image, Rectangle& crop) {
    if (crop.x < 0) { crop.width += crop.x; crop.x = 0; }
    if (crop.y < 0) { crop.height += crop.y; crop.y = 0; }
    if ((crop.x + crop.width) > image.width) crop.width = image.width - crop.x;
    if ((crop.y + crop.height) > image.height) crop.height = image.height - crop.y;
    if (crop.x > image.width || crop.y > image.height || !(crop.width >= 1) || !(crop.height >= 1)) return false;
    crop = {floorf(crop.x), floorf(crop.y), truncf(crop.width), truncf(crop.height)};
    return true;
}

}  // namespace

// Python-visible methods: new images from this one.

PyObject* img_copy(ImageObject* self) {
    if (!has_pixels(self->_raw)) return empty_image(), nullptr;
    return generated(ImageCopy(self->_raw));
}

// ImageFromImage copies the rectangle without clipping it: it must lie in the image.
PyObject* img_from_image(ImageObject* self, Rectangle rec) {
    const Image& raw = self->_raw;
    if (!readable(raw)) return nullptr;
    constexpr float far = 1 << 30;  // beyond any image, yet still converts to an integer
    if (!is_finite(rec) || std::fabs(rec.x) > far || std::fabs(rec.y) > far || std::fabs(rec.width) > far ||
        std::fabs(rec.height) > far)
        return value_error("the rectangle must lie inside the image");
    long long x = static_cast<long long>(rec.x), y = static_cast<long long>(rec.y);
    long long width = static_cast<long long>(rec.width), height = static_cast<long long>(rec.height);
    if (x < 0 || y < 0 || width < 1 || height < 1 || x + width > raw.width || y + height > raw.height)
        return value_error("the rectangle must lie inside the image");
    return generated(ImageFromImage(raw, rec));
}

PyObject* img_from_channel(ImageObject* self, int selected_channel) {
    if (!readable(self->_raw)) return nullptr;
    return generated(ImageFromChannel(self->_raw, selected_channel));
}

// Python-visible methods: edits.

template <void (*Edit)(Image*)>
Status img_edit(ImageObject* self) {
    if (!editable(self, Storage::replaced)) return Status::error;
    Edit(&self->_raw);
    return Status::ok;
}

Status img_convert(ImageObject* self, int new_format) {
    if (!is_pixel_format(new_format)) return bad_pixel_format(new_format), Status::error;
    if (!editable(self, Storage::replaced)) return Status::error;
    ImageFormat(&self->_raw, new_format);
    return Status::ok;
}

Status img_to_pot(ImageObject* self, Color fill) {
    const Image& raw = self->_raw;
    if (!readable(raw)) return Status::error;
    if (!resizable(self, pot_side(raw.width), pot_side(raw.height))) return Status::error;
    ImageToPOT(&self->_raw, fill);
    return Status::ok;
}

Status img_crop(ImageObject* self, Rectangle crop) {
    if (!is_finite(crop)) return value_error("the crop rectangle must be finite"), Status::error;
    if (!editable(self, Storage::replaced)) return Status::error;
    if (!clip_crop(self->_raw, crop)) return value_error("the crop rectangle lies outside the image"), Status::error;
    ImageCrop(&self->_raw, crop);
    return Status::ok;
}

Status img_alpha_crop(ImageObject* self, FiniteFloat threshold) {
    if (!editable(self, Storage::replaced)) return Status::error;
    ImageAlphaCrop(&self->_raw, threshold.value);
    return Status::ok;
}

Status img_alpha_clear(ImageObject* self, Color color, FiniteFloat threshold) {
    if (!editable(self, Storage::kept)) return Status::error;
    ImageAlphaClear(&self->_raw, color, threshold.value);
    return Status::ok;
}

// The mask is converted to grayscale and read pixel for pixel: same size, readable.
Status img_alpha_mask(ImageObject* self, Inst<ImageObject> alpha_mask) {
    const Image& mask = alpha_mask.obj->_raw;
    if (!readable(mask) || !editable(self, Storage::replaced)) return Status::error;
    if (mask.width != self->_raw.width || mask.height != self->_raw.height)
        return value_error("the alpha mask must have the image's size"), Status::error;
    ImageAlphaMask(&self->_raw, mask);
    return Status::ok;
}

// The blur's running sums start with blur_size pixels of each row and column.
Status img_blur_gaussian(ImageObject* self, int blur_size) {
    if (!editable(self, Storage::replaced)) return Status::error;
    const Image& raw = self->_raw;
    if (blur_size < 0 || blur_size > raw.width || blur_size > raw.height) {
        PyErr_Format(PyExc_ValueError, "blur_size must be between 0 and the image's smaller side (%d)",
                     raw.width < raw.height ? raw.width : raw.height);
        return Status::error;
    }
    ImageBlurGaussian(&self->_raw, blur_size);
    return Status::ok;
}

// The kernel: a square number of weights, any sequence of numbers.
Status img_kernel_convolution(ImageObject* self, Object kernel) {
    SequenceItems items;
    if (!items.open(kernel.obj, "the kernel must be a sequence of numbers")) return Status::error;
    Py_ssize_t size = items.size();
    auto side = static_cast<Py_ssize_t>(std::sqrt(static_cast<double>(size)));
    while (side * side > size) --side;
    while ((side + 1) * (side + 1) <= size) ++side;
    if (size < 1 || size > (1 << 20) || side * side != size)
        return value_error("the kernel must hold a square number of weights (1, 4, 9, ...)"), Status::error;
    std::vector<float> weights(static_cast<size_t>(size));
    if (!items.each([&](Py_ssize_t i, PyObject* item) { return to_float(item, weights[static_cast<size_t>(i)]); }))
        return Status::error;
    if (!editable(self, Storage::replaced)) return Status::error;
    ImageKernelConvolution(&self->_raw, weights.data(), static_cast<int>(size));
    return Status::ok;
}

template <void (*Resize)(Image*, int, int)>
Status img_resize(ImageObject* self, int new_width, int new_height) {
    if (!resizable(self, new_width, new_height)) return Status::error;
    Resize(&self->_raw, new_width, new_height);
    return Status::ok;
}

// ImageResizeCanvas copies the part of the image that lands on the canvas; an image
// entirely off the canvas would make it copy a negative length.
Status img_resize_canvas(ImageObject* self, int new_width, int new_height, int offset_x, int offset_y, Color fill) {
    if (!resizable(self, new_width, new_height)) return Status::error;
    const Image& raw = self->_raw;
    if (new_width == raw.width && new_height == raw.height) return Status::ok;
    if (static_cast<long long>(offset_x) >= new_width || static_cast<long long>(offset_x) + raw.width <= 0 ||
        static_cast<long long>(offset_y) >= new_height || static_cast<long long>(offset_y) + raw.height <= 0)
        return value_error("the image lies entirely outside the new canvas"), Status::error;
    ImageResizeCanvas(&self->_raw, new_width, new_height, offset_x, offset_y, fill);
    return Status::ok;
}

// Only the bit depths raylib has a pixel format for; others leave an image of format 0.
Status img_dither(ImageObject* self, int r_bpp, int g_bpp, int b_bpp, int a_bpp) {
    bool known = (r_bpp == 5 && g_bpp == 6 && b_bpp == 5 && a_bpp == 0) ||
                 (r_bpp == 5 && g_bpp == 5 && b_bpp == 5 && a_bpp == 1) ||
                 (r_bpp == 4 && g_bpp == 4 && b_bpp == 4 && a_bpp == 4);
    if (!known) return value_error("the bit depths must be 5, 6, 5, 0 or 5, 5, 5, 1 or 4, 4, 4, 4"), Status::error;
    if (!editable(self, Storage::replaced)) return Status::error;
    ImageDither(&self->_raw, r_bpp, g_bpp, b_bpp, a_bpp);
    return Status::ok;
}

Status img_rotate(ImageObject* self, int degrees) {
    if (!readable(self->_raw)) return Status::error;
    long long width, height;
    rotated_size(self->_raw, degrees, width, height);
    if (!resizable(self, width, height)) return Status::error;
    ImageRotate(&self->_raw, degrees);
    return Status::ok;
}

Status img_color_tint(ImageObject* self, Color color) {
    if (!editable(self, Storage::replaced)) return Status::error;
    ImageColorTint(&self->_raw, color);
    return Status::ok;
}

Status img_color_contrast(ImageObject* self, FiniteFloat contrast) {
    if (!editable(self, Storage::replaced)) return Status::error;
    ImageColorContrast(&self->_raw, contrast.value);
    return Status::ok;
}

Status img_color_brightness(ImageObject* self, int brightness) {
    if (!editable(self, Storage::replaced)) return Status::error;
    ImageColorBrightness(&self->_raw, brightness);
    return Status::ok;
}

Status img_color_replace(ImageObject* self, Color color, Color replace) {
    if (!editable(self, Storage::replaced)) return Status::error;
    ImageColorReplace(&self->_raw, color, replace);
    return Status::ok;
}

// The instances the declaration table names.
template Status img_edit<ImageAlphaPremultiply>(ImageObject*);
template Status img_edit<ImageMipmaps>(ImageObject*);
template Status img_edit<ImageFlipVertical>(ImageObject*);
template Status img_edit<ImageFlipHorizontal>(ImageObject*);
template Status img_edit<ImageRotateCW>(ImageObject*);
template Status img_edit<ImageRotateCCW>(ImageObject*);
template Status img_edit<ImageColorInvert>(ImageObject*);
template Status img_edit<ImageColorGrayscale>(ImageObject*);
template Status img_resize<ImageResize>(ImageObject*, int, int);
template Status img_resize<ImageResizeNN>(ImageObject*, int, int);

}  // namespace pelkin::img
