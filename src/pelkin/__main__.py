"""`python -m pelkin`: which pelkin, which raylib, which Python, and which modules import.

Exits with status 1 when a module fails to import, so scripts can use it as a check.
"""

import importlib
import os
import platform
import struct
import sys

import pelkin

from pelkin._homes import HOMES

# Every module that defines a public name, in the table's layer order, and the build record:
# the generated table lists them all, so this report cannot fall behind a new module. A name
# whose home is its own package (`rlgl`: the package hands on its one extension module)
# stands for that module.
MODULES = (*dict.fromkeys(f"{home}.{name}" if home == f"pelkin.{name}" else home for name, home in HOMES.items()),
           "pelkin._build_info._build_info")


def built_against():
    try:
        from pelkin._build_info._build_info import RAYLIB_VERSION
    except ImportError as error:
        return f"unknown ({error})"
    return RAYLIB_VERSION


def loaded_raylib_files():
    """Paths of every libraylib mapped into this process, in the order first seen."""
    paths = []
    try:
        with open("/proc/self/maps") as maps:
            for line in maps:
                fields = line.split(maxsplit=5)
                if len(fields) == 6:
                    path = fields[5].strip()
                    if "libraylib" in os.path.basename(path) and path not in paths:
                        paths.append(path)
    except OSError:
        pass
    return paths


def elf_soname(path):
    """The DT_SONAME of a 64-bit little-endian ELF shared library, or None."""
    try:
        with open(path, "rb") as f:
            data = f.read()
    except OSError:
        return None
    if data[:4] != b"\x7fELF" or data[4] != 2 or data[5] != 1:
        return None
    shoff, = struct.unpack_from("<Q", data, 0x28)
    shentsize, shnum = struct.unpack_from("<HH", data, 0x3A)
    sections = [struct.unpack_from("<IIQQQQIIQQ", data, shoff + i * shentsize) for i in range(shnum)]
    for _, sh_type, _, _, offset, size, link, _, _, _ in sections:
        if sh_type != 6:  # SHT_DYNAMIC
            continue
        strtab_offset = sections[link][4]
        for pos in range(offset, offset + size, 16):
            tag, value = struct.unpack_from("<qQ", data, pos)
            if tag == 0:  # DT_NULL
                break
            if tag == 14:  # DT_SONAME
                start = strtab_offset + value
                return data[start:data.index(b"\0", start)].decode()
    return None


def version_from_soname(soname):
    # raylib's soname carries its API version, major * 100 + minor (libraylib.so.600 is 6.0).
    suffix = soname.rpartition(".so.")[2]
    if not suffix.isdigit():
        return "unknown"
    number = int(suffix)
    return f"{number // 100}.{number % 100}"


def main():
    results = []
    for name in MODULES:
        try:
            importlib.import_module(name)
        except Exception as error:  # any failure to import is what this reports
            results.append((name, f"failed: {type(error).__name__}: {error}"))
        else:
            results.append((name, "ok"))

    print(f"pelkin {pelkin.__version__}")
    print(f"raylib built against: {built_against()}")
    files = loaded_raylib_files()
    if not files:
        print("raylib at run time: not loaded")
    for path in files:
        soname = elf_soname(path)
        version = version_from_soname(soname) if soname else "unknown"
        print(f"raylib at run time: {version} ({soname or 'no soname'}, {os.path.realpath(path)})")
    print(f"Python {platform.python_version()} ({sys.executable})")
    print("modules:")
    width = max(len(name) for name in MODULES)
    for name, outcome in results:
        print(f"  {name:<{width}}  {outcome}")
    return 0 if all(outcome == "ok" for _, outcome in results) else 1


def run():
    try:
        status = main()
        sys.stdout.flush()
    except BrokenPipeError:
        # The reader went away (`python -m pelkin | head`). Output still buffered would
        # fail again at exit, so stdout points at /dev/null from here on.
        os.dup2(os.open(os.devnull, os.O_WRONLY), sys.stdout.fileno())
        status = 1
    sys.exit(status)


if __name__ == "__main__":
    run()
