"""Untrusted media files: mutants of small valid files, loaded by every loader that takes a
file and then used (played, updated, drawn, read back), in child processes with a time and
a memory limit (tests/support/file_fuzz_child.py). A crash, a hang, an abnormal exit or a memory
blow-up fails the run; the mutant that did it is saved, trimmed, and named in the failure.

Mutants: bit flips, bytes set to edge values, header fields (tests/support/file_seeds.py) set to 0,
1, the maximum, and just past the value they held, truncation, splices of two seeds,
deleted, repeated and inserted runs of bytes, and in text formats (seeds without header
fields) numbers of the text set the same way; one to three of them stacked.

PELKIN_FILE_FUZZ_MUTANTS sets the mutants per format (`make fuzz-files` sets it high),
PELKIN_FILE_FUZZ_SEED fixes the random seed, PELKIN_FILE_FUZZ_JOBS the children run at
once, PELKIN_FILE_FUZZ_FORMATS the formats to fuzz (comma-separated extensions, default
all), PELKIN_FILE_FUZZ_OUT where failing mutants are kept (default: the test's tmp dir).
"""
import concurrent.futures
import hashlib
import json
import os
import pathlib
import random
import re
import shutil
import signal
import subprocess
import sys
import time

import pytest

from conftest import DATA_DIR
from support.file_seeds import COMPANIONS, FORMATS, PICKY

HERE = pathlib.Path(__file__).resolve().parent
ASAN = "libasan" in os.environ.get("LD_PRELOAD", "")
MUTANTS = int(os.environ.get("PELKIN_FILE_FUZZ_MUTANTS", "500"))
JOBS = int(os.environ.get("PELKIN_FILE_FUZZ_JOBS", "2"))
BATCH = 100
# Seconds one file may take to load and be used; under the sanitizers all runs slower.
CASE_SECONDS = 30 if ASAN else 10
# Address space a child may add after opening the window and the audio device.
MEMORY_BUDGET = 1 << 30
CRASHERS = DATA_DIR / "crashers"


def child_env(asan_log):
    env = dict(os.environ, PYTHONPATH=os.pathsep.join(p for p in sys.path if p), PYTHONFAULTHANDLER="1")
    if ASAN:
        # The shadow memory rules out an address-space limit: ASan refuses huge blocks
        # instead, with a warning. The child's ASan output goes to a log of the batch's own,
        # read below, so that these warnings are not taken for reports of the whole run.
        extra = f"allocator_may_return_null=1:max_allocation_size_mb={MEMORY_BUDGET >> 20}:log_path={asan_log}"
        env["ASAN_OPTIONS"] = ":".join(filter(None, [env.get("ASAN_OPTIONS"), extra]))
    return env


def sanitizer_reported(text):
    return "ERROR: AddressSanitizer" in text or "runtime error:" in text


class Failure(Exception):
    def __init__(self, kind, detail):
        super().__init__(kind)
        self.kind, self.detail = kind, detail


def describe(result_code, stderr):
    if "Timeout (" in stderr:
        return "hang"
    if sanitizer_reported(stderr):
        return "sanitizer report"
    if "MemoryError" in stderr:
        return "memory blow-up"
    if result_code < 0:
        return f"crash: signal {-result_code} ({signal.strsignal(-result_code)})"
    return f"abnormal exit: status {result_code}"


def run_cases(cases, work):
    """Runs [(loader, path)] in one child: the outcomes and the seconds each case took, or
    Failure(kind, (index, stderr))."""
    work.mkdir(parents=True, exist_ok=True)
    job, progress, results = work / "job.json", work / "progress", work / "results.json"
    for stale in (progress, results):
        stale.unlink(missing_ok=True)
    job.write_text(json.dumps({"cases": [[loader, str(path)] for loader, path in cases], "progress": str(progress),
                               "results": str(results), "timeout": CASE_SECONDS,
                               "memory": 0 if ASAN else MEMORY_BUDGET}))
    asan_log = work / "asan"
    try:
        result = subprocess.run([sys.executable, str(HERE / "support" / "file_fuzz_child.py"), str(job)], env=child_env(asan_log),
                                stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                text=True, errors="replace", timeout=60 + CASE_SECONDS * (len(cases) + 2))
        code, stderr = result.returncode, result.stderr
    except subprocess.TimeoutExpired as expired:
        partial = expired.stderr or b""
        partial = partial.decode(errors="replace") if isinstance(partial, bytes) else partial
        code, stderr = -signal.SIGKILL, f"Timeout (the whole batch)\n{partial}"
    for log in work.glob("asan.*"):
        stderr += log.read_text(errors="replace")
        log.unlink()
    started = progress.read_text().split() if progress.exists() else []
    index = int(started[-1]) if started else -1
    broken = code != 0 or sanitizer_reported(stderr)
    if broken or not results.exists():
        raise Failure(describe(code, stderr), (index, stderr))
    results = json.loads(results.read_text())
    return results["outcomes"], results["seconds"]


def fails(loader, path, work, kind):
    try:
        run_cases([(loader, path)], work)
    except Failure as failure:
        return failure.kind == kind
    return False


def trimmed(data, loader, ext, work, kind, budget=60.0):
    """Drops runs of bytes, halving their length, while the same failure remains."""
    deadline = time.monotonic() + budget
    write_companions(ext, work)
    candidate = work / f"trim.{ext}"
    chunk = max(1, len(data) // 2)
    while chunk >= 1 and time.monotonic() < deadline:
        start = 0
        while start < len(data) and time.monotonic() < deadline:
            smaller = data[:start] + data[start + chunk:]
            candidate.write_bytes(smaller)
            if smaller and fails(loader, candidate, work, kind):
                data = smaller
            else:
                start += chunk
        chunk //= 2
    return data


def save_failure(data, fmt, loader, kind, report, work, out):
    """Keeps the mutant, what the child reported, and the trimmed mutant in `out`; returns
    their names."""
    out.mkdir(parents=True, exist_ok=True)
    tag = kind.split(":")[0].replace(" ", "-")
    name = f"{fmt}-{tag}-{hashlib.sha1(data).hexdigest()[:10]}"
    (out / f"{name}.{fmt}").write_bytes(data)
    (out / f"{name}.txt").write_text(f"{loader}: {kind}\n{report}")
    small = trimmed(data, loader, fmt, work, kind)
    (out / f"{name}-trimmed.{fmt}").write_bytes(small)
    return f"{name}.{fmt} ({len(data)} bytes), trimmed to {name}-trimmed.{fmt} ({len(small)} bytes)"


def write_companions(fmt, directory):
    for name, data in COMPANIONS.get(fmt, dict)().items():
        (directory / name).write_bytes(data)


# ---- mutations ----

def edge_values(size, held):
    top = (1 << (8 * size)) - 1
    values = {0, 1, top, top >> 1, (top >> 1) + 1, (held + 1) & top, (held - 1) & top, (held * 2) & top}
    values |= {(1 << bit) & top for bit in (7, 8, 15, 16, 24, 31)}
    values |= {((1 << bit) + 1) & top for bit in (8, 16, 31)}
    return sorted(values)


def set_field(rng, data, offset, size, order):
    if offset + size > len(data):
        return data, "field past the end"
    held = int.from_bytes(data[offset:offset + size], "little" if order == "<" else "big")
    value = rng.choice(edge_values(size, held))
    raw = value.to_bytes(size, "little" if order == "<" else "big")
    return data[:offset] + raw + data[offset + size:], f"field @{offset}/{size} {held} -> {value}"


# A number written out in a text format (glTF's JSON, OBJ, BMFont): there the numbers are
# the fields, and setting one keeps the text readable where byte changes mostly break it.
NUMBER = re.compile(rb"-?[0-9]{1,18}")


def set_number(rng, data):
    spots = [match.span() for match in NUMBER.finditer(data)]
    if not spots:
        return None
    start, end = rng.choice(spots)
    held = int(data[start:end])
    value = rng.choice(edge_values(4, held & 0xFFFFFFFF) + [-1, held + 1, held - 1])
    return data[:start] + b"%d" % value + data[end:], f"number @{start} {held} -> {value}"


def mutate_once(rng, data, fields, others):
    n = len(data)
    if not fields and rng.random() < 0.5:
        changed = set_number(rng, data)
        if changed:
            return changed
    op = rng.choice(["flip", "flip", "bytes", "field", "field", "field", "int", "truncate", "splice", "delete",
                     "repeat", "insert"])
    if op == "flip":
        out = bytearray(data)
        for _ in range(rng.randint(1, 8)):
            out[rng.randrange(n)] ^= 1 << rng.randrange(8)
        return bytes(out), "bit flips"
    if op == "bytes":
        out = bytearray(data)
        for _ in range(rng.randint(1, 4)):
            out[rng.randrange(n)] = rng.choice([0, 1, 0x7F, 0x80, 0xFF, rng.randrange(256)])
        return bytes(out), "bytes set"
    if op == "field" and fields:
        return set_field(rng, data, *rng.choice(fields))
    if op in ("field", "int"):
        size = rng.choice([1, 2, 4])
        offset = rng.randrange(max(1, min(n, 128) - size + 1))
        return set_field(rng, data, offset, size, rng.choice("<>"))
    if op == "truncate":
        cut = rng.randrange(min(n, 96)) if rng.random() < 0.4 else rng.randrange(n)
        return data[:cut], f"truncated to {cut}"
    if op == "splice":
        other = rng.choice(others)
        a, b = rng.randrange(n + 1), rng.randrange(len(other) + 1)
        return data[:a] + other[b:], f"splice {a} + other[{b}:]"
    start, length = rng.randrange(n), rng.choice([1, 2, 4, 8, 16, 64, 256])
    if op == "delete":
        return data[:start] + data[start + length:], f"deleted {length} @{start}"
    if op == "repeat":
        return data[:start] + data[start:start + length] * rng.randint(2, 8) + data[start + length:], f"repeated @{start}"
    return data[:start] + rng.randbytes(length) + data[start:], f"inserted {length} @{start}"


def mutant(rng, seeds):
    name, data, fields = rng.choice(seeds)
    others = [seed[1] for seed in seeds]
    steps = [name]
    for _ in range(rng.choice([1, 1, 1, 2, 2, 3])):
        if not data:
            break
        data, step = mutate_once(rng, data, fields, others)
        steps.append(step)
    return data, "; ".join(steps)


# ---- the runs ----

def fuzz_batch(fmt, loaders, seeds, base, first, count, root, out):
    """Mutants first..first+count of a format, loaded by each loader in one child."""
    work = root / f"{fmt}-{first}"
    files = work / "files"
    files.mkdir(parents=True)
    write_companions(fmt, files)
    made = []
    for i in range(first, first + count):
        data, how = mutant(random.Random(f"{base}-{fmt}-{i}"), seeds)
        path = files / f"m{i}.{fmt}"
        path.write_bytes(data)
        made.append((path, data, how))
    cases = [(loader, path) for path, _, _ in made for loader in loaders]
    counts, failures = {}, []
    while cases:
        try:
            outcomes, seconds = run_cases(cases, work)
        except Failure as failure:
            index, stderr = failure.detail
            culprit = find_culprit(cases, index, failure.kind, work)
            if culprit is None:
                failures.append(f"{fmt}: a batch fails ({failure.kind}) but no file alone does; "
                                f"its files are in {files}\n{stderr[-3000:]}")
                return counts, failures
            loader, path = cases[culprit]
            data, how = next((d, h) for p, d, h in made if p == path)
            saved = save_failure(data, fmt, loader, failure.kind, f"{how}\n{stderr}", work, out)
            failures.append(f"{fmt} via {loader}: {failure.kind} ({how}); saved as {saved} in {out}\n"
                            f"{stderr[-3000:]}")
            counts[failure.kind] = counts.get(failure.kind, 0) + 1
            cases = cases[culprit + 1:]
            continue
        for (loader, _), outcome in zip(cases, outcomes):
            counts[f"{loader} {outcome}"] = counts.get(f"{loader} {outcome}", 0) + 1
        counts["slowest seconds"] = round(max(seconds, default=0.0), 3)
        break
    for path, _, _ in made:
        path.unlink()
    return counts, failures


def find_culprit(cases, index, kind, work):
    """The index of the case that fails alone: the one last started, else one by one."""
    if 0 <= index < len(cases) and fails(*cases[index], work, kind):
        return index
    for i, case in enumerate(cases[:index + 1] if index >= 0 else cases):
        try:
            run_cases([case], work)
        except Failure:
            return i
    return None


def test_seeds_load_and_play(tmp_path):
    """Every seed is a valid file for every loader of its format (or of those made for it,
    file_seeds.PICKY), or fuzzing it tests little."""
    cases = []
    for fmt, (make, loaders) in FORMATS.items():
        write_companions(fmt, tmp_path)
        for name, data, _ in make():
            path = tmp_path / f"{name}.{fmt}"
            path.write_bytes(data)
            cases += [(loader, path) for loader in loaders if name in PICKY.get((fmt, loader), {name})]
    outcomes, _ = run_cases(cases, tmp_path / "work")
    invalid = [f"{loader} {path.name}" for (loader, path), outcome in zip(cases, outcomes) if outcome != "valid"]
    assert not invalid


def test_mutated_files_never_break_the_process(tmp_path):
    base = int(os.environ.get("PELKIN_FILE_FUZZ_SEED", random.randrange(2**31)))
    out = pathlib.Path(os.environ.get("PELKIN_FILE_FUZZ_OUT", tmp_path / "failures"))
    mutants = max(BATCH // 2, MUTANTS // 4) if ASAN else MUTANTS
    jobs = []
    with concurrent.futures.ThreadPoolExecutor(JOBS) as pool:
        chosen = os.environ.get("PELKIN_FILE_FUZZ_FORMATS")
        for fmt, (make, loaders) in FORMATS.items():
            if chosen and fmt not in chosen.split(","):
                continue
            seeds = list(make())
            for first in range(0, mutants, BATCH):
                count = min(BATCH, mutants - first)
                jobs.append((fmt, pool.submit(fuzz_batch, fmt, loaders, seeds, base, first, count, tmp_path, out)))
        totals, failures = {}, []
        for fmt, job in jobs:
            counts, found = job.result()
            failures += found
            bucket = totals.setdefault(fmt, {"mutants": mutants})
            for key, value in counts.items():
                bucket[key] = max(bucket.get(key, 0), value) if key == "slowest seconds" else bucket.get(key, 0) + value
    print(f"\nfile fuzz: seed {base}, {mutants} mutants per format")
    for fmt, bucket in totals.items():
        print(f"  {fmt}: " + ", ".join(f"{key} {value}" for key, value in sorted(bucket.items())))
    report = os.environ.get("PELKIN_FILE_FUZZ_REPORT")
    if report:
        pathlib.Path(report).write_text(json.dumps({"seed": base, "formats": totals, "failures": failures}, indent=1))
    assert not failures, f"{len(failures)} mutants broke the process (seed {base}):\n\n" + "\n\n".join(failures)


def test_kept_crashers_load_safely(tmp_path):
    """Every file the fuzzer ever broke the process with: now it loads as invalid, or loads
    and plays, updates and draws without harm."""
    cases = []
    for path in sorted(CRASHERS.iterdir()):
        fmt = path.suffix[1:]
        if fmt in COMPANIONS:
            # Beside the files it names, as when it was found.
            write_companions(fmt, tmp_path)
            path = pathlib.Path(shutil.copy(path, tmp_path))
        if fmt in FORMATS:
            cases += [(loader, path) for loader in FORMATS[fmt][1]]
    try:
        run_cases(cases, tmp_path)
    except Failure as failure:
        index, stderr = failure.detail
        culprit = cases[index] if 0 <= index < len(cases) else "unknown"
        pytest.fail(f"{failure.kind} in {culprit}\n{stderr[-4000:]}", pytrace=False)


# ---- every format raylib's loaders take has a row

RAYLIB = HERE.parent / ".deps"
LOADER_SOURCES = ("rtextures.c", "rmodels.c", "raudio.c", "rtext.c", "rcore.c")
EXTENSIONS = re.compile(r'"(\.[A-Za-z0-9]+(?:;\.[A-Za-z0-9]+)*)"')
FUNCTION = re.compile(r"^[A-Za-z][\w \t*]*?\b(\w+)\s*\([^;]*$")
CONDITION = re.compile(r"#\s*(if|ifdef|ifndef|elif|else|endif)\b(.*)")


def build_switches(src):
    """The SUPPORT_* values of this build: config.h, then the build's own definitions."""
    switches = {name: value != "0" for name, value in
                re.findall(r"#define\s+(SUPPORT_\w+)\s+(\w+)", (src / "config.h").read_text())}
    flags = RAYLIB / "raylib-build" / "raylib" / "CMakeFiles" / "raylib.dir" / "flags.make"
    if flags.exists():
        for name, value in re.findall(r"-D(SUPPORT_\w+)(?:=(\w+))?", flags.read_text()):
            switches[name] = value != "0"
    return switches


def enabled(condition, switches):
    """Whether an #if line holds in this build; a name other than a SUPPORT_ switch counts
    as holding (every platform's loaders are read)."""
    condition = re.sub(r"//.*|/\*.*?\*/", "", condition)
    condition = re.sub(r"defined\s*\(\s*(\w+)\s*\)|defined\s+(\w+)", r"\1\2", condition)
    expression = re.sub(r"[A-Za-z_]\w*", lambda m: str(switches.get(m[0], False) if m[0].startswith("SUPPORT_")
                                                       else True), condition)
    expression = expression.replace("||", " or ").replace("&&", " and ").replace("!=", " != ")
    expression = re.sub(r"!(?!=)", " not ", expression)
    try:
        return bool(eval(expression, {"__builtins__": {}}))
    except Exception:
        return True


def loader_extensions(src):
    """Extension -> the raylib loaders that test for it, read from raylib's sources in
    the build tree: the extensions named inside the functions called Load..., in code that
    this build's SUPPORT_ switches compile, and that raylib.h declares (the public loaders)."""
    switches = build_switches(src)
    public = set(re.findall(r"^RLAPI\b[^(]*?\b(Load\w*)\s*\(", (src / "raylib.h").read_text(), re.M))
    found = {}
    for name in LOADER_SOURCES:
        live, function = [True], None
        for line in (src / name).read_text(errors="replace").splitlines():
            directive = CONDITION.match(line.strip())
            if directive:
                kind, rest = directive.groups()
                if kind in ("if", "ifdef", "ifndef"):
                    holds = enabled(rest, switches) if kind != "ifndef" else True
                    live.append(live[-1] and holds)
                elif kind == "elif":
                    live[-1] = len(live) > 1 and live[-2] and enabled(rest, switches)
                elif kind == "else":
                    live[-1] = len(live) > 1 and live[-2]
                elif len(live) > 1:
                    live.pop()
                continue
            header = FUNCTION.match(line)
            if header and not line.startswith((" ", "\t")):
                function = header.group(1)
            if not (live[-1] and function in public):
                continue
            for group in EXTENSIONS.findall(line):
                for extension in group.split(";"):
                    found.setdefault(extension[1:].lower(), set()).add(function)
    return found


def test_every_extension_raylib_loads_has_a_row():
    src = RAYLIB / "raylib-src" / "src"
    if not (src / "rcore.c").exists():
        pytest.skip("raylib's sources are not in the build tree (a system raylib)")
    found = loader_extensions(src)
    # The scan itself must see the formats it is known to, or it proves nothing.
    assert {"png", "wav", "obj", "glb", "ttf"} <= set(found)
    missing = {extension: sorted(functions) for extension, functions in found.items() if extension not in FORMATS}
    assert not missing, "raylib's loaders take formats the file fuzzer has no row for: " + ", ".join(
        f".{extension} ({', '.join(functions)})" for extension, functions in sorted(missing.items()))
