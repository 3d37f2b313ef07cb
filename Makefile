# Entry points: `make demo`, `make test`, `make bench`. Each does the whole set-up first
# and rebuilds only what changed.
SHELL := /bin/bash
VENV := .venv
PY := $(VENV)/bin/python
SOURCES := $(shell find src -type f \( -name '*.cpp' -o -name '*.hpp' -o -name '*.py' -o -name '*.pyi' -o -name 'py.typed' \)) \
           CMakeLists.txt pyproject.toml

.PHONY: all setup demo test bench clean
all: setup

setup: $(VENV)/.pelkin-stamp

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

$(VENV)/.pelkin-stamp: $(VENV)/.tools-stamp .deps/raylib/.built $(SOURCES)
	$(PY) -m pip install -q --no-build-isolation .
	touch $@

demo: setup
	$(PY) -m pelkin.demo

test: setup
	$(PY) -m pytest -q

bench: setup
	$(PY) bench/run.py

clean:
	rm -rf build $(VENV)
