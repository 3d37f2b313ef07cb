"""Hostile programs: random sequences of calls on every type, in every state, with hostile
arguments, run in child processes (tests/support/fuzz_program.py) so that a crash is caught.

A child passes when it never dies and every exception is one its call may raise. A child
that dies leaves the program it was running in its log; the test replays that program
alone, trims it to the statements needed for the crash and fails with the script.

PELKIN_FUZZ_EXAMPLES scales the run (`make fuzz` sets it high); PELKIN_FUZZ_SEED fixes
the seeds. Each batch of examples gets a fresh process and a private X server, since
raylib's window platform wears a server out over many windows.
"""
import contextlib
import json
import os
import pathlib
import random
import signal
import subprocess
import sys
import time

import pytest

from conftest import DATA_DIR, _stop

HERE = pathlib.Path(__file__).resolve().parent
EXAMPLES = int(os.environ.get("PELKIN_FUZZ_EXAMPLES", "600"))
BATCH = 100
# Under the sanitizers everything runs several times slower.
if "libasan" in os.environ.get("LD_PRELOAD", ""):
    EXAMPLES = max(BATCH, EXAMPLES // 4)


@contextlib.contextmanager
def private_display(tmp_path):
    read_fd, write_fd = os.pipe()
    with open(tmp_path / "xvfb.log", "wb") as log:
        proc = subprocess.Popen(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "640x480x24",
                                 "-nolisten", "tcp"], pass_fds=(write_fd,), stdin=subprocess.DEVNULL,
                                stdout=log, stderr=log)
    os.close(write_fd)
    with os.fdopen(read_fd) as pipe:
        number = pipe.readline().strip()
    try:
        assert number, "Xvfb did not start"
        yield ":" + number
    finally:
        _stop(proc)


# raylib's log lines carry bytes it was given or read (file names, file contents), which
# need not be UTF-8.
def run_child(args, env, timeout):
    return subprocess.run([sys.executable, str(HERE / "support" / "fuzz_program.py"), *args], env=env,
                          stdin=subprocess.DEVNULL, capture_output=True, text=True, errors="replace",
                          timeout=timeout)


def describe(returncode):
    if returncode < 0:
        return f"killed by signal {-returncode} ({signal.strsignal(-returncode)})"
    return f"exit status {returncode}"


def split_log(text):
    """The log's head (prelude and imports) and its examples, in order."""
    parts = text.split("\n# ---- example ")
    return parts[0], ["# ---- example " + p for p in parts[1:]]


def statements(example):
    """An example's top-level statements (each `with expect(...)` block is one)."""
    blocks, current = [], []
    for line in example.splitlines():
        if line and not line.startswith((" ", "\t")) and current:
            blocks.append("\n".join(current))
            current = []
        current.append(line)
    if current:
        blocks.append("\n".join(current))
    return blocks


def crashes(script, env, tmp_path):
    path = tmp_path / "candidate.py"
    path.write_text(script)
    try:
        result = subprocess.run([sys.executable, str(path)], env=env, stdin=subprocess.DEVNULL,
                                capture_output=True, text=True, errors="replace", timeout=60)
    except subprocess.TimeoutExpired:
        return False
    return result.returncode < 0 or "AddressSanitizer" in result.stderr or "runtime error:" in result.stderr


def trimmed(head, example, env, tmp_path, budget=90.0):
    """Drops statements, one at a time from the end, while the crash remains."""
    blocks = statements(example)
    deadline = time.monotonic() + budget
    i = len(blocks) - 2  # the last statement is the one that crashed
    while i > 0 and time.monotonic() < deadline:
        candidate = blocks[:i] + blocks[i + 1:]
        if crashes(head + "\n".join(candidate) + "\n", env, tmp_path):
            blocks = candidate
        i -= 1
    return "\n".join(blocks) + "\n"


def last_statement(log):
    head, examples = split_log(log.read_text())
    blocks = statements(examples[-1]) if examples else []
    return blocks[-1] if blocks else ""


def fuzz_batch(seed, examples, tmp_path, notes, attempt=0, focus=None):
    log, stats = tmp_path / f"log-{seed}-{attempt}.py", tmp_path / f"stats-{seed}.json"
    work = tmp_path / f"work-{seed}-{attempt}"
    work.mkdir()
    with private_display(tmp_path) as display:
        env = dict(os.environ, DISPLAY=display, PYTHONPATH=os.pathsep.join(p for p in sys.path if p),
                   PYTHONFAULTHANDLER="1")
        result = run_child(["--examples", str(examples), "--seed", str(seed), "--log", str(log),
                            "--stats", str(stats), "--data", str(DATA_DIR), "--tmp", str(work)]
                           + (["--focus", focus] if focus else []), env, timeout=900)
        # raylib's window creation on an X server now and then dereferences a display
        # connection that failed; such a crash is retried once with the same programs.
        crashed = result.returncode < 0 or "AddressSanitizer" in result.stderr or \
            "Fatal Python error" in result.stderr
        if crashed and "window.init(" in last_statement(log) and attempt == 0:
            notes.append(f"seed {seed}: window creation crashed in raylib, batch run again")
            return fuzz_batch(seed, examples, tmp_path, notes, attempt=1, focus=focus)
        if result.returncode != 0:
            head, examples_run = split_log(log.read_text())
            last = examples_run[-1] if examples_run else ""
            if crashed:
                alone = crashes(head + last, env, tmp_path)
                program = trimmed(head, last, env, tmp_path) if alone else last
                note = "the program alone crashes too" if alone else \
                    "the program alone does not crash: the earlier examples of the batch are part of it"
            else:
                wrong = sorted({line.strip(" |") for line in result.stderr.splitlines() if "Unexpected:" in line})
                program = last
                note = "exceptions that the calls may not raise:\n  " + "\n  ".join(wrong) + \
                    "\n(the program shown is the last one run, hypothesis's smallest failing one)"
            pytest.fail(f"fuzz batch with seed {seed}: {describe(result.returncode)}; {note}\n"
                        f"--- program (after the prelude in {log}) ---\n{program}\n"
                        f"--- stderr (end) ---\n{result.stderr[-6000:]}", pytrace=False)
    return json.loads(stats.read_text())


def merge(total, stats):
    for key in ("examples", "statements", "thread_scenarios"):
        total[key] = total.get(key, 0) + stats[key]
    for key in ("operations", "states"):
        bucket = total.setdefault(key, {})
        for name, count in stats[key].items():
            bucket[name] = bucket.get(name, 0) + count
    total["modules"] = stats["modules"]
    total["catalogue"] = stats["catalogue"]
    total["seconds"] = total.get("seconds", 0) + stats["seconds"]


def test_hostile_programs_never_crash(tmp_path):
    base = int(os.environ.get("PELKIN_FUZZ_SEED", random.randrange(2**31)))
    total, notes = {}, []
    remaining, batch = EXAMPLES, 0
    while remaining > 0:
        n = min(BATCH, remaining)
        merge(total, fuzz_batch(base + batch, n, tmp_path, notes))
        remaining -= n
        batch += 1
    states = sorted(total["states"])
    print(f"\nfuzz: seed {base}, {total['examples']} programs, {total['statements']} statements "
          f"({len(total['operations'])} kinds of operation), {total['thread_scenarios']} thread scenarios, "
          f"{len(states)} states reached in {total['seconds']} s")
    print("states:", ", ".join(f"{s} ({total['states'][s]})" for s in states))
    unused = [name for name in total["catalogue"] if name not in total["operations"]]
    rare = sorted((count, name) for name, count in total["operations"].items() if count < 5)
    print(f"operations: {len(total['catalogue']) - len(unused)} of {len(total['catalogue'])} drawn")
    if unused:
        print("never drawn:", ", ".join(unused))
    if rare:
        print("drawn fewer than 5 times:", ", ".join(f"{name} ({count})" for count, name in rare))
    for note in notes:
        print("note:", note)
    report = os.environ.get("PELKIN_FUZZ_REPORT")
    if report:
        pathlib.Path(report).write_text(json.dumps(total, indent=1, sort_keys=True))
    # The generator has to reach the states that matter, or the run proves little: the
    # common ones in every run, the rarer ones in longer runs.
    wanted = {"window:reopened", "audio:reopened", "texture:loaded", "texture:empty", "sound:loaded",
              "music:loaded", "vector3:loaded", "mouse:object", "font:loaded"}
    if EXAMPLES >= 2000:
        wanted |= {"sound:alias-of-released", "texture:unloaded", "texture:of-closed-window", "sound:unloaded", "sound:alias",
                   "sound:of-closed-device", "music:unloaded", "music:empty", "music:of-closed-device",
                   "music:before-device", "sound:before-device", "render_texture:loaded",
                   "render_texture:unloaded", "render_texture:of-closed-window", "texture:view",
                   "font:unloaded", "font:default", "font:empty", "mode:texture", "mode:shader", "mode:3d",
                   "shader:loaded", "shader:unloaded", "shader:of-closed-window",
                   "material:of-closed-window", "mesh:given", "mesh:of-released-model", "model:unloaded",
                   "model:of-closed-window", "material:of-released-model", "stream:of-closed-device"}
    wanted = {s for s in wanted if s.split(":")[0] in total["modules"] + ["window", "audio"]}
    if EXAMPLES >= 600:
        assert wanted <= set(states), f"states never reached: {sorted(wanted - set(states))}"


# The 3D resources on their own: in the mixed programs above, a material or a shader is
# the target of a call once in thousands of statements. A batch closes its window a few
# times only, so one of the resources outliving its window is enough there.
MODEL_STATES = {"mesh:loaded", "mesh:view", "mesh:unloaded", "model:loaded", "model:unloaded", "material:loaded",
                "material:view", "material:unloaded", "shader:loaded", "animation:loaded"}
MODEL_POOLS = ("mesh", "model", "material", "shader")


def test_hostile_programs_on_3d_resources_never_crash(tmp_path):
    base = int(os.environ.get("PELKIN_FUZZ_SEED", random.randrange(2**31)))
    total, notes = {}, []
    for batch in range(max(2, EXAMPLES // 300)):
        merge(total, fuzz_batch(base + batch, BATCH, tmp_path, notes, focus="models"))
    states = set(total["states"])
    print(f"\nfuzz (3D resources): seed {base}, {total['examples']} programs, {total['statements']} statements, "
          f"states: " + ", ".join(f"{s} ({total['states'][s]})" for s in sorted(states)))
    for note in notes:
        print("note:", note)
    if not {"mesh", "model", "material", "shader", "model_animation"} <= set(total["modules"]):
        return
    assert MODEL_STATES <= states, f"states never reached: {sorted(MODEL_STATES - states)}"
    assert states & {f"{pool}:of-closed-window" for pool in MODEL_POOLS}, "no 3D resource outlived its window"


# rlgl on its own: immediate mode in every mode and vertex count, the matrix stack pushed
# past its end with 3D modes open, render state, textures set and released, windows closed.
def test_hostile_programs_on_rlgl_never_crash(tmp_path):
    base = int(os.environ.get("PELKIN_FUZZ_SEED", random.randrange(2**31)))
    total, notes = {}, []
    merge(total, fuzz_batch(base, max(20, EXAMPLES // 15), tmp_path, notes, focus="rlgl"))
    print(f"\nfuzz (rlgl): seed {base}, {total['examples']} programs, {total['statements']} statements, "
          f"{sum(n for op, n in total['operations'].items() if op.startswith(('gl.', 'with gl.')))} of them rlgl's")
    for note in notes:
        print("note:", note)
    if "rlgl" in total["modules"]:
        assert {"window:reopened", "texture:loaded"} <= set(total["states"])


# The GPU objects on their own, for the same reason: attached, drawn and updated in every
# state, their window closed under them.
GPU_STATES = {"framebuffer:loaded", "framebuffer:unloaded", "depth_texture:loaded", "vertex_buffer:loaded",
              "vertex_buffer:unloaded", "index_buffer:loaded", "vertex_array:loaded", "vertex_array:unloaded"}
GPU_POOLS = ("framebuffer", "depth_texture", "vertex_buffer", "index_buffer", "vertex_array")


def test_hostile_programs_on_gpu_objects_never_crash(tmp_path):
    base = int(os.environ.get("PELKIN_FUZZ_SEED", random.randrange(2**31)))
    total, notes = {}, []
    for batch in range(max(2, EXAMPLES // 300)):
        merge(total, fuzz_batch(base + batch, BATCH, tmp_path, notes, focus="gpu"))
    states = set(total["states"])
    print(f"\nfuzz (GPU objects): seed {base}, {total['examples']} programs, {total['statements']} statements, "
          f"states: " + ", ".join(f"{s} ({total['states'][s]})" for s in sorted(states)))
    for note in notes:
        print("note:", note)
    if not set(GPU_POOLS) <= set(total["modules"]):
        return
    assert GPU_STATES <= states, f"states never reached: {sorted(GPU_STATES - states)}"
    assert states & {f"{pool}:of-closed-window" for pool in GPU_POOLS}, "no GPU object outlived its window"
