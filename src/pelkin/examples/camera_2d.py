"""2D camera: fly a drone over a city four screens wide; the camera follows, zooms and turns.

Arrow keys fly, the mouse wheel zooms, Q/E turn the view and R puts it straight again.
Collect the ten gold beacons against the clock: an arrow at the edge of the screen points to the nearest one
left (get_world_to_screen_2d), and the tile under the pointer is framed
(get_screen_to_world_2d). The HUD is drawn after mode_2d, so it neither zooms nor turns.
"""
import math

import pelkin as rl
from pelkin.examples import asset, running

WIDTH, HEIGHT = 800, 450
BLOCK, ROAD, TILE = 400, 80, 40                  # a city block with its road, in world pixels
BLOCKS_X, BLOCKS_Y = 8, 6
WORLD = rl.Rectangle(0, 0, BLOCKS_X * BLOCK, BLOCKS_Y * BLOCK)
START = rl.Vector2(4 * BLOCK, 3 * BLOCK)         # a crossroads in the middle
SPEED, TURN, FOLLOW = 6.0, 2.0, 0.15
DRONE_RADIUS, BEACON_RADIUS = 16.0, 12.0
BEACONS = [(1700, 1200), (2400, 1000), (400, 400), (3000, 2200), (1200, 1900), (2800, 400),
           (800, 1600), (2000, 2000), (200, 2300), (3150, 1200)]
SEA, TARMAC, PARK = rl.Color(38, 84, 124), rl.Color(64, 64, 72), rl.Color(86, 150, 70)
ROOFS = (rl.Color(190, 110, 90), rl.Color(150, 150, 165), rl.Color(210, 180, 120), rl.Color(120, 140, 180))


def draw_city() -> None:
    rl.draw_rectangle_rec(WORLD, TARMAC)
    for bx in range(BLOCKS_X):
        for by in range(BLOCKS_Y):
            # Roads run along the block lines; the lot is what lies between them.
            x, y, lot = bx * BLOCK + ROAD // 2, by * BLOCK + ROAD // 2, BLOCK - ROAD
            for dash in range(0, BLOCK, 40):      # the lane markings along the block's top and left
                rl.draw_rectangle(bx * BLOCK + dash + 10, by * BLOCK - 2, 20, 4, rl.RAYWHITE)
                rl.draw_rectangle(bx * BLOCK - 2, by * BLOCK + dash + 10, 4, 20, rl.RAYWHITE)
            if (bx * 3 + by * 5) % 7 == 0:
                rl.draw_rectangle(x, y, lot, lot, PARK)
                for tree in range(5):
                    rl.draw_circle(x + 60 + tree * 50, y + 80 + tree % 2 * 160, 24, rl.DARKGREEN)
                continue
            rl.draw_rectangle(x, y, lot, lot, rl.LIGHTGRAY)
            for i in range(4):
                house = rl.Rectangle(x + 20 + i % 2 * 150, y + 20 + i // 2 * 150, 130, 130)
                rl.draw_rectangle_rec(house, ROOFS[(bx + 2 * by + i) % len(ROOFS)])
                rl.draw_rectangle_lines_ex(house, 4, rl.fade(rl.BLACK, 0.3))


def draw_pointer(target: rl.Vector2) -> None:
    """A triangle at the edge of the screen, pointing at a target out of sight."""
    centre = rl.Vector2(WIDTH / 2, HEIGHT / 2)
    way = target - centre
    # Shrunk along the ray from the centre until it stays 24 pixels inside the screen.
    scale = min((WIDTH / 2 - 24) / max(abs(way.x), 1e-6), (HEIGHT / 2 - 24) / max(abs(way.y), 1e-6))
    rl.draw_poly(centre + way * scale, 3, 16, math.degrees(math.atan2(way.y, way.x)), rl.GOLD)


def main() -> None:
    rl.window.init(WIDTH, HEIGHT, "pelkin: 2D camera")
    rl.window.target_fps = 60
    rl.audio.init()
    chime = rl.Sound.load(asset("eat.wav"))
    drone = START.copy()
    camera = rl.Camera2D(offset=(WIDTH / 2, HEIGHT / 2), target=drone)
    beacons = [rl.Vector2(x, y) for x, y in BEACONS]
    keys = rl.keyboard
    clock = 0.0
    try:
        while running():
            step = rl.Vector2(keys.down(rl.Key.Right) - keys.down(rl.Key.Left),
                              keys.down(rl.Key.Down) - keys.down(rl.Key.Up))
            if step.x or step.y:
                # The arrows move the drone as the screen shows it, whichever way the view is turned.
                drone += step.get_normalized().rotate(-math.radians(camera.rotation)) * SPEED
                drone.x, drone.y = min(max(drone.x, 0), WORLD.width), min(max(drone.y, 0), WORLD.height)
            camera.target = camera.target.lerp(drone, FOLLOW)
            camera.zoom = min(max(camera.zoom * 1.25 ** rl.mouse.wheel_move, 0.25), 4.0)
            camera.rotation += TURN * (keys.down(rl.Key.E) - keys.down(rl.Key.Q))
            if keys.pressed(rl.Key.R):
                camera.zoom, camera.rotation = 1.0, 0.0
            left = [b for b in beacons if b.distance_to(drone) > DRONE_RADIUS + BEACON_RADIUS]
            if len(left) < len(beacons):
                chime.play()
            beacons = left
            if beacons:
                clock += rl.get_frame_time()
            pointed = rl.get_screen_to_world_2d(rl.mouse.position, camera)
            tile = rl.Rectangle(pointed.x // TILE * TILE, pointed.y // TILE * TILE, TILE, TILE)

            with rl.drawing():
                rl.clear_background(SEA)
                with rl.mode_2d(camera):
                    draw_city()
                    for beacon in beacons:
                        rl.draw_circle_v(beacon, BEACON_RADIUS, rl.GOLD)
                        rl.draw_circle_lines_v(beacon, BEACON_RADIUS + 4, rl.ORANGE)
                    rl.draw_rectangle_lines_ex(tile, 3, rl.YELLOW)
                    rl.draw_circle_v(drone, DRONE_RADIUS, rl.RED)
                    rl.draw_circle_v(drone, DRONE_RADIUS / 2, rl.MAROON)
                if beacons:
                    nearest = min(beacons, key=drone.distance_to)
                    seen = rl.get_world_to_screen_2d(nearest, camera)
                    if not rl.check_collision_point_rec(seen, (0, 0, WIDTH, HEIGHT)):
                        draw_pointer(seen)
                rl.draw_rectangle(0, 0, WIDTH, 32, rl.fade(rl.BLACK, 0.6))
                found = len(BEACONS) - len(beacons)
                status = f"beacons {found}/{len(BEACONS)}  {clock:.1f} s" if beacons else f"all in {clock:.1f} s!"
                rl.draw_text(status, 10, 6, 20, rl.GOLD)
                rl.draw_text(f"tile {int(tile.x) // TILE}, {int(tile.y) // TILE}   zoom {camera.zoom:.2f}"
                             f"   turn {camera.rotation % 360:.0f}", 300, 6, 20, rl.RAYWHITE)
                rl.draw_text("arrows fly, wheel zooms, Q/E turn, R resets", 10, HEIGHT - 26, 20, rl.RAYWHITE)
    finally:
        chime.unload()
        rl.audio.close()
        rl.window.close()


if __name__ == "__main__":
    main()
