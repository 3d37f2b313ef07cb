"""pelkin's gallery: small programs, each one screen of raylib-style Python.

`python -m pelkin.examples` lists them, `python -m pelkin.examples NAME` runs one.

Every program runs its frames with `while running():`, which is `not window.should_close`
for a person at the keyboard. For a headless run (the test suite, a screenshot for the
docs) three environment variables drive it instead:

    PELKIN_EXAMPLE_FRAMES=N          stop after N frames (and seed `random` with 0, so a
                                     run repeats exactly)
    PELKIN_EXAMPLE_SCREENSHOT=PATH   save the screen as it was after the last frame
    PELKIN_EXAMPLE_INPUT=SCRIPT      synthetic X input, through the XTEST extension:
                                     "FRAME ACTION ARGS; ..." with the actions
                                     `move X Y` (window coordinates), `down B`/`up B`
                                     (mouse button B: 1 left, 2 middle, 3 right, 4/5 wheel),
                                     `key NAME`/`release NAME` (an X keysym name: "Left",
                                     "space", "a"), `tap NAME` (press now, release a frame on)

The events of frame F are sent as its loop test runs (frames count from 0): raylib reads
them at the end of that frame, so the program sees them in frame F + 1.
"""
from __future__ import annotations

import atexit
import ctypes
import ctypes.util
import os
import pathlib
import random

__all__ = ["ASSETS", "asset", "running"]

ASSETS = pathlib.Path(__file__).resolve().parent / "assets"
"""The gallery's own files (sounds), made by tools/make-sounds.py."""
DATA = pathlib.Path(__file__).resolve().parent.parent / "data"
"""The package's data files (font, models, sounds, image), made by the tools scripts."""


def asset(name: str) -> str:
    """The path of a file of the gallery's assets, or of the package's data files."""
    path = ASSETS / name
    return str(path if path.exists() else DATA / name)


class _Script:
    """Scripted X input for a headless run, sent frame by frame."""

    def __init__(self, text: str) -> None:
        self.steps: dict[int, list[tuple[str, list[str]]]] = {}
        for entry in filter(None, (part.strip() for part in text.split(";"))):
            frame, action, *args = entry.split()
            if action == "tap":
                self.steps.setdefault(int(frame), []).append(("key", args))
                self.steps.setdefault(int(frame) + 1, []).append(("release", args))
            else:
                self.steps.setdefault(int(frame), []).append((action, args))
        self.display: int | None = None
        # Keys and buttons pressed and not yet released: the X server keeps them down after
        # the program exits, so whatever the script leaves held is released at the end.
        self.held: set[tuple[str, int]] = set()

    def _open(self) -> None:
        x11_path, xtst_path = ctypes.util.find_library("X11"), ctypes.util.find_library("Xtst")
        if not (x11_path and xtst_path):
            raise RuntimeError("scripted input needs libX11 and libXtst")
        self.x11, self.xtst = x11, xtst = ctypes.CDLL(x11_path), ctypes.CDLL(xtst_path)
        display, ulong, c_int = ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int
        x11.XOpenDisplay.restype = display
        x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x11.XSync.argtypes = [display, c_int]
        x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
        x11.XStringToKeysym.restype = ulong
        x11.XKeysymToKeycode.argtypes = [display, ulong]
        x11.XKeysymToKeycode.restype = ctypes.c_ubyte
        xtst.XTestFakeMotionEvent.argtypes = [display, c_int, c_int, c_int, ulong]
        xtst.XTestFakeButtonEvent.argtypes = [display, ctypes.c_uint, c_int, ulong]
        xtst.XTestFakeKeyEvent.argtypes = [display, ctypes.c_uint, c_int, ulong]
        self.display = x11.XOpenDisplay(None)
        if not self.display:
            raise RuntimeError("scripted input cannot open the X display")
        atexit.register(self.release_all)

    def _keycode(self, name: str) -> int:
        code: int = self.x11.XKeysymToKeycode(self.display, self.x11.XStringToKeysym(name.encode()))
        if not code:
            raise ValueError(f"no key of the display gives {name!r}")
        return code

    def send(self, frame: int) -> None:
        steps = self.steps.get(frame)
        if not steps:
            return
        if self.display is None:
            self._open()
        from pelkin.window.window import window

        for action, args in steps:
            if action == "move":
                origin = window.position
                self.xtst.XTestFakeMotionEvent(self.display, -1, int(origin.x) + int(args[0]),
                                               int(origin.y) + int(args[1]), 0)
            elif action in ("down", "up"):
                self._press("button", int(args[0]), action == "down")
            elif action in ("key", "release"):
                self._press("key", self._keycode(args[0]), action == "key")
            else:
                raise ValueError(f"unknown scripted input action {action!r}")
        # Delivered to the window's connection before raylib polls at the end of the frame.
        self.x11.XSync(self.display, 0)

    def _press(self, kind: str, code: int, down: bool) -> None:
        fake = self.xtst.XTestFakeButtonEvent if kind == "button" else self.xtst.XTestFakeKeyEvent
        fake(self.display, code, down, 0)
        if down:
            self.held.add((kind, code))
        else:
            self.held.discard((kind, code))

    def release_all(self) -> None:
        if self.display is None:
            return
        for kind, code in sorted(self.held):
            self._press(kind, code, False)
        self.x11.XSync(self.display, 0)


class _Run:
    def __init__(self) -> None:
        frames = os.environ.get("PELKIN_EXAMPLE_FRAMES")
        self.limit = int(frames) if frames else None
        self.screenshot = os.environ.get("PELKIN_EXAMPLE_SCREENSHOT") or None
        script = os.environ.get("PELKIN_EXAMPLE_INPUT", "")
        self.script = _Script(script) if script else None
        self.frame = 0

    def running(self) -> bool:
        from pelkin.window.window import window

        if self.limit is not None and self.frame >= self.limit:
            if self.screenshot:
                window.screenshot(self.screenshot)
            if self.script is not None:
                self.script.release_all()
            return False
        if window.should_close:
            return False
        if self.script is not None:
            self.script.send(self.frame)
        self.frame += 1
        return True


_run: _Run | None = None

# Before any program draws its first random number, so that a headless run repeats exactly.
if os.environ.get("PELKIN_EXAMPLE_FRAMES"):
    random.seed(0)


def running() -> bool:
    """True while the program should draw another frame: the window is open and, in a
    headless run, the frames asked for are not all drawn yet."""
    global _run
    if _run is None:
        _run = _Run()
    return _run.running()
