"""Texture drawing, render textures, blend and scissor modes: the pixels raylib itself
gives for the same scene in C, and a clean Python outcome in every state raylib would
crash in (no window, a closed or reopened window, released textures, short buffers,
absurd sizes)."""
import copy
import inspect
import pickle
import textwrap

import pytest

import pelkin as rl
from pelkin.image.image import Image
from pelkin.npatch_info.npatch_info import NPatchInfo
from pelkin.render_texture.render_texture import RenderTexture
from pelkin.texture.texture import Texture
from test_texture import GL_HELPER, gl_is_texture, gl_parameter

# A 24 x 24 RGBA texture whose every texel differs, filled through update (UpdateTexture
# in C): a swapped coordinate, a flip or an off-by-one shows in the pixels.
SIDE = 24
C_PATTERN = f"""
Image blank = GenImageColor({SIDE}, {SIDE}, BLANK);
Texture2D tex = LoadTextureFromImage(blank);
UnloadImage(blank);
static unsigned char px[{SIDE} * {SIDE} * 4];
for (int y = 0; y < {SIDE}; y++) for (int x = 0; x < {SIDE}; x++) {{
    unsigned char *p = px + 4 * (y * {SIDE} + x);
    p[0] = x * 10; p[1] = y * 10; p[2] = (x * y) & 255; p[3] = (x + y) % 3 ? 255 : 160;
}}
UpdateTexture(tex, px);
"""
PY_PATTERN = f"""
tex = rl.Texture.load_from_image(rl.Image.gen_color({SIDE}, {SIDE}, (0, 0, 0, 0)))
tex.update(bytes(v for y in range({SIDE}) for x in range({SIDE})
                 for v in (x * 10, y * 10, (x * y) & 255, 255 if (x + y) % 3 else 160)))
"""


def pattern_bytes(side=SIDE):
    return bytes(v for y in range(side) for x in range(side)
                 for v in (x * 10, y * 10, (x * y) & 255, 255 if (x + y) % 3 else 160))


def floats(values):
    return ", ".join(f"{float(v)}f" for v in values)


def c(color):
    return "(Color){%d, %d, %d, %d}" % tuple(color)


# Conformance: the same scene in C and in pelkin gives the same pixels.

DRAW_FORMS = [
    # (C call, Python call)
    ("DrawTexture(tex, 5, 7, WHITE);", "rl.draw_texture(tex, 5, 7)"),
    ("DrawTexture(tex, -9, 220, (Color){90, 200, 255, 180});", "rl.draw_texture(tex, -9.7, 220, (90, 200, 255, 180))"),
    ("DrawTextureV(tex, (Vector2){40.5f, 10.25f}, (Color){255, 128, 0, 255});",
     "rl.draw_texture_v(tex, rl.Vector2(40.5, 10.25), (255, 128, 0))"),
    ("DrawTextureV(tex, (Vector2){-11.75f, 100.5f}, WHITE);", "rl.draw_texture_v(tex, [-11.75, 100.5])"),
    ("DrawTextureEx(tex, (Vector2){100.7f, 20.2f}, 33.5f, 1.75f, (Color){200, 100, 50, 200});",
     "rl.draw_texture_ex(tex, (100.7, 20.2), 33.5, 1.75, rl.Color(200, 100, 50, 200))"),
    ("DrawTextureEx(tex, (Vector2){200.0f, 60.0f}, -120.0f, -1.5f, WHITE);",
     "rl.draw_texture_ex(tex, (200, 60), -120, -1.5)"),
    ("DrawTextureRec(tex, (Rectangle){4.5f, 2.0f, 12.0f, 9.5f}, (Vector2){150.25f, 150.5f}, WHITE);",
     "rl.draw_texture_rec(tex, (4.5, 2, 12, 9.5), (150.25, 150.5))"),
    ("DrawTextureRec(tex, (Rectangle){0.0f, 0.0f, -24.0f, 24.0f}, (Vector2){180.0f, 150.0f}, GREEN);",
     "rl.draw_texture_rec(tex, rl.Rectangle(0, 0, -24, 24), rl.Vector2(180, 150), rl.GREEN)"),
    ("DrawTexturePro(tex, (Rectangle){2.0f, 3.0f, 20.0f, -18.0f}, (Rectangle){250.5f, 30.0f, 60.0f, 45.0f},"
     " (Vector2){30.0f, 22.5f}, 27.0f, WHITE);",
     "rl.draw_texture_pro(tex, (2, 3, 20, -18), (250.5, 30, 60, 45), (30, 22.5), 27)"),
    ("DrawTexturePro(tex, (Rectangle){0.0f, 0.0f, 24.0f, 24.0f}, (Rectangle){-10.0f, 180.0f, 90.0f, 70.0f},"
     " (Vector2){0.0f, 0.0f}, -8.25f, (Color){255, 255, 255, 128});",
     "rl.draw_texture_pro(texture=tex, source=(0, 0, 24, 24), dest=(-10, 180, 90, 70), origin=(0, 0),"
     " rotation=-8.25, tint=(255, 255, 255, 128))"),
]


def test_every_draw_form_matches_raylib(conformance):
    conformance.check(
        c_setup=C_PATTERN,
        c_draw="ClearBackground((Color){30, 40, 50, 255});\n" + "\n".join(c_call for c_call, _ in DRAW_FORMS),
        py_setup=PY_PATTERN,
        py_draw="rl.clear_background((30, 40, 50))\n" + "\n".join(py for _, py in DRAW_FORMS),
    )


def test_window_draw_texture_and_the_module_function_agree(conformance):
    conformance.check(
        c_setup=C_PATTERN,
        c_draw="ClearBackground(BLACK); DrawTexture(tex, 10, 10, WHITE); DrawTexture(tex, 50, 10, RED);",
        py_setup=PY_PATTERN,
        py_draw="rl.clear_background(rl.BLACK)\nwindow.draw_texture(tex, 10, 10)\nrl.draw_texture(tex, 50, 10, rl.RED)",
    )


NPATCHES = [
    # source, left, top, right, bottom, layout; dest; origin; rotation
    ((0, 0, 24, 24), 6, 5, 7, 4, 0, (10, 10, 90, 60), (0, 0), 0),
    ((0, 0, 24, 24), 6, 5, 7, 4, 0, (120, 10, 14, 9), (0, 0), 0),    # smaller than the borders
    ((2, 1, 20, 22), 3, 8, 3, 6, 1, (160, 20, 30, 100), (15, 50), 20),
    ((0, 4, 24, 16), 9, 0, 5, 0, 2, (30, 120, 150, 30), (0, 0), 0),
    ((0, 4, 24, 16), 9, 0, 5, 0, 2, (220, 150, 80.5, 40.25), (40, 20), -35.5),
]


def test_npatch_in_every_layout_matches_raylib(conformance):
    c_draw, py_draw = ["ClearBackground((Color){250, 240, 230, 255});"], ["rl.clear_background((250, 240, 230))"]
    for i, (src, left, top, right, bottom, layout, dest, origin, rotation) in enumerate(NPATCHES):
        tint = (255, 255 - 30 * i, 255, 255)
        c_draw.append("DrawTextureNPatch(tex, (NPatchInfo){(Rectangle){%s}, %d, %d, %d, %d, %d}, (Rectangle){%s}, "
                      "(Vector2){%s}, %s, %s);" % (floats(src), left, top, right, bottom, layout, floats(dest),
                                                   floats(origin), floats([rotation]), c(tint)))
        info = (f"rl.NPatchInfo({src}, {left}, {top}, {right}, {bottom}, rl.NPatchLayout({layout}))" if i % 2 == 0
                else f"({src}, {left}, {top}, {right}, {bottom}, {layout})")
        py_draw.append(f"rl.draw_texture_npatch(tex, {info}, {dest}, {origin}, {rotation}, {tint})")
    conformance.check(c_setup=C_PATTERN, c_draw="\n".join(c_draw), py_setup=PY_PATTERN, py_draw="\n".join(py_draw))


def test_render_texture_drawn_flipped_matches_raylib(conformance):
    # Drawn into with every form, a scissor inside it (raylib flips its rectangle by the
    # render texture's height), then shown flipped (negative source height) and rotated.
    conformance.check(
        c_setup=C_PATTERN + "RenderTexture2D rt = LoadRenderTexture(96, 64);",
        c_draw="""
            BeginTextureMode(rt);
            ClearBackground((Color){20, 60, 120, 255});
            DrawTexture(tex, 3, 4, WHITE);
            DrawTextureEx(tex, (Vector2){40.0f, 8.0f}, 45.0f, 1.0f, RED);
            BeginScissorMode(60, 30, 20, 25);
            DrawTexturePro(tex, (Rectangle){0, 0, 24, 24}, (Rectangle){50, 20, 40, 40}, (Vector2){0, 0}, 0, WHITE);
            EndScissorMode();
            EndTextureMode();
            ClearBackground(RAYWHITE);
            DrawTextureRec(rt.texture, (Rectangle){0, 0, 96, -64}, (Vector2){10, 20}, WHITE);
            DrawTexturePro(rt.texture, (Rectangle){0, 0, 96, -64}, (Rectangle){200, 120, 144, 96},
                           (Vector2){72, 48}, 15.0f, (Color){255, 255, 255, 220});
        """,
        py_setup=PY_PATTERN + "rt = rl.RenderTexture.load(96, 64)",
        py_draw="""
            with rl.texture_mode(rt):
                rl.clear_background((20, 60, 120))
                rl.draw_texture(tex, 3, 4)
                rl.draw_texture_ex(tex, (40, 8), 45, 1, rl.RED)
                with rl.scissor_mode(60, 30, 20, 25):
                    rl.draw_texture_pro(tex, (0, 0, 24, 24), (50, 20, 40, 40), (0, 0), 0)
            rl.clear_background(rl.RAYWHITE)
            rl.draw_texture_rec(rt.texture, (0, 0, 96, -64), (10, 20))
            rl.draw_texture_pro(rt.texture, (0, 0, 96, -64), (200, 120, 144, 96), (72, 48), 15, (255, 255, 255, 220))
        """,
    )


BLEND_MODES = [rl.BlendMode.Alpha, rl.BlendMode.Additive, rl.BlendMode.Multiplied, rl.BlendMode.AddColors,
               rl.BlendMode.SubtractColors, rl.BlendMode.AlphaPremultiply]


def test_blend_modes_match_raylib(conformance):
    c_draw, py_draw = ["ClearBackground((Color){120, 130, 140, 255});"], ["rl.clear_background((120, 130, 140))"]
    for i, mode in enumerate(BLEND_MODES):
        x = 10 + 50 * i
        tint = (255, 200, 100, 170)
        c_draw.append(f"DrawTexture(tex, {x}, 10, WHITE); BeginBlendMode({int(mode)});"
                      f"DrawTextureEx(tex, (Vector2){{{x + 8}, 18}}, 0, 1.5f, {c(tint)}); EndBlendMode();")
        if i % 2:
            py_draw.append(f"rl.draw_texture(tex, {x}, 10)\nrl.begin_blend_mode({int(mode)})\n"
                           f"rl.draw_texture_ex(tex, ({x + 8}, 18), 0, 1.5, {tint})\nrl.end_blend_mode()")
        else:
            py_draw.append(f"rl.draw_texture(tex, {x}, 10)\nwith rl.blend_mode(rl.BlendMode.{mode.name}):\n"
                           f"    rl.draw_texture_ex(tex, ({x + 8}, 18), 0, 1.5, {tint})")
    # A block that raises still ends its mode: the last draw blends by alpha again.
    c_draw.append(f"BeginBlendMode(BLEND_ADDITIVE); DrawTexture(tex, 10, 100, WHITE); EndBlendMode();"
                  f"DrawTexture(tex, 20, 110, {c((255, 255, 255, 150))});")
    py_draw.append("try:\n    with rl.blend_mode(rl.BlendMode.Additive):\n        rl.draw_texture(tex, 10, 100)\n"
                   "        raise KeyError\nexcept KeyError:\n    pass\n"
                   "rl.draw_texture(tex, 20, 110, (255, 255, 255, 150))")
    conformance.check(c_setup=C_PATTERN, c_draw="\n".join(c_draw), py_setup=PY_PATTERN, py_draw="\n".join(py_draw))


def test_scissor_clipping_matches_raylib(conformance):
    conformance.check(
        c_setup=C_PATTERN,
        c_draw="""
            ClearBackground(DARKGRAY);
            BeginScissorMode(30, 40, 100, 60);
            DrawTexturePro(tex, (Rectangle){0, 0, 24, 24}, (Rectangle){0, 0, 320, 240}, (Vector2){0, 0}, 0, WHITE);
            EndScissorMode();
            BeginScissorMode(-20, 180, 70, 500);
            DrawTextureEx(tex, (Vector2){0, 150}, 0, 4, YELLOW);
            EndScissorMode();
            DrawTexture(tex, 200, 10, WHITE);
        """,
        py_setup=PY_PATTERN,
        py_draw="""
            rl.clear_background(rl.DARKGRAY)
            with rl.scissor_mode(30, 40, 100, 60):
                rl.draw_texture_pro(tex, (0, 0, 24, 24), (0, 0, 320, 240), (0, 0), 0)
            rl.begin_scissor_mode(-20, 180, 70, 500)
            rl.draw_texture_ex(tex, (0, 150), 0, 4, rl.YELLOW)
            rl.end_scissor_mode()
            rl.draw_texture(tex, 200, 10)
        """,
    )


def test_update_rec_and_mipmaps_match_raylib(conformance):
    conformance.check(
        c_setup=C_PATTERN + """
            static unsigned char patch[5 * 3 * 4];
            for (int i = 0; i < 5 * 3 * 4; i++) patch[i] = (i * 37) & 255;
            UpdateTextureRec(tex, (Rectangle){7.9f, 2.2f, 5.0f, 3.0f}, patch);
            Image blank16 = GenImageColor(16, 16, BLANK);
            Texture2D mip = LoadTextureFromImage(blank16);
            UnloadImage(blank16);
            UpdateTexture(mip, px);
            GenTextureMipmaps(&mip);
            SetTextureFilter(mip, TEXTURE_FILTER_TRILINEAR);
        """,
        c_draw="""
            ClearBackground(BLACK);
            DrawTextureEx(tex, (Vector2){10, 10}, 0, 4, WHITE);
            DrawTextureEx(mip, (Vector2){150, 10}, 0, 0.3f, WHITE);
            DrawTextureEx(mip, (Vector2){200, 10}, 0, 3, WHITE);
        """,
        py_setup=PY_PATTERN + textwrap.dedent("""
            tex.update_rec((7.9, 2.2, 5.0, 3.0), bytearray((i * 37) & 255 for i in range(5 * 3 * 4)))
            mip = rl.Texture.load_from_image(rl.Image.gen_color(16, 16, (0, 0, 0, 0)))
            mip.update(memoryview(bytes(v for y in range(24) for x in range(24)
                                        for v in (x * 10, y * 10, (x * y) & 255, 255 if (x + y) % 3 else 160))))
            mip.gen_mipmaps()
            assert mip.mipmaps == 5
            mip.filter = rl.TextureFilter.Trilinear
        """),
        py_draw="""
            rl.clear_background(rl.BLACK)
            rl.draw_texture_ex(tex, (10, 10), 0, 4)
            rl.draw_texture_ex(mip, (150, 10), 0, 0.3)
            rl.draw_texture_ex(mip, (200, 10), 0, 3)
        """,
    )


# Arguments.

def test_signatures_and_docstrings():
    assert str(inspect.signature(rl.draw_texture_pro)) == (
        "(texture, source, dest, origin, rotation, tint=Color(255, 255, 255, 255))")
    assert str(inspect.signature(rl.scissor_mode)) == "(x, y, width, height)"
    assert str(inspect.signature(RenderTexture.load)) == "(width, height)"
    for f in (rl.draw_texture, rl.draw_texture_v, rl.draw_texture_ex, rl.draw_texture_rec, rl.draw_texture_pro,
              rl.draw_texture_npatch, rl.texture_mode, rl.blend_mode, rl.scissor_mode, rl.begin_texture_mode,
              RenderTexture.load, Texture.update, Texture.update_rec, Texture.gen_mipmaps, Texture.load_cubemap):
        assert f.__doc__ and "\n" not in f.__doc__.strip(), f


@pytest.mark.parametrize("call, error, message", [
    (lambda t: rl.draw_texture(Image.gen_color(2, 2, (1, 2, 3, 4)), 0, 0), TypeError, "'texture'"),
    (lambda t: rl.draw_texture_v(t, (1, 2, 3)), ValueError, "'position'"),
    (lambda t: rl.draw_texture_ex(t, (0, 0), "0", 1), TypeError, "'rotation'"),
    (lambda t: rl.draw_texture_rec(t, (0, 0, 1), (0, 0)), ValueError, "'source'"),
    (lambda t: rl.draw_texture_pro(t, (0, 0, 1, 1), (0, 0, 1, 1), (0, 0), 0, (0, 0, 300)), ValueError, "'tint'"),
    (lambda t: rl.draw_texture_npatch(t, (0, 1, 2), (0, 0, 1, 1), (0, 0), 0), ValueError, "'npatch_info'"),
    (lambda t: rl.begin_texture_mode(t), TypeError, "'target'"),
    (lambda t: rl.begin_blend_mode("alpha"), TypeError, "'mode'"),
    (lambda t: rl.begin_scissor_mode(0, 0, 2**31, 1), OverflowError, "'width'"),
    (lambda t: rl.begin_scissor_mode(0, 0, 1 << 30, 1), ValueError, "scissor"),
])
def test_bad_arguments_name_the_function_and_parameter(window, data_dir, call, error, message):
    tex = Texture.load(str(data_dir / "red_blue_16x8.png"))
    window.begin_drawing()
    try:
        with pytest.raises(error, match=message):
            call(tex)
    finally:
        window.end_drawing()


def test_npatch_info_is_a_value():
    info = NPatchInfo((1, 2, 3, 4), 5, 6, 7, 8, rl.NPatchLayout.ThreePatchHorizontal)
    assert repr(info) == "NPatchInfo(source=Rectangle(1.0, 2.0, 3.0, 4.0), left=5, top=6, right=7, bottom=8, layout=2)"
    assert info == NPatchInfo(source=rl.Rectangle(1, 2, 3, 4), left=5, top=6, right=7, bottom=8, layout=2)
    assert pickle.loads(pickle.dumps(info)) == info == copy.copy(info)
    assert NPatchInfo() == NPatchInfo((0, 0, 0, 0), 0, 0, 0, 0, 0)
    info.source = (9, 9, 9, 9)
    assert info.source == rl.Rectangle(9, 9, 9, 9)
    with pytest.raises(TypeError):
        NPatchInfo((1, 2, 3, 4), "5")
    with pytest.raises(ValueError):
        info.source = (1, 2)


# Texture updates and mipmaps.

def gl_pixels(tex):
    """The texture's pixels as GL holds them (RGBA8 textures)."""
    import ctypes
    gl = ctypes.CDLL("libGL.so.1")
    out = ctypes.create_string_buffer(tex.width * tex.height * 4)
    gl.glBindTexture(0x0DE1, tex.id)
    gl.glPixelStorei(0x0D05, 1)  # GL_PACK_ALIGNMENT
    gl.glGetTexImage(0x0DE1, 0, 0x1908, 0x1401, out)  # RGBA, unsigned byte
    gl.glBindTexture(0x0DE1, 0)
    return out.raw


def test_update_takes_any_buffer_of_enough_bytes(window):
    import array
    tex = Texture.load_from_image(Image.gen_color(4, 3, (0, 0, 0, 255)))
    data = bytes(range(48))
    for buffer in (data, bytearray(data), memoryview(data), array.array("B", data), data + b"extra"):
        tex.update(buffer)
        assert gl_pixels(tex) == data
    tex.update_rec(rl.Rectangle(1, 1, 2, 2), b"\xff" * 16)
    assert gl_pixels(tex)[4 * 5:4 * 7] == b"\xff" * 8
    assert gl_pixels(tex)[:4] == data[:4]


@pytest.mark.parametrize("call, error, message", [
    (lambda t: t.update(bytes(47)), ValueError, "data holds 47 bytes; 4 x 3 pixels of this texture's format need 48"),
    (lambda t: t.update(b""), ValueError, "need 48"),
    (lambda t: t.update("pixels"), TypeError, "bytes-like"),
    (lambda t: t.update(memoryview(bytes(96))[::2]), BufferError, "contiguous"),
    (lambda t: t.update_rec((0, 0, 2, 2), bytes(15)), ValueError, "need 16"),
    (lambda t: t.update_rec((3, 0, 2, 1), bytes(64)), ValueError, "inside the texture's 4 x 3"),
    (lambda t: t.update_rec((-1, 0, 1, 1), bytes(64)), ValueError, "inside"),
    (lambda t: t.update_rec((0, 0, 1, -1), bytes(64)), ValueError, "inside"),
    (lambda t: t.update_rec((float("nan"), 0, 1, 1), bytes(64)), ValueError, "inside"),
    (lambda t: t.update_rec((0, 0, 1e30, 1), bytes(64)), ValueError, "inside"),
])
def test_update_refuses_what_raylib_would_read_beyond(window, call, error, message):
    tex = Texture.load_from_image(Image.gen_color(4, 3, (1, 2, 3, 255)))
    before = gl_pixels(tex)
    with pytest.raises(error, match=message):
        call(tex)
    assert gl_pixels(tex) == before


def test_gen_mipmaps(window, data_dir):
    tex = Texture.load(str(data_dir / "red_blue_16x8.png"))
    assert tex.mipmaps == 1
    tex.gen_mipmaps()
    assert tex.mipmaps == 5 and tex.valid


def test_load_cubemap(window):
    faces = Image.gen_color(4, 24, (10, 20, 30, 255))
    for layout in (rl.CubemapLayout.AutoDetect, rl.CubemapLayout.LineVertical, 1):
        cube = Texture.load_cubemap(faces, layout)
        assert (cube.valid, cube.width, cube.height, cube.mipmaps) == (True, 4, 4, 1)
        with pytest.raises(TypeError, match="2D"):
            cube.update(bytes(4 * 4 * 4 * 6))
        with pytest.raises(TypeError, match="2D"):
            cube.gen_mipmaps()
        cube.unload()
        assert cube.valid is False
    cross = Texture.load_cubemap(Image.gen_color(12, 16, (1, 2, 3, 255)), rl.CubemapLayout.CrossThreeByFour)
    assert (cross.valid, cross.width) == (True, 4)
    for image, layout, message in [
        (Image.gen_color(4, 23, (0, 0, 0, 255)), rl.CubemapLayout.LineVertical, "holds no cubemap"),
        (Image.gen_color(4, 23, (0, 0, 0, 255)), rl.CubemapLayout.AutoDetect, "holds no cubemap"),
        (Image.gen_color(5, 24, (0, 0, 0, 255)), rl.CubemapLayout.LineVertical, "holds no cubemap"),
        (Image.gen_color(24, 4, (0, 0, 0, 255)), rl.CubemapLayout.LineVertical, "holds no cubemap"),
        (faces, 9, "layout must be a CubemapLayout"),
        (Image(), 0, "must be loaded"),
    ]:
        with pytest.raises(ValueError, match=message):
            Texture.load_cubemap(image, layout)


# Render textures.

def test_render_texture_and_its_views(window):
    rt = RenderTexture.load(40, 30)
    assert rt.valid and rt.id > 0
    color, depth = rt.texture, rt.depth
    assert type(color) is Texture and (color.valid, color.width, color.height, color.format) == (True, 40, 30, 7)
    assert gl_is_texture(color.id) and depth.valid and (depth.width, depth.height) == (40, 30)
    color.filter = rl.TextureFilter.Bilinear  # reaches the render texture's own texture
    # The depth buffer's modes stay with it: the texture that has its number keeps its own.
    for prop, pname, values in (("filter", 0x2800, (rl.TextureFilter.Point, rl.TextureFilter.Bilinear)),
                                ("wrap", 0x2802, (rl.TextureWrap.Clamp, rl.TextureWrap.Repeat))):
        before = gl_parameter(depth.id, pname)
        for value in values:
            setattr(depth, prop, value)
            assert getattr(depth, prop) == value and gl_parameter(depth.id, pname) == before
    with pytest.raises(TypeError, match=r"released with its .*RenderTexture: call RenderTexture.unload\(\)"):
        color.unload()
    with pytest.raises(TypeError, match="2D"):
        depth.update(bytes(40 * 30 * 4))
    name = color.id
    del rt  # the views keep it alive
    assert color.valid and gl_is_texture(name)
    del color, depth
    assert not gl_is_texture(name)


def test_unloaded_render_texture(window):
    rt = RenderTexture.load(16, 16)
    view, name, fbo = rt.texture, rt.texture.id, rt.id
    rt.unload()
    rt.unload()
    assert not gl_is_texture(name)
    assert (rt.valid, rt.id, view.valid, rt.texture.valid, rt.depth.valid) == (False, 0, False, False, False)
    keeper = Texture.load_from_image(Image.gen_color(16, 16, (0, 255, 0, 255)))  # may take the released name
    view.filter = 1
    view.update(bytes(16 * 16 * 4))  # nothing reaches the name's new owner
    view.gen_mipmaps()
    window.begin_drawing()
    try:
        window.clear((0, 0, 0, 255))
        rl.draw_texture(view, 0, 0)
        window.draw_texture(view, 20, 0)
        with pytest.raises(ValueError, match="not loaded in the open window"):
            rl.begin_texture_mode(rt)
        with pytest.raises(ValueError, match="not loaded in the open window"):
            with rl.texture_mode(RenderTexture()):
                pass
    finally:
        window.end_drawing()
    shot = Image.from_screen()
    assert shot.get_pixel(0, 0) == shot.get_pixel(20, 0) == (0, 0, 0, 255)
    assert keeper.valid and gl_pixels(keeper)[:4] == b"\x00\xff\x00\xff"
    del view
    assert fbo > 0


def unloaded(texture):
    texture.unload()
    return texture


def released_view(part):
    rt = RenderTexture.load(8, 8)
    view = getattr(rt, part)
    rt.unload()
    return view


# A released view keeps its owner's old record, a name that may now be another texture's.
@pytest.mark.parametrize("make, error", [
    (lambda: unloaded(Texture.load_from_image(Image.gen_color(8, 8, (255, 0, 0, 255)))), ValueError),
    (lambda: released_view("texture"), ValueError),
    (lambda: released_view("depth"), ValueError),
    (lambda: RenderTexture.load(8, 8).depth, TypeError),
    (lambda: Texture.load_cubemap(Image.gen_color(8, 48, (1, 2, 3, 255)), rl.CubemapLayout.LineVertical), TypeError),
], ids=["released texture", "released render texture", "released depth buffer", "depth buffer", "cubemap"])
def test_reading_back_needs_a_loaded_2d_texture(window, make, error):
    texture = make()
    keeper = Texture.load_from_image(Image.gen_color(8, 8, (0, 255, 0, 255)))  # may take a released name
    with pytest.raises(error, match="not loaded in the open window" if error is ValueError else "2D"):
        Image.load_from_texture(texture)
    assert keeper.valid


@pytest.mark.parametrize("size", [(0, 10), (10, 0), (-1, 5), (5, -1), (10**6, 1), (1, 10**6), ("limit+1", 1)])
def test_render_texture_sizes_are_bounded(window, size):
    from test_texture import gl_max_texture_size
    size = tuple(gl_max_texture_size() + 1 if v == "limit+1" else v for v in size)
    with pytest.raises(ValueError, match="width and height must be between 1 and"):
        RenderTexture.load(*size)
    with pytest.raises(OverflowError):
        RenderTexture.load(2**40, 1)


def test_render_texture_type():
    empty = RenderTexture()
    assert (empty.valid, empty.id, empty.texture.valid, empty.depth.id) == (False, 0, False, 0)
    empty.unload()
    with pytest.raises(TypeError, match=r"use RenderTexture.load\(width, height\)"):
        RenderTexture(64, 64)
    with pytest.raises(TypeError, match=r"use RenderTexture.load"):
        RenderTexture(width=64)
    with pytest.raises(TypeError):
        type("Sub", (RenderTexture,), {})


# States without a window, and windows closed and reopened, in processes of their own.

NO_WINDOW_CALLS = [
    "rl.draw_texture(tex, 0, 0)",
    "rl.draw_texture_v(tex, (0, 0))",
    "rl.draw_texture_ex(tex, (0, 0), 0, 1)",
    "rl.draw_texture_rec(tex, (0, 0, 1, 1), (0, 0))",
    "rl.draw_texture_pro(tex, (0, 0, 1, 1), (0, 0, 1, 1), (0, 0), 0)",
    "rl.draw_texture_npatch(tex, rl.NPatchInfo(), (0, 0, 1, 1), (0, 0), 0)",
    "rl.begin_texture_mode(rl.RenderTexture())",
    "rl.end_texture_mode()",
    "rl.begin_blend_mode(1)",
    "rl.end_blend_mode()",
    "rl.begin_scissor_mode(0, 0, 1, 1)",
    "rl.end_scissor_mode()",
    "rl.texture_mode(rl.RenderTexture()).__enter__()",
    "rl.blend_mode(1).__enter__()",
    "rl.scissor_mode(0, 0, 1, 1).__enter__()",
    "tex.update(bytes(64))",
    "tex.update_rec((0, 0, 1, 1), bytes(64))",
    "tex.gen_mipmaps()",
]


def test_no_window_raises(run_python):
    run_python(f"""
        import pytest
        import pelkin as rl
        tex = rl.Texture()
        for call in {NO_WINDOW_CALLS!r}:
            with pytest.raises(RuntimeError, match="no window is open"):
                eval(call)
    """)


def test_render_texture_of_an_earlier_window(run_python):
    # GL names start over in a new context: the old render texture's names may belong to
    # the new window's objects, which it must neither release nor draw into.
    run_python(GL_HELPER + """
import ctypes
import pytest
import pelkin as rl
from pelkin.window.window import window
_gl.glIsFramebuffer.restype = ctypes.c_ubyte

window.init(64, 48, "first")
old, dropped = rl.RenderTexture.load(16, 16), rl.RenderTexture.load(16, 16)
old_view, old_tex = old.texture, rl.Texture.load_from_image(rl.Image.gen_color(8, 8, (255, 0, 0, 255)))
window.close()
assert (old.valid, old_view.valid, old.texture.valid) == (False, False, False)
window.init(64, 48, "second")
new = [rl.RenderTexture.load(16, 16) for _ in range(2)]
assert {r.id for r in new} & {old.id, dropped.id}, "the test needs the names to be reused"
assert old.valid is False and old_view.valid is False and all(r.valid for r in new)
window.begin_drawing()
with pytest.raises(ValueError, match="not loaded in the open window"):
    rl.begin_texture_mode(old)
with rl.texture_mode(new[0]):
    rl.clear_background((0, 255, 0, 255))
window.clear((0, 0, 0, 255))
for t in (old_view, old_tex):
    rl.draw_texture(t, 0, 0)
    rl.draw_texture_pro(t, (0, 0, 8, 8), (0, 0, 64, 48), (0, 0), 0)
window.end_drawing()
shot = rl.Image.from_screen()
assert shot.get_pixel(1, 1) == (0, 0, 0, 255)
old.unload()
del dropped, old_view
import gc; gc.collect()
assert all(_gl.glIsFramebuffer(r.id) and gl_is_texture(r.texture.id) for r in new)
window.begin_drawing()
window.clear((0, 0, 0, 255))
rl.draw_texture(new[0].texture, 0, 0)
window.end_drawing()
assert rl.Image.from_screen().get_pixel(1, 1) == (0, 255, 0, 255)
window.close()
with pytest.raises(RuntimeError, match="no window is open"):
    rl.draw_texture(new[1].texture, 0, 0)
del new
""")


def test_window_closed_inside_a_mode_block(run_python):
    run_python("""
        import pytest
        import pelkin as rl
        from pelkin.window.window import window
        window.init(64, 48, "closing")
        rt = rl.RenderTexture.load(8, 8)
        window.begin_drawing()
        with pytest.raises(RuntimeError, match="no window is open"):
            with rl.texture_mode(rt):
                with rl.blend_mode(rl.BlendMode.Additive):
                    window.close()
        assert rt.valid is False and rt.texture.valid is False
    """)


def test_shapes_texture_of_a_released_render_texture_is_dropped(window):
    rt = RenderTexture.load(8, 8)
    rl.set_shapes_texture(rt.texture, (0, 0, 8, 8))
    assert rl.get_shapes_texture().id == rt.texture.id
    rt.unload()
    assert rl.get_shapes_texture() is None
    rl.set_shapes_texture(rt.texture, (0, 0, 8, 8))
    assert rl.get_shapes_texture() is None
    rl.set_shapes_texture(None, (0, 0, 0, 0))
