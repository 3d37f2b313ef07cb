"""The top-level namespace: one table from public name to home module, loaded lazily,
mirrored by pelkin/__init__.pyi."""
import ast
import importlib
import pathlib
import types

import pytest

import pelkin

STUB = pathlib.Path(pelkin.__file__).with_suffix(".pyi")

# What the modules loaded are listed without: pelkin._homes, the plain-Python table of names
# that importing pelkin reads.


def test_importing_pelkin_loads_no_extension_module(run_python):
    out = run_python("""
        import sys
        import pelkin
        print(sorted(m for m in sys.modules if m.startswith("pelkin.") and m != "pelkin._homes"))
        print(any("libraylib" in line for line in open("/proc/self/maps")))
    """).stdout.splitlines()
    assert out == ["[]", "False"]


@pytest.mark.parametrize("name, loaded", [
    ("Vector3", ["pelkin.vector3", "pelkin.vector3.vector3"]),
    ("RED", ["pelkin.color", "pelkin.color.color"]),
    ("MouseButton", ["pelkin.enums"]),
    ("check_collision_recs", ["pelkin.rectangle", "pelkin.rectangle.rectangle"]),
])
def test_a_name_loads_only_its_home(run_python, name, loaded):
    out = run_python(f"""
        import sys
        import pelkin as rl
        rl.{name}
        print(sorted(m for m in sys.modules if m.startswith("pelkin.") and m != "pelkin._homes"))
    """).stdout.strip()
    assert out == repr(loaded)


def test_every_name_is_its_homes_object():
    assert len(set(pelkin.__all__)) == len(pelkin.__all__)
    for name, home in pelkin._HOMES.items():
        assert getattr(pelkin, name) is getattr(importlib.import_module(home), name), name
    assert set(pelkin.__all__) <= set(dir(pelkin))


def test_star_import_gives_every_name(run_python):
    out = run_python("""
        from pelkin import *
        import pelkin
        missing = [n for n in pelkin.__all__ if n not in globals()]
        print(missing, window is pelkin.window, RAYWHITE)
    """).stdout.strip()
    assert out == "[] True Color(245, 245, 245, 255)"


def test_every_public_name_of_a_home_is_in_the_table():
    # A module that gains a public name must add it to the table (and the stub).
    for home in sorted(set(pelkin._HOMES.values())):
        module = importlib.import_module(home)
        names = getattr(module, "__all__", [n for n in vars(module) if not n.startswith("_")])
        for name in names:
            value = getattr(module, name)
            if isinstance(value, types.ModuleType):
                continue
            assert name in pelkin._HOMES, f"{home}.{name} is not in pelkin's table"
            assert getattr(pelkin, name) is value


@pytest.mark.parametrize("order", [
    "import pelkin as rl\nd = rl.{n}\nimport pelkin.{n}.{n}",
    "import pelkin.{n}.{n}\nimport pelkin as rl\nd = rl.{n}",
    "import pelkin.{n}\nimport pelkin as rl\nd = rl.{n}",
    "from pelkin.{n} import {n} as home\nimport pelkin as rl\nd = rl.{n}\nassert home.__name__ == 'pelkin.{n}.{n}'",
    "from pelkin.{n}.{n} import {N}\nimport pelkin as rl\nd = rl.{n}\nassert rl.{N} is {N}",
])
def test_devices_win_over_their_subpackages(run_python, order):
    devices = {"mouse": "Mouse", "window": "Window", "audio": "Audio", "keyboard": "Keyboard"}
    code = "\n".join(order.format(n=n, N=N) + f"\nprint(type(rl.{n}).__name__)" for n, N in devices.items())
    out = run_python(code).stdout.split()
    assert out == list(devices.values())


def test_a_device_module_cannot_be_imported_through_the_device(run_python):
    # `import a.b.c as m` reads attribute b of a: pelkin.mouse is the device, not the subpackage.
    out = run_python("""
        import pelkin as rl
        try:
            import pelkin.mouse.mouse as m
        except ImportError:
            print("refused", type(rl.mouse).__name__)
    """).stdout.strip()
    assert out == "refused Mouse"


def test_unknown_names():
    with pytest.raises(AttributeError, match="^module 'pelkin' has no attribute 'nothing'$"):
        pelkin.nothing
    assert not hasattr(pelkin, "_frame_missing")


@pytest.mark.parametrize("name, hint", [
    ("is_key_down", "raylib's IsKeyDown is rl.keyboard.down(key)"),
    ("IsKeyDown", "raylib's IsKeyDown is rl.keyboard.down(key)"),
    ("init_window", "raylib's InitWindow is rl.window.init(width, height, title)"),
    ("get_screen_width", "raylib's GetScreenWidth is rl.window.width (a property)"),
    ("load_texture", "raylib's LoadTexture is rl.Texture.load(file_name)"),
    ("DrawText", "raylib's DrawText is rl.draw_text(text, x, y, font_size, color)"),
    ("ImageDrawPixel", "raylib's ImageDrawPixel is rl.Image.draw_pixel(self, pos_x, pos_y, color)"),
    ("KEY_RIGHT", "raylib's KEY_RIGHT is rl.Key.Right"),
    ("FLAG_WINDOW_RESIZABLE", "raylib's FLAG_WINDOW_RESIZABLE is rl.ConfigFlags.WindowResizable"),
])
def test_raylib_names_say_the_pelkin_spelling(name, hint):
    with pytest.raises(AttributeError) as caught:
        getattr(pelkin, name)
    assert str(caught.value) == f"module 'pelkin' has no attribute {name!r}; {hint}"
    spelling = hint.split(" is ")[1].split("(")[0].split(" ")[0]
    assert eval(spelling, {"rl": pelkin}) is not None   # the hint names something that exists


def test_stub_mirrors_the_table():
    tree = ast.parse(STUB.read_text())
    imported = {}
    for node in tree.body:
        if isinstance(node, ast.ImportFrom):
            for alias in node.names:
                assert alias.asname == alias.name  # an explicit re-export
                imported[alias.name] = node.module
        if isinstance(node, ast.Assign) and node.targets[0].id == "__all__":
            stub_all = [elt.value for elt in node.value.elts]
    assert imported == pelkin._HOMES
    assert stub_all == pelkin.__all__
