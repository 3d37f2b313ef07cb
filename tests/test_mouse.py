"""The mouse against the real raylib: queries read raylib, the cursor, offset and
scale are remembered by the object that set them, and native callers reach Python
overrides through the published table."""
import copy
import ctypes
import gc
import pickle
import struct
import weakref

import pytest
from hypothesis import HealthCheck, given, settings
from hypothesis import strategies as st

from pelkin.mouse import mouse as mouse_module
from pelkin.mouse.mouse import Mouse, mouse
from pelkin.vector2.vector2 import Vector2

CHECKSUMS = (0x592BB56, 0x6C9E30D, 0x1D9AD38)


@pytest.fixture(autouse=True)
def raylib_defaults():
    """Each test starts and ends with raylib's offset (0, 0) and scale (1, 1)."""
    probe = Mouse()
    probe.set_offset(0, 0)
    probe.set_scale(1, 1)
    yield
    probe.set_offset(0, 0)
    probe.set_scale(1, 1)


def at(m, x, y):
    """Puts raylib's pointer at (x, y) through `position` (SetMousePosition)."""
    m.position = Vector2(x, y)


def raylib_xy(m):
    return m.x, m.y


def f32(value):
    return struct.unpack("f", struct.pack("f", value))[0]


# ---- construction and stored values


def test_new_mouse_records_defaults_without_resetting_raylib(window):
    m = Mouse()
    at(m, 10, 20)
    m.set_offset(5, 6)
    m.set_scale(2, 2)
    fresh = Mouse()
    assert fresh.cursor == 0
    assert type(fresh.offset) is Vector2 and fresh.offset == Vector2(0, 0)
    assert type(fresh.scale) is Vector2 and fresh.scale == Vector2(1, 1)
    assert fresh.offset is not m.offset
    assert raylib_xy(fresh) == (30, 52)


def test_init_again_resets_stored_values_only(window):
    m = Mouse()
    at(m, 10, 20)
    m.set_offset(3, -4)
    m.cursor = 2
    held = m.offset
    m.__init__()
    assert (m.cursor, m.offset, m.scale) == (0, Vector2(0, 0), Vector2(1, 1))
    assert m.offset is not held
    assert raylib_xy(m) == (13, 16)


@pytest.mark.parametrize("args, kwargs", [((1,), {}), ((), {"x": 1}), ((1, 2), {"y": 3})])
def test_init_takes_no_arguments(args, kwargs):
    with pytest.raises(TypeError):
        Mouse(*args, **kwargs)


def test_new_without_init_holds_none():
    m = Mouse.__new__(Mouse)
    assert (m.cursor, m.offset, m.scale) == (0, None, None)


def test_module_names():
    assert isinstance(mouse, Mouse)
    assert mouse_module.__pyx_unpickle_Mouse.__module__ == "pelkin.mouse.mouse"
    assert not hasattr(mouse_module, "Vector2")
    assert mouse_module.__test__ == {}


# ---- what raylib reports


def test_offset_then_scale_as_raylib_reports(window):
    m = Mouse()
    at(m, 10, 20)
    assert raylib_xy(m) == (10, 20) and m.position == Vector2(10, 20)
    before = m.offset
    m.set_offset(3, -4)
    assert raylib_xy(m) == (13, 16)
    assert m.position == Vector2(13, 16)
    assert m.offset == Vector2(3, -4) and m.offset is not before
    m.set_scale(2, 0.5)
    assert raylib_xy(m) == (26, 8)
    assert m.scale == Vector2(2, 0.5)


@settings(max_examples=60, deadline=None, suppress_health_check=[HealthCheck.function_scoped_fixture])
@given(
    pointer=st.tuples(st.integers(-500, 500), st.integers(-500, 500)),
    offset=st.tuples(st.integers(-10_000, 10_000), st.integers(-10_000, 10_000)),
    scale=st.tuples(st.floats(-8, 8, width=32), st.floats(-8, 8, width=32)),
)
def test_position_model(window, pointer, offset, scale):
    # raylib: (raw + offset) * scale in single precision; x and y truncate toward zero.
    m = Mouse()
    at(m, *pointer)
    m.set_offset(*offset)
    m.set_scale(*scale)
    expected = [f32((p + o) * s) for p, o, s in zip(pointer, offset, scale)]
    assert m.position == Vector2(*expected)
    assert raylib_xy(m) == tuple(int(e) for e in expected)
    assert (m.scale.x, m.scale.y) == scale


def test_offset_property_stores_the_object_and_truncates_for_raylib(window):
    m = Mouse()
    at(m, 100, 100)
    v = Vector2(10.7, -3.7)
    m.offset = v
    assert m.offset is v and m.offset is m.offset
    assert v == Vector2(10.7, -3.7)
    assert raylib_xy(m) == (110, 97)


def test_scale_property(window):
    m = Mouse()
    at(m, 10, 20)
    v = Vector2(2.5, -1)
    m.scale = v
    assert m.scale is v
    assert raylib_xy(m) == (25, -20)


def test_position_setter_truncates_and_stores_nothing(window):
    m = Mouse()
    held = m.offset
    m.position = Vector2(10.7, -3.7)
    assert raylib_xy(m) == (10, -3)
    assert m.offset is held


def test_each_mouse_remembers_its_own_while_raylib_keeps_the_last(window):
    a, b = Mouse(), Mouse()
    at(a, 0, 0)
    a.set_offset(1, 2)
    b.set_offset(30, 40)
    assert a.offset == Vector2(1, 2) and b.offset == Vector2(30, 40)
    assert raylib_xy(a) == (30, 40)


def test_vector_reads_are_fresh_settings_are_shared(window):
    m = Mouse()
    for name in ("position", "delta", "wheel_move_vec"):
        first, second = getattr(m, name), getattr(m, name)
        assert type(first) is Vector2 and first is not second
    assert m.offset is m.offset and m.scale is m.scale
    assert isinstance(m.wheel_move, float)


# ---- setter checks and failures

@pytest.mark.parametrize("name", ["offset", "scale", "position"])
@pytest.mark.parametrize("value", [(3, 4), [3, 4], "34", 3, object()])
def test_vector_setters_take_only_vector2(window, name, value):
    m = Mouse()
    at(m, 10, 20)
    before = m.offset, m.scale
    with pytest.raises(TypeError):
        setattr(m, name, value)
    assert (m.offset, m.scale) == before
    assert m.offset is before[0] and m.scale is before[1]
    assert raylib_xy(m) == (10, 20)


@pytest.mark.parametrize("name", ["offset", "scale"])
def test_none_is_stored_but_not_passed_on(window, name):
    m = Mouse()
    at(m, 10, 20)
    with pytest.raises(AttributeError):
        setattr(m, name, None)
    assert getattr(m, name) is None
    assert raylib_xy(m) == (10, 20)


def test_position_none_changes_nothing(window):
    m = Mouse()
    at(m, 10, 20)
    with pytest.raises(AttributeError):
        m.position = None
    assert raylib_xy(m) == (10, 20)


class Pinned(Vector2):
    """A Vector2 subclass whose components are redefined in Python."""
    x = property(lambda self: 7)
    y = property(lambda self: 9.9)


class BadY(Vector2):
    y = property(lambda self: "nine")


def test_subclass_components_are_read_by_attribute_lookup(window):
    m = Mouse()
    at(m, 10, 20)
    m.offset = Pinned(1, 2)
    assert raylib_xy(m) == (17, 29)
    m.position = Pinned(1, 2)
    assert raylib_xy(m) == (14, 18)


@pytest.mark.parametrize("name", ["offset", "scale"])
def test_unconvertible_component_keeps_value_stored_and_raylib_alone(window, name):
    m = Mouse()
    at(m, 10, 20)
    bad = BadY(1, 2)
    with pytest.raises(TypeError):
        setattr(m, name, bad)
    assert getattr(m, name) is bad
    assert raylib_xy(m) == (10, 20)


def test_offset_component_out_of_int_range(window):
    m = Mouse()
    at(m, 10, 20)
    with pytest.raises(OverflowError):
        m.offset = Vector2(2.0**31, 0)
    assert raylib_xy(m) == (10, 20)


def test_cursor_is_stored_after_conversion():
    m = Mouse()
    for value, stored in [(3, 3), (-1, -1), (2.9, 2), (True, 1)]:
        m.cursor = value
        assert m.cursor == stored
    for bad, error in [("1", TypeError), (2**31, OverflowError), (None, TypeError)]:
        with pytest.raises(error):
            m.cursor = bad
        assert m.cursor == 1


def test_cursor_codes_reach_the_open_window(window):
    m = Mouse()
    for code in (-1, 0, 3, 10, 11, 255, 2**31 - 1, -(2**31)):
        m.cursor = code
        assert m.cursor == code
    m.cursor = 0


@pytest.mark.parametrize("name", ["offset", "scale", "cursor", "position"])
def test_writable_properties_cannot_be_deleted(name):
    m = Mouse()
    with pytest.raises(NotImplementedError):
        delattr(m, name)


@pytest.mark.parametrize("name", ["wheel_move", "wheel_move_vec", "x", "y", "delta"])
def test_read_only_properties(name):
    with pytest.raises(AttributeError):
        setattr(Mouse(), name, 1)


@pytest.mark.parametrize("method", ["set_offset", "set_scale"])
def test_failed_conversion_stores_nothing(window, method):
    m = Mouse()
    at(m, 10, 20)
    before = m.offset, m.scale
    with pytest.raises(TypeError):
        getattr(m, method)(1, "2")
    assert m.offset is before[0] and m.scale is before[1]
    assert raylib_xy(m) == (10, 20)


# ---- buttons


def test_button_codes_are_passed_through_conversion():
    m = Mouse()
    # Nothing is pressed: raylib says "up" for its buttons 0..6 and not for others.
    assert [m.up(b) for b in range(-1, 8)] == [False] + [True] * 7 + [False]
    assert [m.up(v) for v in (True, 6.9, 7.9, -0.5, -1.5)] == [True, True, False, True, False]
    assert [m.pressed(b) or m.released(b) or m.down(b) for b in range(7)] == [False] * 7
    assert m.up(button=2) is True
    with pytest.raises(TypeError):
        m.pressed("1")
    with pytest.raises(OverflowError):
        m.pressed(2**31)


def test_real_pointer_motion(fake_input):
    m = Mouse()
    fake_input.move(50, 60)
    assert m.position == Vector2(50, 60) and raylib_xy(m) == (50, 60)
    fake_input.move(58, 57)
    assert m.delta == Vector2(8, -3)
    m.set_offset(2, 3)
    assert m.position == Vector2(60, 60)


def test_real_buttons(fake_input):
    m = Mouse()
    fake_input.move(40, 40)

    def state(button):
        return m.pressed(button), m.down(button), m.released(button), m.up(button)

    fake_input.buttons((1, True))  # X button 1 is raylib's left button 0
    assert state(0) == (True, True, False, False) and state(1) == (False, False, False, True)
    fake_input.frame()
    assert state(0) == (False, True, False, False)
    fake_input.buttons((1, False))
    assert state(0) == (False, False, True, True)
    fake_input.buttons((3, True))  # X button 3 is raylib's right button 1
    assert state(1) == (True, True, False, False)
    fake_input.buttons((3, False))
    fake_input.frame()
    assert [state(b) for b in range(3)] == [(False, False, False, True)] * 3


def test_real_wheel(fake_input):
    m = Mouse()
    fake_input.move(40, 40)
    fake_input.buttons((4, True), (4, False))
    assert m.wheel_move == 1.0 and m.wheel_move_vec == Vector2(0, 1)
    fake_input.buttons((7, True), (7, False))
    assert m.wheel_move == -1.0 and m.wheel_move_vec == Vector2(-1, 0)
    fake_input.frame()
    assert m.wheel_move == 0.0


# ---- native slots and the override check


def native_slots():
    get_pointer = ctypes.PYFUNCTYPE(ctypes.c_void_p, ctypes.py_object, ctypes.c_char_p)(
        ("PyCapsule_GetPointer", ctypes.pythonapi))
    table = (ctypes.c_void_p * 6).from_address(get_pointer(Mouse.__dict__["__pyx_vtable__"], None))
    button = ctypes.PYFUNCTYPE(ctypes.c_int, ctypes.py_object, ctypes.c_int, ctypes.c_int)
    offset = ctypes.PYFUNCTYPE(None, ctypes.py_object, ctypes.c_int, ctypes.c_int, ctypes.c_int)
    scale = ctypes.PYFUNCTYPE(None, ctypes.py_object, ctypes.c_float, ctypes.c_float, ctypes.c_int)
    names = ("pressed", "released", "down", "up")
    slots = {name: button(table[i]) for i, name in enumerate(names)}
    slots["set_offset"] = offset(table[4])
    slots["set_scale"] = scale(table[5])
    return slots


SLOTS = native_slots()


class Inherits(Mouse):
    pass


@pytest.mark.parametrize("cls", [Mouse, Inherits])
@pytest.mark.parametrize("skip", [0, 1])
def test_slots_without_override_ask_raylib(cls, skip):
    m = cls()
    assert [SLOTS["up"](m, b, skip) for b in (0, 6, 7, -1)] == [1, 1, 0, 0]
    assert [SLOTS[n](m, 0, skip) for n in ("pressed", "released", "down")] == [0, 0, 0]


@pytest.mark.parametrize("result, answer", [
    (True, 1), (False, 0), (None, 0), ([], 0), ([0], 1), ("yes", 1), (0.0, 0), (2, 1),
])
def test_button_override_answer_is_its_truth_value(result, answer):
    calls = []

    class Sub(Mouse):
        def up(self, button):
            calls.append(button)
            return result

    m = Sub()
    assert SLOTS["up"](m, 3, 0) == answer
    assert calls == [3]
    assert SLOTS["up"](m, 3, 1) == 1  # raylib: button 3 is up
    assert calls == [3]


def test_python_method_on_subclass_runs_own_behaviour():
    class Sub(Mouse):
        def up(self, button):
            return "override"

    m = Sub()
    assert m.up(0) == "override"
    assert Mouse.up(m, 0) is True


def test_instance_attribute_counts_as_override():
    m = Inherits()
    m.pressed = lambda button: button == 5
    assert SLOTS["pressed"](m, 5, 0) == 1
    assert SLOTS["pressed"](m, 5, 1) == 0


class Boom(Exception):
    pass


class BadTruth:
    def __bool__(self):
        raise Boom


def test_button_override_errors_propagate():
    class Raises(Mouse):
        def down(self, button):
            raise Boom

    class Untrue(Mouse):
        def down(self, button):
            return BadTruth()

    class LookupFails(Mouse):
        @property
        def down(self):
            raise Boom

    for cls in (Raises, Untrue, LookupFails):
        with pytest.raises(Boom):
            SLOTS["down"](cls(), 0, 0)
        assert SLOTS["down"](cls(), 0, 1) == 0


def test_setting_overrides_receive_python_numbers_and_leave_the_mouse_alone(window):
    calls = []

    class Sub(Mouse):
        def set_offset(self, x, y):
            calls.append(("set_offset", x, y))
            return "ignored"

        def set_scale(self, x, y):
            calls.append(("set_scale", x, y))

    m = Sub()
    at(m, 10, 20)
    offset, scale = m.offset, m.scale
    assert SLOTS["set_offset"](m, 3, -4, 0) is None
    SLOTS["set_scale"](m, 0.1, 2, 0)
    assert calls == [("set_offset", 3, -4), ("set_scale", f32(0.1), 2.0)]
    assert type(calls[0][1]) is int and type(calls[1][1]) is float
    assert m.offset is offset and m.scale is scale
    assert raylib_xy(m) == (10, 20)

    SLOTS["set_offset"](m, 3, -4, 1)
    SLOTS["set_scale"](m, 0.5, 2, 1)
    assert len(calls) == 2
    assert m.offset == Vector2(3, -4) and m.scale == Vector2(0.5, 2)
    assert raylib_xy(m) == (6, 32)


def test_setting_slots_on_plain_mouse(window):
    m = Mouse()
    at(m, 10, 20)
    SLOTS["set_offset"](m, 1, 1, 0)
    SLOTS["set_scale"](m, 2, 3, 0)
    assert m.offset == Vector2(1, 1) and m.scale == Vector2(2, 3)
    assert raylib_xy(m) == (22, 63)


def test_setting_override_error_propagates(window):
    class Sub(Mouse):
        def set_scale(self, x, y):
            raise Boom

    m = Sub()
    at(m, 10, 20)
    with pytest.raises(Boom):
        SLOTS["set_scale"](m, 2, 2, 0)
    assert m.scale == Vector2(1, 1) and raylib_xy(m) == (10, 20)


# ---- garbage collection


def test_cycles_through_offset_and_scale_are_collected():
    class Holder(Vector2):
        pass

    for field in ("offset", "scale"):
        m, v = Mouse(), Holder(1, 1)
        v.owner = m
        setattr(m, field, v)
        probe = weakref.ref(v)
        del m, v
        gc.collect()
        assert probe() is None


# ---- pickling and copying


def test_initialised_mouse_reduces_to_form_b():
    m = Mouse()
    m.cursor = 4
    rebuild, args, state = m.__reduce__()
    assert rebuild is mouse_module.__pyx_unpickle_Mouse
    assert args == (Mouse, CHECKSUMS[0], None)
    assert state[0] == 4 and state[1] is m.offset and state[2] is m.scale and len(state) == 3


def test_empty_mouse_reduces_to_form_a():
    m = Mouse.__new__(Mouse)
    assert m.__reduce__() == (mouse_module.__pyx_unpickle_Mouse, (Mouse, CHECKSUMS[0], (0, None, None)))
    copied = copy.copy(m)
    assert (copied.cursor, copied.offset, copied.scale) == (0, None, None)


def test_checksums_come_from_the_field_names():
    import hashlib
    text = "_cursor _offset _scale".encode()
    assert tuple(int(getattr(hashlib, a)(text).hexdigest()[:7], 16)
                 for a in ("sha256", "sha1", "md5")) == CHECKSUMS


def test_pickle_round_trip_makes_no_raylib_call(window):
    m = Mouse()
    at(m, 10, 20)
    m.cursor = 3
    m.offset = Vector2(2, 5)
    Mouse().set_offset(0, 0)
    for protocol in range(pickle.HIGHEST_PROTOCOL + 1):
        clone = pickle.loads(pickle.dumps(m, protocol))
        assert type(clone) is Mouse and clone is not m
        assert (clone.cursor, clone.offset, clone.scale) == (3, Vector2(2, 5), Vector2(1, 1))
        assert clone.offset is not m.offset
    assert raylib_xy(m) == (10, 20)


def test_copies():
    m = Mouse()
    shallow = copy.copy(m)
    assert shallow.offset is m.offset and shallow.scale is m.scale
    deep = copy.deepcopy(m)
    assert deep.offset is not m.offset and deep.offset == m.offset


@pytest.mark.parametrize("checksum", CHECKSUMS)
def test_all_three_checksums_rebuild(checksum):
    m = mouse_module.__pyx_unpickle_Mouse(Mouse, checksum, (7, None, Vector2(2, 2)))
    assert (m.cursor, m.offset, m.scale) == (7, None, Vector2(2, 2))
    m = mouse_module.__pyx_unpickle_Mouse(__pyx_type=Inherits, __pyx_checksum=checksum, __pyx_state=None)
    assert type(m) is Inherits and (m.cursor, m.offset, m.scale) == (0, None, None)


def test_checksum_mismatch():
    with pytest.raises(pickle.PickleError) as info:
        mouse_module.__pyx_unpickle_Mouse(Mouse, 1, None)
    assert str(info.value) == (
        "Incompatible checksums (0x1 vs (0x592bb56, 0x6c9e30d, 0x1d9ad38) = (_cursor, _offset, _scale))")
    with pytest.raises(pickle.PickleError, match=r"^Incompatible checksums \(0xffffffff vs"):
        mouse_module.__pyx_unpickle_Mouse(Mouse, -1, None)


@pytest.mark.parametrize("args, error", [
    ((Mouse, "1", None), TypeError),
    ((Mouse, 2**64, None), OverflowError),
    ((Mouse, CHECKSUMS[0], [0, None, None]), TypeError),
    ((Vector2, CHECKSUMS[0], None), TypeError),
    ((int, CHECKSUMS[0], None), TypeError),
    ((Mouse, CHECKSUMS[0]), TypeError),
])
def test_unpickle_argument_errors(args, error):
    with pytest.raises(error):
        mouse_module.__pyx_unpickle_Mouse(*args)


class WithDict(Mouse):
    pass


def test_subclass_dictionary_travels_in_the_state():
    m = WithDict.__new__(WithDict)
    m.tag = "t"
    rebuild, args, state = m.__reduce__()
    assert args == (WithDict, CHECKSUMS[0], None) and state == (0, None, None, {"tag": "t"})
    clone = pickle.loads(pickle.dumps(m))
    assert type(clone) is WithDict and clone.tag == "t"
    empty = WithDict.__new__(WithDict)
    assert empty.__reduce__() == (mouse_module.__pyx_unpickle_Mouse, (WithDict, CHECKSUMS[0], (0, None, None)))


def test_setstate():
    m = Mouse()
    m.__setstate__((5, None, Vector2(3, 3)))
    assert (m.cursor, m.offset, m.scale) == (5, None, Vector2(3, 3))
    m.__setstate__((1, None, None, {}))  # an empty dictionary item is skipped
    m.__setstate__(__pyx_state=(2.5, None, None))
    assert m.cursor == 2


@pytest.mark.parametrize("state, error", [
    ([0, None, None], TypeError),
    (None, TypeError),
    ((0, None), ValueError),
    ((), ValueError),
    (("0", None, None), TypeError),
    ((0, None, None, {"a": 1}), AttributeError),
])
def test_setstate_refusals(state, error):
    m = Mouse()
    with pytest.raises(error):
        m.__setstate__(state)


def test_setstate_assigns_in_order_until_the_failing_item():
    m = Mouse()
    offset = m.offset
    with pytest.raises(TypeError):
        m.__setstate__((9, (1, 2), None))
    assert m.cursor == 9 and m.offset is offset
    with pytest.raises(TypeError):
        m.__setstate__((8, None, "scale"))
    assert m.cursor == 8 and m.offset is None and m.scale == Vector2(1, 1)


# ---- states without a window (raylib 6.0 crashes in some calls there)

WITHOUT_WINDOW = """
    from pelkin.mouse.mouse import Mouse, mouse
    from pelkin.vector2.vector2 import Vector2
    {prelude}
    m = Mouse()
    m.cursor = 3
    assert m.cursor == 3
    m.position = Vector2(10, 20)
    m.set_offset(1, 2)
    m.set_scale(2, 2)
    m.offset = Vector2(3, 4)
    m.scale = Vector2(1, 1)
    print(m.x, m.y, m.position, m.delta, m.wheel_move, m.wheel_move_vec)
    print([[f(b) for b in (0, 6, 7, -1, 2**31 - 1, -2**31)] for f in (m.pressed, m.released, m.down, m.up)])
"""


@pytest.mark.parametrize("prelude", [
    "",
    "from pelkin.window.window import window; window.init(160, 120, 't'); window.close()",
], ids=["never-opened", "closed"])
def test_every_call_without_a_window(run_python, prelude):
    out = run_python(WITHOUT_WINDOW.format(prelude=prelude)).stdout
    # Nothing is pressed or down; buttons 0 and 6 are up, numbers raylib does not know are not.
    quiet = [False] * 6
    assert out.splitlines()[-1] == str([quiet, quiet, quiet, [True, True] + [False] * 4])


def test_setters_in_a_reopened_window(run_python):
    run_python("""
        from pelkin.mouse.mouse import mouse
        from pelkin.vector2.vector2 import Vector2
        from pelkin.window.window import window
        window.init(160, 120, "t"); window.close()
        window.init(160, 120, "t")
        mouse.cursor = 2
        mouse.position = Vector2(10, 20)
        assert (mouse.x, mouse.y) == (10, 20)
        window.close()
        mouse.cursor = 1
        mouse.position = Vector2(1, 2)
    """)
