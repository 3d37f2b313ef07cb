"""The window's drawing calls give the pixels raylib itself gives, and the harness that
compares them notices a difference."""
import pytest

TEXTURE_SETUP_C = 'Texture2D tex = LoadTexture(DATA "red_blue_16x8.png");'
TEXTURE_SETUP_PY = (
    "from pelkin.texture.texture import Texture\n"
    "tex = Texture.load(str(DATA / 'red_blue_16x8.png'))"
)


@pytest.mark.parametrize("x, y, tint", [
    (0, 0, (255, 255, 255, 255)),
    (37, 101, (255, 255, 255, 255)),
    (-5, 230, (10, 200, 30, 255)),
    (300, 12, (255, 255, 255, 128)),
])
def test_draw_texture(conformance, x, y, tint):
    conformance.check(
        c_setup=TEXTURE_SETUP_C,
        c_draw=f"ClearBackground((Color){{245, 245, 245, 255}});"
               f"DrawTexture(tex, {x}, {y}, (Color){{{tint[0]}, {tint[1]}, {tint[2]}, {tint[3]}}});",
        py_setup=TEXTURE_SETUP_PY,
        py_draw=f"window.clear((245, 245, 245, 255))\nwindow.draw_texture(tex, {x}, {y}, {tint})",
    )


def test_a_difference_is_reported(conformance):
    with pytest.raises(AssertionError, match="pixels differ; first at \\(10, 20\\)"):
        conformance.check(
            c_setup=TEXTURE_SETUP_C,
            c_draw="ClearBackground(RAYWHITE); DrawTexture(tex, 10, 20, WHITE);",
            py_setup=TEXTURE_SETUP_PY,
            py_draw="window.clear((245, 245, 245, 255))\nwindow.draw_texture(tex, 11, 20)",
        )


def test_a_scene_of_one_colour_is_refused(conformance):
    with pytest.raises(AssertionError, match="tests nothing"):
        conformance.check(c_draw="ClearBackground(RAYWHITE);",
                          py_draw="window.clear((245, 245, 245, 255))")


# A framebuffer of a colour texture and a depth attachment: a near cube, then a far one
# drawn after it, which the depth attachment hides where the near one covers it. Its
# texture is then shown in the window, and a corner of it blitted over.
FRAMEBUFFER_SETUP_C = """
Image blank = GenImageColor(320, 240, BLACK);
Texture2D colour = LoadTextureFromImage(blank);
UnloadImage(blank);
unsigned int depth = rlLoadTextureDepth(320, 240, %(renderbuffer)s);
unsigned int fbo = rlLoadFramebuffer();
rlFramebufferAttach(fbo, colour.id, RL_ATTACHMENT_COLOR_CHANNEL0, RL_ATTACHMENT_TEXTURE2D, 0);
rlFramebufferAttach(fbo, depth, RL_ATTACHMENT_DEPTH, %(depth_type)s, 0);
if (!rlFramebufferComplete(fbo)) return 5;
Camera3D camera = { { 3.0f, 4.0f, 9.0f }, { 0.0f, 0.0f, 0.0f }, { 0.0f, 1.0f, 0.0f }, 45.0f, CAMERA_PERSPECTIVE };
"""
FRAMEBUFFER_DRAW_C = """
rlDrawRenderBatchActive(); rlEnableFramebuffer(fbo);
ClearBackground((Color){ 20, 20, 40, 255 });
BeginMode3D(camera);
DrawCube((Vector3){ 0.5f, 0.0f, 2.0f }, 2.0f, 2.0f, 2.0f, RED);
DrawCubeWires((Vector3){ 0.5f, 0.0f, 2.0f }, 2.0f, 2.0f, 2.0f, YELLOW);
DrawCube((Vector3){ -0.5f, 0.5f, -1.0f }, 4.0f, 3.0f, 1.0f, BLUE);
EndMode3D();
rlDrawRenderBatchActive(); rlDisableFramebuffer();
ClearBackground(RAYWHITE);
DrawTextureRec(colour, (Rectangle){ 0, 0, 320, -240 }, (Vector2){ 0, 0 }, WHITE);
rlDrawRenderBatchActive();
rlBindFramebuffer(RL_READ_FRAMEBUFFER, fbo); rlBindFramebuffer(RL_DRAW_FRAMEBUFFER, 0);
rlBlitFramebuffer(100, 80, 120, 90, 0, 0, 60, 45, 0x4000);
rlDisableFramebuffer();
"""
FRAMEBUFFER_SETUP_PY = """
colour = rl.Texture.load_from_image(rl.Image.gen_color(320, 240, rl.BLACK))
depth = rl.DepthTexture.load(320, 240, renderbuffer=%(renderbuffer)s)
fb = rl.Framebuffer.load()
fb.attach(colour, rl.FramebufferAttachType.ColorChannel0)
fb.attach(depth, rl.FramebufferAttachType.Depth)
assert fb.complete
camera = rl.Camera3D((3, 4, 9), (0, 0, 0), (0, 1, 0), 45.0, rl.CameraProjection.Perspective)
"""
FRAMEBUFFER_DRAW_PY = """
with rl.framebuffer_mode(fb):
    window.clear((20, 20, 40, 255))
    with rl.mode_3d(camera):
        rl.draw_cube((0.5, 0, 2), 2, 2, 2, rl.RED)
        rl.draw_cube_wires((0.5, 0, 2), 2, 2, 2, rl.YELLOW)
        rl.draw_cube((-0.5, 0.5, -1), 4, 3, 1, rl.BLUE)
window.clear(rl.RAYWHITE)
rl.draw_texture_rec(colour, (0, 0, 320, -240), (0, 0), rl.WHITE)
fb.blit(100, 80, 120, 90, 0, 0, 60, 45, rl.BlitMask.Color)
"""


@pytest.mark.parametrize("renderbuffer", [False, True], ids=["depth texture", "depth renderbuffer"])
def test_framebuffer_with_colour_and_depth(conformance, renderbuffer):
    c = dict(renderbuffer="true" if renderbuffer else "false",
             depth_type="RL_ATTACHMENT_RENDERBUFFER" if renderbuffer else "RL_ATTACHMENT_TEXTURE2D")
    conformance.check(c_setup=FRAMEBUFFER_SETUP_C % c, c_draw=FRAMEBUFFER_DRAW_C,
                      py_setup=FRAMEBUFFER_SETUP_PY % dict(renderbuffer=renderbuffer), py_draw=FRAMEBUFFER_DRAW_PY,
                      frames=2)


# Two quads of a vertex buffer, coloured by a second one and placed by a uniform, drawn by
# index with a custom shader between raylib's own batched shapes.
VERTEX_SHADER = r"""#version 330
layout(location = 0) in vec2 position;
layout(location = 1) in vec4 colour;
uniform vec2 shift;
out vec4 tint;
void main() { tint = colour; gl_Position = vec4(position + shift, 0.0, 1.0); }
"""
FRAGMENT_SHADER = r"""#version 330
in vec4 tint;
out vec4 result;
void main() { result = tint; }
"""
POSITIONS = [-0.9, -0.9, -0.1, -0.9, -0.1, -0.1, -0.9, -0.1, 0.1, 0.2, 0.8, 0.3, 0.7, 0.9, 0.2, 0.8]
COLOURS = [255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 0, 255,
           90, 0, 160, 255, 0, 160, 160, 200, 250, 130, 0, 255, 40, 40, 40, 255]
INDICES = [0, 1, 2, 2, 3, 0, 4, 5, 6, 6, 7, 4]


def c_array(kind, values):
    return "{" + ", ".join(f"{v}f" if kind == "float" else str(v) for v in values) + "}"


def test_vertex_buffer_drawn_with_a_custom_shader(conformance):
    c_setup = f"""
        const char *vs = {json_string(VERTEX_SHADER)};
        const char *fs = {json_string(FRAGMENT_SHADER)};
        Shader shader = LoadShaderFromMemory(vs, fs);
        int shift = GetShaderLocation(shader, "shift");
        float positions[] = {c_array("float", POSITIONS)};
        unsigned char colours[] = {c_array("u8", COLOURS)};
        unsigned short indices[] = {c_array("u16", INDICES)};
        unsigned int vao = rlLoadVertexArray();
        unsigned int vbo = rlLoadVertexBuffer(positions, sizeof(positions), false);
        unsigned int cbo = rlLoadVertexBuffer(colours, sizeof(colours), false);
        rlEnableVertexArray(vao);
        rlEnableVertexBuffer(vbo);
        rlSetVertexAttribute(0, 2, RL_FLOAT, false, 0, 0);
        rlEnableVertexAttribute(0);
        rlEnableVertexBuffer(cbo);
        rlSetVertexAttribute(1, 4, RL_UNSIGNED_BYTE, true, 0, 0);
        rlEnableVertexAttribute(1);
        rlDisableVertexArray();
        rlDisableVertexArray();
        unsigned int ebo = rlLoadVertexBufferElement(indices, sizeof(indices), false);
        rlEnableVertexArray(vao);
        rlEnableVertexBufferElement(ebo);
        rlDisableVertexArray();
    """
    c_draw = """
        ClearBackground(RAYWHITE);
        DrawRectangle(20, 20, 140, 90, SKYBLUE);
        SetShaderValue(shader, shift, (float[2]){ 0.05f * frame, 0.0f }, SHADER_UNIFORM_VEC2);
        rlDrawRenderBatchActive(); rlEnableShader(shader.id); rlEnableVertexArray(vao);
        rlDrawVertexArrayElements(0, 12, 0);
        rlDisableVertexArray(); rlDisableShader();
        rlDrawRenderBatchActive(); rlEnableShader(shader.id); rlEnableVertexArray(vao);
        rlDrawVertexArray(4, 3);
        rlDisableVertexArray(); rlDisableShader();
        DrawCircle(160, 120, 25, MAROON);
    """
    py_setup = f"""
        import array
        shader = rl.Shader.load_from_memory({VERTEX_SHADER!r}, {FRAGMENT_SHADER!r})
        shift = shader.get_location("shift")
        va = rl.VertexArray.load()
        va.set_attribute(0, rl.VertexBuffer.load(array.array("f", {POSITIONS!r})), size=2)
        va.set_attribute(1, rl.VertexBuffer.load(bytes({COLOURS!r})), size=4,
                         type=rl.VertexAttribType.UnsignedByte, normalized=True)
        va.set_indices(rl.IndexBuffer.load(array.array("H", {INDICES!r})))
    """
    py_draw = """
        window.clear(rl.RAYWHITE)
        rl.draw_rectangle(20, 20, 140, 90, rl.SKYBLUE)
        shader.set_value(shift, (0.05 * frame, 0.0), rl.ShaderUniformDataType.Vec2)
        va.draw_elements(0, 12, shader)
        va.draw(4, 3, shader)
        rl.draw_circle(160, 120, 25, rl.MAROON)
    """
    conformance.check(c_setup=c_setup, c_draw=c_draw, py_setup=py_setup, py_draw=py_draw, frames=3)


def json_string(text):
    import json
    return json.dumps(text)
