"""The enumerations carry raylib 6.0's own values, read from raylib's header."""
import enum
import os
import pathlib
import re
import subprocess

import pytest

import pelkin.enums

ROOT = pathlib.Path(__file__).resolve().parents[1]

# pelkin names that differ from the header's typedef names (rlgl.h's carry its rl prefix).
HEADER_NAMES = {"Key": "KeyboardKey", "FramebufferAttachType": "rlFramebufferAttachType",
                "FramebufferAttachTextureType": "rlFramebufferAttachTextureType"}
# GL's own component types, of which rlgl.h names two (RL_FLOAT, RL_UNSIGNED_BYTE).
NOT_IN_HEADERS = {"VertexAttribType"}


def raylib_header(name="raylib.h"):
    candidates = [ROOT / ".deps" / "raylib" / "include" / name]
    try:  # a system raylib that the build found instead
        include = subprocess.run(["pkg-config", "--variable=includedir", "raylib"], capture_output=True,
                                 text=True).stdout.strip()
    except OSError:
        include = ""
    if include:
        candidates.append(pathlib.Path(include) / name)
    for path in candidates:
        if path.is_file():
            return path.read_text()
    pytest.fail(f"{name} not found")


def header_enums():
    """{typedef name: {member name without the common prefix and underscores: value}}."""
    text = re.sub(r"//[^\n]*", "", raylib_header() + raylib_header("rlgl.h"))
    enums = {}
    for body, name in re.findall(r"typedef enum\s*\{(.*?)\}\s*(\w+)\s*;", text, flags=re.S):
        members, value = {}, -1
        for entry in filter(None, (e.strip() for e in body.split(","))):
            member, _, given = (part.strip() for part in entry.partition("="))
            value = int(given, 0) if given else value + 1
            members[member] = value
        prefix = os.path.commonprefix(list(members))
        prefix = prefix[:prefix.rfind("_") + 1]
        enums[name] = {m[len(prefix):].replace("_", "").upper(): v for m, v in members.items()}
    return enums


PELKIN_ENUMS = [cls for cls in vars(pelkin.enums).values()
                if isinstance(cls, type) and issubclass(cls, enum.IntEnum) and cls is not enum.IntEnum
                and cls.__name__ not in NOT_IN_HEADERS]


def test_the_header_is_read():
    enums = header_enums()
    assert enums["TextureFilter"]["ANISOTROPIC16X"] == 5
    assert enums["MouseCursor"]["NOTALLOWED"] == 10
    assert enums["ConfigFlags"]["VSYNCHINT"] == 0x40


@pytest.mark.parametrize("cls", PELKIN_ENUMS, ids=lambda cls: cls.__name__)
def test_members_and_values_match_raylib(cls):
    header = header_enums()[HEADER_NAMES.get(cls.__name__, cls.__name__)]
    # A member named as a Python keyword carries a trailing underscore (TraceLogLevel.None_).
    assert {m.name.upper().rstrip("_"): m.value for m in cls} == header


def test_vertex_attribute_types_are_gls():
    defines = dict(re.findall(r"#define RL_(FLOAT|UNSIGNED_BYTE)\s+(0x[0-9A-Fa-f]+)", raylib_header("rlgl.h")))
    types = pelkin.enums.VertexAttribType
    assert (types.Float, types.UnsignedByte) == (int(defines["FLOAT"], 16), int(defines["UNSIGNED_BYTE"], 16))
    # GL numbers its seven component types from GL_BYTE on.
    assert [t.value for t in types] == list(range(0x1400, 0x1407))
