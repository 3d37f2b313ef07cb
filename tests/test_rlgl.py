"""rl.rlgl: immediate mode, the matrix stack, render state and rlgl's matrices, drawn
against raylib itself in C; the refusals where rlgl would write past its storage; and
docs/rlgl.md, which lists every function of rlgl.h once."""
import inspect
import math
import pathlib
import re

import pytest

import pelkin as rl

gl = rl.rlgl

ROOT = pathlib.Path(__file__).resolve().parent.parent
MAP = ROOT / "docs" / "rlgl.md"
RLGL_H = ROOT / ".deps" / "raylib" / "include" / "rlgl.h"
ROW = re.compile(r"^\| `(\w+)` \| (.*) \|$")
# A spelling is rl.rlgl's function, or a GPU object type's method or property.
CELL = re.compile(r"^(?:`rl\.(?P<spelling>rlgl\.\w+|[A-Z]\w*\.\w+|\w+)`(?P<property> \(property\))?"
                  r"|not wrapped: (?P<reason>\S.*))$")


# ---- the map


def map_rows():
    rows = []
    for number, line in enumerate(MAP.read_text().splitlines(), 1):
        if line.startswith("| `"):
            match = ROW.match(line)
            assert match, f"docs/rlgl.md:{number}: not a map row: {line!r}"
            cell = CELL.match(match[2])
            assert cell, f"docs/rlgl.md:{number}: unreadable pelkin column: {match[2]!r}"
            rows.append((match[1], cell))
    return rows


@pytest.mark.skipif(not RLGL_H.exists(), reason="rlgl.h of the project's own build is absent")
def test_the_map_lists_every_function_of_the_header_once_in_its_order():
    header = re.findall(r"^RLAPI\s+[\w\s*]+?\b(\w+)\s*\(", RLGL_H.read_text(), re.MULTILINE)
    assert [name for name, _ in map_rows()] == header


def exists(cell):
    """Whether the spelling names a callable, or a property where the map says so."""
    owner, _, name = cell["spelling"].rpartition(".")
    # A type's member is read without calling it (a property); the package's names load lazily.
    found = inspect.getattr_static(getattr(rl, owner), name, None) if owner else getattr(rl, name, None)
    return type(found).__name__ == "getset_descriptor" if cell["property"] else callable(found)


def test_every_spelling_of_the_map_exists():
    cells = [cell for _, cell in map_rows() if cell["spelling"]]
    assert not sorted(c["spelling"] for c in cells if not exists(c))
    # Every function of the module is in the map (a with block pairs two that are).
    spelled = {c["spelling"].removeprefix("rlgl.") for c in cells if c["spelling"].startswith("rlgl.")}
    functions = {n for n, v in vars(gl).items()
                 if not n.startswith("_") and callable(v) and not isinstance(v, type)}
    assert functions - spelled == {"primitives", "pushed_matrix"}


def test_rl_rlgl_is_the_module_and_loads_lazily(run_python):
    out = run_python("""
        import sys
        import pelkin as rl
        before = "pelkin.rlgl.rlgl" in sys.modules
        print(before, rl.rlgl is sys.modules["pelkin.rlgl.rlgl"], rl.rlgl.QUADS)
    """).stdout.split()
    assert out == ["False", "True", "7"]


# ---- without a window, on another thread


CALLS = [
    "gl.begin(gl.QUADS)", "gl.end()", "gl.vertex3(1, 2, 3)", "gl.color((1, 2, 3))", "gl.push_matrix()",
    "gl.pop_matrix()", "gl.translate(1, 2, 3)", "gl.enable_depth_test()", "gl.set_line_width(2)",
    "gl.get_line_width()", "gl.get_matrix_modelview()", "gl.draw_render_batch_active()", "gl.get_version()",
    "gl.set_texture(None)", "gl.load_draw_cube()", "gl.primitives(gl.LINES).__enter__()",
    "gl.pushed_matrix().__enter__()",
]


@pytest.mark.parametrize("state", ["never-opened", "closed"])
def test_every_call_needs_the_window(run_python, state):
    prelude = "" if state == "never-opened" else "window.init(64, 48, 't'); window.close()"
    out = run_python(f"""
        import pelkin as rl
        from pelkin.window.window import window
        gl = rl.rlgl
        {prelude}
        for call in {CALLS!r}:
            try:
                eval(call)
            except RuntimeError as e:
                assert str(e) == "no window is open", (call, e)
            else:
                raise AssertionError(call + " ran without a window")
        print("ok")
    """).stdout.strip()
    assert out == "ok"


def test_calls_from_another_thread_are_refused(window):
    import threading
    errors = []

    def worker():
        for call in CALLS:
            try:
                eval(call)
            except RuntimeError as e:
                errors.append(str(e))
    thread = threading.Thread(target=worker)
    thread.start()
    thread.join()
    assert len(errors) == len(CALLS) and all("thread" in e for e in errors), errors


# ---- arguments


@pytest.mark.parametrize("call, error, message", [
    (lambda: gl.begin(0), ValueError, "LINES, TRIANGLES or QUADS, not 0"),
    (lambda: gl.begin(gl.QUADS + 1), ValueError, "not 8"),
    (lambda: gl.begin("quads"), TypeError, None),
    (lambda: gl.matrix_mode(0), ValueError, "MODELVIEW, PROJECTION or TEXTURE"),
    (lambda: gl.set_cull_face(2), ValueError, "at most 1"),
    (lambda: gl.set_blend_mode(8), ValueError, "at most 7"),
    (lambda: gl.set_blend_factors(gl.ONE, 5, gl.FUNC_ADD), ValueError, "blend factor"),
    (lambda: gl.set_blend_factors(gl.ONE, gl.ONE, gl.ONE), ValueError, "blend equation"),
    (lambda: gl.set_blend_factors_separate(gl.ONE, gl.ONE, gl.ONE, gl.ONE, gl.MIN, 0), ValueError, "blend equation"),
    (lambda: gl.get_matrix_projection_stereo(2), ValueError, "at most 1"),
    (lambda: gl.get_matrix_view_offset_stereo(-1), ValueError, "negative"),
    (lambda: gl.set_line_width(math.nan), ValueError, None),
    (lambda: gl.set_point_size(math.inf), ValueError, None),
    (lambda: gl.check_render_batch_limit(-1), ValueError, "negative"),
    (lambda: gl.check_render_batch_limit(2**24 + 1), ValueError, "at most 16777216"),
    (lambda: gl.set_texture(3), TypeError, "Texture"),
    (lambda: gl.color((1, 2)), ValueError, "3 or 4 ints"),
    (lambda: gl.color((1, 2, 300)), ValueError, None),
    (lambda: gl.mult_matrix((1, 2, 3)), ValueError, "16 numbers"),
    (lambda: gl.vertex3(1, 2), TypeError, None),
])
def test_bad_arguments(window, call, error, message):
    with pytest.raises(error, match=message and re.escape(message)):
        call()


def test_a_released_texture_is_refused_and_a_set_one_kept(window):
    from pelkin.texture.texture import Texture
    from pelkin.image.image import Image
    tex = Texture.load_from_image(Image.gen_color(4, 4, rl.RED))
    gl.set_texture(tex)
    del tex  # the batch may still draw with its name: the module keeps it
    gl.set_texture(None)
    released = Texture.load_from_image(Image.gen_color(4, 4, rl.RED))
    released.unload()
    with pytest.raises(ValueError, match="not loaded in the open window"):
        gl.set_texture(released)


# ---- immediate mode


def test_vertices_belong_inside_begin_and_end(window):
    for call in (lambda: gl.vertex2(1, 2), lambda: gl.vertex3(1, 2, 3), gl.end):
        with pytest.raises(RuntimeError, match=r"outside begin\(\) and end\(\)"):
            call()
    gl.begin(gl.TRIANGLES)
    try:
        with pytest.raises(RuntimeError, match=r"begin\(\) inside begin\(\)"):
            gl.begin(gl.LINES)
        with pytest.raises(RuntimeError, match=r"begin\(\) inside begin\(\)"):
            with gl.primitives(gl.LINES):
                raise AssertionError("the block ran")
        gl.vertex2(1, 2)
    finally:
        gl.end()


def test_a_primitives_block_ends_also_when_it_raises(window):
    with pytest.raises(KeyError):
        with gl.primitives(gl.QUADS):
            gl.vertex2(0, 0)
            raise KeyError
    gl.begin(gl.LINES)  # nothing is left begun
    gl.end()


@pytest.mark.parametrize("mode", ["LINES", "TRIANGLES", "QUADS"])
def test_many_vertices_in_one_pair_flush_the_batch(run_python, mode):
    # rlgl's batch holds DEFAULT_BATCH_BUFFER_ELEMENTS * 4 vertices; it draws and starts
    # over mid-primitive. Odd counts, texture switches and a closing window on the way.
    run_python(f"""
        import pelkin as rl
        from pelkin.window.window import window
        from pelkin.texture.texture import Texture
        from pelkin.image.image import Image
        gl = rl.rlgl
        window.init(64, 48, "t")
        tex = Texture.load_from_image(Image.gen_color(4, 4, rl.RED))
        limit = gl.DEFAULT_BATCH_BUFFER_ELEMENTS * 4
        for frame in range(3):
            with rl.drawing():
                for count in (limit - 1, limit, limit + 1, 3 * limit + 7):
                    gl.set_texture(tex if count % 2 else None)
                    with gl.primitives(gl.{mode}):
                        for i in range(count):
                            gl.color((i % 256, 0, 0))
                            gl.vertex3(i % 64, i % 48, 0)
                            if i % 5000 == 4999:
                                gl.set_texture(None if i % 2 else tex)
                    gl.begin(gl.{mode})
                    gl.vertex2(1, 1)
                    gl.end()
        gl.begin(gl.{mode})
        window.close()
        window.init(64, 48, "t")
        gl.begin(gl.{mode})  # the closed window ended its pair
        for i in range(10):
            gl.vertex2(i, i)
        gl.end()
        window.close()
    """, timeout=120)


# ---- the matrix stack


def test_the_matrix_stack_refuses_what_it_cannot_hold(run_python):
    run_python("""
        import pelkin as rl
        from pelkin.window.window import window
        gl = rl.rlgl
        def refused(call, text):
            try:
                call()
            except RuntimeError as e:
                assert text in str(e), e
            else:
                raise AssertionError("not refused: " + text)
        window.init(64, 48, "t")
        refused(gl.pop_matrix, "pop_matrix() without push_matrix()")
        for _ in range(30):
            gl.push_matrix()
        refused(gl.push_matrix, "the matrix stack is full")
        refused(lambda: rl.begin_mode_3d(rl.Camera3D((0, 2, 4))), "the matrix stack is full")
        with rl.drawing():
            rl.draw_cube((0, 0, 0), 1, 1, 1, rl.RED)  # raylib's own push still fits
        for _ in range(30):
            gl.pop_matrix()
        refused(gl.pop_matrix, "without push_matrix()")
        # 3D modes and pushes share the stack, and the count outlives the window.
        for _ in range(16):
            rl.begin_mode_3d(rl.Camera3D((0, 2, 4)))
        for _ in range(14):
            gl.push_matrix()
        refused(gl.push_matrix, "the matrix stack is full")
        window.close()
        window.init(64, 48, "t")
        refused(gl.push_matrix, "the matrix stack is full")
        for _ in range(14):
            gl.pop_matrix()
        for _ in range(16):
            rl.end_mode_3d()
        class Boom(Exception):
            pass
        for _ in range(100):
            try:
                with gl.pushed_matrix():
                    gl.translate(1, 2, 3)
                    raise Boom
            except Boom:
                pass
        for _ in range(30):
            gl.push_matrix()
        for _ in range(30):
            gl.pop_matrix()
        window.close()
    """)


def test_matrix_operations_build_the_transform(window):
    m = rl.Matrix.rotate_z(0.5) @ rl.Matrix.translate(1, 2, 3)
    with gl.pushed_matrix():
        gl.load_identity()
        gl.mult_matrix(m)
        assert gl.get_matrix_transform() == m
        gl.load_identity()
        gl.translate(1, 2, 3)
        gl.scale(2, 3, 4)
        got = gl.get_matrix_transform()
        expected = rl.Matrix.scale(2, 3, 4) @ rl.Matrix.translate(1, 2, 3)
        assert all(math.isclose(a, b, abs_tol=1e-6) for a, b in zip(got, expected))
        gl.load_identity()
        gl.rotate(90, 0, 0, 2)  # the axis is normalised
        got = gl.get_matrix_transform()
        assert all(math.isclose(a, b, abs_tol=1e-6) for a, b in zip(got, rl.Matrix.rotate_z(math.pi / 2)))


def test_matrices_read_back_as_set(window):
    projection, modelview = gl.get_matrix_projection(), gl.get_matrix_modelview()
    a, b = rl.Matrix.translate(1, 2, 3), rl.Matrix.scale(4, 5, 6)
    try:
        gl.set_matrix_projection(a)
        gl.set_matrix_modelview(b)
        assert (gl.get_matrix_projection(), gl.get_matrix_modelview()) == (a, b)
        gl.set_matrix_projection_stereo(a, b)
        gl.set_matrix_view_offset_stereo(b, a)
        assert gl.get_matrix_projection_stereo(0) == a and gl.get_matrix_projection_stereo(1) == b
        assert gl.get_matrix_view_offset_stereo(0) == b and gl.get_matrix_view_offset_stereo(1) == a
        gl.matrix_mode(gl.PROJECTION)
        gl.load_identity()
        gl.ortho(0, 10, 10, 0, -1, 1)
        assert gl.get_matrix_projection() == rl.Matrix.ortho(0, 10, 10, 0, -1, 1)
        gl.load_identity()
        gl.frustum(-1, 1, -1, 1, 1, 10)
        assert gl.get_matrix_projection() == rl.Matrix.frustum(-1, 1, -1, 1, 1, 10)
    finally:
        gl.matrix_mode(gl.MODELVIEW)
        gl.set_matrix_projection(projection)
        gl.set_matrix_modelview(modelview)


def test_state_reads_back(window):
    assert gl.get_version() in (gl.OPENGL_33, gl.OPENGL_43)
    near, far = gl.get_cull_distance_near(), gl.get_cull_distance_far()
    width, height = gl.get_framebuffer_width(), gl.get_framebuffer_height()
    try:
        gl.set_framebuffer_width(123)
        gl.set_framebuffer_height(45)
        assert (gl.get_framebuffer_width(), gl.get_framebuffer_height()) == (123, 45)
        gl.set_clip_planes(0.5, 250)
        assert (gl.get_cull_distance_near(), gl.get_cull_distance_far()) == (0.5, 250)
        gl.set_line_width(3)
        assert gl.get_line_width() == 3
    finally:
        gl.set_framebuffer_width(width)
        gl.set_framebuffer_height(height)
        gl.set_clip_planes(near, far)
        gl.set_line_width(1)
    assert gl.is_stereo_render_enabled() is False
    assert gl.check_render_batch_limit(0) is False
    assert gl.check_render_batch_limit(2**24) is True


# ---- pixels against raylib in C


TEXTURE_C = 'Texture2D tex = LoadTexture(DATA "red_blue_16x8.png");'
TEXTURE_PY = "gl = rl.rlgl\ntex = rl.Texture.load(str(DATA / 'red_blue_16x8.png'))"

IMMEDIATE_C = """
ClearBackground(RAYWHITE);
rlSetTexture(tex.id);
rlBegin(RL_QUADS);
rlColor4ub(255, 255, 255, 255); rlNormal3f(0, 0, 1);
rlTexCoord2f(0, 0); rlVertex2f(20, 20);
rlTexCoord2f(0, 1); rlVertex2f(20, 100);
rlTexCoord2f(1, 1); rlVertex2f(180, 100);
rlTexCoord2f(1, 0); rlVertex2f(180, 20);
rlEnd();
rlSetTexture(0);
rlBegin(RL_TRIANGLES);
rlColor4ub(230, 41, 55, 255); rlVertex2f(200, 20);
rlColor4ub(0, 121, 241, 255); rlVertex2f(210, 110);
rlColor4ub(0, 228, 48, 200); rlVertex2f(300, 60);
rlEnd();
rlBegin(RL_LINES);
rlColor4ub(0, 0, 0, 255); rlVertex2i(10, 200); rlVertex2f(310.5f, 150);
rlColor4ub(200, 0, 200, 255); rlVertex3f(10, 150, 0); rlVertex3f(300, 230, 0);
rlEnd();
"""
IMMEDIATE_PY = """
rl.clear_background(rl.RAYWHITE)
gl.set_texture(tex)
with gl.primitives(gl.QUADS):
    gl.color(rl.WHITE); gl.normal(0, 0, 1)
    gl.tex_coord(0, 0); gl.vertex2(20, 20)
    gl.tex_coord(0, 1); gl.vertex2(20, 100)
    gl.tex_coord(1, 1); gl.vertex2(180, 100)
    gl.tex_coord(1, 0); gl.vertex2(180, 20)
gl.set_texture(None)
gl.begin(gl.TRIANGLES)
gl.color((230, 41, 55)); gl.vertex2(200, 20)
gl.color(rl.Color(0, 121, 241, 255)); gl.vertex2(210, 110)
gl.color([0, 228, 48, 200]); gl.vertex2(300, 60)
gl.end()
with gl.primitives(gl.LINES):
    gl.color((0, 0, 0)); gl.vertex2(10, 200); gl.vertex2(310.5, 150)
    gl.color((200, 0, 200)); gl.vertex3(10, 150, 0); gl.vertex3(300, 230, 0)
"""

STACK_C = """
ClearBackground(RAYWHITE);
rlPushMatrix();
rlTranslatef(160, 120, 0); rlRotatef(30, 0, 0, 1); rlScalef(2, 1.5f, 1);
rlBegin(RL_QUADS); rlColor4ub(230, 41, 55, 255);
rlVertex2f(-20, -20); rlVertex2f(-20, 20); rlVertex2f(20, 20); rlVertex2f(20, -20); rlEnd();
rlPushMatrix();
rlTranslatef(40, 0, 0); rlMultMatrixf(MatrixToFloat(MatrixRotateZ(0.5f)));
rlBegin(RL_TRIANGLES); rlColor4ub(0, 121, 241, 255);
rlVertex2f(0, 0); rlVertex2f(0, 30); rlVertex2f(30, 0); rlEnd();
rlPopMatrix();
rlBegin(RL_TRIANGLES); rlColor4ub(0, 228, 48, 255);
rlVertex2f(-40, 0); rlVertex2f(-30, 30); rlVertex2f(-20, 0); rlEnd();
rlPopMatrix();
rlPushMatrix(); rlLoadIdentity(); rlTranslatef(10, 10, 0);
rlBegin(RL_LINES); rlColor4ub(0, 0, 0, 255); rlVertex2f(0, 0); rlVertex2f(100, 5); rlEnd();
rlPopMatrix();
"""
STACK_PY = """
rl.clear_background(rl.RAYWHITE)
with gl.pushed_matrix():
    gl.translate(160, 120, 0); gl.rotate(30, 0, 0, 1); gl.scale(2, 1.5, 1)
    with gl.primitives(gl.QUADS):
        gl.color((230, 41, 55))
        gl.vertex2(-20, -20); gl.vertex2(-20, 20); gl.vertex2(20, 20); gl.vertex2(20, -20)
    gl.push_matrix()
    gl.translate(40, 0, 0); gl.mult_matrix(rl.Matrix.rotate_z(0.5))
    with gl.primitives(gl.TRIANGLES):
        gl.color((0, 121, 241)); gl.vertex2(0, 0); gl.vertex2(0, 30); gl.vertex2(30, 0)
    gl.pop_matrix()
    with gl.primitives(gl.TRIANGLES):
        gl.color((0, 228, 48)); gl.vertex2(-40, 0); gl.vertex2(-30, 30); gl.vertex2(-20, 0)
with gl.pushed_matrix():
    gl.load_identity(); gl.translate(10, 10, 0)
    with gl.primitives(gl.LINES):
        gl.color((0, 0, 0)); gl.vertex2(0, 0); gl.vertex2(100, 5)
"""

# A cube's faces vertex by vertex in 3D: culled front faces, a wireframe face, a
# triangle drawn through the cube with depth test off, then no depth writes.
STATE_3D_C = """
ClearBackground(RAYWHITE);
Camera3D cam = {{3, 2.5f, 4}, {0, 0, 0}, {0, 1, 0}, 45, CAMERA_PERSPECTIVE};
BeginMode3D(cam);
rlSetTexture(tex.id);
rlSetCullFace(RL_CULL_FACE_FRONT);
rlBegin(RL_QUADS); rlColor4ub(255, 255, 255, 255);
rlNormal3f(0, 0, 1);
rlTexCoord2f(0, 0); rlVertex3f(-1, -1, 1); rlTexCoord2f(1, 0); rlVertex3f(1, -1, 1);
rlTexCoord2f(1, 1); rlVertex3f(1, 1, 1); rlTexCoord2f(0, 1); rlVertex3f(-1, 1, 1);
rlNormal3f(0, 0, -1);
rlTexCoord2f(1, 0); rlVertex3f(-1, -1, -1); rlTexCoord2f(1, 1); rlVertex3f(-1, 1, -1);
rlTexCoord2f(0, 1); rlVertex3f(1, 1, -1); rlTexCoord2f(0, 0); rlVertex3f(1, -1, -1);
rlEnd();
rlSetTexture(0);
rlDrawRenderBatchActive();
rlSetCullFace(RL_CULL_FACE_BACK);
rlDisableBackfaceCulling();
rlEnableWireMode();
rlBegin(RL_QUADS); rlColor4ub(0, 0, 0, 255);
rlVertex3f(1, -1, 1); rlVertex3f(1, -1, -1); rlVertex3f(1, 1, -1); rlVertex3f(1, 1, 1);
rlEnd();
rlDrawRenderBatchActive();
rlDisableWireMode();
rlEnableBackfaceCulling();
rlDisableDepthTest();
rlBegin(RL_TRIANGLES); rlColor4ub(0, 121, 241, 255);
rlVertex3f(0, 0, -2); rlVertex3f(0.5f, 1.5f, 2); rlVertex3f(-0.5f, 1.5f, 2);
rlEnd();
rlDrawRenderBatchActive();
rlEnableDepthTest();
rlDisableDepthMask();
rlBegin(RL_TRIANGLES); rlColor4ub(0, 228, 48, 255);
rlVertex3f(-2, -1, 0); rlVertex3f(2, -1, 0); rlVertex3f(0, 2, 0);
rlEnd();
rlDrawRenderBatchActive();
rlEnableDepthMask();
rlBegin(RL_TRIANGLES); rlColor4ub(230, 41, 55, 255);
rlVertex3f(-2, -1.5f, -0.5f); rlVertex3f(2, -1.5f, -0.5f); rlVertex3f(0, 0, 1.5f);
rlEnd();
EndMode3D();
"""
STATE_3D_PY = """
rl.clear_background(rl.RAYWHITE)
with rl.mode_3d(rl.Camera3D((3, 2.5, 4), (0, 0, 0), (0, 1, 0), 45, rl.CameraProjection.Perspective)):
    gl.set_texture(tex)
    gl.set_cull_face(gl.CULL_FACE_FRONT)
    with gl.primitives(gl.QUADS):
        gl.color((255, 255, 255))
        gl.normal(0, 0, 1)
        gl.tex_coord(0, 0); gl.vertex3(-1, -1, 1); gl.tex_coord(1, 0); gl.vertex3(1, -1, 1)
        gl.tex_coord(1, 1); gl.vertex3(1, 1, 1); gl.tex_coord(0, 1); gl.vertex3(-1, 1, 1)
        gl.normal(0, 0, -1)
        gl.tex_coord(1, 0); gl.vertex3(-1, -1, -1); gl.tex_coord(1, 1); gl.vertex3(-1, 1, -1)
        gl.tex_coord(0, 1); gl.vertex3(1, 1, -1); gl.tex_coord(0, 0); gl.vertex3(1, -1, -1)
    gl.set_texture(None)
    gl.draw_render_batch_active()
    gl.set_cull_face(gl.CULL_FACE_BACK)
    gl.disable_backface_culling()
    gl.enable_wire_mode()
    with gl.primitives(gl.QUADS):
        gl.color((0, 0, 0))
        gl.vertex3(1, -1, 1); gl.vertex3(1, -1, -1); gl.vertex3(1, 1, -1); gl.vertex3(1, 1, 1)
    gl.draw_render_batch_active()
    gl.disable_wire_mode()
    gl.enable_backface_culling()
    gl.disable_depth_test()
    with gl.primitives(gl.TRIANGLES):
        gl.color((0, 121, 241)); gl.vertex3(0, 0, -2); gl.vertex3(0.5, 1.5, 2); gl.vertex3(-0.5, 1.5, 2)
    gl.draw_render_batch_active()
    gl.enable_depth_test()
    gl.disable_depth_mask()
    with gl.primitives(gl.TRIANGLES):
        gl.color((0, 228, 48)); gl.vertex3(-2, -1, 0); gl.vertex3(2, -1, 0); gl.vertex3(0, 2, 0)
    gl.draw_render_batch_active()
    gl.enable_depth_mask()
    with gl.primitives(gl.TRIANGLES):
        gl.color((230, 41, 55)); gl.vertex3(-2, -1.5, -0.5); gl.vertex3(2, -1.5, -0.5); gl.vertex3(0, 0, 1.5)
"""

# 2D state: scissor, custom blend factors and equations, colour mask, wide lines, and a
# viewport and projection of rlgl's own.
STATE_2D_C = """
ClearBackground((Color){40, 80, 120, 255});
rlEnableScissorTest(); rlScissor(20, 30, 100, 80);
DrawRectangle(0, 0, 320, 240, (Color){230, 41, 55, 255});
rlDrawRenderBatchActive(); rlDisableScissorTest();
rlSetBlendFactors(RL_ONE, RL_ONE, RL_FUNC_ADD); rlSetBlendMode(RL_BLEND_CUSTOM);
DrawRectangle(60, 60, 100, 100, (Color){0, 100, 40, 255});
rlSetBlendFactorsSeparate(RL_ONE, RL_ONE, RL_ZERO, RL_ONE, RL_FUNC_REVERSE_SUBTRACT, RL_FUNC_ADD);
rlSetBlendMode(RL_BLEND_CUSTOM_SEPARATE);
DrawRectangle(140, 20, 80, 80, (Color){10, 20, 200, 255});
rlSetBlendMode(RL_BLEND_ALPHA);
rlColorMask(true, false, true, true);
DrawRectangle(200, 120, 100, 100, (Color){250, 250, 250, 255});
rlDrawRenderBatchActive(); rlColorMask(true, true, true, true);
rlSetLineWidth(5);
rlBegin(RL_LINES); rlColor4ub(255, 255, 0, 255); rlVertex2f(10, 230); rlVertex2f(310, 180); rlEnd();
rlDrawRenderBatchActive(); rlSetLineWidth(1);
rlViewport(0, 0, 160, 120);
rlMatrixMode(RL_PROJECTION); rlPushMatrix(); rlLoadIdentity(); rlOrtho(0, 40, 30, 0, -1, 1);
rlMatrixMode(RL_MODELVIEW);
rlBegin(RL_TRIANGLES); rlColor4ub(255, 255, 255, 255);
rlVertex2f(5, 5); rlVertex2f(5, 25); rlVertex2f(35, 15); rlEnd();
rlDrawRenderBatchActive();
rlMatrixMode(RL_PROJECTION); rlPopMatrix(); rlMatrixMode(RL_MODELVIEW);
rlViewport(0, 0, GetRenderWidth(), GetRenderHeight());
"""
STATE_2D_PY = """
rl.clear_background((40, 80, 120))
gl.enable_scissor_test(); gl.scissor(20, 30, 100, 80)
rl.draw_rectangle(0, 0, 320, 240, (230, 41, 55))
gl.draw_render_batch_active(); gl.disable_scissor_test()
gl.set_blend_factors(gl.ONE, gl.ONE, gl.FUNC_ADD); gl.set_blend_mode(rl.BlendMode.Custom)
rl.draw_rectangle(60, 60, 100, 100, (0, 100, 40))
gl.set_blend_factors_separate(gl.ONE, gl.ONE, gl.ZERO, gl.ONE, gl.FUNC_REVERSE_SUBTRACT, gl.FUNC_ADD)
gl.set_blend_mode(rl.BlendMode.CustomSeparate)
rl.draw_rectangle(140, 20, 80, 80, (10, 20, 200))
gl.set_blend_mode(rl.BlendMode.Alpha)
gl.color_mask(True, False, True, True)
rl.draw_rectangle(200, 120, 100, 100, (250, 250, 250))
gl.draw_render_batch_active(); gl.color_mask(True, True, True, True)
gl.set_line_width(5)
with gl.primitives(gl.LINES):
    gl.color((255, 255, 0)); gl.vertex2(10, 230); gl.vertex2(310, 180)
gl.draw_render_batch_active(); gl.set_line_width(1)
gl.viewport(0, 0, 160, 120)
gl.matrix_mode(gl.PROJECTION); gl.push_matrix(); gl.load_identity(); gl.ortho(0, 40, 30, 0, -1, 1)
gl.matrix_mode(gl.MODELVIEW)
with gl.primitives(gl.TRIANGLES):
    gl.color((255, 255, 255)); gl.vertex2(5, 5); gl.vertex2(5, 25); gl.vertex2(35, 15)
gl.draw_render_batch_active()
gl.matrix_mode(gl.PROJECTION); gl.pop_matrix(); gl.matrix_mode(gl.MODELVIEW)
gl.viewport(0, 0, rl.window.render_width, rl.window.render_height)
"""


@pytest.mark.parametrize("c_draw, py_draw", [
    (IMMEDIATE_C, IMMEDIATE_PY), (STACK_C, STACK_PY), (STATE_3D_C, STATE_3D_PY), (STATE_2D_C, STATE_2D_PY),
], ids=["immediate", "matrix-stack", "state-3d", "state-2d"])
def test_scenes_draw_as_in_c(conformance, c_draw, py_draw):
    conformance.check(c_setup=TEXTURE_C, c_draw=c_draw, py_setup=TEXTURE_PY, py_draw=py_draw, frames=2)
