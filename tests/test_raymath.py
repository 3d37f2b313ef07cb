"""raymath's Vector2 and Vector3 functions as module functions (pelkin.raymath.raymath), each compared
with raymath itself compiled in C (support/raymath_reference.py): bit-identical results."""
import inspect
import struct

import pytest
from hypothesis import given, settings, strategies as st

import pelkin.raymath.raymath as rm
from pelkin.matrix.matrix import Matrix
from pelkin.vector2.vector2 import Vector2
from pelkin.vector3.vector3 import Vector3
from pelkin.vector4.vector4 import Quaternion
from support.raymath_reference import SIZES, compare

FLOATS = st.floats(-8, 8, width=32)

# raymath name, argument kinds, result parts, the pelkin function.
CASES = [
    ("Vector2One", "", [2], rm.vector2_one),
    ("Vector2AddValue", "v2 f", [2], rm.vector2_add_value),
    ("Vector2SubtractValue", "v2 f", [2], rm.vector2_subtract_value),
    ("Vector2LengthSqr", "v2", [1], rm.vector2_length_sqr),
    ("Vector2CrossProduct", "v2 v2", [1], rm.vector2_cross_product),
    ("Vector2LineAngle", "v2 v2", [1], rm.vector2_line_angle),
    ("Vector2Transform", "v2 m", [2], rm.vector2_transform),
    ("Vector2Reflect", "v2 v2", [2], rm.vector2_reflect),
    ("Vector2Min", "v2 v2", [2], rm.vector2_min),
    ("Vector2Max", "v2 v2", [2], rm.vector2_max),
    ("Vector2MoveTowards", "v2 v2 f", [2], rm.vector2_move_towards),
    ("Vector2Invert", "v2", [2], rm.vector2_invert),
    ("Vector2Clamp", "v2 v2 v2", [2], rm.vector2_clamp),
    ("Vector2ClampValue", "v2 f f", [2], rm.vector2_clamp_value),
    ("Vector2Equals", "v2 v2", [1], rm.vector2_equals),
    ("Vector2Refract", "v2 v2 f", [2], rm.vector2_refract),
    ("Vector3Zero", "", [3], rm.vector3_zero),
    ("Vector3One", "", [3], rm.vector3_one),
    ("Vector3Add", "v3 v3", [3], rm.vector3_add),
    ("Vector3AddValue", "v3 f", [3], rm.vector3_add_value),
    ("Vector3Subtract", "v3 v3", [3], rm.vector3_subtract),
    ("Vector3SubtractValue", "v3 f", [3], rm.vector3_subtract_value),
    ("Vector3Scale", "v3 f", [3], rm.vector3_scale),
    ("Vector3Multiply", "v3 v3", [3], rm.vector3_multiply),
    ("Vector3CrossProduct", "v3 v3", [3], rm.vector3_cross_product),
    ("Vector3Perpendicular", "v3", [3], rm.vector3_perpendicular),
    ("Vector3Length", "v3", [1], rm.vector3_length),
    ("Vector3LengthSqr", "v3", [1], rm.vector3_length_sqr),
    ("Vector3DotProduct", "v3 v3", [1], rm.vector3_dot_product),
    ("Vector3Distance", "v3 v3", [1], rm.vector3_distance),
    ("Vector3DistanceSqr", "v3 v3", [1], rm.vector3_distance_sqr),
    ("Vector3Angle", "v3 v3", [1], rm.vector3_angle),
    ("Vector3Negate", "v3", [3], rm.vector3_negate),
    ("Vector3Divide", "v3 v3", [3], rm.vector3_divide),
    ("Vector3Normalize", "v3", [3], rm.vector3_normalize),
    ("Vector3Project", "v3 v3", [3], rm.vector3_project),
    ("Vector3Reject", "v3 v3", [3], rm.vector3_reject),
    ("Vector3Transform", "v3 m", [3], rm.vector3_transform),
    ("Vector3RotateByQuaternion", "v3 q", [3], rm.vector3_rotate_by_quaternion),
    ("Vector3RotateByAxisAngle", "v3 v3 f", [3], rm.vector3_rotate_by_axis_angle),
    ("Vector3MoveTowards", "v3 v3 f", [3], rm.vector3_move_towards),
    ("Vector3Lerp", "v3 v3 f", [3], rm.vector3_lerp),
    ("Vector3CubicHermite", "v3 v3 v3 v3 f", [3], rm.vector3_cubic_hermite),
    ("Vector3Reflect", "v3 v3", [3], rm.vector3_reflect),
    ("Vector3Min", "v3 v3", [3], rm.vector3_min),
    ("Vector3Max", "v3 v3", [3], rm.vector3_max),
    ("Vector3Barycenter", "v3 v3 v3 v3", [3], rm.vector3_barycenter),
    ("Vector3Unproject", "v3 m m", [3], rm.vector3_unproject),
    ("Vector3Invert", "v3", [3], rm.vector3_invert),
    ("Vector3Clamp", "v3 v3 v3", [3], rm.vector3_clamp),
    ("Vector3ClampValue", "v3 f f", [3], rm.vector3_clamp_value),
    ("Vector3Refract", "v3 v3 f", [3], rm.vector3_refract),
    ("Vector3Equals", "v3 v3", [1], rm.vector3_equals),
    ("Vector3OrthoNormalize", "v3 v3", [3, 3], rm.vector3_ortho_normalize),
]


@pytest.mark.parametrize("name, kinds, result, call", CASES, ids=[c[0] for c in CASES])
@settings(max_examples=60, deadline=None)
@given(data=st.data())
def test_bit_identical_to_raymath(raymath, name, kinds, result, call, data):
    kinds = kinds.split()
    values = [data.draw(st.lists(FLOATS, min_size=SIZES[k], max_size=SIZES[k])) for k in kinds]
    if name in ("Vector2Equals", "Vector3Equals") and data.draw(st.booleans()):
        values[1] = list(values[0])
    got, expected = compare(raymath, name, kinds, values, result, call)
    if name in ("Vector2Min", "Vector2Max", "Vector2Clamp", "Vector3Min", "Vector3Max", "Vector3Clamp"):
        # C leaves the sign of fminf(0.0, -0.0) open and compilers reorder its operands.
        got, expected = (struct.pack(f"<{len(b) // 4}f", *(x + 0.0 for x in struct.unpack(f"<{len(b) // 4}f", b)))
                         for b in (got, expected))
    assert got == expected


def test_record_arguments_take_objects_and_sequences():
    m, q = Matrix.translate(1, 2, 3), Quaternion.from_axis_angle((0, 1, 0), 1.0)
    assert rm.vector3_transform((1, 1, 1), m) == rm.vector3_transform(Vector3(1, 1, 1), tuple(m)) == Vector3(2, 3, 4)
    assert rm.vector3_rotate_by_quaternion([1, 0, 0], q) == q * Vector3(1, 0, 0)
    assert rm.vector3_equals((1, 2, 3), Vector3(1, 2, 3)) is True
    assert rm.vector2_clamp([5, -5], (0, 0), Vector2(1, 1)) == Vector2(1, 0)
    assert rm.vector2_transform((1, 1), m) == Vector2(2, 3)
    with pytest.raises(ValueError, match=r"vector3_lerp\(\) argument 'v2'"):
        rm.vector3_lerp((1, 2, 3), (1, 2), 0.5)
    with pytest.raises(TypeError, match=r"vector3_transform\(\) argument 'mat'"):
        rm.vector3_transform((1, 2, 3), None)


def test_every_function_is_documented_with_its_raymath_name():
    functions = [f for name, f in vars(rm).items() if not name.startswith("_") and callable(f)]
    assert len(functions) == len({c[0] for c in CASES})
    for f in functions:
        assert f.__doc__.endswith(")."), f.__name__
        assert inspect.signature(f)
