"""Shared test harness.

On import, before any test module loads pelkin, this gives the run a display
and a silent audio device that plays in real time, so window and audio tests
exercise the real code paths on a headless machine:

* no DISPLAY: a private Xvfb, which picks a free display number itself;
* audio: a private PulseAudio server with a null sink (pelkin._sound_server),
  used always, so the tests never make a sound even where the user runs a sound
  server. Without pulseaudio, ALSA's null device stands in; it drains samples
  far faster than real time, and the tests of timing skip (REAL_TIME_AUDIO).

Both live in os.environ, so subprocesses started by tests inherit them.
"""
import atexit
import ctypes
import ctypes.util
import os
import pathlib
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import textwrap
import time

import pytest

DATA_DIR = pathlib.Path(__file__).resolve().parent / "data"

_scratch = tempfile.mkdtemp(prefix="pelkin-tests-")
atexit.register(shutil.rmtree, _scratch, ignore_errors=True)


def _start_xvfb():
    log_path = os.path.join(_scratch, "xvfb.log")
    read_fd, write_fd = os.pipe()
    with open(log_path, "wb") as log:
        proc = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
            pass_fds=(write_fd,), stdin=subprocess.DEVNULL, stdout=log, stderr=log)
    os.close(write_fd)
    # Xvfb writes the display number once it accepts clients; EOF means it died.
    with os.fdopen(read_fd) as pipe:
        ready = select.select([pipe], [], [], 30)[0]
        number = pipe.readline().strip() if ready else ""
    if not number:
        _stop(proc)
        with open(log_path, errors="replace") as log:
            raise RuntimeError("Xvfb did not start:\n" + log.read())
    atexit.register(_stop, proc)
    return ":" + number


def _stop(proc):
    proc.terminate()
    try:
        proc.wait(timeout=10)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()


if not os.environ.get("DISPLAY"):
    os.environ["DISPLAY"] = _start_xvfb()

# alsa-lib reads $XDG_CONFIG_HOME/alsa/asoundrc after ~/.asoundrc, so this
# overrides the user's default without touching their home directory.
os.makedirs(os.path.join(_scratch, "alsa"))
with open(os.path.join(_scratch, "alsa", "asoundrc"), "w") as f:
    f.write("pcm.!default { type null }\n")
os.environ["XDG_CONFIG_HOME"] = _scratch
# miniaudio tries PulseAudio before ALSA: the private server when it starts, else a
# server that cannot exist, which makes it fall through to ALSA's null device even
# where the user runs a sound server.
from pelkin import _sound_server  # noqa: E402  (pure Python: loads no extension module)

_stop_sound_server = _sound_server.start(_scratch)
REAL_TIME_AUDIO = _stop_sound_server is not None
if REAL_TIME_AUDIO:
    atexit.register(_stop_sound_server)
else:
    os.environ["PULSE_SERVER"] = "unix:" + os.path.join(_scratch, "no-pulse")


real_time_audio = pytest.mark.skipif(not REAL_TIME_AUDIO, reason="needs pulseaudio: ALSA's null device "
                                     "plays far faster than real time")


def run_snippet(code, timeout=60, env=None):
    """Runs dedented `code` in a fresh interpreter with this run's environment.

    The child gets this process's sys.path too, so it imports the same pelkin.
    A crash shows as a negative returncode (the signal number), with the
    faulthandler's Python traceback in stderr. `env` adds to the environment.
    """
    env = dict(os.environ, PYTHONPATH=os.pathsep.join(p for p in sys.path if p),
               PYTHONFAULTHANDLER="1", **(env or {}))
    return subprocess.run([sys.executable, "-c", textwrap.dedent(code)], env=env,
                          stdin=subprocess.DEVNULL, capture_output=True, text=True,
                          timeout=timeout)


def assert_ok(result):
    """Fails with the child's output unless it exited with status 0."""
    if result.returncode != 0:
        how = f"exit status {result.returncode}"
        if result.returncode < 0:
            how = f"killed by signal {-result.returncode} ({signal.strsignal(-result.returncode)})"
        pytest.fail(f"snippet {how}\n--- stdout ---\n{result.stdout}\n--- stderr ---\n{result.stderr}",
                    pytrace=False)
    return result


@pytest.fixture
def run_python():
    """run_python(code, timeout=60, check=True, env=None) -> CompletedProcess.

    With check=True the test fails unless the snippet exits cleanly.
    """
    def run(code, timeout=60, check=True, env=None):
        result = run_snippet(code, timeout, env)
        return assert_ok(result) if check else result
    return run


@pytest.fixture(params=[
    "",
    "from pelkin.window.window import window; window.init(160, 120, 't'); window.close()",
    "from pelkin.window.window import window; window.init(160, 120, 't'); window.close(); "
    "window.init(160, 120, 't')",
], ids=["never-opened", "closed", "reopened"])
def window_prelude(request):
    """Code for a snippet's start that leaves the window never opened, closed, or closed and
    opened again: the states in which every device query must still answer."""
    return request.param


@pytest.fixture(scope="session")
def data_dir():
    return DATA_DIR


@pytest.fixture(scope="session")
def window():
    """The real raylib window, opened once for the session and closed at its end."""
    from pelkin.window.window import window as the_window

    the_window.init(320, 240, "pelkin tests")
    assert the_window.ready
    yield the_window
    the_window.close()


@pytest.fixture(scope="session")
def audio_device():
    """raylib's audio device (the private null sink here), opened for the session."""
    from pelkin.audio.audio import audio

    audio.init()
    assert audio.ready
    yield audio
    audio.close()


class FakeInput:
    """Real X input through the XTEST extension of the test display, each batch of events
    followed by one frame of the window (raylib polls input at the end of a frame)."""

    def __init__(self, window):
        x11_path, xtst_path = ctypes.util.find_library("X11"), ctypes.util.find_library("Xtst")
        if not (x11_path and xtst_path):
            pytest.skip("libX11/libXtst not installed")
        self.x11, self.xtst = x11, xtst = ctypes.CDLL(x11_path), ctypes.CDLL(xtst_path)
        display, ulong, c_int = ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int
        x11.XOpenDisplay.restype = display
        x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x11.XSync.argtypes = [display, c_int]
        x11.XCloseDisplay.argtypes = [display]
        for name in ("XDisplayWidth", "XDisplayHeight"):
            getattr(x11, name).argtypes = [display, c_int]
        x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
        x11.XStringToKeysym.restype = ulong
        x11.XKeysymToKeycode.argtypes = [display, ulong]
        x11.XKeysymToKeycode.restype = ctypes.c_ubyte
        x11.XDisplayKeycodes.argtypes = [display, ctypes.POINTER(c_int), ctypes.POINTER(c_int)]
        x11.XGetKeyboardMapping.argtypes = [display, ctypes.c_ubyte, c_int, ctypes.POINTER(c_int)]
        x11.XGetKeyboardMapping.restype = ctypes.POINTER(ulong)
        x11.XChangeKeyboardMapping.argtypes = [display, c_int, c_int, ctypes.POINTER(ulong), c_int]
        x11.XFree.argtypes = [ctypes.c_void_p]
        xtst.XTestFakeMotionEvent.argtypes = [display, c_int, c_int, c_int, ulong]
        xtst.XTestFakeButtonEvent.argtypes = [display, ctypes.c_uint, c_int, ulong]
        xtst.XTestFakeKeyEvent.argtypes = [display, ctypes.c_uint, c_int, ulong]
        self.display = x11.XOpenDisplay(None)
        if not self.display:
            pytest.skip("cannot open the X display")
        self.window = window
        # The window covers the screen's centre; raylib's answer there gives its origin.
        from pelkin.mouse.mouse import mouse
        cx = x11.XDisplayWidth(self.display, 0) // 2
        cy = x11.XDisplayHeight(self.display, 0) // 2
        self.origin = (0, 0)
        # A move to where the pointer already is sends X no motion, and raylib would keep
        # whatever position an earlier test left it (a played event, a warp): step off first.
        self.move(cx - 1, cy - 1)
        self.move(cx, cy)
        self.origin = (cx - mouse.x, cy - mouse.y)

    def frame(self):
        self.x11.XSync(self.display, 0)
        time.sleep(0.05)
        self.window.begin_drawing()
        self.window.end_drawing()

    def move(self, x, y, frame=True):
        self.xtst.XTestFakeMotionEvent(self.display, -1, self.origin[0] + x, self.origin[1] + y, 0)
        if frame:
            self.frame()

    def buttons(self, *events):
        for button, down in events:
            self.xtst.XTestFakeButtonEvent(self.display, button, down, 0)
        self.frame()

    def keycode(self, keysym_name):
        code = self.x11.XKeysymToKeycode(self.display, self.x11.XStringToKeysym(keysym_name.encode()))
        assert code, f"no key of the test display gives {keysym_name}"
        return code

    def keys(self, *events):
        """Presses (True) and releases (False) keys named by their X keysym ("a", "Return")."""
        for name, down in events:
            self.xtst.XTestFakeKeyEvent(self.display, self.keycode(name), down, 0)
        self.frame()

    def type_keysym(self, keysym):
        """Presses and releases a spare key that the keyboard map gives `keysym` for a moment,
        for characters that no key of the test display's layout types."""
        low, high, per = ctypes.c_int(), ctypes.c_int(), ctypes.c_int()
        self.x11.XDisplayKeycodes(self.display, ctypes.byref(low), ctypes.byref(high))
        table = self.x11.XGetKeyboardMapping(self.display, low.value, high.value - low.value + 1, ctypes.byref(per))
        try:
            spare = next(code for code in range(high.value, low.value - 1, -1)
                         if not any(table[(code - low.value) * per.value + i] for i in range(per.value)))
        finally:
            self.x11.XFree(table)
        self.x11.XChangeKeyboardMapping(self.display, spare, 1, (ctypes.c_ulong * 1)(keysym), 1)
        self.frame()  # the window's X connection takes in the new map
        self.xtst.XTestFakeKeyEvent(self.display, spare, True, 0)
        self.xtst.XTestFakeKeyEvent(self.display, spare, False, 0)
        self.frame()
        self.x11.XChangeKeyboardMapping(self.display, spare, 1, (ctypes.c_ulong * 1)(0), 1)
        self.x11.XSync(self.display, 0)

    def close(self):
        self.x11.XCloseDisplay(self.display)


@pytest.fixture
def fake_input(window):
    device = FakeInput(window)
    yield device
    device.close()


@pytest.fixture(scope="session")
def conformance(tmp_path_factory):
    """Renders a scene in C and in pelkin and compares the pixels (tests/support/conformance.py)."""
    from support.conformance import Conformance

    return Conformance(tmp_path_factory.mktemp("conformance"))


@pytest.fixture(scope="session")
def raymath(tmp_path_factory):
    """raymath's own functions, compiled from tests/support/raymath_reference.c (see support/raymath_reference.py)."""
    from support.raymath_reference import build

    return build(tmp_path_factory.mktemp("raymath"))
