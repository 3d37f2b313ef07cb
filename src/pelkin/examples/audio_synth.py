"""A raw audio stream fed from Python: a tone whose pitch follows the pointer.

The program computes the samples itself, a chunk at a time, and hands each one to the
stream whenever it has played the last (`is_processed`). Move the pointer left and right
for lower and higher notes, hold the left button for a square wave instead of a sine.
The screen shows the last chunk's wave and the frequency.
"""
import array
import math

import pelkin as rl
from pelkin.examples import running

WIDTH, HEIGHT = 640, 360
RATE, CHUNK = 44100, 1024
LOW, HIGH = 110.0, 880.0


def frequency_at(x: float) -> float:
    """Low notes at the left edge, high ones at the right, an octave every third of the width."""
    return float(LOW * (HIGH / LOW) ** min(max(x / WIDTH, 0.0), 1.0))


def main() -> None:
    rl.window.init(WIDTH, HEIGHT, "pelkin: a stream fed from Python")
    rl.window.target_fps = 60
    rl.audio.init()
    stream = rl.AudioStream.load(RATE, 16, 1)
    stream.play()
    phase = 0.0
    chunk = array.array("h", bytes(2 * CHUNK))
    try:
        while running():
            frequency = frequency_at(rl.mouse.x)
            square = rl.mouse.down(rl.MouseButton.Left)
            # Fill every sub-buffer the stream has finished with; the phase carries on.
            while stream.valid and stream.is_processed:
                for i in range(CHUNK):
                    wave = math.sin(2 * math.pi * phase)
                    chunk[i] = int(9000 * ((1 if wave >= 0 else -1) if square else wave))
                    phase = (phase + frequency / RATE) % 1.0
                stream.update(chunk, CHUNK)
            with rl.drawing():
                rl.clear_background(rl.RAYWHITE)
                # The wave at this frequency: four cycles across the window at the lowest note.
                points = []
                for x in range(0, WIDTH, 4):
                    t = x / WIDTH * 4 * frequency / LOW
                    wave = math.sin(2 * math.pi * t)
                    value = (1 if wave >= 0 else -1) if square else wave
                    points.append(rl.Vector2(x, 170 - 90 * value))
                rl.draw_line_strip(points, rl.MAROON)
                rl.draw_rectangle(0, 300, int(rl.mouse.x), 20, rl.SKYBLUE)
                rl.draw_text(f"{frequency:.0f} Hz {'square' if square else 'sine'}", 20, 20, 20, rl.DARKGRAY)
    finally:
        stream.unload()
        rl.audio.close()
        rl.window.close()


if __name__ == "__main__":
    main()
