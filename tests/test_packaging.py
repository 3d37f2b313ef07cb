"""The package as users get it: its type stubs, its examples, `python -m pelkin`, and
a wheel that works in a clean virtual environment.

Stubs and examples are checked against the installed package, from a scratch working
directory, so nothing in the source tree stands in for what was installed.
"""
import ast
import importlib
import inspect
import os
import pathlib
import pydoc
import re
import subprocess
import sys
import tarfile
import zipfile

import pytest

import pelkin

from support.gallery import CASES, run_case

ROOT = pathlib.Path(__file__).resolve().parents[1]
PACKAGE = pathlib.Path(pelkin.__file__).resolve().parent

# Every module that ships a stub, in import order.
MODULES = (
    "pelkin.color.color",
    "pelkin.rectangle.rectangle",
    "pelkin.vector2.vector2",
    "pelkin.vector3.vector3",
    "pelkin.vector4.vector4",
    "pelkin.matrix.matrix",
    "pelkin.ray.ray",
    "pelkin.ray_collision.ray_collision",
    "pelkin.bounding_box.bounding_box",
    "pelkin.transform.transform",
    "pelkin.camera2d.camera2d",
    "pelkin.camera3d.camera3d",
    "pelkin.raymath.raymath",
    "pelkin.camera.camera",
    "pelkin.shapes3d.shapes3d",
    "pelkin.window.window",
    "pelkin.mouse.mouse",
    "pelkin.keyboard.keyboard",
    "pelkin.gamepad.gamepad",
    "pelkin.touch.touch",
    "pelkin.gestures.gestures",
    "pelkin.audio.audio",
    "pelkin.wave.wave",
    "pelkin.audio_stream.audio_stream",
    "pelkin.sound.sound",
    "pelkin.music.music",
    "pelkin.image.image",
    "pelkin.texture.texture",
    "pelkin._build_info._build_info",
)


def run(args, cwd, env=None, timeout=240):
    return subprocess.run(args, cwd=cwd, env=env, stdin=subprocess.DEVNULL, capture_output=True,
                          text=True, timeout=timeout)


def explain(result):
    return f"exit status {result.returncode}\n--- stdout ---\n{result.stdout}\n--- stderr ---\n{result.stderr}"


# Type stubs.

def test_stubtest_passes(tmp_path):
    # The package with every module below it, the namespace's stub included.
    result = run([sys.executable, "-m", "mypy.stubtest", "pelkin",
                  "--allowlist", str(ROOT / "tests" / "stubtest_allowlist.txt")], cwd=tmp_path)
    assert result.returncode == 0, explain(result)


def stub_properties(module_name):
    """{class name: {property: set of "get"/"set"/"delete"}} as the installed stub declares."""
    stub = PACKAGE.joinpath(*module_name.split(".")[1:]).with_suffix(".pyi")
    classes = {}
    for node in ast.parse(stub.read_text()).body:
        if not isinstance(node, ast.ClassDef) or node.name.startswith("_"):
            continue
        props = classes.setdefault(node.name, {})
        for item in node.body:
            if not isinstance(item, ast.FunctionDef):
                continue
            for decorator in item.decorator_list:
                if isinstance(decorator, ast.Name) and decorator.id == "property":
                    props.setdefault(item.name, set()).add("get")
                elif isinstance(decorator, ast.Attribute) and decorator.attr in ("setter", "deleter"):
                    props.setdefault(item.name, set()).add("set" if decorator.attr == "setter" else "delete")
    return classes


class NoConversion:
    """A value that no setter converts: a writable property refuses it with TypeError
    before doing anything, a read-only one with AttributeError."""


def runtime_access(descriptor, instance):
    access = {"get"}
    try:
        descriptor.__set__(instance, NoConversion())
    except TypeError:
        access.add("set")
    except AttributeError:
        pass
    try:
        descriptor.__delete__(instance)
        access.add("delete")
    except (NotImplementedError, AttributeError):
        pass
    return access


# stubtest cannot tell read-only native properties from writable ones; this can.
@pytest.mark.parametrize("module_name", MODULES)
def test_stub_properties_are_read_only_or_writable_as_at_run_time(module_name):
    module = importlib.import_module(module_name)
    for class_name, declared in stub_properties(module_name).items():
        cls = getattr(module, class_name)
        if cls.__name__ == "Color":  # an immutable value is made from its fields (its channels)
            instance = cls(0, 0, 0)
        else:
            try:
                instance = cls.__new__(cls)
            except TypeError:  # a device type that only its module makes: its one instance
                instance = next(value for value in vars(module).values() if type(value) is cls)
        actual = {name: runtime_access(value, instance) for name, value in vars(cls).items()
                  if type(value).__name__ == "getset_descriptor" and not name.startswith("__")}
        assert declared == actual, f"{class_name}: stub {declared} vs run time {actual}"


def undocumented_stub_names(stub):
    """The public classes and functions of a stub without a docstring. A property's setter
    and deleter share its getter's docstring, overloads share the first one's."""
    missing, documented = [], set()

    def walk(body, prefix):
        for node in body:
            if not isinstance(node, (ast.ClassDef, ast.FunctionDef)):
                continue
            name = prefix + node.name
            if isinstance(node, ast.ClassDef) and not node.name.startswith("_"):
                walk(node.body, name + ".")
            accessor = any(isinstance(d, ast.Attribute) and d.attr in ("setter", "deleter")
                           for d in node.decorator_list)
            if node.name.startswith("_") and node.name != "__init__" or accessor:
                continue
            if ast.get_docstring(node) is not None:
                documented.add(name)
            missing.append(name)

    walk(ast.parse(stub.read_text()).body, "")
    return sorted(set(missing) - documented)


def test_every_public_name_of_the_stubs_has_a_docstring():
    stubs = [stub for stub in PACKAGE.rglob("*.pyi")
             if not any(part.startswith("_") for part in stub.relative_to(PACKAGE).parent.parts)]
    assert len(stubs) >= len(MODULES) - 1
    undocumented = {str(stub.relative_to(PACKAGE)): names for stub in stubs if (names := undocumented_stub_names(stub))}
    assert not undocumented


# The types whose objects carry no docstrings, and the rest.
DOCSTRING_FREE_TYPES = {"Vector3", "Mouse", "Audio", "Sound", "Music", "Texture"}


@pytest.mark.parametrize("name", [name for name in pelkin.__all__ if isinstance(getattr(pelkin, name), type)
                                  and not issubclass(getattr(pelkin, name), int)])
def test_every_type_shows_its_constructor_parameters(name):
    cls = getattr(pelkin, name)
    signature = inspect.signature(cls)
    assert "args" not in signature.parameters and "kwargs" not in signature.parameters
    # help() shows the signature under the class line (wrapped when long), not an empty "()".
    head = pydoc.render_doc(cls, renderer=pydoc.plaintext).partition("Methods")[0]
    assert all(f"{parameter}=" in head or f"{parameter}," in head or f"{parameter})" in head
               for parameter in signature.parameters)
    assert "*args" not in head
    if cls.__name__ in DOCSTRING_FREE_TYPES:
        assert cls.__doc__ is None and vars(cls)["__doc__"] is None
    else:
        assert cls.__doc__ and "\n" not in cls.__doc__.strip()


def undocumented_members(value):
    """The public members of a type (or of a device object's type) that carry no docstring at
    run time: its methods, static methods and properties, and the type itself."""
    cls = value if isinstance(value, type) else type(value)
    if cls.__name__ in DOCSTRING_FREE_TYPES or cls.__module__ == "enum":
        return []
    missing = [] if cls.__doc__ else [cls.__name__]
    for name, member in vars(cls).items():
        if name.startswith("_") or issubclass(cls, int) and isinstance(member, cls):
            continue
        if isinstance(member, (staticmethod, classmethod)):
            member = member.__func__
        if callable(member) or type(member).__name__ in ("getset_descriptor", "property", "member_descriptor"):
            if not member.__doc__:
                missing.append(f"{cls.__name__}.{name}")
    return missing


@pytest.mark.parametrize("name", pelkin.__all__)
def test_every_public_name_has_a_docstring_at_run_time(name):
    # help() and editors read __doc__; the six specified types carry none, as specified.
    value = getattr(pelkin, name)
    if isinstance(value, type) or type(value).__module__.startswith("pelkin.") and not callable(value):
        assert not undocumented_members(value)
    elif callable(value):
        assert value.__doc__, name


def test_vector3_signature_names_its_positional_parameters():
    from pelkin.vector3.vector3 import Vector3

    assert str(inspect.signature(Vector3)) == "(x=0.0, y=0.0, z=0.0, /)"
    assert Vector3().__doc__ is None


def test_examples_pass_strict_mypy(tmp_path):
    # The gallery as installed, with its driver and block font.
    result = run([sys.executable, "-m", "mypy", "--strict", "--cache-dir", str(tmp_path / "cache"),
                  "-p", "pelkin.examples"], cwd=tmp_path)
    assert result.returncode == 0, explain(result)


def test_strict_mypy_catches_misuse(tmp_path):
    # The stubs must be strict enough to flag what raises at run time.
    misuse = tmp_path / "misuse.py"
    misuse.write_text(
        "from pelkin.vector3.vector3 import Vector3\n"
        "from pelkin.texture.texture import Texture\n"
        "v = Vector3(1, 2, 3)\n"
        "v *= 2\n"                      # no in-place scaling
        "w = 2 * v\n"                   # no reflected operators
        "v.xyz = Vector3()\n"           # swizzles are read-only
        "Texture().width = 3\n"         # read-only property
        "Texture.load(b'x.png')\n"      # file names are str
        "Vector3(1, 2)\n")              # 0, 1 or 3 arguments
    result = run([sys.executable, "-m", "mypy", "--strict", "--cache-dir", str(tmp_path / "cache"),
                  str(misuse)], cwd=tmp_path)
    flagged = {int(line.split(":")[1]) for line in result.stdout.splitlines() if ": error:" in line}
    assert flagged == {4, 5, 6, 7, 8, 9}, explain(result)


# python -m pelkin.

def test_python_m_pelkin_reports_versions_and_modules(tmp_path):
    result = run([sys.executable, "-m", "pelkin"], cwd=tmp_path)
    assert result.returncode == 0, explain(result)
    lines = result.stdout.splitlines()
    assert lines[0] == f"pelkin {pelkin.__version__}"
    assert lines[1] == "raylib built against: 6.0"
    runtime = re.fullmatch(r"raylib at run time: 6\.0 \(libraylib\.so\.600, (.+)\)", lines[2])
    assert runtime and os.path.isfile(runtime.group(1)), lines[2]
    assert lines[3].startswith(f"Python {sys.version.split()[0]} ")
    reported = dict(line.split(None, 1) for line in lines[5:])
    # Every extension module the package ships, found on disk, and the enums.
    shipped = {".".join(("pelkin", *so.relative_to(PACKAGE).parent.parts, so.name.split(".")[0]))
               for so in PACKAGE.glob("*/*.cpython-*.so")}
    assert set(reported) == shipped | {"pelkin.enums"}
    assert set(reported.values()) == {"ok"}


def test_python_m_pelkin_names_a_module_that_fails(tmp_path):
    code = ("import runpy, sys\n"
            "sys.modules['pelkin.music.music'] = None\n"
            "runpy.run_module('pelkin', run_name='__main__')\n")
    result = run([sys.executable, "-c", code], cwd=tmp_path)
    assert result.returncode == 1, explain(result)
    line = next(line for line in result.stdout.splitlines() if "pelkin.music.music" in line)
    assert "failed: ModuleNotFoundError" in line
    assert re.search(r"pelkin\.sound\.sound +ok", result.stdout)


# The wheel.

WHEEL_SMOKE = """
import os, sys, tempfile
import pelkin
from pelkin.vector3.vector3 import Vector3
from pelkin.window.window import window
from pelkin.image.image import Image
from pelkin.texture.texture import Texture
from pelkin.audio.audio import audio
from pelkin.sound.sound import Sound
from pelkin.music.music import Music
from pelkin.mouse.mouse import mouse

venv = sys.argv[1]
assert pelkin.__file__.startswith(venv), pelkin.__file__
assert (Vector3(1, 2, 3) + Vector3(1, 1, 1)) * 2 == Vector3(4, 6, 8)
window.init(64, 48, "wheel")
texture = Texture.load_from_image(Image.gen_color(4, 4, (255, 0, 0, 255)))
assert texture.valid and texture.width == 4
window.begin_drawing()
window.draw_texture(texture, 0, 0)
window.end_drawing()
print("mouse at", mouse.x, mouse.y)
texture.unload()
window.close()
data = os.path.join(os.path.dirname(pelkin.__file__), "data")
audio.init()
for name in sorted(os.listdir(data)):
    path = os.path.join(data, name)
    if name.endswith(".wav"):
        assert Sound.load(path).valid, name
    if name.endswith(".ogg"):
        assert Music.load(path).valid, name
audio.close()
for line in open("/proc/self/maps"):
    if "libraylib" in line:
        assert line.split()[-1].startswith(venv), line
print("wheel works")
"""


WHEEL_TOOLS = ROOT / ".venv-wheel" / "bin"


def repaired_wheel(tmp_path):
    """`pip wheel .`, then auditwheel's repair for the manylinux tag it finds (as `make wheel`
    does): the wheel carries libraylib and the libraries the policy keeps from the system."""
    if not (WHEEL_TOOLS / "auditwheel").exists():
        pytest.skip("auditwheel is not installed: `make test` installs it into .venv-wheel")
    raw, repaired = tmp_path / "raw", tmp_path / "wheelhouse"
    result = run([sys.executable, "-m", "pip", "wheel", "-q", "--no-build-isolation", "--no-deps",
                  "-w", str(raw), str(ROOT)], cwd=tmp_path, timeout=540)
    assert result.returncode == 0, explain(result)
    tools_env = dict(os.environ, PATH=f"{WHEEL_TOOLS}{os.pathsep}{os.environ['PATH']}")
    result = run([str(WHEEL_TOOLS / "auditwheel"), "repair", "-w", str(repaired), *map(str, raw.glob("*.whl"))],
                 cwd=tmp_path, env=tools_env)
    assert result.returncode == 0, explain(result)
    wheel, = repaired.glob("pelkin-*.whl")
    result = run([str(WHEEL_TOOLS / "auditwheel"), "show", str(wheel)], cwd=tmp_path, env=tools_env)
    assert result.returncode == 0, explain(result)
    tag = re.search(r'consistent with\s+the\s+following\s+platform\s+tag:\s+"(manylinux_\d+_\d+_x86_64)"',
                    result.stdout)
    assert tag and wheel.name.endswith(f"-{tag.group(1)}.whl"), explain(result)
    return wheel


def test_wheel_installs_and_works_in_a_clean_venv(tmp_path):
    wheel = repaired_wheel(tmp_path)
    names = set(zipfile.ZipFile(wheel).namelist())
    assert {"pelkin/py.typed", "pelkin/_lib/libraylib.so.600", "pelkin/examples/__main__.py",
            "pelkin/examples/assets/eat.wav", "pelkin/data/bar.glb"} <= names
    # What the manylinux policy does not take from the system travels in the wheel.
    assert any(n.startswith("pelkin.libs/libOpenGL") for n in names), sorted(names)
    for module in MODULES:
        base = module.replace(".", "/")
        assert base + ".pyi" in names
        assert any(n.startswith(base + ".cpython-313") and n.endswith(".so") for n in names), module
    assert not [n for n in names if n.endswith((".cpp", ".hpp"))]

    venv = tmp_path / "venv"
    base_python = getattr(sys, "_base_executable", sys.executable)
    result = run([base_python, "-m", "venv", "--without-pip", str(venv)], cwd=tmp_path)
    assert result.returncode == 0, explain(result)
    python = venv / "bin" / "python"
    # This interpreter's pip installs into the new environment; no index is consulted.
    result = run([sys.executable, "-m", "pip", "--python", str(python), "install", "-q", "--no-index",
                  "--no-deps", str(wheel)], cwd=tmp_path)
    assert result.returncode == 0, explain(result)

    env = {k: v for k, v in os.environ.items() if k not in ("PYTHONPATH", "LD_LIBRARY_PATH", "PYTHONHOME")}
    result = run([str(python), "-c", WHEEL_SMOKE, os.path.realpath(venv)], cwd=tmp_path, env=env, timeout=60)
    assert result.returncode == 0 and "wheel works" in result.stdout, explain(result)
    result = run([str(python), "-m", "pelkin"], cwd=tmp_path, env=env, timeout=60)
    assert result.returncode == 0, explain(result)
    assert "_lib/libraylib.so.600" in result.stdout and str(venv) in result.stdout, explain(result)
    # Two programs of the gallery, from the installed package.
    for case in (case for case in CASES if case.id in ("snake-turns", "shapes_tour")):
        case.check(run_case(case, python, tmp_path, env, prefix="wheel-"))


def symbol_versions(prefix):
    """The highest `prefix`_x.y... version the package's shared libraries ask of the system."""
    found = set()
    for library in [*PACKAGE.glob("*/*.so"), *PACKAGE.glob("_lib/*.so*")]:
        table = run(["objdump", "-T", str(library)], cwd=ROOT).stdout
        found |= {tuple(map(int, v.split("."))) for v in re.findall(rf"\({prefix}_([\d.]+)\)", table)}
    return max(found)


# GCC 11's libstdc++ is GLIBCXX_3.4.29.
@pytest.mark.parametrize("prefix, claim, highest", [("GLIBC", r"glibc (\d+)\.(\d+) or later", None),
                                                    ("GLIBCXX", r"libstdc\+\+ of GCC 11 or later", (3, 4, 29))])
def test_readme_names_the_oldest_c_libraries_the_build_runs_on(prefix, claim, highest):
    said = re.search(claim, " ".join((ROOT / "README.md").read_text().split()))
    assert said, claim
    if highest is None:
        assert symbol_versions(prefix) == tuple(map(int, said.groups()))
    else:
        assert symbol_versions(prefix) <= highest


# The source distribution.

SDIST_SMOKE = """
import sys
import pelkin as rl
from pelkin.image.image import Image

assert rl.__file__.startswith(sys.argv[1]), rl.__file__
rl.window.init(64, 48, "sdist")
with rl.drawing():
    rl.clear_background(rl.RED)
assert Image.from_screen().get_pixel(5, 5) == rl.RED
rl.window.close()
print("sdist works")
"""


def test_sdist_builds_patched_raylib_in_a_clean_venv_without_apt(tmp_path):
    # As `make sdist` makes it.
    result = run([sys.executable, "-c", "import sys, scikit_build_core.build as b; print(b.build_sdist(sys.argv[1]))",
                  str(tmp_path / "dist")], cwd=ROOT)
    assert result.returncode == 0, explain(result)
    sdist = tmp_path / "dist" / result.stdout.split()[-1]
    with tarfile.open(sdist) as tar:
        names = {name.split("/", 1)[1] for name in tar.getnames() if "/" in name}
    patches = {f"patches/raylib/{p.name}" for p in (ROOT / "patches" / "raylib").glob("*.patch")}
    assert patches and patches | {".deps/src/raylib_6.0+ds.orig.tar.gz", "tools/fetch-raylib.sh"} <= names
    assert not [n for n in names if n.startswith((".venv", "build/", ".deps/raylib"))]

    # No apt, and a system raylib that pkg-config finds but that must not be linked.
    fake = tmp_path / "fake"
    (fake / "bin").mkdir(parents=True)
    for tool in ("apt-get", "apt"):
        (fake / "bin" / tool).write_text(f"#!/bin/sh\necho {tool} >> {fake}/used\nexit 1\n")
        (fake / "bin" / tool).chmod(0o755)
    (fake / "raylib.pc").write_text("Name: raylib\nDescription: unpatched\nVersion: 6.0.0\n"
                                    f"Libs: -L{fake}/nowhere -lraylib\nCflags: -I{fake}/nowhere\n")
    venv = tmp_path / "venv"
    base_python = getattr(sys, "_base_executable", sys.executable)
    result = run([base_python, "-m", "venv", str(venv)], cwd=tmp_path)
    assert result.returncode == 0, explain(result)
    env = {k: v for k, v in os.environ.items() if k not in ("PYTHONPATH", "LD_LIBRARY_PATH", "PYTHONHOME")}
    env.update(PATH=f"{fake / 'bin'}{os.pathsep}{env['PATH']}", PKG_CONFIG_PATH=str(fake))
    python = venv / "bin" / "python"
    result = run([str(python), "-m", "pip", "install", "-q", str(sdist)], cwd=tmp_path, env=env, timeout=1500)
    assert result.returncode == 0, explain(result)
    assert not (fake / "used").exists()

    result = run([str(python), "-c", SDIST_SMOKE, os.path.realpath(venv)], cwd=tmp_path, env=env, timeout=60)
    assert result.returncode == 0 and "sdist works" in result.stdout, explain(result)
    # The package's own raylib, built from the patched source, is the one loaded.
    result = run([str(python), "-m", "pelkin"], cwd=tmp_path, env=env, timeout=60)
    assert result.returncode == 0 and f"{os.path.realpath(venv)}" in result.stdout, explain(result)
    assert "_lib/libraylib.so.600" in result.stdout, explain(result)


# The samples of the README and of every page of docs/ (the tour, the guide, ...).

def readme_samples():
    pages = [ROOT / "README.md", *sorted((ROOT / "docs").glob("*.md"))]
    return [code for page in pages
            for code in re.findall(r"^```python\n(.*?)^```", page.read_text(), flags=re.S | re.M)]


def test_every_raylib_patch_has_a_row_in_the_patch_table():
    table = re.findall(r"^\| `(\d{4}-[\w-]+)` \|", (ROOT / "docs" / "untrusted-files.md").read_text(), flags=re.M)
    assert table == sorted(p.stem for p in (ROOT / "patches" / "raylib").glob("*.patch"))


@pytest.mark.parametrize("code", readme_samples(), ids=lambda code: code.splitlines()[0])
def test_readme_sample_runs_as_written(code, tmp_path):
    # Under the test harness's display and silent audio device; a loader that cannot
    # open its file makes raylib warn, which counts as a failure here.
    env = dict(os.environ, PYTHONFAULTHANDLER="1")
    result = run([sys.executable, "-c", code], cwd=tmp_path, env=env, timeout=120)
    assert result.returncode == 0, explain(result)
    assert "WARNING" not in result.stdout + result.stderr, explain(result)


def test_python_m_pelkin_into_a_closed_pipe_exits_quietly(tmp_path):
    # `python -m pelkin | head`: the reader may be gone before the report is written.
    read_end, write_end = os.pipe()
    os.close(read_end)
    with os.fdopen(write_end, "wb") as closed_pipe:
        result = subprocess.run([sys.executable, "-m", "pelkin"], cwd=tmp_path, stdin=subprocess.DEVNULL,
                                stdout=closed_pipe, stderr=subprocess.PIPE, text=True, timeout=120)
    assert result.returncode == 1
    assert result.stderr == ""
