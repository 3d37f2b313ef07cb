"""The window sibling: opening, drawing, reading back, and refusing to crash without a window."""
import pytest

from pelkin.image.image import Image
from pelkin.window.window import Window, window as module_window


def test_window_is_open_for_the_session(window):
    assert window is module_window
    assert window.ready
    assert (window.width, window.height) == (320, 240)
    assert window.should_close is False


def test_screenshot_shows_the_cleared_colour(window, tmp_path):
    window.begin_drawing()
    window.clear((10, 200, 30, 255))
    window.end_drawing()
    path = tmp_path / "shot.png"
    window.screenshot(str(path))
    shot = Image.load(str(path))
    assert (shot.valid, shot.width, shot.height) == (True, 320, 240)
    corners = [(0, 0), (319, 0), (0, 239), (319, 239), (160, 120)]
    assert [shot.get_pixel(x, y) for x, y in corners] == [(10, 200, 30, 255)] * len(corners)


def test_target_fps_is_remembered(window):
    window.target_fps = 120
    assert window.target_fps == 120
    with pytest.raises(NotImplementedError):
        del window.target_fps


@pytest.mark.parametrize("color", [(1, 2, 3), [1, 2, 3, 4], (1, 2, 3, 4)])
def test_clear_takes_any_colour_sequence(window, color):
    window.clear(color)


@pytest.mark.parametrize("color, error", [("red", TypeError), (None, TypeError), ((1, 2, 3.0), TypeError),
                                          ((1, 2), ValueError), ((0, 0, 256, 0), ValueError)])
def test_clear_refuses_what_is_not_a_colour(window, color, error):
    with pytest.raises(error, match=r"^clear\(\) argument 'color': "):
        window.clear(color)


def test_read_only_properties(window):
    with pytest.raises(AttributeError):
        window.ready = False


def test_drawing_without_a_window_raises_instead_of_crashing(run_python):
    run_python("""
        from pelkin.window.window import window
        for call in (window.begin_drawing, window.end_drawing, lambda: window.clear((0, 0, 0, 255)),
                     lambda: window.screenshot("x.png")):
            try:
                call()
            except RuntimeError:
                pass
            else:
                raise SystemExit("no error without a window")
        window.close()
        window.init(64, 48, "t")
        assert window.ready
        window.close()
        window.close()
        assert not window.ready and window.should_close
        for call in (window.begin_drawing, window.end_drawing):
            try:
                call()
            except RuntimeError:
                pass
    """)


@pytest.mark.parametrize("size", [(0, 0), (-5, 10), (10, -5), (100000, 100), (100, 2**31 - 1)])
def test_sizes_raylib_cannot_handle_are_refused(run_python, size):
    # raylib hangs on a zero side and crashes drawing or capturing oversized windows.
    run_python(f"""
        from pelkin.window.window import window
        try:
            window.init({size[0]}, {size[1]}, "t")
        except ValueError:
            pass
        else:
            raise SystemExit("size accepted")
        assert not window.ready
        window.init(16, 16, "t")
        window.begin_drawing()
        window.end_drawing()
    """, timeout=30)


def test_window_can_be_closed_and_reopened(run_python):
    # raylib unloads libXi when a window closes but keeps calling into the first load, and
    # its next connection to the X server fails now and then once the last one closed.
    run_python("""
        from pelkin.window.window import window
        from pelkin.image.image import Image
        for attempt in range(30):
            window.init(64, 48, "t")
            assert (window.ready, window.width, window.height) == (True, 64, 48), attempt
            window.begin_drawing()
            window.clear((attempt, 2, 3, 255))
            window.end_drawing()
            assert Image.from_screen().get_pixel(10, 10) == (attempt, 2, 3, 255), attempt
            window.close()
            assert not window.ready
    """)


def test_no_display_raises_instead_of_crashing(run_python):
    run_python("""
        import os
        os.environ["DISPLAY"] = ":65000"
        from pelkin.window.window import window
        try:
            window.init(64, 48, "t")
        except RuntimeError:
            pass
        else:
            raise SystemExit("no error without a display")
        assert not window.ready
    """)


def test_window_objects_share_raylibs_one_window(window):
    other = Window()
    assert other.ready


def test_pickling_is_refused(window):
    import pickle
    with pytest.raises(TypeError):
        pickle.dumps(window)
