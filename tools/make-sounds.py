"""Synthesises the gallery's sound effects into src/pelkin/examples/assets/ (16-bit mono
WAV files, a few kilobytes each): run it again after changing a recipe.

    eat.wav     a short rising blip (the snake eats)
    crash.wav   a falling, buzzing tone that fades out (game over)
    bounce.wav  a short click-like tone (a ball bounces)
"""
import math
import pathlib
import struct
import wave

RATE = 22050
OUT = pathlib.Path(__file__).resolve().parent.parent / "src" / "pelkin" / "examples" / "assets"


def sweep(seconds, start_hz, end_hz, shape, volume=0.5):
    """Samples of a tone gliding from start_hz to end_hz, with a short fade in and a fade out."""
    count = int(seconds * RATE)
    phase = 0.0
    samples = []
    for i in range(count):
        t = i / count
        phase += (start_hz + (end_hz - start_hz) * t) / RATE
        envelope = min(1.0, i / (0.005 * RATE)) * (1.0 - t) ** 1.5
        samples.append(volume * envelope * shape(phase % 1.0))
    return samples


def sine(x):
    return math.sin(2 * math.pi * x)


def square(x):
    return 1.0 if x < 0.5 else -1.0


def saw(x):
    return 2.0 * x - 1.0


def write(name, samples):
    OUT.mkdir(parents=True, exist_ok=True)
    with wave.open(str(OUT / name), "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32767)) for s in samples))


if __name__ == "__main__":
    write("eat.wav", sweep(0.09, 520, 1040, square, 0.35))
    write("crash.wav", sweep(0.7, 330, 55, saw, 0.6))
    write("bounce.wav", sweep(0.05, 880, 660, sine, 0.6))
