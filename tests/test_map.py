"""docs/raylib.md, the map from raylib's functions and constants to pelkin: it lists every
function of raylib.h once, in the header's order, and every constant of its enumerations,
and every spelling it names exists. pelkin/_raylib_names.py holds the same spellings by
raylib's names."""
import enum
import pathlib
import re

import pytest

import pelkin
from pelkin._raylib_names import NAMES

ROOT = pathlib.Path(__file__).resolve().parent.parent
MAP = ROOT / "docs" / "raylib.md"
RAYLIB_H = ROOT / ".deps" / "raylib" / "include" / "raylib.h"

ROW = re.compile(r"^\| `(\w+)` \| (.*) \|$")
CELL = re.compile(r"^(?:`(?P<spelling>rl(?:\.\w+)+)`(?P<property> \(property\))?"
                  r"|not wrapped: (?P<reason>\S.*)|(?P<missing>missing))$")


def map_rows(constants=False):
    """The rows of the functions' part of the map, or those of its constants."""
    rows, inside = [], not constants
    for number, line in enumerate(MAP.read_text().splitlines(), 1):
        if line.startswith("## "):
            inside = (line == "## Constants") == constants
        if inside and line.startswith("| `"):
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


# Constants.

def header_constants():
    """{constant: value} of raylib.h's enumerations and of its #define aliases of them."""
    text = RAYLIB_H.read_text()
    values = {}
    for body in re.findall(r"typedef enum \{(.*?)\}", text, re.S):
        value = -1
        for name, given in re.findall(r"^\s*([A-Z]\w*)\s*(?:=\s*(\w+))?", body, re.M):
            value = int(given, 0) if given else value + 1
            values[name] = value
    for alias, target in re.findall(r"^#define\s+([A-Z]\w*)\s+([A-Z]\w*)\s*$", text, re.M):
        if target in values:
            values[alias] = values[target]
    return values


CONSTANT_ROWS = map_rows(constants=True)
needs_header = pytest.mark.skipif(not RAYLIB_H.exists(), reason="raylib.h of the project's own build is absent")


@needs_header
def test_every_constant_of_the_header_appears_once_as_its_pelkin_member():
    values = header_constants()
    names = [name for name, _ in CONSTANT_ROWS]
    assert len(values) > 300 and sorted(names) == sorted(values)
    for name, cell in CONSTANT_ROWS:
        owner, attribute = resolve(cell["spelling"])
        member = getattr(owner, attribute)
        assert isinstance(member, enum.Enum) and member == values[name], f"{name}: {cell['spelling']}"


# Where a program ported from C or from another binding finds each name.

@pytest.mark.parametrize("name, spelling, kind", [
    ("IsKeyDown", "rl.Keyboard.down", "function"),
    ("is_key_down", "rl.Keyboard.down", "function"),
    ("GetScreenWidth", "rl.Window.width", "property"),
    ("draw_circle_3d", "rl.draw_circle_3d", "function"),
    ("begin_mode_2d", "rl.begin_mode_2d", "function"),
    ("get_fps", "rl.get_fps", "function"),
    ("color_to_hsv", "rl.color_to_hsv", "function"),
    ("vector3_cross_product", "rl.vector3_cross_product", "function"),
    ("KEY_RIGHT", "rl.Key.Right", "constant"),
    ("MOUSE_CURSOR_IBEAM", "rl.MouseCursor.IBeam", "constant"),
    ("FLAG_WINDOW_HIGHDPI", "rl.ConfigFlags.WindowHighDpi", "constant"),
    ("GESTURE_NONE", "rl.Gesture.None_", "constant"),
    ("SHADER_UNIFORM_IVEC3", "rl.ShaderUniformDataType.Ivec3", "constant"),
    ("MATERIAL_MAP_DIFFUSE", "rl.MaterialMapIndex.Diffuse", "constant"),
    ("MOUSE_LEFT_BUTTON", "rl.MouseButton.Left", "constant"),
])
def test_raylib_names_give_the_pelkin_spelling(name, spelling, kind):
    assert NAMES[name][1:] == (spelling, kind)


def spelled_rows(path):
    rows = {}
    for line in path.read_text().splitlines():
        match = ROW.match(line)
        cell = match and CELL.match(match[2])
        if cell and cell["spelling"]:
            rows.setdefault(match[1], (cell["spelling"], "property" if cell["property"] else "function"))
    return rows


@needs_header
def test_raylib_names_hold_every_wrapped_function_and_every_constant():
    wrapped = {**spelled_rows(MAP), **spelled_rows(ROOT / "docs" / "raymath.md")}
    functions = {name: (spelling, kind) for name, (c_name, spelling, kind) in NAMES.items()
                 if kind != "constant" and name == c_name}
    assert functions == {name: wrapped[name] for name in wrapped if name not in header_constants()}
    # Each has its snake_case name too, and none names what does not exist.
    snake = {c_name for name, (c_name, _, kind) in NAMES.items() if kind != "constant" and name != c_name}
    assert snake == set(functions)
    constants = {name: spelling for name, (_, spelling, kind) in NAMES.items() if kind == "constant"}
    assert constants == {name: cell["spelling"] for name, cell in CONSTANT_ROWS}
    for name, (_, spelling, _) in NAMES.items():
        owner, attribute = resolve(spelling)
        # Looked up on the class, so a device's property is not read (it may need a window).
        assert attribute in dir(owner if isinstance(owner, type) else type(owner)) or hasattr(owner, attribute), name
