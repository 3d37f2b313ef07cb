"""Leaks: every public operation of every type, error paths included, run many thousands
of times. Python objects that stay behind show as growth of tracemalloc's traced memory;
raylib resources that stay behind (samples, decoders, GPU textures) as growth of the
process's resident memory and of malloc's heap across load/unload cycles.

The thresholds are measured figures with a margin; `make leakcheck` prints the figures.
"""
import array
import copy
import ctypes
import gc
import os
import pathlib
import pickle
import tracemalloc

import pytest

from pelkin.audio.audio import Audio
from pelkin.image.image import Image
from pelkin.mouse import mouse as mouse_module
from pelkin.mouse.mouse import Mouse
from pelkin.music.music import Music
from pelkin.sound.sound import Sound
from pelkin.texture.texture import Texture
from pelkin.vector2.vector2 import Vector2
from pelkin.color import color as col
from pelkin.rectangle.rectangle import Rectangle, check_collision_point_rec, check_collision_recs, get_collision_rec
from pelkin.vector3.vector3 import Vector3
from pelkin.vector4.vector4 import Quaternion, Vector4
from pelkin.matrix.matrix import Matrix
from pelkin.ray.ray import Ray
from pelkin.ray_collision.ray_collision import RayCollision
from pelkin.bounding_box.bounding_box import BoundingBox
from pelkin.transform.transform import Transform
from pelkin.camera2d.camera2d import Camera2D
from pelkin.camera3d.camera3d import Camera3D
import pelkin.raymath.raymath as raymath
import pelkin.camera.camera as camera
import pelkin.shapes3d.shapes3d as shapes3d

SANITIZED = "libasan" in os.environ.get("LD_PRELOAD", "")
OPS = 10_000 if not SANITIZED else 2_000


class Boom(Exception):
    pass


class RaisingInt:
    def __int__(self):
        raise Boom


class RaisingFloat:
    def __float__(self):
        raise Boom


class WrongInt:
    def __int__(self):
        return "3"


def fails(call, *args, **kwargs):
    """Runs a call that must raise; its exception (and traceback) is dropped at once."""
    try:
        call(*args, **kwargs)
    except (TypeError, ValueError, OverflowError, AttributeError, IndexError, NotImplementedError,
            UnicodeEncodeError, RuntimeError, BufferError, NameError, pickle.PickleError, Boom):
        return
    raise AssertionError(f"{call} did not raise")


def python_growth(operations, count):
    """Traced bytes still held after `count` operations, per 10,000 operations.

    The first run of `count` operations, traced too, lets caches and free lists settle.
    Of the two runs after it the smaller growth counts: a leak grows in both, while the
    interpreter's one-time allocations land in one (the traceback entries that native
    code adds make CPython allocate about 400 kB once, after some thousands of them)."""
    n = len(operations)
    tracemalloc.start()
    try:
        marks = []
        for _ in range(3):
            for i in range(count):
                operations[i % n]()
            gc.collect()
            marks.append(tracemalloc.get_traced_memory()[0])
    finally:
        tracemalloc.stop()
    return min(marks[1] - marks[0], marks[2] - marks[1]) * 10_000 / count


def vector3_operations():
    a, b = Vector3(1, 2, 3), Vector3(-4, 5.5, 6)

    def setitem_error():
        a[5] = 1.0

    def set_x_error():
        a.x = "x"

    return [
        lambda: Vector3(1, 2, 3), lambda: Vector3([1, 2, 3]), lambda: Vector3((1.5, 2, 3)), lambda: Vector3(a),
        lambda: Vector3.from_xyz(1, 2, 3), lambda: Vector3.from_ints(1, 2, 3), lambda: Vector3.from_floats(1, 2, 3),
        lambda: Vector3.from_tuple((1, 2, 3, 4)), lambda: Vector3.from_list([1, 2, 3]), lambda: Vector3.from_vector3(a),
        lambda: a + b, lambda: a - b, lambda: a * b, lambda: a * 2, lambda: a / 3, lambda: a // b, lambda: -a,
        lambda: a == b, lambda: a != (1, 2, 3), lambda: hash(a), lambda: repr(a),
        lambda: a.get_tuple(), lambda: a.get_int_tuple(), lambda: a.get_rounded_tuple(), lambda: a.get_round(),
        lambda: a.get_abs(), lambda: a.get_neg(), lambda: a.get_normalized(), lambda: a.copy(), lambda: copy.copy(a),
        lambda: copy.deepcopy(a), lambda: a.dot(b), lambda: a.cross(b), lambda: a.distance_to(b),
        lambda: a.distance_squared_to(b), lambda: a.length, lambda: a.zyx, lambda: a.xxz, lambda: a[1], lambda: list(a),
        lambda: b.sadd(a, b), lambda: b.to_abs().to_neg().to_round().to_normalized(),
        lambda: fails(Vector3, 1, 2), lambda: fails(Vector3, [1, 2]), lambda: fails(Vector3, 5),
        lambda: fails(Vector3, 1, "a", 3), lambda: fails(Vector3, x=1), lambda: fails(Vector3.from_ints, 2**31, 0, 0),
        lambda: fails(Vector3.from_ints, RaisingInt(), 0, 0), lambda: fails(Vector3.from_xyz, RaisingFloat(), 0, 0),
        lambda: fails(Vector3.from_tuple, (1, 2)), lambda: fails(Vector3.from_list, None),
        lambda: fails(lambda: a + 1), lambda: fails(lambda: a * "a"), lambda: fails(lambda: a[3]),
        lambda: fails(setitem_error), lambda: fails(set_x_error), lambda: fails(a.dot, None),
        lambda: fails(pickle.dumps, a), lambda: fails(a.__setstate__, ()), lambda: fails(lambda: a * 10**400),
    ]


def vector2_operations():
    v, w = Vector2(1, 2), Vector2(-3, 0.5)
    return [lambda: Vector2(1.5, -2), lambda: repr(v), lambda: v == Vector2(1, 2), lambda: pickle.loads(pickle.dumps(v)),
            lambda: v.x, lambda: fails(Vector2, "a"), lambda: fails(setattr, v, "x", None),
            lambda: Vector2((1, 2)), lambda: Vector2(w), lambda: v + w, lambda: v * 2, lambda: v / w, lambda: -v,
            lambda: list(v), lambda: v[1], lambda: v.dot((1, 2)), lambda: v.angle(w), lambda: v.rotate(0.5),
            lambda: v.lerp([0, 0], 0.5), lambda: v.get_normalized(), lambda: v.get_rounded_tuple(), lambda: v.length,
            lambda: copy.copy(v), lambda: fails(Vector2, (1, 2, 3)), lambda: fails(v.dot, "ab"),
            lambda: fails(lambda: v + 1), lambda: fails(lambda: v[2]), lambda: fails(v.lerp, (1, RaisingFloat()), 0)]


def color_operations():
    c = col.Color(1, 2, 3)
    return [lambda: col.Color(1, 2, 3, 4), lambda: repr(c), lambda: c.r, lambda: hash(c), lambda: pickle.loads(pickle.dumps(c)),
            lambda: col.fade(c, 0.5), lambda: col.fade([1, 2, 3], 0.5), lambda: col.color_to_hsv(c),
            lambda: col.color_lerp(c, col.RED, 0.3), lambda: col.color_normalize(c), lambda: col.get_color(0x11223344),
            lambda: col.color_from_normalized((0.1, 0.2, 0.3, 0.4)), lambda: fails(col.Color, 1, 2, 256),
            lambda: fails(col.fade, "red", 0.5), lambda: fails(col.fade, (1, 2), 0.5), lambda: fails(col.fade, c, "x"),
            lambda: fails(col.fade, (1, 2, RaisingInt()), 0.5), lambda: fails(col.get_color, -1)]


def rectangle_operations():
    r = Rectangle(1, 2, 3, 4)
    return [lambda: Rectangle(1, 2, 3, 4), lambda: Rectangle((1, 2, 3, 4)), lambda: Rectangle(r), lambda: repr(r),
            lambda: list(r), lambda: r == Rectangle(), lambda: pickle.loads(pickle.dumps(r)), lambda: copy.deepcopy(r),
            lambda: check_collision_recs(r, (2, 2, 1, 1)), lambda: check_collision_point_rec((1, 1), r),
            lambda: get_collision_rec(r, [0, 0, 2, 3]), lambda: fails(Rectangle, "abcd"),
            lambda: fails(Rectangle, (1, 2), 3), lambda: fails(check_collision_recs, r, None),
            lambda: fails(get_collision_rec, r, (1, 2, 3, "4"))]


def shapes_operations():
    from pelkin.shapes import shapes
    many = [(i, 2 * i) for i in range(40)]
    buffer = array.array("f", range(80))
    wrong_format = array.array("d", range(8))
    return [lambda: shapes.draw_line_strip(many, (1, 2, 3)), lambda: shapes.draw_triangle_fan(buffer, col.RED),
            lambda: shapes.draw_spline_linear(many[:3], 2.5, (1, 2, 3, 4)), lambda: shapes.draw_circle(5, 5, 3.5, col.RED),
            lambda: shapes.check_collision_point_poly((1, 1), tuple(many)), lambda: shapes.check_collision_lines(
                (0, 0), (2, 2), (0, 2), (2, 0)), lambda: shapes.get_spline_point_basis((0, 0), (1, 1), (2, 0), (3, 1), 0.5),
            lambda: fails(shapes.draw_line_strip, many + ["ab"], (1, 2, 3)),
            lambda: fails(shapes.draw_line_strip, wrong_format, (1, 2, 3)),
            lambda: fails(shapes.draw_line_strip, memoryview(buffer)[::2], (1, 2, 3)),
            lambda: fails(shapes.draw_line_strip, range(2**21), (1, 2, 3)),
            lambda: fails(shapes.draw_poly, (1, 1), 10**6, 3, 0, (1, 2, 3)),
            lambda: fails(shapes.draw_circle_sector, (1, 1), 3, 0, float("nan"), 0, (1, 2, 3))]


def values3d_operations():
    """Vector4, Quaternion, Matrix and the structured records."""
    v, q, m = Vector4(1, 2, 3, 4), Quaternion.from_axis_angle((0, 1, 0), 0.5), Matrix.translate(1, 2, 3)
    p, r, c = Vector3(1, 2, 3), Ray((0, 0, 0), (0, 0, 1)), Camera3D((0, 10, 10), up=(0, 1, 0))
    records = [r, RayCollision(True, 1.0, p, p), BoundingBox(p, p), Transform(p, q, p), Camera2D((1, 2)), c]

    def set_field_error():
        c.position = (1, 2)

    return [
        lambda: Vector4(1, 2, 3, 4), lambda: Vector4((1, 2, 3, 4)), lambda: Quaternion(w=2), lambda: v + v,
        lambda: v * 2, lambda: 2 * v, lambda: v / v, lambda: -v, lambda: v.dot(v), lambda: v.lerp((0, 0, 0, 0), 0.5),
        lambda: q * q, lambda: q * p, lambda: q.slerp(q, 0.3), lambda: q.to_matrix(), lambda: q.to_axis_angle(),
        lambda: q.to_euler(), lambda: Quaternion.from_matrix(m), lambda: q.transform(m), lambda: list(v), lambda: v[2],
        lambda: Matrix(), lambda: Matrix(tuple(range(16))), lambda: m @ m, lambda: m @ p, lambda: m * 2,
        lambda: m.invert(), lambda: m.transpose(), lambda: m.decompose(), lambda: m[1, 3], lambda: list(m),
        lambda: Matrix.look_at((0, 1, 2), p, (0, 1, 0)), lambda: Matrix.compose(p, q, p), lambda: repr(m),
        lambda: Ray(r), lambda: Camera3D(position=p, fovy=60), lambda: c.position, lambda: setattr(c, "target", p),
        *[lambda record=record: (repr(record), pickle.loads(pickle.dumps(record)), copy.deepcopy(record),
                                 record == record) for record in records],
        lambda: fails(Vector4, 1, 2, 3, 4, 5), lambda: fails(Vector4, (1, 2)), lambda: fails(lambda: v + "x"),
        lambda: fails(q.slerp, None, 0.5), lambda: fails(Matrix, [1.0] * 15), lambda: fails(lambda: m[4, 0]),
        lambda: fails(Matrix.rotate, (1, RaisingFloat(), 0), 1.0), lambda: fails(Ray, q=1),
        lambda: fails(set_field_error), lambda: fails(Camera3D, projection=RaisingInt()),
        lambda: fails(RayCollision, object()), lambda: fails(lambda: Transform(rotation=(1, 2, 3))),
        lambda: raymath.vector3_lerp(p, (0, 0, 0), 0.5), lambda: raymath.vector3_ortho_normalize(p, [0, 1, 0]),
        lambda: raymath.vector3_transform(p, m), lambda: raymath.vector3_length(p),
        lambda: fails(raymath.vector3_reflect, p, (1, 2)), lambda: fails(raymath.vector3_transform, p, None),
    ]


def shapes3d_operations():
    """3D shapes, modes, cameras and 3D collisions (drawn into the session's window)."""
    p, red, cam = Vector3(1, 2, 3), col.RED, Camera3D((0, 10, 10))
    ray, box = Ray((0, 0, -5), (0, 0, 1)), BoundingBox((-1, -1, -1), (1, 1, 1))
    strip = array.array("f", [0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0])

    def block():
        with camera.mode_3d(cam):
            shapes3d.draw_cube(p, 1, 1, 1, red)

    def raising_block():
        with camera.mode_3d(cam):
            raise Boom

    return [
        block, lambda: fails(raising_block), lambda: (camera.begin_mode_2d(Camera2D()), camera.end_mode_2d()),
        lambda: shapes3d.draw_cube((0, 0, 0), 1, 2, 3, (1, 2, 3)), lambda: shapes3d.draw_sphere_ex(p, 1, 4, 4, red),
        lambda: shapes3d.draw_triangle_strip_3d([p, p, (0, 0, 0), (1, 1, 1)], red),
        lambda: shapes3d.draw_triangle_strip_3d(strip, red), lambda: shapes3d.draw_ray(ray, red),
        lambda: shapes3d.draw_grid(4, 1.0), lambda: camera.update_camera(cam, 2),
        lambda: camera.update_camera_pro(cam, (0.1, 0, 0), (1, 0, 0), 0.0),
        lambda: camera.get_world_to_screen(p, cam), lambda: camera.get_screen_to_world_ray((1, 2), cam),
        lambda: camera.get_camera_matrix(cam), lambda: camera.get_world_to_screen_2d((1, 2), Camera2D()),
        lambda: shapes3d.get_ray_collision_box(ray, box), lambda: shapes3d.check_collision_boxes(box, box),
        lambda: shapes3d.get_ray_collision_quad(ray, p, p, p, p),
        lambda: fails(shapes3d.draw_sphere_ex, p, 1, 2**20, 2, red), lambda: fails(shapes3d.draw_grid, 10**6, 1.0),
        lambda: fails(shapes3d.draw_triangle_strip_3d, [p, (1, 2)], red),
        lambda: fails(shapes3d.draw_triangle_strip_3d, array.array("f", [0] * 7), red),
        lambda: fails(camera.update_camera, (0, 0, 0), 1), lambda: fails(camera.begin_mode_3d, (1, 2)),
        lambda: fails(shapes3d.get_ray_collision_box, ray, None),
    ]


def mouse_operations():
    m = Mouse()

    def set_offset_none():
        m.offset = None

    return [
        lambda: Mouse(), lambda: Mouse.__new__(Mouse), lambda: m.pressed(0), lambda: m.down(1), lambda: m.up(2),
        lambda: m.released(0), lambda: m.set_offset(3, -4), lambda: m.set_scale(1.5, 2), lambda: m.offset,
        lambda: m.scale, lambda: m.position, lambda: m.delta, lambda: m.wheel_move_vec, lambda: m.wheel_move,
        lambda: (m.x, m.y, m.cursor), lambda: setattr(m, "cursor", 3), lambda: setattr(m, "offset", Vector2(1, 2)),
        lambda: setattr(m, "scale", Vector2(1, 1)), lambda: pickle.loads(pickle.dumps(m)), lambda: copy.copy(m),
        lambda: m.__reduce__(), lambda: m.__setstate__((0, Vector2(0, 0), Vector2(1, 1))),
        lambda: fails(m.pressed, "1"), lambda: fails(m.pressed, 2**31), lambda: fails(m.set_offset, RaisingInt(), 0),
        lambda: fails(setattr, m, "offset", (3, 4)), lambda: fails(set_offset_none),
        lambda: fails(m.__setstate__, [0, None, None]), lambda: fails(m.__setstate__, (0,)),
        lambda: fails(Mouse, 1), lambda: fails(delattr, m, "cursor"),
        lambda: fails(mouse_module.__pyx_unpickle_Mouse, Mouse, 1, None),
        lambda: setattr(m, "offset", Vector2(0, 0)),
    ]


def audio_operations():
    from pelkin.audio import audio as module
    a = Audio()
    return [lambda: Audio(1, k=2), lambda: a.ready, lambda: a.master_volume, lambda: setattr(a, "master_volume", 1),
            lambda: pickle.loads(pickle.dumps(a)), lambda: copy.copy(a), lambda: a.__setstate__(()),
            lambda: fails(setattr, a, "master_volume", "x"), lambda: fails(delattr, a, "master_volume"),
            lambda: fails(module.__pyx_unpickle_Audio, Audio, 1, ()), lambda: fails(a.__setstate__, None),
            lambda: fails(a.init, 1), lambda: fails(setattr, a, "master_volume", float("nan"))]


def sound_operations(data_dir):
    s = Sound.load(str(data_dir / "tone.wav"))
    alias = Sound.load_alias(s)
    empty = Sound()
    data = array.array("h", [0] * 1024)

    def set_volume_error():
        s.volume = "x"

    return [
        lambda: (s.valid, s.is_alias, s.frame_count, s.stream, s.playing, s.volume, s.pitch, s.pan),
        lambda: setattr(s, "volume", 0.5), lambda: setattr(alias, "pitch", 1.0), lambda: setattr(s, "pan", 0.5),
        lambda: s.play(), lambda: s.pause(), lambda: s.resume(), lambda: s.stop(), lambda: alias.play(),
        lambda: alias.stop(), lambda: s.update(data, 32), lambda: empty.play(), lambda: empty.unload(),
        lambda: Sound("anything"), lambda: Sound.load(str(data_dir / "missing.wav")),
        lambda: fails(Sound.load, None), lambda: fails(Sound.load, b"x"), lambda: fails(Sound.load, "\udc80"),
        lambda: fails(Sound.load_alias, None), lambda: fails(s.update, 5, 1), lambda: fails(s.update, data, 2**31),
        lambda: fails(s.update, data, 10**6), lambda: fails(s.update, memoryview(bytes(64))[::2], 1),
        lambda: fails(set_volume_error), lambda: fails(delattr, s, "volume"), lambda: fails(pickle.dumps, s),
        lambda: fails(copy.copy, s), lambda: fails(s.play, 1), lambda: fails(setattr, s, "pitch", float("inf")),
    ]


def music_operations(data_dir):
    m = Music.load(str(data_dir / "tone.ogg"))
    empty = Music()

    def set_looping_error():
        m.looping = 1

    return [
        lambda: (m.valid, m.looping, m.volume, m.pitch, m.pan, m.length, m.time_played, m.stream),
        lambda: m.play(), lambda: m.update(), lambda: m.pause(), lambda: m.resume(), lambda: m.stop(),
        lambda: m.seek(0.1), lambda: setattr(m, "volume", 0.5), lambda: setattr(m, "looping", True),
        lambda: len(m), lambda: bool(m), lambda: empty.unload(), lambda: Music(1),
        lambda: Music.load(str(data_dir / "missing.ogg")), lambda: fails(Music.load, None),
        lambda: fails(Music.load, b"x"), lambda: fails(m.seek, "x"), lambda: fails(set_looping_error),
        lambda: fails(setattr, m, "stream", 5), lambda: fails(pickle.dumps, m), lambda: fails(delattr, m, "pitch"),
        lambda: fails(m.seek, float("nan")), lambda: fails(setattr, m, "volume", float("-inf")), lambda: m.seek(-1.0),
    ]


def texture_operations(data_dir):
    t = Texture.load(str(data_dir / "red_blue_16x8.png"))
    image = Image.load(str(data_dir / "red_blue_16x8.png"))

    def set_filter_error():
        t.filter = 2**40

    return [
        lambda: (t.valid, t.filter, t.wrap, t.id, t.width, t.height, t.mipmaps, t.format),
        lambda: setattr(t, "filter", 1), lambda: setattr(t, "wrap", 0), lambda: Texture(1, 2, x=3),
        lambda: Texture.load(str(data_dir / "missing.png")), lambda: image.get_pixel(0, 0),
        lambda: (image.valid, image.width, image.format), lambda: fails(Texture.load, None),
        lambda: fails(Texture.load, b"x"), lambda: fails(Texture.load_from_image, 5),
        lambda: fails(Texture.load_from_image, None), lambda: fails(set_filter_error),
        lambda: fails(delattr, t, "wrap"), lambda: fails(pickle.dumps, t), lambda: fails(copy.deepcopy, t),
        lambda: fails(image.get_pixel, 16, 0), lambda: fails(Image.gen_color, 0, 1, (0, 0, 0, 0)),
        lambda: fails(pickle.dumps, image),
    ]


def window_operations(data_dir):
    from pelkin.window.window import Window, window
    t = Texture.load(str(data_dir / "red_blue_16x8.png"))

    def frame():
        window.begin_drawing()
        window.clear((10, 20, 30, 255))
        window.draw_texture(t, 3, 4, (255, 255, 255, 128))
        window.end_drawing()

    return [frame, lambda: (window.ready, window.should_close, window.width, window.height, window.target_fps),
            lambda: Window(), lambda: window.init(320, 240, "again"), lambda: fails(window.clear, (1, 2)),
            lambda: fails(window.clear, (256, 0, 0, 0)), lambda: fails(window.draw_texture, None, 0, 0),
            lambda: fails(window.init, 0, 0, "t"), lambda: fails(window.screenshot, None),
            lambda: fails(pickle.dumps, window)]


def textures_operations(data_dir):
    import pelkin as rl
    t = Texture.load(str(data_dir / "red_blue_16x8.png"))
    rt = rl.RenderTexture.load(32, 32)
    info = rl.NPatchInfo((0, 0, 16, 8), 2, 2, 2, 2, 0)
    pixels = bytes(16 * 8 * 4)

    def frame():
        with rl.texture_mode(rt):
            rl.draw_texture_v(t, (1, 2), (255, 255, 255, 128))
        rl.begin_drawing()
        with rl.blend_mode(rl.BlendMode.Additive), rl.scissor_mode(0, 0, 20, 20):
            rl.draw_texture(t, 3, 4)
            rl.draw_texture_ex(t, rl.Vector2(1, 2), 30.0, 1.5, rl.RED)
            rl.draw_texture_rec(t, (0, 0, -16, 8), (5, 5))
            rl.draw_texture_pro(rt.texture, (0, 0, 32, -32), (0, 0, 64, 64), (0, 0), 10)
            rl.draw_texture_npatch(t, info, (0, 0, 40, 30), (0, 0), 0)
        rl.end_drawing()

    return [frame, lambda: t.update(pixels), lambda: t.update_rec((1, 1, 2, 2), pixels),
            lambda: (rt.valid, rt.id, rt.texture.valid, rt.depth.width), lambda: fails(t.update, b"short"),
            lambda: fails(rl.draw_texture, None, 0, 0), lambda: fails(rl.draw_texture_npatch, t, (1, 2), 0, 0, 0),
            lambda: fails(rt.texture.unload), lambda: fails(rl.RenderTexture, 1, 2),
            lambda: fails(rl.begin_texture_mode, rl.RenderTexture()), lambda: fails(rl.begin_scissor_mode, 0, 0, 2**30, 1)]


SHADER_FS = "#version 330\nout vec4 c;\nuniform vec4 tint;\nuniform float w[2];\nvoid main() { c = tint * w[1]; }\n"


def shader_operations(data_dir):
    import array
    import pelkin as rl
    sh = rl.Shader.load_from_memory(None, SHADER_FS)
    t = Texture.load(str(data_dir / "red_blue_16x8.png"))
    tint, w = sh.get_location("tint"), sh.get_location("w")

    def frame():
        rl.begin_drawing()
        with rl.shader_mode(sh):
            rl.draw_rectangle(0, 0, 9, 9, rl.RED)
        rl.end_drawing()

    return [frame, lambda: sh.set_value(tint, (1, 0, 0, 1), 3), lambda: sh.set_value(tint, array.array("f", [1] * 4), 3),
            lambda: sh.set_value_v(w, [0.5, 1.0], 0, 2), lambda: sh.set_value_matrix(tint, rl.Matrix()),
            lambda: sh.set_value_texture(tint, t), lambda: (sh.valid, sh.id, sh.locs, sh.get_location("w")),
            lambda: fails(sh.set_value, tint, b"short", 3), lambda: fails(sh.set_value, tint, (1, 2), 3),
            lambda: fails(sh.set_value, tint, 1.0, 13), lambda: fails(sh.get_location, "a\0"),
            lambda: fails(rl.Shader, 1), lambda: fails(pickle.dumps, sh)]

def models_operations(data_dir):
    import pelkin as rl
    from importlib.resources import files
    bar_file = str(files("pelkin") / "data" / "bar.glb")
    tex = Texture.load(str(data_dir / "red_blue_16x8.png"))
    bar, bend = rl.Model.load(bar_file), rl.ModelAnimation.load(bar_file)[0]
    cube = rl.Model.load_from_mesh(rl.Mesh.gen_cube(1, 1, 1))
    mesh, material = rl.Mesh.gen_sphere(1, 8, 8), rl.Material.default()
    material.set_texture(0, tex)
    shader = rl.Shader.load_from_memory(None, "#version 330\nout vec4 c;\nvoid main() { c = vec4(1.0); }")
    material.shader = cube.materials[0].shader = shader
    camera = rl.Camera3D((3, 3, 3), (0, 0, 0), (0, 1, 0), 45, 0)

    def draw():
        rl.begin_drawing()
        rl.begin_mode_3d(camera)
        bar.draw((0, 0, 0))
        cube.draw_ex((1, 0, 0), (0, 1, 0), 30, (1, 1, 1), rl.RED)
        mesh.draw(material, rl.Matrix.identity())
        rl.draw_billboard(camera, tex, (0, 1, 0), 1.0)
        rl.end_mode_3d()
        rl.end_drawing()
    return [
        draw, lambda: bar.update_animation(bend, 7.5), lambda: bar.update_animation_ex(bend, 1, bend, 2, 0.5),
        lambda: (cube.meshes, cube.materials, cube.bounding_box, cube.mesh_material, cube.transform, cube.valid),
        lambda: (mesh.vertices, mesh.indices, mesh.bounding_box, mesh.vertex_count, bend.name),
        lambda: (material.map_texture(0), material.map_color(0), material.set_map_value(1, 0.5)),
        lambda: rl.get_ray_collision_mesh(rl.Ray((0, 5, 0), (0, -1, 0)), mesh, rl.Matrix.identity()),
        lambda: cube.materials[0].set_texture(0, tex),
        lambda: (setattr(cube.materials[0], "shader", None), setattr(cube.materials[0], "shader", shader),
                 material.shader, cube.materials[0].shader),
        lambda: fails(setattr, material, "shader", tex),
        lambda: fails(bar.update_animation, bend, float("nan")), lambda: fails(rl.Mesh.gen_poly, 1, 1.0),
        lambda: fails(cube.meshes[0].unload), lambda: fails(rl.Model.load_from_mesh, cube.meshes[0]),
        lambda: fails(mesh.update_buffer, 0, b"x" * 10**6), lambda: fails(rl.Model), lambda: fails(pickle.dumps, mesh),
        lambda: fails(cube.set_mesh_material, 0, 5), lambda: fails(material.set_texture, 20, tex),
    ]


def input_operations():
    from pelkin.gamepad.gamepad import Gamepad, gamepad
    from pelkin.gestures import gestures
    from pelkin.keyboard.keyboard import Keyboard, keyboard
    from pelkin.touch.touch import Touch, touch
    guid = "030000005e0400008e02000010010000"
    # key_name and set_vibration stay out: raylib logs a warning at each call.
    return [
        lambda: (keyboard.pressed(32), keyboard.pressed_repeat(32), keyboard.down(32), keyboard.released(32),
                 keyboard.up(32)),
        lambda: (keyboard.key_pressed(), keyboard.char_pressed()),
        lambda: (gamepad.available(0), gamepad.name(0), gamepad.name(-1), gamepad.axis_count(0),
                 gamepad.last_button_pressed),
        lambda: (gamepad.pressed(0, 1), gamepad.up(-1, 1), gamepad.axis_movement(0, 4)),
        lambda: gamepad.set_mappings(f"{guid},Pad,a:b0\n{guid},Pad,b:b1"),
        lambda: (touch.x, touch.y, touch.point_count, touch.position(0), touch.point_id(0)),
        lambda: (gestures.get_gesture_detected(), gestures.is_gesture_detected(1),
                 gestures.get_gesture_hold_duration(), gestures.get_gesture_drag_vector(),
                 gestures.get_gesture_drag_angle(), gestures.get_gesture_pinch_vector(),
                 gestures.get_gesture_pinch_angle()),
        lambda: gestures.set_gestures_enabled(0b1111111111),
        lambda: fails(keyboard.down, "a"), lambda: fails(keyboard.up, 2**31), lambda: fails(gamepad.down, 0, None),
        lambda: fails(gamepad.set_mappings, f"{guid},Pad,+leftx:-a0"), lambda: fails(gamepad.set_mappings, None),
        lambda: fails(gamepad.set_mappings, "a\0"), lambda: fails(touch.position, RaisingInt()),
        lambda: fails(gestures.set_gestures_enabled, -1), lambda: fails(gestures.is_gesture_detected, "1"),
        lambda: fails(Keyboard), lambda: fails(Gamepad), lambda: fails(Touch), lambda: fails(pickle.dumps, keyboard),
    ]


def audio_stream_operations(data_dir):
    from pelkin.audio_stream.audio_stream import AudioStream
    described = Sound.load(str(data_dir / "tone.wav")).stream
    stream = AudioStream.load(22050, 16, 2)
    data = array.array("h", [0] * 512)
    callback = lambda buffer, frames: None
    return [lambda: (described.sample_rate, described.sample_size, described.channels), lambda: repr(described),
            lambda: fails(pickle.dumps, described), lambda: fails(setattr, described, "channels", 1),
            lambda: fails(described.play), lambda: fails(described.update, data, 8),
            lambda: (stream.valid, stream.is_processed, stream.playing, stream.volume, stream.pitch, stream.pan),
            lambda: stream.update(data, 0), lambda: fails(stream.update, data, 1000),
            lambda: fails(stream.update, array.array("d", [0.0] * 8), 1), lambda: fails(setattr, stream, "pan", float("nan")),
            lambda: (stream.set_callback(callback), stream.set_callback(None)),
            lambda: (stream.attach_processor(callback), stream.detach_processor(callback)),
            lambda: fails(stream.detach_processor, print), lambda: fails(stream.set_callback, 5)]


def wave_operations(data_dir):
    from pelkin.wave.wave import Wave
    wave = Wave.load(data_dir / "tone.wav")
    samples = array.array("h", [0, 1, 2, 3] * 16)
    return [lambda: (wave.valid, wave.frame_count, wave.sample_rate, wave.sample_size, wave.channels),
            lambda: memoryview(wave).release(), lambda: wave.copy(), lambda: Wave.from_samples(samples, 8000, 16, 2),
            lambda: fails(wave.crop, 5, 2), lambda: fails(wave.format, 0, 16, 1), lambda: fails(Wave, "x"),
            lambda: fails(Wave.from_samples, b"abc", 8000, 16, 1), lambda: Wave.load(data_dir / "missing.wav"),
            lambda: fails(Wave.load, "a\0b"), lambda: fails(pickle.dumps, wave),
            lambda: Wave.load_from_memory(".wav", b"RIFF")]


# Measured on the development machine, bytes per 10,000 operations: 0 to 32 for the
# vectors, sounds, music, textures, window, streams and input, up to 4 kB where pickling fills
# the interpreter's caches (mouse, audio). 16 kB fails for one object kept per 600
# operations. Under the sanitizers (objects allocated by malloc) pickling's caches grow
# further, so only the figures are printed there.
PYTHON_LIMIT = 16_384


@pytest.mark.parametrize("name", ["vector3", "vector2", "color", "rectangle", "shapes", "mouse", "audio", "values3d", "input",
                                  "shapes3d"])
def test_pure_operations_keep_no_python_objects(name, window, audio_device):
    operations = globals()[f"{name}_operations"]()
    growth = python_growth(operations, OPS)
    print(f"\nleak: {name}: {growth:+.0f} bytes of Python objects per 10,000 operations "
          f"({len(operations)} kinds, errors included)")
    assert SANITIZED or growth < PYTHON_LIMIT


@pytest.mark.parametrize("name", ["sound", "music", "texture", "window", "audio_stream", "wave", "textures", "shader", "models"])
def test_resource_operations_keep_no_python_objects(name, window, audio_device, data_dir):
    operations = globals()[f"{name}_operations"](data_dir)
    growth = python_growth(operations, OPS)
    print(f"\nleak: {name}: {growth:+.0f} bytes of Python objects per 10,000 operations "
          f"({len(operations)} kinds, errors included)")
    assert SANITIZED or growth < PYTHON_LIMIT


def resident_bytes():
    with open("/proc/self/statm") as f:
        return int(f.read().split()[1]) * os.sysconf("SC_PAGE_SIZE")


class MallInfo2(ctypes.Structure):
    _fields_ = [(name, ctypes.c_size_t) for name in
                ("arena", "ordblks", "smblks", "hblks", "hblkhd", "usmblks", "fsmblks", "uordblks", "fordblks",
                 "keepcost")]


_libc = ctypes.CDLL(None)
_libc.mallinfo2.restype = MallInfo2


def heap_bytes():
    """Bytes malloc has handed out and not had back (raylib's samples and decoders
    included); more exact than the resident size, which pages come and go from."""
    info = _libc.mallinfo2()
    return info.uordblks + info.hblkhd


def cycles(data_dir):
    wav, ogg, png = str(data_dir / "tone.wav"), str(data_dir / "tone.ogg"), str(data_dir / "red_blue_16x8.png")

    def sound():
        Sound.load(wav).unload()

    def sound_dropped():
        Sound.load(wav)

    def alias():
        source = Sound.load(wav)
        copies = [Sound.load_alias(source) for _ in range(3)]
        copies[0].unload()
        source.unload()
        del copies

    def music():
        m = Music.load(ogg)
        m.play()
        m.update()
        m.unload()

    def music_dropped():
        Music.load(ogg).play()

    def music_of_every_format():
        for ext in ("wav", "mp3", "qoa"):
            Music.load(str(data_dir / f"tone.{ext}")).unload()

    def image():
        Image.gen_color(64, 64, (1, 2, 3, 4)).unload()
        Image.load(png)

    def texture():
        Texture.load(png).unload()

    def texture_from_image():
        image = Image.load(png)
        Texture.load_from_image(image)
        image.unload()

    def render_texture():
        from pelkin.render_texture.render_texture import RenderTexture
        RenderTexture.load(64, 64).unload()
        view = RenderTexture.load(32, 16).texture  # released with its last view
        del view

    def shader():
        from pelkin.shader.shader import Shader
        Shader.load_from_memory(None, SHADER_FS).unload()
        Shader.load_from_memory(None, SHADER_FS)              # released by destruction
        Shader.load_from_memory(None, "void main() { oops }")  # its location table is freed at once
        Shader.load(None, None).unload()                       # raylib's own: nothing to free

    def models():
        import pelkin as rl
        from importlib.resources import files
        bar_file = str(files("pelkin") / "data" / "bar.glb")
        rl.Mesh.gen_cube(1, 1, 1).unload()
        rl.Mesh.gen_sphere(1, 8, 8)
        view = rl.Model.load_from_mesh(rl.Mesh.gen_torus(1, 0.5, 8, 8)).meshes[0]  # released with its view
        del view
        rl.Model.load(bar_file).unload()
        anims = rl.ModelAnimation.load(bar_file)
        rl.Model.load(bar_file).update_animation(anims[0], 3)
        material = rl.Material.default()
        material.set_texture(0, Texture.load(png))


    def music_from_memory():
        Music.load_from_memory(".ogg", ogg_bytes).unload()
        Music.load_from_memory(".ogg", ogg_bytes)

    def wave():
        from pelkin.wave.wave import Wave
        w = Wave.load(data_dir / "tone.wav")
        w.format(44100, 32, 2)
        w.copy().crop(0, 100)
        Sound.load_from_wave(w).unload()
        w.unload()

    def stream_with_callbacks():
        from pelkin.audio_stream.audio_stream import AudioStream
        s = AudioStream.load(44100, 32, 2)
        s.set_callback(lambda buffer, frames: None)
        s.attach_processor(lambda buffer, frames: None)
        s.play()
        s.unload()
        AudioStream.load(22050, 16, 1).attach_processor(print)

    ogg_bytes = pathlib.Path(ogg).read_bytes()
    return {"models": models, "sound": sound, "sound_dropped": sound_dropped, "alias": alias, "music": music,
            "music_from_memory": music_from_memory, "wave": wave, "stream_with_callbacks": stream_with_callbacks,
            "music_dropped": music_dropped, "music_of_every_format": music_of_every_format, "image": image,
            "texture": texture, "texture_from_image": texture_from_image, "render_texture": render_texture,
            "shader": shader}


# Resource cycles per measurement, and what one may leave behind: a leaked sound keeps
# about 190 kB (0.5 s at 48 kHz stereo float), a music decoder tens of kB, a texture its
# pixels in the software renderer.
CYCLES = 600 if not SANITIZED else 150
HEAP_LIMIT = 512 * 1024       # per CYCLES cycles, measured: below 64 kB
RESIDENT_LIMIT = 8 * 1024**2  # per CYCLES cycles, measured: below 1 MB


@pytest.mark.parametrize("name", ["sound", "sound_dropped", "alias", "music", "music_dropped",
                                  "music_of_every_format", "music_from_memory", "wave", "stream_with_callbacks",
                                  "image", "texture", "texture_from_image", "render_texture", "shader", "models"])
def test_load_and_unload_cycles_keep_no_raylib_resources(name, window, audio_device, data_dir):
    cycle = cycles(data_dir)[name]
    for _ in range(CYCLES // 4):  # raylib's and malloc's own pools settle first
        cycle()
    gc.collect()
    heap, resident = heap_bytes(), resident_bytes()
    for _ in range(CYCLES):
        cycle()
    gc.collect()
    heap_growth, resident_growth = heap_bytes() - heap, resident_bytes() - resident
    scale = 10_000 / CYCLES
    print(f"\nleak: {name}: heap {heap_growth * scale / 1024:+.0f} kB, resident {resident_growth * scale / 1024:+.0f} kB "
          f"per 10,000 load/unload cycles")
    if SANITIZED:
        return  # the sanitizer's allocator and quarantine make these figures meaningless
    assert heap_growth < HEAP_LIMIT
    assert resident_growth < RESIDENT_LIMIT


@pytest.mark.skipif(SANITIZED, reason="the sanitizer's allocator keeps freed blocks in quarantine")
def test_an_unloaded_alias_keeps_no_bytes(audio_device, data_dir):
    """An alias owns a small buffer of its own beside the shared samples (raylib left its
    80-byte converter residual behind at every unload): none of it may stay."""
    source = Sound.load(str(data_dir / "tone.wav"))
    for _ in range(200):
        Sound.load_alias(source).unload()
    gc.collect()
    heap = heap_bytes()
    count = 5_000
    for _ in range(count):
        Sound.load_alias(source).unload()
    gc.collect()
    per_alias = (heap_bytes() - heap) / count
    source.unload()
    print(f"\nleak: alias: {per_alias:+.2f} bytes per alias")
    assert per_alias < 4


@pytest.mark.skipif(SANITIZED, reason="the sanitizer's allocator keeps freed blocks in quarantine")
def test_a_window_cycle_keeps_little(run_python):
    """raylib destroyed the window's GL context while it was current, and Mesa kept some
    16 kB of it for every window; what stays now is Mesa's and Xlib's per-connection part."""
    result = run_python("""
        import ctypes, gc
        from pelkin.window.window import window
        class MallInfo2(ctypes.Structure):
            _fields_ = [(n, ctypes.c_size_t) for n in ("arena", "ordblks", "smblks", "hblks", "hblkhd", "usmblks",
                                                        "fsmblks", "uordblks", "fordblks", "keepcost")]
        libc = ctypes.CDLL(None)
        libc.mallinfo2.restype = MallInfo2
        def heap():
            info = libc.mallinfo2()
            return info.uordblks + info.hblkhd
        def cycle():
            window.init(64, 64, "cycle")
            window.close()
        for _ in range(5):
            cycle()
        gc.collect()
        before = heap()
        for _ in range(60):
            cycle()
        gc.collect()
        print((heap() - before) / 60)
    """, timeout=300)
    per_cycle = float(result.stdout.split()[-1])
    print(f"\nleak: window cycle: {per_cycle / 1024:.1f} kB per init/close")
    assert per_cycle < 8 * 1024
