"""Image.get_pixel against pygame's Surface.get_at, side by side in one run.

Both read one pixel of a small RGBA image and hand back its four channels. The
interpreter's own divmod(x, y), a two-argument C call that returns a new tuple, is the
floor for a call of this shape. Ratios are pelkin / peer; below 1.0 pelkin is faster.
"""
import os

os.environ.setdefault("SDL_VIDEODRIVER", "dummy")
os.environ.setdefault("PYGAME_HIDE_SUPPORT_PROMPT", "1")

import sys
import timeit

import pygame

from pelkin.image.image import Image

import harness

REPEATS = 9

SETUP = {
    "pelkin": "img = Image.gen_color(16, 16, (10, 20, 30, 255)); x = 3; y = 5",
    "pygame": "img = pygame.Surface((16, 16), pygame.SRCALPHA); img.fill((10, 20, 30, 255)); x = 3; y = 5",
    "divmod": "x = 3; y = 5",
}
NAMESPACE = {"Image": Image, "pygame": pygame}
CASES = [
    ("get_pixel(x, y)", {"pelkin": "img.get_pixel(x, y)", "pygame": "img.get_at((x, y))", "divmod": "divmod(x, y)"}),
]
PEERS = ("pelkin", "pygame", "divmod")


def main():
    print(f"Python {sys.version.split()[0]}, pygame {pygame.version.ver}")
    print(f"best of {REPEATS} repeats; ratio = pelkin / peer\n")
    header = f"{'operation':<22}{'pelkin':>9}{'pygame':>9}{'divmod':>9}{'/pygame':>9}{'/divmod':>9}"
    harness.print_header(header)
    for label, stmts in CASES:
        ns = harness.best_ns([timeit.Timer(stmts[p], SETUP[p], globals=NAMESPACE) for p in PEERS], REPEATS)
        print(f"{label:<22}{ns[0]:>9.1f}{ns[1]:>9.1f}{ns[2]:>9.1f}{ns[0] / ns[1]:>9.2f}{ns[0] / ns[2]:>9.2f}")


if __name__ == "__main__":
    main()
