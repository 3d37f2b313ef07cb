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
