"""raymath itself as the reference for pelkin's value types: tests/support/raymath_reference.c,
compiled by the system C compiler against the same raymath.h that pelkin is built with,
and called through ctypes.

`compare(raymath, name, kinds, values, pelkin_call)` runs raymath's `name` and the pelkin
operation on the same arguments and returns both results as the bytes of their
single-precision floats, so that an assertion demands bit-identical results.
Argument kinds: "f" a float, "d" a double, "v2" a Vector2, "v3" a Vector3, "v4" a Vector4, "q" a
Quaternion, "m" a Matrix (16 numbers m0..m15).
"""
import ctypes
import pathlib
import shutil
import struct
import subprocess

ROOT = pathlib.Path(__file__).resolve().parents[2]
SIZES = {"f": 1, "d": 1, "v2": 2, "v3": 3, "v4": 4, "q": 4, "m": 16}


def include_dirs():
    local = ROOT / ".deps" / "raylib" / "include"
    if (local / "raymath.h").exists():
        return [f"-I{local}"]
    flags = subprocess.run(["pkg-config", "--cflags", "raylib"], capture_output=True, text=True, check=True)
    return flags.stdout.split()


def build(directory):
    """Compiles the reference library into `directory` and loads it."""
    compiler = shutil.which("cc") or shutil.which("gcc")
    out = pathlib.Path(directory) / "raymath_reference.so"
    subprocess.run([compiler, "-shared", "-fPIC", "-O2", "-fvisibility=hidden", "-DRAYMATH_STATIC_INLINE", *include_dirs(),
                    str(ROOT / "tests" / "support" / "raymath_reference.c"), "-o", str(out), "-lm"], check=True)
    return ctypes.CDLL(str(out))


def memory_order(named):
    """A matrix's m0..m15 in the record's memory order (m0, m4, m8, m12, m1, ...)."""
    return [named[(p % 4) * 4 + p // 4] for p in range(16)]


def to_pelkin(kind, values):
    from pelkin.matrix.matrix import Matrix
    from pelkin.vector2.vector2 import Vector2
    from pelkin.vector3.vector3 import Vector3
    from pelkin.vector4.vector4 import Quaternion, Vector4
    return {"f": lambda: values[0], "d": lambda: values[0], "v2": lambda: Vector2(*values), "v3": lambda: Vector3(*values),
            "v4": lambda: Vector4(*values), "q": lambda: Quaternion(*values), "m": lambda: Matrix(*values)}[kind]()


def flatten(result):
    """A pelkin result as its floats: numbers, vectors, matrices (m0..m15), tuples of these."""
    if isinstance(result, tuple):
        return [x for item in result for x in flatten(item)]
    if isinstance(result, (bool, int, float)):
        return [float(result)]
    return [float(x) for x in result]


def reference(raymath, name, kinds, values, result_sizes):
    """raymath's result: `result_sizes` lists the float count of each part ("m" parts are
    16 floats returned in memory order and given back as m0..m15)."""
    flat = []
    for kind, part in zip(kinds, values):
        flat += memory_order(part) if kind == "m" else part
    args = (ctypes.c_double * max(1, len(flat)))(*flat)
    out = (ctypes.c_float * 32)()
    getattr(raymath, "ref_" + name)(args, out)
    result, at = [], 0
    for size in result_sizes:
        part = list(out[at:at + (16 if size == "m" else size)])
        result += memory_order(part) if size == "m" else part  # the permutation is its own inverse
        at += 16 if size == "m" else size
    return result


def bits(values):
    return struct.pack(f"<{len(values)}f", *values)


def compare(raymath, name, kinds, values, result_sizes, pelkin_call):
    expected = reference(raymath, name, kinds, values, result_sizes)
    got = flatten(pelkin_call(*(to_pelkin(k, v) for k, v in zip(kinds, values))))
    return bits(got), bits(expected)
