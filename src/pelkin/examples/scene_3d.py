"""3D scene: a grid, shapes and a checkered model seen through a camera you move; click a cube to pick it.

W/S move forward and back, A/D sideways, the arrow keys turn and tilt the camera and the
wheel zooms (update_camera_pro). The textured model is a generated cube mesh whose
material carries a generated checkerboard. A click casts a ray from the camera through
the pointer (get_screen_to_world_ray) and picks the nearest cube it hits
(get_ray_collision_box).
"""
import pelkin as rl
from pelkin.examples import running

WIDTH, HEIGHT = 800, 450
MOVE_SPEED, TURN_SPEED = 0.1, 1.5            # units and degrees per frame
# The cubes a click can pick: name, centre, edge length, colour.
CUBES = [
    ("red", rl.Vector3(-4, 1, 0), 2.0, rl.RED),
    ("green", rl.Vector3(2.5, 0.6, 3.5), 1.2, rl.LIME),
    ("blue", rl.Vector3(4, 0.5, 0), 1.0, rl.BLUE),
]


def cube_box(centre: rl.Vector3, size: float) -> rl.BoundingBox:
    half = rl.Vector3(size, size, size) / 2
    return rl.BoundingBox(centre - half, centre + half)


def pick(camera: rl.Camera3D, pointer: rl.Vector2) -> tuple[int | None, rl.Vector3 | None]:
    """The index of the nearest cube under the pointer, and where the ray meets it."""
    ray = rl.get_screen_to_world_ray(pointer, camera)
    picked, nearest = None, None
    for index, (_, centre, size, _) in enumerate(CUBES):
        hit = rl.get_ray_collision_box(ray, cube_box(centre, size))
        if hit.hit and (nearest is None or hit.distance < nearest.distance):
            picked, nearest = index, hit
    return picked, nearest.point if nearest is not None else None


def axis(positive: rl.Key, negative: rl.Key) -> float:
    """1, -1 or 0: which of two opposite keys is held."""
    return float(rl.keyboard.down(positive)) - float(rl.keyboard.down(negative))


def main() -> None:
    rl.window.init(WIDTH, HEIGHT, "pelkin: 3D scene")
    rl.window.target_fps = 60
    camera = rl.Camera3D((0, 6, 12), (0, 1, 0), (0, 1, 0), 45.0, rl.CameraProjection.Perspective)
    checks = rl.Image.gen_checked(64, 64, 16, 16, rl.ORANGE, rl.DARKBROWN)
    texture = rl.Texture.load_from_image(checks)
    checks.unload()
    checkered = rl.Model.load_from_mesh(rl.Mesh.gen_cube(2, 2, 2))
    checkered.materials[0].set_texture(rl.MaterialMapIndex.Albedo, texture)
    picked: int | None = None
    hit_point: rl.Vector3 | None = None
    try:
        while running():
            movement = rl.Vector3(axis(rl.Key.W, rl.Key.S), axis(rl.Key.D, rl.Key.A), 0) * MOVE_SPEED
            rotation = rl.Vector3(axis(rl.Key.Right, rl.Key.Left), axis(rl.Key.Down, rl.Key.Up), 0) * TURN_SPEED
            rl.update_camera_pro(camera, movement, rotation, -rl.mouse.wheel_move)
            if rl.mouse.pressed(rl.MouseButton.Left):
                picked, hit_point = pick(camera, rl.mouse.position)

            with rl.drawing():
                rl.clear_background(rl.RAYWHITE)
                with rl.mode_3d(camera):
                    rl.draw_grid(20, 1.0)
                    for index, (_, centre, size, colour) in enumerate(CUBES):
                        rl.draw_cube(centre, size, size, size, rl.GOLD if index == picked else colour)
                        rl.draw_cube_wires(centre, size, size, size, rl.MAROON if index == picked else rl.DARKGRAY)
                    if picked is not None:
                        box = cube_box(CUBES[picked][1], CUBES[picked][2] * 1.1)
                        rl.draw_bounding_box(box, rl.MAROON)
                    if hit_point is not None:
                        rl.draw_sphere(hit_point, 0.12, rl.BLACK)
                    checkered.draw((0, 1, 0))
                    rl.draw_sphere((-3, 1, -5), 1.0, rl.SKYBLUE)
                    rl.draw_sphere_wires((-3, 1, -5), 1.0, 8, 8, rl.DARKBLUE)
                    rl.draw_cylinder((3, 0, -5), 0.5, 1.0, 2.5, 16, rl.PURPLE)
                    rl.draw_cylinder_wires((3, 0, -5), 0.5, 1.0, 2.5, 16, rl.DARKPURPLE)
                rl.draw_rectangle(10, 10, 330, 76, rl.fade(rl.SKYBLUE, 0.5))
                rl.draw_rectangle_lines(10, 10, 330, 76, rl.BLUE)
                rl.draw_text("W/S/A/D move, arrows turn, wheel zooms", 20, 20, 10, rl.BLACK)
                rl.draw_text("click a cube to pick it", 20, 36, 10, rl.BLACK)
                position = camera.position
                rl.draw_text(f"camera at ({position.x:.1f}, {position.y:.1f}, {position.z:.1f})", 20, 52, 10,
                             rl.DARKGRAY)
                name = CUBES[picked][0] + " cube" if picked is not None else "nothing"
                rl.draw_text(f"picked: {name}", 20, 68, 10, rl.MAROON)
    finally:
        checkered.unload()
        texture.unload()                     # shared with the material, still ours to release
        rl.window.close()


if __name__ == "__main__":
    main()
