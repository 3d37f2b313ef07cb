"""pelkin's Vector3 against pygame's Vector3 and PyGLM's vec3, side by side in one run.

Each operation runs as a timeit statement on local variables, the three libraries
interleaved repeat by repeat; the best repeat counts. Ratios are pelkin / peer, so
below 1.0 means pelkin is faster. `a + b` is also set against complex addition, the
interpreter's own cheapest two-operand arithmetic on a heap object.
"""
import os

os.environ.setdefault("SDL_VIDEODRIVER", "dummy")
os.environ.setdefault("PYGAME_HIDE_SUPPORT_PROMPT", "1")

import sys
import timeit

import glm
import pygame.math

from pelkin.vector3.vector3 import Vector3

import harness

REPEATS = 9
NOISE = 1.10           # "no slower than a peer" allows 10% for noise
COMPLEX_TARGET = 0.8

SETUP = {
    "pelkin": "V = Vector3; a = V(1.0, 2.0, 3.0); b = V(4.0, 5.0, 6.0); c = V(0.5, 0.25, 0.125)",
    "pygame": "V = Vector3; a = V(1.0, 2.0, 3.0); b = V(4.0, 5.0, 6.0); c = V(0.5, 0.25, 0.125)",
    "PyGLM": ("V = vec3; a = V(1.0, 2.0, 3.0); b = V(4.0, 5.0, 6.0); c = V(0.5, 0.25, 0.125); "
              "length = glm.length; dot = glm.dot; cross = glm.cross; normalize = glm.normalize; "
              "distance = glm.distance"),
}
NAMESPACES = {"pelkin": {"Vector3": Vector3}, "pygame": {"Vector3": pygame.math.Vector3},
              "PyGLM": {"vec3": glm.vec3, "glm": glm}}

# (label, pelkin, pygame, PyGLM, whether the peers are targets)
CASES = [
    ("Vector3(1.0, 2.0, 3.0)", "V(1.0, 2.0, 3.0)", "V(1.0, 2.0, 3.0)", "V(1.0, 2.0, 3.0)", True),
    ("from_xyz vs peer ctor", "V.from_xyz(1.0, 2.0, 3.0)", "V(1.0, 2.0, 3.0)", "V(1.0, 2.0, 3.0)", False),
    ("a + b", "a + b", "a + b", "a + b", True),
    ("a - b", "a - b", "a - b", "a - b", True),
    ("a * 2.0", "a * 2.0", "a * 2.0", "a * 2.0", True),
    ("a / 2.0", "a / 2.0", "a / 2.0", "a / 2.0", True),
    ("-a", "-a", "-a", "-a", True),
    ("c += b", "c += b", "c += b", "c += b", True),
    ("a == b", "a == b", "a == b", "a == b", True),
    ("length", "a.length", "a.length()", "length(a)", True),
    ("dot", "a.dot(b)", "a.dot(b)", "dot(a, b)", True),
    ("cross", "a.cross(b)", "a.cross(b)", "cross(a, b)", True),
    ("normalised copy", "a.get_normalized()", "a.normalize()", "normalize(a)", True),
    ("distance", "a.distance_to(b)", "a.distance_to(b)", "distance(a, b)", True),
    ("a.zyx", "a.zyx", "a.zyx", "a.zyx", True),
    ("a[1]", "a[1]", "a[1]", "a[1]", True),
    ("a.x", "a.x", "a.x", "a.x", True),
    ("tuple(a)", "tuple(a)", "tuple(a)", "tuple(a)", True),
    ("copy", "a.copy()", "a.copy()", "V(a)", True),
]
LIBRARIES = ("pelkin", "pygame", "PyGLM")


def timer(library, stmt):
    return timeit.Timer(stmt, SETUP[library], globals=NAMESPACES[library])


def main():
    print(f"Python {sys.version.split()[0]}, pygame {pygame.version.ver}, PyGLM {glm.version}")
    print(f"best of {REPEATS} repeats; ratio = pelkin / peer; target: ratio <= {NOISE:.2f}\n")
    header = f"{'operation':<24}{'pelkin':>9}{'pygame':>9}{'PyGLM':>9}{'/pygame':>9}{'/PyGLM':>9}  target"
    harness.print_header(header)
    misses = []
    for label, *stmts, is_target in CASES:
        ns = harness.best_ns([timer(lib, stmt) for lib, stmt in zip(LIBRARIES, stmts)], REPEATS)
        ratios = [ns[0] / ns[1], ns[0] / ns[2]]
        verdict = "-"
        if is_target:
            met = all(r <= NOISE for r in ratios)
            verdict = "met" if met else "MISSED"
            if not met:
                misses.append(label)
        print(f"{label:<24}{ns[0]:>9.1f}{ns[1]:>9.1f}{ns[2]:>9.1f}{ratios[0]:>9.2f}{ratios[1]:>9.2f}  {verdict}")

    vec, cpx, empty = harness.best_ns([
        timer("pelkin", "a + b"),
        timeit.Timer("z1 + z2", "z1 = 1.0 + 2.0j; z2 = 4.0 + 5.0j"),
        timeit.Timer("z1", "z1 = 1.0 + 2.0j"),
    ], REPEATS)
    ratio = vec / cpx
    verdict = "met" if ratio <= COMPLEX_TARGET else "MISSED"
    if ratio > COMPLEX_TARGET:
        misses.append("a + b vs complex")
    print(f"\na + b {vec:.1f} ns, complex z1 + z2 {cpx:.1f} ns: ratio {ratio:.2f} "
          f"(target <= {COMPLEX_TARGET}) {verdict}")
    print(f"  without the loop itself ({empty:.1f} ns): ratio {(vec - empty) / (cpx - empty):.2f}")
    print("\nall targets met" if not misses else "\ntargets missed: " + ", ".join(misses))


if __name__ == "__main__":
    main()
