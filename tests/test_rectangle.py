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
    assert Rectangle(a).clip(b) == overlap
    assert Rectangle(a).contains(p) == rmod.check_collision_point_rec(p, a)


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


# ---- geometry in raylib's float coordinates

def test_center_reads_and_moves_the_rectangle():
    r = Rectangle(1, 2, 10, 4)
    assert type(r.center) is Vector2 and r.center == (6, 4)
    for center in [(0, 0), Vector2(0, 0), [0, 0]]:
        r.center = center
        assert r == Rectangle(-5, -2, 10, 4) and r.center == (0, 0)
    with pytest.raises(ValueError, match=r"^Rectangle\.center must be a Vector2 or a sequence of 2 numbers, not a sequence of 3 items$"):
        r.center = (1, 2, 3)
    assert r == Rectangle(-5, -2, 10, 4)


@pytest.mark.parametrize("other, inside", [
    ((0, 0), True), ((9.5, 19.5), True), ((10, 5), False), ((5, 20), False), ((-0.001, 5), False),
    (Vector2(5, 5), True), (Vector2Sub(5, 5), True), ([5, 5], True), (range(5, 7), True),
    ((0, 0, 10, 20), True), (Rectangle(1, 1, 2, 2), True), ([2, 3, 8, 17], True), ((0, 0, 0, 0), True),
    ((-1, 0, 2, 2), False), ((9, 19, 2, 2), False), ((1, 1, 10, 1), False), ((20, 20, 1, 1), False),
])
def test_contains_a_point_or_a_whole_rectangle(other, inside):
    assert Rectangle(0, 0, 10, 20).contains(other) is inside


@pytest.mark.parametrize("call, expected", [
    (lambda r: r.move(1.5, -2), (2.5, 0, 3, 4)),
    (lambda r: r.move(0, 0), (1, 2, 3, 4)),
    (lambda r: r.inflate(1), (0, 1, 5, 6)),
    (lambda r: r.inflate(1, 0.5), (0, 1.5, 5, 5)),
    (lambda r: r.inflate(dx=0, dy=2), (1, 0, 3, 8)),
    (lambda r: r.inflate(-1, None), (2, 3, 1, 2)),
    (lambda r: r.clip((2, 3, 10, 10)), (2, 3, 2, 3)),
    (lambda r: r.clip(Rectangle(10, 10, 1, 1)), (0, 0, 0, 0)),  # raylib's empty overlap
    (lambda r: r.union((5, -1, 1, 1)), (1, -1, 5, 7)),
    (lambda r: r.union([0, 0, 0, 0]), (0, 0, 4, 6)),
    (lambda r: r.union(Rectangle(2, 3, 1, 1)), (1, 2, 3, 4)),
])
def test_geometry_gives_new_rectangles(call, expected):
    r = Rectangle(1, 2, 3, 4)
    result = call(r)
    assert type(result) is Rectangle and result is not r and tuple(result) == expected
    assert r == Rectangle(1, 2, 3, 4)


def test_inflate_keeps_the_centre():
    r = Rectangle(0.5, 1.25, 3, 7)
    assert r.inflate(2.5, -1).center == r.center


@settings(max_examples=200, deadline=None)
@given(rects, rects)
def test_union_holds_both_and_starts_at_their_nearest_edges(a, b):
    u = Rectangle(a).union(b)
    assert u == Rectangle(b).union(a)
    assert u.contains(a) and u.contains(b)
    assert u.x in (Rectangle(a).x, Rectangle(b).x) and u.y in (Rectangle(a).y, Rectangle(b).y)


@pytest.mark.parametrize("call, error, message", [
    (lambda r: r.contains((1, 2, 3)), ValueError,
     "Rectangle.contains() argument 'other' must be a Vector2, a Rectangle or a sequence of 2 or 4 numbers, not a sequence of 3 items"),
    (lambda r: r.contains("ab"), TypeError,
     "Rectangle.contains() argument 'other' must be a Vector2, a Rectangle or a sequence of 2 or 4 numbers, not str"),
    (lambda r: r.contains((1, None)), TypeError, "Rectangle.contains() argument 'other' must be real number, not NoneType"),
    (lambda r: r.contains(5), TypeError, "Rectangle.contains() argument 'other' must be a Vector2, a Rectangle"),
    (lambda r: r.move("a", 1), TypeError, "Rectangle.move() argument 'dx' must be real number, not str"),
    (lambda r: r.move(1), TypeError, "dy"),
    (lambda r: r.inflate(1, "b"), TypeError, "Rectangle.inflate() argument 'dy' must be real number, not str"),
    (lambda r: r.clip((1, 2)), ValueError,
     "Rectangle.clip() argument 'other' must be a Rectangle or a sequence of 4 numbers, not a sequence of 2 items"),
    (lambda r: r.union(None), TypeError,
     "Rectangle.union() argument 'other' must be a Rectangle or a sequence of 4 numbers, not NoneType"),
])
def test_geometry_names_bad_arguments(call, error, message):
    with pytest.raises(error) as info:
        call(Rectangle(1, 2, 3, 4))
    assert message in str(info.value)
