"""Image: pixels in CPU memory, loaded from files, generated, or read from the screen."""
import copy
import inspect
import pathlib
import pickle
import struct
import weakref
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


@pytest.mark.parametrize("bad", [b"a.png", pathlib.Path("a.png"), Name("a.png"), None, 1])
def test_load_takes_exactly_str(bad):
    with pytest.raises(TypeError):
        Image.load(bad)


def test_load_by_keyword_and_unencodable_name(data_dir):
    assert Image.load(file_name=str(data_dir / "red_blue_16x8.png")).valid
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


def test_pickling_and_copying_are_refused():
    img = Image.gen_color(2, 2, RED)
    for attempt in (pickle.dumps, copy.copy, copy.deepcopy):
        with pytest.raises(TypeError, match="self._raw"):
            attempt(img)


def test_type_shape():
    empty = Image(1, 2, x=3)
    assert (empty.valid, empty.width) == (False, 0)
    with pytest.raises(TypeError):
        weakref.ref(empty)
    with pytest.raises(AttributeError):
        empty.colour = 1
    with pytest.raises(AttributeError):
        empty.width = 3

    class Sub(Image):
        pass

    assert Sub().valid is False
    assert str(inspect.signature(Image.gen_color)) == "(width, height, color) -> 'Image'"
    assert empty.gen_color(1, 1, RED).width == 1  # static: also through an instance
