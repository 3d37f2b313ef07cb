# Entry points: `make demo`, `make test`, `make bench`. Each does the whole set-up first
# and rebuilds only what changed.
SHELL := /bin/bash
VENV := .venv
PY := $(VENV)/bin/python
SOURCES := $(shell find src -type f \( -name '*.cpp' -o -name '*.hpp' -o -name '*.py' -o -name '*.pyi' -o -name 'py.typed' \)) \
           CMakeLists.txt pyproject.toml

.PHONY: all setup demo test bench clean wheel-check
all: setup

setup: $(VENV)/.pelkin-stamp $(VENV)/.typing-stamp

.deps/system-stamp: tools/system-packages.sh
	bash tools/system-packages.sh
	@mkdir -p .deps && touch $@

.deps/raylib/.built: tools/fetch-raylib.sh .deps/system-stamp
	bash tools/fetch-raylib.sh
	touch $@

$(PY):
	"$$(bash tools/find-python.sh)" -m venv $(VENV)

$(VENV)/.tools-stamp: $(PY)
	$(PY) -m pip install -q --upgrade pip
	$(PY) -m pip install -q scikit-build-core pytest hypothesis pygame PyGLM
	touch $@

# mypy checks the stubs against the built modules and the examples against the stubs.
$(VENV)/.typing-stamp: $(VENV)/.tools-stamp
	$(PY) -m pip install -q mypy
	touch $@

$(VENV)/.pelkin-stamp: $(VENV)/.tools-stamp .deps/raylib/.built $(SOURCES)
	$(PY) -m pip install -q --no-build-isolation .
	touch $@

demo: setup
	$(PY) -m pelkin.demo

test: setup
	$(PY) -m pytest -q

# Builds the wheel, installs it into a fresh venv and uses it there (also part of `make test`).
wheel-check: setup
	$(PY) -m pytest -q tests/test_packaging.py -k wheel

bench: setup
	$(PY) bench/run.py

clean:
	rm -rf build $(VENV)
