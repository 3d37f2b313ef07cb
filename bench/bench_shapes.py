"""Shapes: many rectangles and circles per frame, through pelkin, through raylib's own C
call on the same libraylib, through the CFFI binding of raylib and through pygame-ce's
`pygame.draw`.

Each frame draws SHAPES rectangles and SHAPES circles at scattered positions in scattered
colours. Per call: the drawing loop's time inside the frame divided by its calls, for each
function on its own; whole frame: begin, every call of the frame, end (presenting it
included). Every library runs in a process of its own and the best of FRAMES frames counts.

Target: every pelkin drawing call within 2x of C's per-call cost.
"""
import os
import random

import harness

SHAPES = 2000
FRAMES = 40
WIDTH, HEIGHT = 640, 480
C_TARGET = 2.0

rng = random.Random(7)
POSITIONS = [(rng.randrange(WIDTH), rng.randrange(HEIGHT)) for _ in range(SHAPES)]
COLORS = [(rng.randrange(256), rng.randrange(256), rng.randrange(256), 255) for _ in range(SHAPES)]
ROWS = ["draw_rectangle", "draw_rectangle_rec", "draw_circle", "draw_circle_v"]


def pelkin_worker():
    import pelkin as rl
    window, begin, end = harness.pelkin_frames(WIDTH, HEIGHT)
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

    loops = dict(zip(ROWS, (rectangles, rectangle_recs, circles, circles_v)), loop=loop_alone)
    result = harness.best_of_frames(FRAMES, SHAPES, begin, loops, end)
    window.close()
    return result


def raylib_worker():
    r, begin, end = harness.cffi_frames(WIDTH, HEIGHT)
    ffi = r.ffi
    colors = [ffi.new("Color *", c)[0] for c in COLORS]
    items = list(zip(POSITIONS, colors))
    recs = [(ffi.new("Rectangle *", (x, y, 8, 6))[0], c) for (x, y), c in items]
    vectors = [(ffi.new("Vector2 *", (x, y))[0], c) for (x, y), c in items]
    DrawRectangle, DrawRectangleRec, DrawCircle, DrawCircleV = (
        r.DrawRectangle, r.DrawRectangleRec, r.DrawCircle, r.DrawCircleV)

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

    loops = dict(zip(ROWS, (rectangles, rectangle_recs, circles, circles_v)))
    result = harness.best_of_frames(FRAMES, SHAPES, begin, loops, end)
    r.CloseWindow()
    return result


def pygame_worker():
    pygame, screen = harness.pygame_ce_screen(WIDTH, HEIGHT)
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

    loops = dict(zip(ROWS, (rectangles, rectangle_recs, circles, circles_v)))
    result = harness.best_of_frames(FRAMES, SHAPES, lambda: screen.fill((245, 245, 245)), loops, pygame.display.flip)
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
    return harness.c_frames_result(C_SOURCE % dict(
        shapes=SHAPES, frames=FRAMES, width=WIDTH, height=HEIGHT,
        positions=", ".join(f"{{{x}, {y}}}" for x, y in POSITIONS),
        colors=", ".join(f"{{{r}, {g}, {b}, {a}}}" for r, g, b, a in COLORS)))


WORKERS = {"C": c_worker, "pelkin": pelkin_worker, "raylib (CFFI)": raylib_worker, "pygame-ce": pygame_worker}


def main():
    if not os.environ.get("DISPLAY"):
        print("shapes: no display, skipped")
        return
    harness.frame_report(__file__, WORKERS, ROWS,
                         f"{SHAPES} calls of each function per frame, {WIDTH}x{HEIGHT}, best of {FRAMES} frames; "
                         f"ns per call, frame in ms", "for (x, y), c in items: pass", C_TARGET)


if __name__ == "__main__":
    harness.main_or_worker(main, WORKERS)
