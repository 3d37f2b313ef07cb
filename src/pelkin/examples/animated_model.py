"""Animated model: pelkin's skinned bar loaded from glTF with its animations, played frame by frame.

The model and its animations come from one file (bar.glb, built by tools/make-model.py):
"bend", "sway" and "nod". Each frame poses the model with update_animation while the
camera circles it. SPACE pauses and resumes, Left/Right step one frame back or on (and
pause), TAB switches to the next animation.
"""
import math

import pelkin as rl
from pelkin.examples import asset, running

WIDTH, HEIGHT = 800, 450
TARGET = rl.Vector3(0, 1, 0)
ORBIT_RADIUS, ORBIT_HEIGHT = 5.0, 2.5
ORBIT_SPEED = 0.25                   # degrees a frame: a whole turn in 24 seconds
PROGRESS_X, PROGRESS_Y, PROGRESS_W = 20, 410, 300


def stepped(key: rl.Key) -> bool:
    """The key went down this frame, or is held long enough to repeat."""
    return rl.keyboard.pressed(key) or rl.keyboard.pressed_repeat(key)


def main() -> None:
    rl.window.init(WIDTH, HEIGHT, "pelkin: animated model")
    rl.window.target_fps = 60
    camera = rl.Camera3D((0, ORBIT_HEIGHT, ORBIT_RADIUS), TARGET, (0, 1, 0), 45.0, rl.CameraProjection.Perspective)
    model = rl.Model.load(asset("bar.glb"))
    animations = rl.ModelAnimation.load(asset("bar.glb"))
    current, frame, playing, orbit = 0, 0, True, 0.0
    try:
        while running():
            if rl.keyboard.pressed(rl.Key.Space):
                playing = not playing
            if rl.keyboard.pressed(rl.Key.Tab):
                current, frame = (current + 1) % len(animations), 0
            step = int(stepped(rl.Key.Right)) - int(stepped(rl.Key.Left))
            if step:
                playing = False
            animation = animations[current]
            frame = (frame + (1 if playing else step)) % animation.keyframe_count
            model.update_animation(animation, frame)

            orbit += math.radians(ORBIT_SPEED)
            camera.position = (ORBIT_RADIUS * math.sin(orbit), ORBIT_HEIGHT, ORBIT_RADIUS * math.cos(orbit))

            with rl.drawing():
                rl.clear_background(rl.RAYWHITE)
                with rl.mode_3d(camera):
                    rl.draw_grid(10, 1.0)
                    model.draw((0, 0, 0), 1.0, rl.WHITE)
                    model.draw_wires((0, 0, 0), 1.0, rl.MAROON)
                rl.draw_text("animation:", 20, 20, 20, rl.DARKGRAY)
                x = 20 + rl.measure_text("animation:", 20) + 12
                for index, anim in enumerate(animations):
                    rl.draw_text(anim.name, x, 20, 20, rl.MAROON if index == current else rl.LIGHTGRAY)
                    x += rl.measure_text(anim.name, 20) + 20
                rl.draw_text("SPACE pause, LEFT/RIGHT step, TAB next animation", 20, 48, 10, rl.GRAY)
                state = "playing" if playing else "paused"
                rl.draw_text(f"frame {frame} / {animation.keyframe_count - 1}  {state}", PROGRESS_X, PROGRESS_Y - 24,
                             20, rl.MAROON)
                done = PROGRESS_W * frame // (animation.keyframe_count - 1)
                rl.draw_rectangle(PROGRESS_X, PROGRESS_Y, done, 12, rl.MAROON)
                rl.draw_rectangle_lines(PROGRESS_X, PROGRESS_Y, PROGRESS_W, 12, rl.GRAY)
    finally:
        for animation in animations:
            animation.unload()
        model.unload()
        rl.window.close()


if __name__ == "__main__":
    main()
