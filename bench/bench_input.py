"""Input queries: pelkin against raylib's own C call and against the CFFI binding of raylib.

The C figure comes from a small program built here against the same libraylib; the CFFI
binding (the `raylib` distribution, module `pyray` for its high-level functions) lives in
an environment of its own, named by PELKIN_BENCH_PEER (`make bench` makes it), and is
timed there in a child interpreter. Each figure is the best of several repeats, in
nanoseconds per call. Targets: pelkin within 10% of the high-level CFFI call and at most
100 ns above C.
"""
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import timeit

from pelkin.keyboard.keyboard import keyboard

ROOT = pathlib.Path(__file__).resolve().parents[1]
REPEATS = 7
NUMBER = 200_000

# (label, pelkin statement, C call, CFFI high-level statement, CFFI raw statement)
CASES = [
    ("keyboard.down(k)", "keyboard.down(k)", "IsKeyDown(k)", "pyray.is_key_down(k)", "raylib.IsKeyDown(k)"),
    ("keyboard.pressed(k)", "keyboard.pressed(k)", "IsKeyPressed(k)", "pyray.is_key_pressed(k)",
     "raylib.IsKeyPressed(k)"),
    ("keyboard.key_pressed()", "keyboard.key_pressed()", "GetKeyPressed()", "pyray.get_key_pressed()",
     "raylib.GetKeyPressed()"),
]

C_PROGRAM = r"""
#include <raylib.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static double now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e9 + t.tv_nsec;
}

int main(int argc, char **argv) {
    volatile int sink = 0;
    int k = atoi(argv[1]);  /* from outside, so the calls cannot be folded */
    long n = 20000000;
    double best[3] = {1e30, 1e30, 1e30};
    for (int r = 0; r < 7; r++) {
        double t0 = now();
        for (long i = 0; i < n; i++) sink += IsKeyDown(k);
        double t1 = now();
        for (long i = 0; i < n; i++) sink += IsKeyPressed(k);
        double t2 = now();
        for (long i = 0; i < n; i++) sink += GetKeyPressed();
        double t3 = now();
        double d[3] = {t1 - t0, t2 - t1, t3 - t2};
        for (int c = 0; c < 3; c++) if (d[c] / n < best[c]) best[c] = d[c] / n;
    }
    printf("%f %f %f\n", best[0], best[1], best[2]);
    return sink == -1;
}
"""

PEER_PROGRAM = r"""
import sys, timeit
import pyray, raylib
k = 32
cases = sys.argv[1:]
for statement in cases:
    best = min(timeit.repeat(statement, globals=globals(), number={number}, repeat={repeats}))
    print(best / {number} * 1e9)
"""


def pelkin_ns(statement):
    namespace = {"keyboard": keyboard, "k": 32}
    return min(timeit.repeat(statement, globals=namespace, number=NUMBER, repeat=REPEATS)) / NUMBER * 1e9


def c_ns():
    """ns per call of each C call, or None when no C compiler or raylib header is at hand."""
    compiler = shutil.which("cc") or shutil.which("gcc")
    include, lib = ROOT / ".deps/raylib/include", ROOT / ".deps/raylib/lib"
    if compiler is None or not (include / "raylib.h").exists():
        return None
    with tempfile.TemporaryDirectory() as scratch:
        source, program = pathlib.Path(scratch, "calls.c"), pathlib.Path(scratch, "calls")
        source.write_text(C_PROGRAM)
        subprocess.run([compiler, "-O2", "-o", str(program), str(source), f"-I{include}", f"-L{lib}",
                        f"-Wl,-rpath,{lib}", "-l:libraylib.so.600"], check=True)
        out = subprocess.run([str(program), "32"], check=True, capture_output=True, text=True).stdout
    return [float(v) for v in out.split()]


def peer_ns(statements):
    """ns per call of each statement in the CFFI binding's environment, or None without it."""
    python = os.environ.get("PELKIN_BENCH_PEER")
    if not python or not os.path.exists(python):
        return None
    code = PEER_PROGRAM.replace("{number}", str(NUMBER)).replace("{repeats}", str(REPEATS))
    result = subprocess.run([python, "-c", code, *statements], capture_output=True, text=True)
    if result.returncode != 0:
        print("CFFI binding not usable:", result.stderr.strip().splitlines()[-1:], file=sys.stderr)
        return None
    return [float(v) for v in result.stdout.split()]


def main():
    ours = [pelkin_ns(case[1]) for case in CASES]
    native = c_ns()
    high = peer_ns([case[3] for case in CASES])
    raw = peer_ns([case[4] for case in CASES])

    def show(values, i):
        return f"{values[i]:10.1f}" if values else f"{'n/a':>10}"

    print(f"{'call':<24}{'pelkin':>10}{'C':>10}{'pyray':>10}{'raylib':>10}{'/pyray':>9}{'-C ns':>9}")
    missed = []
    for i, (label, *_) in enumerate(CASES):
        ratio = ours[i] / high[i] if high else None
        above = ours[i] - native[i] if native else None
        print(f"{label:<24}{ours[i]:10.1f}{show(native, i)}{show(high, i)}{show(raw, i)}"
              f"{ratio if ratio is not None else float('nan'):9.2f}{above if above is not None else float('nan'):9.1f}")
        if (ratio is not None and ratio > 1.10) or (above is not None and above > 100):
            missed.append(label)
    print("targets (within 10% of pyray, at most 100 ns above C):",
          "met" if not missed else "missed by " + ", ".join(missed))


if __name__ == "__main__":
    main()
