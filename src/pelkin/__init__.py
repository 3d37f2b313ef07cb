"""pelkin: fast, object-oriented access to raylib 6.0.

`import pelkin as rl` gives every public name of the package. Names are loaded on first
use, so importing pelkin loads no extension module, and using one name loads only the
module that defines it.
"""

import importlib as _importlib
import sys as _sys
import types as _types

__version__ = "0.1.0"

# Every public name and the module that defines it: a table tools/gen-api.py writes from
# the built modules (`make api`).
from pelkin._homes import HOMES as _HOMES

__all__ = list(_HOMES)


class _Namespace:
    """The package as `import pelkin` gives it: this module's names, and every public name
    loaded from its home on first use and kept as an attribute from then on.

    Not a module object: CPython specialises attribute loads of a module only while its
    dictionary holds no __getattr__, but those of an instance whatever its class defines,
    so `rl.name` costs what `math.pi` costs once the name is loaded.
    """

    def __getattr__(self, name):
        home = _HOMES.get(name)
        if home is None:
            raise AttributeError(f"module {__name__!r} has no attribute {name!r}{_raylib_hint(self, name)}")
        value = getattr(_importlib.import_module(home), name)
        object.__setattr__(self, name, value)
        return value

    def __setattr__(self, name, value):
        # The import system binds every loaded subpackage on its parent; pelkin.mouse, the
        # home of the `mouse` device, must not hide the device.
        if name in _HOMES and isinstance(value, _types.ModuleType) and value.__name__ == f"{__name__}.{name}":
            return
        object.__setattr__(self, name, value)

    def __dir__(self):
        return sorted(set(vars(self)) | set(_HOMES))

    def __repr__(self):
        return f"<module {__name__!r} from {__file__!r}>"


# The devices are instances; the map names their classes.
_DEVICES = {"Window": "window", "Mouse": "mouse", "Keyboard": "keyboard", "Gamepad": "gamepad", "Touch": "touch",
            "Audio": "audio"}


def _raylib_hint(namespace, name):
    """"; raylib's IsKeyDown is rl.keyboard.down(key)" when `name` is one of raylib's names (C,
    snake_case or a constant) that pelkin spells another way, else ""."""
    try:
        from pelkin._raylib_names import NAMES
        c_name, spelling, kind = NAMES[name]
    except (ImportError, KeyError):
        return ""
    parts = spelling.split(".")
    if len(parts) == 3 and parts[1] in _DEVICES:
        parts[1] = _DEVICES[parts[1]]
    spelling = ".".join(parts)
    if kind == "property":
        return f"; raylib's {c_name} is {spelling} (a property)"
    if kind == "function":
        import inspect
        try:
            target = namespace
            for part in parts[1:]:
                target = getattr(target, part)
            spelling += str(inspect.signature(target)).split(" -> ")[0]
        except (AttributeError, TypeError, ValueError):
            pass
    return f"; raylib's {c_name} is {spelling}"


def _namespace():
    namespace = _Namespace()
    for name, value in globals().items():
        if name not in ("_Namespace", "_namespace", "_raylib_hint", "_DEVICES", "_importlib", "_sys", "_types",
                        "__builtins__"):
            object.__setattr__(namespace, name, value)
    return namespace


_sys.modules[__name__] = _namespace()
