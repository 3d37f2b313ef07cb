"""Runs every bench/bench_*.py, each in its own interpreter: `make bench`.

Without a sound server the scripts get a private PulseAudio null sink, which plays in real
time (ALSA's null device drains samples far faster, which moves audio figures 100-fold).
"""
import atexit
import pathlib
import shutil
import subprocess
import sys
import tempfile

from pelkin import _sound_server


def main():
    here = pathlib.Path(__file__).resolve().parent
    if not _sound_server.server_answers():
        scratch = tempfile.mkdtemp(prefix="pelkin-bench-")
        atexit.register(shutil.rmtree, scratch, ignore_errors=True)
        stop = _sound_server.start(scratch)
        if stop is not None:
            atexit.register(stop)
    failed = []
    for script in sorted(here.glob("bench_*.py")):
        print(f"== {script.name}", flush=True)
        if subprocess.run([sys.executable, str(script)], cwd=here).returncode != 0:
            failed.append(script.name)
    if failed:
        sys.exit("benchmarks failed: " + ", ".join(failed))


if __name__ == "__main__":
    main()
