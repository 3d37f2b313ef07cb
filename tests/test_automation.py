"""Automation event lists against the real raylib: recording real key presses of the X
server into a list, exporting and loading it back, playing events into the input state,
and every state in which raylib would write through a stale or missing list or index its
input arrays out of bounds."""
import os

import pytest

import pelkin as rl
from pelkin.enums import Key
from pelkin.keyboard.keyboard import keyboard

KEY_UP, KEY_DOWN = 1, 2


@pytest.fixture
def keys(fake_input):
    fake_input.frame()
    yield fake_input
    rl.set_automation_event_list(None)
    fake_input.frame()


def test_recorded_key_press_exports_loads_back_and_plays(keys, tmp_path):
    events = rl.AutomationEventList.load()
    assert (events.count, events.capacity, events.events) == (0, 16384, ())
    rl.set_automation_event_list(events)
    rl.set_automation_event_base_frame(100)
    rl.start_automation_event_recording()
    keys.keys(("a", True))
    keys.frame()
    keys.keys(("a", False))
    keys.frame()
    rl.stop_automation_event_recording()
    recorded = [e for e in events.events if e[1] in (KEY_UP, KEY_DOWN) and e[2][0] == Key.A]
    # raylib records a held key as down in every frame it is held, then up once.
    kinds = [e[1] for e in recorded]
    assert kinds[0] == KEY_DOWN and kinds[-1] == KEY_UP and kinds.count(KEY_UP) == 1
    assert all(e[0] >= 100 for e in recorded) and recorded[0][0] < recorded[-1][0]

    path = tmp_path / "events.txt"
    events.export(path)
    again = rl.AutomationEventList.load(path)
    assert again.events == events.events and again.count == events.count

    down = next(e for e in again.events if e[1] == KEY_DOWN)
    assert not keyboard.down(Key.A)
    rl.play_automation_event(down)
    assert keyboard.down(Key.A)
    rl.play_automation_event((0, KEY_UP, [Key.A]))
    assert not keyboard.down(Key.A)


def test_recording_without_a_list_is_refused(window):
    rl.set_automation_event_list(None)
    with pytest.raises(RuntimeError, match="no automation event list"):
        rl.start_automation_event_recording()
    window.begin_drawing()
    window.end_drawing()


def test_unloading_the_set_list_clears_it_from_raylib(keys):
    events = rl.AutomationEventList.load()
    rl.set_automation_event_list(events)
    rl.start_automation_event_recording()
    events.unload()
    keys.keys(("b", True))
    keys.keys(("b", False))   # raylib would have written into the freed array here
    assert events.count == 0 and events.events == ()
    with pytest.raises(RuntimeError):
        rl.start_automation_event_recording()
    with pytest.raises(ValueError, match="unloaded"):
        rl.set_automation_event_list(events)
    with pytest.raises(ValueError, match="unloaded"):
        events.export("never.txt")


@pytest.mark.parametrize("ending", [
    "rl.set_automation_event_list(None); window.close()",
    "",   # still set and recording when the interpreter exits
])
def test_a_set_list_stays_alive_without_other_references(run_python, ending):
    run_python(f"""
        import gc, pelkin as rl
        from pelkin.window.window import window
        window.init(64, 64, "t")
        rl.set_automation_event_list(rl.AutomationEventList.load())
        rl.start_automation_event_recording()
        gc.collect()
        for _ in range(3):
            window.begin_drawing(); window.end_drawing()
        {ending}
    """)


@pytest.mark.parametrize("event, kind", [
    ((0, 99, (0,)), ValueError),                 # unknown type
    ((0, -1, (0,)), ValueError),
    ((0, KEY_DOWN, (512,)), ValueError),         # key past raylib's key array
    ((0, KEY_UP, (-1,)), ValueError),
    ((0, 6, (8,)), ValueError),                  # mouse button
    ((0, 12, (4, 0)), ValueError),               # gamepad
    ((0, 12, (0, 32)), ValueError),              # gamepad button
    ((0, 13, (0, 8, 0)), ValueError),            # gamepad axis
    ((0, 16, (8, 1, 1)), ValueError),            # touch point
    ((0, 21, (0, 10)), ValueError),              # window size
    ((0, 21, (40000, 10)), ValueError),
    ((0, KEY_DOWN, (1, 2, 3, 4, 5)), ValueError),
    ((0, KEY_DOWN, (2**40,)), ValueError),
    ((0, KEY_DOWN), TypeError),
    (None, TypeError),
    ((0, KEY_DOWN, ("a",)), TypeError),
])
def test_events_out_of_raylib_range_are_refused(window, event, kind):
    with pytest.raises(kind):
        rl.play_automation_event(event)


def test_without_a_window_play_is_refused_and_the_rest_is_harmless(run_python):
    run_python("""
        import pelkin as rl
        try:
            rl.play_automation_event((0, 2, (65,)))
        except RuntimeError as e:
            assert "no window" in str(e)
        else:
            raise AssertionError("played without a window")
        lst = rl.AutomationEventList.load()
        rl.set_automation_event_list(lst)
        rl.set_automation_event_base_frame(5)
        rl.start_automation_event_recording()
        rl.stop_automation_event_recording()
        lst.unload()
    """)


def test_files_raylib_cannot_read_safely(tmp_path):
    assert rl.AutomationEventList.load(tmp_path / "absent.txt").count == 0
    with pytest.raises(ValueError, match="null"):
        rl.AutomationEventList.load("a\0b")
    with pytest.raises(TypeError):
        rl.AutomationEventList.load(3)
    fifo = tmp_path / "fifo"
    os.mkfifo(fifo)
    with pytest.raises(OSError):
        rl.AutomationEventList.load(fifo)
    with pytest.raises(OSError):
        rl.AutomationEventList.load().export(fifo)
    big = tmp_path / "big.txt"
    big.write_text("c 20000\n" + "e 0 1 65 0 0 0\n" * 20000)
    with pytest.raises(ValueError, match="more events"):
        rl.AutomationEventList.load(big)
    bad = tmp_path / "bad.txt"
    bad.write_text("c 1\ne 0 9999 65 0 0 0\n")
    with pytest.raises(ValueError, match="unknown type"):
        rl.AutomationEventList.load(bad)


@pytest.mark.parametrize("description", ["// Event: INPUT_KEY_PRESSED", "// " + "x" * 235, "x" * 63, "x" * 64])
def test_event_descriptions_of_any_length_load(tmp_path, description):
    # raylib scanned the text after an event's numbers into 64 bytes on its stack.
    path = tmp_path / "events.rae"
    path.write_text(f"c 2\ne 3 3 65 0 0 0 {description}\ne 4 4 65 0 0 0\n")
    events = rl.AutomationEventList.load(path)
    assert events.events == ((3, 3, (65, 0, 0, 0)), (4, 4, (65, 0, 0, 0)))
    events.unload()


def test_the_type_names_its_loader():
    with pytest.raises(TypeError, match=r"AutomationEventList\.load"):
        rl.AutomationEventList("x")
