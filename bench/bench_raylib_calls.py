"""raylib calls through pelkin, against raylib's own C call and the CFFI binding of raylib.

Each row is one raylib function called the way a program calls it. The C column comes
from a small C program that this script writes and compiles with the system compiler
against the same libraylib that pelkin loads; the CFFI columns come from the `raylib`
package (its CamelCase functions, and its snake_case `pyray` module). Every library is
timed in a process of its own (each carries its own raylib); within a process the rows
are interleaved repeat by repeat and the best repeat counts.

Targets: pelkin within 10% of the CFFI binding's functions, and at most 100 ns above C
(within 2x of C for a row that issues a GPU draw call of its own: model.draw,
vertex_array.draw).
The gate row shows what the graphics gate adds to a call that does nothing else.

Rows whose pelkin spelling is not built yet are listed as such; add a row to ROWS when
a function lands (keyboard, colours, collisions and drawing have theirs already).
"""
import json
import os
import sys
import timeit

import harness

REPEATS = 9
C_CALLS = 2_000_000
CFFI_MARGIN = 1.10
C_MARGIN_NS = 100.0

# label, then per library (setup, statement); the C entry is an expression of the call.
# "window": the row needs an open window and a frame begun; "void": the C call returns nothing.
ROWS = [
    {"label": "mouse.x", "pelkin": ("from pelkin.mouse.mouse import mouse", "mouse.x"),
     "raylib": ("from raylib import GetMouseX", "GetMouseX()"),
     "pyray": ("from pyray import get_mouse_x", "get_mouse_x()"), "c": "GetMouseX()"},
    {"label": "get_frame_time()", "pelkin": ("from pelkin.window.window import get_frame_time", "get_frame_time()"),
     "raylib": ("from raylib import GetFrameTime", "GetFrameTime()"),
     "pyray": ("from pyray import get_frame_time", "get_frame_time()"), "c": "GetFrameTime()"},
    {"label": "window.width", "pelkin": ("from pelkin.window.window import window", "window.width"),
     "raylib": ("from raylib import GetScreenWidth", "GetScreenWidth()"),
     "pyray": ("from pyray import get_screen_width", "get_screen_width()"), "c": "GetScreenWidth()"},
    {"label": "keyboard.down(k)", "pelkin": ("import pelkin as rl; keyboard = rl.keyboard; k = rl.Key.Space",
                                              "keyboard.down(k)"),
     "raylib": ("from raylib import IsKeyDown, KEY_SPACE as k", "IsKeyDown(k)"),
     "pyray": ("from pyray import is_key_down, KeyboardKey; k = KeyboardKey.KEY_SPACE", "is_key_down(k)"),
     "c": "IsKeyDown(KEY_SPACE)"},
    {"label": "fade(c, 0.5)", "pelkin": ("import pelkin as rl; fade = rl.fade; c = rl.RED", "fade(c, 0.5)"),
     "raylib": ("from raylib import Fade, RED as c", "Fade(c, 0.5)"),
     "pyray": ("from pyray import fade, RED as c", "fade(c, 0.5)"), "c": "Fade(RED, 0.5f)"},
    {"label": "check_collision_recs",
     "pelkin": ("import pelkin as rl; f = rl.check_collision_recs; a = rl.Rectangle(0, 0, 10, 10); "
                "b = rl.Rectangle(5, 5, 10, 10)", "f(a, b)"),
     "raylib": ("from raylib import CheckCollisionRecs as f, ffi; a = ffi.new('Rectangle *', (0, 0, 10, 10))[0]; "
                "b = ffi.new('Rectangle *', (5, 5, 10, 10))[0]", "f(a, b)"),
     "pyray": ("from pyray import check_collision_recs as f, Rectangle; a = Rectangle(0, 0, 10, 10); "
               "b = Rectangle(5, 5, 10, 10)", "f(a, b)"),
     "c": "CheckCollisionRecs((Rectangle){0, 0, 10, 10}, (Rectangle){5, 5, 10, 10})"},
    {"label": "draw_pixel(0, 0, RED)", "window": True,
     "pelkin": ("import pelkin as rl; f = rl.draw_pixel; c = rl.RED", "f(0, 0, c)"),
     "raylib": ("from raylib import DrawPixel as f, RED as c", "f(0, 0, c)"),
     "pyray": ("from pyray import draw_pixel as f, RED as c", "f(0, 0, c)"), "c": "DrawPixel(0, 0, RED)", "void": True},
    # 3D: drawing within 2x of C's call, collisions and screen space.
    {"label": "draw_cube(p, 1, 1, 1, RED)", "window": True,
     "pelkin": ("import pelkin as rl; f = rl.draw_cube; c = rl.RED; p = (0.5, 0.25, -1.0)", "f(p, 1.0, 1.0, 1.0, c)"),
     "raylib": ("from raylib import DrawCube as f, RED as c; p = (0.5, 0.25, -1.0)", "f(p, 1.0, 1.0, 1.0, c)"),
     "pyray": ("from pyray import draw_cube as f, RED as c; p = (0.5, 0.25, -1.0)", "f(p, 1.0, 1.0, 1.0, c)"),
     "c": "DrawCube((Vector3){0.5f, 0.25f, -1.0f}, 1.0f, 1.0f, 1.0f, RED)", "void": True},
    {"label": "draw_cube(Vector3, ...)", "window": True,
     "pelkin": ("import pelkin as rl; f = rl.draw_cube; c = rl.RED; p = rl.Vector3(0.5, 0.25, -1.0)",
                "f(p, 1.0, 1.0, 1.0, c)"),
     "raylib": ("from raylib import DrawCube as f, RED as c, ffi; p = ffi.new('Vector3 *', (0.5, 0.25, -1.0))[0]",
                "f(p, 1.0, 1.0, 1.0, c)"),
     "pyray": ("from pyray import draw_cube as f, RED as c, Vector3; p = Vector3(0.5, 0.25, -1.0)",
               "f(p, 1.0, 1.0, 1.0, c)"),
     "c": "DrawCube((Vector3){0.5f, 0.25f, -1.0f}, 1.0f, 1.0f, 1.0f, RED)", "void": True},
    {"label": "draw_line_3d", "window": True,
     "pelkin": ("import pelkin as rl; f = rl.draw_line_3d; c = rl.RED; a = (0.0, 0.0, 0.0); b = (1.0, 2.0, 3.0)",
                "f(a, b, c)"),
     "raylib": ("from raylib import DrawLine3D as f, RED as c; a = (0.0, 0.0, 0.0); b = (1.0, 2.0, 3.0)", "f(a, b, c)"),
     "pyray": ("from pyray import draw_line_3d as f, RED as c; a = (0.0, 0.0, 0.0); b = (1.0, 2.0, 3.0)",
               "f(a, b, c)"),
     "c": "DrawLine3D((Vector3){0, 0, 0}, (Vector3){1, 2, 3}, RED)", "void": True},
    {"label": "check_collision_spheres",
     "pelkin": ("import pelkin as rl; f = rl.check_collision_spheres; a = rl.Vector3(0, 0, 0); "
                "b = rl.Vector3(1.5, 0, 0)", "f(a, 1.0, b, 1.0)"),
     "raylib": ("from raylib import CheckCollisionSpheres as f, ffi; a = ffi.new('Vector3 *', (0, 0, 0))[0]; "
                "b = ffi.new('Vector3 *', (1.5, 0, 0))[0]", "f(a, 1.0, b, 1.0)"),
     "pyray": ("from pyray import check_collision_spheres as f, Vector3; a = Vector3(0, 0, 0); b = Vector3(1.5, 0, 0)",
               "f(a, 1.0, b, 1.0)"),
     "c": "CheckCollisionSpheres((Vector3){0, 0, 0}, 1.0f, (Vector3){1.5f, 0, 0}, 1.0f)"},
    {"label": "get_ray_collision_box",
     "pelkin": ("import pelkin as rl; f = rl.get_ray_collision_box; r = rl.Ray((0, 0, -5), (0, 0, 1)); "
                "b = rl.BoundingBox((-1, -1, -1), (1, 1, 1))", "f(r, b)"),
     "raylib": ("from raylib import GetRayCollisionBox as f, ffi; r = ffi.new('Ray *', ((0, 0, -5), (0, 0, 1)))[0]; "
                "b = ffi.new('BoundingBox *', ((-1, -1, -1), (1, 1, 1)))[0]", "f(r, b)"),
     "pyray": ("from pyray import get_ray_collision_box as f, Ray, BoundingBox, Vector3; "
               "r = Ray(Vector3(0, 0, -5), Vector3(0, 0, 1)); b = BoundingBox(Vector3(-1, -1, -1), Vector3(1, 1, 1))",
               "f(r, b)"),
     "c": "GetRayCollisionBox((Ray){{0, 0, -5}, {0, 0, 1}}, (BoundingBox){{-1, -1, -1}, {1, 1, 1}})"},
    {"label": "get_world_to_screen_ex",
     "pelkin": ("import pelkin as rl; f = rl.get_world_to_screen_ex; p = rl.Vector3(1, 2, 3); "
                "cam = rl.Camera3D((0, 2, 10), (0, 0, 0), (0, 1, 0), 45, 0)", "f(p, cam, 640, 480)"),
     "raylib": ("from raylib import GetWorldToScreenEx as f, ffi; p = ffi.new('Vector3 *', (1, 2, 3))[0]; "
                "cam = ffi.new('Camera3D *', ((0, 2, 10), (0, 0, 0), (0, 1, 0), 45, 0))[0]", "f(p, cam, 640, 480)"),
     "pyray": ("from pyray import get_world_to_screen_ex as f, Vector3, Camera3D; p = Vector3(1, 2, 3); "
               "cam = Camera3D(Vector3(0, 2, 10), Vector3(0, 0, 0), Vector3(0, 1, 0), 45, 0)", "f(p, cam, 640, 480)"),
     "c": "GetWorldToScreenEx((Vector3){1, 2, 3}, (Camera3D){{0, 2, 10}, {0, 0, 0}, {0, 1, 0}, 45, 0}, 640, 480)"},
    # Each call reaches the GPU driver (a draw call of its own): fewer C calls.
    {"label": "model.draw (draw_model)", "window": True,
     "pelkin": ("import pelkin as rl; m = rl.Model.load_from_mesh(rl.Mesh.gen_cube(1, 1, 1)); p = (0.0, 0.0, 0.0); "
                "c = rl.WHITE", "m.draw(p, 1.0, c)"),
     "raylib": ("from raylib import LoadModelFromMesh, GenMeshCube, DrawModel as f, WHITE as c, ffi; "
                "m = LoadModelFromMesh(GenMeshCube(1, 1, 1)); p = ffi.new('Vector3 *', (0, 0, 0))[0]", "f(m, p, 1.0, c)"),
     "pyray": ("from pyray import load_model_from_mesh, gen_mesh_cube, draw_model as f, WHITE as c, Vector3; "
               "m = load_model_from_mesh(gen_mesh_cube(1, 1, 1)); p = Vector3(0, 0, 0)", "f(m, p, 1.0, c)"),
     "c_setup": "Model bench_model = LoadModelFromMesh(GenMeshCube(1, 1, 1));",
     "c": "DrawModel(bench_model, (Vector3){0, 0, 0}, 1.0f, WHITE)", "void": True, "c_calls": 20_000,
     "c_ratio": 2.0},
    # rlgl's immediate mode: one vertex of a quad being drawn (the batch draws itself when full).
    {"label": "rlgl.vertex3 (per vertex)", "window": True,
     "pelkin": ("import pelkin as rl; gl = rl.rlgl; f = gl.vertex3\ntry: gl.begin(gl.QUADS)\nexcept RuntimeError: pass",
                "f(1.0, 2.0, 0.0)"),
     "raylib": ("from raylib import rlVertex3f as f, rlBegin, RL_QUADS; rlBegin(RL_QUADS)", "f(1.0, 2.0, 0.0)"),
     "pyray": ("from pyray import rl_vertex3f as f, rl_begin, RL_QUADS; rl_begin(RL_QUADS)", "f(1.0, 2.0, 0.0)"),
     "c_setup": "rlBegin(RL_QUADS);", "c": "rlVertex3f(1.0f, 2.0f, 0.0f)", "void": True},
    # A vertex array of one triangle drawn with a shader: the batch flushed, the program and
    # the array bound, one GPU draw call, both unbound (what VertexArray.draw does).
    {"label": "vertex_array.draw (3 vertices)", "window": True,
     "pelkin": ("import pelkin as rl, array; va = rl.VertexArray.load(); sh = rl.Shader.load_from_memory(None, None)\n"
                "va.set_attribute(0, rl.VertexBuffer.load(array.array('f', [0, 0, 0, 1, 0, 0, 0, 1, 0])), size=3)",
                "va.draw(0, 3, sh)"),
     "raylib": ("from raylib import *\nvao = rlLoadVertexArray(); rlEnableVertexArray(vao)\n"
                "rlLoadVertexBuffer(ffi.new('float[]', [0, 0, 0, 1, 0, 0, 0, 1, 0]), 36, False)\n"
                "rlSetVertexAttribute(0, 3, RL_FLOAT, False, 0, 0); rlEnableVertexAttribute(0); rlDisableVertexArray()\n"
                "sid = LoadShaderFromMemory(ffi.NULL, ffi.NULL).id",
                "rlDrawRenderBatchActive(); rlEnableShader(sid); rlEnableVertexArray(vao); rlDrawVertexArray(0, 3); "
                "rlDisableVertexArray(); rlDisableShader()"),
     "pyray": ("from pyray import *\nvao = rl_load_vertex_array(); rl_enable_vertex_array(vao)\n"
               "rl_load_vertex_buffer(ffi.new('float[]', [0, 0, 0, 1, 0, 0, 0, 1, 0]), 36, False)\n"
               "rl_set_vertex_attribute(0, 3, RL_FLOAT, False, 0, 0); rl_enable_vertex_attribute(0)\n"
               "rl_disable_vertex_array(); sid = load_shader_from_memory(ffi.NULL, ffi.NULL).id",
               "rl_draw_render_batch_active(); rl_enable_shader(sid); rl_enable_vertex_array(vao); "
               "rl_draw_vertex_array(0, 3); rl_disable_vertex_array(); rl_disable_shader()"),
     "c_setup": "float bench_triangle[] = {0, 0, 0, 1, 0, 0, 0, 1, 0}; unsigned int bench_vao = rlLoadVertexArray(); "
                "rlEnableVertexArray(bench_vao); rlLoadVertexBuffer(bench_triangle, sizeof(bench_triangle), false); "
                "rlSetVertexAttribute(0, 3, RL_FLOAT, false, 0, 0); rlEnableVertexAttribute(0); rlDisableVertexArray(); "
                "Shader bench_shader = LoadShaderFromMemory(NULL, NULL);",
     "c": "{ rlDrawRenderBatchActive(); rlEnableShader(bench_shader.id); rlEnableVertexArray(bench_vao); "
          "rlDrawVertexArray(0, 3); rlDisableVertexArray(); rlDisableShader(); }",
     "void": True, "c_calls": 20_000, "c_ratio": 2.0},
]
GATE_ROWS = [("gated no-op", "_gated_nothing()"), ("plain no-op", "_nothing()")]
GATE_SETUP = "from pelkin.window.window import _gated_nothing, _nothing"

C_SOURCE = r"""
#include <raylib.h>
#include <rlgl.h>
#include <stdio.h>
#include <time.h>
#define KEEP(x) do { __typeof__(x) kept_ = (x); __asm__ volatile("" : : "r"(&kept_) : "memory"); } while (0)
static double now(void) { struct timespec t; clock_gettime(CLOCK_MONOTONIC, &t); return t.tv_sec + t.tv_nsec * 1e-9; }
int main(void) {
    SetTraceLogLevel(LOG_WARNING);
    double best;
%(rows)s
    return 0;
}
"""
C_ROW = r"""
    best = 1e30;
    for (int r = 0; r < %(repeats)d; ++r) {
        double t0 = now();
        for (long i = 0; i < %(calls)d; ++i) %(call)s;
        double t = (now() - t0) / %(calls)d * 1e9;
        if (t < best) best = t;
    }
    printf("%%d %%.2f\n", %(index)d, best);
"""


def worker(library):
    """Times the rows of one library in this process; prints {label: ns} as JSON."""
    if any(row.get("window") for row in ROWS):
        opened = open_window(library)
    else:
        opened = False
    timers, labels, results = [], [], {}
    rows = [(row["label"], *row[library]) for row in ROWS if opened or not row.get("window")]
    if library == "pelkin":
        rows += [(label, GATE_SETUP, stmt) for label, stmt in GATE_ROWS]
    for label, setup, stmt in rows:
        try:
            t = timeit.Timer(stmt, setup)
            t.timeit(1)
        except Exception as error:  # not built yet, or not in this version of the peer
            results[label] = f"{type(error).__name__}"
            continue
        timers.append(t)
        labels.append(label)
    results.update(zip(labels, harness.best_ns(timers, REPEATS)))
    print(json.dumps(results))


def open_window(library):
    """A window and a frame begun, for the drawing rows; False without a display."""
    if not os.environ.get("DISPLAY"):
        return False
    try:
        if library == "pelkin":
            from pelkin.window.window import begin_drawing, window
            window.init(64, 48, "bench")
            begin_drawing()
        else:
            import raylib
            raylib.SetTraceLogLevel(raylib.LOG_WARNING)
            raylib.InitWindow(64, 48, b"bench")
            raylib.BeginDrawing()
        return True
    except Exception:
        return False


def c_times():
    """ns per call of each row's C expression, {label: ns}, or {} without a compiler."""
    display = bool(os.environ.get("DISPLAY"))
    c_rows = [(i, row) for i, row in enumerate(ROWS) if display or not row.get("window")]
    c_rows.sort(key=lambda item: bool(item[1].get("window")))  # the window opens before its rows
    body = ""
    for i, row in c_rows:
        if row.get("window") and "InitWindow" not in body:
            body += '    InitWindow(64, 48, "bench");\n    BeginDrawing();\n'
        call = row["c"] if row.get("void") else f"KEEP({row['c']})"
        body += "    " + row.get("c_setup", "") + "\n"
        body += C_ROW % {"repeats": REPEATS, "calls": row.get("c_calls", C_CALLS), "call": call, "index": i}
    try:
        run = harness.run_c(C_SOURCE % {"rows": body})
    except harness.CPeerError as error:
        print(f"C benchmark did not build:\n{error}")
        return {}
    run.check_returncode()
    out = run.stdout
    return {ROWS[int(i)]["label"]: float(ns) for i, ns in (line.split() for line in out.splitlines())}


def fmt(value):
    return f"{value:9.1f}" if isinstance(value, float) else f"{'-':>9}"


def main():
    c = c_times()
    results = {library: harness.run_worker(__file__, library) for library in ("pelkin", "raylib", "pyray")}
    from importlib.metadata import PackageNotFoundError, version
    try:
        peer = f"raylib (CFFI) {version('raylib')}"
    except PackageNotFoundError:
        peer = "raylib (CFFI) not installed"
    print(f"Python {sys.version.split()[0]}, {peer}; ns per call, best of {REPEATS} repeats")
    print(f"targets: pelkin <= {CFFI_MARGIN:.2f} x the CFFI functions, pelkin - C <= {C_MARGIN_NS:.0f} ns\n")
    print(f"{'call':28} {'C':>9} {'pelkin':>9} {'CFFI':>9} {'pyray':>9} {'/CFFI':>7} {'/pyray':>7} {'-C ns':>7} "
          f"{'/C':>6}  target")
    missed = []
    for row in ROWS:
        label = row["label"]
        p, r, y, n = (results["pelkin"].get(label), results["raylib"].get(label), results["pyray"].get(label),
                      c.get(label))
        if not isinstance(p, float):
            print(f"{label:28} {'':>9} {'(not built yet)' if p is not None else '(needs a display)'}")
            continue
        ratio = p / r if isinstance(r, float) else None
        ratio_py = p / y if isinstance(y, float) else None
        above = p - n if isinstance(n, float) else None
        # A call that costs microseconds in C (a draw call of its own) is held to a ratio of C.
        within_c = (above is None or above <= C_MARGIN_NS) if "c_ratio" not in row else \
            (not isinstance(n, float) or p <= row["c_ratio"] * n)
        ok = (ratio is None or ratio <= CFFI_MARGIN) and within_c
        if not ok:
            missed.append(label)
        times_c = p / n if isinstance(n, float) and n > 0 else float("nan")
        print(f"{label:28} {fmt(n)} {fmt(p)} {fmt(r)} {fmt(y)} "
              f"{ratio if ratio is not None else float('nan'):7.2f} {ratio_py if ratio_py is not None else float('nan'):7.2f} "
              f"{above if above is not None else float('nan'):7.1f} {times_c:6.2f}  {'met' if ok else 'MISSED'}")
    gated, plain = results["pelkin"].get("gated no-op"), results["pelkin"].get("plain no-op")
    if isinstance(gated, float) and isinstance(plain, float):
        print(f"\ngraphics gate, uncontended: {gated:.1f} ns against {plain:.1f} ns for the same empty call "
              f"({gated - plain:+.1f} ns)")
    for library in ("raylib", "pyray"):
        if "error" in results[library]:
            print(f"{library}: {results[library]['error']}")
    if missed:
        print("\ntargets missed: " + ", ".join(missed))


if __name__ == "__main__":
    if sys.argv[1:2] == ["--worker"]:
        worker(sys.argv[2])
    else:
        main()
