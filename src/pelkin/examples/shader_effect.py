"""Shader effect: a scene drawn into a RenderTexture, then through a GLSL fragment shader.

SPACE switches the effect (grayscale, posterize, wave); hold the left button and move to
drag the line right of which the shader acts, so the original stays beside it. The shader
is GLSL 330 written below, its uniforms set every frame with Shader.set_value.
"""
import math

import pelkin as rl
from pelkin.examples import running

WIDTH, HEIGHT = 800, 450
EFFECTS = ("grayscale", "posterize", "wave")
BARS = (rl.RED, rl.ORANGE, rl.GOLD, rl.LIME, rl.SKYBLUE, rl.BLUE, rl.PURPLE, rl.PINK)

FRAGMENT = """#version 330
in vec2 fragTexCoord;
in vec4 fragColor;
uniform sampler2D texture0;
uniform vec4 colDiffuse;
uniform int effect;      // an index into EFFECTS
uniform float seconds;
uniform float split;     // the shader acts right of this x, in window pixels
out vec4 finalColor;

void main() {
    bool acts = gl_FragCoord.x >= split;
    vec2 uv = fragTexCoord;
    if (acts && effect == 2) {
        uv.x += sin(uv.y * 40.0 + seconds * 4.0) * 0.012;
    }
    vec4 colour = texture(texture0, uv) * colDiffuse * fragColor;
    if (acts && effect == 0) {
        colour.rgb = vec3(dot(colour.rgb, vec3(0.299, 0.587, 0.114)));
    } else if (acts && effect == 1) {
        colour.rgb = floor(colour.rgb * 3.0 + 0.5) / 3.0;    // four levels a channel
    }
    finalColor = colour;
}
"""


def draw_scene(seconds: float) -> None:
    rl.draw_rectangle_gradient_v(0, 0, WIDTH, 300, rl.Color(20, 30, 90), rl.Color(240, 140, 90))
    rl.draw_circle(WIDTH // 2, 250, 90, rl.Color(255, 220, 120))
    for i, colour in enumerate(BARS):
        rl.draw_rectangle(i * WIDTH // len(BARS), 300, WIDTH // len(BARS), 150, colour)
    for i in range(6):
        x = 70 + i * 132
        y = 180 + 60 * math.sin(seconds * 2 + i)
        rl.draw_poly((x, y), 5, 34, seconds * 90 + i * 30, BARS[(i * 3) % len(BARS)])
        rl.draw_poly_lines_ex((x, y), 5, 34, seconds * 90 + i * 30, 3, rl.RAYWHITE)


def main() -> None:
    rl.window.init(WIDTH, HEIGHT, "pelkin: shader effect")
    rl.window.target_fps = 60
    scene = rl.RenderTexture.load(WIDTH, HEIGHT)
    scene.texture.wrap = rl.TextureWrap.Clamp   # the wave reads past the edges: repeat the edge, not the far side
    shader = rl.Shader.load_from_memory(None, FRAGMENT)
    effect_at, seconds_at, split_at = (shader.get_location(name) for name in ("effect", "seconds", "split"))
    effect, split, frame = 0, WIDTH / 2, 0
    try:
        while running():
            if rl.keyboard.pressed(rl.Key.Space):
                effect = (effect + 1) % len(EFFECTS)
            if rl.mouse.down(rl.MouseButton.Left):
                split = min(max(rl.mouse.x, 0), WIDTH)
            seconds = frame / 60             # counted in frames, so a recorded run repeats exactly
            shader.set_value(effect_at, effect, rl.ShaderUniformDataType.Int)
            shader.set_value(seconds_at, seconds, rl.ShaderUniformDataType.Float)
            shader.set_value(split_at, split, rl.ShaderUniformDataType.Float)
            with rl.drawing():
                with rl.texture_mode(scene):
                    draw_scene(seconds)
                with rl.shader_mode(shader):
                    # A render texture is stored upside down: a negative source height flips it.
                    rl.draw_texture_rec(scene.texture, (0, 0, WIDTH, -HEIGHT), (0, 0))
                rl.draw_line_ex((split, 0), (split, HEIGHT), 3, rl.RAYWHITE)
                rl.draw_rectangle(0, 0, WIDTH, 32, rl.fade(rl.BLACK, 0.6))
                rl.draw_text("original", 10, 6, 20, rl.RAYWHITE)
                rl.draw_text(EFFECTS[effect], WIDTH - 10 - rl.measure_text(EFFECTS[effect], 20), 6, 20, rl.GOLD)
                rl.draw_text("SPACE: next effect   drag: move the line", 200, HEIGHT - 26, 20, rl.RAYWHITE)
            frame += 1
    finally:
        shader.unload()
        scene.unload()
        rl.window.close()


if __name__ == "__main__":
    main()
