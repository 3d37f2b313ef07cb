from collections.abc import Buffer, Sequence
from os import PathLike
from typing import NoReturn, SupportsFloat, SupportsIndex, SupportsInt, TypeAlias

from typing_extensions import disjoint_base

from pelkin.color.color import Color, _ColorLike as _Color
from pelkin.font.font import Font
from pelkin.rectangle.rectangle import Rectangle, _RectangleLike as _Rectangle
from pelkin.texture.texture import Texture
from pelkin.vector2.vector2 import _Vector2Like as _Vector2

_Float: TypeAlias = SupportsFloat | SupportsIndex
_Path: TypeAlias = str | PathLike[str]
# Points: Vector2s or pairs of numbers, or a float32 buffer of x, y pairs.
_Points: TypeAlias = Sequence[_Vector2] | Buffer

@disjoint_base
class Image:
    """An image in CPU memory (raylib's Image); Image.load and the gen_ methods make one."""
    def unload(self) -> None:
        """Releases the image now (UnloadImage)."""
    @staticmethod
    def load(file_name: str) -> Image:
        """Loads an image file; an empty image when it cannot (LoadImage)."""
    @staticmethod
    def load_raw(file_name: _Path, width: SupportsInt, height: SupportsInt, format: SupportsInt,
                 header_size: SupportsInt) -> Image:
        """Loads raw pixel data of the given size and PixelFormat after a header."""
    @staticmethod
    def load_anim(file_name: _Path) -> tuple[Image, int]:
        """Loads every frame of an animated image; returns (image, frame count)."""
    @staticmethod
    def load_anim_from_memory(file_type: str, data: Buffer) -> tuple[Image, int]:
        """Loads every frame of an animated image file held in a buffer."""
    @staticmethod
    def load_from_memory(file_type: str, data: Buffer) -> Image:
        """Loads an image from a file's bytes; file_type is its extension."""
    @staticmethod
    def load_from_texture(texture: Texture) -> Image:
        """Reads a texture's pixels back from the graphics device."""
    @staticmethod
    def gen_color(width: SupportsInt, height: SupportsInt, color: _Color) -> Image:
        """A new image of one colour (GenImageColor)."""
    @staticmethod
    def from_screen() -> Image:
        """What the window shows now, as an image (LoadImageFromScreen)."""
    @staticmethod
    def gen_gradient_linear(width: SupportsInt, height: SupportsInt, direction: SupportsInt, start: _Color,
                            end: _Color) -> Image:
        """Generates a linear gradient; direction in degrees, 0 top to bottom."""
    @staticmethod
    def gen_gradient_radial(width: SupportsInt, height: SupportsInt, density: _Float, inner: _Color,
                            outer: _Color) -> Image:
        """Generates a radial gradient."""
    @staticmethod
    def gen_gradient_square(width: SupportsInt, height: SupportsInt, density: _Float, inner: _Color,
                            outer: _Color) -> Image:
        """Generates a square gradient."""
    @staticmethod
    def gen_checked(width: SupportsInt, height: SupportsInt, checks_x: SupportsInt, checks_y: SupportsInt,
                    col1: _Color, col2: _Color) -> Image:
        """Generates a checkerboard of checks_x by checks_y pixel checks."""
    @staticmethod
    def gen_white_noise(width: SupportsInt, height: SupportsInt, factor: _Float) -> Image:
        """Generates white noise; factor is the share of white pixels."""
    @staticmethod
    def gen_perlin_noise(width: SupportsInt, height: SupportsInt, offset_x: SupportsInt, offset_y: SupportsInt,
                         scale: _Float) -> Image:
        """Generates Perlin noise."""
    @staticmethod
    def gen_cellular(width: SupportsInt, height: SupportsInt, tile_size: SupportsInt) -> Image:
        """Generates cellular noise; bigger tiles give bigger cells."""
    @staticmethod
    def gen_text(width: SupportsInt, height: SupportsInt, text: str) -> Image:
        """Generates a grayscale image whose bytes are the text's UTF-8 bytes."""
    @staticmethod
    def text(text: str, font_size: SupportsInt, color: _Color) -> Image:
        """Renders text with the default font into a new image (needs a window)."""
    @staticmethod
    def text_ex(font: Font, text: str, font_size: SupportsFloat, spacing: SupportsFloat, tint: _Color) -> Image:
        """Renders text with a font's glyph images into a new image."""
    def copy(self) -> Image:
        """A new image with a copy of the pixels."""
    def from_image(self, rec: _Rectangle) -> Image:
        """A new image from a rectangle of this one."""
    def from_channel(self, selected_channel: SupportsInt) -> Image:
        """A new grayscale image from one channel (0 red to 3 alpha)."""
    def convert(self, new_format: SupportsInt) -> None:
        """Converts the pixels to another PixelFormat (ImageFormat)."""
    def to_pot(self, fill: _Color) -> None:
        """Extends the image to power-of-two sides, filling with a colour."""
    def crop(self, crop: _Rectangle) -> None:
        """Crops the image to a rectangle."""
    def alpha_crop(self, threshold: _Float) -> None:
        """Crops away the border whose alpha is under a threshold."""
    def alpha_clear(self, color: _Color, threshold: _Float) -> None:
        """Sets pixels whose alpha is at most a threshold to a colour."""
    def alpha_mask(self, alpha_mask: Image) -> None:
        """Applies another image of the same size as alpha mask."""
    def alpha_premultiply(self) -> None:
        """Premultiplies the colours by alpha."""
    def blur_gaussian(self, blur_size: SupportsInt) -> None:
        """Applies a box-approximated Gaussian blur."""
    def kernel_convolution(self, kernel: Sequence[_Float]) -> None:
        """Convolves the image with a square kernel of weights."""
    def resize(self, new_width: SupportsInt, new_height: SupportsInt) -> None:
        """Resizes the image (bicubic)."""
    def resize_nn(self, new_width: SupportsInt, new_height: SupportsInt) -> None:
        """Resizes the image with nearest-neighbour sampling."""
    def resize_canvas(self, new_width: SupportsInt, new_height: SupportsInt, offset_x: SupportsInt,
                      offset_y: SupportsInt, fill: _Color) -> None:
        """Resizes the canvas, placing the image at an offset and filling the rest."""
    def gen_mipmaps(self) -> None:
        """Generates all mipmap levels (ImageMipmaps)."""
    def dither(self, r_bpp: SupportsInt, g_bpp: SupportsInt, b_bpp: SupportsInt, a_bpp: SupportsInt) -> None:
        """Dithers to 16 bits a pixel (Floyd-Steinberg): 5650, 5551 or 4444."""
    def flip_vertical(self) -> None:
        """Flips the image vertically."""
    def flip_horizontal(self) -> None:
        """Flips the image horizontally."""
    def rotate(self, degrees: SupportsInt) -> None:
        """Rotates the image by any angle in degrees, growing it to fit."""
    def rotate_cw(self) -> None:
        """Rotates the image 90 degrees clockwise."""
    def rotate_ccw(self) -> None:
        """Rotates the image 90 degrees counter-clockwise."""
    def color_tint(self, color: _Color) -> None:
        """Tints every pixel with a colour."""
    def color_invert(self) -> None:
        """Inverts the colours."""
    def color_grayscale(self) -> None:
        """Converts the image to grayscale."""
    def color_contrast(self, contrast: _Float) -> None:
        """Changes the contrast (-100 to 100)."""
    def color_brightness(self, brightness: SupportsInt) -> None:
        """Changes the brightness (-255 to 255)."""
    def color_replace(self, color: _Color, replace: _Color) -> None:
        """Replaces every pixel of one colour."""
    def get_pixel(self, x: SupportsInt, y: SupportsInt) -> Color:
        """The colour of one pixel (GetImageColor)."""
    def get_color(self, x: SupportsInt, y: SupportsInt) -> Color:
        """The colour of one pixel."""
    def load_colors(self) -> list[Color]:
        """Every pixel's colour, row by row, as a list of Colors."""
    def load_palette(self, max_palette_size: SupportsInt) -> list[Color]:
        """The distinct colours (alpha above 0) in order of appearance, at most max."""
    def get_alpha_border(self, threshold: _Float) -> Rectangle:
        """The rectangle around the pixels whose alpha is above a threshold."""
    def export(self, file_name: _Path) -> None:
        """Writes the image to a .png, .bmp, .qoi or .raw file."""
    def export_to_memory(self, file_type: str) -> bytes:
        """The image as the bytes of a '.png' file."""
    def export_as_code(self, file_name: _Path) -> None:
        """Writes the pixels as a C header file."""
    def clear_background(self, color: _Color) -> None:
        """Fills the image with a colour."""
    def draw_pixel(self, pos_x: SupportsInt, pos_y: SupportsInt, color: _Color) -> None:
        """Draws a pixel."""
    def draw_pixel_v(self, position: _Vector2, color: _Color) -> None:
        """Draws a pixel at a Vector2."""
    def draw_line(self, start_pos_x: SupportsInt, start_pos_y: SupportsInt, end_pos_x: SupportsInt,
                  end_pos_y: SupportsInt, color: _Color) -> None:
        """Draws a line."""
    def draw_line_v(self, start: _Vector2, end: _Vector2, color: _Color) -> None:
        """Draws a line between Vector2s."""
    def draw_line_ex(self, start: _Vector2, end: _Vector2, thick: SupportsInt, color: _Color) -> None:
        """Draws a thick line."""
    def draw_circle(self, center_x: SupportsInt, center_y: SupportsInt, radius: SupportsInt, color: _Color) -> None:
        """Draws a filled circle."""
    def draw_circle_v(self, center: _Vector2, radius: SupportsInt, color: _Color) -> None:
        """Draws a filled circle around a Vector2."""
    def draw_circle_lines(self, center_x: SupportsInt, center_y: SupportsInt, radius: SupportsInt,
                          color: _Color) -> None:
        """Draws a circle outline."""
    def draw_circle_lines_v(self, center: _Vector2, radius: SupportsInt, color: _Color) -> None:
        """Draws a circle outline around a Vector2."""
    def draw_rectangle(self, pos_x: SupportsInt, pos_y: SupportsInt, width: SupportsInt, height: SupportsInt,
                       color: _Color) -> None:
        """Draws a rectangle."""
    def draw_rectangle_v(self, position: _Vector2, size: _Vector2, color: _Color) -> None:
        """Draws a rectangle given by two Vector2s."""
    def draw_rectangle_rec(self, rec: _Rectangle, color: _Color) -> None:
        """Draws a Rectangle."""
    def draw_rectangle_lines(self, rec: _Rectangle, thick: SupportsInt, color: _Color) -> None:
        """Draws a rectangle outline of some thickness."""
    def draw_triangle(self, v1: _Vector2, v2: _Vector2, v3: _Vector2, color: _Color) -> None:
        """Draws a triangle."""
    def draw_triangle_ex(self, v1: _Vector2, v2: _Vector2, v3: _Vector2, c1: _Color, c2: _Color,
                         c3: _Color) -> None:
        """Draws a triangle with a colour at each corner."""
    def draw_triangle_lines(self, v1: _Vector2, v2: _Vector2, v3: _Vector2, color: _Color) -> None:
        """Draws a triangle outline."""
    def draw_triangle_fan(self, points: _Points, color: _Color) -> None:
        """Draws a triangle fan around the first point."""
    def draw_triangle_strip(self, points: _Points, color: _Color) -> None:
        """Draws a triangle strip."""
    def draw(self, src: Image, src_rec: _Rectangle, dst_rec: _Rectangle, tint: _Color) -> None:
        """Draws a rectangle of another image onto a rectangle of this one."""
    def draw_text(self, text: str, pos_x: SupportsInt, pos_y: SupportsInt, font_size: SupportsInt,
                  color: _Color) -> None:
        """Draws text with the default font (needs a window)."""
    def draw_text_ex(self, font: Font, text: str, position: _Vector2, font_size: SupportsFloat,
                     spacing: SupportsFloat, tint: _Color) -> None:
        """Draws text with a font's glyph images."""
    def __buffer__(self, flags: int, /) -> memoryview: ...
    def __release_buffer__(self, buffer: memoryview, /) -> None: ...
    @property
    def valid(self) -> bool:
        """True while the image holds pixels (IsImageValid)."""
    @property
    def width(self) -> int:
        """The width in pixels."""
    @property
    def height(self) -> int:
        """The height in pixels."""
    @property
    def mipmaps(self) -> int:
        """The number of mipmap levels."""
    @property
    def format(self) -> int:
        """The pixel format, a raylib PixelFormat value."""
    def __reduce__(self) -> NoReturn: ...
    def __setstate__(self, __pyx_state: object) -> NoReturn: ...

def get_pixel_data_size(width: SupportsInt, height: SupportsInt, format: SupportsInt) -> int:
    """Bytes of pixel data of this size in a PixelFormat (GetPixelDataSize)."""
