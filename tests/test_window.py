"""The window sibling: opening, drawing, reading back, and refusing to crash without a window."""
import ctypes
import textwrap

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
    with pytest.raises(error, match=r"^Window\.clear\(\) argument 'color'[ :]"):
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


def test_opening_a_window_prints_nothing_about_missing_input_devices(run_python):
    # raylib's gamepad probe looks in /dev/input, which a virtual display's machine lacks.
    result = run_python("""
        from pelkin.window.window import window
        window.init(64, 48, "t")
        window.close()
    """)
    assert "/dev/input" not in result.stdout + result.stderr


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


def test_there_is_one_window_object(window):
    assert Window() is window and Window.__new__(Window) is window
    with pytest.raises(TypeError):
        type("Sub", (Window,), {})


def test_a_second_init_of_another_size_raises(window):
    with pytest.raises(RuntimeError, match="320 x 240 is already open"):
        window.init(100, 100, "second")
    window.init(320, 240, "the same size keeps the open window")
    assert (window.width, window.height) == (320, 240)


def test_pickling_is_refused(window):
    import pickle
    with pytest.raises(TypeError):
        pickle.dumps(window)


# The with-block, timing and the graphics gate.

from pelkin.window import window as wm


def test_drawing_block_ends_the_frame_even_when_the_block_raises(window):
    wm.set_target_fps(10)
    try:
        with pytest.raises(ZeroDivisionError):
            with wm.drawing():
                wm.clear_background((1, 2, 3, 255))
                1 / 0
        # end_drawing ran: it measured a frame of at least the targeted tenth of a second.
        assert wm.get_frame_time() >= 0.09
    finally:
        wm.set_target_fps(0)
    context = wm.drawing()
    assert repr(context) == "<pelkin context drawing>"
    with context:
        pass
    with context:  # reusable
        pass
    with pytest.raises(TypeError):
        wm.drawing(1)


def test_drawing_block_without_a_window_runs_nothing(run_python):
    run_python("""
        from pelkin.window import window as wm
        ran = False
        try:
            with wm.drawing():
                ran = True
        except RuntimeError as e:
            assert str(e) == "no window is open", e
        else:
            raise SystemExit("no error")
        assert not ran
    """)


def test_frame_timing(window):
    start = wm.get_time()
    for _ in range(3):
        with wm.drawing():
            pass
    assert wm.get_time() > start and wm.get_frame_time() > 0
    assert isinstance(wm.get_fps(), int)
    wm.wait_time(0.02)
    assert wm.get_time() - start >= 0.02


@pytest.mark.parametrize("seconds", [-1.0, float("nan"), float("inf")])
def test_wait_time_refuses_what_is_not_a_duration(seconds):
    with pytest.raises(ValueError):
        wm.wait_time(seconds)


def test_target_fps_is_one_setting(window):
    wm.set_target_fps(30)
    assert window.target_fps == 30
    window.target_fps = 0
    with wm.drawing():
        pass


def test_other_threads_run_while_the_frame_waits(run_python):
    # end_drawing lets go of the interpreter while raylib waits for the next frame: a
    # counting thread gets most of the steps it gets while the main thread sleeps.
    result = run_python("""
        import threading, time
        from pelkin.window import window as wm
        from pelkin.window.window import window
        window.init(64, 48, "t")
        wm.set_target_fps(20)
        count, stop = 0, False
        def worker():
            global count
            while not stop:
                count += 1
        t = threading.Thread(target=worker)
        t.start()
        time.sleep(0.05)
        c0, t0 = count, time.perf_counter()
        for _ in range(10):
            with wm.drawing():
                pass
        c1, t1 = count, time.perf_counter()
        time.sleep(t1 - t0)
        c2, t2 = count, time.perf_counter()
        stop = True
        t.join()
        print((c1 - c0) / (t1 - t0) / ((c2 - c1) / (t2 - t1)))
    """)
    assert float(result.stdout) > 0.5


def test_threads_hammering_mouse_and_window_while_the_main_thread_draws(run_python):
    run_python("""
        import sys, threading
        from pelkin.window import window as wm
        from pelkin.window.window import window
        from pelkin.mouse.mouse import mouse
        from pelkin.image.image import Image
        window.init(64, 48, "t")
        sys.setswitchinterval(1e-6)
        stop, failures = False, []
        def refused(call):
            # The screen is read through the window's GL context, current in the main thread only.
            try:
                call()
            except RuntimeError as e:
                assert "thread that opened it" in str(e), e
            else:
                raise AssertionError(f"{call} ran outside the window's thread")
        calls = [lambda: mouse.x, lambda: mouse.position, lambda: mouse.pressed(0), lambda: window.width,
                 lambda: window.should_close, wm.get_frame_time, wm.get_time, lambda: window.is_state(4),
                 lambda: setattr(mouse, "cursor", 1), wm.is_cursor_hidden, lambda: refused(Image.from_screen),
                 lambda: window.position, lambda: mouse.set_offset(0, 0)]
        def hammer(i):
            try:
                while not stop:
                    for call in calls[i:] + calls[:i]:
                        call()
            except BaseException as e:
                failures.append(e)
        threads = [threading.Thread(target=hammer, args=(i,)) for i in range(4)]
        for t in threads:
            t.start()
        for i in range(200):
            with wm.drawing():
                wm.clear_background((i % 256, 0, 0, 255))
        stop = True
        for t in threads:
            t.join()
        assert not failures, failures
        window.close()
    """, timeout=120)


def test_a_thread_waiting_at_the_gate_lets_the_frame_finish(run_python):
    # The worker blocks on the gate while end_drawing holds it without the interpreter
    # lock; neither waits for the other forever.
    run_python("""
        import threading
        from pelkin.window import window as wm
        from pelkin.window.window import window
        window.init(64, 48, "t")
        wm.set_target_fps(4)
        seen = []
        started = threading.Event()
        def worker():
            started.set()
            for _ in range(50):
                seen.append(window.width)
        with wm.drawing():
            t = threading.Thread(target=worker)
            t.start()
            started.wait()
        t.join(timeout=30)
        assert not t.is_alive() and seen == [64] * 50
    """, timeout=60)


# The window belongs to the thread that opened it: its GL context is current there only.

OTHER_THREAD = """
        import threading
        def in_thread(call):
            outcome = []
            def run():
                try:
                    outcome.append(call())
                except BaseException as e:
                    outcome.append(e)
            t = threading.Thread(target=run)
            t.start()
            t.join(timeout=30)
            assert not t.is_alive(), "the thread hung"
            return outcome[0]
"""


@pytest.mark.parametrize("call", [
    "window.init(320, 240, 'same size')",
    "window.begin_drawing()",
    "window.end_drawing()",
    "window.clear((1, 2, 3, 255))",
    "wm.clear_background((1, 2, 3, 255))",
    "wm.drawing().__enter__()",
    "wm.poll_input_events()",
    "wm.take_screenshot('/nonexistent/never.png')",  # written nowhere, whatever the build
    "window.set_size(100, 100)",
    "Image.from_screen()",
    "Texture.load_from_image(Image.gen_color(2, 2, (1, 2, 3, 255)))",
    "RenderTexture.load(8, 8)",
    "Shader.load_from_memory(None, None)",
    "draw_rectangle(0, 0, 9, 9, (1, 2, 3, 255))",
    "begin_mode_2d(Camera2D())",
])
def test_another_thread_is_refused_what_needs_the_windows_gl_context(run_python, call):
    # Each in its own process: on a build without the rule these calls reach GL from a
    # thread without the context, and close or init there crash or hang.
    run_python(OTHER_THREAD + f"""
        from pelkin.window import window as wm
        from pelkin.window.window import window
        from pelkin.image.image import Image
        from pelkin.texture.texture import Texture
        from pelkin.render_texture.render_texture import RenderTexture
        from pelkin.shader.shader import Shader
        from pelkin.shapes.shapes import draw_rectangle
        from pelkin.camera.camera import begin_mode_2d
        from pelkin.camera2d.camera2d import Camera2D
        window.init(320, 240, "owner")
        outcome = in_thread(lambda: {call})
        assert isinstance(outcome, RuntimeError), outcome
        assert "belongs to the thread that opened it" in str(outcome), outcome
        with wm.drawing():
            wm.clear_background((1, 2, 3, 255))
        assert window.ready and Image.from_screen().get_pixel(5, 5) == (1, 2, 3, 255)
        window.close()
    """)


@pytest.mark.parametrize("worker", [
    "window.close()",                                     # GLX crashed at the main thread's next init
    "window.close(); window.init(64, 48, 'worker')",      # the main thread's next frame never ended
])
def test_a_worker_cannot_close_or_reopen_the_main_threads_window(run_python, worker):
    run_python(OTHER_THREAD + f"""
        from pelkin.window import window as wm
        from pelkin.window.window import window
        from pelkin.image.image import Image
        window.init(64, 48, "main")
        def body():
            {worker}
        outcome = in_thread(body)
        assert isinstance(outcome, RuntimeError) and "thread that opened it" in str(outcome), outcome
        assert window.ready
        window.close()
        window.init(64, 48, "main again")
        for _ in range(3):
            with wm.drawing():
                wm.clear_background((7, 8, 9, 255))
        assert Image.from_screen().get_pixel(1, 1) == (7, 8, 9, 255)
        window.close()
    """, timeout=60)


def test_a_worker_may_own_the_window_and_it_closes_when_the_worker_ends(run_python):
    run_python(OTHER_THREAD + """
        from pelkin.window import window as wm
        from pelkin.window.window import window
        from pelkin.image.image import Image
        from pelkin.texture.texture import Texture
        def own_it():
            window.init(64, 48, "worker")
            texture = Texture.load_from_image(Image.gen_color(4, 4, (9, 9, 9, 255)))
            for _ in range(2):
                with wm.drawing():
                    wm.clear_background((4, 5, 6, 255))
            return Image.from_screen().get_pixel(1, 1), texture.valid
        assert in_thread(own_it) == ((4, 5, 6, 255), True)
        # The worker ended with its window open: the window closed with it, and this
        # thread may open the next one.
        assert not window.ready
        window.init(64, 48, "main")
        with wm.drawing():
            wm.clear_background((1, 1, 1, 255))
        assert Image.from_screen().get_pixel(1, 1) == (1, 1, 1, 255)
        refused = in_thread(lambda: window.close())
        assert isinstance(refused, RuntimeError), refused
        window.close()
        # Closed, the window is anyone's again.
        assert in_thread(lambda: (window.init(32, 32, "again"), window.ready, window.close())[1]) is True
    """, timeout=60)


@pytest.mark.parametrize("release", ["P[0].unload()", "P.clear(); gc.collect()"])
def test_a_release_from_another_thread_reaches_gl_at_the_next_frame(run_python, release):
    # GL deletes names in the current context only: the worker's release is queued for
    # the window's thread, which runs it as its next frame begins.
    run_python(OTHER_THREAD + f"""
        import ctypes, gc
        from pelkin.window import window as wm
        from pelkin.window.window import window
        from pelkin.image.image import Image
        from pelkin.texture.texture import Texture
        window.init(64, 48, "main")
        gl = ctypes.CDLL("libGL.so.1")
        P = [Texture.load_from_image(Image.gen_color(4, 4, (9, 9, 9, 255)))]
        name = P[0].id
        assert gl.glIsTexture(name)
        def release():
            {release}
        in_thread(release)
        assert not P or not P[0].valid
        with wm.drawing():
            pass
        assert not gl.glIsTexture(name)
        window.close()
    """)


# fork(): the window belongs to the process that opened it.

def test_forked_child_cannot_use_the_parents_window(run_python, data_dir):
    run_python(f"""
        import os, warnings
        warnings.simplefilter("ignore", DeprecationWarning)
        from pelkin.window import window as wm
        from pelkin.window.window import window
        from pelkin.mouse.mouse import mouse
        from pelkin.image.image import Image
        from pelkin.texture.texture import Texture
        window.init(64, 48, "parent")
        texture = Texture.load({str(data_dir / "red_blue_16x8.png")!r})
        pid = os.fork()
        if pid == 0:
            touched = []
            for name, call in [("begin_drawing", wm.begin_drawing), ("end_drawing", wm.end_drawing),
                               ("mouse.x", lambda: mouse.x), ("from_screen", Image.from_screen),
                               ("close", window.close), ("init", lambda: window.init(32, 32, "child")),
                               ("width", lambda: window.width), ("load", lambda: Texture.load("x.png")),
                               ("frame time", wm.get_frame_time), ("title", lambda: window.set_title("x"))]:
                try:
                    call()
                except RuntimeError as e:
                    assert "belongs to process" in str(e), e
                else:
                    touched.append(name)
            fine = not touched and not window.ready and window.should_close and not texture.valid
            texture.unload()
            del texture
            sum(range(1000))  # a child that only computes works
            os._exit(0 if fine else 3)
        assert os.waitpid(pid, 0)[1] == 0
        for _ in range(3):
            with wm.drawing():
                wm.clear_background((1, 2, 3, 255))
        assert texture.valid
        assert Image.from_screen().get_pixel(1, 1) == (1, 2, 3, 255)
        window.close()
    """)


def test_forked_child_of_a_process_without_window_opens_its_own(run_python):
    run_python("""
        import os, sys, warnings
        warnings.simplefilter("ignore", DeprecationWarning)
        from pelkin.window import window as wm
        from pelkin.window.window import window
        from pelkin.image.image import Image
        window.init(64, 48, "closed before the fork")
        window.close()
        pid = os.fork()
        if pid == 0:
            window.init(32, 32, "child")
            with wm.drawing():
                wm.clear_background((9, 8, 7, 255))
            pixel = Image.from_screen().get_pixel(0, 0)
            window.close()
            sys.exit(0 if pixel == (9, 8, 7, 255) else 4)
        assert os.waitpid(pid, 0)[1] == 0
        window.init(64, 48, "parent again")
        assert window.ready
        window.close()
    """)


# raylib's window functions.

NEEDS_A_WINDOW = [
    "window.set_state(4)", "window.clear_state(4)", "window.toggle_fullscreen()",
    "window.toggle_borderless_windowed()", "window.maximize()", "window.minimize()", "window.restore()",
    "window.set_icon(Image.gen_color(4, 4, (0, 0, 0, 255)))", "window.set_icons([])", "window.set_title('t')",
    "window.set_position(1, 1)", "window.set_min_size(1, 1)", "window.set_max_size(9, 9)",
    "window.set_size(9, 9)", "window.set_opacity(0.5)", "window.set_focused()", "window.position",
    "window.scale_dpi", "window.monitor", "setattr(window, 'monitor', 0)", "wm.get_monitor_count()",
    "wm.get_current_monitor()", "wm.get_monitor_position(0)", "wm.get_monitor_width(0)",
    "wm.get_monitor_height(0)", "wm.get_monitor_physical_width(0)", "wm.get_monitor_physical_height(0)",
    "wm.get_monitor_refresh_rate(0)", "wm.get_monitor_name(0)", "wm.set_clipboard_text('x')",
    "wm.get_clipboard_text()", "wm.get_clipboard_image()", "wm.show_cursor()", "wm.hide_cursor()",
    "wm.enable_cursor()", "wm.disable_cursor()", "wm.take_screenshot('s.png')", "wm.swap_screen_buffer()",
    "wm.poll_input_events()", "wm.begin_drawing()", "wm.end_drawing()", "wm.clear_background((0, 0, 0, 255))",
]


def test_window_functions_without_a_window_raise(run_python, tmp_path):
    # raylib's platform layer dereferences its window in every one of these.
    run_python(f"""
        import os
        os.chdir({str(tmp_path)!r})
        from pelkin.window import window as wm
        from pelkin.window.window import window
        from pelkin.image.image import Image
        for code in {NEEDS_A_WINDOW!r}:
            try:
                eval(code)
            except RuntimeError as e:
                assert str(e) == "no window is open", (code, e)
            else:
                raise SystemExit(code + " ran without a window")
        # These only read or store raylib's settings.
        assert (window.width, window.height, window.fullscreen, window.hidden) == (0, 0, False, False)
        assert wm.is_cursor_hidden() is False and window.is_state(4) is False
        wm.set_config_flags(4)
        wm.enable_event_waiting()
        wm.disable_event_waiting()
        window.init(64, 48, "t")
        assert window.is_state(4)  # the flag set before opening applies
        window.close()
    """)


def test_window_state_changes(window):
    from pelkin.enums import ConfigFlags
    assert window.focused and not window.fullscreen and not window.hidden
    window.set_state(ConfigFlags.WindowResizable)
    assert window.is_state(ConfigFlags.WindowResizable)
    window.clear_state(ConfigFlags.WindowResizable)
    assert not window.is_state(ConfigFlags.WindowResizable)
    window.toggle_fullscreen()
    assert window.fullscreen
    window.toggle_fullscreen()
    assert not window.fullscreen and (window.width, window.height) == (320, 240)
    window.set_state(ConfigFlags.WindowHidden)
    assert window.hidden
    window.clear_state(ConfigFlags.WindowHidden)
    assert not window.hidden
    for flags in (-1, 2**32):
        with pytest.raises(ValueError):
            window.set_state(flags)
        with pytest.raises(ValueError):
            window.is_state(flags)


def test_size_position_title_icons(window):
    from pelkin.image.image import Image
    try:
        window.set_size(200, 100)
        assert (window.width, window.height) == (200, 100)
        assert (window.render_width, window.render_height) == (200, 100)
    finally:
        window.set_size(320, 240)
    for bad in ((0, 10), (10, 16385)):
        with pytest.raises(ValueError):
            window.set_size(*bad)
    with pytest.raises(ValueError):
        window.set_max_size(-1, 5)
    window.set_min_size(0, 0)
    window.set_max_size(1000, 1000)
    where = window.position
    window.set_position(12, 34)
    assert (window.position.x, window.position.y) == (12, 34)
    window.set_position(int(where.x), int(where.y))  # the mouse tests move the pointer over it
    assert (window.scale_dpi.x, window.scale_dpi.y) == (1.0, 1.0)
    window.set_title("pelkin \u00e9")
    with pytest.raises(ValueError, match="null"):
        window.set_title("a\0b")
    window.set_opacity(0.5)
    window.set_opacity(7.0)  # clamped to 1.0
    with pytest.raises(ValueError):
        window.set_opacity(float("nan"))
    icon = Image.gen_color(16, 16, (255, 0, 0, 255))
    window.set_icon(icon)
    window.set_icons([icon, Image.gen_color(32, 32, (0, 255, 0, 255))])
    window.set_icons(())
    for bad in (None, "icon", [icon, 3]):
        with pytest.raises(TypeError):
            (window.set_icons if isinstance(bad, list) else window.set_icon)(bad)
    with pytest.raises(ValueError):
        window.set_icon(Image.gen_color(4097, 8, (0, 0, 0, 255)))
    unloaded = Image.gen_color(4, 4, (0, 0, 0, 255))
    unloaded.unload()
    window.set_icon(unloaded)  # nothing to show: raylib is not called


def test_monitors(window):
    count = wm.get_monitor_count()
    assert count >= 1 and wm.get_current_monitor() == window.monitor == 0
    assert (wm.get_monitor_width(0), wm.get_monitor_height(0)) == (1280, 1024)  # Xvfb's screen
    assert isinstance(wm.get_monitor_name(0), str)
    position = wm.get_monitor_position(0)
    assert (position.x, position.y) == (0.0, 0.0)
    assert wm.get_monitor_physical_width(0) >= 0 and wm.get_monitor_refresh_rate(0) >= 0
    window.monitor = 0
    for call in (wm.get_monitor_width, wm.get_monitor_name, wm.get_monitor_position, wm.get_monitor_refresh_rate):
        for monitor in (-1, count):
            with pytest.raises(ValueError, match="does not exist"):
                call(monitor)
    with pytest.raises(ValueError):
        window.monitor = count


def test_cursor(window):
    wm.hide_cursor()
    assert wm.is_cursor_hidden()
    wm.show_cursor()
    assert not wm.is_cursor_hidden()
    wm.disable_cursor()
    wm.enable_cursor()
    assert isinstance(wm.is_cursor_on_screen(), bool)


def test_clipboard_text_round_trip_and_from_another_process(window, tmp_path):
    wm.set_clipboard_text("pelkin \u00e9\u4e2d")
    assert wm.get_clipboard_text() == "pelkin \u00e9\u4e2d"
    with pytest.raises(ValueError):
        wm.set_clipboard_text("a\0b")
    with pytest.raises(TypeError):
        wm.set_clipboard_text(None)
    # Another client owns it now: the text arrives over the X connection. raylib's window
    # answers selection requests while its program polls events, so the owner draws.
    import os, subprocess, sys
    stop = tmp_path / "stop"
    owner = subprocess.Popen([sys.executable, "-c", f"""if True:
        import os, time
        from pelkin.window import window as wm
        from pelkin.window.window import window
        window.init(32, 32, 'owner')
        wm.set_clipboard_text('from another process')
        print('set', flush=True)
        end = time.time() + 30
        while time.time() < end and not os.path.exists({str(stop)!r}):
            with wm.drawing():
                pass
    """], stdout=subprocess.PIPE, text=True, env=dict(os.environ, PYTHONPATH=os.pathsep.join(sys.path)))
    try:
        assert owner.stdout.readline() == "set\n"
        assert wm.get_clipboard_text() == "from another process"
    finally:
        stop.touch()
        owner.wait(timeout=60)
    assert isinstance(wm.get_clipboard_image().valid, bool)


def test_take_screenshot_takes_paths(window, tmp_path):
    with wm.drawing():
        wm.clear_background((10, 200, 30, 255))
    wm.take_screenshot(tmp_path / "shot.png")
    from pelkin.image.image import Image
    assert Image.load(str(tmp_path / "shot.png")).get_pixel(5, 5) == (10, 200, 30, 255)
    with pytest.raises(ValueError, match="null"):
        wm.take_screenshot(str(tmp_path / "a\0.png"))
    with pytest.raises(TypeError):
        wm.take_screenshot(b"shot.png")
    with pytest.raises(OSError):
        wm.take_screenshot(tmp_path / "missing" / "shot.png")


@pytest.mark.parametrize("url", ["file:///etc/passwd", "--help", "http://a b", "https://x/'; rm -rf /",
                                 "http://x\"y", "javascript:alert(1)", "http://\u00e9", "", "http://a\0b"])
def test_open_url_refuses_what_could_change_the_command(url):
    with pytest.raises(ValueError):
        wm.open_url(url)


def test_open_url_hands_a_web_address_to_xdg_open(run_python, tmp_path):
    fake = tmp_path / "xdg-open"
    fake.write_text(f"#!/bin/sh\nprintf '%s' \"$1\" > {tmp_path / 'opened'}\n")
    fake.chmod(0o755)
    run_python(f"""
        import os
        os.environ["PATH"] = {str(tmp_path)!r} + os.pathsep + os.environ["PATH"]
        from pelkin.window import window as wm
        wm.open_url("https://example.org/a?b=c&d=e#f")
    """)
    assert (tmp_path / "opened").read_text() == "https://example.org/a?b=c&d=e#f"


def test_raylibs_info_lines_stay_off_until_asked_for(run_python):
    quiet = run_python("""
        from pelkin.window.window import window
        window.init(32, 32, "t")
        window.close()
    """)
    assert "INFO:" not in quiet.stdout + quiet.stderr
    # The level chosen is kept across windows.
    loud = run_python("""
        from pelkin.window import window as wm
        from pelkin.window.window import window
        from pelkin.enums import TraceLogLevel
        wm.set_trace_log_level(TraceLogLevel.Info)
        for _ in range(2):
            window.init(32, 32, "t")
            window.close()
    """)
    assert (loud.stdout + loud.stderr).count("Window closed successfully") == 2


def test_exit_key_is_kept_across_windows(run_python):
    run_python("""
        from pelkin.window.window import window
        window.exit_key = 0  # no key closes the window
        window.init(32, 32, "t")
        window.close()
        window.init(32, 32, "t")
        assert window.exit_key == 0
        window.close()
    """)


@pytest.mark.parametrize("key", [-1, 512, -2**31])
def test_an_exit_key_raylib_cannot_index_is_refused(window, key):
    # raylib reads its key state at the exit key's index on every key press, unchecked.
    before = window.exit_key
    with pytest.raises(ValueError, match="exit_key"):
        window.exit_key = key
    assert window.exit_key == before


def test_config_flags_and_log_levels_are_raylibs():
    import pathlib
    import re
    from pelkin.enums import ConfigFlags, TraceLogLevel
    header = (pathlib.Path(__file__).resolve().parents[1] / ".deps" / "raylib" / "include" / "raylib.h").read_text()
    flags = {m[0]: int(m[1], 16) for m in re.findall(r"FLAG_(\w+)\s*=\s*(0x[0-9A-Fa-f]+)", header)}
    assert {f.name: f.value for f in ConfigFlags} == {
        "".join(p.capitalize() for p in name.split("_")).replace("Highdpi", "HighDpi"): value
        for name, value in flags.items()}
    levels = re.search(r"typedef enum \{\s*LOG_ALL = 0,(.*?)\} TraceLogLevel;", header, re.S).group(1)
    names = ["ALL"] + re.findall(r"LOG_(\w+)", levels)
    assert [level.name.rstrip("_").upper() for level in TraceLogLevel] == names
    assert [level.value for level in TraceLogLevel] == list(range(len(names)))


def test_high_dpi_flag_after_the_first_window_is_dropped_with_a_warning(run_python):
    # raylib asks the freed previous window for its monitor when a HighDPI window opens.
    result = run_python("""
        import warnings
        from pelkin.window import window as wm
        from pelkin.window.window import window
        from pelkin.enums import ConfigFlags
        wm.set_config_flags(ConfigFlags.WindowHighDpi)
        window.init(64, 48, "first")
        assert window.is_state(ConfigFlags.WindowHighDpi)
        window.close()
        with warnings.catch_warnings(record=True) as caught:
            warnings.simplefilter("always")
            window.init(64, 48, "second")
        assert window.ready and not window.is_state(ConfigFlags.WindowHighDpi)
        assert [w.category for w in caught] == [RuntimeWarning], caught
        with wm.drawing():
            pass
        window.close()
    """)


# raylib learns of a resize only as it polls events, while the X window has the new size
# at once; reading the screen past the real window crashed Mesa.
CHANGES_OF_SIZE = {
    # A borderless toggle after each frame: raylib reports the old size for a frame.
    "toggled after each frame": """
        for i in range(6):
            with rl.drawing():
                rl.clear_background(rl.RED)
            rl.window.toggle_borderless_windowed()
            read()
    """,
    # A toggle undone before raylib polls, and a frame begun with nothing drawn: raylib's
    # size, and the size the frame began with, are the screen's while the window is small.
    "undone before a poll": """
        rl.window.toggle_borderless_windowed()
        rl.window.toggle_borderless_windowed()
        with rl.drawing():
            pass
        rl.window.toggle_borderless_windowed()
        read()
        with rl.drawing():
            pass
        rl.window.toggle_borderless_windowed()
        rl.begin_drawing()
        read()
        rl.end_drawing()
        read()
    """,
}


@pytest.mark.parametrize("changes", CHANGES_OF_SIZE.values(), ids=CHANGES_OF_SIZE.keys())
def test_screen_reads_follow_a_window_that_changed_size(run_python, tmp_path, changes):
    run_python(f"""
        import pelkin as rl
        from pelkin.image.image import Image

        def read():
            shot = Image.from_screen()
            assert shot.valid and shot.width <= rl.window.render_width
            rl.take_screenshot({str(tmp_path / "s.png")!r})

        rl.window.init(64, 48, "t")
""" + textwrap.indent(textwrap.dedent(changes), " " * 8) + """
        rl.window.close()
    """)


def test_dropped_files_without_a_drop(window, run_python):
    import pelkin as rl

    assert rl.is_file_dropped() is False
    assert rl.load_dropped_files() == []
    result = run_python("""
        import pelkin as rl
        for call in (rl.is_file_dropped, rl.load_dropped_files):
            try:
                call()
            except RuntimeError as error:
                assert str(error) == "no window is open"
            else:
                raise AssertionError("no error without a window")
    """)


# raylib's random generator: the same numbers as a C program seeded alike.

def test_seeded_values_are_raylibs_own():
    from support import _raylib_c as c

    c.LIB.GetRandomValue.restype = ctypes.c_int
    c.LIB.GetRandomValue.argtypes = [ctypes.c_int, ctypes.c_int]
    c.LIB.SetRandomSeed.argtypes = [ctypes.c_uint]
    wm.set_random_seed(2**32 - 1)
    drawn = [wm.get_random_value(-5, 1000) for _ in range(20)]
    c.LIB.SetRandomSeed(2**32 - 1)
    assert drawn == [c.LIB.GetRandomValue(-5, 1000) for _ in range(20)]
    assert len(set(drawn)) > 1 and all(-5 <= v <= 1000 for v in drawn)
    # Bounds in either order, as raylib takes them.
    assert all(-3 <= wm.get_random_value(4, -3) <= 4 for _ in range(50))


@pytest.mark.parametrize("count, low, high", [(10, 1, 10), (5, -100, 100), (1, 7, 7), (0, 0, 5), (8192, 0, 8191),
                                             (3, 9, -9)])
def test_random_sequence_is_raylibs_own(count, low, high):
    import support._raylib_c as c

    load = c.function("LoadRandomSequence", ctypes.POINTER(ctypes.c_int), ctypes.c_uint, ctypes.c_int, ctypes.c_int)
    unload = c.function("UnloadRandomSequence", None, ctypes.POINTER(ctypes.c_int))
    c.LIB.SetRandomSeed.argtypes = [ctypes.c_uint]
    wm.set_random_seed(1234)
    drawn = wm.load_random_sequence(count, low, high)
    c.LIB.SetRandomSeed(1234)
    expected = []
    if count:
        # raylib's sequence counts from min up whatever the order; pelkin orders the bounds.
        values = load(count, min(low, high), max(low, high))
        expected = values[:count]
        unload(values)
    assert drawn == expected and type(drawn) is list
    assert len(set(drawn)) == count and all(min(low, high) <= v <= max(low, high) for v in drawn)


@pytest.mark.parametrize("call, error", [
    (lambda: wm.load_random_sequence(11, 1, 10), "count must be at most the 10 values from min to max, not 11"),
    (lambda: wm.load_random_sequence(-1, 1, 10), "must not be negative"),
    (lambda: wm.load_random_sequence(8193, 0, 10**6), "must be at most 8192"),
    (lambda: wm.load_random_sequence(2, -2**31, 2**31 - 1), "less than 2\\*\\*31 - 1 apart"),
])
def test_random_sequences_raylib_cannot_draw_are_refused(call, error):
    with pytest.raises(ValueError, match=error):
        call()


@pytest.mark.parametrize("call, error", [
    (lambda: wm.get_random_value(-2**30, 2**30), ValueError),         # raylib's int span overflows
    (lambda: wm.get_random_value(2**31 - 1, -2**31), ValueError),
    (lambda: wm.get_random_value(0, 2**31), OverflowError),
    (lambda: wm.get_random_value(0, "9"), TypeError),
    (lambda: wm.set_random_seed(-1), ValueError),
    (lambda: wm.set_random_seed(2**32), ValueError),
])
def test_random_arguments_raylib_cannot_take_are_refused(call, error):
    with pytest.raises(error):
        call()


def test_widest_random_span_stays_within_its_bounds():
    low, high = -2**30, 2**30 - 2
    assert all(low <= wm.get_random_value(low, high) <= high for _ in range(200))


# Every GPU loader without a window gives its empty resource (valid False), as the
# specified Texture.load does; argument errors are still raised.

GPU_LOADERS_WITHOUT_A_WINDOW = [
    "rl.Texture.load(str(DATA / 'sun_48x48.png'))",
    "rl.Texture.load_from_image(rl.Image.gen_color(4, 4, rl.RED))",
    "rl.Texture.load_cubemap(rl.Image.gen_color(4, 24, rl.RED), 0)",
    "rl.RenderTexture.load(8, 8)",
    "rl.Font.load(DATA / 'pixel.ttf')",
    "rl.Font.load_ex(DATA / 'pixel.ttf', 10)",
    "rl.Font.load_from_memory('.ttf', (DATA / 'pixel.ttf').read_bytes(), 10)",
    "rl.Font.load_from_image(rl.Image.gen_color(4, 4, rl.RED), rl.RED, 32)",
    "rl.Font.default()",
    "rl.Shader.load(None, None)",
    "rl.Shader.load_from_memory(None, None)",
    "rl.Mesh.gen_cube(1, 1, 1)",
    "rl.Mesh.gen_sphere(1, 8, 8)",
    "rl.Mesh.from_arrays(__import__('array').array('f', [0.0] * 9))",
    "rl.Model.load(DATA / 'crate.glb')",
    "rl.Material.default()",
]


def test_gpu_loaders_without_a_window_give_empty_resources(run_python):
    run_python(f"""
        import pathlib
        import pelkin as rl
        DATA = pathlib.Path(rl.__file__).parent / "data"
        for code in {GPU_LOADERS_WITHOUT_A_WINDOW!r}:
            made = eval(code)
            assert made.valid is False, code
        assert rl.Material.load(DATA / "crate.glb") == []
        for code, error in [("rl.RenderTexture.load(0, 8)", ValueError), ("rl.Font.load_ex(DATA / 'pixel.ttf', 0)", ValueError),
                            ("rl.Texture.load_cubemap(rl.Image.gen_color(4, 5, rl.RED), 0)", ValueError)]:
            try:
                eval(code)
            except error:
                pass
            else:
                raise AssertionError(code)
    """)
