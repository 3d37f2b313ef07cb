"""Textured cube: a cube drawn vertex by vertex with rlgl's immediate mode, rendered into a
framebuffer of a colour texture and a depth texture, then shown through a post effect.

The big cube turns; a small one pokes through its side, and the depth attachment cuts
them where they meet. The post effect (space turns it off and on) darkens every other
row and the corners of the picture, reading the framebuffer's colour texture.
"""
import contextlib

import pelkin as rl
from pelkin.examples import running

WIDTH, HEIGHT = 640, 360
SKY = rl.Color(40, 44, 70)

POST = """#version 330
in vec2 fragTexCoord;
in vec4 fragColor;
uniform sampler2D texture0;
out vec4 finalColor;
void main() {
    vec4 c = texture(texture0, fragTexCoord);
    float row = mod(floor(gl_FragCoord.y), 2.0) < 1.0 ? 0.8 : 1.0;
    vec2 d = fragTexCoord - 0.5;
    float vignette = clamp(1.0 - 1.8 * dot(d, d), 0.0, 1.0);
    finalColor = vec4(c.rgb * row * vignette, 1.0) * fragColor;
}
"""

# Each face: its normal, then four corners (unit cube, counter-clockwise seen from outside)
# with their texture coordinates, as raylib's own textured cube lays them out.
FACES = [
    ((0, 0, 1), [((-1, -1, 1), (0, 0)), ((1, -1, 1), (1, 0)), ((1, 1, 1), (1, 1)), ((-1, 1, 1), (0, 1))]),
    ((0, 0, -1), [((-1, -1, -1), (1, 0)), ((-1, 1, -1), (1, 1)), ((1, 1, -1), (0, 1)), ((1, -1, -1), (0, 0))]),
    ((0, 1, 0), [((-1, 1, -1), (0, 1)), ((-1, 1, 1), (0, 0)), ((1, 1, 1), (1, 0)), ((1, 1, -1), (1, 1))]),
    ((0, -1, 0), [((-1, -1, -1), (1, 1)), ((1, -1, -1), (0, 1)), ((1, -1, 1), (0, 0)), ((-1, -1, 1), (1, 0))]),
    ((1, 0, 0), [((1, -1, -1), (1, 0)), ((1, 1, -1), (1, 1)), ((1, 1, 1), (0, 1)), ((1, -1, 1), (0, 0))]),
    ((-1, 0, 0), [((-1, -1, -1), (0, 0)), ((-1, -1, 1), (1, 0)), ((-1, 1, 1), (1, 1)), ((-1, 1, -1), (0, 1))]),
]


def draw_cube_texture(texture: rl.Texture, position: tuple[float, float, float], side: float,
                      tint: rl.Color) -> None:
    """A textured cube, one quad per face, through rlgl's immediate mode."""
    x, y, z = position
    half = side / 2
    gl = rl.rlgl
    gl.set_texture(texture)
    with gl.primitives(gl.QUADS):
        gl.color(tint)
        for normal, corners in FACES:
            gl.normal(*normal)
            for (cx, cy, cz), (u, v) in corners:
                gl.tex_coord(u, v)
                gl.vertex3(x + cx * half, y + cy * half, z + cz * half)
    gl.set_texture(None)


def main() -> None:
    rl.window.init(WIDTH, HEIGHT, "pelkin: textured cube")
    rl.window.target_fps = 60
    crate = rl.Texture.load_from_image(rl.Image.gen_checked(64, 64, 16, 16, rl.ORANGE, rl.DARKBLUE))
    # The framebuffer is the window's size, so it draws with the window's viewport.
    colour = rl.Texture.load_from_image(rl.Image.gen_color(WIDTH, HEIGHT, rl.BLANK))
    depth = rl.DepthTexture.load(WIDTH, HEIGHT)
    target = rl.Framebuffer.load()
    target.attach(colour, rl.FramebufferAttachType.ColorChannel0)
    target.attach(depth, rl.FramebufferAttachType.Depth)
    post = rl.Shader.load_from_memory(None, POST)
    camera = rl.Camera3D((0, 3, 7), (0, 0, 0), (0, 1, 0), 45.0, rl.CameraProjection.Perspective)
    effect, angle = True, 0.0
    try:
        while running():
            if rl.keyboard.pressed(rl.Key.Space):
                effect = not effect
            angle += 1.5
            with rl.drawing():
                with rl.framebuffer_mode(target):
                    rl.clear_background(SKY)
                    with rl.mode_3d(camera):
                        with rl.rlgl.pushed_matrix():
                            rl.rlgl.rotate(angle, 0, 1, 0)
                            draw_cube_texture(crate, (0, 0, 0), 2.0, rl.WHITE)
                        draw_cube_texture(crate, (1.2, 0.3, 0.6), 1.0, rl.SKYBLUE)
                        rl.draw_grid(10, 1.0)
                rl.clear_background(rl.BLACK)
                with rl.shader_mode(post) if effect else contextlib.nullcontext():
                    # A framebuffer's texture is stored upside down: a negative height flips it.
                    rl.draw_texture_rec(colour, (0, 0, WIDTH, -HEIGHT), (0, 0), rl.WHITE)
                rl.draw_text("space: post effect " + ("on" if effect else "off"), 10, 10, 20, rl.RAYWHITE)
    finally:
        for resource in (target, depth, colour, crate, post):
            resource.unload()
        rl.window.close()


if __name__ == "__main__":
    main()
