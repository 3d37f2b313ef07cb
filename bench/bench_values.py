"""Colour and rectangle calls: pelkin against raylib's own C call and, when it is
installed in the benchmark environment, the CFFI binding of raylib (`pyray`, its
high-level functions), side by side in one run.

The C figures come from a small C program, compiled here against the very libraylib that
pelkin loads, that times each call in a loop. Ratios are pelkin / peer; "C + ns" is the
time pelkin adds to the C call.
"""
import sys
import timeit

from pelkin.color.color import RED, fade
from pelkin.rectangle.rectangle import Rectangle, check_collision_recs

import harness

REPEATS = 7

C_PROGRAM = r"""
#include <raylib.h>
#include <stdio.h>
#include <time.h>
static double now(void) { struct timespec t; clock_gettime(CLOCK_MONOTONIC, &t); return t.tv_sec * 1e9 + t.tv_nsec; }
int main(void) {
    const long n = 20000000;
    volatile float alpha = 0.5f;
    volatile unsigned sink = 0;
    Color c = RED;
    Rectangle a = {0, 0, 10, 10}, b = {5, 5, 10, 10};
    double best_fade = 1e30, best_recs = 1e30;
    for (int r = 0; r < 5; ++r) {
        double t0 = now();
        for (long i = 0; i < n; ++i) sink += Fade(c, alpha).a;
        double t1 = now();
        for (long i = 0; i < n; ++i) sink += CheckCollisionRecs(a, b);
        double t2 = now();
        if ((t1 - t0) / n < best_fade) best_fade = (t1 - t0) / n;
        if ((t2 - t1) / n < best_recs) best_recs = (t2 - t1) / n;
    }
    printf("%f %f\n", best_fade, best_recs);
    return 0;
}
"""


def c_figures():
    """ns per call of Fade and CheckCollisionRecs in C, or None when no compiler works."""
    try:
        run = harness.run_c(C_PROGRAM)
    except harness.CPeerError as error:
        print(error)
        return None
    run.check_returncode()
    out = run.stdout.split()
    return {"fade(c, 0.5)": float(out[0]), "check_collision_recs(a, b)": float(out[1])}


def best_ns(stmt, setup, namespace):
    return harness.best_ns([timeit.Timer(stmt, setup, globals=namespace)], REPEATS)[0]


CASES = [
    # label, pelkin statement, pyray statement, C label
    ("fade(c, 0.5)", "fade(RED, 0.5)", "pr.fade(pr.RED, 0.5)", "fade(c, 0.5)"),
    ("fade((r, g, b, a), 0.5)", "fade((230, 41, 55, 255), 0.5)", "pr.fade((230, 41, 55, 255), 0.5)", "fade(c, 0.5)"),
    ("check_collision_recs(a, b)", "check_collision_recs(ra, rb)", "pr.check_collision_recs(pa, pb)",
     "check_collision_recs(a, b)"),
    ("check_collision_recs(tuples)", "check_collision_recs(ta, tb)", "pr.check_collision_recs(ta, tb)",
     "check_collision_recs(a, b)"),
]


def main():
    try:
        import pyray as pr
        peer = {"pr": pr, "pa": pr.Rectangle(0, 0, 10, 10), "pb": pr.Rectangle(5, 5, 10, 10),
                "ta": (0, 0, 10, 10), "tb": (5, 5, 10, 10)}
    except ImportError:
        pr, peer = None, None
    ours = {"fade": fade, "RED": RED, "check_collision_recs": check_collision_recs,
            "ra": Rectangle(0, 0, 10, 10), "rb": Rectangle(5, 5, 10, 10), "ta": (0, 0, 10, 10), "tb": (5, 5, 10, 10)}
    c = c_figures()
    print(f"Python {sys.version.split()[0]}; best of {REPEATS} repeats, ns per call")
    if pr is None:
        print("the CFFI binding (pyray) is not installed here: its column stays empty")
    print(f"\n{'call':32}{'pelkin':>9}{'C':>9}{'pyray':>9}{'C + ns':>9}{'/pyray':>9}")
    print("-" * 77)
    for label, stmt, peer_stmt, c_label in CASES:
        mine = best_ns(stmt, "", ours)
        theirs = None
        if peer is not None:
            try:
                theirs = best_ns(peer_stmt, "", peer)
            except Exception as error:  # a call form the binding does not take
                print(f"  pyray: {peer_stmt}: {type(error).__name__}: {error}")
        c_ns = c[c_label] if c else None
        cells = [f"{mine:9.1f}", f"{c_ns:9.1f}" if c_ns else f"{'-':>9}", f"{theirs:9.1f}" if theirs else f"{'-':>9}",
                 f"{mine - c_ns:9.1f}" if c_ns else f"{'-':>9}", f"{mine / theirs:9.2f}" if theirs else f"{'-':>9}"]
        print(f"{label:32}" + "".join(cells))


if __name__ == "__main__":
    main()
