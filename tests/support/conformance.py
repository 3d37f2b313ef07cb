"""Pixel conformance with raylib itself.

A scene is written twice: in C against raylib's own API and in Python against pelkin.
Each runs in a fresh process on this run's X server, against the same libraylib, draws
the same number of frames into a window of the same size and saves the framebuffer
with raylib's own PNG writer. Identical pixels give identical files; when they differ,
the report names the first differing pixel and how many differ.

This catches what a unit test of one call cannot: a swapped argument, an int passed
where raylib takes a float, a colour channel out of order, a default that differs.

    def test_rectangles(conformance):
        conformance.check(
            c_draw="ClearBackground(RAYWHITE); DrawRectangle(10, 20, 30, 40, RED);",
            py_draw="rl.clear_background(rl.RAYWHITE); rl.draw_rectangle(10, 20, 30, 40, rl.RED)",
        )

`c_setup`/`py_setup` run once after the window opens (load a texture, build a camera);
`c_draw`/`py_draw` run inside BeginDrawing/EndDrawing on every frame. The C code sees
`DATA` (tests/data, with a trailing slash) and `TMP` as string macros, and includes
raylib.h, raymath.h and rlgl.h; the Python code sees `DATA` and `TMP` as pathlib paths,
`rl` as the pelkin package and `frame` as the frame number.
"""
import functools
import hashlib
import os
import pathlib
import shutil
import subprocess
import sys
import textwrap

ROOT = pathlib.Path(__file__).resolve().parents[2]
DATA = ROOT / "tests" / "data"

C_TEMPLATE = r"""
#include <raylib.h>
#include <raymath.h>
#include <rlgl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int main(int argc, char **argv) {
    if (argc != 2) return 2;
    SetTraceLogLevel(LOG_WARNING);
    InitWindow(%(width)d, %(height)d, "conformance");
    if (!IsWindowReady()) return 3;
%(setup)s
    for (int frame = 0; frame < %(frames)d; frame++) {
        BeginDrawing();
%(draw)s
        EndDrawing();
    }
    Image shot = LoadImageFromScreen();
    int ok = ExportImage(shot, argv[1]);
    UnloadImage(shot);
%(teardown)s
    CloseWindow();
    return ok ? 0 : 4;
}
"""

PY_TEMPLATE = r"""
import pathlib, sys
import pelkin as rl
from pelkin.window.window import window
DATA = pathlib.Path(%(data)r)
TMP = pathlib.Path(%(tmp)r)
window.init(%(width)d, %(height)d, "conformance")
%(setup)s
for frame in range(%(frames)d):
    window.begin_drawing()
%(draw)s
    window.end_drawing()
window.screenshot(sys.argv[1])
%(teardown)s
window.close()
"""


@functools.cache
def raylib_build_flags():
    """Compiler and linker flags for the libraylib that pelkin itself loads."""
    probe = subprocess.run(
        [sys.executable, "-c",
         "import pelkin.window.window, pelkin.__main__ as m; print(m.loaded_raylib_files()[0])"],
        capture_output=True, text=True, check=True)
    library = pathlib.Path(probe.stdout.strip())
    include = ROOT / ".deps" / "raylib" / "include"
    if not (include / "raylib.h").exists():
        cflags = subprocess.run(["pkg-config", "--cflags", "raylib"], capture_output=True,
                                text=True, check=True).stdout.split()
    else:
        cflags = [f"-I{include}"]
    return cflags + [str(library), f"-Wl,-rpath,{library.parent}", "-lm"]


class Conformance:
    def __init__(self, workdir):
        self.workdir = pathlib.Path(workdir)
        self.workdir.mkdir(parents=True, exist_ok=True)

    def compile_c(self, source):
        digest = hashlib.sha256(source.encode()).hexdigest()[:16]
        binary = self.workdir / f"scene-{digest}"
        if not binary.exists():
            path = binary.with_suffix(".c")
            path.write_text(source)
            compiler = os.environ.get("CC") or shutil.which("cc") or "gcc"
            result = subprocess.run([compiler, "-O0", "-o", str(binary), str(path), *raylib_build_flags()],
                                    capture_output=True, text=True)
            if result.returncode != 0:
                raise AssertionError(f"the C scene does not compile:\n{result.stderr}\n{source}")
        return binary

    def run(self, command, out, what):
        result = subprocess.run(command + [str(out)], capture_output=True, text=True, timeout=120,
                                cwd=self.workdir, stdin=subprocess.DEVNULL)
        if result.returncode != 0 or not out.exists():
            raise AssertionError(f"the {what} scene failed with status {result.returncode}:\n"
                                 f"{result.stdout}\n{result.stderr}")

    def render(self, *, c_draw, py_draw, c_setup="", py_setup="", c_teardown="", py_teardown="",
               frames=1, width=320, height=240):
        """Renders both scenes; returns the paths of the C and Python screenshots."""
        fields = dict(width=width, height=height, frames=frames)
        c_source = C_TEMPLATE % dict(
            fields,
            setup=textwrap.indent(textwrap.dedent(c_setup), " " * 4),
            draw=textwrap.indent(textwrap.dedent(c_draw), " " * 8),
            teardown=textwrap.indent(textwrap.dedent(c_teardown), " " * 4))
        c_source = (f'#define DATA "{DATA}/"\n#define TMP "{self.workdir}/"\n') + c_source
        py_source = PY_TEMPLATE % dict(
            fields, data=str(DATA), tmp=str(self.workdir),
            setup=textwrap.dedent(py_setup),
            draw=textwrap.indent(textwrap.dedent(py_draw) or "pass", " " * 4),
            teardown=textwrap.dedent(py_teardown))
        digest = hashlib.sha256((c_source + py_source).encode()).hexdigest()[:16]
        c_out = self.workdir / f"c-{digest}.png"
        py_out = self.workdir / f"py-{digest}.png"
        py_path = self.workdir / f"scene-{digest}.py"
        py_path.write_text(py_source)
        self.run([str(self.compile_c(c_source))], c_out, "C")
        self.run([sys.executable, str(py_path)], py_out, "Python")
        return c_out, py_out

    def check(self, **scene):
        """Fails unless both scenes give the same pixels, and those are not one flat colour."""
        c_out, py_out = self.render(**scene)
        c_pixels, width = read_pixels(c_out)
        py_pixels, _ = read_pixels(py_out)
        if len(set(c_pixels)) < 2:
            raise AssertionError("the C scene drew nothing but one colour: it tests nothing")
        if c_pixels != py_pixels:
            differing = [i for i, (a, b) in enumerate(zip(c_pixels, py_pixels)) if a != b]
            first = differing[0] if differing else 0
            raise AssertionError(
                f"{len(differing)} pixels differ; first at ({first % width}, {first // width}): "
                f"C {c_pixels[first]}, pelkin {py_pixels[first]} "
                f"(screenshots: {c_out}, {py_out})")


def read_pixels(path):
    """The pixels of a PNG that raylib wrote, as a list of (r, g, b, a), and its width."""
    from pelkin.image.image import Image

    image = Image.load(str(path))
    if not image.valid:
        raise AssertionError(f"{path} is not an image raylib can read")
    width, height = image.width, image.height
    return [image.get_pixel(x, y) for y in range(height) for x in range(width)], width
