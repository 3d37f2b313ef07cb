"""Shapes: many rectangles and circles per frame, through pelkin, through raylib's own C
call on the same libraylib, through the CFFI binding of raylib and through pygame-ce's
`pygame.draw`.

Each frame draws SHAPES rectangles and SHAPES circles at scattered positions in scattered
colours. Per call: the drawing loop's time inside the frame divided by its calls, for each
function on its own; whole frame: begin, every call of the frame, end (presenting it
included). Every library runs in a process of its own and the best of FRAMES frames counts.

Target: every pelkin drawing call within 2x of C's per-call cost.
"""
import json
import os
import pathlib
import random
import shutil
import subprocess
import sys
import tempfile
import time

SHAPES = 2000
FRAMES = 40
WIDTH, HEIGHT = 640, 480
C_TARGET = 2.0

rng = random.Random(7)
POSITIONS = [(rng.randrange(WIDTH), rng.randrange(HEIGHT)) for _ in range(SHAPES)]
COLORS = [(rng.randrange(256), rng.randrange(256), rng.randrange(256), 255) for _ in range(SHAPES)]
ROWS = ["draw_rectangle", "draw_rectangle_rec", "draw_circle", "draw_circle_v"]


def best_of(frames, begin, loops, end):
    """{row: ns per call} for each loop, and the whole frame in ms."""
    best = {label: float("inf") for label in loops}
    best["frame"] = float("inf")
    for _ in range(frames):
        f0 = time.perf_counter()
        begin()
        for label, loop in loops.items():
            t0 = time.perf_counter()
            loop()
            best[label] = min(best[label], (time.perf_counter() - t0) / SHAPES * 1e9)
        end()
        best["frame"] = min(best["frame"], (time.perf_counter() - f0) * 1e3)
    return best


def pelkin_worker():
    import pelkin as rl
    from pelkin.window.window import window
    window.init(WIDTH, HEIGHT, "bench")
    window.target_fps = 0
    draw_rectangle, draw_rectangle_rec = rl.draw_rectangle, rl.draw_rectangle_rec
    draw_circle, draw_circle_v = rl.draw_circle, rl.draw_circle_v
    colors = [rl.Color(*c) for c in COLORS]
    items = list(zip(POSITIONS, colors))
    recs = [(rl.Rectangle(x, y, 8, 6), c) for (x, y), c in items]
    vectors = [(rl.Vector2(x, y), c) for (x, y), c in items]

    def rectangles():
        for (x, y), c in items:
            draw_rectangle(x, y, 8, 6, c)

    def rectangle_recs():
        for r, c in recs:
            draw_rectangle_rec(r, c)

    def circles():
        for (x, y), c in items:
            draw_circle(x, y, 4.0, c)

    def circles_v():
        for v, c in vectors:
            draw_circle_v(v, 4.0, c)

    def loop_alone():
        for (x, y), c in items:
            pass

    def begin():
        window.begin_drawing()
        window.clear((245, 245, 245, 255))

    loops = dict(zip(ROWS, (rectangles, rectangle_recs, circles, circles_v)), loop=loop_alone)
    result = best_of(FRAMES, begin, loops, window.end_drawing)
    window.close()
    return result


def raylib_worker():
    import raylib as r
    r.SetTraceLogLevel(r.LOG_WARNING)
    r.InitWindow(WIDTH, HEIGHT, b"bench")
    r.SetTargetFPS(0)
    ffi = r.ffi
    colors = [ffi.new("Color *", c)[0] for c in COLORS]
    items = list(zip(POSITIONS, colors))
    recs = [(ffi.new("Rectangle *", (x, y, 8, 6))[0], c) for (x, y), c in items]
    vectors = [(ffi.new("Vector2 *", (x, y))[0], c) for (x, y), c in items]
    DrawRectangle, DrawRectangleRec, DrawCircle, DrawCircleV = (
        r.DrawRectangle, r.DrawRectangleRec, r.DrawCircle, r.DrawCircleV)
    background = ffi.new("Color *", (245, 245, 245, 255))[0]

    def rectangles():
        for (x, y), c in items:
            DrawRectangle(x, y, 8, 6, c)

    def rectangle_recs():
        for rec, c in recs:
            DrawRectangleRec(rec, c)

    def circles():
        for (x, y), c in items:
            DrawCircle(x, y, 4.0, c)

    def circles_v():
        for v, c in vectors:
            DrawCircleV(v, 4.0, c)

    def begin():
        r.BeginDrawing()
        r.ClearBackground(background)

    result = best_of(FRAMES, begin, dict(zip(ROWS, (rectangles, rectangle_recs, circles, circles_v))), r.EndDrawing)
    r.CloseWindow()
    return result


def pygame_worker():
    os.environ.setdefault("PYGAME_HIDE_SUPPORT_PROMPT", "1")
    import pygame
    if not getattr(pygame, "IS_CE", False):
        raise RuntimeError(f"pygame {pygame.version.ver} is not pygame-ce")
    pygame.display.init()
    screen = pygame.display.set_mode((WIDTH, HEIGHT))
    rect, circle = pygame.draw.rect, pygame.draw.circle
    colors = [pygame.Color(*c) for c in COLORS]
    items = list(zip(POSITIONS, colors))
    recs = [(pygame.Rect(x, y, 8, 6), c) for (x, y), c in items]
    vectors = [(pygame.Vector2(x, y), c) for (x, y), c in items]

    def rectangles():
        for (x, y), c in items:
            rect(screen, c, (x, y, 8, 6))

    def rectangle_recs():
        for r, c in recs:
            rect(screen, c, r)

    def circles():
        for (x, y), c in items:
            circle(screen, c, (x, y), 4.0)

    def circles_v():
        for v, c in vectors:
            circle(screen, c, v, 4.0)

    result = best_of(FRAMES, lambda: screen.fill((245, 245, 245)),
                     dict(zip(ROWS, (rectangles, rectangle_recs, circles, circles_v))), pygame.display.flip)
    pygame.quit()
    return result


C_SOURCE = r"""
#include <raylib.h>
#include <stdio.h>
#include <time.h>
#define SHAPES %(shapes)d
static double now(void) { struct timespec t; clock_gettime(CLOCK_MONOTONIC, &t); return t.tv_sec + t.tv_nsec * 1e-9; }
static const int xy[SHAPES][2] = {%(positions)s};
static const Color colors[SHAPES] = {%(colors)s};
int main(void) {
    SetTraceLogLevel(LOG_WARNING);
    InitWindow(%(width)d, %(height)d, "bench");
    SetTargetFPS(0);
    Rectangle recs[SHAPES]; Vector2 vectors[SHAPES];
    for (int i = 0; i < SHAPES; i++) {
        recs[i] = (Rectangle){(float)xy[i][0], (float)xy[i][1], 8, 6};
        vectors[i] = (Vector2){(float)xy[i][0], (float)xy[i][1]};
    }
    double best[5] = {1e30, 1e30, 1e30, 1e30, 1e30}, t0, f0;
    for (int frame = 0; frame < %(frames)d; frame++) {
        f0 = now();
        BeginDrawing();
        ClearBackground((Color){245, 245, 245, 255});
#define TIME(k, call) t0 = now(); for (int i = 0; i < SHAPES; i++) call; \
        if ((now() - t0) / SHAPES * 1e9 < best[k]) best[k] = (now() - t0) / SHAPES * 1e9;
        TIME(0, DrawRectangle(xy[i][0], xy[i][1], 8, 6, colors[i]))
        TIME(1, DrawRectangleRec(recs[i], colors[i]))
        TIME(2, DrawCircle(xy[i][0], xy[i][1], 4.0f, colors[i]))
        TIME(3, DrawCircleV(vectors[i], 4.0f, colors[i]))
        EndDrawing();
        if ((now() - f0) * 1e3 < best[4]) best[4] = (now() - f0) * 1e3;
    }
    CloseWindow();
    printf("{\"draw_rectangle\": %%f, \"draw_rectangle_rec\": %%f, \"draw_circle\": %%f, \"draw_circle_v\": %%f, "
           "\"frame\": %%f}\n", best[0], best[1], best[2], best[3], best[4]);
    return 0;
}
"""


def c_worker():
    import pelkin
    compiler = shutil.which(os.environ.get("CC", "cc")) or shutil.which("gcc")
    lib_dir = pathlib.Path(pelkin.__file__).resolve().parent / "_lib"
    root = pathlib.Path(__file__).resolve().parents[1]
    include = root / ".deps" / "raylib" / "include"
    if not (lib_dir / "libraylib.so.600").exists():
        lib_dir = root / ".deps" / "raylib" / "lib"
    if compiler is None or not include.exists():
        raise RuntimeError("no C compiler or raylib header")
    source = C_SOURCE % dict(
        shapes=SHAPES, frames=FRAMES, width=WIDTH, height=HEIGHT,
        positions=", ".join(f"{{{x}, {y}}}" for x, y in POSITIONS),
        colors=", ".join(f"{{{r}, {g}, {b}, {a}}}" for r, g, b, a in COLORS))
    with tempfile.TemporaryDirectory() as tmp:
        path, program = pathlib.Path(tmp, "shapes.c"), pathlib.Path(tmp, "shapes")
        path.write_text(source)
        subprocess.run([compiler, "-O2", str(path), "-o", str(program), f"-I{include}", f"-L{lib_dir}",
                        "-l:libraylib.so.600", f"-Wl,-rpath,{lib_dir}", "-lm"], check=True, capture_output=True)
        out = subprocess.run([str(program)], capture_output=True, text=True, check=True).stdout
    return json.loads(out.strip().splitlines()[-1])


WORKERS = {"C": c_worker, "pelkin": pelkin_worker, "raylib (CFFI)": raylib_worker, "pygame-ce": pygame_worker}


def pygame_ce_python():
    """pygame-ce's interpreter: this one if its pygame is pygame-ce, else the environment
    `make bench` makes for it (pygame and pygame-ce cannot share one)."""
    os.environ.setdefault("PYGAME_HIDE_SUPPORT_PROMPT", "1")
    try:
        import pygame
        if getattr(pygame, "IS_CE", False):
            return sys.executable
    except ImportError:
        pass
    own = pathlib.Path(__file__).resolve().parents[1] / ".venv-pygame-ce" / "bin" / "python"
    return str(own) if own.exists() else sys.executable


def run_worker(name):
    python = pygame_ce_python() if name == "pygame-ce" else sys.executable
    result = subprocess.run([python, __file__, "--worker", name], capture_output=True, text=True,
                            stdin=subprocess.DEVNULL)
    lines = result.stdout.strip().splitlines()
    if result.returncode != 0 or not lines:
        return {"error": (result.stderr.strip().splitlines() or ["failed"])[-1]}
    return json.loads(lines[-1])


def cell(value, unit_width=9):
    return f"{value:{unit_width}.1f}" if isinstance(value, float) else f"{'-':>{unit_width}}"


def main():
    if not os.environ.get("DISPLAY"):
        print("shapes: no display, skipped")
        return
    results = {name: run_worker(name) for name in WORKERS}
    print(f"{SHAPES} calls of each function per frame, {WIDTH}x{HEIGHT}, best of {FRAMES} frames; "
          f"ns per call, frame in ms")
    print(f"{'call':22}" + "".join(f"{name:>15}" for name in WORKERS) + f"{'pelkin/C':>10}  target")
    missed = []
    for label in ROWS + ["frame"]:
        values = [results[name].get(label) for name in WORKERS]
        c, p = results["C"].get(label), results["pelkin"].get(label)
        ratio = p / c if isinstance(p, float) and isinstance(c, float) and c > 0 else None
        verdict = ""
        if label != "frame" and ratio is not None:
            verdict = "met" if ratio <= C_TARGET else "MISSED"
            if ratio > C_TARGET:
                missed.append(label)
        print(f"{label:22}" + "".join(cell(v, 15) for v in values) +
              (f"{ratio:10.2f}" if ratio is not None else f"{'-':>10}") + f"  {verdict}")
    loop = results["pelkin"].get("loop")
    if isinstance(loop, float):
        print(f"\nthe Python loop alone (`for (x, y), c in items: pass`): {loop:.1f} ns per iteration; "
              "pelkin's calls without it:")
        for label in ROWS:
            c, p = results["C"].get(label), results["pelkin"].get(label)
            if isinstance(c, float) and isinstance(p, float):
                print(f"  {label:22} {p - loop:9.1f} ns, {(p - loop) / c:.2f} x C")
    for name in WORKERS:
        if "error" in results[name]:
            print(f"{name}: {results[name]['error']}")
    if missed:
        print(f"\ntarget missed (pelkin within {C_TARGET}x of C per call): " + ", ".join(missed))


if __name__ == "__main__":
    if sys.argv[1:2] == ["--worker"]:
        print(json.dumps(WORKERS[sys.argv[2]]()))
    else:
        main()
