"""raylib's own C functions through ctypes, from the very libraylib that pelkin loaded,
so value and colour results can be compared with what raylib computes."""
import ctypes
import os

import pelkin.color.color  # noqa: F401  (maps libraylib into the process)


def _loaded_raylib():
    with open("/proc/self/maps") as maps:
        for line in maps:
            path = line.split(maxsplit=5)[-1].strip()
            if "libraylib" in os.path.basename(path):
                return path
    raise RuntimeError("libraylib is not mapped into this process")


LIB = ctypes.CDLL(_loaded_raylib())
u8, f32 = ctypes.c_ubyte, ctypes.c_float


class Color(ctypes.Structure):
    _fields_ = [("r", u8), ("g", u8), ("b", u8), ("a", u8)]


class Vector2(ctypes.Structure):
    _fields_ = [("x", f32), ("y", f32)]


class Vector3(ctypes.Structure):
    _fields_ = [("x", f32), ("y", f32), ("z", f32)]


class Vector4(ctypes.Structure):
    _fields_ = [("x", f32), ("y", f32), ("z", f32), ("w", f32)]


class Rectangle(ctypes.Structure):
    _fields_ = [("x", f32), ("y", f32), ("width", f32), ("height", f32)]


def function(name, restype, *argtypes):
    f = getattr(LIB, name)
    f.restype, f.argtypes = restype, argtypes
    return f


def fields(record):
    """A ctypes record as the tuple of its fields."""
    return tuple(getattr(record, name) for name, _ in record._fields_)
