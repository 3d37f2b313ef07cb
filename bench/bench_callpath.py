"""The call path: what a call costs on top of raylib's own C call, the package namespace's
attribute lookup, and the value constructors.

Three tables from one run:
- calls: each row through pelkin, through raylib in C (a program written and compiled here
  against the libraylib pelkin loads) and through the CFFI binding of raylib; pelkin / C and
  pelkin / CFFI. Targets: a drawing call at most DRAW_RATIO x C, written either way
  (`rl.draw_rectangle(...)` or a local alias); any other call at most C + QUERY_NS.
- the namespace: `rl.name` after its first use against `math.pi`, at most LOOKUP_RATIO x.
- constructors: each value type against Vector3's and PyGLM's nearest type; Vector2,
  Rectangle and Color at most CTOR_RATIO x Vector3's.
Every library runs in a process of its own (each carries its own raylib); within a process
the rows are interleaved repeat by repeat and the best repeat counts. Each repeat of a call
runs inside a frame of its own (begun, then ended untimed), in C as in Python, so the
drawing calls fill and flush raylib's batch alike and the frame's commands never pile up.
"""
import json
import os
import sys
import timeit

import harness

REPEATS = 9
CALLS = 20_000  # per repeat, in one frame
DRAW_RATIO = 1.25
QUERY_NS = 50.0
LOOKUP_RATIO = 1.10
CTOR_RATIO = 1.10
SPRITE = str(harness.ROOT / "tests" / "data" / "red_blue_16x8.png")

# label, kind ("draw" or "query"), then per library (setup, statement) and the C call.
PELKIN_SETUP = ("import pelkin as rl; tex = rl.Texture.load(SPRITE); c = rl.RED; "
                "src = rl.Rectangle(0, 0, 16, 8); dst = rl.Rectangle(10, 10, 32, 16); o = rl.Vector2(0, 0)")
CFFI_SETUP = ("import raylib as r; from raylib import ffi; tex = r.LoadTexture(SPRITE.encode()); c = r.RED; "
              "src = ffi.new('Rectangle *', (0, 0, 16, 8))[0]; dst = ffi.new('Rectangle *', (10, 10, 32, 16))[0]; "
              "o = ffi.new('Vector2 *', (0, 0))[0]")
ROWS = [
    ("draw_pixel", "draw", "f = rl.draw_pixel", "f(0, 0, c)", "f = r.DrawPixel", "f(0, 0, c)",
     "DrawPixel(0, 0, RED)"),
    ("draw_rectangle", "draw", "f = rl.draw_rectangle", "f(1, 2, 8, 4, c)", "f = r.DrawRectangle",
     "f(1, 2, 8, 4, c)", "DrawRectangle(1, 2, 8, 4, RED)"),
    ("draw_rectangle via rl.", "draw", "", "rl.draw_rectangle(1, 2, 8, 4, c)", "", "r.DrawRectangle(1, 2, 8, 4, c)",
     "DrawRectangle(1, 2, 8, 4, RED)"),
    ("draw_rectangle (tuple)", "draw", "f = rl.draw_rectangle", "f(1, 2, 8, 4, (230, 41, 55, 255))",
     "f = r.DrawRectangle", "f(1, 2, 8, 4, (230, 41, 55, 255))", "DrawRectangle(1, 2, 8, 4, RED)"),
    ("draw_texture", "draw", "f = rl.draw_texture", "f(tex, 3, 4, c)", "f = r.DrawTexture", "f(tex, 3, 4, c)",
     "DrawTexture(tex, 3, 4, RED)"),
    ("draw_texture_pro", "draw", "f = rl.draw_texture_pro", "f(tex, src, dst, o, 0.0, c)", "f = r.DrawTexturePro",
     "f(tex, src, dst, o, 0.0, c)",
     "DrawTexturePro(tex, (Rectangle){0, 0, 16, 8}, (Rectangle){10, 10, 32, 16}, (Vector2){0, 0}, 0.0f, RED)"),
    ("draw_texture_pro (tuples)", "draw", "f = rl.draw_texture_pro",
     "f(tex, (0.0, 0.0, 16.0, 8.0), (10.0, 10.0, 32.0, 16.0), (0.0, 0.0), 0.0, c)", "f = r.DrawTexturePro",
     "f(tex, (0.0, 0.0, 16.0, 8.0), (10.0, 10.0, 32.0, 16.0), (0.0, 0.0), 0.0, c)",
     "DrawTexturePro(tex, (Rectangle){0, 0, 16, 8}, (Rectangle){10, 10, 32, 16}, (Vector2){0, 0}, 0.0f, RED)"),
    ("measure_text", "query", "f = rl.measure_text", "f('Hello', 20)", "f = r.MeasureText", "f(b'Hello', 20)",
     "MeasureText(\"Hello\", 20)"),
    ("get_frame_time", "query", "f = rl.get_frame_time", "f()", "f = r.GetFrameTime", "f()", "GetFrameTime()"),
    ("keyboard.down", "query", "kb = rl.keyboard; k = rl.Key.Space", "kb.down(k)", "f = r.IsKeyDown; k = r.KEY_SPACE",
     "f(k)", "IsKeyDown(KEY_SPACE)"),
    ("mouse.x", "query", "m = rl.mouse", "m.x", "f = r.GetMouseX", "f()", "GetMouseX()"),
    ("mouse.position", "query", "m = rl.mouse", "m.position", "f = r.GetMousePosition", "f()",
     "GetMousePosition()"),
    ("fade", "query", "f = rl.fade", "f(c, 0.5)", "f = r.Fade", "f(c, 0.5)", "Fade(RED, 0.5f)"),
    ("check_collision_recs", "query", "f = rl.check_collision_recs", "f(src, dst)", "f = r.CheckCollisionRecs",
     "f(src, dst)", "CheckCollisionRecs((Rectangle){0, 0, 16, 8}, (Rectangle){10, 10, 32, 16})"),
]

LOOKUPS = [
    ("math.pi", "import math", "math.pi"),
    ("rl.draw_rectangle", "import pelkin as rl; rl.draw_rectangle", "rl.draw_rectangle"),
    ("rl.RED", "import pelkin as rl; rl.RED", "rl.RED"),
    ("rl.mouse", "import pelkin as rl; rl.mouse", "rl.mouse"),
]

# label, pelkin statement, PyGLM statement (or None)
CTORS = [
    ("Vector3(x, y, z)", "Vector3(1.0, 2.0, 3.0)", "glm.vec3(1.0, 2.0, 3.0)"),
    ("Vector2(x, y)", "Vector2(1.0, 2.0)", "glm.vec2(1.0, 2.0)"),
    ("Vector4(x, y, z, w)", "Vector4(1.0, 2.0, 3.0, 4.0)", "glm.vec4(1.0, 2.0, 3.0, 4.0)"),
    ("Rectangle(x, y, w, h)", "Rectangle(0.0, 0.0, 10.0, 10.0)", "glm.vec4(0.0, 0.0, 10.0, 10.0)"),
    ("Color(r, g, b, a)", "Color(1, 2, 3, 4)", "glm.u8vec4(1, 2, 3, 4)"),
    ("Camera2D(o, t, r, z)", "Camera2D(v2, v2, 0.0, 1.0)", None),
    ("Camera3D(p, t, u, fovy)", "Camera3D(v3, v3, v3, 45.0)", None),
    ("Ray(p, d)", "Ray(v3, v3)", None),
    ("BoundingBox(lo, hi)", "BoundingBox(v3, v3)", None),
]
# What a call costs before it reaches raylib: an empty function, and one behind the graphics gate.
FLOOR = [("empty call", "from pelkin.window.window import _nothing as f", "f()"),
         ("empty call, gated", "from pelkin.window.window import _gated_nothing as f", "f()")]
CTOR_SETUP = ("from pelkin import Vector2, Vector3, Vector4, Rectangle, Color, Camera2D, Camera3D, Ray, BoundingBox; "
              "v2 = Vector2(1.0, 2.0); v3 = Vector3(1.0, 2.0, 3.0)")
CTOR_BOUND = ("Vector2(x, y)", "Rectangle(x, y, w, h)", "Color(r, g, b, a)")

C_SOURCE = r"""
#include <raylib.h>
#include <stdio.h>
#include <time.h>
#define KEEP(x) do { __typeof__(x) kept_ = (x); __asm__ volatile("" : : "r"(&kept_) : "memory"); } while (0)
static double now(void) { struct timespec t; clock_gettime(CLOCK_MONOTONIC, &t); return t.tv_sec + t.tv_nsec * 1e-9; }
int main(void) {
    SetTraceLogLevel(LOG_WARNING);
    InitWindow(64, 48, "bench");
    SetTargetFPS(0);
    Texture2D tex = LoadTexture("%(sprite)s");
    double best;
%(rows)s
    return 0;
}
"""
C_ROW = r"""
    best = 1e30;
    for (int r = 0; r < %(repeats)d; ++r) {
        BeginDrawing();
        double t0 = now();
        for (long i = 0; i < %(calls)d; ++i) %(call)s;
        double t = (now() - t0) / %(calls)d * 1e9;
        EndDrawing();
        if (t < best) best = t;
    }
    printf("%%d %%.2f\n", %(index)d, best);
"""


def timed(rows, namespace, begin=None, end=None):
    """{label: best ns} of (label, setup, statement) rows, interleaved, CALLS per repeat,
    each repeat between begin() and end() when given; a row that fails to set up gives its
    exception's name."""
    timers, labels, results = [], [], {}
    for label, setup, stmt in rows:
        try:
            t = timeit.Timer(stmt, setup, globals=dict(namespace))
            t.timeit(1)
        except Exception as error:
            results[label] = type(error).__name__
            continue
        timers.append(t)
        labels.append(label)
    best = [float("inf")] * len(timers)
    for _ in range(REPEATS):
        for i, t in enumerate(timers):
            if begin is not None:
                begin()
            best[i] = min(best[i], t.timeit(CALLS) / CALLS * 1e9)
            if end is not None:
                end()
    results.update(zip(labels, best))
    return results


def worker(library):
    begin = end = None
    if library == "pelkin":
        from pelkin.window.window import begin_drawing, end_drawing, window
        window.init(64, 48, "bench")
        window.target_fps = 0
        begin, end = begin_drawing, end_drawing
        rows = [(label, PELKIN_SETUP + "; " + setup, stmt) for label, _, setup, stmt, *_ in ROWS]
        rows += LOOKUPS + FLOOR
        rows += [(label, CTOR_SETUP, stmt) for label, stmt, _ in CTORS]
    elif library == "cffi":
        import raylib
        raylib.SetTraceLogLevel(raylib.LOG_WARNING)
        raylib.InitWindow(64, 48, b"bench")
        raylib.SetTargetFPS(0)
        begin, end = raylib.BeginDrawing, raylib.EndDrawing
        rows = [(label, CFFI_SETUP + "; " + setup, stmt) for label, _, _, _, setup, stmt, _ in ROWS]
    else:  # PyGLM, without raylib
        rows = [(label, "import glm", stmt) for label, _, stmt in CTORS if stmt]
    return timed(rows, {"SPRITE": SPRITE}, begin, end)


def c_times():
    """{label: ns} of each row's C call, or {} without a compiler."""
    body = ""
    for i, (label, kind, *_, call) in enumerate(ROWS):
        body += C_ROW % {"repeats": REPEATS, "calls": CALLS, "index": i,
                         "call": call if kind == "draw" else f"KEEP({call})"}
    try:
        run = harness.run_c(C_SOURCE % {"sprite": SPRITE, "rows": body})
    except harness.CPeerError as error:
        print(f"C benchmark did not build:\n{error}")
        return {}
    run.check_returncode()
    return {ROWS[int(i)][0]: float(ns) for i, ns in (line.split() for line in run.stdout.splitlines())}


def num(value, width=9, digits=1):
    return f"{value:{width}.{digits}f}" if isinstance(value, float) else f"{'-':>{width}}"


def main():
    if not os.environ.get("DISPLAY"):
        print("no display: the calls need a window, skipped")
        return
    c = c_times()
    results = {name: harness.run_worker(__file__, name) for name in ("pelkin", "cffi", "glm")}
    p, cffi, glm = results["pelkin"], results["cffi"], results["glm"]
    missed = []
    print(f"Python {sys.version.split()[0]}; ns per call, best of {REPEATS} repeats\n")
    print(f"{'call':28}{'C':>9}{'pelkin':>9}{'CFFI':>9}{'-C ns':>9}{'/C':>7}{'/CFFI':>7}  target")
    for label, kind, *_ in ROWS:
        mine, theirs, base = p.get(label), cffi.get(label), c.get(label)
        ok = None
        if isinstance(mine, float) and isinstance(base, float):
            ok = mine <= DRAW_RATIO * base if kind == "draw" else mine - base <= QUERY_NS
        if ok is False:
            missed.append(label)
        target = f"<= {DRAW_RATIO} x C" if kind == "draw" else f"<= C + {QUERY_NS:.0f}"
        print(f"{label:28}{num(base)}{num(mine)}{num(theirs)}"
              f"{num(mine - base if isinstance(mine, float) and isinstance(base, float) else None)}"
              f"{num(mine / base if isinstance(mine, float) and isinstance(base, float) else None, 7, 2)}"
              f"{num(mine / theirs if isinstance(mine, float) and isinstance(theirs, float) else None, 7, 2)}"
              f"  {target} {'' if ok is None else 'met' if ok else 'MISSED'}")
    empty, gated = p.get(FLOOR[0][0]), p.get(FLOOR[1][0])
    if isinstance(empty, float) and isinstance(gated, float):
        print(f"\nan empty pelkin call: {empty:.1f} ns; behind the graphics gate: {gated:.1f} ns ({gated - empty:+.1f} ns)")
    pi = p.get("math.pi")
    print(f"\n{'lookup':28}{'ns':>9}{'/math.pi':>9}  target <= {LOOKUP_RATIO} x math.pi")
    for label, *_ in LOOKUPS:
        value = p.get(label)
        ratio = value / pi if isinstance(value, float) and isinstance(pi, float) else None
        verdict = "" if ratio is None or label == "math.pi" else "met" if ratio <= LOOKUP_RATIO else "MISSED"
        if verdict == "MISSED":
            missed.append(label)
        print(f"{label:28}{num(value)}{num(ratio, 9, 2)}  {verdict}")
    v3 = p.get(CTORS[0][0])
    print(f"\n{'constructor':28}{'pelkin':>9}{'PyGLM':>9}{'/Vector3':>9}{'/PyGLM':>9}  "
          f"target for {', '.join(CTOR_BOUND)}: <= {CTOR_RATIO} x Vector3")
    for label, _, _ in CTORS:
        mine, theirs = p.get(label), glm.get(label)
        ratio = mine / v3 if isinstance(mine, float) and isinstance(v3, float) else None
        verdict = ""
        if label in CTOR_BOUND and ratio is not None:
            verdict = "met" if ratio <= CTOR_RATIO else "MISSED"
            if ratio > CTOR_RATIO:
                missed.append(label)
        print(f"{label:28}{num(mine)}{num(theirs)}{num(ratio, 9, 2)}"
              f"{num(mine / theirs if isinstance(mine, float) and isinstance(theirs, float) else None, 9, 2)}  {verdict}")
    for name, result in results.items():
        for label, value in result.items():
            if not isinstance(value, float):
                print(f"{name}: {label}: {value}")
    if missed:
        print("\ntargets missed: " + ", ".join(missed))


if __name__ == "__main__":
    harness.main_or_worker(main, {"pelkin": lambda: worker("pelkin"), "cffi": lambda: worker("cffi"),
                                  "glm": lambda: worker("glm")})
