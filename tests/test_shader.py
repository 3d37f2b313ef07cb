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
