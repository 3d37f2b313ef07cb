"""raylib's gesture detection, fed by real pointer events: on the desktop raylib passes
mouse presses, motion and releases to its gesture system as one touch point. Two touch
points cannot be made with a mouse, so pinches are only seen at rest."""
import time

import pytest

from pelkin.enums import Gesture
from pelkin.gestures.gestures import (
    get_gesture_detected, get_gesture_drag_angle, get_gesture_drag_vector, get_gesture_hold_duration,
    get_gesture_pinch_angle, get_gesture_pinch_vector, is_gesture_detected, set_gestures_enabled)
from pelkin.vector2.vector2 import Vector2

ALL = 0b1111111111
LEFT = 1  # X's left button


@pytest.fixture
def pointer(fake_input):
    """The pointer at rest over the window, every gesture enabled, none in progress."""
    set_gestures_enabled(ALL)
    fake_input.move(40, 40)
    fake_input.frame()
    assert get_gesture_detected() == Gesture.None_
    yield fake_input
    fake_input.buttons((LEFT, False))
    fake_input.frame()  # no button left "released" for the next test
    set_gestures_enabled(ALL)


def detected():
    return get_gesture_detected(), [g for g in Gesture if g and is_gesture_detected(g)]


def test_tap_then_hold_then_release(pointer):
    pointer.buttons((LEFT, True))
    assert detected() == (Gesture.Tap, [Gesture.Tap])
    pointer.frame()
    assert detected() == (Gesture.Hold, [Gesture.Hold])
    first = get_gesture_hold_duration()
    time.sleep(0.05)
    assert 0.0 < first < get_gesture_hold_duration()
    pointer.buttons((LEFT, False))
    assert detected() == (Gesture.None_, [])
    assert is_gesture_detected(Gesture.None_) and get_gesture_hold_duration() == 0.0


def test_drag_measures_its_vector_in_screen_fractions(pointer):
    pointer.buttons((LEFT, True))
    pointer.frame()
    time.sleep(0.35)  # raylib calls a move a drag once the touch is held 0.3 s
    pointer.move(120, 100)
    assert detected() == (Gesture.Drag, [Gesture.Drag])
    drag = get_gesture_drag_vector()  # differences of single-precision fractions
    assert (drag.x, drag.y) == (pytest.approx(80 / 320, abs=1e-6), pytest.approx(60 / 240, abs=1e-6))
    pointer.buttons((LEFT, False))
    assert get_gesture_detected() == Gesture.None_
    assert get_gesture_drag_angle() == 0.0  # only a swipe sets the angle


@pytest.mark.parametrize("to, gesture, angle", [
    ((300, 40), Gesture.SwipeRight, 360.0),
    ((40, 230), Gesture.SwipeDown, 270.0),
])
def test_fast_release_is_a_swipe_with_its_angle(pointer, to, gesture, angle):
    # A move more than 0.3 s after the press is a drag, which ends in no swipe; on a
    # machine too busy to make the next frame in time, the gesture is tried again.
    for attempt in range(3):
        pointer.buttons((LEFT, True))
        pressed = time.monotonic()
        pointer.move(*to, frame=False)
        pointer.buttons((LEFT, False))
        if time.monotonic() - pressed < 0.25:
            break
        pointer.move(40, 40)
    else:
        pytest.fail("three frames in a row took longer than 0.25 s")
    assert detected() == (gesture, [gesture])
    assert get_gesture_drag_angle() == pytest.approx(angle, abs=1e-3)
    pointer.frame()
    assert get_gesture_detected() == Gesture.None_  # a swipe lasts one frame


def test_disabled_gestures_are_not_reported(pointer):
    set_gestures_enabled(Gesture.Drag | Gesture.Hold)
    pointer.buttons((LEFT, True))
    # The tap happened, but raylib reports only the enabled set: nothing, which the
    # "no gesture" check confirms.
    assert detected() == (Gesture.None_, []) and is_gesture_detected(Gesture.None_)
    pointer.frame()
    assert detected() == (Gesture.Hold, [Gesture.Hold])


def test_pinch_at_rest(window):
    assert get_gesture_pinch_vector() == Vector2(0, 0)
    assert get_gesture_pinch_angle() == 0.0


@pytest.mark.parametrize("function", [set_gestures_enabled, is_gesture_detected])
def test_flag_range(window, function):
    set_gestures_enabled(ALL)
    function(2**32 - 1)
    for bad, error in [(-1, OverflowError), (2**32, OverflowError), (2**64, OverflowError), ("1", TypeError),
                       (None, TypeError)]:
        with pytest.raises(error):
            function(bad)
    set_gestures_enabled(ALL)


def test_every_call_in_every_window_state(run_python, window_prelude):
    run_python(f"""
        import pelkin.gestures.gestures as g
        {window_prelude}
        g.set_gestures_enabled(0); g.set_gestures_enabled(2**32 - 1)
        assert g.get_gesture_detected() == 0 and g.is_gesture_detected(0)
        print(g.get_gesture_hold_duration(), g.get_gesture_drag_vector(), g.get_gesture_drag_angle(),
              g.get_gesture_pinch_vector(), g.get_gesture_pinch_angle())
    """)
