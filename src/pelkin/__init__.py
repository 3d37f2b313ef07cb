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


def __getattr__(name):
    home = _HOMES.get(name)
    if home is None:
        raise AttributeError(f"module {__name__!r} has no attribute {name!r}")
    value = getattr(_importlib.import_module(home), name)
    # Stored directly in the namespace: later lookups never come back here.
    globals()[name] = value
    return value


def __dir__():
    return sorted(set(globals()) | set(_HOMES))


class _Namespace(_types.ModuleType):
    """The package module: its public names win over same-named subpackages."""

    def __setattr__(self, name, value):
        # The import system binds every loaded subpackage on its parent; pelkin.mouse, the
        # home of the `mouse` device, must not hide the device.
        if name in _HOMES and isinstance(value, _types.ModuleType) and value.__name__ == f"{__name__}.{name}":
            return
        super().__setattr__(name, value)


_sys.modules[__name__].__class__ = _Namespace
