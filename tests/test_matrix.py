"""Matrix: a 4x4 value type with raymath's products, inverse and transform builders.

Every operation is compared with raymath itself, compiled in C (support/raymath_reference.py):
the same arguments must give bit-identical single-precision results.
"""
import copy
import inspect
import math
import pickle

import pytest
from hypothesis import given, settings, strategies as st

from pelkin.matrix.matrix import Matrix
from pelkin.vector3.vector3 import Vector3
from pelkin.vector4.vector4 import Quaternion
from support.raymath_reference import SIZES, compare

FLOATS = st.floats(-8, 8, width=32)
ANGLES = st.floats(-7, 7, width=32)
POSITIVE = st.floats(0.01, 100, width=32)

# raymath name, argument kinds, result parts, the pelkin spelling.
CASES = [
    ("MatrixMultiply", "m m", ["m"], lambda a, b: a @ b),
    ("MatrixMultiply", "m m", ["m"], lambda a, b: a * b),
    ("MatrixMultiply", "m m", ["m"], lambda a, b: a.multiply(b)),
    ("MatrixAdd", "m m", ["m"], lambda a, b: a + b),
    ("MatrixSubtract", "m m", ["m"], lambda a, b: a - b),
    ("MatrixMultiplyValue", "m f", ["m"], lambda a, v: a * v),
    ("MatrixMultiplyValue", "m f", ["m"], lambda a, v: v * a),
    ("MatrixTranspose", "m", ["m"], lambda a: a.transpose()),
    ("MatrixInvert", "m", ["m"], lambda a: a.invert()),
    ("MatrixDeterminant", "m", [1], lambda a: a.determinant()),
    ("MatrixTrace", "m", [1], lambda a: a.trace()),
    ("MatrixIdentity", "", ["m"], lambda: Matrix.identity()),
    ("MatrixTranslate", "f f f", ["m"], Matrix.translate),
    ("MatrixScale", "f f f", ["m"], Matrix.scale),
    ("MatrixRotate", "v3 f", ["m"], Matrix.rotate),
    ("MatrixRotateX", "f", ["m"], Matrix.rotate_x),
    ("MatrixRotateY", "f", ["m"], Matrix.rotate_y),
    ("MatrixRotateZ", "f", ["m"], Matrix.rotate_z),
    ("MatrixRotateXYZ", "v3", ["m"], Matrix.rotate_xyz),
    ("MatrixRotateZYX", "v3", ["m"], Matrix.rotate_zyx),
    ("MatrixFrustum", "d d d d d d", ["m"], Matrix.frustum),
    ("MatrixPerspective", "d d d d", ["m"], Matrix.perspective),
    ("MatrixOrtho", "d d d d d d", ["m"], Matrix.ortho),
    ("MatrixLookAt", "v3 v3 v3", ["m"], Matrix.look_at),
    ("MatrixCompose", "v3 q v3", ["m"], Matrix.compose),
    ("MatrixDecompose", "m", [3, 4, 3], lambda a: a.decompose()),
    ("Vector3Transform", "v3 m", [3], lambda v, a: a @ v),
    ("Vector3Transform", "v3 m", [3], lambda v, a: a.transform(v)),
    ("Vector3Transform", "v3 m", [3], lambda v, a: a * v),
    ("Vector3Unproject", "v3 m m", [3], Matrix.unproject),
]


def values_of(data, kinds):
    values = []
    for kind in kinds:
        element = {"d": st.floats(-100, 100), "f": ANGLES}.get(kind, FLOATS)
        values.append(data.draw(st.lists(element, min_size=SIZES[kind], max_size=SIZES[kind])))
    return values


@pytest.mark.parametrize("name, kinds, result, call", CASES, ids=[f"{c[0]}-{i}" for i, c in enumerate(CASES)])
@settings(max_examples=60, deadline=None)
@given(data=st.data())
def test_bit_identical_to_raymath(raymath, name, kinds, result, call, data):
    kinds = kinds.split()
    got, expected = compare(raymath, name, kinds, values_of(data, kinds), result, call)
    assert got == expected


# The builders on the cases programs use: a camera's view and projection, a model's placement.
@pytest.mark.parametrize("name, kinds, values, call", [
    ("MatrixPerspective", "d d d d", [[math.radians(45)], [800 / 450], [0.01], [1000.0]], Matrix.perspective),
    ("MatrixOrtho", "d d d d d d", [[-400.0], [400.0], [-225.0], [225.0], [0.01], [1000.0]], Matrix.ortho),
    ("MatrixLookAt", "v3 v3 v3", [[0.0, 10.0, 10.0], [0.0, 0.0, 0.0], [0.0, 1.0, 0.0]], Matrix.look_at),
    ("MatrixInvert", "m", [[2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 1, 2, 3, 1]], lambda a: a.invert()),
    ("MatrixInvert", "m", [[0.0] * 16], lambda a: a.invert()),  # singular: raymath divides by zero
    ("MatrixDecompose", "m", [[0.0] * 16], lambda a: a.decompose()),
])
def test_common_builders_bit_identical(raymath, name, kinds, values, call):
    kinds = kinds.split()
    result = ["m"] if name != "MatrixDecompose" else [3, 4, 3]
    got, expected = compare(raymath, name, kinds, values, result, call)
    assert got == expected


def test_product_composes_transforms_in_raylib_order():
    # MatrixMultiply(left, right) applies left first: scale, then move.
    m = Matrix.scale(2, 2, 2) @ Matrix.translate(1, 0, 0)
    assert m @ Vector3(1, 1, 1) == Vector3(3, 2, 2)


@pytest.mark.parametrize("args", [
    (),
    tuple(float(i) for i in range(16)),
    ([float(i) for i in range(16)],),
    (tuple(range(16)),),
    (Matrix.translate(1, 2, 3),),
])
def test_construction_round_trips_through_repr_pickle_and_copy(args):
    m = Matrix(*args)
    if args and not isinstance(args[0], Matrix):
        assert list(m) == [float(x) for x in (args if len(args) == 16 else args[0])]
    assert eval(repr(m), {"Matrix": Matrix}) == m
    for clone in (pickle.loads(pickle.dumps(m)), copy.copy(m), copy.deepcopy(m), Matrix(m)):
        assert clone == m and clone is not m and type(clone) is Matrix


def test_default_is_identity_and_keywords_name_elements():
    assert Matrix() == Matrix.identity()
    m = Matrix(m12=5.0, m13=6.0, m14=7.0)
    assert m == Matrix.translate(5, 6, 7)
    assert (m.m12, m.m13, m.m14, m.m15) == (5.0, 6.0, 7.0, 1.0)


def test_indexing_by_element_and_by_row_and_column():
    m = Matrix(*range(16))
    assert [m[i] for i in range(16)] == [float(i) for i in range(16)] == list(m)
    assert m[-1] == 15.0
    # m<i> is at row i % 4, column i // 4 (raylib's column-major names).
    assert [m[r, c] for r in range(4) for c in range(4)] == [float(c * 4 + r) for r in range(4) for c in range(4)]
    assert Matrix.translate(7, 8, 9)[0, 3] == 7.0
    m[1, 2] = 42
    assert m.m9 == 42.0 and m[9] == 42.0
    m.m0 = -1.5
    assert m[0] == -1.5
    assert len(m) == 16


@pytest.mark.parametrize("key, error", [(16, IndexError), (-17, IndexError), ((4, 0), IndexError),
                                        ((0, -1), IndexError), ((0, 1, 2), TypeError), ("a", TypeError),
                                        (1.5, TypeError), (slice(0, 2), TypeError)])
def test_bad_indices(key, error):
    m = Matrix()
    with pytest.raises(error):
        m[key]
    with pytest.raises(error):
        m[key] = 1.0
    assert m == Matrix()


def test_equality_is_elementwise():
    assert Matrix() == Matrix.identity() and not Matrix() != Matrix.identity()
    assert Matrix() != Matrix.translate(0, 0, 1e-7)
    nan = Matrix(*[float("nan")] * 16)
    assert nan != nan
    assert Matrix() != tuple(Matrix()) and Matrix() != "Matrix"
    with pytest.raises(TypeError):
        hash(Matrix())


@pytest.mark.parametrize("args, error", [
    ((1.0,) * 17, TypeError),
    ((1.0,) * 15 + ("x",), TypeError),
    (([1.0] * 15,), ValueError),
    (("abcdefghijklmnop",), TypeError),
    ((object(),), TypeError),
])
def test_bad_construction(args, error):
    with pytest.raises(error):
        Matrix(*args)


def test_bad_keyword():
    with pytest.raises(TypeError, match="unexpected keyword argument 'm16'"):
        Matrix(m16=1)
    with pytest.raises(TypeError, match="multiple values"):
        Matrix(1.0, m0=2.0)


@pytest.mark.parametrize("expr", ["m @ 2", "m @ (1, 2, 3)", "m + 1", "m - Vector3()", "Vector3() @ m",
                                  "m * 'x'", "Vector3() * m", "Quaternion() @ m"])
def test_operands_that_have_no_meaning(expr):
    with pytest.raises(TypeError):
        eval(expr, {"m": Matrix(), "Vector3": Vector3, "Quaternion": Quaternion})


def test_sequences_are_accepted_for_record_arguments():
    assert Matrix.look_at((0, 10, 10), [0, 0, 0], Vector3(0, 1, 0)) == Matrix.look_at(
        Vector3(0, 10, 10), Vector3(0, 0, 0), Vector3(0, 1, 0))
    assert Matrix().multiply(tuple(Matrix.rotate_x(1))) == Matrix.rotate_x(1)
    with pytest.raises(ValueError, match="sequence of 3"):
        Matrix.rotate((1, 0), 1.0)
    with pytest.raises(TypeError, match="Vector3 or a sequence"):
        Matrix.rotate(None, 1.0)


def test_decompose_gives_vector_quaternion_vector():
    t, r, s = Matrix.compose((1, 2, 3), Quaternion.from_axis_angle((0, 1, 0), 0.5), (2, 2, 2)).decompose()
    assert type(t) is Vector3 and type(r) is Quaternion and type(s) is Vector3


def test_introspection():
    assert str(inspect.signature(Matrix.look_at)) == "(eye, target, up)"
    assert list(inspect.signature(Matrix).parameters) == [f"m{i}" for i in range(16)]
    public = [name for name in vars(Matrix) if not name.startswith("_")]
    assert Matrix.__doc__ and all(getattr(Matrix, name).__doc__ for name in public)
