#!/usr/bin/env python3
"""One-off generator for the media files in tests/data.

The files are committed; CI never runs this. Run it by hand only to remake them:

    python3 tools/make-test-data.py [path/to/libraylib.so]

Needs sox with libsox-fmt-all (WAV, OGG Vorbis), lame (MP3) and raylib's shared
library, by default the one in .deps. raylib writes the QOA, PNG, BMP and
QOI files, since sox has no QOA encoder and raylib's own writers are what its
loaders are known to accept.
"""
import ctypes as C
import pathlib
import subprocess
import sys

root = pathlib.Path(__file__).resolve().parent.parent
out = root / "tests" / "data"
lib = sys.argv[1] if len(sys.argv) > 1 else str(root / ".deps/raylib/lib/libraylib.so.600")


class Wave(C.Structure):
    _fields_ = [("frameCount", C.c_uint), ("sampleRate", C.c_uint),
                ("sampleSize", C.c_uint), ("channels", C.c_uint), ("data", C.c_void_p)]


class Image(C.Structure):
    _fields_ = [("data", C.c_void_p), ("width", C.c_int), ("height", C.c_int),
                ("mipmaps", C.c_int), ("format", C.c_int)]


class Color(C.Structure):
    _fields_ = [("r", C.c_ubyte), ("g", C.c_ubyte), ("b", C.c_ubyte), ("a", C.c_ubyte)]


rl = C.CDLL(lib)
for name, res, args in [
    ("LoadWave", Wave, [C.c_char_p]),
    ("UnloadWave", None, [Wave]),
    ("ExportWave", C.c_bool, [Wave, C.c_char_p]),
    ("GenImageColor", Image, [C.c_int, C.c_int, Color]),
    ("ImageDrawRectangle", None, [C.POINTER(Image), C.c_int, C.c_int, C.c_int, C.c_int, Color]),
    ("ExportImage", C.c_bool, [Image, C.c_char_p]),
    ("LoadImage", Image, [C.c_char_p]),
    ("GetImageColor", Color, [Image, C.c_int, C.c_int]),
    ("UnloadImage", None, [Image]),
]:
    f = getattr(rl, name)
    f.restype, f.argtypes = res, args


def sox(*args):
    subprocess.run(["sox", *args], check=True)


def path(name):
    return str(out / name).encode()


out.mkdir(parents=True, exist_ok=True)

# One 0.5 s, 440 Hz tone in four codecs; half volume keeps MP3/Vorbis from clipping.
sox("-n", "-r", "22050", "-c", "1", "-b", "16", out / "tone.wav", "synth", "0.5", "sine", "440", "vol", "0.5")
sox(out / "tone.wav", "-C", "0", out / "tone.ogg")
# lame, unlike sox, writes the LAME gapless tag (it needs >= 64 kbit/s at this rate to
# fit), so raylib decodes exactly the 11025 frames rather than the encoder padding too.
subprocess.run(["lame", "--quiet", "-b", "64", out / "tone.wav", out / "tone.mp3"], check=True)
wave = rl.LoadWave(path("tone.wav"))
assert wave.frameCount == 11025, wave.frameCount
assert rl.ExportWave(wave, path("tone.qoa"))
rl.UnloadWave(wave)

# Exact lengths, kept tiny: 8 kHz, mono, 8-bit unsigned.
for ms in (2500, 3500, 2600):
    sox("-n", "-r", "8000", "-c", "1", "-b", "8", "-e", "unsigned-integer",
        out / f"tone_{ms}ms.wav", "synth", str(ms / 1000), "sine", "330", "vol", "0.5")

# A short stereo clip with a different tone per channel.
sox("-n", "-r", "22050", "-c", "2", "-b", "16", out / "stereo_400ms.wav",
    "synth", "0.4", "sine", "440", "sine", "660", "vol", "0.5")

# 16x8: columns 0-7 pure red, columns 8-15 pure blue, all opaque.
red, blue = Color(255, 0, 0, 255), Color(0, 0, 255, 255)
img = rl.GenImageColor(16, 8, red)
rl.ImageDrawRectangle(C.byref(img), 8, 0, 8, 8, blue)
for ext in ("png", "bmp", "qoi"):
    name = f"red_blue_16x8.{ext}"
    assert rl.ExportImage(img, path(name)), name
    back = rl.LoadImage(path(name))
    assert (back.width, back.height) == (16, 8), name
    for x, want in ((0, red), (7, red), (8, blue), (15, blue)):
        got = rl.GetImageColor(back, x, 7)
        assert (got.r, got.g, got.b, got.a) == (want.r, want.g, want.b, want.a), (name, x)
    rl.UnloadImage(back)
rl.UnloadImage(img)
print("wrote", ", ".join(sorted(p.name for p in out.iterdir() if p.name != "README.md")))
