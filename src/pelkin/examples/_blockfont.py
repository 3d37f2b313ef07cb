"""A 3x5 block font drawn with rectangles, for the gallery programs that show words and
numbers with shapes alone."""
from __future__ import annotations

from typing import TYPE_CHECKING

import pelkin as rl

if TYPE_CHECKING:
    from pelkin.color.color import _ColorLike

GLYPHS = {
    "0": "111101101101111", "1": "010110010010111", "2": "111001111100111", "3": "111001111001111",
    "4": "101101111001001", "5": "111100111001111", "6": "111100111101111", "7": "111001010010010",
    "8": "111101111101111", "9": "111101111001111",
    "A": "010101111101101", "B": "110101110101110", "C": "011100100100011", "D": "110101101101110",
    "E": "111100110100111", "F": "111100110100100", "G": "011100101101011", "H": "101101111101101",
    "I": "111010010010111", "J": "001001001101010", "K": "101101110101101", "L": "100100100100111",
    "M": "101111111101101", "N": "110101101101101", "O": "010101101101010", "P": "110101110100100",
    "Q": "010101101110011", "R": "110101110101101", "S": "011100010001110", "T": "111010010010010",
    "U": "101101101101111", "V": "101101101101010", "W": "101101111111101", "X": "101101010101101",
    "Y": "101101010010010", "Z": "111001010100111", " ": "000000000000000", "-": "000000111000000",
    ":": "000010000010000", ".": "000000000000010", "?": "111001010000010", "!": "010010010000010",
}


def text_width(text: str, size: int) -> int:
    """The width in pixels of `text` drawn with blocks of `size` pixels."""
    return max(len(text) * 4 - 1, 0) * size


def draw_block_text(text: str, x: int, y: int, size: int, color: _ColorLike) -> None:
    """Draws `text` (upper-cased; unknown characters as "?") with its top left at (x, y)."""
    for index, char in enumerate(text.upper()):
        glyph = GLYPHS.get(char, GLYPHS["?"])
        left = x + index * 4 * size
        for cell, bit in enumerate(glyph):
            if bit == "1":
                rl.draw_rectangle(left + cell % 3 * size, y + cell // 3 * size, size, size, color)
