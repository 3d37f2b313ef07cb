"""A look at a glTF file's structure before raylib reads its animations.

raylib 6.0's glTF animation loader takes the parent node of the first joint of the first
skin without checking that there is one, and dereferences it: a file whose skeleton root
is a top-level node (or whose skin has no joints) crashes the process. Such files, and
files whose JSON cannot be read at all, are kept from it.
"""
import json
import struct

_GLB_MAGIC = b"glTF"
_JSON_CHUNK = 0x4E4F534A


def _document(data):
    if data[:4] == _GLB_MAGIC:
        if len(data) < 20:
            return None
        length, kind = struct.unpack_from("<II", data, 12)
        if kind != _JSON_CHUNK or 20 + length > len(data):
            return None
        data = data[20:20 + length]
    return json.loads(data)


def animations_readable(path):
    """False when raylib's glTF animation loader would crash on the file at `path`."""
    try:
        with open(path, "rb") as f:
            document = _document(f.read())
        skins = document.get("skins") or []
        if not skins:
            return True
        joints = skins[0].get("joints") or []
        if not joints:
            return False
        first = joints[0]
        return any(first in (node.get("children") or []) for node in document.get("nodes") or [])
    except (OSError, ValueError, TypeError, AttributeError, RecursionError, struct.error):
        return False
