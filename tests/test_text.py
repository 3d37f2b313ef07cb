"""Text and fonts: the default font and TTF fonts drawn exactly as raylib draws them,
measures equal to raylib's own, and a clean outcome for every state in which raylib
would crash: no window, fonts of a closed window, released fonts, text raylib cannot
take, absurd sizes and files or buffers that are no font."""
import ctypes
import os
import pathlib
import re
import struct
import zlib

import pytest

import pelkin as rl
from pelkin.font.font import Font, FontAtlas, GlyphInfo
from support.file_seeds import CALLSUBR, ENDCHAR, HLINETO, OTF_GLYPHS, RETURN, RLINETO, RMOVETO, _charstring, otf_font

PIXEL = pathlib.Path(rl.__file__).parent / "data" / "pixel.ttf"
FONT_C = f'"{PIXEL}"'

# An XNA-style image font: glyphs on a magenta key, 2 pixels apart, 10 pixels high.
KEY = (255, 0, 255, 255)
GLYPH_WIDTHS = (5, 6, 4)


def write_png(path, width, height, pixel):
    """A PNG of `pixel(x, y)` -> (r, g, b, a), written without any imaging library."""
    rows = b"".join(b"\0" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    path.write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
                     + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def image_font_pixel(x, y):
    left = 2
    for i, w in enumerate(GLYPH_WIDTHS):
        if 2 <= y < 12 and left <= x < left + w:
            return (255, 255, 255, 255) if (x + y + i) % 3 else (0, 0, 0, 255)
        left += w + 2
    return KEY


def bmfont_text(page="image_font.png", first_x=2, pages=1, end="\n"):
    """A BMFont description of the image font's three glyphs, cut from `page`."""
    return (f'info face="pelkin" size=10\ncommon lineHeight=10 base=8 scaleW=24 scaleH=16 pages={pages}\n'
            f'page id=0 file="{page}"\nchars count=3\n'
            f"char id=65 x={first_x} y=2 width=5 height=10 xoffset=0 yoffset=0 xadvance=6 page=0\n"
            "char id=66 x=9 y=2 width=6 height=10 xoffset=1 yoffset=1 xadvance=8 page=0\n"
            f"char id=67 x=17 y=2 width=4 height=10 xoffset=0 yoffset=2 xadvance=5 page=0{end}")


@pytest.fixture(scope="module")
def image_font(conformance):
    path = conformance.workdir / "image_font.png"
    write_png(path, 24, 16, image_font_pixel)
    path.with_suffix(".fnt").write_text(bmfont_text())
    return path


# ---- the same pixels as raylib

def test_default_font(conformance):
    conformance.check(
        c_draw="""
            ClearBackground(RAYWHITE);
            DrawText("Hello, pelkin! 10", 10, 10, 10, BLACK);
            DrawText("Size 20 Wg", 10, 30, 20, (Color){200, 30, 40, 255});
            DrawText("Size 35 alpha", 10, 60, 35, (Color){20, 90, 200, 160});
            DrawText("below 10", 10, 110, 4, DARKGRAY);
            SetTextLineSpacing(9);
            DrawText("two\\nlines\\nhere", 200, 120, 20, (Color){0, 120, 0, 200});
            SetTextLineSpacing(2);
            DrawText("a\\nb", 150, 120, 10, MAROON);
            DrawText("caf\\xc3\\xa9 \\xc3\\xbc", 10, 150, 20, BLUE);
        """,
        py_draw="""
            window.clear(rl.RAYWHITE)
            rl.draw_text("Hello, pelkin! 10", 10, 10, 10, rl.BLACK)
            rl.draw_text("Size 20 Wg", 10, 30, 20, (200, 30, 40))
            rl.draw_text("Size 35 alpha", 10, 60, 35, rl.Color(20, 90, 200, 160))
            rl.draw_text("below 10", 10, 110, 4, rl.DARKGRAY)
            rl.set_text_line_spacing(9)
            rl.draw_text("two\\nlines\\nhere", 200, 120, 20, [0, 120, 0, 200])
            rl.set_text_line_spacing(2)
            rl.draw_text("a\\nb", 150, 120, 10, rl.MAROON)
            rl.draw_text("café ü", 10, 150, 20, rl.BLUE)
        """,
    )


def test_ttf_fonts_at_two_sizes(conformance):
    conformance.check(
        c_setup=f"""
            Font small = LoadFontEx({FONT_C}, 16, NULL, 0);
            int wanted[] = {{'a', 'b', 'c', 0xe9, 'H', 'i', ' ', '?'}};
            Font big = LoadFontEx({FONT_C}, 40, wanted, 8);
        """,
        c_draw="""
            ClearBackground(RAYWHITE);
            DrawTextEx(small, "Spacing 3, \\xc3\\xa9 \\xc3\\xbc", (Vector2){8.5f, 10}, 16, 3, BLACK);
            DrawTextEx(big, "Hi abc\\xc3\\xa9", (Vector2){10, 40}, 40, 1, (Color){180, 0, 0, 255});
            DrawTextEx(big, "scaled xyz", (Vector2){10, 90}, 24.5f, 0, BLUE);
            DrawTextPro(small, "rotated", (Vector2){200, 120}, (Vector2){20, 8}, 33.0f, 20, 2, (Color){0, 100, 0, 180});
            DrawTextPro(big, "Hi", (Vector2){60, 200}, (Vector2){0, 0}, -90.0f, 30, 1, PURPLE);
            DrawTextCodepoint(big, 0xe9, (Vector2){250, 10}, 40, MAROON);
            DrawTextCodepoint(small, 'Q', (Vector2){290, 10}, 25.5f, DARKGREEN);
            int run[] = {'c', 'a', 'b', '\\n', 'H', 0xe9};
            DrawTextCodepoints(big, run, 6, (Vector2){150, 150}, 30, 2, (Color){128, 0, 128, 128});
            DrawTextEx(small, "line one\\nline two", (Vector2){10, 180}, 16, 1, DARKGRAY);
        """,
        py_setup="""
            small = rl.Font.load_ex(PIXEL, 16)
            big = rl.Font.load_ex(str(PIXEL), 40, "abcéHi ?")
        """.replace("PIXEL", repr(str(PIXEL))),
        py_draw="""
            window.clear(rl.RAYWHITE)
            rl.draw_text_ex(small, "Spacing 3, é ü", (8.5, 10), 16, 3, rl.BLACK)
            rl.draw_text_ex(big, "Hi abcé", rl.Vector2(10, 40), 40, 1, (180, 0, 0))
            rl.draw_text_ex(big, "scaled xyz", (10, 90), 24.5, 0, rl.BLUE)
            rl.draw_text_pro(small, "rotated", (200, 120), (20, 8), 33.0, 20, 2, (0, 100, 0, 180))
            rl.draw_text_pro(big, "Hi", (60, 200), (0, 0), -90, 30, 1, rl.PURPLE)
            rl.draw_text_codepoint(big, 0xe9, (250, 10), 40, rl.MAROON)
            rl.draw_text_codepoint(small, "Q", (290, 10), 25.5, rl.DARKGREEN)
            rl.draw_text_codepoints(big, [ord("c"), ord("a"), ord("b"), 10, ord("H"), 0xe9], (150, 150), 30, 2,
                                    (128, 0, 128, 128))
            rl.draw_text_ex(small, "line one\\nline two", (10, 180), 16, 1, rl.DARKGRAY)
        """,
    )


def test_font_load_memory_default_and_atlas(conformance):
    conformance.check(
        c_setup=f"""
            Font f32 = LoadFont({FONT_C});
            int size = 0;
            unsigned char *data = LoadFileData({FONT_C}, &size);
            Font mem = LoadFontFromMemory(".ttf", data, size, 24, NULL, 0);
            UnloadFileData(data);
            int latin[] = {{'L', 'a', 't', 'i', 'n', 0xe0, 0xe9, 0xf1, 0xdf}};
            Font cps = LoadFontFromMemory(".TTF", LoadFileData({FONT_C}, &size), size, 18, latin, 9);
        """,
        c_draw="""
            ClearBackground(RAYWHITE);
            DrawTexture(f32.texture, 0, 120, WHITE);
            DrawTextEx(f32, "LoadFont 32", (Vector2){5, 5}, 32, 2, BLACK);
            DrawTextEx(mem, "memory 24", (Vector2){5, 50}, 24, 1, RED);
            DrawTextEx(GetFontDefault(), "default ex", (Vector2){5, 90}, 20, 2, BLUE);
            DrawTextCodepoints(cps, latin, 9, (Vector2){160, 50}, 18, 1, DARKBLUE);
        """,
        py_setup=f"""
            f32 = rl.Font.load({str(PIXEL)!r})
            data = open({str(PIXEL)!r}, "rb").read()
            mem = rl.Font.load_from_memory(".ttf", data, 24)
            cps = rl.Font.load_from_memory(".TTF", bytearray(data), 18, "Latinàéñß")
            default = rl.Font.default()
        """,
        py_draw="""
            window.clear(rl.RAYWHITE)
            window.draw_texture(f32.texture, 0, 120)
            rl.draw_text_ex(f32, "LoadFont 32", (5, 5), 32, 2, rl.BLACK)
            rl.draw_text_ex(mem, "memory 24", (5, 50), 24, 1, rl.RED)
            rl.draw_text_ex(default, "default ex", (5, 90), 20, 2, rl.BLUE)
            rl.draw_text_codepoints(cps, "Latinàéñß", (160, 50), 18, 1, rl.DARKBLUE)
        """,
    )


def test_image_fonts(conformance, image_font):
    conformance.check(
        c_setup=f"""
            Image image = LoadImage("{image_font}");
            Font keyed = LoadFontFromImage(image, MAGENTA, 'A');
            UnloadImage(image);
            Font loaded = LoadFont("{image_font}");
            Font bm = LoadFont("{image_font.with_suffix('.fnt')}");
        """,
        c_draw="""
            ClearBackground(DARKGRAY);
            DrawTextEx(keyed, "ABCCBA", (Vector2){10, 10}, 20, 2, WHITE);
            DrawTextEx(keyed, "CAB", (Vector2){10, 60}, 40, 0, (Color){255, 200, 0, 200});
            DrawTextEx(loaded, "! \\"!", (Vector2){10, 150}, 30, 1, WHITE);
            DrawTextEx(bm, "CABBA", (Vector2){150, 150}, 20, 1, (Color){0, 255, 128, 255});
        """,
        py_setup=f"""
            keyed = rl.Font.load_from_image(rl.Image.load({str(image_font)!r}), rl.MAGENTA, ord("A"))
            loaded = rl.Font.load(pathlib.Path({str(image_font)!r}))
            bm = rl.Font.load({str(image_font.with_suffix('.fnt'))!r})
            assert bm.valid and bm.glyph_count == 3
        """,
        py_draw="""
            window.clear(rl.DARKGRAY)
            rl.draw_text_ex(keyed, "ABCCBA", (10, 10), 20, 2, rl.WHITE)
            rl.draw_text_ex(keyed, "CAB", (10, 60), 40, 0, (255, 200, 0, 200))
            rl.draw_text_ex(loaded, '! "!', (10, 150), 30, 1, rl.WHITE)
            rl.draw_text_ex(bm, "CABBA", (150, 150), 20, 1, (0, 255, 128))
        """,
    )


def test_text_rendered_into_images(conformance, image_font):
    # ImageTextEx scales with bilinear filtering for loaded fonts and nearest neighbour for
    # the default one; ImageDrawTextEx blends the result over the image.
    conformance.check(
        c_setup=f"""
            Font ttf = LoadFontEx({FONT_C}, 20, NULL, 0);
            Image image = LoadImage("{image_font}");
            Font keyed = LoadFontFromImage(image, MAGENTA, 'A');
            UnloadImage(image);
            Image a = ImageTextEx(ttf, "Image \\xc3\\xa9 text", 20, 2, (Color){{200, 0, 0, 255}});
            Image b = ImageTextEx(ttf, "scaled\\nlines", 31.5f, 1, DARKBLUE);
            Image c = ImageTextEx(GetFontDefault(), "default x3", 30, 3, BLACK);
            Image canvas = GenImageGradientLinear(200, 90, 45, GOLD, (Color){{0, 80, 40, 255}});
            ImageDrawTextEx(&canvas, ttf, "drawn in", (Vector2){{4.5f, 3}}, 24, 1, (Color){{255, 255, 255, 180}});
            ImageDrawTextEx(&canvas, keyed, "CABBA", (Vector2){{-6, 40}}, 30, 2, WHITE);
            ImageDrawTextEx(&canvas, GetFontDefault(), "edge", (Vector2){{170, 70}}, 20, 1, MAROON);
            Texture ta = LoadTextureFromImage(a), tb = LoadTextureFromImage(b);
            Texture tc = LoadTextureFromImage(c), td = LoadTextureFromImage(canvas);
        """,
        c_draw="""
            ClearBackground(RAYWHITE);
            DrawTexture(ta, 5, 5, WHITE); DrawTexture(tb, 5, 40, WHITE);
            DrawTexture(tc, 5, 130, WHITE); DrawTexture(td, 180, 100, WHITE);
        """,
        py_setup=f"""
            ttf = rl.Font.load_ex({str(PIXEL)!r}, 20)
            keyed = rl.Font.load_from_image(rl.Image.load({str(image_font)!r}), rl.MAGENTA, ord("A"))
            a = rl.Image.text_ex(ttf, "Image é text", 20, 2, (200, 0, 0))
            b = rl.Image.text_ex(ttf, "scaled\\nlines", 31.5, 1, rl.DARKBLUE)
            c = rl.Image.text_ex(rl.Font.default(), "default x3", 30, 3, rl.BLACK)
            canvas = rl.Image.gen_gradient_linear(200, 90, 45, rl.GOLD, (0, 80, 40))
            canvas.draw_text_ex(ttf, "drawn in", (4.5, 3), 24, 1, (255, 255, 255, 180))
            canvas.draw_text_ex(keyed, "CABBA", rl.Vector2(-6, 40), 30, 2, rl.WHITE)
            canvas.draw_text_ex(rl.Font.default(), "edge", (170, 70), 20, 1, rl.MAROON)
            ta, tb, tc, td = (rl.Texture.load_from_image(i) for i in (a, b, c, canvas))
        """,
        py_draw="""
            window.clear(rl.RAYWHITE)
            window.draw_texture(ta, 5, 5); window.draw_texture(tb, 5, 40)
            window.draw_texture(tc, 5, 130); window.draw_texture(td, 180, 100)
        """,
    )


def test_font_data_and_atlases(conformance):
    # Glyphs rasterised in each font type, packed both ways; the glyph metrics and the
    # atlas rectangles are drawn as bars so that every number shows in the pixels.
    conformance.check(
        c_setup=f"""
            int size = 0;
            unsigned char *data = LoadFileData({FONT_C}, &size);
            int wanted[] = {{'H', 'i', 0xe9, 'x', ' ', 'g'}};
            int counts[3];
            GlyphInfo *sets[3] = {{
                LoadFontData(data, size, 16, NULL, 0, FONT_DEFAULT, &counts[0]),
                LoadFontData(data, size, 24, NULL, 40, FONT_SDF, &counts[1]),
                LoadFontData(data, size, 30, wanted, 6, FONT_BITMAP, &counts[2]),
            }};
            int paddings[3] = {{2, 4, 0}}, methods[3] = {{0, 1, 0}}, sizes[3] = {{16, 24, 30}};
            Rectangle *recs[3];
            Texture atlases[3];
            for (int s = 0; s < 3; s++) {{
                Image atlas = GenImageFontAtlas(sets[s], &recs[s], counts[s], sizes[s], paddings[s], methods[s]);
                atlases[s] = LoadTextureFromImage(atlas);
                UnloadImage(atlas);
            }}
        """,
        c_draw="""
            ClearBackground(DARKBLUE);
            for (int s = 0; s < 3; s++) {
                DrawTexture(atlases[s], 130*s, 0, WHITE);
                for (int i = 0; i < counts[s]; i++) {
                    GlyphInfo g = sets[s][i];
                    DrawRectangleLinesEx((Rectangle){ 130*s + recs[s][i].x, recs[s][i].y, recs[s][i].width,
                                         recs[s][i].height }, 1, (Color){ 255, 0, 0, 90 });
                    DrawRectangle(130*s + 2*i, 260 + g.offsetY, 2, g.advanceX + g.offsetX + 2, (Color){ g.value % 256, 200, 0, 255 });
                    DrawTexture(LoadTextureFromImage(g.image), 130*s + 20*(i % 6), 300 + 20*(i / 6) % 200, WHITE);
                }
            }
        """,
        py_setup=f"""
            data = open({str(PIXEL)!r}, "rb").read()
            sets = [rl.Font.load_data(data, 16), rl.Font.load_data(memoryview(data), 24, list(range(32, 72)), 2),
                    rl.Font.load_data(bytearray(data), 30, "Hiéx g", font_type=1)]
            counts = [len(s) for s in sets]
            made = [rl.gen_image_font_atlas(s, size, padding, method)
                    for s, size, padding, method in zip(sets, (16, 24, 30), (2, 4, 0), (0, 1, 0))]
            atlases = [rl.Texture.load_from_image(image) for image, _ in made]
            recs = [r for _, r in made]
            glyph_textures = [[rl.Texture.load_from_image(g.image) if g.image.valid else None for g in s] for s in sets]
        """,
        py_draw="""
            window.clear(rl.DARKBLUE)
            for s in range(3):
                window.draw_texture(atlases[s], 130 * s, 0)
                for i, g in enumerate(sets[s]):
                    r = recs[s][i]
                    rl.draw_rectangle_lines_ex((130 * s + r.x, r.y, r.width, r.height), 1, (255, 0, 0, 90))
                    rl.draw_rectangle(130 * s + 2 * i, 260 + g.offset_y, 2, g.advance_x + g.offset_x + 2,
                                      (g.value % 256, 200, 0, 255))
                    if glyph_textures[s][i] is not None:
                        window.draw_texture(glyph_textures[s][i], 130 * s + 20 * (i % 6), 300 + 20 * (i // 6) % 200)
        """,
    )


# ---- measures and glyphs against raylib's own C results

class _Texture(ctypes.Structure):
    _fields_ = [("id", ctypes.c_uint), ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("mipmaps", ctypes.c_int), ("format", ctypes.c_int)]


class _Font(ctypes.Structure):
    _fields_ = [("baseSize", ctypes.c_int), ("glyphCount", ctypes.c_int), ("glyphPadding", ctypes.c_int),
                ("texture", _Texture), ("recs", ctypes.c_void_p), ("glyphs", ctypes.c_void_p)]


@pytest.fixture(scope="module")
def c_fonts(window):
    from support._raylib_c import Rectangle, Vector2, function
    c = type("C", (), {})()
    c.load_ex = function("LoadFontEx", _Font, ctypes.c_char_p, ctypes.c_int, ctypes.POINTER(ctypes.c_int),
                         ctypes.c_int)
    c.unload = function("UnloadFont", None, _Font)
    c.default = function("GetFontDefault", _Font)
    c.measure_text = function("MeasureText", ctypes.c_int, ctypes.c_char_p, ctypes.c_int)
    c.measure_ex = function("MeasureTextEx", Vector2, _Font, ctypes.c_char_p, ctypes.c_float, ctypes.c_float)
    c.measure_cps = function("MeasureTextCodepoints", Vector2, _Font, ctypes.POINTER(ctypes.c_int), ctypes.c_int,
                             ctypes.c_float, ctypes.c_float)
    c.glyph_index = function("GetGlyphIndex", ctypes.c_int, _Font, ctypes.c_int)
    c.atlas_rec = function("GetGlyphAtlasRec", Rectangle, _Font, ctypes.c_int)
    c.line_spacing = function("SetTextLineSpacing", None, ctypes.c_int)
    c.fonts = {size: c.load_ex(str(PIXEL).encode(), size, None, 0) for size in (12, 33)}
    yield c
    for font in c.fonts.values():
        c.unload(font)


TEXTS = ["", "a", "Hello, pelkin!", "two\nlines, the second longer", "café ü ß", "tab\tand ?\x7f",
         "\n\n", "中文 missing glyphs"]


@pytest.mark.parametrize("text", TEXTS)
@pytest.mark.parametrize("size", [1, 10, 17, 64, 10**7])
def test_measure_text_is_raylibs(c_fonts, text, size):
    assert rl.measure_text(text, size) == c_fonts.measure_text(text.encode(), size)


@pytest.mark.parametrize("text, size", [("abc" * 1000, 2**31 - 1), ("Hello", 2**30), ("W" * 10**6, 10**4)])
def test_measure_text_wider_than_an_int_overflows(window, text, size):
    # raylib casts the float width to int: -2147483648.
    with pytest.raises(OverflowError, match="pixels wide, more than an int holds"):
        rl.measure_text(text, size)


@pytest.mark.parametrize("text", TEXTS)
@pytest.mark.parametrize("base, size, spacing", [(12, 12, 0), (12, 30.5, 2), (33, 20, -1.5), (33, 33, 4)])
def test_measure_text_ex_is_raylibs(c_fonts, text, base, size, spacing):
    font = Font.load_ex(PIXEL, base)
    assert font.valid and font.base_size == base
    c_font = c_fonts.fonts[base]
    expected = c_fonts.measure_ex(c_font, text.encode(), size, spacing)
    assert rl.measure_text_ex(font, text, size, spacing) == rl.Vector2(expected.x, expected.y)
    codepoints = [ord(ch) for ch in text]
    array = (ctypes.c_int * max(1, len(codepoints)))(*codepoints)
    expected = c_fonts.measure_cps(c_font, array, len(codepoints), size, spacing)
    assert rl.measure_text_codepoints(font, codepoints, size, spacing) == rl.Vector2(expected.x, expected.y)
    assert rl.measure_text_codepoints(font, text, size, spacing) == rl.Vector2(expected.x, expected.y)


def test_line_spacing_counts_in_measures(c_fonts):
    font = Font.load_ex(PIXEL, 12)
    try:
        rl.set_text_line_spacing(15)
        expected = c_fonts.measure_ex(c_fonts.fonts[12], b"a\nb\nc", 12, 1)
        assert rl.measure_text_ex(font, "a\nb\nc", 12, 1) == rl.Vector2(expected.x, expected.y) == rl.Vector2(expected.x, 12 + 2 * 27)
    finally:
        rl.set_text_line_spacing(2)


@pytest.mark.parametrize("codepoint", [ord("A"), ord("?"), 0xe9, 0x4e2d, -1, 0])
def test_glyph_lookups_are_raylibs(c_fonts, codepoint):
    font = Font.load_ex(PIXEL, 33)
    c_font = c_fonts.fonts[33]
    assert font.get_glyph_index(codepoint) == c_fonts.glyph_index(c_font, codepoint)
    rec = c_fonts.atlas_rec(c_font, codepoint)
    assert font.get_glyph_atlas_rec(codepoint) == rl.Rectangle(rec.x, rec.y, rec.width, rec.height)
    info = font.get_glyph_info(codepoint)
    assert isinstance(info, GlyphInfo)
    assert info.value == (codepoint if codepoint in (ord("A"), ord("?")) else ord("?"))
    assert info.image.valid and info.image.height > 0
    assert info == tuple(info) and info[:4] == (info.value, info.offset_x, info.offset_y, info.advance_x)


@pytest.mark.parametrize("as_str", ["A", "?", "\u00e9", "\u4e2d"])
def test_glyph_lookups_take_a_one_character_str(window, as_str):
    font = Font.load_ex(PIXEL, 33)
    code = ord(as_str)
    assert font.get_glyph_index(as_str) == font.get_glyph_index(code)
    assert font.get_glyph_atlas_rec(as_str) == font.get_glyph_atlas_rec(code)
    assert font.get_glyph_info(as_str)[:4] == font.get_glyph_info(code)[:4]


@pytest.mark.parametrize("bad, error, message", [
    ("", ValueError, "one character, not of 0"), ("AB", ValueError, "one character, not of 2"),
    (1.5, TypeError, "int or a str of one character"), (None, TypeError, "int or a str"),
    (b"A", TypeError, "int or a str"),
])
def test_codepoint_arguments_errors(window, bad, error, message):
    font = Font.load_ex(PIXEL, 12)
    calls = [font.get_glyph_index, font.get_glyph_info, font.get_glyph_atlas_rec,
             lambda c: rl.draw_text_codepoint(font, c, (0, 0), 10, rl.BLACK)]
    for call in calls:
        with pytest.raises(error, match="codepoint.*" + message):
            call(bad)


@pytest.mark.parametrize("args, glyphs", [
    ((None, 250), "c"), ((None, 0), 95), ((None, 10), 10), (("abcdef", 3), 3), ((None, None), 95),
    ((range(32, 40), 8), 8),
])
def test_load_ex_takes_raylibs_codepoint_count(c_fonts, args, glyphs):
    # LoadFontEx(path, 32, NULL, 250) and friends, compared with raylib's own answer.
    font = Font.load_ex(PIXEL, 32, *args)
    same = rl.Font.load_from_memory(".ttf", PIXEL.read_bytes(), 32, *args)
    if glyphs == "c":
        c_font = c_fonts.load_ex(str(PIXEL).encode(), 32, None, args[1])
        glyphs = c_font.glyphCount
        c_fonts.unload(c_font)
    assert font.glyph_count == same.glyph_count == glyphs
    assert [g.value for g in font.glyphs][:3] == ([32, 33, 34] if args[0] is None else [ord(c) if isinstance(c, str) else c for c in list(args[0])[:3]])


@pytest.mark.parametrize("args, message", [
    ((None, -1), "codepoint_count must be between 0 and 16777216, not -1"),
    (("abc", 4), "codepoint_count (4) is more than the 3 codepoints given"),
    ((None, 2**24 + 1), "codepoint_count must be between 0"),
])
def test_load_ex_codepoint_count_errors(window, args, message):
    for load in (lambda: Font.load_ex(PIXEL, 32, *args), lambda: Font.load_from_memory(".ttf", PIXEL.read_bytes(), 32, *args)):
        with pytest.raises(ValueError, match=re.escape(message)):
            load()


def test_glyphs_and_recs_are_read_only_tuples_of_the_font(window):
    font = Font.load_ex(PIXEL, 20, "abc")
    glyphs, recs = font.glyphs, font.recs
    assert isinstance(glyphs, tuple) and isinstance(recs, tuple) and len(glyphs) == len(recs) == 3
    assert [g.value for g in glyphs] == [97, 98, 99]
    assert all(isinstance(g, GlyphInfo) and g.image.valid for g in glyphs)
    assert list(recs) == [font.get_glyph_atlas_rec(c) for c in "abc"]
    for name in ("glyphs", "recs"):
        with pytest.raises(AttributeError):
            setattr(font, name, ())
    font.unload()
    assert font.glyphs == () and font.recs == () and glyphs[0].image.valid  # the images were copies
    assert Font().glyphs == ()


def test_default_font_and_properties(window):
    default = Font.default()
    assert default.valid and default.base_size == 10 and default.glyph_count == 224
    assert default.get_glyph_info(ord("A")).value == ord("A")
    font = Font.load_ex(PIXEL, 20, [ord("a"), ord("b")])
    assert (font.valid, font.base_size, font.glyph_count, font.glyph_padding) == (True, 20, 2, 4)
    loaded = Font.load(PIXEL)
    assert (loaded.base_size, loaded.glyph_count) == (32, 95)
    assert loaded.texture.filter == rl.TextureFilter.Point


def test_atlas_is_the_fonts_texture(window):
    font = Font.load_ex(PIXEL, 20)
    atlas = font.texture
    assert atlas is font.texture and atlas.font is font
    assert isinstance(atlas, rl.Texture) and isinstance(atlas, FontAtlas)
    assert atlas.valid and atlas.id > 0 and atlas.width >= 64
    with pytest.raises(TypeError, match="released with its font"):
        atlas.unload()
    with pytest.raises(TypeError):
        FontAtlas()
    del font
    assert atlas.valid  # the view keeps its font alive
    atlas.font.unload()
    assert not atlas.valid and atlas.id == 0


@pytest.mark.parametrize("codepoints, count", [
    (None, 95), ("abc", 3), ([97, 98, 99, 97], 4), ((0xe9,), 1), (range(32, 127), 95), ("a\u4e2d", 1),
])
def test_codepoint_sets(window, codepoints, count):
    assert Font.load_ex(PIXEL, 16, codepoints).glyph_count == count


def test_export_as_code(window, tmp_path):
    target = tmp_path / "small_font.h"
    Font.load_ex(PIXEL, 12, "abc").export_as_code(target)
    source = target.read_text()
    assert "fontRecs_SmallFont" in source and "fontGlyphs_SmallFont" in source
    with pytest.raises(ValueError, match="holds no glyphs"):
        Font().export_as_code(tmp_path / "empty.h")
    with pytest.raises(OSError):
        Font.default().export_as_code(tmp_path)


def page_pixel(page):
    return lambda x, y: (x * 30, y * 60, 100 + page * 100, 255)


def test_a_bmfont_of_two_pages_cuts_each_glyph_from_its_page(run_python, tmp_path):
    # raylib stacks the pages into one atlas; it once drew the second from freed memory.
    for page in (0, 1):
        write_png(tmp_path / f"page{page}.png", 8, 4, page_pixel(page))
    (tmp_path / "two.fnt").write_text(
        'info face="two" size=4\ncommon lineHeight=4 base=3 scaleW=8 scaleH=4 pages=2\n'
        'page id=0 file="page0.png"\npage id=1 file="page1.png"\nchars count=3\n'
        "char id=65 x=0 y=0 width=8 height=4 xoffset=0 yoffset=0 xadvance=9 page=0\n"
        "char id=66 x=0 y=0 width=8 height=4 xoffset=0 yoffset=0 xadvance=9 page=1\n"
        "char id=67 x=2 y=1 width=4 height=2 xoffset=0 yoffset=0 xadvance=5 page=1\n")
    out = run_python(f"""
        import pelkin as rl
        from pelkin.font.font import Font
        rl.window.init(64, 64, "two pages")
        font = Font.load({str(tmp_path / "two.fnt")!r})
        print("atlas", font.valid, font.texture.width, font.texture.height, tuple(font.get_glyph_atlas_rec(66)))
        for char in "ABC":
            image = font.get_glyph_info(ord(char)).image
            print(char, [tuple(image.get_pixel(x, y)) for y in range(image.height) for x in range(image.width)])
        rl.window.close()
    """)
    lines = out.stdout.splitlines()
    assert "atlas True 8 8 (0.0, 4.0, 8.0, 4.0)" in lines
    for char, page, (left, top, width, height) in [("A", 0, (0, 0, 8, 4)), ("B", 1, (0, 0, 8, 4)),
                                                   ("C", 1, (2, 1, 4, 2))]:
        pixels = [page_pixel(page)(x, y) for y in range(top, top + height) for x in range(left, left + width)]
        assert f"{char} {pixels}" in lines


def test_construction():
    with pytest.raises(TypeError, match=r"Font\(\) takes no arguments: use Font.load\(path\)"):
        Font("a.ttf")
    empty = Font()
    assert not empty.valid and empty.glyph_count == 0
    with pytest.raises(TypeError):
        class Sub(Font):
            pass


# ---- bad input

@pytest.mark.parametrize("call", [
    lambda t: rl.draw_text(t, 0, 0, 10, rl.BLACK),
    lambda t: rl.draw_text_ex(Font.default(), t, (0, 0), 10, 1, rl.BLACK),
    lambda t: rl.draw_text_pro(Font.default(), t, (0, 0), (0, 0), 0, 10, 1, rl.BLACK),
    lambda t: rl.measure_text(t, 10),
    lambda t: rl.measure_text_ex(Font.default(), t, 10, 1),
], ids=["draw_text", "draw_text_ex", "draw_text_pro", "measure_text", "measure_text_ex"])
@pytest.mark.parametrize("text, error", [
    ("before\0after", "embedded null character"),
    ("lone \ud800 surrogate", "surrogates not allowed"),
    ("\udfff", "surrogates not allowed"),
])
def test_text_raylib_cannot_take(window, call, text, error):
    with pytest.raises(ValueError, match=error):
        call(text)


@pytest.mark.parametrize("args, error", [
    ((0,), "font_size must be between 1 and 1024, not 0"),
    ((-5,), "font_size must be between 1 and 1024"),
    ((1025,), "font_size must be between 1 and 1024"),
    ((2**31,), "OverflowError"),
    ((900,), "an atlas of 95 glyphs at font_size 900 would be too large"),
    ((64, list(range(32, 32 + 20000))), "an atlas of 20000 glyphs"),
    ((8, "a" * (2**24 + 1)), "at most 16777216 codepoints"),
    ((8, [1.5]), "must be int, not float"),
    ((8, b"abc"), "must be str or a sequence of ints, not bytes"),
    ((8, [2**40]), "OverflowError"),
])
def test_font_sizes_and_codepoints_are_bounded(window, args, error):
    with pytest.raises((ValueError, TypeError, OverflowError)) as raised:
        Font.load_ex(PIXEL, *args)
    assert error in f"{raised.type.__name__}: {raised.value}"
    with pytest.raises((ValueError, TypeError, OverflowError)):
        Font.load_from_memory(".ttf", PIXEL.read_bytes(), *args)


class _frame:
    def __enter__(self):
        rl.window.begin_drawing()

    def __exit__(self, *exc):
        rl.window.end_drawing()


def test_codepoint_runs_of_any_length(window):
    font = Font.load_ex(PIXEL, 10, range(32, 32 + 30000))
    assert font.valid and font.glyph_count == 224
    assert not Font.load_ex(PIXEL, 10, []).valid
    assert rl.measure_text_codepoints(font, [], 10, 1) == rl.Vector2(0, 0)
    with _frame():
        rl.draw_text_codepoints(font, [], (0, 0), 10, 1, rl.BLACK)
        rl.draw_text_codepoints(font, "x" * 200000, (0, 0), 10, 1, rl.BLACK)
        rl.draw_text_ex(font, "y" * 200000, (0, 0), 10, 1, rl.BLACK)
        rl.draw_text_codepoint(font, -7, (0, 0), 10, rl.BLACK)
        rl.draw_text_ex(font, "huge", (0, 0), 1e30, 1e30, rl.BLACK)
        rl.draw_text_pro(font, "nan", (0, 0), (0, 0), float("nan"), float("nan"), 0, rl.BLACK)


@pytest.mark.parametrize("load", [
    "Font.load(DIR / 'missing.ttf')",
    "Font.load(DIR)",
    "Font.load(FIFO)",
    "Font.load(DIR / 'junk.ttf')",
    "Font.load(DIR / 'junk.otf')",
    "Font.load(DIR / 'junk.fnt')",
    "Font.load(DIR / 'outside.fnt')",
    "Font.load(DIR / 'no_pages.fnt')",
    "Font.load(DIR / 'no_newline.fnt')",
    "Font.load(DIR / 'missing_page.fnt')",
    "Font.load(DIR / 'fifo_page.fnt')",
    "Font.load(DIR / 'junk.png')",
    "Font.load(DIR / 'all_key.png')",
    "Font.load(DIR / 'many_glyphs.png')",
    "Font.load(DIR / 'key_to_the_end.png')",
    "Font.load_ex(DIR / 'junk.ttf', 20)",
    "Font.load_ex(DIR / 'cut.ttf', 20)",
    "Font.load_ex(DIR / 'junk.png', 20)",
    "Font.load_ex(PIXEL, 20, [0x4e2d, 0x4e2e])",
    "Font.load_from_memory('.ttf', JUNK, 20)",
    "Font.load_from_memory('.otf', JUNK, 20, 'abc')",
    "Font.load_from_memory('.ttf', PIXEL.read_bytes()[:3000], 20)",
    "Font.load_from_memory('.ttf', b'', 20)",
    "Font.load_from_memory('.bdf', JUNK, 20)",
    "Font.load_from_memory('.png', PIXEL.read_bytes(), 20)",
    "Font.load_from_memory('ttf', PIXEL.read_bytes(), 20)",
    "Font.load_from_image(Image(), rl.MAGENTA, 32)",
    "Font.load_from_image(Image.load(str(DIR / 'all_key.png')), rl.MAGENTA, 32)",
    "Font.load_from_image(Image.load(str(DIR / 'many_glyphs.png')), rl.MAGENTA, 32)",
    "Font.load_from_image(Image.load(str(DIR / 'key_to_the_end.png')), rl.MAGENTA, 32)",
    "Font.load_from_image(Image.gen_color(1, 1, rl.RED), rl.RED, 32)",
])
def test_files_and_buffers_that_are_no_font(run_python, tmp_path, load):
    junk = os.urandom(4096)
    for name in ("junk.ttf", "junk.otf", "junk.fnt", "junk.png"):
        (tmp_path / name).write_bytes(junk)
    (tmp_path / "cut.ttf").write_bytes(PIXEL.read_bytes()[:2000])
    os.mkfifo(tmp_path / "fifo.ttf")
    write_png(tmp_path / "all_key.png", 8, 8, lambda x, y: KEY)
    # 300 one-pixel glyphs, more than raylib's arrays hold.
    write_png(tmp_path / "many_glyphs.png", 603, 4, lambda x, y: KEY if y != 1 or x % 2 == 0 else (0, 0, 0, 255))
    # Key colour on every row but the last: raylib's scan runs off the end of the pixels.
    write_png(tmp_path / "key_to_the_end.png", 6, 6, lambda x, y: KEY if y < 5 else (9, 9, 9, 255))
    write_png(tmp_path / "page.png", 24, 16, image_font_pixel)
    for name, text in [("outside", bmfont_text("page.png", first_x=20)), ("no_pages", bmfont_text("page.png", pages=0)),
                       ("no_newline", bmfont_text("page.png", end="")), ("missing_page", bmfont_text("none.png")),
                       ("fifo_page", bmfont_text("fifo.ttf"))]:
        (tmp_path / f"{name}.fnt").write_text(text)
    out = run_python(f"""
        import os, pathlib
        import pelkin as rl
        from pelkin.font.font import Font
        from pelkin.image.image import Image
        DIR = pathlib.Path({str(tmp_path)!r})
        FIFO = DIR / 'fifo.ttf'
        PIXEL = pathlib.Path({str(PIXEL)!r})
        JUNK = DIR.joinpath('junk.ttf').read_bytes()
        rl.window.init(64, 64, "no font")
        font = {load}
        rl.window.begin_drawing()
        rl.draw_text_ex(font, "drawn with nothing", (0, 0), 20, 1, rl.BLACK)
        rl.window.end_drawing()
        print("result:", font.valid, rl.measure_text_ex(font, "abc", 20, 1))
        font.unload()
        rl.window.close()
    """, timeout=60)
    assert "result: False Vector2(0.0, 0.0)" in out.stdout.splitlines()


# ---- OpenType fonts with CFF outlines

OTF_TEXT = "Ag?\u00e9\u4e2d"


@pytest.mark.parametrize("cid", [False, True], ids=["cff", "cid-keyed"])
def test_opentype_cff_fonts_draw_every_outline(window, cid):
    # The glyphs use every outline operator and local and global subroutines.
    data = otf_font(cid)
    glyphs = Font.load_data(data, 32, OTF_TEXT)
    assert [g.value for g in glyphs] == [ord(ch) for ch in OTF_TEXT]
    for glyph in glyphs:
        image = glyph.image
        assert glyph.advance_x == 19 and 8 < image.width < 32 and 8 < image.height < 32
        assert any(image.get_pixel(x, y).a for x in range(image.width) for y in range(image.height))
    font = Font.load_from_memory(".otf", data, 32, OTF_TEXT)
    assert font.valid and font.glyph_count == 5
    assert rl.measure_text_ex(font, "Ag", 32, 0) == rl.Vector2(38, 32)


FAR = 0x0FF00000


def _far_glyphs():
    # The glyphs' INDEX: offsets of four bytes, all but the first far past the table.
    offsets = [1] + [FAR + i for i in range(len(OTF_GLYPHS))]
    return struct.pack(">HB", len(OTF_GLYPHS), 4) + b"".join(struct.pack(">I", o) for o in offsets) + ENDCHAR


def _subroutine_tree():
    # Subroutine n calls subroutine n + 1 a hundred times, ten deep: 100**9 calls.
    subrs = [_charstring(*[n + 1 - 107, CALLSUBR] * 100, RETURN) for n in range(9)] + [RETURN]
    return otf_font(glyphs=OTF_GLYPHS[:2] + [_charstring(-107, CALLSUBR, ENDCHAR)] * 5, local_subrs=subrs)


def _far_outline():
    # Lines out to (2048016, 2048016) units: at 32 pixels to 1000 units a bitmap of 65537
    # pixels a side, whose byte count wraps to 131073 in an int.
    steps = [32767] * 124 + [16462] * 2
    lines = [item for at in range(0, len(steps), 42) for item in steps[at:at + 42] + [RLINETO]]
    glyph = _charstring(0, 0, RMOVETO, *lines, -30000, HLINETO, ENDCHAR)
    return otf_font(glyphs=OTF_GLYPHS[:2] + [glyph] * 5)


def _huge_truetype_boxes():
    # Every TrueType glyph claims a box 2048 units wide, in a font one unit high: at 32
    # pixels that is 65536 pixels wide.
    data = bytearray(PIXEL.read_bytes())
    tables = {}
    for n in range(struct.unpack_from(">H", data, 4)[0]):
        tag, _, offset, _ = struct.unpack_from(">4sIII", data, 12 + 16 * n)
        tables[tag] = offset
    count = struct.unpack_from(">H", data, tables[b"maxp"] + 4)[0]
    starts = struct.unpack_from(f">{count + 1}I", data, tables[b"loca"])
    for start, end in zip(starts, starts[1:]):
        if end > start:
            struct.pack_into(">hhhh", data, tables[b"glyf"] + start + 2, 0, -1000, 2048, 0)
    struct.pack_into(">hh", data, tables[b"hhea"] + 4, 1, 0)
    return bytes(data)


# Each crashed (or hung, for the subroutines) raylib's font loading. With them: how many
# glyphs of the two loads below still have an image. Without the Private DICT or the Font
# DICTs only the glyphs that call local subroutines ('?' and 'é') lose their outline.
HOSTILE_FONTS = {
    "charstrings-far-past-the-table": (lambda: otf_font(charstrings=FAR), 0),
    "private-dict-far-past-the-table": (lambda: otf_font(private=FAR), 5),
    "font-dicts-far-past-the-table": (lambda: otf_font(True, fdarray=FAR), 5),
    "glyphs-far-past-the-table": (lambda: otf_font(charstring_index=_far_glyphs()), 0),
    "subroutine-calls-without-end": (_subroutine_tree, 0),
    "outline-far-outside-the-em": (_far_outline, 0),
    "truetype-glyph-boxes-far-outside-the-em": (_huge_truetype_boxes, 0),
}


@pytest.mark.parametrize("make, inked", HOSTILE_FONTS.values(), ids=HOSTILE_FONTS.keys())
def test_hostile_outline_fonts_load_safely(run_python, tmp_path, make, inked):
    path = tmp_path / "hostile.otf"
    path.write_bytes(make())
    out = run_python(f"""
        import pelkin as rl
        from pelkin.font.font import Font
        path = {str(path)!r}
        data = open(path, "rb").read()
        glyphs = Font.load_data(data, 32, {OTF_TEXT!r}) + Font.load_data(data, 20, None, 2)
        rl.window.init(64, 64, "hostile font")
        fonts = [Font.load(path), Font.load_ex(path, 32, {OTF_TEXT!r}), Font.load_from_memory(".otf", data, 32)]
        rl.window.begin_drawing()
        for font in fonts:
            rl.draw_text_ex(font, {OTF_TEXT!r}, (0, 0), 32, 1, rl.BLACK)
        rl.window.end_drawing()
        print("inked:", sum(g.image.width * g.image.height > 0 for g in glyphs if g.value != 32))
        rl.window.close()
    """, timeout=60)
    assert f"inked: {inked}" in out.stdout.splitlines()


def _table_edited(table, at, fmt, *values):
    data = bytearray(otf_font())
    for n in range(struct.unpack_from(">H", data, 4)[0]):
        tag, _, offset, _ = struct.unpack_from(">4sIII", data, 12 + 16 * n)
        if tag == table:
            struct.pack_into(fmt, data, offset + at, *values)
    return bytes(data)


# Header fields stb_truetype trusts: the ascender and descender it scales by, and the
# character map's binary search steps (searchRange, entrySelector, rangeShift), with which
# it walked past the segments and took a glyph array offset from what followed them.
@pytest.mark.parametrize("table, at, fmt, values", [
    (b"hhea", 4, ">hh", (0, 0)),
    (b"hhea", 4, ">hh", (-200, 800)),
    (b"hhea", 4, ">hh", (5, 6)),
    (b"cmap", 20, ">HHH", (0xFFFE, 15, 0)),
    (b"cmap", 20, ">HHH", (8, 2, 0xFFFE)),
], ids=["no-height", "upside-down", "negative-height", "search-past-the-segments", "shift-past-the-segments"])
def test_headers_stb_truetype_would_misread_are_no_font(window, table, at, fmt, values):
    data = _table_edited(table, at, fmt, *values)
    assert Font.load_data(data, 32) == []
    assert not Font.load_from_memory(".otf", data, 32).valid


# ---- window states

def test_without_a_window(run_python):
    out = run_python(f"""
        import pelkin as rl
        from pelkin.font.font import Font
        from pelkin.image.image import Image
        for call in [lambda: rl.draw_text("x", 0, 0, 10, rl.BLACK), lambda: rl.draw_fps(0, 0),
                     lambda: rl.draw_text_ex(Font(), "x", (0, 0), 10, 1, rl.BLACK),
                     lambda: rl.draw_text_pro(Font(), "x", (0, 0), (0, 0), 0, 10, 1, rl.BLACK),
                     lambda: rl.draw_text_codepoint(Font(), 65, (0, 0), 10, rl.BLACK),
                     lambda: rl.draw_text_codepoints(Font(), "x", (0, 0), 10, 1, rl.BLACK)]:
            try:
                call()
            except RuntimeError as e:
                assert str(e) == "no window is open", e
            else:
                raise AssertionError("no RuntimeError")
        rl.set_text_line_spacing(4)
        print(rl.measure_text("abc", 10), rl.measure_text_ex(Font(), "abc", 10, 1))
        try:
            Font().get_glyph_info(65)
        except ValueError as e:
            print(e)
    """)
    assert out.stdout.splitlines() == [
        "0 Vector2(0.0, 0.0)", "the font holds no glyphs (not loaded, released, or of a closed window)"]


def test_fonts_of_a_closed_window(run_python):
    # A font of an earlier window is never released into a later one, whose GL names
    # restart: a texture of the new window may carry the old atlas's name.
    out = run_python(f"""
        import ctypes
        import pelkin as rl
        from pelkin.font.font import Font
        from pelkin.image.image import Image
        gl = ctypes.CDLL("libGL.so.1")
        gl.glIsTexture.restype = ctypes.c_ubyte
        rl.window.init(64, 64, "first")
        font = Font.load_ex({str(PIXEL)!r}, 20)
        default = Font.default()
        atlas = font.texture
        old_id = atlas.id
        measured = rl.measure_text_ex(font, "ab", 20, 0)
        rl.window.close()
        assert rl.measure_text("after the window", 10) == 0
        print(font.valid, default.valid, atlas.valid, font.glyph_count)
        print(font.get_glyph_index(ord("b")), rl.measure_text_ex(font, "ab", 20, 0) == measured)
        try:
            default.get_glyph_index(65)
        except ValueError as e:
            print("default:", e)
        rl.window.init(64, 64, "second")
        print(font.valid, default.valid, atlas.valid, rl.measure_text_ex(default, "ab", 10, 1))
        textures = [rl.Texture.load_from_image(Image.gen_color(4, 4, rl.RED)) for _ in range(3)]
        assert any(t.id == old_id for t in textures)
        rl.window.begin_drawing()
        rl.window.clear(rl.WHITE)
        rl.draw_text_ex(font, "stale", (0, 0), 20, 1, rl.BLACK)
        rl.draw_text_pro(default, "stale", (0, 0), (0, 0), 0, 20, 1, rl.BLACK)
        rl.window.draw_texture(atlas, 0, 0)
        rl.window.end_drawing()
        print(Image.from_screen().get_pixel(3, 3))
        font.unload()
        del default, atlas
        print(all(gl.glIsTexture(t.id) and t.valid for t in textures))
        fresh = Font.load_ex({str(PIXEL)!r}, 20)
        fresh_id = fresh.texture.id
        print(fresh.valid, bool(gl.glIsTexture(fresh_id)))
        fresh.unload()
        fresh.unload()
        print(fresh.valid, bool(gl.glIsTexture(fresh_id)), fresh.texture.id)
        rl.window.close()
    """)
    assert out.stdout.splitlines() == [
        "False False False 95",
        "66 True",
        "default: the font holds no glyphs (not loaded, released, or of a closed window)",
        "False False False Vector2(0.0, 0.0)",
        "Color(255, 255, 255, 255)",
        "True",
        "True True",
        "False False 0",
    ]


def test_text_into_images_in_every_state(run_python):
    # The Ex image functions read only glyph data: a loaded font works after its window
    # closed, raylib's default font does not, and nothing else reaches raylib.
    out = run_python(f"""
        import math
        import pytest
        from pelkin.image.image import Image
        canvas = Image.gen_color(40, 20, (0, 0, 0, 255))
        for font in ("not a font", None, 3):
            with pytest.raises(TypeError):
                Image.text_ex(font, "x", 10, 1, (255, 0, 0))
            with pytest.raises(TypeError):
                canvas.draw_text_ex(font, "x", (0, 0), 10, 1, (255, 0, 0))
        import pelkin as rl
        from pelkin.font.font import Font
        rl.window.init(64, 64, "text into images")
        font = Font.load_ex({str(PIXEL)!r}, 20)
        default = Font.default()
        released = Font.load_ex({str(PIXEL)!r}, 20)
        released.unload()
        bad = [(ValueError, lambda f: Image.text_ex(f, "a\\0b", 10, 1, rl.RED)),
               (UnicodeEncodeError, lambda f: Image.text_ex(f, "a\\ud800", 10, 1, rl.RED)),
               (UnicodeEncodeError, lambda f: canvas.draw_text_ex(f, "\\udfff", (0, 0), 10, 1, rl.RED))]
        for size, spacing in ((math.nan, 1), (10, math.inf), (1e6, 1), (20, 1e9), (4000, 1)):
            bad.append((ValueError, lambda f, a=size, b=spacing: Image.text_ex(f, "wide text", a, b, rl.RED)))
            bad.append((ValueError, lambda f, a=size, b=spacing: canvas.draw_text_ex(f, "wide text", (0, 0), a, b, rl.RED)))
        bad.append((ValueError, lambda f: canvas.draw_text_ex(f, "x", (1e9, 0), 10, 1, rl.RED)))
        for font_ in (font, default):
            for error, call in bad:
                with pytest.raises(error):
                    call(font_)
        for unusable in (Font(), released):
            with pytest.raises(ValueError, match="holds no glyphs"):
                Image.text_ex(unusable, "x", 10, 1, rl.RED)
            with pytest.raises(ValueError, match="holds no glyphs"):
                canvas.draw_text_ex(unusable, "x", (0, 0), 10, 1, rl.RED)
        print([(im.valid, im.width, im.height) for im in (Image.text_ex(font, "", 20, 1, rl.RED),
               Image.text_ex(font, "ab", -20, 1, rl.RED), Image.text_ex(font, "ab", 0, 1, rl.RED),
               Image.text_ex(font, "ab", 20, -100, rl.RED))])
        before = Image.text_ex(font, "ab", 40, 2, rl.RED).export_to_memory(".png")
        rl.window.close()
        assert Image.text_ex(font, "ab", 40, 2, rl.RED).export_to_memory(".png") == before
        canvas.draw_text_ex(font, "ab", (1.5, 2), 12, 1, rl.WHITE)
        assert canvas.get_alpha_border(0.5) == rl.Rectangle(0, 0, 40, 20)
        assert len(set(canvas.load_colors())) > 1
        for call in (lambda: Image.text_ex(default, "x", 10, 1, rl.RED),
                     lambda: canvas.draw_text_ex(default, "x", (0, 0), 10, 1, rl.RED)):
            with pytest.raises(ValueError, match="holds no glyphs"):
                call()
        empty = Image()
        with pytest.raises(ValueError):
            empty.draw_text_ex(font, "x", (0, 0), 10, 1, rl.RED)
        font.unload()
        with pytest.raises(ValueError, match="holds no glyphs"):
            Image.text_ex(font, "x", 10, 1, rl.RED)
        print("ok")
    """)
    assert out.stdout.splitlines() == ["[(False, 0, 0), (False, 0, 0), (False, 0, 0), (False, 0, 0)]", "ok"]


def test_font_data_and_atlases_without_a_window_and_on_bad_input(run_python):
    # CPU work only: no window is needed, and every input raylib would read past, divide
    # by or allocate without bound on is refused first.
    out = run_python(f"""
        import pytest
        import pelkin as rl
        from pelkin.font.font import Font, GlyphInfo
        from pelkin.image.image import Image
        data = open({str(PIXEL)!r}, "rb").read()
        glyphs = Font.load_data(data, 20)
        sdf = Font.load_data(data, 20, " A", font_type=2)
        print(len(glyphs), isinstance(glyphs[0], GlyphInfo), glyphs[0].value, glyphs[0].image.format,
              [(g.value, g.image.valid) for g in sdf])
        for codepoints in ("", [], [-5, 0x110005, 0]):
            assert Font.load_data(data, 20, codepoints) == []
        for junk in (b"", b"junk" * 100, data[:3000], bytes(len(data))):
            assert Font.load_data(junk, 20) == []
        for args, error in [((data, 0), ValueError), ((data, 5000), ValueError), ((data, 20, None, 3), ValueError),
                            ((data, 20, None, -1), ValueError), ((data, 1000, list(range(100000))), ValueError),
                            (("not a buffer", 20), TypeError), ((data, 20, [1.5]), TypeError),
                            ((data, 20, "a\\ud800"), None)]:
            if error is None:
                Font.load_data(*args)
                continue
            with pytest.raises(error):
                Font.load_data(*args)
        atlas, recs = rl.gen_image_font_atlas(glyphs, 20, 2, 0)
        print(atlas.width, atlas.height, atlas.format, len(recs))
        rgba = Image.gen_color(4, 4, rl.RED)
        released = Font.load_data(data, 20, "AB")
        released[0].image.unload()
        print(len(rl.gen_image_font_atlas(released, 20, 0, 1)[1]))
        wide = Image.gen_color(30000, 1000, rl.BLACK)
        wide.convert(1)
        print(rl.gen_image_font_atlas([(65, 0, 0, 0, wide)] * 3, 20, 0, 0)[0].width)  # clipped to the atlas
        for args, error in [(([], 20, 2, 0), ValueError), ((glyphs, 0, 2, 0), ValueError),
                            ((glyphs, 20, -1, 0), ValueError), ((glyphs, 20, 2, 2), ValueError),
                            ((glyphs, 1024, 1024, 0), ValueError),
                            (([(65, 0, 0, 0, rgba)], 20, 0, 0), ValueError), (("abc", 20, 0, 0), TypeError),
                            (([(65, 0, 0, 0)], 20, 0, 0), TypeError), (([(65.0, 0, 0, 0, rgba)], 20, 0, 0), TypeError),
                            (([(65, 0, 0, 0, "image")], 20, 0, 0), TypeError), ((glyphs[0], 20, 0, 0), TypeError)]:
            with pytest.raises(error):
                rl.gen_image_font_atlas(*args)
        print("ok")
    """)
    printed = [line for line in out.stdout.splitlines() if not line.startswith(("INFO:", "WARNING:"))]
    assert printed == ["95 True 32 1 [(32, True), (65, True)]", "256 256 2 95", "2", "2048", "ok"]


def test_a_released_font(run_python):
    out = run_python(f"""
        import pelkin as rl
        from pelkin.font.font import Font
        rl.window.init(64, 64, "released")
        font = Font.load_ex({str(PIXEL)!r}, 20)
        default = Font.default()
        default.unload()
        print(Font.default().valid, rl.measure_text("abc", 10) > 0)
        font.unload()
        font.unload()
        print(font.valid, font.glyph_count, font.texture.valid)
        rl.window.begin_drawing()
        rl.draw_text_ex(font, "x", (0, 0), 20, 1, rl.BLACK)
        rl.draw_text_codepoints(default, "x", (0, 0), 20, 1, rl.BLACK)
        rl.draw_text("still drawn with raylib's font", 0, 0, 10, rl.BLACK)
        rl.window.end_drawing()
        for lookup in (font.get_glyph_index, font.get_glyph_info, font.get_glyph_atlas_rec):
            try:
                lookup(65)
            except ValueError:
                pass
            else:
                raise AssertionError(lookup)
        rl.window.close()
        print("ok")
    """)
    assert out.stdout.splitlines() == ["True True", "False 0 False", "ok"]
