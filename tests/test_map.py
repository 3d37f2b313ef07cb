"""docs/raylib.md, the map from raylib's functions to pelkin: it lists every function of
raylib.h once, in the header's order, and every spelling it names exists."""
import pathlib
import re

import pytest

import pelkin

ROOT = pathlib.Path(__file__).resolve().parent.parent
MAP = ROOT / "docs" / "raylib.md"
RAYLIB_H = ROOT / ".deps" / "raylib" / "include" / "raylib.h"

ROW = re.compile(r"^\| `(\w+)` \| (.*) \|$")
CELL = re.compile(r"^(?:`(?P<spelling>rl(?:\.\w+)+)`(?P<property> \(property\))?"
                  r"|not wrapped: (?P<reason>\S.*)|(?P<missing>missing))$")


def map_rows():
    rows = []
    for number, line in enumerate(MAP.read_text().splitlines(), 1):
        if line.startswith("| `"):
            match = ROW.match(line)
            assert match, f"docs/raylib.md:{number}: not a map row: {line!r}"
            cell = CELL.match(match[2])
            assert cell, f"docs/raylib.md:{number}: unreadable pelkin column: {match[2]!r}"
            rows.append((match[1], cell))
    return rows


ROWS = map_rows()


@pytest.mark.skipif(not RAYLIB_H.exists(), reason="raylib.h of the project's own build is absent")
def test_every_function_of_the_header_appears_once_in_its_order():
    header = re.findall(r"^RLAPI\s+[\w\s*]+?\b(\w+)\s*\(", RAYLIB_H.read_text(), re.MULTILINE)
    names = [name for name, _ in ROWS]
    duplicates = sorted({n for n in names if names.count(n) > 1})
    assert not duplicates, f"listed more than once: {duplicates}"
    assert set(names) == set(header), (f"not in the map: {sorted(set(header) - set(names))}; "
                                       f"not in raylib.h: {sorted(set(names) - set(header))}")
    # Same order as the header, so the map's groups are the header's.
    assert names == header


def resolve(spelling):
    """The owner of the last name and the attribute it names (getattr raises if absent)."""
    *path, last = spelling.split(".")[1:]
    owner = pelkin
    for part in path:
        owner = getattr(owner, part)
    return owner, last


SPELLED = [row for row in ROWS if row[1]["spelling"]]


@pytest.mark.parametrize("name, cell", SPELLED, ids=[name for name, _ in SPELLED])
def test_every_spelling_exists(name, cell):
    owner, attribute = resolve(cell["spelling"])
    if cell["property"]:
        cls = owner if isinstance(owner, type) else type(owner)
        descriptor = getattr(cls, attribute)
        assert hasattr(descriptor, "__get__") and hasattr(descriptor, "__set__"), f"{name}: not a property"
    else:
        assert callable(getattr(owner, attribute)), f"{name}: {cell['spelling']} is not callable"
