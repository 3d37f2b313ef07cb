"""The gallery: `python -m pelkin.examples`, and every program run headless with
scripted input, its last frame checked (tests/support/gallery.py holds the cases)."""
import os
import subprocess
import sys

import pytest

from support.gallery import CASES, ORANGE, RED, Case, run_case

import pelkin.examples.__main__ as gallery_main


# Scripted input lands on given frames; under the sanitizers a frame takes many times as
# long and X events can reach raylib a frame late. The modules themselves run under the
# sanitizers in every other test.
UNDER_SANITIZERS = "libasan" in os.environ.get("LD_PRELOAD", "")


@pytest.mark.skipif(UNDER_SANITIZERS, reason="frame-timed input under the sanitizers' slowdown")
@pytest.mark.parametrize("case", CASES, ids=lambda case: case.id)
def test_program_draws_what_its_input_asks_for(case, tmp_path):
    shot = run_case(case, sys.executable, tmp_path, os.environ)
    case.check(shot)


def test_a_script_leaves_no_key_or_button_held(tmp_path):
    # The X server keeps keys and buttons down after a program exits: pressing them again
    # in the next program (or test) would then send no event at all.
    def held(shot):
        shot.is_((452 + 18, 82 + 18), ORANGE)
        shot.is_((100, 150), RED)

    case = Case("input_devices", 5, "1 move 100 150; 1 key Left; 1 down 1", held, "held")
    for run in (1, 2):
        case.check(run_case(case, sys.executable, tmp_path, os.environ, prefix=f"test-{run}-"))


def test_every_program_has_a_case():
    assert set(gallery_main.programs()) == {case.program for case in CASES}


def python_m_examples(*args, cwd):
    return subprocess.run([sys.executable, "-m", "pelkin.examples", *args], cwd=cwd,
                          stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=60)


def test_listing_names_every_program_with_its_first_line(tmp_path):
    result = python_m_examples(cwd=tmp_path)
    assert result.returncode == 0, result.stderr
    listed = dict(line.split(None, 1) for line in result.stdout.splitlines()[1:])
    assert set(listed) == set(gallery_main.programs())
    assert listed["snake"].startswith("Snake: ")
    assert all(listed.values())


def test_an_unknown_program_is_refused(tmp_path):
    result = python_m_examples("no_such_program", cwd=tmp_path)
    assert result.returncode == 2
    assert "no program named 'no_such_program'" in result.stderr
