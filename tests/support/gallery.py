"""The gallery's headless runs, shared by its tests and the wheel's: each case runs one
program for a number of frames with scripted X input and checks its last frame's
screenshot where the colours that matter are. Screenshots land in screenshots/."""
import dataclasses
import os
import pathlib
import random
import subprocess
from typing import Callable

from conftest import REAL_TIME_AUDIO

ROOT = pathlib.Path(__file__).resolve().parents[2]
SCREENSHOTS = ROOT / "screenshots"


class Shot:
    """A screenshot's pixels, read through raylib's own image loader."""

    def __init__(self, path):
        from pelkin.image.image import Image

        self.image = Image.load(str(path))
        assert self.image.valid, f"{path} is not an image raylib can read"
        self.path = path

    def __getitem__(self, point):
        return tuple(self.image.get_pixel(*point))[:3]

    def is_(self, point, colour, tolerance=6):
        actual = self[point]
        assert all(abs(a - b) <= tolerance for a, b in zip(actual, colour[:3])), \
            f"{self.path.name} at {point}: {actual}, expected {tuple(colour[:3])}"

    def colours(self, step=4, box=None):
        """The colours found on a grid of `step` pixels, over the whole shot or (x0, y0, x1, y1)."""
        x0, y0, x1, y1 = box or (0, 0, self.image.width, self.image.height)
        return {self[x, y] for y in range(y0, y1, step) for x in range(x0, x1, step)}


@dataclasses.dataclass
class Case:
    program: str
    frames: int
    script: str
    check: Callable[[Shot], None]
    name: str = ""

    @property
    def id(self):
        return self.name or self.program


def run_case(case, python, cwd, env, prefix=""):
    """Runs the case's program under `python`; returns its screenshot (named by the case, after
    `prefix`), or fails with the program's output."""
    SCREENSHOTS.mkdir(exist_ok=True)
    shot = SCREENSHOTS / f"{prefix}{case.id}.png"
    shot.unlink(missing_ok=True)
    env = dict(env, PELKIN_EXAMPLE_FRAMES=str(case.frames), PELKIN_EXAMPLE_SCREENSHOT=str(shot),
               PELKIN_EXAMPLE_INPUT=case.script, PYTHONFAULTHANDLER="1")
    result = subprocess.run([str(python), "-m", "pelkin.examples", case.program], cwd=cwd, env=env,
                            stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=120)
    assert result.returncode == 0 and shot.exists(), \
        f"exit status {result.returncode}\n--- stdout ---\n{result.stdout}\n--- stderr ---\n{result.stderr}"
    assert "WARNING" not in result.stdout + result.stderr, result.stdout + result.stderr
    return Shot(shot)


# raylib's colours and the programs' own.
RAYWHITE, BACKGROUND = (245, 245, 245), (245, 245, 245)
RED, BLUE, DARKBLUE, ORANGE, LIGHTGRAY, GRAY = (230, 41, 55), (0, 121, 241), (0, 82, 172), (255, 161, 0), \
    (200, 200, 200), (130, 130, 130)


def check_mouse_input(shot):
    shot.is_((300, 200), RED)                    # the ball under the pointer, left button pressed
    shot.is_((300, 240), BACKGROUND)


def check_texture_loading(shot):
    assert shot[400, 225] != BACKGROUND          # the sun in the middle
    shot.is_((400, 400), BLUE)                   # the generated banner below it
    shot.is_((10, 10), BACKGROUND)


def check_vector3_scene(shot):
    shot.is_((0, 0), (20, 24, 32))
    sprite_colours = {(255, 161, 0), (0, 228, 48), (102, 191, 255), (230, 41, 55)}
    assert len(shot.colours(2) & sprite_colours) >= 3, "the sprites are not on the screen"


def segment_centres():
    segments, width, height, gap = 40, 14, 24, 4
    x0 = (800 - segments * (width + gap) + gap) // 2
    return [(x0 + i * (width + gap) + width // 2, (450 - height) // 2 + height // 2) for i in range(segments)]


def check_music_streaming(shot):
    # Paused by the click: the played part turns grey, nothing is red.
    assert {shot[point] for point in segment_centres()} <= {GRAY, LIGHTGRAY}


def check_sound_loading(shot):
    for lamp in ((266, 225), (533, 225)):
        if REAL_TIME_AUDIO:                      # both voices still play
            shot.is_(lamp, ORANGE)
        else:
            assert shot[lamp] in (ORANGE, LIGHTGRAY)


def check_input_devices(shot):
    shot.is_((150 + 26, 200), BLUE)              # right button held; the wheel grew the ball to 28
    shot.is_((150 + 32, 200), BACKGROUND)
    shot.is_((452 + 18, 82 + 18), ORANGE)        # Left held
    for lamp in ((494 + 18, 40 + 18), (494 + 18, 82 + 18), (536 + 18, 82 + 18), (500, 130)):
        shot.is_(lamp, LIGHTGRAY)
    shot.is_((500, 203), GRAY)                   # no gamepad on the test display
    # The click is a tap that raylib turns into a hold while the button stays down.
    lamps = [shot[(439, 264 + row * 22 + 7)] for row in range(6)]
    assert ORANGE in lamps[:3] and lamps.count(ORANGE) == 1, lamps


def check_shapes_tour(shot):
    shot.is_((110, 85), RED)
    shot.is_((42, 85), (0, 0, 0))                # the pointer is over the box: outlined in black
    shot.is_((290, 85), (255, 203, 0))
    shot.is_((470, 85), (102, 191, 255))
    shot.is_((610, 110), (135, 60, 190))
    shot.is_((42, 215), (0, 228, 48), tolerance=10)
    shot.is_((290, 215), (127, 106, 79))
    shot.is_((4, 200), (0, 0, 0))                # the frame that shows a hover


# Snake: the field starts 60 pixels down, in cells of 20.
def cell_centre(x, y):
    return (x * 20 + 10, 60 + y * 20 + 10)


SNAKE_HEAD, SNAKE_BODY, SNAKE_FIELD = (0, 228, 48), (0, 158, 47), (34, 40, 49)


def score_digit(shot, digit):
    """The first digit of the score, in blocks of 6 at (164, 15): its top two rows."""
    from pelkin.examples._blockfont import GLYPHS

    top = [shot[(164 + i * 6 + 3, 18)] == RAYWHITE for i in range(3)]
    middle = [shot[(164 + i * 6 + 3, 18 + 6)] == RAYWHITE for i in range(3)]
    assert top + middle == [bit == "1" for bit in GLYPHS[digit][:6]], f"the score is not {digit}"


def check_snake_turns(shot):
    shot.is_(cell_centre(12, 13), SNAKE_HEAD)    # down after two cells, right again after two
    shot.is_(cell_centre(11, 13), SNAKE_BODY)
    shot.is_(cell_centre(10, 12), SNAKE_BODY)
    shot.is_(cell_centre(13, 13), SNAKE_FIELD)
    score_digit(shot, "0")


def snake_route():
    """Key taps that lead the snake from its start to the first apple of a seeded run."""
    random.seed(0)
    from pelkin.examples import snake

    apple = snake.Game().apple
    start_x, start_y = 8, 10
    assert apple[0] > start_x and apple[1] != start_y, f"the route assumes a different apple: {apple}"
    vertical = abs(apple[1] - start_y)
    # A tap in frame F is seen in frame F + 1; the snake moves when the frame count reaches
    # a multiple of 8, taking the last turn asked for.
    taps = [f"1 tap {'Down' if apple[1] > start_y else 'Up'}", f"{8 * vertical + 1} tap Right"]
    frames = 8 * (vertical + apple[0] - start_x) + 4
    return "; ".join(taps), frames, apple


SNAKE_SCRIPT, SNAKE_FRAMES, SNAKE_APPLE = snake_route()


def check_snake_eats(shot):
    shot.is_(cell_centre(*SNAKE_APPLE), SNAKE_HEAD)
    score_digit(shot, "1")


def check_snake_game_over(shot):
    shot.is_((20, 400), (10, 12, 15), tolerance=4)   # the field darkened
    shot.is_((145 + 15, 175), RED)               # the G of GAME OVER
    score_digit(shot, "0")


# Breakout: bricks of 64 x 20 from y = 80, a row colour each; the paddle's top at y = 440.
BREAKOUT_BACKGROUND, BREAKOUT_ROWS = (24, 26, 38), ((230, 41, 55), (255, 161, 0), (255, 203, 0), (0, 158, 47),
                                                    (102, 191, 255))


def brick_centre(col, row):
    return (col * 64 + 32, 80 + row * 20 + 10)


def check_breakout_serve(shot):
    for row, colour in enumerate(BREAKOUT_ROWS):
        for col in (0, 9):
            shot.is_(brick_centre(col, row), colour)
    shot.is_((320, 446), (200, 200, 200))                # the paddle in the middle
    shot.is_((320, 433 - 1), (245, 245, 245))            # the ball on it, waiting
    for life in range(3):
        shot.is_((616 - life * 24, 20), (245, 245, 245))


def check_breakout_plays(shot):
    bottom_row = [shot[brick_centre(col, 4)] for col in range(10)]
    assert BREAKOUT_BACKGROUND in bottom_row, "no brick was knocked out"
    shot.is_((530, 446), (200, 200, 200))                # held Right for 30 frames: 210 pixels on
    shot.is_((320, 446), BREAKOUT_BACKGROUND)


def check_breakout_game_over(shot):
    shot.is_((175, 204), RED)                            # the G of GAME OVER
    shot.is_((616, 20), (80, 80, 80))                    # no ball left
    shot.is_((45, 446), (60, 60, 60), tolerance=10)      # the paddle, where Left took it, darkened


# Text: the caret (orange, 4 pixels wide) follows the typed text's measured width.
def caret_columns(shot):
    return [x for x in range(40, 600) if shot[x, 250] == ORANGE]


def check_text_empty(shot):
    assert DARKBLUE in shot.colours(1, (40, 30, 500, 80)), "no title in the TTF font"
    assert (190, 33, 55) in shot.colours(1, (40, 100, 400, 124)), "no line at 24 pixels"
    assert caret_columns(shot) == [55, 56, 57, 58]


def check_text_typed(shot):
    columns = caret_columns(shot)
    assert len(columns) == 4 and columns[0] > 80, columns       # "hi a" pushed it right
    assert any(shot[x, 250] == (0, 0, 0) for x in range(52, columns[0])), "no typed text before the caret"


def check_render_target(shot):
    shot.is_((10, 10), (41, 54, 111))                    # the small scene's sky, scaled up
    shot.is_((10, 340), (56, 183, 100))                  # its ground
    shot.is_((180, 250), (0, 117, 44))                   # the hill
    shot.is_((322, 182), ORANGE)                         # the block dropped at (80, 45)
    shot.is_((322 - 14, 182), ORANGE)                    # 7 small pixels of 4: 28 wide from x = 308
    shot.is_((322 - 15, 182), (41, 54, 111))
    shot.is_((403, 103), (255, 255, 255))                # the cursor at (100, 25)


CRATE = {(255, 161, 0), (0, 82, 172)}                     # the checker: ORANGE and DARKBLUE
CRATE_TINTED = {(102, 121, 0), (0, 61, 172)}             # the same under SKYBLUE: the small cube


def check_textured_cube_plain(shot):
    shot.is_((2, 350), (40, 44, 70))                     # the framebuffer's clear colour, unchanged
    assert CRATE <= shot.colours(2, (270, 160, 360, 240)), "no textured big cube"
    assert CRATE_TINTED & shot.colours(2, (400, 150, 436, 210)), "no small cube"
    # The depth attachment: the big cube hides the small one where it is nearer, and the
    # grid drawn after both.
    assert not CRATE_TINTED & shot.colours(2, (374, 138, 392, 144)), "the small cube is drawn over the big one"
    assert shot.colours(4, (276, 176, 316, 184)) <= CRATE, "the grid is drawn over the cube"


def check_textured_cube_effect(shot):
    assert max(shot[2, 350]) < 15, shot[2, 350]          # the vignette darkens the corners
    rows = {shot[300, y] for y in (220, 221)}
    assert len(rows) == 2, "every other row darker"
    assert shot.colours(2, (270, 160, 360, 240)) - CRATE, "the post effect changed nothing"


def check_sprite_sheet(shot):
    shot.is_((232, 191), (0, 0, 0))                      # walked left, and faces left: the eye
    shot.is_((332, 191), (102, 191, 255))                # where it stood, facing right, at first
    shot.is_((158, 40), ORANGE)                          # the fourth frame of the sheet in use
    shot.is_((14, 40), (245, 245, 245))                  # not the first
    shot.is_((36, 50), RED)                              # the sheet shows the first frame's shirt


def check_audio_synth(shot):
    shot.is_((300, 310), (102, 191, 255))                # the bar reaches the pointer
    shot.is_((330, 310), BACKGROUND)
    # A square wave (left button held): its line runs along the top and the bottom.
    assert (190, 33, 55) in shot.colours(1, (0, 79, 640, 82))
    assert (190, 33, 55) in shot.colours(1, (0, 259, 640, 262))


# Image processing: tiles of 128 at x = 24 + 152 * column, y = 24 + 172 * row; the source's
# green bar is at (76, 16, 36, 20) in its tile.
def check_image_processing(shot):
    lime = (0, 158, 47)
    shot.is_((24 + 94, 24 + 26), lime)                   # original
    shot.is_((176 + 128 - 94, 24 + 26), lime)            # flipped horizontally
    shot.is_((24 + 3 * 152 + 94, 24 + 26), (255, 97, 208))   # inverted
    r, g, b = shot[24 + 94, 196 + 26]                    # grayscale
    assert r == g == b and r < 200, (r, g, b)
    shot.is_((176 - 5, 24 + 64), RED)                    # Right, Right, Left: the second tile framed
    shot.is_((24 - 5, 24 + 64), BACKGROUND)


# 2D camera: the drone starts on the crossroads at world (1600, 1200), drawn at the screen's
# centre (400, 225); the first beacon lies 100 to the east of it.
TARMAC, DRONE, DRONE_CORE, BEACON, TILE_FRAME = (64, 64, 72), RED, (190, 33, 55), (255, 203, 0), (253, 249, 0)


def check_camera_2d_flies(shot):
    shot.is_((400, 225), DRONE_CORE)                     # Right held 40 frames: 240 east, followed
    shot.is_((400 + 12, 225), DRONE)
    shot.is_((260, 215), TARMAC)                         # the first beacon, flown over: collected
    shot.is_((540, 100), TARMAC)                         # the north-south road at x = 2000
    shot.is_((640, 100), (120, 140, 180))                # a roof east of it
    # The pointer at (620, 360) is over world (2060, 1335): the tile from (2040, 1320) is framed.
    shot.is_((601, 365), TILE_FRAME)
    shot.is_((597, 365), TARMAC)
    # The nearest beacon left, (2400, 1000), is off screen: the arrow on the line towards it.
    shot.is_((772, 91), BEACON)


def check_camera_2d_zooms_turns(shot):
    # Two wheel notches (x 1.25 each) and E held 45 frames (2 degrees each): the east is down.
    # Right then flies right as the screen shows it, 120 to the world's north.
    shot.is_((400, 225), DRONE_CORE)
    shot.is_((400 + 22, 225), DRONE)                     # the drone's radius of 16 drawn 25 wide
    beacon = (400 - 120 * 1.5625, 225 + 100 * 1.5625)    # (1700, 1200) from the drone at (1600, 1080)
    shot.is_((int(beacon[0]), int(beacon[1])), BEACON)
    shot.is_((int(beacon[0]), int(beacon[1]) + 16), BEACON)   # its radius of 12 drawn 18.75 wide
    shot.is_((int(beacon[0]), int(beacon[1]) + 35), TARMAC)
    shot.is_((400, 381), (210, 180, 120))                # 100 east of the drone: a roof


# Shader effect: colour bars of 100 from x = 0 at y = 300 to 450; the shader acts right of the
# line (x = 400 unless dragged).
def luminance(colour):
    r, g, b = colour
    return round(0.299 * r + 0.587 * g + 0.114 * b)


SKYBLUE, BAR_BLUE, LIME, GOLD = (102, 191, 255), (0, 121, 241), (0, 158, 47), (255, 203, 0)


def check_shader_grayscale(shot):
    shot.is_((50, 350), RED)                             # left of the line: as drawn
    shot.is_((350, 350), LIME)
    for point, colour in (((450, 350), SKYBLUE), ((550, 350), BAR_BLUE)):
        shot.is_(point, (luminance(colour),) * 3, tolerance=2)
    shot.is_((380, 250), (255, 220, 120))                # the sun, both sides of the line
    r, g, b = shot[420, 250]
    assert r == g == b != 0, (r, g, b)


def check_shader_posterize(shot):
    shot.is_((350, 350), LIME)
    shot.is_((450, 350), (85, 170, 255), tolerance=1)    # the sky blue bar, four levels a channel
    levels = {0, 85, 170, 255}
    assert all(set(colour) <= levels for colour in shot.colours(7, (410, 40, 800, 420))), \
        "a colour right of the line is not posterized"


def check_shader_wave(shot):
    shot.is_((250, 200), RAYWHITE)                       # the line, dragged to x = 250
    shot.is_((225, 350), GOLD)                           # left of it: straight edges
    assert {shot[105, y] for y in range(300, 420, 4)} == {ORANGE}
    # Right of it the edge between gold and lime waves across x = 305.
    assert {GOLD, LIME} <= {shot[305, y] for y in range(304, 420, 2)}


# 3D scene: the camera starts at (0, 6, 12) looking at (0, 1, 0); its front view puts the red
# cube around (225, 230), the blue one around (553, 240) and the checkered model's front face
# at x 355..444, y 200..281, in checks of about 23 x 21 pixels.
BLACK = (0, 0, 0)
CHECK_LIGHT, CHECK_DARK = ORANGE, (76, 63, 47)


def check_scene_3d_picks(shot):
    shot.is_((225, 230), BLACK)                          # where the ray met the picked cube
    shot.is_((225, 250), GOLD)                           # the red cube, picked
    shot.is_((553, 240), BLUE)
    shot.is_((540, 320), (0, 158, 47))                   # the green cube
    shot.is_((300, 160), (102, 191, 255))                # the sphere
    shot.is_((483, 160), (200, 122, 255))                # the cylinder
    for col in range(4):                                 # the generated checkerboard on the model
        for row in range(4):
            shot.is_((366 + 23 * col, 210 + 21 * row), CHECK_DARK if (col + row) % 2 == 0 else CHECK_LIGHT)
    shot.is_((300, 20), (174, 218, 250))                 # the HUD's half-transparent panel
    assert (190, 33, 55) in shot.colours(1, (20, 68, 110, 78)), "no picked line in the HUD"


def check_scene_3d_moves(shot):
    # Two units to the right: the blue cube now appears where the click landed, and is picked.
    shot.is_((483, 250), BLACK)
    shot.is_((483, 262), GOLD)
    assert shot[553, 240] not in (BLUE, GOLD), "the blue cube did not move with the camera"
    shot.is_((140, 230), RED)                            # the red cube moved left, not picked


# Animated model: the bar (229, 76, 51) edged with maroon, the camera circling a quarter degree
# a frame; the points below are where the poses put the bar after the frames each case runs.
BAR_COLOURS = {(229, 76, 51), (190, 33, 55)}
UPRIGHT_TIP = (400, 141)                                 # (0, 1.8, 0): the tip of the straight bar
BEND_X, SWAY_X, NOD_X = 124, 190, 256                    # where the HUD writes the animations' names


def progress(shot, frame):
    """The frame bar (300 pixels for frames 0 to 120, from x = 20) ends where the frame puts it."""
    end = 20 + 300 * frame // 120
    shot.is_((end - 8, 416), (190, 33, 55))
    if end + 8 < 319:
        shot.is_((end + 8, 416), RAYWHITE)


def current_animation(shot, x0, x1):
    """The name of the animation played, in maroon in the HUD's list between x0 and x1."""
    assert (190, 33, 55) in shot.colours(1, (x0, 20, x1, 40)), f"the animation at x {x0}..{x1} is not marked"


def check_animated_model_paused(shot):
    # Paused at frame 61 of bend (45 degrees) and kept there while the camera circled on.
    assert shot[371, 184] in BAR_COLOURS                 # the tip, half bent
    shot.is_(UPRIGHT_TIP, RAYWHITE)
    assert shot[400, 273] in BAR_COLOURS                 # the lower box
    progress(shot, 61)
    current_animation(shot, BEND_X, SWAY_X)


def check_animated_model_steps(shot):
    # Paused at frame 2, three steps back: the last frame, the tip turned flat to the left.
    assert shot[349, 223] in BAR_COLOURS
    assert shot[319, 221] in BAR_COLOURS
    shot.is_(UPRIGHT_TIP, RAYWHITE)
    progress(shot, 120)


def check_animated_model_switch(shot):
    # TAB: sway, paused at frame 30, the whole bar tilted 30 degrees.
    assert shot[310, 163] in BAR_COLOURS                 # its top
    assert shot[351, 234] in BAR_COLOURS                 # its middle
    shot.is_(UPRIGHT_TIP, RAYWHITE)
    progress(shot, 30)
    current_animation(shot, SWAY_X, NOD_X)
    assert (190, 33, 55) not in shot.colours(1, (BEND_X, 20, SWAY_X, 40))


CASES = [
    Case("mouse_input", 15, "1 move 300 200; 5 down 1", check_mouse_input),
    Case("texture_loading", 5, "", check_texture_loading),
    Case("vector3_scene", 30, "", check_vector3_scene),
    Case("music_streaming", 20, "5 down 1; 9 up 1", check_music_streaming),
    Case("sound_loading", 9, "2 down 1; 3 up 1; 4 down 3; 5 up 3", check_sound_loading),
    Case("input_devices", 45, "1 move 100 150; 5 down 1; 7 up 1; 10 key Left; 20 move 150 200; "
         "25 down 3; 26 down 4; 27 up 4", check_input_devices),
    Case("shapes_tour", 45, "1 move 100 80; 5 down 1", check_shapes_tour),
    Case("snake", 60, "20 tap Down; 40 tap Right", check_snake_turns, "snake-turns"),
    Case("snake", SNAKE_FRAMES, SNAKE_SCRIPT, check_snake_eats, "snake-eats"),
    Case("snake", 120, "2 tap Up", check_snake_game_over, "snake-game-over"),
    Case("text_fonts", 3, "", check_text_empty, "text_fonts-empty"),
    Case("text_fonts", 20, "2 tap h; 4 tap i; 6 tap space; 8 tap x; 10 tap BackSpace; 12 tap a", check_text_typed,
         "text_fonts-typed"),
    Case("render_target", 20, "1 move 320 180; 5 down 1; 6 up 1; 8 move 400 100", check_render_target),
    Case("textured_cube", 10, "2 tap space", check_textured_cube_plain, "textured_cube-plain"),
    Case("textured_cube", 10, "", check_textured_cube_effect, "textured_cube-effect"),
    Case("sprite_sheet", 28, "2 key Left", check_sprite_sheet),
    Case("audio_synth", 20, "1 move 320 180; 5 down 1", check_audio_synth),
    Case("image_processing", 10, "2 tap Right; 4 tap Right; 6 tap Left", check_image_processing),
    Case("breakout", 3, "", check_breakout_serve, "breakout-serve"),
    Case("breakout", 150, "2 tap space; 10 key Right; 40 release Right", check_breakout_plays, "breakout-plays"),
    Case("camera_2d", 100, "1 move 620 360; 2 key Right; 42 release Right", check_camera_2d_flies,
         "camera_2d-flies"),
    Case("camera_2d", 140, "1 move 700 100; 2 down 4; 3 up 4; 5 down 4; 6 up 4; 10 key e; 55 release e; "
         "58 key Right; 78 release Right",
         check_camera_2d_zooms_turns, "camera_2d-zooms-turns"),
    Case("shader_effect", 10, "", check_shader_grayscale, "shader_effect-grayscale"),
    Case("shader_effect", 10, "2 tap space", check_shader_posterize, "shader_effect-posterize"),
    Case("shader_effect", 30, "2 tap space; 5 tap space; 8 move 250 200; 9 down 1; 12 up 1", check_shader_wave,
         "shader_effect-wave"),
    Case("breakout", 480, "2 tap space; 3 key Left; 150 tap space; 300 tap space", check_breakout_game_over,
         "breakout-game-over"),
    Case("scene_3d", 10, "1 move 225 230; 3 down 1; 4 up 1", check_scene_3d_picks, "scene_3d-picks"),
    Case("scene_3d", 32, "1 key d; 21 release d; 24 move 483 250; 26 down 1; 27 up 1", check_scene_3d_moves,
         "scene_3d-moves"),
    Case("animated_model", 150, "60 tap space", check_animated_model_paused, "animated_model-paused"),
    Case("animated_model", 30, "1 tap space; 5 tap Left; 7 tap Left; 9 tap Left", check_animated_model_steps,
         "animated_model-steps"),
    Case("animated_model", 60, "1 tap Tab; 31 tap space", check_animated_model_switch, "animated_model-switch"),
]
