"""3D shapes, cameras and 3D collisions: the pixels raylib itself draws, the results raylib
itself computes, cameras moved in place, and refusals where raylib would crash or draw
for minutes."""
import array
import ctypes
import math
import re
import types

import pytest

import pelkin as rl

# ---- scenes written once, spelt in C and in Python


class V(tuple):
    """A Vector2 or Vector3 argument."""


class Col(tuple):
    """A Color argument."""


class RayArg(tuple):
    """A Ray argument: (position, direction)."""


class Points(list):
    """An array of Vector3 (pointer and count in C)."""


def c_arg(a):
    if isinstance(a, Col):
        return "(Color){%d, %d, %d, %d}" % a
    if isinstance(a, V):
        return "(Vector%d){%s}" % (len(a), ", ".join(repr(float(x)) for x in a))
    if isinstance(a, RayArg):
        return "(Ray){%s, %s}" % (c_arg(V(a[0])), c_arg(V(a[1])))
    if isinstance(a, Points):
        return "(Vector3[]){%s}, %d" % (", ".join(c_arg(V(p)) for p in a), len(a))
    return repr(a)


def py_arg(a, i):
    """The Python spelling; vectors and colours take turns as objects, tuples and lists."""
    if isinstance(a, Col):
        return f"rl.Color{tuple(a)}" if i % 2 else repr(tuple(a))
    if isinstance(a, V):
        return [f"rl.Vector{len(a)}{tuple(a)}", repr(tuple(a)), repr(list(a))][i % 3]
    if isinstance(a, RayArg):
        return f"rl.Ray({a[0]!r}, {a[1]!r})" if i % 2 else repr((tuple(a[0]), tuple(a[1])))
    if isinstance(a, Points):
        return repr([tuple(p) for p in a])
    return repr(a)


def py_name(c_name):
    """raylib's name in snake_case, with 2D and 3D kept whole: DrawCubeWiresV -> draw_cube_wires_v."""
    return re.sub(r"(?<!^)(?=[A-Z])", "_", c_name.replace("3D", "_3d").replace("2D", "_2d")).lower().replace("__", "_")


def spell(calls):
    c = "\n".join(f"{name}({', '.join(c_arg(a) for a in args)});" for name, *args in calls)
    py = "\n".join(f"rl.{py_name(name)}({', '.join(py_arg(a, i) for a in args)})"
                   for i, (name, *args) in enumerate(calls))
    return c, py


RED, BLUE, GOLD, GREEN = Col((230, 41, 55, 255)), Col((0, 121, 241, 255)), Col((255, 203, 0, 255)), Col((0, 228, 48, 255))
PURPLE, ORANGE, MAROON, LIME = Col((200, 122, 255, 255)), Col((255, 161, 0, 255)), Col((190, 33, 55, 255)), Col((0, 158, 47, 255))
DARK, PALE, GLASS = Col((80, 80, 80, 255)), Col((200, 200, 200, 255)), Col((102, 191, 255, 140))

SHAPES = [
    ("DrawPlane", V((0.125, -0.01, 0.25)), V((6.5, 5.25)), PALE),
    ("DrawGrid", 12, 0.75),
    ("DrawCube", V((-1.5, 0.5, 0.25)), 1.25, 0.75, 1.5, RED),
    ("DrawCubeWires", V((-1.5, 0.5, 0.25)), 1.25, 0.75, 1.5, DARK),
    ("DrawCubeV", V((1.75, 0.375, -1.25)), V((0.5, 0.75, 1.125)), BLUE),
    ("DrawCubeWiresV", V((1.75, 0.375, -1.25)), V((0.625, 0.875, 1.25)), MAROON),
    ("DrawSphere", V((0.3, 1.6, -0.4)), 0.65, GOLD),
    ("DrawSphereEx", V((2.1, 1.2, 1.3)), 0.55, 7, 11, GREEN),
    ("DrawSphereWires", V((-2.2, 1.3, -1.7)), 0.6, 5, 9, PURPLE),
    ("DrawCylinder", V((-0.6, 0.0, 2.1)), 0.2, 0.55, 1.35, 9, ORANGE),
    ("DrawCylinderWires", V((1.1, 0.0, 2.4)), 0.45, 0.15, 0.9, 7, DARK),
    ("DrawCylinderEx", V((-3.0, 0.2, 0.8)), V((-2.1, 1.4, 1.9)), 0.35, 0.1, 8, MAROON),
    ("DrawCylinderWiresEx", V((-3.0, 0.2, -0.8)), V((-2.4, 1.7, -0.1)), 0.25, 0.3, 5, BLUE),
    ("DrawCapsule", V((0.8, 0.3, -2.6)), V((2.2, 1.1, -2.1)), 0.3, 9, 4, LIME),
    ("DrawCapsuleWires", V((-0.9, 2.3, -2.4)), V((0.7, 2.6, -1.9)), 0.25, 6, 3, RED),
    ("DrawLine3D", V((-3.5, 0.1, 3.1)), V((3.25, 2.75, -3.5)), RED),
    ("DrawPoint3D", V((0.5, 2.25, 1.5)), BLUE),
    ("DrawCircle3D", V((0.0, 0.05, 0.0)), 2.6, V((1.0, 0.0, 0.0)), 90.0, MAROON),
    ("DrawCircle3D", V((0.5, 1.5, 0.5)), 0.9, V((0.3, 0.7, 0.2)), 33.5, DARK),
    ("DrawTriangle3D", V((-1.0, 2.0, 1.0)), V((1.0, 2.0, 1.25)), V((0.0, 3.1, 0.5)), ORANGE),
    ("DrawTriangleStrip3D", Points([(2.5, 0.0, 0.5), (3.0, 0.0, 0.25), (2.75, 1.0, 0.5), (3.25, 1.25, 0.125),
                                    (2.5, 2.0, 0.75)]), PURPLE),
    ("DrawRay", RayArg(((-2.0, 0.25, 2.5), (0.5, 0.75, -0.25))), GREEN),
    # Counts below raylib's least: raylib's own choice (three sides) or nothing.
    ("DrawCylinder", V((2.8, 0.0, -0.2)), 0.3, 0.3, 0.5, 1, BLUE),
    ("DrawSphereEx", V((0.0, 0.0, 3.0)), 0.4, -2, 0, RED),
    ("DrawCapsule", V((-1.0, 0.0, -3.0)), V((-1.0, 1.0, -3.0)), 0.3, 2, 0, GOLD),
    ("DrawGrid", -4, 1.0),
    # See-through, over what is drawn.
    ("DrawCubeV", V((0.0, 1.0, 0.0)), V((1.5, 2.0, 1.5)), GLASS),
]

PERSPECTIVE = ((4.5, 3.25, 6.75), (0.25, 0.5, -0.125), (0.0, 1.0, 0.0), 47.5, 0)
ORTHOGRAPHIC = ((5.25, 6.5, 4.75), (0.125, 0.25, 0.0), (0.1, 1.0, 0.05), 9.5, 1)


def camera_c(cam):
    position, target, up, fovy, projection = cam
    return (f"Camera3D cam = {{ {c_arg(V(position))}, {c_arg(V(target))}, {c_arg(V(up))}, {fovy!r}, "
            f"{projection} }};")


@pytest.mark.parametrize("camera, with_block", [(PERSPECTIVE, True), (ORTHOGRAPHIC, False)],
                         ids=["perspective", "orthographic"])
def test_3d_shapes_draw_as_raylib_draws_them(conformance, camera, with_block):
    c_calls, py_calls = spell(SHAPES)
    if with_block:
        py_draw = "with rl.mode_3d(cam):\n" + "\n".join("    " + line for line in py_calls.splitlines())
    else:
        py_draw = f"rl.begin_mode_3d(cam)\n{py_calls}\nrl.end_mode_3d()"
    conformance.check(
        c_setup=camera_c(camera),
        c_draw=f"ClearBackground(RAYWHITE);\nBeginMode3D(cam);\n{c_calls}\nEndMode3D();",
        py_setup=f"cam = rl.Camera3D{camera!r}",
        py_draw=f"rl.clear_background(rl.RAYWHITE)\n{py_draw}",
    )


def test_a_sequence_camera_and_nested_modes_draw_as_raylib(conformance):
    # A camera given as a sequence, a second 3D mode inside the first, and 2D drawing after.
    c_calls, py_calls = spell(SHAPES[2:9])
    inner = ((0.0, 9.0, 0.5), (0.0, 0.0, 0.0), (0.0, 1.0, 0.0), 30.0, 0)
    conformance.check(
        c_setup=camera_c(PERSPECTIVE) + camera_c(inner).replace("cam", "top"),
        c_draw=(f"ClearBackground(RAYWHITE);\nBeginMode3D(cam);\n{c_calls}\nBeginMode3D(top);\n{c_calls}\n"
                f"EndMode3D();\nDrawCube((Vector3){{0.0, 0.0, 0.0}}, 1.0, 1.0, 1.0, BLACK);\nEndMode3D();\n"
                f"DrawTriangle3D((Vector3){{10.5, 10.0, 0.0}}, (Vector3){{10.0, 60.25, 0.0}}, "
                f"(Vector3){{70.0, 40.0, 0.0}}, RED);"),
        py_setup="",
        py_draw=(f"rl.clear_background(rl.RAYWHITE)\nwith rl.mode_3d({PERSPECTIVE!r}):\n"
                 + "\n".join("    " + line for line in py_calls.splitlines())
                 + f"\n    with rl.mode_3d({list(inner)!r}):\n"
                 + "\n".join("        " + line for line in py_calls.splitlines())
                 + "\n    rl.draw_cube((0, 0, 0), 1, 1, 1, rl.BLACK)\n"
                 + "rl.draw_triangle_3d((10.5, 10.0, 0.0), (10.0, 60.25, 0.0), (70.0, 40.0, 0.0), rl.RED)"),
    )


MODE_2D_CALLS = [
    ("DrawTriangle3D", V((-40.5, -30.25, 0.0)), V((-10.0, 45.5, 0.0)), V((35.75, -20.0, 0.0)), ORANGE),
    ("DrawLine3D", V((-60.0, 0.5, 0.0)), V((60.25, 10.0, 0.0)), BLUE),
    ("DrawTriangleStrip3D", Points([(0.0, 0.0, 0.0), (0.0, 30.0, 0.0), (25.5, 5.0, 0.0), (30.0, 40.0, 0.0)]), GREEN),
    ("DrawPoint3D", V((12.5, -8.0, 0.0)), RED),
    # 2D shapes under the same camera.
    ("DrawRectangle", 10, 20, 30, 15, BLUE),
    ("DrawCircleV", V((-20.5, 25.25)), 12.5, PURPLE),
    ("DrawPolyLines", V((45.0, -35.5)), 6, 14.25, 17.5, DARK),
]


@pytest.mark.parametrize("camera2d", [
    ((160.5, 120.25), (20.75, -10.5), 33.5, 1.75),
    ((40.0, 200.0), (-15.25, 30.5), -120.25, 0.625),
])
def test_mode_2d_draws_as_raylib_draws(conformance, camera2d):
    (ox, oy), (tx, ty), rotation, zoom = camera2d
    c_calls, py_calls = spell(MODE_2D_CALLS)
    conformance.check(
        c_setup=(f'Texture2D tex = LoadTexture(DATA "red_blue_16x8.png");\n'
                 f"Camera2D cam = {{ {{{ox!r}, {oy!r}}}, {{{tx!r}, {ty!r}}}, {rotation!r}, {zoom!r} }};"),
        c_draw=(f"ClearBackground(RAYWHITE);\nBeginMode2D(cam);\n{c_calls}\nDrawTexture(tex, -30, -20, WHITE);\n"
                "EndMode2D();\nDrawTexture(tex, 5, 5, WHITE);"),
        py_setup=(f"tex = rl.Texture.load(str(DATA / 'red_blue_16x8.png'))\ncam = rl.Camera2D{camera2d!r}"),
        py_draw=("rl.clear_background(rl.RAYWHITE)\nwith rl.mode_2d(cam):\n"
                 + "\n".join("    " + line for line in py_calls.splitlines())
                 + "\n    window.draw_texture(tex, -30, -20)\nwindow.draw_texture(tex, 5, 5)"),
    )


def test_begin_and_end_mode_2d_draw_as_the_with_block(conformance):
    camera2d = ((100.0, 80.0), (0.0, 0.0), 15.0, 2.5)
    c_calls, py_calls = spell(MODE_2D_CALLS)
    conformance.check(
        c_setup="Camera2D cam = { {100.0, 80.0}, {0.0, 0.0}, 15.0, 2.5 };",
        c_draw=f"ClearBackground(RAYWHITE);\nBeginMode2D(cam);\n{c_calls}\nEndMode2D();",
        py_setup=f"cam = {camera2d!r}",
        py_draw=f"rl.clear_background(rl.RAYWHITE)\nrl.begin_mode_2d(cam)\n{py_calls}\nrl.end_mode_2d()",
    )


# ---- results against raylib's own C functions


from support import _raylib_c as C  # noqa: E402  (after pelkin, which maps libraylib)


class CRay(ctypes.Structure):
    _fields_ = [("position", C.Vector3), ("direction", C.Vector3)]


class CBoundingBox(ctypes.Structure):
    _fields_ = [("min", C.Vector3), ("max", C.Vector3)]


class CRayCollision(ctypes.Structure):
    _fields_ = [("hit", ctypes.c_bool), ("distance", C.f32), ("point", C.Vector3), ("normal", C.Vector3)]


class CCamera3D(ctypes.Structure):
    _fields_ = [("position", C.Vector3), ("target", C.Vector3), ("up", C.Vector3), ("fovy", C.f32),
                ("projection", ctypes.c_int)]


class CCamera2D(ctypes.Structure):
    _fields_ = [("offset", C.Vector2), ("target", C.Vector2), ("rotation", C.f32), ("zoom", C.f32)]


class CMatrix(ctypes.Structure):  # raylib's field order: m0, m4, m8, m12, m1, ...
    _fields_ = [(f"m{row + 4 * column}", C.f32) for row in range(4) for column in range(4)]


@pytest.fixture(scope="module")
def c():
    """raylib's own functions and records, from the libraylib pelkin loaded."""
    ns = types.SimpleNamespace()
    ns.C = C
    ns.v3 = lambda v: C.Vector3(*v)
    ns.ray = lambda r: CRay(ns.v3(r[0]), ns.v3(r[1]))
    ns.box = lambda b: CBoundingBox(ns.v3(b[0]), ns.v3(b[1]))
    ns.cam3 = lambda cam: CCamera3D(ns.v3(cam[0]), ns.v3(cam[1]), ns.v3(cam[2]), cam[3], cam[4])
    ns.cam2 = lambda cam: CCamera2D(C.Vector2(*cam[0]), C.Vector2(*cam[1]), cam[2], cam[3])
    f, V2, V3 = C.function, C.Vector2, C.Vector3
    ns.spheres = f("CheckCollisionSpheres", ctypes.c_bool, V3, C.f32, V3, C.f32)
    ns.boxes = f("CheckCollisionBoxes", ctypes.c_bool, CBoundingBox, CBoundingBox)
    ns.box_sphere = f("CheckCollisionBoxSphere", ctypes.c_bool, CBoundingBox, V3, C.f32)
    ns.ray_sphere = f("GetRayCollisionSphere", CRayCollision, CRay, V3, C.f32)
    ns.ray_box = f("GetRayCollisionBox", CRayCollision, CRay, CBoundingBox)
    ns.ray_triangle = f("GetRayCollisionTriangle", CRayCollision, CRay, V3, V3, V3)
    ns.ray_quad = f("GetRayCollisionQuad", CRayCollision, CRay, V3, V3, V3, V3)
    ns.world_to_screen = f("GetWorldToScreen", V2, V3, CCamera3D)
    ns.world_to_screen_ex = f("GetWorldToScreenEx", V2, V3, CCamera3D, ctypes.c_int, ctypes.c_int)
    ns.screen_to_world_ray = f("GetScreenToWorldRay", CRay, V2, CCamera3D)
    ns.screen_to_world_ray_ex = f("GetScreenToWorldRayEx", CRay, V2, CCamera3D, ctypes.c_int, ctypes.c_int)
    ns.world_to_screen_2d = f("GetWorldToScreen2D", V2, V2, CCamera2D)
    ns.screen_to_world_2d = f("GetScreenToWorld2D", V2, V2, CCamera2D)
    ns.camera_matrix = f("GetCameraMatrix", CMatrix, CCamera3D)
    ns.camera_matrix_2d = f("GetCameraMatrix2D", CMatrix, CCamera2D)
    ns.update_camera = f("UpdateCamera", None, ctypes.POINTER(CCamera3D), ctypes.c_int)
    ns.update_camera_pro = f("UpdateCameraPro", None, ctypes.POINTER(CCamera3D), V3, V3, C.f32)
    return ns


def flat(value):
    """Every number of a pelkin value or a ctypes record, in field order."""
    if isinstance(value, (CMatrix, rl.Matrix)):
        return [getattr(value, f"m{i}") for i in range(16)]
    if isinstance(value, ctypes.Structure):
        return [x for name, _ in value._fields_ for x in flat(getattr(value, name))]
    if isinstance(value, rl.RayCollision):
        return [value.hit, value.distance, *value.point, *value.normal]
    if isinstance(value, rl.Ray):
        return [*value.position, *value.direction]
    if isinstance(value, rl.Camera3D):
        return [*value.position, *value.target, *value.up, value.fovy, value.projection]
    if isinstance(value, (rl.Vector2, rl.Vector3, list, tuple)):
        return [x for item in value for x in flat(item)]
    return [value]


def same(pelkin_value, c_value):
    a, b = flat(pelkin_value), flat(c_value)
    return len(a) == len(b) and all(x == y or (math.isnan(x) and math.isnan(y)) for x, y in zip(a, b))


NAN, INF = math.nan, math.inf
BOX = ((-1.0, -0.5, -2.0), (1.5, 0.5, 0.25))


@pytest.mark.parametrize("c1, r1, c2, r2", [
    ((0, 0, 0), 1.0, (1.5, 0, 0), 0.5),         # touching
    ((0, 0, 0), 1.0, (1.5, 0.1, 0), 0.5),       # just apart
    ((0.25, -1, 3), 2.5, (0.5, -1, 3.25), 0.1),  # one inside the other
    ((0, 0, 0), -1.0, (0.5, 0, 0), 0.25),
    ((0, 0, 0), NAN, (0, 0, 0), 1.0),
    ((1e30, 0, 0), 1.0, (-1e30, 0, 0), 1.0),
])
def test_check_collision_spheres(c, c1, r1, c2, r2):
    assert rl.check_collision_spheres(c1, r1, c2, r2) == c.spheres(c.v3(c1), r1, c.v3(c2), r2)


@pytest.mark.parametrize("box2", [
    ((0.0, 0.0, 0.0), (3.0, 3.0, 3.0)),
    ((1.5, 0.5, 0.25), (2.0, 1.0, 1.0)),    # corner to corner
    ((1.6, -0.5, -2.0), (2.0, 0.5, 0.25)),  # beside
    ((1.0, 1.0, 1.0), (-1.0, -1.0, -1.0)),  # inverted
    ((NAN, 0, 0), (1, 1, 1)),
])
def test_check_collision_boxes(c, box2):
    assert rl.check_collision_boxes(BOX, rl.BoundingBox(*box2)) == c.boxes(c.box(BOX), c.box(box2))


@pytest.mark.parametrize("center, radius", [
    ((0, 0, 0), 0.1), ((2.0, 0.0, 0.0), 0.5), ((2.0, 0.0, 0.0), 0.49), ((2.5, 1.5, 1.25), 1.74),
    ((-3.0, 2.0, -4.0), 100.0), ((0, 0, 0), -1.0),
])
def test_check_collision_box_sphere(c, center, radius):
    assert rl.check_collision_box_sphere(BOX, center, radius) == c.box_sphere(c.box(BOX), c.v3(center), radius)


RAYS = [
    ((0.0, 0.0, -5.0), (0.0, 0.0, 1.0)),
    ((0.25, 0.125, 5.0), (0.0, 0.0, -1.0)),
    ((0.0, 0.0, 0.0), (0.3, 0.4, 0.5)),      # from inside, not of unit length
    ((3.0, 3.0, 3.0), (1.0, 1.0, 1.0)),      # away
    ((-4.0, 0.2, -0.7), (1.0, 0.05, 0.02)),
    ((0.0, 5.0, 0.0), (0.0, 0.0, 0.0)),      # no direction
    ((0.0, 0.0, -5.0), (0.0, NAN, 1.0)),
]


@pytest.mark.parametrize("ray", RAYS)
def test_ray_collisions(c, ray):
    r = c.ray(ray)
    sphere = ((0.25, 0.0, 0.5), 1.25)
    tri = ((-1.0, -1.0, 0.0), (1.0, -1.0, 0.0), (0.0, 1.5, 0.0))
    quad = ((-1.0, -1.0, 0.5), (1.0, -1.0, 0.5), (1.0, 1.0, 0.5), (-1.0, 1.0, 0.5))
    assert same(rl.get_ray_collision_sphere(ray, *sphere), c.ray_sphere(r, c.v3(sphere[0]), sphere[1]))
    assert same(rl.get_ray_collision_box(rl.Ray(*ray), BOX), c.ray_box(r, c.box(BOX)))
    assert same(rl.get_ray_collision_triangle(ray, *tri), c.ray_triangle(r, *map(c.v3, tri)))
    assert same(rl.get_ray_collision_triangle(ray, *reversed(tri)), c.ray_triangle(r, *map(c.v3, reversed(tri))))
    assert same(rl.get_ray_collision_quad(ray, *quad), c.ray_quad(r, *map(c.v3, quad)))


def test_a_ray_collision_reports_the_hit():
    hit = rl.get_ray_collision_box(((0, 0, -5), (0, 0, 1)), ((-1, -1, -1), (1, 1, 1)))
    assert hit == rl.RayCollision(True, 4.0, (0, 0, -1), (0, 0, -1))
    assert not rl.get_ray_collision_sphere(((0, 5, 0), (1, 0, 0)), (0, 0, 0), 1.0).hit


CAMERAS = [PERSPECTIVE, ORTHOGRAPHIC, ((0.0, 0.0, 0.0), (0.0, 0.0, -1.0), (0.0, 1.0, 0.0), 90.0, 0),
           ((1.0, 2.0, 3.0), (1.0, 2.0, 3.0), (0.0, 1.0, 0.0), 45.0, 0)]  # looking at itself
POINTS3 = [(0.0, 0.0, 0.0), (1.25, -0.5, 2.75), (10.0, 20.0, -30.0), (4.5, 3.25, 6.75), (-50.0, 0.0, 100.0)]
SCREEN = [(0.0, 0.0), (160.5, 120.25), (319.0, 239.0), (-40.0, 500.0)]


@pytest.mark.parametrize("camera", CAMERAS)
def test_screen_space_with_a_viewport(c, camera):
    cam = c.cam3(camera)
    for width, height in ((320, 240), (1, 1000), (800, 3), (0, 0), (-10, 5)):
        for p in POINTS3:
            assert same(rl.get_world_to_screen_ex(p, camera, width, height),
                        c.world_to_screen_ex(c.v3(p), cam, width, height))
        for s in SCREEN:
            assert same(rl.get_screen_to_world_ray_ex(s, rl.Camera3D(*camera), width, height),
                        c.screen_to_world_ray_ex(c.C.Vector2(*s), cam, width, height))
    assert same(rl.get_camera_matrix(camera), c.camera_matrix(cam))


@pytest.mark.parametrize("camera", CAMERAS)
def test_screen_space_of_the_window(c, window, camera):
    cam = c.cam3(camera)
    for p in POINTS3:
        assert same(rl.get_world_to_screen(p, camera), c.world_to_screen(c.v3(p), cam))
    for s in SCREEN:
        assert same(rl.get_screen_to_world_ray(s, camera), c.screen_to_world_ray(c.C.Vector2(*s), cam))


@pytest.mark.parametrize("camera2d", [
    ((0.0, 0.0), (0.0, 0.0), 0.0, 1.0),
    ((160.5, 120.25), (20.75, -10.5), 33.5, 1.75),
    ((40.0, 200.0), (-15.25, 30.5), -120.25, 0.625),
    ((10.0, 10.0), (5.0, 5.0), 0.0, 0.0),  # zoom 0: a singular transform
])
def test_screen_space_2d(c, camera2d):
    cam = c.cam2(camera2d)
    for p in [(0.0, 0.0), (12.5, -7.25), (300.0, 1000.0)]:
        v = c.C.Vector2(*p)
        assert same(rl.get_world_to_screen_2d(p, camera2d), c.world_to_screen_2d(v, cam))
        assert same(rl.get_screen_to_world_2d(rl.Vector2(*p), rl.Camera2D(*camera2d)), c.screen_to_world_2d(v, cam))
    assert same(rl.get_camera_matrix_2d(camera2d), c.camera_matrix_2d(cam))


# ---- cameras updated in place


@pytest.mark.parametrize("movement, rotation, zoom", [
    ((0.0, 0.0, 0.0), (0.0, 0.0, 0.0), 0.0),
    ((0.5, -0.25, 0.125), (10.0, -5.0, 2.5), 1.5),
    ((-2.0, 1.0, 0.0), (180.0, 89.0, -45.0), -3.0),
    ((0.0, 0.0, 0.0), (0.0, 0.0, 0.0), 100.0),  # past the target
])
def test_update_camera_pro_moves_the_camera_in_place(c, movement, rotation, zoom):
    for camera in CAMERAS[:3]:
        cam = rl.Camera3D(*camera)
        expected = c.cam3(camera)
        c.update_camera_pro(ctypes.byref(expected), c.v3(movement), c.v3(rotation), zoom)
        assert rl.update_camera_pro(cam, movement, rotation, zoom) is None
        assert same(cam, expected)


@pytest.mark.parametrize("mode", list(rl.CameraMode) + [7, -1])
def test_update_camera_moves_the_camera_in_place_as_raylib(c, window, mode):
    # One frame first, so that the frame time the update scales by is not zero.
    with rl.drawing():
        pass
    cam = rl.Camera3D(*PERSPECTIVE)
    expected = c.cam3(PERSPECTIVE)
    rl.update_camera(cam, mode)
    c.update_camera(ctypes.byref(expected), int(mode))
    assert same(cam, expected)
    if mode == rl.CameraMode.Orbital:
        assert cam.position != rl.Vector3(PERSPECTIVE[0])
    if mode == rl.CameraMode.Custom:
        assert cam == rl.Camera3D(*PERSPECTIVE)


@pytest.mark.parametrize("function, args", [
    (rl.update_camera, (PERSPECTIVE, 2)),
    (rl.update_camera, ([*PERSPECTIVE], 2)),
    (rl.update_camera_pro, (PERSPECTIVE, (0, 0, 0), (0, 0, 0), 1.0)),
])
def test_a_camera_updated_in_place_must_be_a_camera3d(function, args):
    with pytest.raises(TypeError, match=f"{function.__name__}\\(\\) argument 'camera'.*Camera3D"):
        function(*args)


# ---- arguments


def test_records_and_arrays_are_refused_naming_the_function_and_parameter(window):
    cases = [
        (lambda: rl.draw_cube((0, 0), 1, 1, 1, rl.RED), ValueError, "draw_cube\\(\\) argument 'position'"),
        (lambda: rl.draw_ray(((0, 0, 0),), rl.RED), ValueError, "draw_ray\\(\\) argument 'ray'"),
        (lambda: rl.draw_plane((0, 0, 0), "ab", rl.RED), TypeError, "draw_plane\\(\\) argument 'size'"),
        (lambda: rl.draw_triangle_strip_3d([(0, 0, 0), (1, 1)], rl.RED), ValueError,
         "draw_triangle_strip_3d\\(\\) argument 'points'"),
        (lambda: rl.draw_triangle_strip_3d(array.array("f", [0.0] * 7), rl.RED), ValueError,
         "draw_triangle_strip_3d\\(\\) argument 'points'.*3 values each"),
        (lambda: rl.draw_triangle_strip_3d(range(10**9), rl.RED), ValueError, "at most"),
        (lambda: rl.check_collision_boxes(((0, 0, 0), (1, 1, 1)), 3), TypeError, "check_collision_boxes\\(\\) argument 'box2'"),
        (lambda: rl.get_world_to_screen_ex((0, 0, 0), PERSPECTIVE[:4], 10, 10), ValueError,
         "get_world_to_screen_ex\\(\\) argument 'camera'"),
        (lambda: rl.begin_mode_2d(None), TypeError, "begin_mode_2d\\(\\) argument 'camera'"),
    ]
    for call, error, message in cases:
        with pytest.raises(error, match=message):
            call()


def test_triangle_strips_take_sequences_and_float32_buffers(window):
    points = [(0.0, 0.0, 0.0), (1.0, 0.0, 0.0), (0.0, 1.0, 0.0), (1.0, 1.0, 0.5)]
    rl.draw_triangle_strip_3d(points, rl.RED)
    rl.draw_triangle_strip_3d([rl.Vector3(p) for p in points], rl.RED)
    rl.draw_triangle_strip_3d(array.array("f", [x for p in points for x in p]), rl.RED)
    rl.draw_triangle_strip_3d((), rl.RED)  # fewer than three points: nothing, as in C
    np = pytest.importorskip("numpy")
    rl.draw_triangle_strip_3d(np.array(points, dtype=np.float32), rl.RED)
    with pytest.raises(ValueError, match="C-contiguous"):
        rl.draw_triangle_strip_3d(np.array(points, dtype=np.float32).T, rl.RED)
    with pytest.raises(TypeError):
        rl.draw_triangle_strip_3d(array.array("d", [0.0] * 9), rl.RED)


@pytest.mark.parametrize("call, parameter", [
    (lambda n: rl.draw_sphere_ex((0, 0, 0), 1, n, 3, rl.RED), "rings"),
    (lambda n: rl.draw_sphere_wires((0, 0, 0), 1, 3, n, rl.RED), "slices"),
    (lambda n: rl.draw_cylinder((0, 0, 0), 1, 1, 1, n, rl.RED), "slices"),
    (lambda n: rl.draw_cylinder_ex((0, 0, 0), (0, 1, 0), 1, 1, n, rl.RED), "sides"),
    (lambda n: rl.draw_cylinder_wires((0, 0, 0), 1, 1, 1, n, rl.RED), "slices"),
    (lambda n: rl.draw_cylinder_wires_ex((0, 0, 0), (0, 1, 0), 1, 1, n, rl.RED), "sides"),
    (lambda n: rl.draw_capsule((0, 0, 0), (0, 1, 0), 1, n, 3, rl.RED), "slices"),
    (lambda n: rl.draw_capsule_wires((0, 0, 0), (0, 1, 0), 1, 3, n, rl.RED), "rings"),
    (lambda n: rl.draw_grid(n, 1.0), "slices"),
])
def test_counts_that_would_draw_for_minutes_are_refused(window, call, parameter):
    for n in (65537, 2**31 - 1):
        with pytest.raises(ValueError, match=f"argument '{parameter}' must be at most 65536"):
            call(n)
    with pytest.raises(OverflowError):
        call(2**31)
    call(-2**31)  # raylib's least, or nothing


@pytest.mark.parametrize("call", [
    lambda: rl.draw_sphere_ex((0, 0, 0), 1, 65536, 65536, rl.RED),
    lambda: rl.draw_sphere_wires((0, 0, 0), 1, 2000, 600, rl.RED),
    lambda: rl.draw_capsule((0, 0, 0), (0, 1, 0), 1, 1000, 1000, rl.RED),
    lambda: rl.draw_capsule_wires((0, 0, 0), (0, 1, 0), 1, 65536, 9, rl.RED),
])
def test_rings_and_slices_together_are_bounded(window, call):
    with pytest.raises(ValueError, match="rings and slices make .* faces, more than the 1048576"):
        call()


def test_counts_up_to_the_bounds_are_drawn(window):
    rl.draw_sphere_ex((0, 0, 0), 1, 1023, 1024, rl.RED)
    rl.draw_sphere_wires((0, 0, 0), 1, 1022, 1024, rl.RED)
    rl.draw_capsule_wires((0, 0, 0), (0, 1, 0), 1, 65536, 8, rl.RED)
    rl.draw_cylinder((0, 0, 0), 1, 1, 1, 65536, rl.RED)
    rl.draw_grid(65536, 0.01)


def test_functions_have_signatures_and_docstrings():
    import inspect
    import pelkin.camera.camera as camera_module
    import pelkin.shapes3d.shapes3d as shapes3d_module
    for module in (camera_module, shapes3d_module):
        for name in dir(module):
            f = getattr(module, name)
            if callable(f) and not name.startswith("_"):
                assert f.__doc__ and "\n" not in f.__doc__.strip(), name
                inspect.signature(f)
    assert str(inspect.signature(rl.draw_cube)) == "(position, width, height, length, color)"
    assert str(inspect.signature(rl.mode_3d)) == "(camera)"


# ---- without a window, and 3D modes that would overrun raylib's matrix stack

DRAWING_CALLS = """[
    lambda: rl.draw_line_3d((0, 0, 0), (1, 1, 1), rl.RED),
    lambda: rl.draw_point_3d((0, 0, 0), rl.RED),
    lambda: rl.draw_circle_3d((0, 0, 0), 1, (1, 0, 0), 90, rl.RED),
    lambda: rl.draw_triangle_3d((0, 0, 0), (1, 0, 0), (0, 1, 0), rl.RED),
    lambda: rl.draw_triangle_strip_3d([(0, 0, 0)] * 3, rl.RED),
    lambda: rl.draw_cube((0, 0, 0), 1, 1, 1, rl.RED),
    lambda: rl.draw_cube_v((0, 0, 0), (1, 1, 1), rl.RED),
    lambda: rl.draw_cube_wires((0, 0, 0), 1, 1, 1, rl.RED),
    lambda: rl.draw_cube_wires_v((0, 0, 0), (1, 1, 1), rl.RED),
    lambda: rl.draw_sphere((0, 0, 0), 1, rl.RED),
    lambda: rl.draw_sphere_ex((0, 0, 0), 1, 8, 8, rl.RED),
    lambda: rl.draw_sphere_wires((0, 0, 0), 1, 8, 8, rl.RED),
    lambda: rl.draw_cylinder((0, 0, 0), 1, 1, 1, 8, rl.RED),
    lambda: rl.draw_cylinder_ex((0, 0, 0), (0, 1, 0), 1, 1, 8, rl.RED),
    lambda: rl.draw_cylinder_wires((0, 0, 0), 1, 1, 1, 8, rl.RED),
    lambda: rl.draw_cylinder_wires_ex((0, 0, 0), (0, 1, 0), 1, 1, 8, rl.RED),
    lambda: rl.draw_capsule((0, 0, 0), (0, 1, 0), 1, 8, 8, rl.RED),
    lambda: rl.draw_capsule_wires((0, 0, 0), (0, 1, 0), 1, 8, 8, rl.RED),
    lambda: rl.draw_plane((0, 0, 0), (1, 1), rl.RED),
    lambda: rl.draw_ray(((0, 0, 0), (0, 1, 0)), rl.RED),
    lambda: rl.draw_grid(10, 1.0),
    lambda: rl.begin_mode_3d(rl.Camera3D()),
    lambda: rl.end_mode_3d(),
    lambda: rl.begin_mode_2d(rl.Camera2D()),
    lambda: rl.end_mode_2d(),
    lambda: rl.mode_3d(rl.Camera3D()).__enter__(),
    lambda: rl.mode_2d(rl.Camera2D()).__enter__(),
]"""


def test_drawing_without_a_window_raises(run_python):
    run_python(f"""
        import pelkin as rl
        from pelkin.window.window import window
        calls = {" ".join(DRAWING_CALLS.split())}
        def refused():
            for call in calls:
                try:
                    call()
                except RuntimeError as e:
                    assert str(e) == "no window is open", e
                else:
                    raise AssertionError(call)
        refused()
        window.init(64, 48, "t")
        for call in calls:
            call()
        rl.end_mode_3d(); rl.end_mode_2d()
        window.close()
        refused()
        # What needs no window still works.
        assert rl.check_collision_spheres((0, 0, 0), 1, (1, 0, 0), 1)
        assert list(rl.get_world_to_screen_ex((0, 0, 0), rl.Camera3D((0, 0, 5)), 100, 100)) == [50, 50]
        cam = rl.Camera3D((0, 0, 5))
        rl.update_camera(cam, rl.CameraMode.Custom)
        rl.update_camera_pro(cam, (1, 0, 0), (0, 0, 0), 0)
        assert cam.position.z == 4
    """)


def test_3d_modes_nest_to_a_bound_and_with_blocks_always_end(run_python):
    run_python("""
        import pelkin as rl
        from pelkin.window.window import window
        window.init(64, 48, "t")
        cam = rl.Camera3D((0, 2, 4))
        class Boom(Exception):
            pass
        # Blocks that raise still end their mode: a hundred of them leave no mode open.
        for _ in range(100):
            try:
                with rl.mode_3d(cam):
                    rl.draw_cube((0, 0, 0), 1, 1, 1, rl.RED)
                    raise Boom
            except Boom:
                pass
        for _ in range(16):
            rl.begin_mode_3d(cam)
            rl.draw_sphere((0, 0, 0), 1, rl.RED)
        try:
            rl.begin_mode_3d(cam)
        except RuntimeError as e:
            assert "end_mode_3d() first" in str(e), e
        else:
            raise AssertionError("a 17th 3D mode was begun")
        try:
            with rl.mode_3d(cam):
                raise AssertionError("the block ran")
        except RuntimeError:
            pass
        # Ends beyond the begins are harmless, and the count survives a new window.
        for _ in range(20):
            rl.end_mode_3d()
        for _ in range(16):
            rl.begin_mode_3d(cam)
        window.close()
        window.init(64, 48, "t")
        try:
            rl.begin_mode_3d(cam)
        except RuntimeError:
            pass
        else:
            raise AssertionError("raylib's stack outlives the window; the count must too")
        for _ in range(16):
            rl.end_mode_3d()
        with rl.drawing():
            with rl.mode_3d(cam):
                rl.draw_grid(10, 1.0)
        window.close()
    """)
