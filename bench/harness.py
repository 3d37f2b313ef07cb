"""What the benchmark scripts share: timeit statements timed side by side, C peers built
against the libraylib that pelkin loads, workers in interpreters of their own (pygame-ce's
in its own environment), and the per-frame drawing harness with its table of ratios to C.

Imports neither pelkin nor a peer: pygame-ce's worker runs in an environment without pelkin.
"""
import json
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import time

ROOT = pathlib.Path(__file__).resolve().parents[1]
TARGET_SECONDS = 0.04  # per repeat and timer


# ---- timeit statements

def best_ns(timers, repeats, number=None):
    """Best time per operation in ns for each timeit.Timer, the timers interleaved repeat by
    repeat: each runs `number` times a repeat, or about TARGET_SECONDS by its autorange."""
    if number is not None:
        numbers = [number] * len(timers)
    else:
        numbers = [max(1, int(t.autorange()[0] * TARGET_SECONDS / 0.2)) for t in timers]
    best = [float("inf")] * len(timers)
    for _ in range(repeats):
        for i, t in enumerate(timers):
            best[i] = min(best[i], t.timeit(numbers[i]) / numbers[i] * 1e9)
    return best


def print_header(header):
    print(header)
    print("-" * len(header))


# ---- C peers

class CPeerError(RuntimeError):
    """No C compiler or raylib header here, or the program did not build (its message is
    the compiler's)."""


def raylib_c_flags():
    """Compiler flags for a program against the libraylib that pelkin loads (the package's
    own copy, else the project's build)."""
    import pelkin
    include = ROOT / ".deps" / "raylib" / "include"
    lib_dir = pathlib.Path(pelkin.__file__).resolve().parent / "_lib"
    if not (lib_dir / "libraylib.so.600").exists():
        lib_dir = ROOT / ".deps" / "raylib" / "lib"
    if not (include / "raylib.h").exists():
        return None
    return [f"-I{include}", f"-L{lib_dir}", "-l:libraylib.so.600", f"-Wl,-rpath,{lib_dir}", "-lm", "-lpthread"]


def run_c(source, *args):
    """Builds the C `source` with -O2 against pelkin's libraylib and runs it with `args`;
    its CompletedProcess (text output captured, not checked)."""
    compiler = shutil.which(os.environ.get("CC", "cc")) or shutil.which("gcc")
    flags = raylib_c_flags()
    if compiler is None or flags is None:
        raise CPeerError("no C compiler or raylib header")
    with tempfile.TemporaryDirectory() as tmp:
        path, program = pathlib.Path(tmp, "bench.c"), pathlib.Path(tmp, "bench")
        path.write_text(source)
        build = subprocess.run([compiler, "-O2", str(path), "-o", str(program), *flags], capture_output=True, text=True)
        if build.returncode != 0:
            raise CPeerError(build.stderr)
        return subprocess.run([str(program), *map(str, args)], capture_output=True, text=True)


# ---- workers in interpreters of their own

def pygame_ce_python():
    """pygame-ce's interpreter: this one if its pygame is pygame-ce, else the environment
    `make bench` makes for it (pygame and pygame-ce cannot share one)."""
    os.environ.setdefault("PYGAME_HIDE_SUPPORT_PROMPT", "1")
    try:
        import pygame
        if getattr(pygame, "IS_CE", False):
            return sys.executable
    except ImportError:
        pass
    own = ROOT / ".venv-pygame-ce" / "bin" / "python"
    return str(own) if own.exists() else sys.executable


def run_worker(script, name, python=None):
    """The JSON a script's worker `name` prints last (`script --worker name`), or
    {"error": its last line of stderr}."""
    result = subprocess.run([python or sys.executable, script, "--worker", name], capture_output=True, text=True,
                            stdin=subprocess.DEVNULL)
    lines = result.stdout.strip().splitlines()
    if result.returncode != 0 or not lines:
        return {"error": (result.stderr.strip().splitlines() or ["failed"])[-1]}
    return json.loads(lines[-1])


def main_or_worker(main, workers):
    """`script --worker name` prints the JSON of workers[name](); a plain run is main()."""
    if sys.argv[1:2] == ["--worker"]:
        print(json.dumps(workers[sys.argv[2]]()))
    else:
        main()


# ---- drawing frames

def best_of_frames(frames, calls, begin, loops, end):
    """{row: ns per call} for each loop of `calls` calls, and the whole frame in ms."""
    best = {label: float("inf") for label in loops}
    best["frame"] = float("inf")
    for _ in range(frames):
        f0 = time.perf_counter()
        begin()
        for label, loop in loops.items():
            t0 = time.perf_counter()
            loop()
            best[label] = min(best[label], (time.perf_counter() - t0) / calls * 1e9)
        end()
        best["frame"] = min(best["frame"], (time.perf_counter() - f0) * 1e3)
    return best


def pelkin_frames(width, height):
    """A pelkin window without a frame limit, and its frame's begin (clearing to the common
    background) and end."""
    from pelkin.window.window import window
    window.init(width, height, "bench")
    window.target_fps = 0

    def begin():
        window.begin_drawing()
        window.clear((245, 245, 245, 255))

    return window, begin, window.end_drawing


def cffi_frames(width, height):
    """The same through the CFFI binding of raylib: the module, begin and end."""
    import raylib as r
    r.SetTraceLogLevel(r.LOG_WARNING)
    r.InitWindow(width, height, b"bench")
    r.SetTargetFPS(0)
    background = r.ffi.new("Color *", (245, 245, 245, 255))[0]

    def begin():
        r.BeginDrawing()
        r.ClearBackground(background)

    return r, begin, r.EndDrawing


def pygame_ce_screen(width, height):
    """pygame-ce's display surface, refusing plain pygame."""
    os.environ.setdefault("PYGAME_HIDE_SUPPORT_PROMPT", "1")
    import pygame
    if not getattr(pygame, "IS_CE", False):
        raise RuntimeError(f"pygame {pygame.version.ver} is not pygame-ce")
    pygame.display.init()
    return pygame, pygame.display.set_mode((width, height))


def c_frames_result(source):
    """The {row: ns} JSON that a C frame program prints last."""
    out = run_c(source)
    out.check_returncode()
    return json.loads(out.stdout.strip().splitlines()[-1])


def frame_report(script, workers, rows, title, loop_statement, c_target):
    """Runs each worker of `script` in its own process and prints the table: ns per call of
    each row for every library, pelkin / C, and whether pelkin is within `c_target` x C;
    then pelkin's calls less the bare Python loop (its `loop` row, `loop_statement`)."""
    def cell(value, width):
        return f"{value:{width}.1f}" if isinstance(value, float) else f"{'-':>{width}}"

    results = {name: run_worker(script, name, pygame_ce_python() if name == "pygame-ce" else None)
               for name in workers}
    print(title)
    print(f"{'call':22}" + "".join(f"{name:>15}" for name in workers) + f"{'pelkin/C':>10}  target")
    missed = []
    for label in rows + ["frame"]:
        values = [results[name].get(label) for name in workers]
        c, p = results["C"].get(label), results["pelkin"].get(label)
        ratio = p / c if isinstance(p, float) and isinstance(c, float) and c > 0 else None
        verdict = ""
        if label != "frame" and ratio is not None:
            verdict = "met" if ratio <= c_target else "MISSED"
            if ratio > c_target:
                missed.append(label)
        print(f"{label:22}" + "".join(cell(v, 15) for v in values) +
              (f"{ratio:10.2f}" if ratio is not None else f"{'-':>10}") + f"  {verdict}")
    loop = results["pelkin"].get("loop")
    if isinstance(loop, float):
        print(f"\nthe Python loop alone (`{loop_statement}`): {loop:.1f} ns per iteration; "
              "pelkin's calls without it:")
        for label in rows:
            c, p = results["C"].get(label), results["pelkin"].get(label)
            if isinstance(c, float) and isinstance(p, float):
                print(f"  {label:22} {p - loop:9.1f} ns, {(p - loop) / c:.2f} x C")
    for name in workers:
        if "error" in results[name]:
            print(f"{name}: {results[name]['error']}")
    if missed:
        print(f"\ntarget missed (pelkin within {c_target}x of C per call): " + ", ".join(missed))
