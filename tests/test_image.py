"""Image: pixels in CPU memory, loaded from files, generated, or read from the screen."""
import copy
import inspect
import pathlib
import re
import struct
import sys
import zlib

import pytest

from pelkin.image.image import Image

RED = (255, 0, 0, 255)
BLUE = (0, 0, 255, 255)
R8G8B8A8 = 7


def write_png(path, width, height, color_type, pixel):
    """An 8-bit PNG of one colour; `pixel` holds the channels of the colour type."""
    row = b"\0" + bytes(pixel) * width

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", width, height, 8, color_type, 0, 0, 0)
    path.write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                     chunk(b"IDAT", zlib.compress(row * height)) + chunk(b"IEND", b""))
    return str(path)


@pytest.mark.parametrize("ext", ["png", "bmp", "qoi"])
def test_load_reads_size_format_and_pixels(data_dir, ext):
    img = Image.load(str(data_dir / f"red_blue_16x8.{ext}"))
    assert (img.valid, img.width, img.height, img.mipmaps, img.format) == (True, 16, 8, 1, R8G8B8A8)
    for y in (0, 7):
        assert [img.get_pixel(x, y) for x in (0, 7, 8, 15)] == [RED, RED, BLUE, BLUE]


@pytest.mark.parametrize("color_type, pixel, fmt, expected", [
    (0, [200], 1, (200, 200, 200, 255)),             # grayscale
    (4, [90, 128], 2, (90, 90, 90, 128)),            # gray with alpha
    (2, [10, 20, 30], 4, (10, 20, 30, 255)),         # R8G8B8
    (6, [10, 20, 30, 40], 7, (10, 20, 30, 40)),      # R8G8B8A8
])
def test_get_pixel_reads_every_uncompressed_layout(tmp_path, color_type, pixel, fmt, expected):
    img = Image.load(write_png(tmp_path / "one.png", 5, 3, color_type, pixel))
    assert (img.width, img.height, img.format) == (5, 3, fmt)
    assert img.get_pixel(0, 0) == img.get_pixel(4, 2) == expected


def test_missing_file_gives_an_invalid_image(tmp_path):
    img = Image.load(str(tmp_path / "missing.png"))
    assert (img.valid, img.width, img.height, img.mipmaps, img.format) == (False, 0, 0, 0, 0)
    with pytest.raises(IndexError):
        img.get_pixel(0, 0)


class Name(str):
    pass


@pytest.mark.parametrize("bad", [b"a.png", None, 1])
def test_load_takes_str_or_path_like_only(bad):
    with pytest.raises(TypeError, match=r"^Image\.load\(\) argument 'path' must be str or os\.PathLike of str"):
        Image.load(bad)


def test_load_takes_a_str_subclass(data_dir):
    assert Image.load(Name(data_dir / "red_blue_16x8.png")).valid


def test_load_by_keyword_and_unencodable_name(data_dir):
    assert Image.load(path=str(data_dir / "red_blue_16x8.png")).valid
    with pytest.raises(UnicodeEncodeError):
        Image.load("\udc80.png")


def test_gen_color_fills_every_pixel():
    img = Image.gen_color(7, 5, (1, 2, 3, 4))
    assert (img.valid, img.width, img.height, img.mipmaps, img.format) == (True, 7, 5, 1, R8G8B8A8)
    assert {img.get_pixel(x, y) for x in range(7) for y in range(5)} == {(1, 2, 3, 4)}


@pytest.mark.parametrize("args, error", [
    ((0, 4, RED), ValueError),
    ((4, 0, RED), ValueError),
    ((-3, 4, RED), ValueError),
    ((50000, 50000, RED), ValueError),      # more bytes than raylib can count
    ((4, 4, [255, 0, 0, 255]), None),       # any colour sequence
    ((4, 4, (255, 0, 0)), None),            # alpha 255
    ((4, 4, "red"), TypeError),
    ((4, 4, (255, 0)), ValueError),
    ((4, 4, (256, 0, 0, 255)), ValueError),
    ((4, 4, (0, -1, 0, 255)), ValueError),
    ((4.5, 4, RED), None),                  # native int: truncated
    (("4", 4, RED), TypeError),
])
def test_gen_color_arguments(args, error):
    if error is None:
        assert Image.gen_color(*args).width == 4
    else:
        with pytest.raises(error):
            Image.gen_color(*args)


@pytest.mark.parametrize("x, y", [(-1, 0), (16, 0), (0, 8), (0, -1), (16, 8)])
def test_get_pixel_is_bounds_checked(data_dir, x, y):
    img = Image.load(str(data_dir / "red_blue_16x8.png"))
    with pytest.raises(IndexError):
        img.get_pixel(x, y)


def test_unload_empties_the_image_once():
    img = Image.gen_color(4, 4, RED)
    img.unload()
    assert (img.valid, img.width, img.height, img.mipmaps, img.format) == (False, 0, 0, 0, 0)
    img.unload()
    with pytest.raises(IndexError):
        img.get_pixel(0, 0)


def test_from_screen_reads_the_window(window):
    shot = Image.from_screen()
    assert (shot.valid, shot.width, shot.height, shot.mipmaps, shot.format) == \
        (True, window.width, window.height, 1, R8G8B8A8)


def test_from_screen_refuses_without_a_window(run_python):
    # raylib reads the framebuffer of a window that does not exist and crashes.
    run_python("""
        import pytest
        from pelkin.image.image import Image
        from pelkin.window.window import window
        for step in ("never opened", "closed"):
            with pytest.raises(RuntimeError, match="no window is open"):
                Image.from_screen()
            window.init(64, 48, "closing")
            assert Image.from_screen().width == 64
            window.close()
    """)


def test_type_shape():
    empty = Image()
    assert (empty.valid, empty.width) == (False, 0)
    for args, kwargs in (((1, 2, 3, "junk"), {}), ((b"\0" * 16,), {}), ((), {"x": 3})):
        with pytest.raises(TypeError, match=r"Image\(\) takes no arguments: use Image.from_array\(a\)"):
            Image(*args, **kwargs)
    with pytest.raises(AttributeError):
        empty.width = 3

    class Sub(Image):
        pass

    assert Sub().valid is False
    assert str(inspect.signature(Image.gen_color)) == "(width, height, color) -> 'Image'"
    assert empty.gen_color(1, 1, RED).width == 1  # static: also through an instance


# The same image work in C against raylib and in pelkin gives the same bytes. Each step
# is a C statement and its Python spelling; after every step both sides write the record
# (width, height, mipmaps, format) and the base level's pixel bytes of `im`, plus any
# other values the step reports through OUT, to a file.

CPU_C = r"""
#include <raylib.h>
#include <stdio.h>
static FILE *out;
static void dump(Image im) {
    int h[4] = { im.width, im.height, im.mipmaps, im.format };
    fwrite(h, sizeof(int), 4, out);
    fwrite(im.data, 1, GetPixelDataSize(im.width, im.height, im.format), out);
}
static void put_colors(const Color *colors, int count) { fwrite(&count, sizeof(int), 1, out); fwrite(colors, 4, count, out); }
static void put_rec(Rectangle r) { fwrite(&r, sizeof(float), 4, out); }
int main(int argc, char **argv) {
    SetTraceLogLevel(LOG_NONE);
    out = fopen(argv[1], "wb");
    Image im, base, mask;
    Color *colors; int count; unsigned char *bytes;
    base = GenImageGradientLinear(64, 48, 30, RED, BLUE);
    ImageDrawCircle(&base, 20, 20, 12, (Color){ 10, 200, 30, 128 });
    ImageDrawRectangle(&base, 40, 5, 18, 30, (Color){ 250, 250, 0, 0 });
    mask = GenImageGradientRadial(64, 48, 0.2f, WHITE, BLACK);
%(steps)s
    fclose(out);
    return 0;
}
"""

CPU_PY = r"""
import struct, sys
from pelkin.image.image import Image
from pelkin.color.color import RED, BLUE, WHITE, BLACK, YELLOW, DARKGREEN, MAGENTA, GREEN, ORANGE, BLANK
out = open(sys.argv[1], "wb")
def dump(im):
    out.write(struct.pack("4i", im.width, im.height, im.mipmaps, im.format))
    out.write(bytes(memoryview(im)))
def put_colors(colors):
    out.write(struct.pack("i", len(colors)) + b"".join(bytes(c) for c in colors))
def put_rec(r):
    out.write(struct.pack("4f", *r))
base = Image.gen_gradient_linear(64, 48, 30, RED, BLUE)
base.draw_circle(20, 20, 12, (10, 200, 30, 128))
base.draw_rectangle(40, 5, 18, 30, (250, 250, 0, 0))
mask = Image.gen_gradient_radial(64, 48, 0.2, WHITE, BLACK)
%(steps)s
out.close()
"""

# (C, Python) for each step; every step leaves its result in `im`.
CPU_STEPS = [
    ("im = ImageCopy(base);", "im = base.copy()"),
    ("im = GenImageGradientLinear(33, 17, 135, YELLOW, DARKGREEN);",
     "im = Image.gen_gradient_linear(33, 17, 135, YELLOW, DARKGREEN)"),
    ("im = GenImageGradientSquare(40, 30, 0.25f, ORANGE, BLUE);", "im = Image.gen_gradient_square(40, 30, 0.25, ORANGE, BLUE)"),
    ("im = GenImageChecked(40, 30, 7, 5, RED, GREEN);", "im = Image.gen_checked(40, 30, 7, 5, RED, GREEN)"),
    ("im = GenImagePerlinNoise(40, 30, 10, -20, 3.5f);", "im = Image.gen_perlin_noise(40, 30, 10, -20, 3.5)"),
    ('im = GenImageText(8, 3, "pelkin images");', 'im = Image.gen_text(8, 3, "pelkin images")'),
    ("im = ImageCopy(base); ImageResize(&im, 50, 31);", "im = base.copy(); im.resize(50, 31)"),
    ("im = ImageCopy(base); ImageResizeNN(&im, 97, 70);", "im = base.copy(); im.resize_nn(97, 70)"),
    ("im = ImageCopy(base); ImageResizeCanvas(&im, 80, 40, -5, 7, MAGENTA);",
     "im = base.copy(); im.resize_canvas(80, 40, -5, 7, MAGENTA)"),
    ("im = ImageCopy(base); ImageCrop(&im, (Rectangle){ 3, 4, 20, 10 });", "im = base.copy(); im.crop((3, 4, 20, 10))"),
    ("im = ImageCopy(base); ImageCrop(&im, (Rectangle){ -6, 40, 30, 30 });",
     "im = base.copy(); im.crop((-6, 40, 30, 30))"),
    ("im = ImageFromImage(base, (Rectangle){ 10, 5, 30, 20 });", "im = base.from_image((10, 5, 30, 20))"),
    ("im = ImageFromChannel(base, 2);", "im = base.from_channel(2)"),
    ("im = ImageCopy(base); ImageFormat(&im, PIXELFORMAT_UNCOMPRESSED_R5G6B5);", "im = base.copy(); im.convert(3)"),
    ("ImageFormat(&im, PIXELFORMAT_UNCOMPRESSED_R32G32B32A32);", "im.convert(10)"),
    ("ImageFormat(&im, PIXELFORMAT_UNCOMPRESSED_R16G16B16);", "im.convert(12)"),
    ("ImageFormat(&im, PIXELFORMAT_UNCOMPRESSED_GRAY_ALPHA);", "im.convert(2)"),
    ("im = ImageCopy(base); ImageDither(&im, 4, 4, 4, 4);", "im = base.copy(); im.dither(4, 4, 4, 4)"),
    ("im = ImageCopy(base); ImageFlipVertical(&im); ImageFlipHorizontal(&im);",
     "im = base.copy(); im.flip_vertical(); im.flip_horizontal()"),
    ("im = ImageCopy(base); ImageRotate(&im, 30);", "im = base.copy(); im.rotate(30)"),
    ("ImageRotateCW(&im);", "im.rotate_cw()"),
    ("ImageRotateCCW(&im); ImageRotateCCW(&im);", "im.rotate_ccw(); im.rotate_ccw()"),
    ("im = ImageCopy(base); ImageColorTint(&im, (Color){ 200, 100, 50, 255 });",
     "im = base.copy(); im.color_tint((200, 100, 50, 255))"),
    ("ImageColorInvert(&im);", "im.color_invert()"),
    ("ImageColorContrast(&im, 40.0f);", "im.color_contrast(40.0)"),
    ("ImageColorBrightness(&im, -30);", "im.color_brightness(-30)"),
    ("ImageColorReplace(&im, GetImageColor(im, 0, 0), GREEN);", "im.color_replace(im.get_color(0, 0), GREEN)"),
    ("ImageColorGrayscale(&im);", "im.color_grayscale()"),
    ("im = ImageCopy(base); ImageAlphaClear(&im, MAGENTA, 0.6f);", "im = base.copy(); im.alpha_clear(MAGENTA, 0.6)"),
    ("im = ImageCopy(base); ImageAlphaMask(&im, mask);", "im = base.copy(); im.alpha_mask(mask)"),
    ("ImageAlphaPremultiply(&im);", "im.alpha_premultiply()"),
    ("put_rec(GetImageAlphaBorder(im, 0.5f)); ImageAlphaCrop(&im, 0.5f);",
     "put_rec(im.get_alpha_border(0.5)); im.alpha_crop(0.5)"),
    ("im = ImageCopy(base); ImageBlurGaussian(&im, 3);", "im = base.copy(); im.blur_gaussian(3)"),
    ("im = ImageCopy(base); float k[9] = { 0, -1, 0, -1, 5, -1, 0, -1, 0 }; ImageKernelConvolution(&im, k, 9);",
     "im = base.copy(); im.kernel_convolution([0, -1, 0, -1, 5, -1, 0, -1, 0])"),
    ("im = ImageCopy(base); ImageToPOT(&im, ORANGE);", "im = base.copy(); im.to_pot(ORANGE)"),
    ("im = ImageCopy(base); ImageResize(&im, 20, 12); ImageMipmaps(&im);",
     "im = base.copy(); im.resize(20, 12); im.gen_mipmaps()"),
    ("colors = LoadImageColors(base); put_colors(colors, 64*48); UnloadImageColors(colors);",
     "put_colors(base.load_colors())"),
    ("colors = LoadImagePalette(base, 40, &count); put_colors(colors, count); UnloadImagePalette(colors);",
     "put_colors(base.load_palette(40))"),
    ("im = GenImageColor(40, 30, BLANK); ImageClearBackground(&im, (Color){ 20, 30, 40, 255 });"
     "ImageDrawPixel(&im, 3, 4, RED); ImageDrawPixelV(&im, (Vector2){ 5.7f, 6.2f }, GREEN);"
     "ImageDrawLine(&im, 0, 0, 39, 17, YELLOW); ImageDrawLineV(&im, (Vector2){ 2.4f, 29.6f }, (Vector2){ 30.5f, 3 }, BLUE);"
     "ImageDrawLineEx(&im, (Vector2){ 1, 20 }, (Vector2){ 38, 26 }, 3, ORANGE);",
     "im = Image.gen_color(40, 30, BLANK); im.clear_background((20, 30, 40, 255));"
     "im.draw_pixel(3, 4, RED); im.draw_pixel_v((5.7, 6.2), GREEN);"
     "im.draw_line(0, 0, 39, 17, YELLOW); im.draw_line_v((2.4, 29.6), (30.5, 3), BLUE);"
     "im.draw_line_ex((1, 20), (38, 26), 3, ORANGE)"),
    ("ImageDrawCircle(&im, 10, 10, 6, (Color){ 255, 0, 255, 100 }); ImageDrawCircleV(&im, (Vector2){ 30.9f, 20 }, 8, GREEN);"
     "ImageDrawCircleLines(&im, 20, 15, 11, WHITE); ImageDrawCircleLinesV(&im, (Vector2){ -2, 28 }, 9, RED);",
     "im.draw_circle(10, 10, 6, (255, 0, 255, 100)); im.draw_circle_v((30.9, 20), 8, GREEN);"
     "im.draw_circle_lines(20, 15, 11, WHITE); im.draw_circle_lines_v((-2, 28), 9, RED)"),
    ("ImageDrawRectangle(&im, -3, 2, 10, 5, BLUE); ImageDrawRectangleV(&im, (Vector2){ 30, 25 }, (Vector2){ 20, 20 }, RED);"
     "ImageDrawRectangleRec(&im, (Rectangle){ 12.5f, 3.5f, 6.9f, 4 }, YELLOW);"
     "ImageDrawRectangleLines(&im, (Rectangle){ 5, 5, 30, 20 }, 2, (Color){ 1, 2, 3, 4 });",
     "im.draw_rectangle(-3, 2, 10, 5, BLUE); im.draw_rectangle_v((30, 25), (20, 20), RED);"
     "im.draw_rectangle_rec((12.5, 3.5, 6.9, 4), YELLOW);"
     "im.draw_rectangle_lines((5, 5, 30, 20), 2, (1, 2, 3, 4))"),
    ("ImageDrawTriangle(&im, (Vector2){ 5, 25 }, (Vector2){ 20, 29 }, (Vector2){ 12, 10 }, ORANGE);"
     "ImageDrawTriangleEx(&im, (Vector2){ 39, 0 }, (Vector2){ 25, 2 }, (Vector2){ 35, 15 }, RED, GREEN, BLUE);"
     "ImageDrawTriangleLines(&im, (Vector2){ 2, 2 }, (Vector2){ 15, 3 }, (Vector2){ 8, 14 }, WHITE);",
     "im.draw_triangle((5, 25), (20, 29), (12, 10), ORANGE);"
     "im.draw_triangle_ex((39, 0), (25, 2), (35, 15), RED, GREEN, BLUE);"
     "im.draw_triangle_lines((2, 2), (15, 3), (8, 14), WHITE)"),
    ("{ Vector2 p[5] = { { 20, 15 }, { 30, 5 }, { 38, 15 }, { 30, 28 }, { 18, 29 } };"
     "ImageDrawTriangleFan(&im, p, 5, (Color){ 0, 128, 128, 200 }); ImageDrawTriangleStrip(&im, p, 4, MAGENTA); }",
     "p = [(20, 15), (30, 5), (38, 15), (30, 28), (18, 29)];"
     "im.draw_triangle_fan(p, (0, 128, 128, 200));"
     "import array; im.draw_triangle_strip(array.array('f', [c for xy in p[:4] for c in xy]), MAGENTA)"),
    ("ImageDraw(&im, base, (Rectangle){ 10, 10, 20, 15 }, (Rectangle){ -4, 20, 20, 15 }, WHITE);"
     "ImageDraw(&im, base, (Rectangle){ 0, 0, 64, 48 }, (Rectangle){ 25, 2, 16, 12 }, (Color){ 255, 255, 255, 128 });"
     "ImageDraw(&im, mask, (Rectangle){ -5, -5, 20, 20 }, (Rectangle){ 30, 20, 15, 15 }, RED);",
     "im.draw(base, (10, 10, 20, 15), (-4, 20, 20, 15), WHITE);"
     "im.draw(base, (0, 0, 64, 48), (25, 2, 16, 12), (255, 255, 255, 128));"
     "im.draw(mask, (-5, -5, 20, 20), (30, 20, 15, 15), RED)"),
    ('bytes = ExportImageToMemory(base, ".png", &count); fwrite(&count, 4, 1, out); fwrite(bytes, 1, count, out);'
     "MemFree(bytes); im = GenImageColor(1, 1, RED);",
     'data = base.export_to_memory(".png"); out.write(struct.pack("i", len(data)) + data);'
     "im = Image.gen_color(1, 1, RED)"),
]


def run_c_and_python(tmp_path, steps):
    import subprocess

    from support.conformance import Conformance, raylib_build_flags

    c_steps = "\n".join(f"    {c} dump(im);" for c, _ in steps)
    py_steps = "\n".join(f"{py}\ndump(im)" for _, py in steps)
    binary = Conformance(tmp_path).compile_c(CPU_C % {"steps": c_steps})
    script = tmp_path / "steps.py"
    script.write_text(CPU_PY % {"steps": py_steps})
    results = []
    for command, out in (([str(binary)], tmp_path / "c.bin"), ([sys.executable, str(script)], tmp_path / "py.bin")):
        subprocess.run(command + [str(out)], check=True, timeout=120)
        results.append(out.read_bytes())
    return results


def test_cpu_work_gives_raylibs_own_bytes(tmp_path):
    c_bytes, py_bytes = run_c_and_python(tmp_path, CPU_STEPS)
    assert len(c_bytes) > 100000
    if c_bytes != py_bytes:
        # Narrow the failure down to the first step that differs.
        for n in range(1, len(CPU_STEPS) + 1):
            c_part, py_part = run_c_and_python(tmp_path / f"upto{n}", CPU_STEPS[:n])
            assert c_part == py_part, f"step {n} differs: {CPU_STEPS[n - 1][1]}"
    assert c_bytes == py_bytes


# Each pixel takes the source pixel at x * width // new_width (and so for rows): raylib's
# 16.16 ratio was rounded up, and enlarging far read past the last source row or column.
@pytest.mark.parametrize("source, size", [
    ((1, 1), (1, 1000)), ((2, 2), (2, 3000)), ((2, 2), (3000, 2)), ((3, 5), (7, 11)), ((40, 30), (13, 7)),
])
def test_resize_nn_takes_the_nearest_source_pixel(source, size):
    (w, h), (new_w, new_h) = source, size
    img = Image.gen_color(w, h, RED)
    for y in range(h):
        for x in range(w):
            img.draw_pixel(x, y, (x, y, 7, 255))
    img.resize_nn(new_w, new_h)
    assert (img.width, img.height) == size
    assert img.load_colors() == [(x * w // new_w, y * h // new_h, 7, 255) for y in range(new_h) for x in range(new_w)]


def test_an_image_made_on_the_cpu_draws_like_raylibs(conformance):
    conformance.check(
        c_setup="""
            Image im = GenImageGradientRadial(120, 90, 0.1f, GOLD, DARKBLUE);
            ImageDrawText(&im, "pelkin", 8, 30, 20, BLACK);
            ImageDrawCircleLines(&im, 60, 45, 40, WHITE);
            Image label = ImageText("CPU text", 10, MAROON);
            ImageDraw(&im, label, (Rectangle){ 0, 0, label.width, label.height },
                      (Rectangle){ 5, 70, label.width, label.height }, WHITE);
            ImageFlipHorizontal(&im);
            Texture tex = LoadTextureFromImage(im);
            Image back = LoadImageFromTexture(tex);
            ImageRotateCW(&back);
            Texture tex2 = LoadTextureFromImage(back);
        """,
        c_draw="ClearBackground(RAYWHITE); DrawTexture(tex, 10, 10, WHITE); DrawTexture(tex2, 150, 20, WHITE);",
        py_setup="""
            from pelkin.texture.texture import Texture
            im = rl.Image.gen_gradient_radial(120, 90, 0.1, rl.GOLD, rl.DARKBLUE)
            im.draw_text("pelkin", 8, 30, 20, rl.BLACK)
            im.draw_circle_lines(60, 45, 40, rl.WHITE)
            label = rl.Image.text("CPU text", 10, rl.MAROON)
            im.draw(label, (0, 0, label.width, label.height), (5, 70, label.width, label.height), rl.WHITE)
            im.flip_horizontal()
            tex = Texture.load_from_image(im)
            back = rl.Image.load_from_texture(tex)
            back.rotate_cw()
            tex2 = Texture.load_from_image(back)
        """,
        py_draw="window.clear(rl.RAYWHITE); window.draw_texture(tex, 10, 10); window.draw_texture(tex2, 150, 20)",
    )


def test_noise_generators():
    assert set(Image.gen_white_noise(20, 10, 0.0).load_colors()) == {(0, 0, 0, 255)}
    assert set(Image.gen_white_noise(20, 10, 1.0).load_colors()) == {(255, 255, 255, 255)}
    assert set(Image.gen_white_noise(40, 40, 0.5).load_colors()) == {(0, 0, 0, 255), (255, 255, 255, 255)}
    cells = Image.gen_cellular(32, 32, 8)
    assert (cells.width, cells.height, cells.format) == (32, 32, R8G8B8A8)
    assert len({c[0] for c in cells.load_colors()}) > 10
    assert set(Image.gen_cellular(4, 4, 100).load_colors()) == {(255, 255, 255, 255)}  # no seed in reach


# The pixels as a buffer.

try:
    import numpy as np
except ImportError:  # the views are still tested through memoryview
    np = None

LAYOUTS = [  # pixel format, item format, shape after (height, width)
    (1, "B", ()), (2, "B", (2,)), (3, "H", ()), (4, "B", (3,)), (5, "H", ()), (6, "H", ()), (7, "B", (4,)),
    (8, "f", ()), (9, "f", (3,)), (10, "f", (4,)), (11, "e", ()), (12, "e", (3,)), (13, "e", (4,)),
]


@pytest.mark.parametrize("fmt, item, channels", LAYOUTS)
def test_buffer_is_shaped_by_the_pixel_format(fmt, item, channels):
    img = Image.gen_color(5, 3, (255, 0, 0, 255))
    img.convert(fmt)
    view = memoryview(img)
    assert (view.format, view.shape, view.readonly, view.c_contiguous) == (item, (3, 5) + channels, False, True)
    assert view.nbytes == len(bytes(view)) == 5 * 3 * view.itemsize * (channels[0] if channels else 1)
    flat = memoryview(img).cast("B")
    assert flat.nbytes == view.nbytes


@pytest.mark.skipif(np is None, reason="numpy is not installed")
def test_numpy_views_the_pixels_without_a_copy():
    img = Image.gen_color(6, 4, (10, 20, 30, 40))
    pixels = np.asarray(img)
    assert pixels.shape == (4, 6, 4) and pixels.dtype == np.uint8
    pixels[1, 2] = (200, 100, 50, 255)
    assert img.get_pixel(2, 1) == (200, 100, 50, 255)  # written through the view
    img.draw_pixel(0, 3, (1, 2, 3, 4))                    # drawing writes in place, under the view
    assert tuple(pixels[3, 0]) == (1, 2, 3, 4)
    del pixels
    img.convert(10)
    assert np.asarray(img).dtype == np.float32


FROM_ARRAY = [layout for layout in LAYOUTS if layout[0] in (1, 2, 4, 7, 8, 9, 10)]


@pytest.mark.parametrize("fmt, item, channels", FROM_ARRAY)
def test_from_array_takes_any_buffer_of_an_image_shape(fmt, item, channels):
    source = Image.gen_gradient_linear(5, 3, 45, (250, 10, 20, 255), (0, 90, 200, 100))
    source.convert(fmt)
    img = Image.from_array(memoryview(source))
    assert (img.width, img.height, img.format, img.mipmaps) == (5, 3, fmt, 1)
    assert bytes(img) == bytes(source)
    source.draw_pixel(0, 0, (1, 2, 3, 4))   # copied once: later changes of the source stay out
    assert bytes(img) != bytes(source)


@pytest.mark.skipif(np is None, reason="numpy is not installed")
@pytest.mark.parametrize("shape, dtype, fmt", [
    ((3, 5, 4), "uint8", 7), ((3, 5, 3), "uint8", 4), ((3, 5), "uint8", 1), ((3, 5, 2), "uint8", 2),
    ((3, 5, 4), "float32", 10), ((3, 5, 3), "float32", 9), ((3, 5), "float32", 8), ((1, 1, 4), "uint8", 7),
])
def test_from_array_of_numpy_pixels(shape, dtype, fmt):
    a = (np.arange(np.prod(shape)) % 251).astype(dtype).reshape(shape)
    img = Image.from_array(a)
    assert (img.width, img.height, img.format) == (shape[1], shape[0], fmt)
    assert np.array_equal(np.asarray(img), a)
    if dtype == "uint8" and shape == (3, 5, 4):
        assert img.get_pixel(2, 1) == tuple(int(x) for x in a[1, 2])


@pytest.mark.skipif(np is None, reason="numpy is not installed")
@pytest.mark.parametrize("make, error, message", [
    (lambda: np.zeros((3, 5, 5), np.uint8), ValueError, r"must be uint8 .* not \(3, 5, 5\) uint8"),
    (lambda: np.zeros((3, 5)), ValueError, r"not \(3, 5\) float64"),
    (lambda: np.zeros((3, 5, 2), np.float32), ValueError, r"not \(3, 5, 2\) float32"),
    (lambda: np.zeros(15, np.uint8), ValueError, r"not \(15,\) uint8"),
    (lambda: np.zeros((2, 3, 4, 4), np.uint8), ValueError, r"not \(2, 3, 4, 4\) uint8"),
    (lambda: np.zeros((4, 8, 4), np.uint8)[:, ::2], ValueError, "must be C-contiguous"),
    (lambda: np.zeros((0, 5, 4), np.uint8), ValueError, "5 x 0 pixels is outside the limits"),
    (lambda: np.zeros((1, 40000), np.uint8), ValueError, "40000 x 1 pixels is outside the limits"),
    (lambda: [[0, 0, 0, 255]], TypeError, "must be an array .* not list"),
    (lambda: None, TypeError, "not NoneType"),
])
def test_from_array_refusals_name_the_argument_and_the_shape(make, error, message):
    with pytest.raises(error, match=r"Image.from_array\(\) argument 'a'|pixels is outside") as caught:
        Image.from_array(make())
    assert re.search(message, str(caught.value))


REPLACING = [
    lambda i: i.resize(4, 4), lambda i: i.resize_nn(9, 9), lambda i: i.crop((0, 0, 2, 2)), lambda i: i.convert(4),
    lambda i: i.rotate_cw(), lambda i: i.flip_vertical(), lambda i: i.gen_mipmaps(), lambda i: i.color_invert(),
    lambda i: i.resize_canvas(9, 9, 0, 0, RED), lambda i: i.dither(4, 4, 4, 4), lambda i: i.to_pot(RED),
    lambda i: i.alpha_premultiply(), lambda i: i.blur_gaussian(1), lambda i: i.kernel_convolution([1]),
    lambda i: i.unload(),
]


@pytest.mark.parametrize("edit", REPLACING)
def test_edits_that_replace_the_pixels_wait_for_views(edit):
    img = Image.gen_color(6, 6, RED)
    view = memoryview(img)
    with pytest.raises(BufferError):
        edit(img)
    assert (img.width, img.height, img.format, bytes(view)[:4]) == (6, 6, R8G8B8A8, bytes(RED))
    img.draw_rectangle(0, 0, 2, 2, BLUE)     # drawing keeps the storage
    img.alpha_clear(BLUE, 1.0)
    view.release()
    edit(img)


def test_buffer_of_an_empty_image_and_views_outliving_the_name(run_python):
    with pytest.raises(BufferError):
        memoryview(Image())
    # A view keeps its image alive; the pixels go with the last of them.
    run_python("""
        from pelkin.image.image import Image
        view = memoryview(Image.gen_color(300, 300, (9, 8, 7, 6)))
        import gc; gc.collect()
        assert bytes(view)[-4:] == bytes((9, 8, 7, 6))
        view.release()
    """)


# Refusals: raylib would allocate without bound, divide by zero, or read and write
# outside the pixels.

def empty():
    img = Image.gen_color(4, 4, RED)
    img.unload()
    return img


@pytest.mark.parametrize("call", [
    lambda: Image.gen_gradient_linear(100000, 10, 0, RED, BLUE),
    lambda: Image.gen_checked(32768, 1, 1, 1, RED, BLUE),
    lambda: Image.gen_perlin_noise(10000, 10000, 0, 0, 1.0),   # 10**8 pixels, beyond 2**26
    lambda: Image.gen_cellular(0, 10, 4),
    lambda: Image.gen_text(-1, 10, "x"),
    lambda: Image.gen_color(2**26 + 1, 1, RED),
    lambda: Image.gen_checked(8, 8, 0, 2, RED, BLUE),
    lambda: Image.gen_cellular(8, 8, 0),
    lambda: Image.gen_text(4, 4, "a\0b"),
    lambda: Image.gen_radial if False else Image.gen_gradient_radial(4, 4, float("nan"), RED, BLUE),
    lambda: Image.gen_color(8, 8, RED).resize(100000, 100000),
    lambda: Image.gen_color(8, 8, RED).resize_nn(0, 5),
    lambda: Image.gen_color(8, 8, RED).resize_canvas(40000, 10, 0, 0, RED),
    lambda: Image.gen_color(8, 8, RED).resize_canvas(20, 20, 20, 0, RED),     # entirely off the canvas
    lambda: Image.gen_color(8, 8, RED).resize_canvas(20, 20, -8, 0, RED),
    lambda: Image.gen_color(16384, 8, RED).rotate(45),                    # 11590 x 11590
    lambda: Image.gen_color(8193, 4097, RED).to_pot(RED),                   # 16384 x 8192
    lambda: Image.gen_color(20000, 2, RED).to_pot(RED),                     # 32768 x 2
    lambda: Image.gen_color(8, 8, RED).convert(0),
    lambda: Image.gen_color(8, 8, RED).convert(14),                          # compressing is not supported
    lambda: Image.gen_color(8, 8, RED).convert(-1),
    lambda: Image.gen_color(8, 8, RED).crop((8, 0, 4, 4)),
    lambda: Image.gen_color(8, 8, RED).crop((-10, 0, 5, 5)),
    lambda: Image.gen_color(8, 8, RED).crop((0, 0, 0.5, 4)),
    lambda: Image.gen_color(8, 8, RED).crop((float("nan"), 0, 4, 4)),
    lambda: Image.gen_color(8, 8, RED).from_image((4, 4, 5, 2)),
    lambda: Image.gen_color(8, 8, RED).from_image((-1, 0, 2, 2)),
    lambda: Image.gen_color(8, 8, RED).from_image((0, 0, 1e30, 2)),
    lambda: Image.gen_color(8, 8, RED).kernel_convolution([]),
    lambda: Image.gen_color(8, 8, RED).kernel_convolution([1, 2]),
    lambda: Image.gen_color(8, 8, RED).blur_gaussian(9),
    lambda: Image.gen_color(8, 8, RED).blur_gaussian(-1),
    lambda: Image.gen_color(8, 8, RED).dither(8, 8, 8, 8),
    lambda: Image.gen_color(8, 8, RED).dither(-5, 6, 5, 0),
    lambda: Image.gen_color(8, 8, RED).alpha_mask(Image.gen_color(8, 9, RED)),
    lambda: Image.gen_color(8, 8, RED).load_palette(0),
    lambda: Image.gen_color(8, 8, RED).draw_line(0, 0, 2**30, 5, BLUE),
    lambda: Image.gen_color(8, 8, RED).draw_circle(4, 4, 2**31 - 1, BLUE),
    lambda: Image.gen_color(8, 8, RED).draw_line_ex((0, 0), (1e6, 0), 100000, BLUE),
    lambda: Image.gen_color(8, 8, RED).draw_triangle((0, 0), (float("inf"), 0), (3, 3), BLUE),
    lambda: Image.gen_color(8, 8, RED).draw_rectangle_rec((float("nan"), 0, 3, 3), BLUE),
    lambda: Image.gen_color(8, 8, RED).draw_triangle_fan([(0, 0), (1, 1), (float("nan"), 2)], BLUE),
    lambda: Image.gen_color(8, 8, RED).draw(Image.gen_color(4, 4, BLUE), (4, 0, 2, 2), (0, 0, 2, 2), RED),
    lambda: Image.gen_color(8, 8, RED).draw(Image.gen_color(4, 4, BLUE), (0, 0, 4, 4), (0, 0, 50000, 2), RED),
    lambda: Image.gen_color(8, 8, RED).export_to_memory(".bmp"),
    lambda: Image.load_from_memory(".png\0", b"x"),
    lambda: Image.load_raw("x.raw", 4, 4, 99, 0),
    lambda: Image.load_raw("x.raw", 0, 4, 7, 0),
    lambda: Image.load_raw("x.raw", 4, 4, 7, 2**31 - 1),     # would overflow raylib's int sum
    lambda: empty().copy(), lambda: empty().resize(2, 2), lambda: empty().draw_pixel(0, 0, RED),
    lambda: empty().load_colors(), lambda: empty().export_to_memory(".png"), lambda: empty().from_channel(0),
    lambda: Image.gen_color(8, 8, RED).draw(empty(), (0, 0, 1, 1), (0, 0, 1, 1), RED),
    lambda: Image.gen_color(8, 8, RED).alpha_mask(empty()),
])
def test_refused_before_raylib_is_called(call):
    with pytest.raises(ValueError):
        call()


@pytest.mark.parametrize("bad, error", [
    (lambda i: i.kernel_convolution(5), TypeError),
    (lambda i: i.kernel_convolution(["x"]), TypeError),
    (lambda i: i.draw_triangle_strip([(0, 0), "ab", (1, 1)], RED), TypeError),
    (lambda i: i.draw_triangle_fan(3, RED), TypeError),
    (lambda i: i.draw_triangle_fan(range(2**21), RED), ValueError),      # refused before it is read
    (lambda i: i.draw(3, (0, 0, 1, 1), (0, 0, 1, 1), RED), TypeError),
    (lambda i: i.export(b"x.png"), TypeError),
    (lambda i: i.export(3), TypeError),
    (lambda i: Image.load_from_memory(".png", "text"), TypeError),
    (lambda i: Image.load_anim(None), TypeError),
])
def test_argument_types(bad, error):
    with pytest.raises(error):
        bad(Image.gen_color(4, 4, RED))


def test_loaded_images_beyond_the_limits_are_only_read(tmp_path):
    # raylib's nearest-neighbour resize of a side of 40000 would index with an overflowed ratio.
    img = Image.load(write_png(tmp_path / "wide.png", 40000, 2, 6, [1, 2, 3, 4]))
    assert (img.valid, img.width, img.get_pixel(39999, 1)) == (True, 40000, (1, 2, 3, 4))
    assert len(bytes(memoryview(img))) == 40000 * 2 * 4
    assert img.copy().width == 40000
    for edit in (lambda: img.resize_nn(9, 9), lambda: img.draw_pixel(0, 0, RED), lambda: img.load_colors()):
        with pytest.raises(ValueError, match="outside the limits"):
            edit()


def test_drawing_outside_the_image_changes_nothing():
    img = Image.gen_color(8, 8, RED)
    before = bytes(memoryview(img))
    img.draw(Image.gen_color(4, 4, BLUE), (0, 0, 4, 4), (-100, 3, 4, 4), BLUE)   # clipped away entirely
    img.draw(Image.gen_color(4, 4, BLUE), (0, 0, 4, 4), (9, 9, 4, 4), BLUE)
    img.draw(Image.gen_color(4, 4, BLUE), (0, 0, 4, 4), (0, 0, 0, 3), BLUE)      # resized to nothing
    img.draw_rectangle(-50, -50, 10, 10, BLUE)
    img.draw_line(-1000, -5, 1000, -5, BLUE)
    img.draw_triangle_fan([(0, 0), (1, 1)], BLUE)                                  # fewer than 3 points
    img.draw_circle(4, 4, -3, BLUE)
    assert bytes(memoryview(img)) == before


def test_palette_of_any_size():
    img = Image.gen_checked(6, 6, 2, 2, RED, BLUE)
    assert img.load_palette(1) == [RED]
    assert img.load_palette(2**31 - 1) == [RED, BLUE]
    img.alpha_clear((0, 0, 0, 0), 1.0)
    assert img.load_palette(10) == []


def test_edits_keep_the_base_level_only():
    img = Image.gen_color(16, 8, RED)
    img.gen_mipmaps()
    assert img.mipmaps == 5
    copy_ = img.copy()
    assert copy_.mipmaps == 5
    img.resize(8, 8)
    assert (img.width, img.mipmaps) == (8, 1)
    copy_.draw_pixel(0, 0, BLUE)
    assert copy_.mipmaps == 1 and copy_.copy().get_pixel(0, 0) == BLUE


def test_compressed_pixels_are_refused(tmp_path):
    # A DDS file of one DXT1 block: 4 x 4 pixels in 8 bytes.
    header = struct.pack("<4s7I44x", b"DDS ", 124, 0x1007, 4, 4, 8, 0, 1)
    pixel_format = struct.pack("<2I4s5I", 32, 4, b"DXT1", 0, 0, 0, 0, 0)
    caps = struct.pack("<5I", 0x1000, 0, 0, 0, 0)
    img = Image.load_from_memory(".dds", header + pixel_format + caps + bytes(8))
    assert (img.valid, img.width, img.height, img.format) == (True, 4, 4, 14)
    assert len(bytes(memoryview(img))) == 8        # plain bytes, no pixel shape
    assert img.copy().format == 14
    for edit in (lambda: img.resize(2, 2), lambda: img.draw_pixel(0, 0, RED), lambda: img.load_colors(),
                 lambda: img.convert(7), lambda: img.export(str(tmp_path / "c.png"))):
        with pytest.raises(ValueError, match="compressed"):
            edit()


# Files and memory.

def gif(width, height, frames):
    """An animated GIF with a two-colour palette; frames are lists of 0/1 pixels."""
    out = b"GIF89a" + struct.pack("<HHBBB", width, height, 0x80, 0, 0) + bytes((0, 0, 0, 255, 255, 255))
    out += b"!\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00"
    for pixels in frames:
        out += b"!\xf9\x04\x00\x0a\x00\x00\x00" + b"," + struct.pack("<HHHHB", 0, 0, width, height, 0)
        # LZW with a clear code before every pixel keeps every code 3 bits wide.
        bits, count = 0, 0
        for code in [c for p in pixels for c in (4, p)] + [5]:
            bits |= code << count
            count += 3
        data = bits.to_bytes((count + 7) // 8, "little")
        out += b"\x02" + b"".join(bytes((len(data[i:i + 255]),)) + data[i:i + 255]
                                  for i in range(0, len(data), 255)) + b"\x00"
    return out + b";"


def test_animated_images_load_every_frame(tmp_path):
    data = gif(3, 2, [[0, 1, 0, 1, 0, 1], [1, 1, 1, 0, 0, 0]])
    path = tmp_path / "two.gif"
    path.write_bytes(data)
    for img, frames in (Image.load_anim(path), Image.load_anim(str(path)), Image.load_anim_from_memory(".gif", data)):
        assert (img.valid, img.width, img.height, frames) == (True, 3, 2, 2)
        assert [img.get_pixel(x, 0) for x in range(3)] == [(0, 0, 0, 255), (255, 255, 255, 255), (0, 0, 0, 255)]
    img, frames = Image.load_anim(tmp_path / "missing.gif")
    assert (img.valid, frames) == (False, 0)
    img, frames = Image.load_anim_from_memory(".png", b"not an image")
    assert (img.valid, frames) == (False, 0)              # no pixels, no frames


@pytest.mark.parametrize("ext", ["png", "bmp", "qoi"])
def test_export_and_load_round_trip(tmp_path, ext):
    img = Image.gen_gradient_linear(20, 10, 90, RED, (0, 0, 255, 255))
    target = tmp_path / f"out.{ext}"
    assert img.export(target) is None                       # os.PathLike
    back = Image.load(str(target))
    assert bytes(memoryview(back)) == bytes(memoryview(img))
    same = Image.load_from_memory(f".{ext}", target.read_bytes())
    assert bytes(memoryview(same)) == bytes(memoryview(img))


def test_raw_pixels_round_trip_and_short_files(tmp_path):
    img = Image.gen_checked(8, 6, 2, 3, RED, BLUE)
    img.convert(3)
    img.export(str(tmp_path / "p.raw"))
    assert (tmp_path / "p.raw").read_bytes() == bytes(memoryview(img))
    back = Image.load_raw(tmp_path / "p.raw", 8, 6, 3, 0)
    assert (back.width, back.format, bytes(memoryview(back))) == (8, 3, bytes(memoryview(img)))
    assert not Image.load_raw(tmp_path / "p.raw", 8, 7, 3, 0).valid      # file shorter than the pixels
    (tmp_path / "h.raw").write_bytes(b"HEAD" + bytes(memoryview(img)))
    assert bytes(memoryview(Image.load_raw(tmp_path / "h.raw", 8, 6, 3, 4))) == bytes(memoryview(img))


def test_export_as_code_and_to_memory(tmp_path):
    img = Image.gen_color(3, 2, (1, 2, 3, 4))
    img.export_as_code(tmp_path / "tiny.h")
    text = (tmp_path / "tiny.h").read_text()
    assert "#define TINY_WIDTH    3" in text and "TINY_DATA[24]" in text
    with pytest.raises(ValueError):       # raylib writes the name into a buffer of fixed room
        img.export_as_code(tmp_path / ("n" * 129 + ".h"))
    img.export_as_code(tmp_path / ("n" * 128 + ".h"))
    png = img.export_to_memory(".png")
    assert png.startswith(b"\x89PNG") and Image.load_from_memory(".png", png).get_pixel(2, 1) == (1, 2, 3, 4)
    img.convert(10)  # float pixels are exported through 8-bit RGBA
    assert Image.load_from_memory(".png", bytearray(img.export_to_memory(".PNG"))).get_pixel(0, 0) == (1, 2, 3, 4)


@pytest.mark.parametrize("file_type, data", [
    (".png", b""), (".png", b"\x89PNG"), (".qoi", b"qoif"), (".qoi", b"qoif" + bytes(20)), (".dds", b"DDS "),
    (".xyz", b"anything"), ("", b"x"), (".gif", b"GIF89a"),
])
def test_load_from_memory_of_bad_data_gives_an_invalid_image(file_type, data):
    img = Image.load_from_memory(file_type, data)
    assert (img.valid, img.width, img.height) == (False, 0, 0)


def test_files_that_cannot_be_written_or_read(tmp_path):
    img = Image.gen_color(2, 2, RED)
    import os
    os.mkfifo(tmp_path / "fifo.png")
    (tmp_path / "v1.0").mkdir()
    for name in (tmp_path / "fifo.png", tmp_path / "no" / "dir.png", tmp_path / "x.unknown", tmp_path / "x.jpg",
                 tmp_path / "v1.0" / "no_extension", tmp_path / ("x." + "png" * 2000)):
        with pytest.raises(OSError):
            img.export(name)
    with pytest.raises(ValueError):
        img.export(str(tmp_path / "a\0.png"))
    with pytest.raises(UnicodeEncodeError):
        img.export("\udc80.png")
    assert not Image.load_raw(tmp_path / "fifo.png", 2, 2, 7, 0).valid     # not opened: it would block
    assert not Image.load_anim(tmp_path)[0].valid
    img.export(tmp_path / "v1.0" / "picture.png")
    (tmp_path / "v1.0" / "picture.png").rename(tmp_path / "v1.0" / "picture_without_extension")
    assert not Image.load_anim(tmp_path / "v1.0" / "picture_without_extension")[0].valid


# Text with the default font, and reading textures back, need the window.

def test_text_needs_a_window_and_reads_textures_back(run_python):
    run_python("""
        import pytest
        from pelkin.image.image import Image
        from pelkin.texture.texture import Texture
        from pelkin.window.window import window
        img = Image.gen_color(40, 20, (0, 0, 0, 255))
        for state in ("never opened", "closed"):
            with pytest.raises(RuntimeError):
                Image.text("hi", 10, (255, 0, 0, 255))
            with pytest.raises(RuntimeError):
                img.draw_text("hi", 0, 0, 10, (255, 0, 0, 255))
            with pytest.raises(RuntimeError):
                Image.load_from_texture(Texture())
            window.init(64, 48, "text")
            tex = Texture.load_from_image(Image.gen_checked(6, 4, 1, 1, (255, 0, 0, 255), (0, 0, 255, 255)))
            back = Image.load_from_texture(tex)
            assert [back.get_pixel(x, 0) for x in range(3)] == [(255, 0, 0, 255), (0, 0, 255, 255), (255, 0, 0, 255)]
            label = Image.text("hi", 10, (255, 0, 0, 255))
            assert (label.valid, label.height, label.get_pixel(1, 1)[3]) == (True, 10, 0)
            assert Image.text("", 10, (255, 0, 0, 255)).valid is False
            img.draw_text("hi", 2, 2, 10, (255, 0, 0, 255))
            img.draw_text("hi", 2, 2, 0, (255, 0, 0, 255))        # no pixels: nothing drawn
            img.draw_text("hi", 2, 2, -40, (255, 0, 0, 255))
            img.draw_text("", 2, 2, 10, (255, 0, 0, 255))
            for call in (lambda: Image.text("x" * 5000, 100, (1, 1, 1)), lambda: img.draw_text("wide", 0, 0, 10**6, (1, 1, 1)),
                         lambda: Image.text("a\\0b", 10, (1, 1, 1)), lambda: Image.load_from_texture(Texture())):
                with pytest.raises(ValueError):
                    call()
            window.close()
            with pytest.raises(RuntimeError):
                Image.load_from_texture(tex)
        window.init(64, 48, "again")
        with pytest.raises(ValueError):
            Image.load_from_texture(tex)      # a texture of the closed window
        window.close()
    """)


@pytest.mark.parametrize("width, height, fmt", [
    (1, 1, 7), (3, 2, 1), (640, 480, 4), (17, 9, 11), (2, 2, 14), (2, 3, 17), (64, 64, 21), (0, 5, 7),
    (4096, 4096, 7), (100, 100, 99),
])
def test_pixel_data_size_matches_raylib(width, height, fmt):
    from support._raylib_c import LIB
    from pelkin.image.image import get_pixel_data_size

    assert get_pixel_data_size(width, height, fmt) == LIB.GetPixelDataSize(width, height, fmt)


@pytest.mark.parametrize("width, height", [(-1, 4), (4, -1), (2**15, 2**15), (2**31 - 1, 2),
                                           (2**31 - 1, 2**31 - 1)])
def test_pixel_data_size_beyond_an_int_is_refused(width, height):
    # raylib casts a double of the byte count to int: undefined past INT_MAX. Sixteen times
    # the pixel count of the largest sides overflows even a long long.
    from pelkin.image.image import get_pixel_data_size

    with pytest.raises(ValueError):
        get_pixel_data_size(width, height, 7)
