"""pelkin.vector3.vector3.Vector3: construction, arithmetic, geometry, swizzles and
sequence access, its native table, and the frame behaviours seen through it."""
import copy
import ctypes
import gc
import inspect
import itertools
import json
import math
import pathlib
import pickle
import struct
import subprocess
import sys
import weakref
from collections import namedtuple

import pytest
from hypothesis import given, settings
from hypothesis import strategies as st

from support import _vector3_slots
from pelkin.vector3 import vector3 as vector3_module
from pelkin.vector3.vector3 import Vector3

V = Vector3


# ---- a reference model of the record functions --------------------------------------
# Python floats are doubles; f32 rounds to single precision as the hardware does
# (overflow to infinity). One +, -, *, / or sqrt of floats done in double and rounded
# once is the correctly rounded single-precision result, so f32(a + b) models a
# single-precision addition exactly.

def f32(x):
    return ctypes.c_float(x).value


def div(a, b):
    """IEEE 754 division, which Python refuses for a zero divisor."""
    if b != 0 or math.isnan(b):
        return a / b
    if a == 0 or math.isnan(a):
        return math.nan
    return math.copysign(math.inf, a) * math.copysign(1.0, b)


def floor(q):
    return q if not math.isfinite(q) or q == 0 else float(math.floor(q))


HALF_DOWN = f32(0.49999997)


def round_half_away(c):
    r = f32(c + math.copysign(HALF_DOWN, c))
    return r if not math.isfinite(r) else math.copysign(float(math.trunc(r)), r)


def squared_length(v):
    x, y, z = v
    return f32(f32(f32(x * x) + f32(y * y)) + f32(z * z))


def model_normalize(v):
    s = squared_length(v)
    if s == 0:
        return (0.0, 0.0, 0.0)
    length = math.sqrt(s)
    return tuple(f32(c / length) for c in v)


def model_dot(a, b):
    return f32(f32(f32(a[0] * b[0]) + f32(a[1] * b[1])) + f32(a[2] * b[2]))


def model_cross(a, b):
    (ax, ay, az), (bx, by, bz) = a, b
    return (f32(f32(ay * bz) - f32(az * by)), f32(f32(az * bx) - f32(ax * bz)),
            f32(f32(ax * by) - f32(ay * bx)))


def model_distance_squared(a, b):
    dx, dy, dz = (f32(p - q) for p, q in zip(a, b))
    return dx * dx + dy * dy + dz * dz


def per_component(op, a, b):
    return tuple(op(p, q) for p, q in zip(a, b))


def same(actual, expected):
    """Equal bit for bit (so -0.0 differs from 0.0); any NaN matches any NaN."""
    if isinstance(expected, tuple):
        return len(actual) == len(expected) and all(same(p, q) for p, q in zip(actual, expected))
    if math.isnan(expected):
        return math.isnan(actual)
    return struct.pack("d", actual) == struct.pack("d", expected)


def components(v):
    return (v.x, v.y, v.z)


float32s = st.floats(width=32, allow_nan=False, allow_infinity=False)
vectors = st.tuples(float32s, float32s, float32s)
scalars = st.floats(allow_nan=False, allow_infinity=False)
# Components whose products and sums stay finite, for the geometry whose precision is fixed.
moderate = st.floats(min_value=-2.0**50, max_value=2.0**50, width=32)
moderate_vectors = st.tuples(moderate, moderate, moderate)

BINARY_MODELS = {
    "+": (lambda a, b: a + b, lambda p, q: f32(p + q)),
    "-": (lambda a, b: a - b, lambda p, q: f32(p - q)),
    "* vector": (lambda a, b: a * b, lambda p, q: f32(p * q)),
    "/ vector": (lambda a, b: a / b, lambda p, q: f32(div(p, q))),
    "// vector": (lambda a, b: a // b, lambda p, q: floor(f32(div(p, q)))),
}


@pytest.mark.parametrize("op", BINARY_MODELS)
@given(a=vectors, b=vectors)
def test_vector_operators_match_single_precision_model(op, a, b):
    operator, model = BINARY_MODELS[op]
    assert same(components(operator(V(*a), V(*b))), per_component(model, a, b))


SCALAR_MODELS = {
    "*": (lambda v, s: v * s, lambda c, s: f32(c * s)),
    "/": (lambda v, s: v / s, lambda c, s: f32(div(c, s))),
    "//": (lambda v, s: v // s, lambda c, s: f32(floor(div(c, s)))),
}


@pytest.mark.parametrize("op", SCALAR_MODELS)
@given(v=vectors, s=scalars)
def test_scalar_operators_compute_in_double_and_narrow_once(op, v, s):
    operator, model = SCALAR_MODELS[op]
    assert same(components(operator(V(*v), s)), tuple(model(c, s) for c in v))


IN_PLACE_MODELS = {
    "+=": (lambda a, b: a.__iadd__(b), lambda p, q: f32(p + q)),
    "-=": (lambda a, b: a.__isub__(b), lambda p, q: f32(p - q)),
    "*=": (lambda a, b: a.__imul__(b), lambda p, q: f32(p * q)),
    "sadd": (lambda a, b: a.sadd(a.copy(), b) or a, lambda p, q: f32(p + q)),
}


@pytest.mark.parametrize("op", IN_PLACE_MODELS)
@given(a=vectors, b=vectors)
def test_in_place_operators_match_model_and_keep_identity(op, a, b):
    operator, model = IN_PLACE_MODELS[op]
    v = V(*a)
    assert operator(v, V(*b)) is v
    assert same(components(v), per_component(model, a, b))


@given(a=moderate_vectors, b=moderate_vectors)
def test_geometry_matches_model(a, b):
    u, w = V(*a), V(*b)
    assert same(u.length, math.sqrt(squared_length(a)))
    assert same(components(u.get_normalized()), model_normalize(a))
    assert same(u.dot(w), model_dot(a, b))
    assert same(components(u.cross(w)), model_cross(a, b))
    assert same(u.distance_squared_to(w), model_distance_squared(a, b))
    assert same(u.distance_to(w), math.sqrt(model_distance_squared(a, b)))


@given(v=vectors)
def test_component_operations_match_model(v):
    u = V(*v)
    assert same(components(u.get_round()), tuple(round_half_away(c) for c in v))
    assert same(components(u.get_abs()), tuple(math.copysign(c, 1.0) for c in v))
    assert same(components(u.get_neg()), tuple(-c for c in v))
    assert same(components(-u), tuple(-c for c in v))
    assert same(u.get_tuple(), v)


@given(v=st.tuples(*[st.floats(min_value=-2.0**30, max_value=2.0**30, width=32)] * 3))
def test_int_tuples_match_model(v):
    u = V(*v)
    assert u.get_int_tuple() == tuple(int(c) for c in v)
    assert u.get_rounded_tuple() == tuple(int(round_half_away(c)) for c in v)


@given(v=st.tuples(scalars, scalars, scalars))
def test_components_narrow_to_nearest_single(v):
    assert same(components(V(*v)), tuple(f32(c) for c in v))
    assert same(components(V.from_xyz(*v)), tuple(f32(c) for c in v))


@given(v=st.tuples(*[st.floats(width=32, allow_nan=False)] * 3))
def test_hash_is_the_tuple_hash(v):
    assert hash(V(*v)) == hash(v)


# ---- construction -----------------------------------------------------------------

Point = namedtuple("Point", "x y z")


class ListOfThree(list):
    pass


class PygameLike:
    """Duck-typed like pygame's Vector3: `clamp_magnitude_ip` marks it."""
    clamp_magnitude_ip = None

    def __init__(self, x, y, z):
        self.x, self.y, self.z = x, y, z


@pytest.mark.parametrize("args", [
    (1, 2, 3), (1.0, 2.0, 3.0), ([1, 2, 3],), ((1, 2, 3),), (V(1, 2, 3),), (Point(1, 2, 3),),
    (ListOfThree([1, 2, 3]),), (PygameLike(1, 2.0, 3),), (True * 1, 2, 3.0),
], ids=repr)
def test_construction_forms_give_the_same_vector(args):
    v = V(*args)
    assert type(v) is V
    assert components(v) == (1.0, 2.0, 3.0)


def test_zero_vector_by_default_and_new_ignores_arguments():
    assert components(V()) == (0.0, 0.0, 0.0)
    assert components(V.__new__(V, 1, 2, 3)) == (0.0, 0.0, 0.0)
    assert components(V(*[], **{})) == (0.0, 0.0, 0.0)


def test_copy_constructor_makes_an_independent_vector():
    a = V(1, 2, 3)
    b = V(a)
    assert b is not a and b == a
    b.x = 9
    assert a.x == 1.0


@pytest.mark.parametrize("args, message", [
    ((1, 2), "Vector3() takes 0, 1, or 3 arguments, but 2 were given"),
    ((1, 2, 3, 4), "Vector3() takes 0, 1, or 3 arguments, but 4 were given"),
    (([1, 2],), "Vector3() takes a sequence of length 3, but got 2"),
    (((1, 2, 3, 4),), "Vector3() takes a sequence of length 3, but got 4"),
    ((5,), "Vector3() invalid constructor argument: int"),
    (("abc",), "Vector3() invalid constructor argument: str"),
    (({"x": 1},), "Vector3() invalid constructor argument: dict"),
    ((range(3),), "Vector3() invalid constructor argument: range"),
], ids=repr)
def test_constructor_messages(args, message):
    with pytest.raises(TypeError) as info:
        V(*args)
    assert str(info.value) == message
    assert info.value.args == (message,)


def test_object_with_xyz_but_no_marker_is_refused():
    class Plain:
        x, y, z = 1, 2, 3

    with pytest.raises(TypeError, match=r"^Vector3\(\) invalid constructor argument: Plain$"):
        V(Plain())


@pytest.mark.parametrize("call", [
    lambda: V(x=1), lambda: V(1, 2, 3, x=1), lambda: V(**{"y": 2}), lambda: V().__init__(z=1),
])
def test_keywords_are_refused(call):
    with pytest.raises(TypeError):
        call()


@pytest.mark.parametrize("args, expected", [
    ((7, "a", 9), (7.0, 2.0, 3.0)),
    ((7, 8, None), (7.0, 8.0, 3.0)),
    (([7, "a", 9],), (7.0, 2.0, 3.0)),
    ((PygameLike(7, "a", 9),), (7.0, 2.0, 3.0)),
], ids=["arguments", "third argument", "list", "attributes"])
def test_reinit_stores_each_component_as_it_converts(args, expected):
    v = V(1, 2, 3)
    with pytest.raises(TypeError):
        v.__init__(*args)
    assert components(v) == expected


def test_reinit_resets_and_copies_in_place():
    v = V(1, 2, 3)
    v.__init__()
    assert components(v) == (0.0, 0.0, 0.0)
    v.__init__(V(4, 5, 6))
    assert components(v) == (4.0, 5.0, 6.0)


def test_marker_lookup_errors_propagate():
    class Exploding:
        def __getattr__(self, name):
            raise RuntimeError(name)

    with pytest.raises(RuntimeError, match="clamp_magnitude_ip"):
        V(Exploding())


def test_marker_is_tried_before_the_sequence_forms():
    class MarkedList(list):
        clamp_magnitude_ip = None
        x, y, z = 7, 8, 9

    assert components(V(MarkedList([1, 2, 3]))) == (7.0, 8.0, 9.0)


def test_sequence_subclass_items_come_from_its_own_item_access():
    class Doubling(list):
        def __getitem__(self, i):
            return 2 * list.__getitem__(self, i)

    assert components(V(Doubling([1, 2, 3]))) == (2.0, 4.0, 6.0)


class Shrinking:
    """Converts to 1.0 and empties the list that holds it meanwhile."""

    def __init__(self, target):
        self.target = target

    def __float__(self):
        self.target.clear()
        return 1.0


@pytest.mark.parametrize("make", [V, V.from_list], ids=["Vector3", "from_list"])
def test_list_shrinking_during_conversion_is_an_error_not_a_crash(make):
    items = []
    items.extend([Shrinking(items), 2.0, 3.0])
    with pytest.raises(IndexError):
        make(items)


def test_item_dropped_during_its_own_conversion_stays_alive(run_python):
    run_python("""
        from pelkin.vector3.vector3 import Vector3
        class Dropping:
            def __init__(self, target):
                self.target = target
            def __float__(self):
                self.target[0] = 0.0   # the list no longer holds this item
                self.payload = list(range(1000))
                return 5.0
        for make in (Vector3, Vector3.from_list):
            items = [None, 2.0, 3.0]
            items[0] = Dropping(items)
            assert make(items).x == 5.0
    """)


def test_narrowing_on_the_way_in():
    assert V(1e39, 0, 0).x == math.inf
    assert V(-1e39, 0, 0).x == -math.inf
    assert V(0.1, 0, 0).x == 0.10000000149011612
    assert V(0.1, 0, 0).x != 0.1
    assert V(2**1000, 0, 0).x == math.inf


@pytest.mark.parametrize("bad", ["1", None, [1], 10**400], ids=repr)
def test_component_conversion_errors(bad):
    expected = OverflowError if isinstance(bad, int) else TypeError
    with pytest.raises(expected):
        V(bad, 0, 0)


def test_static_factories_agree():
    assert V.from_xyz(1, 2, 3) == V.from_floats(1, 2, 3) == V.from_ints(1, 2, 3) == V(1, 2, 3)
    assert V(5, 5, 5).from_ints(1, 2, 3) == V(1, 2, 3)
    assert V.from_xyz(z=3, y=2, x=1) == V(1, 2, 3)
    assert V.from_vector3(other=V(1, 2, 3)) == V(1, 2, 3)
    assert V.from_tuple((1, 2, 3, 4)) == V(1, 2, 3)
    assert V.from_list([1, 2.5, True, "ignored"]) == V(1, 2.5, 1)


def test_from_ints_converts_as_native_int():
    assert V.from_ints(16777217, 0, 0).x == 16777216.0
    assert components(V.from_ints(1.9, -1.9, 2)) == (1.0, -1.0, 2.0)
    assert components(V.from_ints(True, False, 2)) == (1.0, 0.0, 2.0)
    with pytest.raises(OverflowError):
        V.from_ints(2**31, 0, 0)
    with pytest.raises(TypeError):
        V.from_ints("1", 0, 0)


@pytest.mark.parametrize("call", [
    lambda: V.from_tuple(None), lambda: V.from_vector3(None), lambda: V.from_list(None),
    lambda: V.from_tuple(Point(1, 2, 3)), lambda: V.from_list(ListOfThree([1, 2, 3])),
    lambda: V.from_tuple([1, 2, 3]), lambda: V.from_vector3((1, 2, 3)),
    lambda: V.from_xyz(1, 2), lambda: V.from_xyz(1, 2, 3, 4), lambda: V.from_xyz(1, 2, w=3),
    lambda: V.from_floats("1", 2, 3),
])
def test_factory_argument_errors(call):
    with pytest.raises(TypeError):
        call()


@pytest.mark.parametrize("short", [(), (1.0,), (1.0, 2.0)], ids=repr)
def test_short_sequences_are_refused(short):
    with pytest.raises(IndexError):
        V.from_tuple(short)
    with pytest.raises(IndexError):
        V.from_list(list(short))


def test_component_properties():
    v = V()
    v.x, v.y, v.z = 1, 2.5, True
    assert components(v) == (1.0, 2.5, 1.0)
    v.z = 1e39
    assert v.z == math.inf
    with pytest.raises(TypeError):
        v.x = "1"
    with pytest.raises(OverflowError):
        v.y = 10**400
    assert components(v) == (1.0, 2.5, math.inf)
    for name in "xyz":
        with pytest.raises(NotImplementedError):
            delattr(v, name)


@pytest.mark.parametrize("v, text", [
    (V(1, 2, 3), "Vector3(1.0, 2.0, 3.0)"),
    (V(0.1, 0, 0), "Vector3(0.10000000149011612, 0.0, 0.0)"),
    (V(-1.5, 0, 2), "Vector3(-1.5, 0.0, 2.0)"),
    (V(-0.0, 1e39, -1e39), "Vector3(-0.0, inf, -inf)"),
], ids=repr)
def test_printed_form(v, text):
    assert repr(v) == text
    assert str(v) == text


@pytest.mark.parametrize("make_copy", [
    lambda v: v.copy(), lambda v: v.__copy__(), lambda v: v.__deepcopy__({}),
    lambda v: v.__deepcopy__(memo=None), copy.copy, copy.deepcopy,
], ids=["copy", "__copy__", "__deepcopy__", "__deepcopy__ keyword", "copy.copy", "copy.deepcopy"])
def test_copies_are_new_equal_vectors(make_copy):
    v = V(1, -2, 0.1)
    c = make_copy(v)
    assert type(c) is V and c is not v and c == v


def test_deepcopy_leaves_memo_alone():
    memo = {"k": 1}
    V(1, 2, 3).__deepcopy__(memo)
    assert memo == {"k": 1}


@pytest.mark.parametrize("call", [
    lambda v: pickle.dumps(v), lambda v: v.__reduce__(), lambda v: v.__setstate__(()),
    lambda v: v.__reduce_ex__(2),
])
def test_pickling_is_refused(call):
    with pytest.raises(TypeError, match="pickl"):
        call(V(1, 2, 3))


def test_released_vectors_are_reused_as_zero_vectors():
    addresses = set()
    for _ in range(100):
        v = V(5, 6, 7)
        addresses.add(id(v))
        del v
        fresh = V.__new__(V)
        assert components(fresh) == (0.0, 0.0, 0.0)
        del fresh
    assert len(addresses) < 100


def test_many_vectors_alive_and_released():
    batch = [V(i, -i, 0.5) for i in range(5000)]
    assert batch[4999].x == 4999.0
    del batch
    gc.collect()
    again = [V() for _ in range(5000)]
    assert all(components(v) == (0.0, 0.0, 0.0) for v in again)


# ---- frame behaviours seen through this module -------------------------------------

def test_second_interpreter_is_refused(run_python):
    result = run_python("""
        import _interpreters
        import pelkin.vector3.vector3
        inner = "try:\\n    import pelkin.vector3.vector3\\nexcept ImportError as exc:\\n    print('ImportError:', exc)"
        _interpreters.run_string(_interpreters.create("legacy"), inner)
    """)
    assert result.stdout.strip() == ("ImportError: Interpreter change detected - this module can only "
                                     "be loaded into one interpreter per process.")


def test_reimport_gives_the_same_module_and_type():
    import importlib

    saved = sys.modules.pop("pelkin.vector3.vector3")
    try:
        again = importlib.import_module("pelkin.vector3.vector3")
        assert again is saved
        assert again.Vector3 is Vector3
    finally:
        sys.modules["pelkin.vector3.vector3"] = saved


def test_module_namespace():
    assert vector3_module.Vector3 is Vector3
    assert vector3_module.__test__ == {}
    assert vector3_module.__doc__ is None
    assert Vector3.__module__ == "pelkin.vector3.vector3"
    assert Vector3.__qualname__ == "Vector3"
    assert Vector3.__doc__ is None


@pytest.mark.parametrize("name, params", [
    ("dot", ["self", "other"]), ("sadd", ["self", "new_vec", "old_vec"]), ("copy", ["self"]),
    ("__deepcopy__", ["self", "memo"]), ("from_xyz", ["x", "y", "z"]), ("from_tuple", ["other"]),
])
def test_function_introspection(name, params):
    f = getattr(V, name)
    assert list(inspect.signature(f).parameters) == params
    assert f.__qualname__ == "Vector3." + name
    assert f.__module__ == "pelkin.vector3.vector3"
    assert f.__name__ == name
    assert f.__doc__ is None


def test_method_order_in_the_class():
    declared = ["from_vector3", "from_tuple", "from_list", "from_ints", "from_floats", "from_xyz",
                "__copy__", "__deepcopy__", "sadd", "get_tuple", "to_round", "get_round", "to_abs",
                "get_abs", "to_neg", "get_neg", "get_int_tuple", "get_rounded_tuple", "copy",
                "to_normalized", "get_normalized", "distance_to", "distance_squared_to", "dot", "cross"]
    names = [n for n in vars(V) if n in declared]
    assert names == declared
    assert all(isinstance(vars(V)[n], staticmethod) for n in declared[:6])


def test_instances_have_no_weakrefs_no_dict_and_no_subclasses():
    v = V()
    with pytest.raises(TypeError):
        weakref.ref(v)
    with pytest.raises(AttributeError):
        v.w = 1
    with pytest.raises(AttributeError):
        v.w
    with pytest.raises(TypeError):
        type("Sub", (V,), {})


def test_methods_check_their_receiver():
    with pytest.raises(TypeError):
        V.dot((1, 2, 3), V())
    with pytest.raises(TypeError):
        V.copy(None)


@pytest.mark.parametrize("call", [
    lambda v: v.dot(), lambda v: v.dot(v, v), lambda v: v.dot(x=v), lambda v: v.dot(v, other=v),
    lambda v: v.dot(None), lambda v: v.cross(3), lambda v: v.get_abs(1), lambda v: v.copy(deep=True),
    lambda v: v.distance_to((0, 0, 0)), lambda v: v.sadd(v), lambda v: v.sadd(v, None),
    lambda v: v.__deepcopy__(),
])
def test_argument_errors(call):
    with pytest.raises(TypeError):
        call(V(1, 2, 3))


def test_argument_by_keyword():
    assert V(1, 2, 3).dot(other=V(4, 5, 6)) == 32.0
    v = V()
    v.sadd(old_vec=V(1, 1, 1), new_vec=V(1, 2, 3))
    assert components(v) == (2.0, 3.0, 4.0)


# ---- arithmetic ---------------------------------------------------------------------

@pytest.mark.parametrize("expression, expected", [
    ("V(1, 2, 3) + V(4, 5, 6)", (5.0, 7.0, 9.0)),
    ("V(1, 2, 3) - V(4, 5, 6)", (-3.0, -3.0, -3.0)),
    ("V(1, 2, 3) * V(4, 5, 6)", (4.0, 10.0, 18.0)),
    ("V(1, 2, 3) * 2", (2.0, 4.0, 6.0)),
    ("V(1, 2, 3) * 2.0", (2.0, 4.0, 6.0)),
    ("V(1, 2, 3) * True", (1.0, 2.0, 3.0)),
    ("V(1, 2, 3) / 2", (0.5, 1.0, 1.5)),
    ("V(-7, 7, 7.5) // 2", (-4.0, 3.0, 3.0)),
    ("V(-7, 7, 7.5) // V(2, 2, 2)", (-4.0, 3.0, 3.0)),
    ("V(6, 2, 9) // V(2, 2, 3)", (3.0, 1.0, 3.0)),
    ("V(1, -1, 0) / 0", (math.inf, -math.inf, math.nan)),
    ("V(1, -1, 0) / V(0, 0, 0)", (math.inf, -math.inf, math.nan)),
    ("V(1, -1, 0) / V(-0.0, 0, 0)", (-math.inf, -math.inf, math.nan)),
    ("V(1, 1, 1) // 0", (math.inf, math.inf, math.inf)),
    ("V(1, -1, 0) // V(0, 0, 0)", (math.inf, -math.inf, math.nan)),
    ("V(1, 2, 3) / 3", (f32(1 / 3), f32(2 / 3), 1.0)),
    ("V(1, 2, 3) * Big(2)", (2.0, 4.0, 6.0)),
    ("V(1, 2, 3) * Real(0.5)", (0.5, 1.0, 1.5)),
    ("-V(0, 1, -2)", (-0.0, -1.0, 2.0)),
], ids=lambda x: x if isinstance(x, str) else "")
def test_operator_results(expression, expected):
    result = eval(expression, {"V": V, "Big": Big, "Real": Real})
    assert type(result) is V
    assert same(components(result), expected)


class Big(int):
    pass


class Real(float):
    pass


class Reflecting:
    """Answers every reflected operator, so a declined operation is visible."""

    def __radd__(self, other):
        return "radd"

    def __rsub__(self, other):
        return "rsub"

    def __rmul__(self, other):
        return "rmul"

    def __rtruediv__(self, other):
        return "rtruediv"

    def __rfloordiv__(self, other):
        return "rfloordiv"


def test_unsupported_scalars_are_left_to_the_other_operand():
    v = V(1, 2, 3)
    assert v * Reflecting() == "rmul"
    assert v / Reflecting() == "rtruediv"
    assert v // Reflecting() == "rfloordiv"
    for bad in ("a", None, [1, 2, 3], (1, 2, 3), 1j):
        for op in ("*", "/", "//"):
            with pytest.raises(TypeError):
                eval(f"v {op} bad", {"v": v, "bad": bad})


def test_add_and_sub_refuse_non_vectors_before_python_tries_reflection():
    v = V(1, 2, 3)
    for other in (Reflecting(), 1, None, (1, 2, 3)):
        with pytest.raises(TypeError):
            v + other
        with pytest.raises(TypeError):
            v - other


@pytest.mark.parametrize("expression", [
    "2 * v", "2.0 / v", "1 + v", "1 - v", "2 // v", "(1, 2, 3) + v", "+v", "abs(v)", "~v",
    "v < v", "v <= v", "v > v", "v >= v", "v < 1", "v ** 2", "v % 2", "v @ v",
])
def test_unsupported_operators(expression):
    with pytest.raises(TypeError):
        eval(expression, {"v": V(1, 2, 3)})


def test_scalar_too_large_for_double():
    with pytest.raises(OverflowError):
        V(1, 2, 3) * 10**400
    with pytest.raises(OverflowError):
        V(1, 2, 3) / 10**400


def test_dunder_methods():
    v = V(1, 2, 3)
    assert v.__mul__("a") is NotImplemented
    assert v.__truediv__(None) is NotImplemented
    assert v.__floordiv__([]) is NotImplemented
    assert v.__mul__(2) == V(2, 4, 6)
    assert v.__add__(V(1, 1, 1)) == V(2, 3, 4)
    assert v.__sub__(V(1, 1, 1)) == V(0, 1, 2)
    with pytest.raises(TypeError):
        v.__add__(5)
    with pytest.raises(TypeError):
        v.__sub__(None)
    with pytest.raises(TypeError):
        v.__add__(other=v)


def test_in_place_operators():
    v, w = V(1, 2, 3), V(4, 5, 6)
    alias = v
    v += w
    v -= V(1, 1, 1)
    v *= V(2, 2, 2)
    assert v is alias and components(v) == (8.0, 12.0, 16.0)
    for bad in (2, 2.0, None, (1, 2, 3)):
        for op in ("+=", "-=", "*="):
            with pytest.raises(TypeError):
                exec(f"v {op} bad", {"v": v, "bad": bad})
    assert components(alias) == (8.0, 12.0, 16.0)


def test_division_has_no_in_place_form():
    v = V(2, 4, 6)
    old = v
    v /= 2
    assert v is not old and components(v) == (1.0, 2.0, 3.0) and components(old) == (2.0, 4.0, 6.0)
    v //= 2
    assert components(v) == (0.0, 1.0, 1.0) and components(old) == (2.0, 4.0, 6.0)


def test_operands_are_not_changed():
    a, b = V(1, 2, 3), V(4, 5, 6)
    for result in (a + b, a - b, a * b, a * 2, a / b, a / 2, a // b, a // 2, -a):
        assert result is not a and result is not b
    assert components(a) == (1.0, 2.0, 3.0) and components(b) == (4.0, 5.0, 6.0)


def test_sadd():
    a, b, v = V(1, 2, 3), V(4, 5, 6), V(9, 9, 9)
    assert v.sadd(a, b) is None
    assert v == a + b
    a.sadd(a, a)
    assert components(a) == (2.0, 4.0, 6.0)


@pytest.mark.parametrize("left, right, equal", [
    (V(1, 2, 3), V(1, 2, 3), True),
    (V(0, 0, 0), V(-0.0, 0, -0.0), True),
    (V(1, 2, 3), V(1, 2, 3.001), False),
    (V(0.1, 0, 0), V(0.10000000149011612, 0, 0), True),
    (V(1, 2, 3), (1, 2, 3), False),
    (V(1, 2, 3), [1, 2, 3], False),
    ((1.0, 2.0, 3.0), V(1, 2, 3), False),
    (V(1, 2, 3), None, False),
    (V(1, 2, 3), "Vector3(1.0, 2.0, 3.0)", False),
], ids=repr)
def test_equality(left, right, equal):
    assert (left == right) is equal
    assert (left != right) is (not equal)


def test_equality_never_defers():
    class Greedy:
        def __eq__(self, other):
            return "greedy"

        __ne__ = __eq__

    assert V().__eq__(Greedy()) is False
    assert (V() == Greedy()) is False
    assert (V() != Greedy()) is True
    assert V().__lt__(V()) is NotImplemented


def test_hash_follows_value():
    assert hash(V(1, 2, 3)) == hash((1.0, 2.0, 3.0))
    assert hash(V(0, 0, 0)) == hash(V(-0.0, -0.0, 0))
    assert hash(V(0.1, 0, 0)) == hash((0.10000000149011612, 0.0, 0.0))
    assert hash(V(math.inf, -math.inf, 0)) == hash((math.inf, -math.inf, 0.0))
    table = {V(1, 2, 3): "a"}
    assert table[V(1.0, 2.0, 3.0)] == "a"
    nan = V(math.nan, 0, 0)
    assert hash(nan) == hash(nan)


# ---- geometry and conversions --------------------------------------------------------

@pytest.mark.parametrize("expression, expected", [
    ("V(3, 4, 0).length", 5.0),
    ("V().length", 0.0),
    ("V(1e20, 0, 0).length", math.inf),
    ("V(1e-23, 0, 0).length", 0.0),
    ("V(1, 2, 3).dot(V(4, 5, 6))", 32.0),
    ("V().distance_to(V(3, 4, 0))", 5.0),
    ("V().distance_squared_to(V(3, 4, 0))", 25.0),
    ("V(1e20, 0, 0).distance_to(V())", f32(1e20)),
    ("V(1e-30, 0, 0).distance_squared_to(V())", f32(1e-30) ** 2),
    ("V(1e20, 0, 0).dot(V(1e20, 0, 0))", math.inf),
], ids=lambda x: x if isinstance(x, str) else "")
def test_measures(expression, expected):
    assert eval(expression, {"V": V}) == expected


@pytest.mark.parametrize("expression, expected", [
    ("V(3, 4, 0).get_normalized()", (f32(0.6), f32(0.8), 0.0)),
    ("V().get_normalized()", (0.0, 0.0, 0.0)),
    ("V(1e-30, 0, 0).get_normalized()", (0.0, 0.0, 0.0)),
    ("V(1e20, 0, 0).get_normalized()", (0.0, 0.0, 0.0)),
    ("V(3, 4, 12).get_normalized()", (f32(3 / 13), f32(4 / 13), f32(12 / 13))),
    ("V(1, 0, 0).cross(V(0, 1, 0))", (0.0, 0.0, 1.0)),
    ("V(0, 1, 0).cross(V(1, 0, 0))", (0.0, 0.0, -1.0)),
    ("V(0.5, 1.5, -2.5).get_round()", (1.0, 2.0, -3.0)),
    ("V(-0.4, 0.49999997, 2.5).get_round()", (-0.0, 0.0, 3.0)),
    ("V(-0.5, 0.5, -1.5).get_round()", (-1.0, 1.0, -2.0)),
    ("V(8388607.5, -8388607.5, 8388609).get_round()", (8388608.0, -8388608.0, 8388609.0)),
    ("V(-1, 2, -0.0).get_abs()", (1.0, 2.0, 0.0)),
    ("V(0, 1, -2).get_neg()", (-0.0, -1.0, 2.0)),
], ids=lambda x: x if isinstance(x, str) else "")
def test_vector_results(expression, expected):
    result = eval(expression, {"V": V})
    assert type(result) is V
    assert same(components(result), expected)


@pytest.mark.parametrize("expression, expected", [
    ("V(1, 2, 3).get_tuple()", (1.0, 2.0, 3.0)),
    ("V(0.1, 0, 0).get_tuple()", (0.10000000149011612, 0.0, 0.0)),
    ("V(1.9, -1.9, 0.5).get_int_tuple()", (1, -1, 0)),
    ("V(-0.4, 0.49999997, 2.5).get_rounded_tuple()", (0, 0, 3)),
    ("V(-2.5, 1.5, -0.5).get_rounded_tuple()", (-3, 2, -1)),
], ids=lambda x: x if isinstance(x, str) else "")
def test_tuple_results(expression, expected):
    result = eval(expression, {"V": V})
    assert type(result) is tuple
    assert [type(c) for c in result] == [type(c) for c in expected]
    assert result == expected


def test_to_methods_change_and_return_the_receiver():
    v = V(-1.4, 2.5, -3)
    assert v.to_abs() is v and components(v) == (f32(1.4), 2.5, 3.0)
    assert v.to_neg() is v and components(v) == (-f32(1.4), -2.5, -3.0)
    assert v.to_round() is v and components(v) == (-1.0, -3.0, -3.0)
    assert v.to_abs().to_neg() is v and all(c <= 0 for c in components(v))
    w = V(3, 4, 12)
    assert w.to_normalized() is w
    assert components(w) == (f32(3 / 13), f32(4 / 13), f32(12 / 13))
    assert w.length == pytest.approx(1.0, abs=1e-6)


def test_get_methods_leave_the_receiver_alone():
    v = V(-1.4, 2.5, -3)
    for name in ("get_abs", "get_neg", "get_round", "get_normalized", "copy", "get_tuple",
                 "get_int_tuple", "get_rounded_tuple"):
        getattr(v, name)()
    v.cross(V(1, 0, 0))
    assert components(v) == (f32(-1.4), 2.5, -3.0)


def test_length_is_read_only():
    v = V(3, 4, 0)
    with pytest.raises(AttributeError):
        v.length = 1
    with pytest.raises(AttributeError):
        del v.length


# ---- swizzles and sequence access -----------------------------------------------------

SWIZZLES = ["xxx", "xxy", "xxz", "xyx", "xyy", "xyz", "xzy", "xzx", "xzz",
            "yxx", "yxy", "yxz", "yyx", "yyy", "yyz", "yzx", "yzy", "yzz",
            "zxx", "zxy", "zxz", "zyx", "zyy", "zyz", "zzx", "zzy", "zzz"]


def test_swizzles_are_every_three_letter_word_in_declared_order():
    assert sorted(SWIZZLES) == ["".join(p) for p in itertools.product("xyz", repeat=3)]
    assert [n for n in vars(V) if len(n) == 3 and set(n) <= set("xyz")] == SWIZZLES


@pytest.mark.parametrize("name", SWIZZLES)
def test_swizzle_builds_a_new_vector(name):
    v = V(1.5, -2.0, 0.1)
    s = getattr(v, name)
    assert type(s) is V and s is not v
    assert components(s) == tuple(getattr(v, letter) for letter in name)
    assert components(v) == (1.5, -2.0, f32(0.1))
    with pytest.raises(AttributeError):
        setattr(v, name, V())
    with pytest.raises(AttributeError):
        delattr(v, name)


def test_no_other_swizzles():
    v = V(1, 2, 3)
    for name in ("xy", "zyxx", "xyw", "w"):
        with pytest.raises(AttributeError):
            getattr(v, name)


def test_sequence_behaviour():
    v = V(1, 2, 3)
    assert len(v) == 3 and len(V()) == 3
    assert bool(V()) is True
    assert list(v) == [1.0, 2.0, 3.0]
    assert tuple(v) == (1.0, 2.0, 3.0)
    a, b, c = v
    assert (a, b, c) == (1.0, 2.0, 3.0)
    assert list(reversed(v)) == [3.0, 2.0, 1.0]
    assert 2.0 in v and 2 in v and 4.0 not in v
    assert max(v) == 3.0 and sum(v) == 6.0
    with pytest.raises(ValueError):
        x, y = v


def test_iteration_reads_each_component_when_it_comes():
    v = V(1, 2, 3)
    seen = []
    for c in v:
        seen.append(c)
        v.z = 30
    assert seen == [1.0, 2.0, 30.0]
    it = iter(v)
    assert next(it) == 1.0
    del v
    assert list(it) == [2.0, 30.0]
    assert list(it) == []


@pytest.mark.parametrize("index, expected", [
    (0, "x"), (1, "y"), (2, "z"), (True, "y"), (False, "x"), (1.7, "y"), (-0.9, "x"),
    (Big(2), "z"),
    (-1, IndexError), (3, IndexError), (2.9999, "z"), (3.5, IndexError), (-4, IndexError),
    (2**31, OverflowError), (2**40, OverflowError), (-2**31, IndexError),
    (slice(0, 2), TypeError), ("x", TypeError), (None, TypeError), (math.nan, ValueError),
], ids=repr)
def test_item_reading(index, expected):
    v = V(1, 2, 3)
    if isinstance(expected, str):
        assert v[index] == getattr(v, expected)
    else:
        with pytest.raises(expected) as info:
            v[index]
        if expected is IndexError:
            assert info.value.args == ("Vector index out of range",)


def test_index_only_needs_int():
    class OnlyIndex:
        def __index__(self):
            return 1

    class OnlyInt:
        def __int__(self):
            return 2

    v = V(1, 2, 3)
    assert v[OnlyInt()] == 3.0
    with pytest.raises(TypeError):
        v[OnlyIndex()]


@pytest.mark.parametrize("index, value, expected", [
    (2, 5, (1.0, 2.0, 5.0)),
    (2, 1e39, (1.0, 2.0, math.inf)),
    (0, 0.1, (f32(0.1), 2.0, 3.0)),
    (True, -1, (1.0, -1.0, 3.0)),
    (1.9, 7, (1.0, 7.0, 3.0)),
    (3, 1.0, IndexError),
    (-1, 1.0, IndexError),
    (3, "a", TypeError),
    (0, "a", TypeError),
    (5, 10**400, OverflowError),
    ("a", 1.0, TypeError),
    (2**40, "a", OverflowError),
], ids=repr)
def test_item_assignment_converts_index_then_value_then_checks_position(index, value, expected):
    v = V(1, 2, 3)
    if isinstance(expected, tuple):
        v[index] = value
        assert same(components(v), expected)
    else:
        with pytest.raises(expected) as info:
            v[index] = value
        assert components(v) == (1.0, 2.0, 3.0)
        if expected is IndexError:
            assert info.value.args == ("Vector index out of range",)


def test_item_deletion_is_not_supported():
    v = V(1, 2, 3)
    for index in (0, 5, "a"):
        with pytest.raises(NotImplementedError):
            del v[index]
    assert components(v) == (1.0, 2.0, 3.0)


# ---- the native operations table ------------------------------------------------------

@pytest.fixture(scope="session")
def native_outcomes():
    """What each slot case gives, run in a child process in case a slot crashes."""
    script = pathlib.Path(_vector3_slots.__file__)
    result = subprocess.run([sys.executable, str(script)], capture_output=True, text=True, timeout=120,
                            cwd=script.parent)
    assert result.returncode == 0, result.stderr
    return json.loads(result.stdout)


@pytest.mark.parametrize("case", _vector3_slots.CASES)
def test_native_slot_behaves_like_python(native_outcomes, case):
    _, python = _vector3_slots.CASES[case]
    assert native_outcomes[case] == _vector3_slots.outcome(python)


def test_table_is_published_as_unnamed_capsule():
    capsule = vars(V)["__pyx_vtable__"]
    assert type(capsule).__name__ == "PyCapsule"
    assert _vector3_slots.table_address()
    assert [name for name, _ in _vector3_slots.SIGNATURES][:3] == ["new", "cfrom_list", "cfrom_ints"]
    assert len(_vector3_slots.SIGNATURES) == 31


def test_native_results_are_single_precision():
    assert _vector3_slots.slot("new")(0.1, 0, 0).x == f32(0.1)
    assert _vector3_slots.slot("dot")(V(0.1, 0, 0), V(0.1, 0, 0), 0) == f32(f32(0.1) * f32(0.1))
    assert _vector3_slots.slot("c_get_tuple")(V(1, 2, 3)) == (1.0, 2.0, 3.0)
    v = V(1, 2, 3)
    _vector3_slots.slot("_iadd")(v, V(1, 1, 1))
    assert components(v) == (2.0, 3.0, 4.0)
