"""The keyboard against the real raylib, driven by real key events of the X server: key
states across frames, the key and character queues, and every query in the states
without a window."""
import pickle

import pytest

from pelkin.enums import Key
from pelkin.keyboard.keyboard import Keyboard, keyboard


@pytest.fixture
def keys(fake_input):
    """Real keys; each test starts with nothing held and both queues empty."""
    fake_input.frame()
    yield fake_input
    fake_input.frame()


def state(key):
    return keyboard.pressed(key), keyboard.down(key), keyboard.released(key), keyboard.up(key)


UP, PRESSED, HELD, RELEASED = (False, False, False, True), (True, True, False, False), \
    (False, True, False, False), (False, False, True, True)


# X keysym names against raylib's key codes: the enum's values are the codes raylib reports.
# (Escape, raylib's exit key, would end the session's window; F12 makes raylib save a
# screenshot in the working directory.)
@pytest.mark.parametrize("keysym, key", [
    ("a", Key.A), ("z", Key.Z), ("0", Key.Zero), ("space", Key.Space), ("Return", Key.Enter),
    ("Tab", Key.Tab), ("BackSpace", Key.Backspace), ("Left", Key.Left), ("Page_Down", Key.PageDown),
    ("F1", Key.F1), ("F11", Key.F11), ("Shift_L", Key.LeftShift), ("Control_R", Key.RightControl),
    ("KP_Enter", Key.KpEnter), ("bracketleft", Key.LeftBracket), ("grave", Key.Grave),
])
def test_key_states_across_frames(keys, keysym, key):
    other = Key.B if key != Key.B else Key.C
    keys.keys((keysym, True))
    assert state(key) == PRESSED and state(other) == UP
    keys.frame()
    assert state(key) == HELD
    keys.keys((keysym, False))
    assert state(key) == RELEASED
    keys.frame()
    assert state(key) == UP


def test_plain_ints_and_enum_members_ask_the_same(keys):
    keys.keys(("space", True))
    assert keyboard.down(Key.Space) and keyboard.down(32) and keyboard.down(key=32) and keyboard.down(32.9)
    keys.keys(("space", False))


def test_key_and_char_queues_keep_order_for_one_frame(keys):
    keys.keys(("a", True), ("a", False), ("b", True), ("b", False), ("Shift_L", True), ("c", True),
              ("c", False), ("Shift_L", False), ("Return", True), ("Return", False))
    assert [keyboard.key_pressed() for _ in range(6)] == [Key.A, Key.B, Key.LeftShift, Key.C, Key.Enter, 0]
    # Return types a carriage return on this platform; Shift types nothing.
    assert [keyboard.char_pressed() for _ in range(5)] == [ord("a"), ord("b"), ord("C"), ord("\r"), 0]
    keys.keys(("d", True), ("d", False))
    keys.frame()
    assert (keyboard.key_pressed(), keyboard.char_pressed()) == (0, 0)  # raylib empties both at each poll


@pytest.mark.parametrize("keysym, char", [(0xE9, "é"), (0x1000436, "ж"), (0x10020AC, "€"), (0x101F600, "😀")])
def test_char_queue_gives_unicode_code_points(keys, keysym, char):
    keys.type_keysym(keysym)
    assert keyboard.char_pressed() == ord(char)
    assert keyboard.char_pressed() == 0


def test_auto_repeat_keeps_the_key_down(keys):
    # X sends a held key's repeats as a release and a press; raylib's desktop platform
    # (RGFW) queues the character again but reports no repeat through pressed_repeat.
    keys.keys(("a", True))
    keys.keys(("a", False), ("a", True))
    assert state(Key.A) == HELD
    assert keyboard.pressed_repeat(Key.A) is False
    assert keyboard.char_pressed() == ord("a")
    keys.keys(("a", False))
    assert keyboard.pressed_repeat(Key.A) is False and state(Key.A) == RELEASED


QUERIES = (keyboard.pressed, keyboard.pressed_repeat, keyboard.down, keyboard.released, keyboard.up, keyboard.key_name)


def test_key_null_is_in_raylib_table_and_never_down(keys):
    keys.keys(("a", True))
    assert [q(0) for q in QUERIES[:5]] == [False, False, False, False, False]
    keys.keys(("a", False))


@pytest.mark.parametrize("bad, error", [("a", TypeError), (None, TypeError), (2**31, OverflowError),
                                        (-2**31 - 1, OverflowError), (float("nan"), ValueError),
                                        (512, ValueError), (99999, ValueError), (-1, ValueError),
                                        (2**31 - 1, ValueError), (-2**31, ValueError)])
def test_key_conversion_errors(bad, error):
    # A code outside raylib's key table (0 to 511) is a typo that raylib would answer False.
    for query in QUERIES:
        with pytest.raises(error):
            query(bad)


def test_out_of_table_key_names_the_parameter_and_the_range():
    with pytest.raises(ValueError, match=r"Keyboard.down\(\) argument 'key' must be at most 511, not 99999"):
        keyboard.down(99999)


def test_key_name_unsupported_on_the_desktop_platform(window):
    assert keyboard.key_name(Key.A) == ""


def test_one_keyboard():
    assert type(keyboard) is Keyboard
    with pytest.raises(TypeError):
        Keyboard()
    with pytest.raises(TypeError):
        type("Sub", (Keyboard,), {})
    with pytest.raises(TypeError, match="cannot be pickled"):
        pickle.dumps(keyboard)
    with pytest.raises(AttributeError):
        keyboard.anything = 1


EVERY_CALL = """
    from pelkin.keyboard.keyboard import keyboard
    {prelude}
    for key in (0, 32, 65, 256, 511):
        assert not keyboard.pressed(key) and not keyboard.pressed_repeat(key)
        assert not keyboard.down(key) and not keyboard.released(key)
        assert keyboard.up(key) == (key != 0)
        assert keyboard.key_name(key) == ""
    for key in (512, -1, 2**31 - 1, -2**31):
        try:
            keyboard.down(key)
        except ValueError:
            pass
        else:
            raise AssertionError(key)
    assert keyboard.key_pressed() == 0 and keyboard.char_pressed() == 0
    print("survived")
"""


def test_every_call_in_every_window_state(run_python, window_prelude):
    assert run_python(EVERY_CALL.format(prelude=window_prelude)).stdout.splitlines()[-1] == "survived"


def test_input_queries_from_threads_while_frames_end(window):
    # end_drawing polls input while it waits for the next frame without the interpreter
    # lock; the input calls of other threads wait at the graphics gate meanwhile.
    import threading

    from pelkin.gamepad.gamepad import gamepad
    from pelkin.gestures.gestures import get_gesture_detected
    from pelkin.touch.touch import touch

    stop, errors, counts = threading.Event(), [], []

    def hammer():
        n = 0
        try:
            while not stop.is_set():
                assert keyboard.down(Key.Space) in (True, False) and keyboard.key_pressed() >= 0
                assert gamepad.available(0) is False and isinstance(touch.x, int)
                assert get_gesture_detected() >= 0
                n += 1
        except BaseException as error:
            errors.append(error)
        counts.append(n)

    threads = [threading.Thread(target=hammer) for _ in range(3)]
    for t in threads:
        t.start()
    try:
        for _ in range(20):
            window.begin_drawing()
            window.end_drawing()
    finally:
        stop.set()
        for t in threads:
            t.join()
    assert not errors and all(n > 0 for n in counts)
