"""The gamepad object against the real raylib. The test machines have no gamepad, so
these tests cover only raylib's answers for absent gamepads, out-of-range numbers, and
the mapping text that reaches raylib's parser; a connected pad's buttons and axes are
not exercised."""
import pickle

import pytest

from pelkin.enums import GamepadAxis, GamepadButton
from pelkin.gamepad.gamepad import Gamepad, gamepad

INDICES = [0, 1, 3, 4, -1, 2**31 - 1, -2**31]  # raylib has gamepads 0 to 3
BUTTONS = [*GamepadButton, 18, 31, 32, -1, 2**31 - 1, -2**31]
QUERIES = (gamepad.pressed, gamepad.down, gamepad.released, gamepad.up)
GUID = "030000005e0400008e02000010010000"


@pytest.mark.parametrize("index", INDICES)
def test_absent_gamepad_answers(window, index):
    assert gamepad.available(index) is False
    assert gamepad.name(index) == ""
    assert gamepad.axis_count(index) == 0
    # raylib's answer for an absent pad: nothing pressed, and not "up" either.
    assert {q(index, b) for q in QUERIES for b in BUTTONS} == {False}
    axes = [gamepad.axis_movement(index, a) for a in [*GamepadAxis, 6, 7, 8, -1, 2**31 - 1]]
    assert axes == [0.0, 0.0, 0.0, 0.0, -1.0, -1.0, 0.0, 0.0, 0.0, 0.0, 0.0]
    assert gamepad.last_button_pressed == GamepadButton.Unknown


@pytest.mark.parametrize("bad, error", [("0", TypeError), (None, TypeError), (2**31, OverflowError)])
def test_number_conversion_errors(bad, error):
    calls = [lambda v: gamepad.available(v), lambda v: gamepad.name(v), lambda v: gamepad.axis_count(v),
             lambda v: gamepad.pressed(v, 0), lambda v: gamepad.up(0, v), lambda v: gamepad.axis_movement(0, v),
             lambda v: gamepad.set_vibration(v, 0, 0, 0)]
    for call in calls:
        with pytest.raises(error):
            call(bad)


VALID = [
    f"{GUID},Pad,a:b0,b:b1,leftx:a0,lefty:~a1,dpup:h0.1,+lefty:+a1,-leftx:-a0,platform:Linux,",
    f"{GUID},Pad,crc:abcd,hint:!SDL_X:=1,a:b0",
    f"# a comment line\n{GUID},Pad,a:b0\r\n\r\n{GUID.upper()},Pad 2,b:b1\n",
    "",
    "not a mapping at all",
    f"{GUID},{'n' * 500},a:b0",
    "f" * 5000,
]
# Lines that would make raylib's parser divide by zero or read past its end.
HOSTILE = [
    f"{GUID},Pad,+leftx:-a0",
    f"{GUID},Pad,a:b0,-righty:+a3,",
    f"{GUID},Pad,dpup:h0",
    f"{GUID},Pad,dpup:h",
    f"{GUID},Pad,a:b0\n{GUID},Pad,dpdown:h12",
]


def test_mappings_reach_raylib_line_by_line(run_python):
    # A subprocess: a mapping that got through unchecked would kill the process (SIGFPE).
    run_python(f"""
        from pelkin.gamepad.gamepad import gamepad
        from pelkin.window.window import window
        valid, hostile = {VALID!r}, {HOSTILE!r}
        assert gamepad.set_mappings(valid[0]) == 0  # no table before the first window
        for opened in ("open", "closed", "reopened"):
            if opened != "closed":
                window.init(160, 120, "t")
            else:
                window.close()
            for text in valid:
                assert gamepad.set_mappings(text) == 1, (opened, text)
            for text in hostile:
                try:
                    gamepad.set_mappings(text)
                except ValueError as error:
                    assert "set_mappings() argument 'mappings': malformed mapping" in str(error)
                else:
                    raise AssertionError(text)
    """)


@pytest.mark.parametrize("bad, error", [(None, TypeError), (b"x", TypeError), (1, TypeError),
                                        ("a\0b", ValueError), ("\udc80", UnicodeEncodeError)])
def test_mapping_argument_errors(bad, error):
    with pytest.raises(error):
        gamepad.set_mappings(bad)


def test_vibration_is_accepted_and_ignored(window):
    for index in INDICES:
        assert gamepad.set_vibration(index, 1.0, 0.5, 2.0) is None
    assert gamepad.set_vibration(0, float("nan"), float("inf"), -1.0) is None
    with pytest.raises(TypeError):
        gamepad.set_vibration(0, "1", 0, 0)


def test_one_gamepad_object():
    with pytest.raises(TypeError):
        Gamepad()
    with pytest.raises(TypeError, match="cannot be pickled"):
        pickle.dumps(gamepad)
    with pytest.raises(AttributeError):
        gamepad.last_button_pressed = 1


def test_every_call_in_every_window_state(run_python, window_prelude):
    run_python(f"""
        from pelkin.gamepad.gamepad import gamepad
        {window_prelude}
        for i in {INDICES!r}:
            assert not gamepad.available(i) and gamepad.name(i) == "" and gamepad.axis_count(i) == 0
            for b in (0, 1, 17, 31, 32, -1, -2**31):
                assert not (gamepad.pressed(i, b) or gamepad.down(i, b) or gamepad.released(i, b) or gamepad.up(i, b))
            for a in (0, 4, 5, 7, 8, -1, -2**31):
                assert gamepad.axis_movement(i, a) == (-1.0 if a in (4, 5) else 0.0)
            gamepad.set_vibration(i, 1, 1, 1)
        assert gamepad.last_button_pressed == 0
    """)
