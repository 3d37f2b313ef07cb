"""The touch object against the real raylib. The desktop platform has no touch screen:
raylib makes touch point 0 follow the mouse at each poll and never counts a point."""
import pickle

import pytest

from pelkin.touch.touch import Touch, touch
from pelkin.vector2.vector2 import Vector2


def test_point_zero_follows_the_real_pointer(fake_input):
    fake_input.move(50, 60)
    assert (touch.x, touch.y) == (50, 60)
    assert touch.position(0) == Vector2(50, 60)
    fake_input.move(7, 200)
    assert (touch.x, touch.y) == (7, 200) and touch.position(0) == Vector2(7, 200)
    assert touch.point_count == 0
    assert [touch.point_id(i) for i in range(8)] == [0] * 8
    assert [touch.position(i) for i in range(1, 8)] == [Vector2(0, 0)] * 7


@pytest.mark.parametrize("index", [8, 9, -1, 2**31 - 1, -2**31])
def test_points_beyond_raylib_table(window, index):
    assert touch.position(index) == Vector2(-1, -1)
    assert touch.point_id(index) == -1


@pytest.mark.parametrize("bad, error", [("0", TypeError), (None, TypeError), (2**31, OverflowError)])
def test_index_conversion_errors(bad, error):
    for query in (touch.position, touch.point_id):
        with pytest.raises(error):
            query(bad)


def test_one_touch_object():
    with pytest.raises(TypeError):
        Touch()
    with pytest.raises(TypeError, match="cannot be pickled"):
        pickle.dumps(touch)
    for name in ("x", "y", "point_count"):
        with pytest.raises(AttributeError):
            setattr(touch, name, 1)


def test_every_call_in_every_window_state(run_python, window_prelude):
    run_python(f"""
        from pelkin.touch.touch import touch
        {window_prelude}
        print(touch.x, touch.y, touch.point_count)
        for i in (0, 7, 8, -1, 2**31 - 1, -2**31):
            print(touch.position(i), touch.point_id(i))
    """)
