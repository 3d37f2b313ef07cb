"""Sprites: many copies of one small texture per frame at scattered positions, as raylib's
bunny benchmark draws them, through pelkin, through raylib's own C call on the same
libraylib, through the CFFI binding of raylib and through pygame-ce's `Surface.blit`.

Each frame draws SPRITES copies of a 16 x 8 texture with each drawing function. Per call:
the drawing loop's time inside the frame divided by its calls, for each function on its
own; whole frame: begin, every call of the frame, end (presenting it included). Every
library runs in a process of its own and the best of FRAMES frames counts. pygame-ce has
rows only where `blit` does the same work (a position, a Vector2, a source rectangle).

Target: every pelkin drawing call within 2x of C's per-call cost.
"""
import os
import random

import harness

SPRITES = 2000
FRAMES = 30
WIDTH, HEIGHT = 640, 480
C_TARGET = 2.0
SPRITE = str(harness.ROOT / "tests" / "data" / "red_blue_16x8.png")

rng = random.Random(11)
POSITIONS = [(rng.randrange(-8, WIDTH), rng.randrange(-4, HEIGHT)) for _ in range(SPRITES)]
ROWS = ["draw_texture", "draw_texture_v", "draw_texture_ex", "draw_texture_rec", "draw_texture_pro",
        "draw_texture_npatch"]


def pelkin_worker():
    import pelkin as rl
    window, begin, end = harness.pelkin_frames(WIDTH, HEIGHT)
    tex = rl.Texture.load(SPRITE)
    white = rl.WHITE
    f = rl.draw_texture, rl.draw_texture_v, rl.draw_texture_ex, rl.draw_texture_rec, rl.draw_texture_pro
    draw_texture, draw_texture_v, draw_texture_ex, draw_texture_rec, draw_texture_pro = f
    draw_texture_npatch = rl.draw_texture_npatch
    vectors = [rl.Vector2(x, y) for x, y in POSITIONS]
    dests = [rl.Rectangle(x, y, 24, 12) for x, y in POSITIONS]
    source, origin = rl.Rectangle(0, 0, 16, 8), rl.Vector2(0, 0)
    info = rl.NPatchInfo(source, 4, 2, 4, 2, rl.NPatchLayout.NinePatch)

    def plain():
        for x, y in POSITIONS:
            draw_texture(tex, x, y, white)

    def with_vector():
        for v in vectors:
            draw_texture_v(tex, v, white)

    def ex():
        for v in vectors:
            draw_texture_ex(tex, v, 30.0, 1.5, white)

    def rec():
        for v in vectors:
            draw_texture_rec(tex, source, v, white)

    def pro():
        for d in dests:
            draw_texture_pro(tex, source, d, origin, 30.0, white)

    def npatch():
        for d in dests:
            draw_texture_npatch(tex, info, d, origin, 0.0, white)

    def loop_alone():
        for v in vectors:
            pass

    loops = dict(zip(ROWS, (plain, with_vector, ex, rec, pro, npatch)), loop=loop_alone)
    result = harness.best_of_frames(FRAMES, SPRITES, begin, loops, end)
    window.close()
    return result


def raylib_worker():
    r, begin, end = harness.cffi_frames(WIDTH, HEIGHT)
    ffi = r.ffi
    tex = r.LoadTexture(SPRITE.encode())
    white = ffi.new("Color *", (255, 255, 255, 255))[0]
    vectors = [ffi.new("Vector2 *", p)[0] for p in POSITIONS]
    dests = [ffi.new("Rectangle *", (x, y, 24, 12))[0] for x, y in POSITIONS]
    source, origin = ffi.new("Rectangle *", (0, 0, 16, 8))[0], ffi.new("Vector2 *", (0, 0))[0]
    info = ffi.new("NPatchInfo *", ((0, 0, 16, 8), 4, 2, 4, 2, 0))[0]
    DrawTexture, DrawTextureV, DrawTextureEx, DrawTextureRec, DrawTexturePro, DrawTextureNPatch = (
        r.DrawTexture, r.DrawTextureV, r.DrawTextureEx, r.DrawTextureRec, r.DrawTexturePro, r.DrawTextureNPatch)

    def plain():
        for x, y in POSITIONS:
            DrawTexture(tex, x, y, white)

    def with_vector():
        for v in vectors:
            DrawTextureV(tex, v, white)

    def ex():
        for v in vectors:
            DrawTextureEx(tex, v, 30.0, 1.5, white)

    def rec():
        for v in vectors:
            DrawTextureRec(tex, source, v, white)

    def pro():
        for d in dests:
            DrawTexturePro(tex, source, d, origin, 30.0, white)

    def npatch():
        for d in dests:
            DrawTextureNPatch(tex, info, d, origin, 0.0, white)

    loops = dict(zip(ROWS, (plain, with_vector, ex, rec, pro, npatch)))
    result = harness.best_of_frames(FRAMES, SPRITES, begin, loops, end)
    r.CloseWindow()
    return result


def pygame_worker():
    pygame, screen = harness.pygame_ce_screen(WIDTH, HEIGHT)
    sprite = pygame.image.load(SPRITE).convert_alpha()
    blit = screen.blit
    vectors = [pygame.Vector2(x, y) for x, y in POSITIONS]
    area = pygame.Rect(0, 0, 16, 8)

    def plain():
        for p in POSITIONS:
            blit(sprite, p)

    def with_vector():
        for v in vectors:
            blit(sprite, v)

    def rec():
        for v in vectors:
            blit(sprite, v, area)

    loops = {"draw_texture": plain, "draw_texture_v": with_vector, "draw_texture_rec": rec}
    result = harness.best_of_frames(FRAMES, SPRITES, lambda: screen.fill((245, 245, 245)), loops, pygame.display.flip)
    pygame.quit()
    return result


C_SOURCE = r"""
#include <raylib.h>
#include <stdio.h>
#include <time.h>
#define SPRITES %(sprites)d
static double now(void) { struct timespec t; clock_gettime(CLOCK_MONOTONIC, &t); return t.tv_sec + t.tv_nsec * 1e-9; }
static const int xy[SPRITES][2] = {%(positions)s};
int main(void) {
    SetTraceLogLevel(LOG_WARNING);
    InitWindow(%(width)d, %(height)d, "bench");
    SetTargetFPS(0);
    Texture2D tex = LoadTexture("%(sprite)s");
    static Vector2 vectors[SPRITES]; static Rectangle dests[SPRITES];
    for (int i = 0; i < SPRITES; i++) {
        vectors[i] = (Vector2){(float)xy[i][0], (float)xy[i][1]};
        dests[i] = (Rectangle){(float)xy[i][0], (float)xy[i][1], 24, 12};
    }
    Rectangle source = {0, 0, 16, 8};
    Vector2 origin = {0, 0};
    NPatchInfo info = {source, 4, 2, 4, 2, NPATCH_NINE_PATCH};
    double best[7] = {1e30, 1e30, 1e30, 1e30, 1e30, 1e30, 1e30}, t0, f0;
    for (int frame = 0; frame < %(frames)d; frame++) {
        f0 = now();
        BeginDrawing();
        ClearBackground((Color){245, 245, 245, 255});
#define TIME(k, call) t0 = now(); for (int i = 0; i < SPRITES; i++) call; \
        if ((now() - t0) / SPRITES * 1e9 < best[k]) best[k] = (now() - t0) / SPRITES * 1e9;
        TIME(0, DrawTexture(tex, xy[i][0], xy[i][1], WHITE))
        TIME(1, DrawTextureV(tex, vectors[i], WHITE))
        TIME(2, DrawTextureEx(tex, vectors[i], 30.0f, 1.5f, WHITE))
        TIME(3, DrawTextureRec(tex, source, vectors[i], WHITE))
        TIME(4, DrawTexturePro(tex, source, dests[i], origin, 30.0f, WHITE))
        TIME(5, DrawTextureNPatch(tex, info, dests[i], origin, 0.0f, WHITE))
        EndDrawing();
        if ((now() - f0) * 1e3 < best[6]) best[6] = (now() - f0) * 1e3;
    }
    CloseWindow();
    printf("{\"draw_texture\": %%f, \"draw_texture_v\": %%f, \"draw_texture_ex\": %%f, "
           "\"draw_texture_rec\": %%f, \"draw_texture_pro\": %%f, \"draw_texture_npatch\": %%f, "
           "\"frame\": %%f}\n", best[0], best[1], best[2], best[3], best[4], best[5], best[6]);
    return 0;
}
"""


def c_worker():
    return harness.c_frames_result(C_SOURCE % dict(
        sprites=SPRITES, frames=FRAMES, width=WIDTH, height=HEIGHT, sprite=SPRITE,
        positions=", ".join(f"{{{x}, {y}}}" for x, y in POSITIONS)))


WORKERS = {"C": c_worker, "pelkin": pelkin_worker, "raylib (CFFI)": raylib_worker, "pygame-ce": pygame_worker}


def main():
    if not os.environ.get("DISPLAY"):
        print("sprites: no display, skipped")
        return
    harness.frame_report(__file__, WORKERS, ROWS,
                         f"{SPRITES} sprites per function per frame, {WIDTH}x{HEIGHT}, best of {FRAMES} frames; "
                         f"ns per call, frame in ms", "for v in vectors: pass", C_TARGET)


if __name__ == "__main__":
    harness.main_or_worker(main, WORKERS)
