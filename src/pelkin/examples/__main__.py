"""python -m pelkin.examples [NAME]: lists the gallery, or runs one of its programs."""
import ast
import pathlib
import runpy
import sys

HERE = pathlib.Path(__file__).resolve().parent


def programs() -> dict[str, str]:
    """{name: first line of its docstring} for every program of the gallery."""
    found = {}
    for path in sorted(HERE.glob("*.py")):
        if path.name.startswith("_"):
            continue
        doc = ast.get_docstring(ast.parse(path.read_text(encoding="utf-8"))) or ""
        found[path.stem] = doc.partition("\n")[0]
    return found


def main(argv: list[str]) -> int:
    gallery = programs()
    if not argv:
        width = max(map(len, gallery))
        print("pelkin's gallery; run one with: python -m pelkin.examples NAME")
        for name, line in gallery.items():
            print(f"  {name:<{width}}  {line}")
        return 0
    name = argv[0]
    if name not in gallery:
        print(f"no program named {name!r} in the gallery; python -m pelkin.examples lists them",
              file=sys.stderr)
        return 2
    sys.argv = [name, *argv[1:]]
    runpy.run_module(f"pelkin.examples.{name}", run_name="__main__", alter_sys=True)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
