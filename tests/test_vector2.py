"""Vector2 as a full value type: construction, arithmetic and in-place forms, measures,
raymath's 2D operations (checked against libraylib's own through ctypes), sequence
access and pickling, for Vector2 and its Python subclasses."""
import copy
import inspect
import math
import pickle
import struct
from fractions import Fraction

import pytest
from hypothesis import given, settings, strategies as st

from support import _raylib_c as c
from pelkin.vector2.vector2 import Vector2

f32 = st.floats(-1e4, 1e4, width=32)


def single(x):
    """x rounded to single precision, as the components store it."""
    return struct.unpack("f", struct.pack("f", x))[0]


class Sub(Vector2):
    pass


@pytest.mark.parametrize("args, kwargs, expected", [
    ((), {}, (0, 0)),
    ((3,), {}, (3, 0)),
    ((3, 4), {}, (3, 4)),
    ((), {"y": 4}, (0, 4)),
    (((3, 4),), {}, (3, 4)),
    (([3, 4],), {}, (3, 4)),
    ((Vector2(3, 4),), {}, (3, 4)),
    ((Sub(3, 4),), {}, (3, 4)),
])
@pytest.mark.parametrize("cls", [Vector2, Sub])
def test_construction(cls, args, kwargs, expected):
    v = cls(*args, **kwargs)
    assert type(v) is cls and tuple(v) == expected


def test_released_vectors_are_reused_by_their_own_type_only():
    # Plain Vector2s are recycled; a subclass's instances (larger, with a dictionary) must not be.
    for _ in range(3):
        subs = [Sub(i, -i) for i in range(300)]
        for s in subs:
            s.tag = s.x
        plain = [Vector2(i, i) for i in range(300)]
        del subs
        again = [Vector2(i, 2 * i) for i in range(600)]
        assert all(type(v) is Vector2 and not hasattr(v, "__dict__") for v in again)
        assert [tuple(v) for v in again] == [(i, 2 * i) for i in range(600)]
        del plain, again


@pytest.mark.parametrize("args, error, message", [
    (("ab",), TypeError, "Vector2() argument 'x' must be a Vector2 or a sequence of 2 numbers, not str"),
    (((1, 2, 3),), ValueError, "Vector2() argument 'x' must be a Vector2 or a sequence of 2 numbers, not a sequence of 3 items"),
    ((1, "2"), TypeError, "Vector2() argument 'y' must be real number, not str"),
    (((1, 2), 3), TypeError, "Vector2() argument 'x' must be real number, not tuple"),
    ((1, 2, 3), TypeError, "at most 2 arguments"),
])
def test_bad_construction(args, error, message):
    with pytest.raises(error) as info:
        Vector2(*args)
    assert message in str(info.value)


def test_value_behaviour():
    v = Vector2(0.1, -2)
    assert v.x == single(0.1) and repr(v) == f"Vector2({single(0.1)!r}, -2.0)"
    assert v == Vector2(0.1, -2) and v != Vector2(0.1, 2)
    x, y = v
    assert (x, y) == (v[0], v[1]) == v.get_tuple() and len(v) == 2 and list(reversed(v)) == [y, x]
    v[1] = 5
    v.x = 7
    assert tuple(v) == (7, 5)
    with pytest.raises(TypeError):
        hash(v)
    with pytest.raises(IndexError, match="Vector index out of range"):
        v[2]
    with pytest.raises(NotImplementedError):
        del v[0]
    with pytest.raises(NotImplementedError):
        del v.x


@pytest.mark.parametrize("protocol", range(pickle.HIGHEST_PROTOCOL + 1))
@pytest.mark.parametrize("cls", [Vector2, Sub])
def test_pickle_and_copy_keep_the_class(cls, protocol):
    v = cls(1.5, -2)
    for other in (pickle.loads(pickle.dumps(v, protocol)), copy.copy(v), copy.deepcopy(v)):
        assert type(other) is cls and other == v and other is not v
    assert v.__reduce__() == (cls, (1.5, -2.0))
    assert type(v.copy()) is Vector2


@pytest.mark.parametrize("left", [Vector2, Sub])
def test_arithmetic(left):
    a, b = left(6, -4), Vector2(2, 8)
    assert a + b == Vector2(8, 4) and a - b == Vector2(4, -12) and -a == Vector2(-6, 4)
    assert a * b == Vector2(12, -32) and a * 0.5 == Vector2(3, -2) and a * 2 == Vector2(12, -8)
    assert a / b == Vector2(3, -0.5) and a / 4 == Vector2(1.5, -1) and a // 4 == Vector2(1, -1)
    assert a // b == Vector2(3, -1)
    assert type(a + b) is Vector2


def test_in_place_forms_change_the_object():
    v = Vector2(6, -4)
    same = v
    v += Vector2(1, 1)
    v -= Vector2(2, 2)
    v *= 2
    v *= Vector2(1, -1)
    v /= 5
    v /= Vector2(1, 2)
    assert same is v and tuple(v) == (2, 1)


@pytest.mark.parametrize("op, expected", [
    (lambda v: v + (1, 2), (7, -2)),
    (lambda v: (1, 2) + v, (7, -2)),
    (lambda v: v + [1, 2], (7, -2)),
    (lambda v: v - range(1, 3), (5, -6)),
    (lambda v: (1, 2) - v, (-5, 6)),
    (lambda v: [1, 2] - v, (-5, 6)),
    (lambda v: 2 * v, (12, -8)),
    (lambda v: 0.5 * v, (3, -2)),
    (lambda v: Fraction(1, 2) * v, (3, -2)),
    (lambda v: v * Fraction(1, 2), (3, -2)),
    (lambda v: v * True, (6, -4)),
    (lambda v: v * (2, 3), (12, -12)),
    (lambda v: (2, 3) * v, (12, -12)),
    (lambda v: v / 2, (3, -2)),
    (lambda v: v / (3, -4), (2, 1)),
    (lambda v: (12, 8) / v, (2, -2)),
    (lambda v: v // (4, 3), (1, -2)),
    (lambda v: (13, 8) // v, (2, -2)),
    (lambda v: -v, (-6, 4)),
    (lambda v: +v, (6, -4)),
])
@pytest.mark.parametrize("cls", [Vector2, Sub])
def test_operators_take_pairs_and_numbers_on_either_side(cls, op, expected):
    v = cls(6, -4)
    result = op(v)
    assert type(result) is Vector2 and result is not v and tuple(result) == expected
    assert tuple(v) == (6, -4)


@pytest.mark.parametrize("op, expected", [
    (lambda v: v.__iadd__((1, 2)), (7, -2)),
    (lambda v: v.__isub__([1, 2]), (5, -6)),
    (lambda v: v.__imul__((2, 3)), (12, -12)),
    (lambda v: v.__imul__(Fraction(1, 2)), (3, -2)),
    (lambda v: v.__itruediv__(range(2, 4)), (3, -4 / 3)),
])
def test_in_place_forms_take_pairs(op, expected):
    v = Vector2(6, -4)
    assert op(v) is v and tuple(v) == pytest.approx(expected)


# Operands the operators do not take: the slot answers NotImplemented and Python raises
# its own TypeError.
@pytest.mark.parametrize("method, operand", [
    ("__add__", 1), ("__radd__", 1), ("__sub__", "ab"), ("__rsub__", b"ab"), ("__add__", (1, 2, 3)),
    ("__add__", (1, "2")), ("__add__", [1]), ("__add__", None), ("__mul__", "a"), ("__rmul__", {1: 2}),
    ("__truediv__", object()), ("__rtruediv__", 2), ("__rfloordiv__", 2.0), ("__iadd__", 3),
    ("__imul__", "ab"), ("__itruediv__", (1, 2, 3)), ("__eq__", "ab"), ("__eq__", (1, 2, 3)), ("__ne__", 1),
    ("__lt__", (1, 2)),
])
def test_unsupported_operands_are_left_to_python(method, operand):
    v = Vector2(1, 2)
    assert getattr(v, method)(operand) is NotImplemented and tuple(v) == (1, 2)


@pytest.mark.parametrize("op", [
    lambda v: v + 1, lambda v: 1 - v, lambda v: v + "ab", lambda v: (1, 2, 3) + v, lambda v: 2 / v,
    lambda v: v @ v, lambda v: v < (1, 2), lambda v: v.__iadd__(3) + 1,
])
def test_python_raises_its_own_type_error(op):
    with pytest.raises(TypeError, match="unsupported operand|not supported between|can only concatenate"):
        op(Vector2(1, 2))


class Exploding:
    """A sequence of two whose items cannot be read for a reason other than their type."""
    def __len__(self):
        return 2

    def __getitem__(self, index):
        raise RuntimeError("boom")


@pytest.mark.parametrize("op", [lambda v: v + Exploding(), lambda v: Exploding() * v, lambda v: v == Exploding()])
def test_other_failures_of_an_operand_propagate(op):
    with pytest.raises(RuntimeError, match="boom"):
        op(Vector2(1, 2))


@pytest.mark.parametrize("other, equal", [
    ((1, 2), True), ([1, 2], True), (range(1, 3), True), (Sub(1, 2), True), ((1.0, 2.0), True),
    ((1, 3), False), ((1, 2, 3), False), ([1], False), ("ab", False), (1, False), (None, False),
])
def test_equality_with_any_pair(other, equal):
    v = Vector2(1, 2)
    assert (v == other) is equal and (other == v) is equal and (v != other) is not equal


def test_equality_narrows_the_pair_and_keeps_nan_unequal():
    assert Vector2(0.1, 0) == (0.1, 0) and Vector2(0.1, 0) == (single(0.1), 0)
    assert Vector2(float("nan"), 0) != (float("nan"), 0)
    with pytest.raises(TypeError):
        hash(Vector2())


def test_numpy_operands():
    np = pytest.importorskip("numpy")
    v = Vector2(6, -4)
    assert v + np.array([1, 2]) == (7, -2) and v * np.float32(0.5) == (3, -2) and v * np.int64(2) == (12, -8)
    assert v == np.array([6.0, -4.0])


@pytest.mark.parametrize("x, y", [(3, 4), (-3, 4), (0, 0), (1e15, -1e15), (float("inf"), 0)])
def test_abs_is_the_length(x, y):
    assert abs(Vector2(x, y)) == Vector2(x, y).length == pytest.approx(math.hypot(single(x), single(y)))


@pytest.mark.parametrize("ndigits", [None, 0, 1, 2, -1])
@pytest.mark.parametrize("x, y", [(1.5, 2.5), (-0.5, 0.25), (1.25, -2.675), (123.456, -98.7654),
                                  (float("inf"), float("nan")), (3e38, -1e-30)])
def test_round_rounds_each_component_as_python_rounds_a_float(x, y, ndigits):
    v = Vector2(x, y)
    rounded = round(v, ndigits) if ndigits is not None else round(v)
    expected = [single(round(c, ndigits or 0)) for c in v]
    assert type(rounded) is Vector2 and rounded is not v
    assert [str(c) for c in rounded] == [str(c) for c in expected]  # compares NaN and -0.0 too


@pytest.mark.parametrize("ndigits, error, message", [
    ("1", TypeError, "Vector2.__round__() argument 'ndigits' must be int, not str"),
    (1.5, TypeError, "Vector2.__round__() argument 'ndigits' must be int, not float"),
    (2**40, OverflowError, "Vector2.__round__() argument 'ndigits'"),
])
def test_round_names_a_bad_ndigits(ndigits, error, message):
    with pytest.raises(error) as info:
        round(Vector2(1, 2), ndigits)
    assert message in str(info.value)


def test_measures():
    v = Vector2(3, 4)
    assert v.length == 5.0 and v.dot((1, 2)) == 11.0
    assert v.distance_to(Vector2(0, 0)) == 5.0 and v.distance_squared_to([0, 0]) == 25.0
    assert v.get_normalized() == Vector2(0.6, 0.8) and Vector2().get_normalized() == Vector2()
    assert v.to_normalized() is v and v.length == pytest.approx(1)
    w = Vector2(-1.5, 2.5)
    assert w.get_round() == Vector2(-2, 3) and w.get_abs() == Vector2(1.5, 2.5) and w.get_neg() == Vector2(1.5, -2.5)
    assert w.get_int_tuple() == (-1, 2) and w.get_rounded_tuple() == (-2, 3)
    assert w.to_abs() is w and tuple(w) == (1.5, 2.5)
    assert Vector2(float("nan"), 1e30).get_int_tuple() == (0, 2**31 - 1)


@settings(max_examples=200, deadline=None)
@given(f32, f32, f32, f32, st.floats(-7, 7, width=32))
def test_raymath_operations_match_raylib(ax, ay, bx, by, t):
    a, b = Vector2(ax, ay), Vector2(bx, by)
    V, F = c.Vector2, c.f32
    assert a.angle(b) == c.function("Vector2Angle", F, V, V)(V(ax, ay), V(bx, by))
    assert tuple(a.rotate(t)) == c.fields(c.function("Vector2Rotate", V, V, F)(V(ax, ay), t))
    assert tuple(a.lerp(b, t)) == c.fields(c.function("Vector2Lerp", V, V, V, F)(V(ax, ay), V(bx, by), t))
    assert a.dot(b) == c.function("Vector2DotProduct", F, V, V)(V(ax, ay), V(bx, by))


def test_methods_take_any_pair_and_name_bad_arguments():
    v = Vector2(1, 0)
    assert v.angle([0, 1]) == pytest.approx(math.pi / 2) and v.lerp(range(2, 4), 0.5) == Vector2(1.5, 1.5)
    assert v.dot(Sub(2, 0)) == 2
    with pytest.raises(TypeError, match=r"^Vector2\.lerp\(\) argument 'other' must be a Vector2 or a sequence of 2 numbers, not str$"):
        v.lerp("ab", 0.5)
    with pytest.raises(TypeError, match=r"^Vector2\.rotate\(\) argument 'angle' must be real number, not NoneType$"):
        v.rotate(None)


def test_introspection():
    assert str(inspect.signature(Vector2)) == "(x=0.0, y=0.0)"
    assert str(inspect.signature(Vector2.lerp)) == "(self, other, amount)"
    for name in ("rotate", "angle", "dot", "get_normalized", "copy"):
        assert getattr(Vector2, name).__doc__
    assert Vector2.length.__doc__ and Vector2.__doc__


def test_the_table_slot_is_unchanged(run_python):
    # Siblings (the mouse) create vectors through slot 0 of the published table.
    out = run_python("""
        import ctypes
        from pelkin.vector2.vector2 import Vector2
        capsule = Vector2.__dict__["__pyx_vtable__"]
        get = ctypes.pythonapi.PyCapsule_GetPointer
        get.restype, get.argtypes = ctypes.c_void_p, [ctypes.py_object, ctypes.c_char_p]
        table = ctypes.cast(get(capsule, None), ctypes.POINTER(ctypes.c_void_p))
        new = ctypes.PYFUNCTYPE(ctypes.py_object, ctypes.c_double, ctypes.c_double)(table[0])
        print(repr(new(1.5, -2.0)), Vector2.__basicsize__)
    """).stdout.split(None, 2)
    assert out[0] + " " + out[1] == "Vector2(1.5, -2.0)" and out[2].strip() == "32"
