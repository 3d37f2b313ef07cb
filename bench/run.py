"""Runs every bench/bench_*.py, each in its own interpreter: `make bench`."""
import pathlib
import subprocess
import sys


def main():
    here = pathlib.Path(__file__).resolve().parent
    failed = []
    for script in sorted(here.glob("bench_*.py")):
        print(f"== {script.name}", flush=True)
        if subprocess.run([sys.executable, str(script)], cwd=here).returncode != 0:
            failed.append(script.name)
    if failed:
        sys.exit("benchmarks failed: " + ", ".join(failed))


if __name__ == "__main__":
    main()
