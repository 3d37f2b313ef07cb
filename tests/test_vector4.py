"""Vector4 and Quaternion: four floats in raylib's Vector4 record; Quaternion is the subtype
whose arithmetic is the quaternion's.

Every operation is compared with raymath itself, compiled in C (support/raymath_reference.py):
the same arguments must give bit-identical single-precision results.
"""
import copy
import inspect
import pickle
import struct

import pytest
from hypothesis import given, settings, strategies as st

from pelkin.matrix.matrix import Matrix
from pelkin.vector3.vector3 import Vector3
from pelkin.vector4.vector4 import Quaternion, Vector4
from conftest import assert_ok, run_snippet
from support.raymath_reference import SIZES, compare

FLOATS = st.floats(-8, 8, width=32)

CASES = [
    ("Vector4Zero", "", [4], lambda: Vector4.zero()),
    ("Vector4One", "", [4], lambda: Vector4.one()),
    ("Vector4Add", "v4 v4", [4], lambda a, b: a + b),
    ("Vector4AddValue", "v4 f", [4], lambda a, v: a + v),
    ("Vector4AddValue", "v4 f", [4], lambda a, v: v + a),
    ("Vector4Subtract", "v4 v4", [4], lambda a, b: a - b),
    ("Vector4SubtractValue", "v4 f", [4], lambda a, v: a - v),
    ("Vector4Length", "v4", [1], lambda a: a.length),
    ("Vector4LengthSqr", "v4", [1], lambda a: a.length_sqr),
    ("Vector4DotProduct", "v4 v4", [1], lambda a, b: a.dot(b)),
    ("Vector4Distance", "v4 v4", [1], lambda a, b: a.distance(b)),
    ("Vector4DistanceSqr", "v4 v4", [1], lambda a, b: a.distance_sqr(b)),
    ("Vector4Scale", "v4 f", [4], lambda a, v: a * v),
    ("Vector4Scale", "v4 f", [4], lambda a, v: v * a),
    ("Vector4Multiply", "v4 v4", [4], lambda a, b: a * b),
    ("Vector4Negate", "v4", [4], lambda a: -a),
    ("Vector4Divide", "v4 v4", [4], lambda a, b: a / b),
    ("Vector4Normalize", "v4", [4], lambda a: a.normalize()),
    ("Vector4Min", "v4 v4", [4], lambda a, b: a.min(b)),
    ("Vector4Max", "v4 v4", [4], lambda a, b: a.max(b)),
    ("Vector4Lerp", "v4 v4 f", [4], lambda a, b, t: a.lerp(b, t)),
    ("Vector4MoveTowards", "v4 v4 f", [4], lambda a, b, d: a.move_towards(b, d)),
    ("Vector4Invert", "v4", [4], lambda a: a.invert()),
    ("Vector4Equals", "v4 v4", [1], lambda a, b: a.equals(b)),
    ("QuaternionAdd", "q q", [4], lambda a, b: a + b),
    ("QuaternionAddValue", "q f", [4], lambda a, v: a + v),
    ("QuaternionSubtract", "q q", [4], lambda a, b: a - b),
    ("QuaternionSubtractValue", "q f", [4], lambda a, v: a - v),
    ("QuaternionIdentity", "", [4], lambda: Quaternion.identity()),
    ("QuaternionLength", "q", [1], lambda a: a.length),
    ("QuaternionNormalize", "q", [4], lambda a: a.normalize()),
    ("QuaternionInvert", "q", [4], lambda a: a.invert()),
    ("QuaternionMultiply", "q q", [4], lambda a, b: a * b),
    ("QuaternionMultiply", "q q", [4], lambda a, b: a.multiply(b)),
    ("QuaternionScale", "q f", [4], lambda a, v: a * v),
    ("QuaternionDivide", "q q", [4], lambda a, b: a / b),
    ("QuaternionLerp", "q q f", [4], lambda a, b, t: a.lerp(b, t)),
    ("QuaternionNlerp", "q q f", [4], lambda a, b, t: a.nlerp(b, t)),
    ("QuaternionSlerp", "q q f", [4], lambda a, b, t: a.slerp(b, t)),
    ("QuaternionCubicHermiteSpline", "q q q q f", [4], lambda a, b, c, d, t: a.cubic_hermite_spline(b, c, d, t)),
    ("QuaternionFromVector3ToVector3", "v3 v3", [4], Quaternion.from_vector3_to_vector3),
    ("QuaternionFromMatrix", "m", [4], Quaternion.from_matrix),
    ("QuaternionToMatrix", "q", ["m"], lambda a: a.to_matrix()),
    ("QuaternionFromAxisAngle", "v3 f", [4], Quaternion.from_axis_angle),
    ("QuaternionToAxisAngle", "q", [3, 1], lambda a: a.to_axis_angle()),
    ("QuaternionFromEuler", "f f f", [4], Quaternion.from_euler),
    ("QuaternionToEuler", "q", [3], lambda a: a.to_euler()),
    ("QuaternionTransform", "q m", [4], lambda a, m: a.transform(m)),
    ("QuaternionEquals", "q q", [1], lambda a, b: a.equals(b)),
    ("Vector3RotateByQuaternion", "v3 q", [3], lambda v, q: q.rotate(v)),
    ("Vector3RotateByQuaternion", "v3 q", [3], lambda v, q: q * v),
]


@pytest.mark.parametrize("name, kinds, result, call", CASES, ids=[f"{c[0]}-{i}" for i, c in enumerate(CASES)])
@settings(max_examples=60, deadline=None)
@given(data=st.data())
def test_bit_identical_to_raymath(raymath, name, kinds, result, call, data):
    kinds = kinds.split()
    values = [data.draw(st.lists(FLOATS, min_size=SIZES[k], max_size=SIZES[k])) for k in kinds]
    if name.endswith("Equals") and data.draw(st.booleans()):
        values[1] = list(values[0])  # equal operands, not only the rare near-equal draw
    got, expected = compare(raymath, name, kinds, values, result, call)
    if name in ("Vector4Min", "Vector4Max"):
        # C leaves fminf(0.0, -0.0) free to give either zero, and compilers treat fminf and
        # fmaxf as commutative, so the sign of a zero result depends on how each was compiled.
        got, expected = (struct.pack(f"<{len(b) // 4}f", *(x + 0.0 for x in struct.unpack(f"<{len(b) // 4}f", b)))
                         for b in (got, expected))
    assert got == expected


@pytest.mark.parametrize("expr, result_type", [
    ("v + v", Vector4), ("v * 2", Vector4), ("2 * v", Vector4), ("v / v", Vector4), ("-v", Vector4),
    ("v.normalize()", Vector4), ("v.lerp(v, 0.5)", Vector4), ("v * q", Vector4), ("Vector4(q)", Vector4),
    ("q + q", Quaternion), ("q * q", Quaternion), ("q * v", Quaternion), ("q * 2", Quaternion),
    ("-q", Quaternion), ("q.slerp(q, 0.5)", Quaternion), ("q.normalize()", Quaternion),
    ("q.min(q)", Quaternion), ("Quaternion(v)", Quaternion), ("q * Vector3(1, 2, 3)", Vector3),
    ("q.to_matrix()", Matrix), ("Quaternion.from_euler(0.1, 0.2, 0.3)", Quaternion),
])
def test_result_types(expr, result_type):
    env = {"v": Vector4(1, 2, 3, 4), "q": Quaternion.from_axis_angle((0, 1, 0), 0.5), "Vector4": Vector4,
           "Quaternion": Quaternion, "Vector3": Vector3}
    assert type(eval(expr, env)) is result_type


def test_quaternion_is_a_vector4():
    q = Quaternion(1, 2, 3, 4)
    assert isinstance(q, Vector4) and q == Vector4(1, 2, 3, 4)
    assert repr(q) == "Quaternion(1.0, 2.0, 3.0, 4.0)"
    assert Quaternion() == Quaternion.identity() and Vector4() == Vector4.zero()
    # The product differs: component-wise for Vector4, Hamilton's for Quaternion.
    assert Vector4(0, 1, 0, 0) * Vector4(0, 1, 0, 0) == Vector4(0, 1, 0, 0)
    assert Quaternion(0, 1, 0, 0) * Quaternion(0, 1, 0, 0) == Quaternion(0, 0, 0, -1)


@pytest.mark.parametrize("cls", [Vector4, Quaternion])
@pytest.mark.parametrize("args", [(1.0, 2.0, 3.0, 4.0), ((1, 2, 3, 4),), ([1, 2, 3, 4],), (range(1, 5),),
                                  (Vector4(1, 2, 3, 4),)])
def test_construction_and_round_trips(cls, args):
    v = cls(*args)
    assert list(v) == [1.0, 2.0, 3.0, 4.0] and (v.x, v.y, v.z, v.w) == (1.0, 2.0, 3.0, 4.0)
    assert eval(repr(v), {cls.__name__: cls}) == v
    for clone in (pickle.loads(pickle.dumps(v)), copy.copy(v), copy.deepcopy(v)):
        assert clone == v and clone is not v and type(clone) is cls


def test_keywords_and_partial_fields():
    assert Vector4(w=2) == Vector4(0, 0, 0, 2)
    assert Quaternion(x=0.5) == Quaternion(0.5, 0, 0, 1)
    with pytest.raises(TypeError, match="unexpected keyword"):
        Vector4(q=1)
    with pytest.raises(TypeError, match="at most 4"):
        Vector4(1, 2, 3, 4, 5)


@pytest.mark.parametrize("args, error", [(("x",), TypeError), (((1, 2, 3),), ValueError), ((None,), TypeError),
                                         ((1, "x"), TypeError), (("abcd",), TypeError), ((10**400,), OverflowError)])
def test_bad_construction(args, error):
    with pytest.raises(error):
        Vector4(*args)


def test_items_and_fields_are_writable():
    v = Vector4()
    v[0], v[-1] = 1, 2.5
    v.y = 3
    assert v == Vector4(1, 3, 0, 2.5) and v[3] == 2.5 and len(v) == 4
    with pytest.raises(IndexError):
        v[4]
    with pytest.raises(IndexError):
        v[4] = 1.0
    with pytest.raises(TypeError):
        v[0] = "x"
    with pytest.raises(TypeError):
        v.x = None
    with pytest.raises(AttributeError):
        del v.x
    assert v == Vector4(1, 3, 0, 2.5)


@pytest.mark.parametrize("expr", ["v + 'x'", "v - None", "1 - v", "1 / v", "v @ v", "v + (1, 2, 3, 4)",
                                  "v * Vector3()", "q * Matrix()"])
def test_operands_that_have_no_meaning(expr):
    with pytest.raises(TypeError):
        eval(expr, {"v": Vector4(1, 2, 3, 4), "q": Quaternion(), "Vector3": Vector3, "Matrix": Matrix})


def test_quaternion_functions_take_sequences():
    q = Quaternion.from_axis_angle((0, 1, 0), 1.0)
    assert q.slerp((0, 0, 0, 1), 0.5) == q.slerp(Quaternion(), 0.5)
    assert q.rotate((1, 0, 0)) == q * Vector3(1, 0, 0)
    assert Quaternion.from_matrix(tuple(q.to_matrix())) == Quaternion.from_matrix(q.to_matrix())
    axis, angle = q.to_axis_angle()
    assert type(axis) is Vector3 and type(angle) is float
    with pytest.raises(ValueError):
        q.transform([1.0] * 15)
    with pytest.raises(TypeError):
        q.slerp(None, 0.5)


def test_equality_and_hash():
    assert Vector4(1, 2, 3, 4) == Vector4(1, 2, 3, 4) != Vector4(1, 2, 3, 5)
    assert Vector4(1, 2, 3, 4) != (1, 2, 3, 4)
    nan = Vector4(float("nan"), 0, 0, 0)
    assert nan != nan
    with pytest.raises(TypeError):
        hash(Vector4())


def test_types_are_final():
    for cls in (Vector4, Quaternion):
        with pytest.raises(TypeError):
            type("Sub", (cls,), {})


def test_introspection():
    assert str(inspect.signature(Vector4)) == "(x=0.0, y=0.0, z=0.0, w=0.0)"
    assert str(inspect.signature(Quaternion)) == "(x=0.0, y=0.0, z=0.0, w=1.0)"
    assert str(inspect.signature(Quaternion.from_axis_angle)) == "(axis, angle)"
    assert list(inspect.signature(Quaternion.slerp).parameters) == ["self", "other", "amount"]
    for cls in (Vector4, Quaternion):
        public = [name for name in dir(cls) if not name.startswith("_")]
        assert cls.__doc__ and all(getattr(cls, name).__doc__ for name in public)


@pytest.mark.parametrize("first", ["pelkin.vector4.vector4", "pelkin.transform.transform", "pelkin.matrix.matrix"])
def test_any_import_order(first):
    # The matrix module imports this one; Quaternion reaches Matrix on first use.
    assert_ok(run_snippet(f"""
        import sys, importlib
        importlib.import_module({first!r})
        from pelkin.vector4.vector4 import Quaternion
        m = Quaternion.from_axis_angle((0, 1, 0), 1.0).to_matrix()
        assert type(m).__name__ == "Matrix" and "pelkin.matrix.matrix" in sys.modules
        assert Quaternion.from_matrix(tuple(m)).equals(Quaternion.from_axis_angle((0, 1, 0), 1.0))
        from pelkin.transform.transform import Transform
        assert type(Transform().rotation) is Quaternion
    """))
