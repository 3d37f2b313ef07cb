"""The structured value records: Ray, RayCollision, BoundingBox, Transform, Camera2D and
Camera3D. Each holds one raylib record; its fields are numbers or vectors, given as the
vector type or as a sequence of the right length.
"""
import copy
import inspect
import pickle

import pytest

from pelkin.bounding_box.bounding_box import BoundingBox
from pelkin.camera2d.camera2d import Camera2D
from pelkin.camera3d.camera3d import Camera, Camera3D
from pelkin.ray.ray import Ray
from pelkin.ray_collision.ray_collision import RayCollision
from pelkin.transform.transform import Transform
from pelkin.vector2.vector2 import Vector2
from pelkin.vector3.vector3 import Vector3
from pelkin.vector4.vector4 import Quaternion

NAMES = {"Vector2": Vector2, "Vector3": Vector3, "Quaternion": Quaternion}

# Type, its defaults, and a full set of field values given as sequences with the values
# as read back.
RECORDS = [
    (Ray, dict(position=Vector3(), direction=Vector3()),
     dict(position=(1, 2, 3), direction=[0, 0, -1]), dict(position=Vector3(1, 2, 3), direction=Vector3(0, 0, -1))),
    (RayCollision, dict(hit=False, distance=0.0, point=Vector3(), normal=Vector3()),
     dict(hit=1, distance=2.5, point=(1, 2, 3), normal=(0, 1, 0)),
     dict(hit=True, distance=2.5, point=Vector3(1, 2, 3), normal=Vector3(0, 1, 0))),
    (BoundingBox, dict(min=Vector3(), max=Vector3()),
     dict(min=(-1, -1, -1), max=(1, 2, 3)), dict(min=Vector3(-1, -1, -1), max=Vector3(1, 2, 3))),
    (Transform, dict(translation=Vector3(), rotation=Quaternion(0, 0, 0, 1), scale=Vector3(1, 1, 1)),
     dict(translation=(1, 2, 3), rotation=(0, 0.5, 0, 0.5), scale=(2, 2, 2)),
     dict(translation=Vector3(1, 2, 3), rotation=Quaternion(0, 0.5, 0, 0.5), scale=Vector3(2, 2, 2))),
    (Camera2D, dict(offset=Vector2(), target=Vector2(), rotation=0.0, zoom=1.0),
     dict(offset=(400, 225), target=[10, 20], rotation=45, zoom=2),
     dict(offset=Vector2(400, 225), target=Vector2(10, 20), rotation=45.0, zoom=2.0)),
    (Camera3D, dict(position=Vector3(), target=Vector3(), up=Vector3(0, 1, 0), fovy=45.0, projection=0),
     dict(position=(0, 10, 10), target=(0, 0, 0), up=(0, 1, 0), fovy=60, projection=1),
     dict(position=Vector3(0, 10, 10), target=Vector3(), up=Vector3(0, 1, 0), fovy=60.0, projection=1)),
]
IDS = [r[0].__name__ for r in RECORDS]


def components(vector):
    """A vector's components (Vector2 is not a sequence)."""
    return (vector.x, vector.y) if type(vector) is Vector2 else tuple(vector)


def fields(obj, names):
    return {name: getattr(obj, name) for name in names}


@pytest.mark.parametrize("cls, defaults, given, read", RECORDS, ids=IDS)
def test_construction_by_position_keyword_and_copy(cls, defaults, given, read):
    assert fields(cls(), defaults) == defaults
    assert fields(cls(*given.values()), read) == read
    assert fields(cls(**given), read) == read
    assert cls(*given.values()) == cls(**given) == cls(cls(**given))
    first = next(iter(given))
    assert fields(cls(given[first]), {first: 0}) == {first: read[first]}  # the rest from the defaults


@pytest.mark.parametrize("cls, defaults, given, read", RECORDS, ids=IDS)
def test_repr_pickle_and_copies_round_trip(cls, defaults, given, read):
    obj = cls(**given)
    text = repr(obj)
    assert text.startswith(cls.__name__ + "(" + next(iter(given)) + "=")
    assert eval(text, {cls.__name__: cls, **NAMES}) == obj
    for clone in (pickle.loads(pickle.dumps(obj)), copy.copy(obj), copy.deepcopy(obj)):
        assert clone == obj and clone is not obj and type(clone) is cls
        assert fields(clone, read) == read


@pytest.mark.parametrize("cls, defaults, given, read", RECORDS, ids=IDS)
def test_fields_are_values(cls, defaults, given, read):
    obj = cls()
    for name, value in given.items():
        setattr(obj, name, value)
    assert fields(obj, read) == read and obj == cls(**given)
    # A vector read from a record is a copy: changing it leaves the record as it was.
    vector_field = next(name for name, value in read.items() if isinstance(value, (Vector2, Vector3)))
    getattr(obj, vector_field).x = 1234.0
    assert getattr(obj, vector_field) == read[vector_field]


@pytest.mark.parametrize("cls, defaults, given, read", RECORDS, ids=IDS)
def test_bad_values_leave_the_record_unchanged(cls, defaults, given, read):
    obj = cls(**given)
    for name, value in read.items():
        size = len(components(value)) if isinstance(value, (Vector2, Vector3, Quaternion)) else None
        for bad, error in ([(object(), TypeError), ("x", TypeError)] +
                           ([(tuple(range(size + 1)), ValueError), ((1,) * (size - 1) + ("x",), TypeError)]
                            if size else [])):
            with pytest.raises(error):
                setattr(obj, name, bad)
            with pytest.raises(error):
                cls(**{name: bad})
    for name in read:
        with pytest.raises(AttributeError):
            delattr(obj, name)
    assert fields(obj, read) == read


@pytest.mark.parametrize("cls, defaults, given, read", RECORDS, ids=IDS)
def test_bad_calls(cls, defaults, given, read):
    with pytest.raises(TypeError, match="at most"):
        cls(*given.values(), 0)
    with pytest.raises(TypeError, match="unexpected keyword argument 'nope'"):
        cls(nope=1)
    first = next(iter(given))
    with pytest.raises(TypeError, match="multiple values"):
        cls(given[first], **{first: given[first]})
    with pytest.raises(TypeError):
        hash(cls())
    with pytest.raises(TypeError):
        type("Sub", (cls,), {})


@pytest.mark.parametrize("cls, defaults, given, read", RECORDS, ids=IDS)
def test_equality_is_field_by_field(cls, defaults, given, read):
    a, b = cls(**given), cls(**given)
    assert a == b and not a != b
    for name, value in read.items():
        changed = cls(**given)
        if isinstance(value, (int, float)):
            setattr(changed, name, not value if type(value) is bool else value * 2 + 1)
        else:
            setattr(changed, name, tuple(x + 1 for x in components(value)))
        assert changed != a
    assert a != tuple(given.values()) and a != None  # noqa: E711


def test_int_and_bool_fields():
    c = Camera3D(projection=True)
    assert c.projection == 1 and type(c.projection) is int
    with pytest.raises(OverflowError):
        Camera3D(projection=2**31)
    assert Camera3D(projection=1.9).projection == 1  # native ints truncate, as everywhere in pelkin
    with pytest.raises(TypeError):
        Camera3D(projection="1")
    assert RayCollision(hit=1).hit is True and RayCollision(hit=0.0).hit is False
    with pytest.raises(TypeError):
        RayCollision(hit=object())


def test_camera_is_camera3d():
    assert Camera is Camera3D


@pytest.mark.parametrize("cls", [r[0] for r in RECORDS], ids=IDS)
def test_introspection(cls):
    signature = inspect.signature(cls)
    assert [p.name for p in signature.parameters.values()] == [
        name for name in vars(cls) if type(vars(cls)[name]).__name__ == "getset_descriptor"]
    assert cls.__doc__ and all(getattr(cls, name).__doc__ for name in signature.parameters)


# ---- rcamera's helpers as Camera3D methods, against raylib's own C functions

def c_camera(camera):
    import ctypes
    from support._raylib_c import Vector3 as CVector3

    class CCamera(ctypes.Structure):
        _fields_ = [("position", CVector3), ("target", CVector3), ("up", CVector3), ("fovy", ctypes.c_float),
                    ("projection", ctypes.c_int)]
    return CCamera(CVector3(*camera.position), CVector3(*camera.target), CVector3(*camera.up), camera.fovy,
                   camera.projection)


def c_fields(c):
    return (tuple(getattr(c.position, k) for k in "xyz"), tuple(getattr(c.target, k) for k in "xyz"),
            tuple(getattr(c.up, k) for k in "xyz"), c.fovy, c.projection)


def py_fields(camera):
    return (tuple(camera.position), tuple(camera.target), tuple(camera.up), camera.fovy, camera.projection)


# method, raylib's function, arguments
CAMERA_MOVES = [
    ("yaw", "CameraYaw", (0.3, False)), ("yaw", "CameraYaw", (-1.2, True)),
    ("pitch", "CameraPitch", (0.4, True, False, False)), ("pitch", "CameraPitch", (-2.0, False, True, True)),
    ("roll", "CameraRoll", (0.7,)),
    ("move_forward", "CameraMoveForward", (1.5, True)), ("move_forward", "CameraMoveForward", (-2.0, False)),
    ("move_up", "CameraMoveUp", (0.5,)),
    ("move_right", "CameraMoveRight", (2.0, True)), ("move_right", "CameraMoveRight", (-1.0, False)),
    ("move_to_target", "CameraMoveToTarget", (-3.0,)), ("move_to_target", "CameraMoveToTarget", (-50.0,)),
]


@pytest.mark.parametrize("method, c_name, args", CAMERA_MOVES, ids=[f"{m[0]}{m[2]}" for m in CAMERA_MOVES])
def test_camera_moves_change_the_camera_in_place_as_c_does(method, c_name, args):
    import ctypes
    from support._raylib_c import LIB
    camera = Camera3D((2, 3, 10), (0, 1, 0), (0.1, 1, 0), 60, 0)
    c = c_camera(camera)
    getattr(LIB, c_name)(ctypes.byref(c), *(ctypes.c_float(a) if isinstance(a, float) else ctypes.c_bool(a)
                                            for a in args))
    assert getattr(camera, method)(*args) is None
    assert py_fields(camera) == c_fields(c)


@pytest.mark.parametrize("method, c_name, args, result", [
    ("get_forward", "GetCameraForward", (), "Vector3"), ("get_up", "GetCameraUp", (), "Vector3"),
    ("get_right", "GetCameraRight", (), "Vector3"), ("get_view_matrix", "GetCameraViewMatrix", (), "Matrix"),
    ("get_projection_matrix", "GetCameraProjectionMatrix", (16 / 9,), "Matrix"),
])
@pytest.mark.parametrize("projection", [0, 1])
def test_camera_queries_leave_the_camera_as_it_was(method, c_name, args, result, projection):
    import ctypes
    from support._raylib_c import LIB, Vector3 as CVector3
    camera = Camera3D((2, 3, 10), (0, 1, 0), (0.1, 1, 0), 60, projection)
    before = py_fields(camera)
    c = c_camera(camera)
    f = getattr(LIB, c_name)
    class CMatrix(ctypes.Structure):
        _fields_ = [("m", ctypes.c_float * 16)]
    f.restype = CVector3 if result == "Vector3" else CMatrix
    f.argtypes = [ctypes.POINTER(type(c))] + [ctypes.c_float] * len(args)
    expected = f(ctypes.byref(c), *args)
    got = getattr(camera, method)(*args)
    if result == "Vector3":
        assert tuple(got) == (expected.x, expected.y, expected.z)
    else:
        # The record's memory order is m0, m4, m8, m12, m1, ...; the Matrix reads m0..m15.
        assert [got[(p % 4) * 4 + p // 4] for p in range(16)] == list(expected.m)
    assert py_fields(camera) == before


def test_camera_helpers_check_their_arguments():
    camera = Camera3D()
    with pytest.raises(TypeError, match="angle"):
        camera.yaw("a", False)
    with pytest.raises(TypeError):
        camera.pitch(0.1)
