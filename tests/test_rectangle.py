"""Rectangle, the rectangle argument kind and raylib's rectangle collisions, checked
against libraylib's own results through ctypes."""
import copy
import inspect
import pickle

import pytest
from hypothesis import given, settings, strategies as st

from support import _raylib_c as c
from pelkin.rectangle import rectangle as rmod
from pelkin.rectangle.rectangle import Rectangle
from pelkin.vector2.vector2 import Vector2

number = st.floats(-100, 100, width=32)
rects = st.tuples(number, number, st.floats(0, 100, width=32), st.floats(0, 100, width=32))


@pytest.mark.parametrize("args, kwargs", [
    ((1, 2, 3, 4), {}),
    (((1, 2, 3, 4),), {}),
    (([1, 2, 3, 4],), {}),
    ((Rectangle(1, 2, 3, 4),), {}),
    ((), {"x": 1, "y": 2, "width": 3, "height": 4}),
    ((1.0, 2.0), {"height": 4, "width": 3}),
])
def test_construction_from_numbers_or_a_sequence(args, kwargs):
    assert tuple(Rectangle(*args, **kwargs)) == (1, 2, 3, 4)


def test_a_rectangle_is_a_mutable_value():
    r = Rectangle(1.5, 2, 3, 4)
    assert (r.x, r.y, r.width, r.height) == (1.5, 2.0, 3.0, 4.0) and type(r.x) is float
    assert repr(r) == "Rectangle(1.5, 2.0, 3.0, 4.0)" and Rectangle() == Rectangle(0, 0, 0, 0)
    r.width = 10
    r[3] = 20
    assert r == Rectangle(1.5, 2, 10, 20) and r != Rectangle(1.5, 2, 10, 21)
    assert r != (1.5, 2, 10, 20) and not (r == "x")
    x, y, w, h = r
    assert (x, y, w, h) == tuple(r) == (r[0], r[1], r[2], r[3]) and len(r) == 4 and list(reversed(r))[0] == 20
    r.x = 0.1
    assert r.x == pytest.approx(0.1) and r.x != 0.1  # single precision
    with pytest.raises(TypeError):
        hash(r)


@pytest.mark.parametrize("protocol", range(pickle.HIGHEST_PROTOCOL + 1))
def test_pickle_and_copies_are_independent_equals(protocol):
    r = Rectangle(1, 2, 3, 4)
    for other in (pickle.loads(pickle.dumps(r, protocol)), copy.copy(r), copy.deepcopy(r)):
        assert type(other) is Rectangle and other == r and other is not r
        other.x = 9
        assert r.x == 1


@pytest.mark.parametrize("call, error, message", [
    (lambda: Rectangle(1, 2, 3), None, None),
    (lambda: Rectangle((1, 2, 3)), ValueError, "Rectangle() argument 'x' must be a Rectangle or a sequence of 4 numbers, not a sequence of 3 items"),
    (lambda: Rectangle("abcd"), TypeError, "Rectangle() argument 'x' must be a Rectangle or a sequence of 4 numbers, not str"),
    (lambda: Rectangle((1, 2, 3, 4), 5), TypeError, "Rectangle() argument 'x' must be a number, not tuple"),
    (lambda: Rectangle(1, "2"), TypeError, "Rectangle() argument 'y' must be a number, not str"),
    (lambda: Rectangle(1, 2, 3, 4, 5), TypeError, "takes 4 positional arguments"),
    (lambda: Rectangle(1)[4], IndexError, "Rectangle index out of range"),
    (lambda: Rectangle(1).__setitem__(0, "a"), TypeError, "must be real number"),
    (lambda: setattr(Rectangle(), "x", "a"), TypeError, None),
    (lambda: Rectangle().__delitem__(0), NotImplementedError, None),
])
def test_bad_construction_and_access(call, error, message):
    if error is None:
        assert call() == Rectangle(1, 2, 3, 0)
        return
    with pytest.raises(error) as info:
        call()
    assert message is None or message in str(info.value)


def test_introspection():
    assert str(inspect.signature(Rectangle)) == "(x=0.0, y=0.0, width=0.0, height=0.0)"
    assert Rectangle.__doc__ and Rectangle.width.__doc__
    assert str(inspect.signature(rmod.check_collision_point_rec)) == "(point, rec)"
    assert rmod.get_collision_rec.__doc__
    with pytest.raises(TypeError):
        type("Sub", (Rectangle,), {})


# ---- collisions against raylib

@settings(max_examples=200, deadline=None)
@given(rects, rects, st.tuples(number, number))
def test_collisions_match_raylib(a, b, p):
    R, V = c.Rectangle, c.Vector2
    assert rmod.check_collision_recs(a, b) == c.function("CheckCollisionRecs", c.ctypes.c_bool, R, R)(R(*a), R(*b))
    assert rmod.check_collision_point_rec(p, a) == c.function(
        "CheckCollisionPointRec", c.ctypes.c_bool, V, R)(V(*p), R(*a))
    overlap = rmod.get_collision_rec(Rectangle(a), b)
    assert type(overlap) is Rectangle
    assert tuple(overlap) == c.fields(c.function("GetCollisionRec", R, R, R)(R(*a), R(*b)))


@pytest.mark.parametrize("point", [(1.5, 2.5), [1.5, 2.5], Vector2(1.5, 2.5), range(2, 4)])
def test_a_point_parameter_takes_any_pair(point):
    assert rmod.check_collision_point_rec(point, Rectangle(1, 2, 3, 4))


class Vector2Sub(Vector2):
    pass


def test_vector2_subclasses_are_read_from_their_record():
    assert rmod.check_collision_point_rec(Vector2Sub(1.5, 2.5), (1, 2, 3, 4))


@pytest.mark.parametrize("value, error, message", [
    ("abcd", TypeError, "check_collision_recs() argument 'rec2' must be a Rectangle or a sequence of 4 numbers, not str"),
    ((1, 2, 3), ValueError, "not a sequence of 3 items"),
    ((1, 2, 3, "4"), TypeError, "check_collision_recs() argument 'rec2' must be real number, not str"),
    (Vector2(1, 2), ValueError, "not a sequence of 2 items"),
])
def test_bad_rectangle_arguments(value, error, message):
    with pytest.raises(error) as info:
        rmod.check_collision_recs((0, 0, 1, 1), value)
    assert message in str(info.value)


def test_the_record_kind_recognises_a_type_loaded_after_the_caller(run_python):
    # The rectangle module converts Vector2 arguments without importing vector2: the type
    # is found once its module has been loaded, and sequences work before that.
    out = run_python("""
        import sys
        from pelkin.rectangle.rectangle import check_collision_point_rec
        print(check_collision_point_rec((1, 1), (0, 0, 2, 2)), "pelkin.vector2.vector2" in sys.modules)
        from pelkin.vector2.vector2 import Vector2
        print(check_collision_point_rec(Vector2(1, 1), (0, 0, 2, 2)))
    """).stdout.split()
    assert out == ["True", "False", "True"]
