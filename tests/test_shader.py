"""Shaders: uniforms of every type reach the GPU as raylib's own calls send them, and a
shader that failed, was released or belongs to a closed window never reaches GL."""
import array
import json

import pytest

# Each rectangle's red channel picks what the fragment shader shows: mode = red / 10.
FRAGMENT = """#version 330
in vec2 fragTexCoord;
in vec4 fragColor;
out vec4 finalColor;
uniform sampler2D texture0;
uniform float uf; uniform vec2 uv2; uniform vec3 uv3; uniform vec4 uv4;
uniform int ui; uniform ivec2 ui2; uniform ivec3 ui3; uniform ivec4 ui4;
uniform uint uu; uniform uvec2 uu2; uniform uvec3 uu3; uniform uvec4 uu4;
uniform mat4 um;
uniform sampler2D tex1;
uniform float farr[3];
uniform ivec2 iarr[2];
uniform uint unused_by_python;
void main() {
    int mode = int(fragColor.r * 255.0 + 0.5) / 10;
    vec4 c = texture(texture0, fragTexCoord) * fragColor;
    if (mode == 1) c = vec4(uf, uv2, 1.0);
    else if (mode == 2) c = vec4(uv3, 1.0);
    else if (mode == 3) c = uv4;
    else if (mode == 4) c = vec4(float(ui) / 255.0, vec2(ui2) / 255.0, 1.0);
    else if (mode == 5) c = vec4(vec3(ui3) / 255.0, 1.0);
    else if (mode == 6) c = vec4(ui4) / 255.0;
    else if (mode == 7) c = vec4(float(uu) / 255.0, vec2(uu2) / 255.0, 1.0);
    else if (mode == 8) c = vec4(vec3(uu3) / 255.0, 1.0);
    else if (mode == 9) c = vec4(uu4) / 255.0;
    else if (mode == 10) c = clamp(um * vec4(0.1, 0.2, 0.3, 1.0), 0.0, 1.0);
    else if (mode == 11) c = texture(tex1, gl_FragCoord.xy / vec2(16.0, 8.0));
    else if (mode == 12) c = vec4(farr[0], farr[1], farr[2], 1.0);
    else if (mode == 13) c = vec4(vec2(iarr[0]) / 255.0, vec2(iarr[1]) / 255.0);
    finalColor = c;
}
"""

VERTEX = """#version 330
in vec3 vertexPosition;
in vec2 vertexTexCoord;
in vec4 vertexColor;
uniform mat4 mvp;
uniform vec2 shift;
out vec2 fragTexCoord;
out vec4 fragColor;
void main() {
    fragTexCoord = vertexTexCoord;
    fragColor = vertexColor;
    gl_Position = mvp * vec4(vertexPosition.xy + shift, vertexPosition.z, 1.0);
}
"""

# (uniform, raylib type, C value declaration, Python value): each Python value is given
# in another of the accepted forms.
UNIFORMS = [
    ("uf", "SHADER_UNIFORM_FLOAT", "float v[] = {0.25f};", "0.25"),
    ("uv2", "SHADER_UNIFORM_VEC2", "float v[] = {0.5f, 0.75f};", "rl.Vector2(0.5, 0.75)"),
    ("uv3", "SHADER_UNIFORM_VEC3", "float v[] = {0.1f, 0.6f, 0.9f};", "[0.1, 0.6, 0.9]"),
    ("uv4", "SHADER_UNIFORM_VEC4", "float v[] = {0.9f, 0.3f, 0.2f, 0.8f};", "array.array('f', [0.9, 0.3, 0.2, 0.8])"),
    ("ui", "SHADER_UNIFORM_INT", "int v[] = {200};", "200"),
    ("ui2", "SHADER_UNIFORM_IVEC2", "int v[] = {30, 90};", "(30, 90)"),
    ("ui3", "SHADER_UNIFORM_IVEC3", "int v[] = {250, 5, 128};", "array.array('i', [250, 5, 128]).tobytes()"),
    ("ui4", "SHADER_UNIFORM_IVEC4", "int v[] = {10, 20, 30, 255};", "array.array('i', [10, 20, 30, 255])"),
    ("uu", "SHADER_UNIFORM_UINT", "unsigned v[] = {77};", "77"),
    ("uu2", "SHADER_UNIFORM_UIVEC2", "unsigned v[] = {140, 210};", "(140, 210)"),
    ("uu3", "SHADER_UNIFORM_UIVEC3", "unsigned v[] = {1, 2, 255};", "array.array('I', [1, 2, 255])"),
    ("uu4", "SHADER_UNIFORM_UIVEC4", "unsigned v[] = {66, 99, 133, 255};", "bytearray(array.array('I', [66, 99, 133, 255]))"),
]


def c_string(text):
    return json.dumps(text)


def scene_c(vs_path=None):
    vs = f'"{vs_path}"' if vs_path else "0"
    sets = "\n".join(
        f'{{ {decl} SetShaderValue(sh, GetShaderLocation(sh, "{name}"), v, {kind}); }}'
        for name, kind, decl, _ in UNIFORMS)
    load = (f"Shader sh = LoadShader({vs}, fs_path);" if vs_path is not None
            else f"Shader sh = LoadShaderFromMemory(0, {c_string(FRAGMENT)});")
    setup = f"""
    const char *fs_path = TMP "scene.fs";
    SaveFileText(fs_path, {c_string(FRAGMENT)});
    {load}
    Texture2D tex = LoadTexture(DATA "red_blue_16x8.png");
    {sets}
    SetShaderValueMatrix(sh, GetShaderLocation(sh, "um"), MatrixMultiply(MatrixRotateZ(0.7f), MatrixTranslate(0.2f, 0.1f, 0.0f)));
    SetShaderValueTexture(sh, GetShaderLocation(sh, "tex1"), tex);
    {{ float v[] = {{0.3f, 0.5f, 0.7f}}; SetShaderValueV(sh, GetShaderLocation(sh, "farr"), v, SHADER_UNIFORM_FLOAT, 3); }}
    {{ int v[] = {{40, 80, 160, 255}}; SetShaderValueV(sh, GetShaderLocation(sh, "iarr"), v, SHADER_UNIFORM_IVEC2, 2); }}
    {{ float v[] = {{3.0f, 2.0f}}; SetShaderValue(sh, GetShaderLocation(sh, "shift"), v, SHADER_UNIFORM_VEC2); }}
    SetShaderValue(sh, -1, (float[]){{1.0f}}, SHADER_UNIFORM_FLOAT);
"""
    draw = """
    ClearBackground(RAYWHITE);
    DrawRectangle(0, 0, 320, 20, (Color){200, 30, 60, 255});
    BeginShaderMode(sh);
    for (int m = 0; m <= 13; m++) DrawRectangle(10 + (m % 7) * 44, 30 + (m / 7) * 60, 40, 50, (Color){m * 10, 100, 100, 255});
    DrawCircle(160, 200, 20, (Color){0, 255, 0, 255});
    EndShaderMode();
    DrawRectangle(250, 200, 40, 30, (Color){5, 100, 200, 255});
"""
    return setup, draw


def scene_py(vs_path=None):
    sets = "\n".join(f"sh.set_value(sh.get_location({name!r}), {value}, rl.ShaderUniformDataType.{kind[15:].title()})"
                     for name, kind, _, value in UNIFORMS)
    load = (f"sh = rl.Shader.load({vs_path!r}, fs_path)" if vs_path is not None
            else f"sh = rl.Shader.load_from_memory(None, {FRAGMENT!r})")
    setup = f"""
import array
fs_path = TMP / "scene.fs"
fs_path.write_text({FRAGMENT!r})
{load}
assert sh.valid
tex = rl.Texture.load(str(DATA / "red_blue_16x8.png"))
{sets}
sh.set_value_matrix(sh.get_location("um"), rl.Matrix.rotate_z(0.7) @ rl.Matrix.translate(0.2, 0.1, 0.0))
sh.set_value_texture(sh.get_location("tex1"), tex)
sh.set_value_v(sh.get_location("farr"), (0.3, 0.5, 0.7), rl.ShaderUniformDataType.Float, 3)
sh.set_value_v(sh.get_location("iarr"), [(40, 80), (160, 255)], rl.ShaderUniformDataType.Ivec2, 2)
sh.set_value(sh.get_location("shift"), (3, 2), rl.ShaderUniformDataType.Vec2)
sh.set_value(-1, 1.0, rl.ShaderUniformDataType.Float)
"""
    draw = """
rl.clear_background(rl.RAYWHITE)
rl.draw_rectangle(0, 0, 320, 20, (200, 30, 60, 255))
with rl.shader_mode(sh):
    for m in range(14):
        rl.draw_rectangle(10 + (m % 7) * 44, 30 + (m // 7) * 60, 40, 50, (m * 10, 100, 100, 255))
    rl.draw_circle(160, 200, 20, (0, 255, 0, 255))
rl.draw_rectangle(250, 200, 40, 30, (5, 100, 200, 255))
"""
    return setup, draw


def test_uniforms_of_every_type_as_raylib_draws_them(conformance):
    c_setup, c_draw = scene_c()
    py_setup, py_draw = scene_py()
    conformance.check(c_setup=c_setup, c_draw=c_draw, py_setup=py_setup, py_draw=py_draw)


def test_shader_files_with_a_vertex_stage(conformance, tmp_path):
    vs_path = tmp_path / "shift.vs"
    vs_path.write_text(VERTEX)
    c_setup, c_draw = scene_c(str(vs_path))
    py_setup, py_draw = scene_py(str(vs_path))
    conformance.check(c_setup=c_setup, c_draw=c_draw, py_setup=py_setup, py_draw=py_draw)


# ---- safety

RED_FS = """#version 330
out vec4 finalColor;
uniform vec4 tint;
void main() { finalColor = tint; }
"""

GL_PROGRAMS = """
import ctypes
_gl = ctypes.CDLL("libGL.so.1")
_gl.glIsProgram.restype = ctypes.c_ubyte
def gl_is_program(name):
    return bool(_gl.glIsProgram(name))
"""

SHOW = """
import pelkin as rl
from pelkin.image.image import Image
def show(shader=None, tint=None):
    rl.begin_drawing()
    rl.clear_background((0, 0, 0, 255))
    if shader is not None:
        rl.begin_shader_mode(shader)
    rl.draw_rectangle(0, 0, 8, 8, (0, 0, 255, 255))
    rl.end_shader_mode()
    rl.end_drawing()
    return Image.from_screen().get_pixel(2, 2)
"""


@pytest.fixture
def shader(window):
    sh = __import__("pelkin").Shader.load_from_memory(None, RED_FS)
    assert sh.valid
    yield sh
    sh.unload()


def test_without_a_window_nothing_reaches_gl(run_python):
    run_python(f"""
        import pytest
        import pelkin as rl
        sh = rl.Shader.load_from_memory(None, {RED_FS!r})
        assert (sh.valid, sh.id, sh.locs) == (False, 0, (-1,) * 32)
        assert rl.Shader.load(None, None).valid is False
        assert sh.get_location("tint") == -1
        sh.set_value(0, (1, 0, 0, 1), rl.ShaderUniformDataType.Vec4)   # nothing to set
        with pytest.raises(ValueError):                                  # still checked
            sh.set_value(0, (1, 0, 0), rl.ShaderUniformDataType.Vec4)
        for call in (lambda: rl.begin_shader_mode(sh), rl.end_shader_mode, lambda: rl.shader_mode(sh).__enter__()):
            with pytest.raises(RuntimeError, match="no window is open"):
                call()
        sh.unload()
    """)


def test_closed_window_takes_its_shaders_along(run_python):
    # Program names start over in a new context: the old shader's name now belongs to a
    # program of the new window, which neither its release nor its use may touch.
    run_python(GL_PROGRAMS + SHOW + f"""
import pytest
rl.window.init(32, 32, "first")
old, dropped = (rl.Shader.load_from_memory(None, {RED_FS!r}) for _ in range(2))
default = rl.Shader.load(None, None)
assert old.valid and default.valid
rl.window.close()
assert (old.valid, default.valid, old.locs) == (False, False, (-1,) * 32)
rl.window.init(32, 32, "second")
new = [rl.Shader.load_from_memory(None, {RED_FS!r}) for _ in range(2)]
assert [s.id for s in new] == [old.id, dropped.id], "the test needs the names to be reused"
for s in new:
    s.set_value(s.get_location("tint"), (1, 0, 0, 1), rl.ShaderUniformDataType.Vec4)
old.set_value(0, (0, 1, 0, 1), rl.ShaderUniformDataType.Vec4)
assert old.get_location("tint") == -1
assert show(old) == (0, 0, 255, 255)          # drawn with the default shader
old.unload()
del dropped
default.unload()
assert all(gl_is_program(s.id) for s in new)
assert show(new[0]) == show(new[1]) == (255, 0, 0, 255)
assert show() == (0, 0, 255, 255)
rl.window.close()
""")


def test_released_and_failed_shaders_draw_with_the_default_one(run_python):
    run_python(GL_PROGRAMS + SHOW + f"""
import pytest
rl.window.init(32, 32, "released")
sh = rl.Shader.load_from_memory(None, {RED_FS!r})
sh.set_value(sh.get_location("tint"), (1, 0, 0, 1), rl.ShaderUniformDataType.Vec4)
program = sh.id
# Released while raylib draws with it: raylib goes back to its default shader first.
rl.begin_drawing()
with rl.shader_mode(sh):
    rl.draw_rectangle(0, 0, 8, 8, (0, 0, 255, 255))
    sh.unload()
    rl.draw_rectangle(8, 0, 8, 8, (0, 0, 255, 255))
rl.end_drawing()
assert (sh.valid, sh.id, gl_is_program(program)) == (False, 0, False)
sh.unload()
sh.set_value(0, 1.0, rl.ShaderUniformDataType.Float)
assert show(sh) == (0, 0, 255, 255)
# A stage that does not compile, a program that does not link, a file that cannot be read.
failed = [rl.Shader.load_from_memory(None, "#version 330\\nvoid main() {{ oops }}"),
          rl.Shader.load_from_memory("#version 330\\nvoid main() {{ gl_Position = nowhere; }}", None),
          rl.Shader.load_from_memory(None, "#version 330\\nvoid not_main() {{}}"),
          rl.Shader.load("/nonexistent/shader.vs", None),
          rl.Shader.load(None, "/dev/zero")]
assert [(s.valid, s.id) for s in failed] == [(False, 0)] * 5
assert all(show(s) == (0, 0, 255, 255) for s in failed)
# raylib's default shader, handed out and released, lives on.
default = rl.Shader.load(None, None)
default_id = default.id
default.unload()
del default
assert gl_is_program(default_id) and show() == (0, 0, 255, 255)
rl.window.close()
""")


def test_default_shader_is_never_released_by_a_collected_object(run_python):
    run_python(GL_PROGRAMS + SHOW + """
rl.window.init(32, 32, "default")
for _ in range(3):
    rl.Shader.load(None, None)
    rl.Shader.load_from_memory(None, None)
assert show() == (0, 0, 255, 255)
rl.window.close()
""")


@pytest.mark.parametrize("value, kind, error, message", [
    (b"\0" * 12, "Vec4", ValueError, "buffer holds 12 bytes, 16 needed"),
    ((1.0, 2.0), "Vec3", ValueError, "1 Vec3 value takes 3 numbers, not 2"),
    ((1.0, 2.0, 3.0, 4.0), "Vec3", ValueError, "takes 3 numbers, not 4"),
    (1.0, "Vec2", TypeError, "must be a sequence of 2 numbers or a buffer, not float"),
    ("abc", "Float", TypeError, "must be a number, a sequence or a buffer"),
    (None, "Int", TypeError, "must be a number, a sequence or a buffer"),
    ((1, "x"), "Ivec2", TypeError, "set_value\\(\\) argument 'value'"),
    (-1, "Uint", OverflowError, "out of range 0 to 4294967295"),
    (2 ** 31, "Int", OverflowError, "out of range"),
    (array.array("f", [1, 2]), "Ivec2", TypeError, "takes a buffer of 'i' or raw bytes, not of 'f'"),
    (array.array("i", [1, 2]), "Uivec2", TypeError, "takes a buffer of 'I'"),
    (memoryview(b"\0" * 32)[::2], "Vec4", BufferError, None),
])
def test_values_are_checked_against_the_uniform_type(shader, value, kind, error, message):
    import pelkin as rl

    for location in (shader.get_location("tint"), -1):
        with pytest.raises(error, match=message):
            shader.set_value(location, value, rl.ShaderUniformDataType[kind])


@pytest.mark.parametrize("call, error, message", [
    (lambda sh: sh.set_value(0, 1.0, 13), ValueError, "uniform_type.*0 to 12.*not 13"),
    (lambda sh: sh.set_value(0, 1.0, -1), ValueError, "ShaderUniformDataType"),
    (lambda sh: sh.set_value_v(0, (1.0,), 0, -1), ValueError, "count.*must not be negative"),
    (lambda sh: sh.set_value_v(0, (1.0, 2.0), 0, 3), ValueError, "3 Float values take 3 numbers, not 2"),
    (lambda sh: sh.set_value_v(0, [(1, 2), (3,)], 1, 2), ValueError, "1 Vec2 value takes 2 numbers, not 1"),
    (lambda sh: sh.set_value_v(0, b"\0" * 20, 1, 3), ValueError, "20 bytes, 24 needed"),
    (lambda sh: sh.set_value_v(0, "x", 0, 1), TypeError,
     r"^Shader\.set_value_v\(\) argument 'values' must be a number, a sequence or a buffer, not str$"),
    (lambda sh: sh.set_value_matrix(0, (1, 2, 3)), ValueError, "matrix"),
    (lambda sh: sh.set_value_texture(0, None), TypeError, "texture"),
    (lambda sh: sh.set_loc(32, 0), ValueError, "ShaderLocationIndex"),
    (lambda sh: sh.get_location("ti\0nt"), ValueError, "null character"),
    (lambda sh: sh.get_location(b"tint"), TypeError, "str or None"),
])
def test_bad_arguments_name_the_parameter(shader, call, error, message):
    with pytest.raises(error, match=message):
        call(shader)


@pytest.mark.parametrize("call, error, message", [
    (lambda rl: rl.Shader.load_from_memory(None, "void main() {}\0"), ValueError, "fs_code.*null character"),
    (lambda rl: rl.Shader.load_from_memory(b"code", None), TypeError, "vs_code"),
    (lambda rl: rl.Shader.load(3, None), TypeError, "vs_path"),
    (lambda rl: rl.Shader.load(None, "a\0b"), ValueError, "fs_path"),
    (lambda rl: rl.Shader("a.vs", "a.fs"), TypeError, "use Shader.load\\(vs_path, fs_path\\)"),
])
def test_bad_loader_arguments(window, call, error, message):
    import pelkin as rl

    with pytest.raises(error, match=message):
        call(rl)


def test_values_in_every_accepted_form_reach_the_uniform(shader):
    import pelkin as rl

    tint = shader.get_location("tint")
    rendered = []
    for value in ((1, 0, 0, 1), [1.0, 0.0, 0.0, 1.0], rl.Vector4(1, 0, 0, 1), array.array("f", [1, 0, 0, 1]),
                  array.array("f", [1, 0, 0, 1]).tobytes(), ((1, 0, 0, 1),)):
        shader.set_value(tint, (0, 1, 0, 1), rl.ShaderUniformDataType.Vec4)
        if len(value) == 1:
            shader.set_value_v(tint, value, rl.ShaderUniformDataType.Vec4, 1)
        else:
            shader.set_value(tint, value, rl.ShaderUniformDataType.Vec4)
        rl.begin_drawing()
        rl.clear_background((0, 0, 0, 255))
        with rl.shader_mode(shader):
            rl.draw_rectangle(0, 0, 8, 8, (0, 0, 255, 255))
        rl.end_drawing()
        rendered.append(__import__("pelkin").Image.from_screen().get_pixel(2, 2))
    assert rendered == [(255, 0, 0, 255)] * len(rendered)


def test_locations_and_the_location_table(shader):
    import pelkin as rl

    assert shader.get_location("tint") >= 0
    assert shader.get_location("missing") == -1 and shader.get_location(None) == -1
    assert shader.get_location_attrib("vertexPosition") == shader.locs[rl.ShaderLocationIndex.VertexPosition] >= 0
    assert shader.locs[rl.ShaderLocationIndex.ColorDiffuse] == -1
    shader.set_loc(rl.ShaderLocationIndex.ColorDiffuse, shader.get_location("tint"))
    assert shader.locs[rl.ShaderLocationIndex.ColorDiffuse] == shader.get_location("tint")
    assert len(shader.locs) == 32


# ---- sources whose macros expand without bound in the driver's preprocessor

def doubling(first, step, levels=60):
    return first + "".join(step.format(i, i - 1) for i in range(1, levels))


EXPANDING = {
    "object-like": doubling("#define A0 x+x\n", "#define A{0} A{1}+A{1}\n") + "#define TOP A59\n",
    "function-like": "#define D(x) x+x\n#define TOP " + "D(" * 60 + "x" + ")" * 60 + "\n",
    # A name whose macro ends its replacement takes the '(' after it: doubling through calls.
    "name then call": "#define F G\n#define G(x) x+x\n#define TOP " + "F(" * 60 + "x" + ")" * 60 + "\n",
    # Nothing comes out, but the driver still walks 2**60 empty replacements.
    "empty": doubling("#define E\n#define A0 E E\n", "#define A{0} A{1} A{1}\n") + "#define TOP A59 x\n",
    "pasted name": doubling("#define A0 x+x\n", "#define A{0} A{1}+A{1}\n") + "#define CAT(a, b) a##b\n"
                   "#define TOP CAT(A, 59)\n",
    "in a condition": doubling("#define A0 1+1\n", "#define A{0} A{1}+A{1}\n") + "#if A59 > 0\n#endif\n"
                      "#define TOP x\n",
    "in the unused branch": doubling("#define A0 x+x\n", "#define A{0} A{1}+A{1}\n") +
                            "#ifndef NEVER\n#define TOP A59\n#else\n#define TOP x\n#endif\n",
}


def expanding_stage(macros):
    return ("#version 330\n" + macros + "out vec4 finalColor;\n"
            "void main() { float x = 1.0; finalColor = vec4(TOP); }\n")


@pytest.mark.parametrize("macros", EXPANDING.values(), ids=EXPANDING.keys())
def test_sources_whose_macros_expand_without_bound_fail_to_compile(run_python, tmp_path, macros):
    # The driver's preprocessor took gigabytes (or ran out of address space) on these.
    source = expanding_stage(macros)
    (tmp_path / "bomb.fs").write_text(source)
    out = run_python(f"""
        import faulthandler, resource
        import pelkin as rl
        rl.window.init(64, 48, "macros")
        with open("/proc/self/status") as status:
            size = next(int(line.split()[1]) * 1024 for line in status if line.startswith("VmSize:"))
        resource.setrlimit(resource.RLIMIT_AS, (size + (1 << 30), size + (1 << 30)))
        faulthandler.dump_traceback_later(30, exit=True)
        print(rl.Shader.load_from_memory(None, {source!r}).valid,
              rl.Shader.load_from_memory({source.replace("finalColor", "gl_Position")!r}, None).valid,
              rl.Shader.load(None, {str(tmp_path / "bomb.fs")!r}).valid)
        rl.window.close()
    """, timeout=120)
    *log, result = out.stdout.splitlines()
    assert result.split() == ["False"] * 3
    assert sum("macros expand past" in line for line in log) == 3


@pytest.mark.parametrize("macros", [
    "#define TOP x\n",
    "#define SQ(v) ((v) * (v))\n#define TOP SQ(SQ(SQ(SQ(x))))\n",
    "#define A0 x+x\n" + "".join(f"#define A{i} A{i - 1}+A{i - 1}\n" for i in range(1, 9)) + "#define TOP A8\n",
    "#define ONE 1.0\n#define CAT(a, b) a##b\n#define TOP (x * CAT(O, NE))\n",
    "#define TOP x // A0 A0 A0\n/* #define TOP y\n */\n",
    "#define SELF SELF\n#define TOP x\n",
], ids=["plain", "nested calls", "256 tokens", "pasted name", "comments", "self-reference"])
def test_sources_with_bounded_macros_compile(window, macros):
    import pelkin as rl

    shader = rl.Shader.load_from_memory(None, expanding_stage(macros))
    assert shader.valid
    shader.unload()
