"""pelkin's Matrix and Quaternion against PyGLM's mat4 and quat, side by side in one run.

Each operation runs as a timeit statement on local variables, the two libraries
interleaved repeat by repeat; the best repeat counts. Ratio = pelkin / PyGLM, so below
1.0 means pelkin is faster. Target: no slower than PyGLM (10% allowed for noise).
"""
import sys
import timeit

import glm

from pelkin.matrix.matrix import Matrix
from pelkin.vector3.vector3 import Vector3
from pelkin.vector4.vector4 import Quaternion

import harness

REPEATS = 9
NOISE = 1.10

SETUP = {
    "pelkin": ("a = Matrix.rotate_x(0.3) @ Matrix.translate(1.0, 2.0, 3.0); b = Matrix.perspective(0.8, 1.5, 0.1, 100.0); "
               "v = Vector3(1.0, 2.0, 3.0); p = Quaternion.from_axis_angle((0.0, 1.0, 0.0), 1.0); "
               "q = Quaternion.from_axis_angle((1.0, 0.0, 0.0), 0.5)"),
    "PyGLM": ("a = glm.translate(glm.rotate(glm.mat4(1.0), 0.3, glm.vec3(1.0, 0.0, 0.0)), glm.vec3(1.0, 2.0, 3.0)); "
              "b = glm.perspective(0.8, 1.5, 0.1, 100.0); v = glm.vec3(1.0, 2.0, 3.0); "
              "p = glm.angleAxis(1.0, glm.vec3(0.0, 1.0, 0.0)); q = glm.angleAxis(0.5, glm.vec3(1.0, 0.0, 0.0)); "
              "inverse = glm.inverse; transpose = glm.transpose; determinant = glm.determinant; "
              "slerp = glm.slerp; mat4 = glm.mat4; quat = glm.quat; vec3 = glm.vec3"),
}
NAMESPACES = {"pelkin": {"Matrix": Matrix, "Vector3": Vector3, "Quaternion": Quaternion}, "PyGLM": {"glm": glm}}

# (label, pelkin, PyGLM)
CASES = [
    ("matrix product", "a @ b", "a * b"),
    ("inverse", "a.invert()", "inverse(a)"),
    ("transpose", "a.transpose()", "transpose(a)"),
    ("determinant", "a.determinant()", "determinant(a)"),
    ("transform a vector", "a @ v", "a * v"),
    ("Matrix() / mat4()", "Matrix()", "mat4()"),
    ("Matrix(16 floats)", "Matrix(1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 1.0, 2.0, 3.0, 1.0)",
     "mat4(1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 1.0, 2.0, 3.0, 1.0)"),
    ("quaternion product", "p * q", "p * q"),
    ("slerp", "p.slerp(q, 0.3)", "slerp(p, q, 0.3)"),
    ("rotate a vector", "p * v", "p * v"),
    ("Quaternion(x, y, z, w)", "Quaternion(0.0, 0.0, 0.0, 1.0)", "quat(1.0, 0.0, 0.0, 0.0)"),
    ("quaternion to matrix", "p.to_matrix()", "glm.mat4_cast(p)"),
]
LIBRARIES = ("pelkin", "PyGLM")


def main():
    print(f"Python {sys.version.split()[0]}, PyGLM {glm.version}")
    print(f"best of {REPEATS} repeats; ratio = pelkin / PyGLM; target: ratio <= {NOISE:.2f}\n")
    header = f"{'operation':<26}{'pelkin':>9}{'PyGLM':>9}{'ratio':>9}  target"
    harness.print_header(header)
    misses = []
    for label, *stmts in CASES:
        timers = [timeit.Timer(stmt, SETUP[lib], globals=NAMESPACES[lib]) for lib, stmt in zip(LIBRARIES, stmts)]
        ns = harness.best_ns(timers, REPEATS)
        ratio = ns[0] / ns[1]
        met = ratio <= NOISE
        if not met:
            misses.append(label)
        print(f"{label:<26}{ns[0]:>9.1f}{ns[1]:>9.1f}{ratio:>9.2f}  {'met' if met else 'MISSED'}")
    print("\nall targets met" if not misses else "\ntargets missed: " + ", ".join(misses))


if __name__ == "__main__":
    main()
