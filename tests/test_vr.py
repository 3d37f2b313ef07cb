"""raylib's VR simulator: the stereo configuration computed from a device's parameters, and
the stereo mode that draws each eye with its own projection, as raylib itself does."""
import copy
import pickle

import pytest

# The head-mounted display of raylib's VR example (an Oculus Rift CV1).
DEVICE = dict(h_resolution=2160, v_resolution=1200, h_screen_size=0.133793, v_screen_size=0.0669,
              eye_to_screen_distance=0.041, lens_separation_distance=0.07, interpupillary_distance=0.07,
              lens_distortion_values=(1.0, 0.22, 0.24, 0.0), chroma_ab_correction=(0.996, -0.004, 1.014, 0.0))

DEVICE_C = """
    VrDeviceInfo device = { .hResolution = 2160, .vResolution = 1200, .hScreenSize = 0.133793f,
        .vScreenSize = 0.0669f, .eyeToScreenDistance = 0.041f, .lensSeparationDistance = 0.07f,
        .interpupillaryDistance = 0.07f, .lensDistortionValues = {1.0f, 0.22f, 0.24f, 0.0f},
        .chromaAbCorrection = {0.996f, -0.004f, 1.014f, 0.0f} };
    VrStereoConfig config = LoadVrStereoConfig(device);
"""

# The configuration's lens parameters as colours: what the distortion shader would receive.
LENS_FS = """#version 330
out vec4 finalColor;
uniform vec2 leftLensCenter; uniform vec2 rightScreenCenter; uniform vec2 scale; uniform vec2 scaleIn;
void main() { finalColor = vec4(leftLensCenter.x, rightScreenCenter.y, scale.x, 1.0) + vec4(0.0, 0.0, scaleIn.y * 0.01, 0.0); }
"""


def test_stereo_drawing_as_raylib_draws_it(conformance):
    # Each eye draws the batch into its half of the window, through its projection and offset.
    c_setup = DEVICE_C + f"""
    Shader sh = LoadShaderFromMemory(0, {LENS_FS!r});
""".replace("'", '"').replace("\\n", "\\n") + """
    SetShaderValue(sh, GetShaderLocation(sh, "leftLensCenter"), config.leftLensCenter, SHADER_UNIFORM_VEC2);
    SetShaderValue(sh, GetShaderLocation(sh, "rightScreenCenter"), config.rightScreenCenter, SHADER_UNIFORM_VEC2);
    SetShaderValue(sh, GetShaderLocation(sh, "scale"), config.scale, SHADER_UNIFORM_VEC2);
    SetShaderValue(sh, GetShaderLocation(sh, "scaleIn"), config.scaleIn, SHADER_UNIFORM_VEC2);
"""
    c_draw = """
    ClearBackground(RAYWHITE);
    DrawRectangle(0, 200, 320, 40, DARKGRAY);
    BeginVrStereoMode(config);
    DrawRectangleRec((Rectangle){ -0.4f, -0.3f, 0.5f, 0.4f }, RED);
    DrawTriangle((Vector2){ 0.0f, 0.2f }, (Vector2){ 0.3f, 0.5f }, (Vector2){ 0.3f, 0.2f }, BLUE);
    BeginShaderMode(sh);
    DrawRectangleRec((Rectangle){ 0.1f, -0.5f, 0.3f, 0.3f }, WHITE);
    EndShaderMode();
    EndVrStereoMode();
    DrawRectangle(10, 10, 30, 20, GREEN);
"""
    py_setup = f"""
config = rl.load_vr_stereo_config(rl.VrDeviceInfo(**{DEVICE!r}))
sh = rl.Shader.load_from_memory(None, {LENS_FS!r})
for name, field in (("leftLensCenter", "left_lens_center"), ("rightScreenCenter", "right_screen_center"),
                    ("scale", "scale"), ("scaleIn", "scale_in")):
    sh.set_value(sh.get_location(name), getattr(config, field), rl.ShaderUniformDataType.Vec2)
"""
    py_draw = """
rl.clear_background(rl.RAYWHITE)
rl.draw_rectangle(0, 200, 320, 40, rl.DARKGRAY)
with rl.vr_stereo_mode(config):
    rl.draw_rectangle_rec((-0.4, -0.3, 0.5, 0.4), rl.RED)
    rl.draw_triangle((0.0, 0.2), (0.3, 0.5), (0.3, 0.2), rl.BLUE)
    with rl.shader_mode(sh):
        rl.draw_rectangle_rec((0.1, -0.5, 0.3, 0.3), rl.WHITE)
rl.draw_rectangle(10, 10, 30, 20, rl.GREEN)
"""
    conformance.check(c_setup=c_setup, c_draw=c_draw, py_setup=py_setup, py_draw=py_draw)


def test_configuration_values():
    import pelkin as rl

    device = rl.VrDeviceInfo(**DEVICE)
    config = rl.load_vr_stereo_config(device)
    assert config == rl.load_vr_stereo_config(tuple(DEVICE.values()))
    assert config.left_lens_center[1] == 0.5 and config.left_lens_center[0] + config.right_lens_center[0] == pytest.approx(1.0)
    assert config.projection[0] != config.projection[1] and isinstance(config.view_offset[0], rl.Matrix)
    for value in (device, config):
        assert pickle.loads(pickle.dumps(value)) == value == copy.copy(value)
    device.lens_distortion_values = [0.5, 0.5, 0.5, 0.5]
    assert device.lens_distortion_values == (0.5, 0.5, 0.5, 0.5)
    config.projection = (rl.Matrix(), rl.Matrix.translate(1, 2, 3))
    assert config.projection[1] == rl.Matrix.translate(1, 2, 3)
    assert rl.unload_vr_stereo_config(config) is None
    # A device without sizes gives raylib's infinities and NaNs, not a crash.
    empty = rl.load_vr_stereo_config(rl.VrDeviceInfo())
    assert empty.scale != empty.scale


@pytest.mark.parametrize("call, error, message", [
    (lambda rl: rl.VrDeviceInfo(lens_distortion_values=(1, 2)), ValueError, "sequence of 4 items, not 2"),
    (lambda rl: rl.VrDeviceInfo(chroma_ab_correction=1.0), TypeError, "sequence of 4 items"),
    (lambda rl: rl.VrDeviceInfo(h_resolution=2**40), OverflowError, None),
    (lambda rl: rl.VrStereoConfig(projection=(rl.Matrix(),)), ValueError, "sequence of 2 items, not 1"),
    (lambda rl: rl.VrStereoConfig(scale=("a", 1)), TypeError, None),
    (lambda rl: rl.load_vr_stereo_config(None), TypeError, "device"),
    (lambda rl: rl.begin_vr_stereo_mode((1, 2)), ValueError, "config"),
])
def test_bad_values(call, error, message):
    import pelkin as rl

    with pytest.raises(error, match=message):
        call(rl)


def test_stereo_mode_needs_a_window(run_python):
    run_python("""
        import pytest
        import pelkin as rl
        config = rl.load_vr_stereo_config(rl.VrDeviceInfo(2160, 1200, 0.13, 0.07, 0.04, 0.07, 0.07))
        for call in (lambda: rl.begin_vr_stereo_mode(config), rl.end_vr_stereo_mode,
                     lambda: rl.vr_stereo_mode(config).__enter__()):
            with pytest.raises(RuntimeError, match="no window is open"):
                call()
    """)
