# Entry points: `make demo`, `make test`, `make bench`. Each does the whole set-up first
# and rebuilds only what changed.
SHELL := /bin/bash
VENV := .venv
PY := $(VENV)/bin/python
WHEEL_TOOLS := .venv-wheel
# The package's data files count too: a remade model or sound must reach the installed package.
SOURCES := $(shell find src -type f \( -name '*.cpp' -o -name '*.hpp' -o -name '*.py' -o -name '*.pyi' -o -name 'py.typed' \
                                       -o -path 'src/pelkin/data/*' -o -path 'src/pelkin/examples/assets/*' \)) \
           CMakeLists.txt pyproject.toml

.PHONY: all setup demo test bench clean wheel wheel-check sdist test-asan leakcheck fuzz fuzz-files api
all: setup

setup: $(VENV)/.pelkin-stamp $(VENV)/.typing-stamp

.deps/system-stamp: tools/system-packages.sh
	bash tools/system-packages.sh
	@mkdir -p .deps && touch $@

# raylib from its sources with the project's patches; the script redoes a build made from
# another patch set. The sanitizer run has its own build of the same sources.
RAYLIB_INPUTS := tools/fetch-raylib.sh $(wildcard patches/raylib/*.patch) .deps/system-stamp
.deps/raylib/.built: $(RAYLIB_INPUTS)
	bash tools/fetch-raylib.sh

.deps/raylib-asan/.built: $(RAYLIB_INPUTS)
	bash tools/fetch-raylib.sh asan

# Both virtual environments (.venv and the sanitizer's .venv-asan) are made the same way.
# Precious: made through pattern rules, they would otherwise count as intermediate files.
.PRECIOUS: %/bin/python %/.tools-stamp %/.typing-stamp
%/bin/python:
	"$$(bash tools/find-python.sh)" -m venv $*

%/.tools-stamp: %/bin/python
	$*/bin/python -m pip install -q --upgrade pip
	$*/bin/python -m pip install -q scikit-build-core pytest hypothesis pygame PyGLM numpy
	touch $@

# mypy checks the stubs against the built modules and the examples against the stubs.
%/.typing-stamp: %/.tools-stamp
	$*/bin/python -m pip install -q mypy
	touch $@

$(VENV)/.pelkin-stamp: $(VENV)/.tools-stamp .deps/raylib/.built $(SOURCES)
	$(PY) -m pip install -q --no-build-isolation .
	touch $@

# What mirrors the C++ declarations (every stub, the package's table and stub, the raylib
# map), written from the built modules into the source tree, then installed with the
# package; tests/test_generated.py fails while a committed one is stale.
api: setup
	$(PY) tools/gen-api.py
	$(MAKE) setup

demo: setup
	$(PY) -m pelkin.demo

test: setup $(WHEEL_TOOLS)/.wheel-tools-stamp
	$(PY) -m pytest -q

# The wheel for any Linux: `pip wheel .`, then auditwheel (with patchelf) repairs it for the
# manylinux tag the build machine allows, grafting in what that policy does not take from
# the system; `auditwheel show` confirms the tag. The two tools live in an environment of
# their own. The result lands in wheelhouse/.
$(WHEEL_TOOLS)/.wheel-tools-stamp:
	"$$(bash tools/find-python.sh)" -m venv $(WHEEL_TOOLS)
	$(WHEEL_TOOLS)/bin/python -m pip install -q auditwheel patchelf
	touch $@

wheel: setup $(WHEEL_TOOLS)/.wheel-tools-stamp
	rm -rf build/wheel-raw wheelhouse
	$(PY) -m pip wheel -q --no-build-isolation --no-deps -w build/wheel-raw .
	PATH="$(CURDIR)/$(WHEEL_TOOLS)/bin:$$PATH" $(WHEEL_TOOLS)/bin/auditwheel repair -w wheelhouse build/wheel-raw/pelkin-*.whl
	PATH="$(CURDIR)/$(WHEEL_TOOLS)/bin:$$PATH" $(WHEEL_TOOLS)/bin/auditwheel show wheelhouse/pelkin-*.whl

# The source distribution, into dist/: pelkin's sources, the patches and raylib's verified
# source tarball (fetched by the raylib build), so `pip install pelkin-*.tar.gz` builds
# raylib with the patches on a machine with a compiler and the X11/GL headers, without apt.
sdist: .deps/raylib/.built $(VENV)/.tools-stamp
	rm -rf dist
	$(PY) -c 'import scikit_build_core.build as b; print("dist/" + b.build_sdist("dist"))'

# Builds and repairs the wheel, installs it into a fresh venv and uses it there, gallery
# programs included (also part of `make test`).
wheel-check: setup $(WHEEL_TOOLS)/.wheel-tools-stamp
	$(PY) -m pytest -q tests/test_packaging.py -k wheel

# The benchmarks run in an environment of their own, the only one that holds the CFFI
# binding of raylib they measure against.
BENCH_VENV := .venv-bench
BENCH_PY := $(BENCH_VENV)/bin/python

$(BENCH_VENV)/.pelkin-stamp: $(BENCH_VENV)/.tools-stamp .deps/raylib/.built $(SOURCES)
	$(BENCH_PY) -m pip install -q --no-build-isolation -C build-dir=build/bench .
	touch $@

$(BENCH_VENV)/.peers-stamp: $(BENCH_VENV)/.tools-stamp
	$(BENCH_PY) -m pip install -q raylib
	touch $@

# pygame-ce, the peer of the drawing benchmarks, has an environment of its own: it and
# pygame, the peer of the value benchmarks, install the same package.
PYGAME_CE_VENV := .venv-pygame-ce

$(PYGAME_CE_VENV)/.peers-stamp:
	"$$(bash tools/find-python.sh)" -m venv $(PYGAME_CE_VENV)
	$(PYGAME_CE_VENV)/bin/python -m pip install -q pygame-ce
	touch $@

bench: $(BENCH_VENV)/.pelkin-stamp $(BENCH_VENV)/.peers-stamp $(PYGAME_CE_VENV)/.peers-stamp
	$(BENCH_PY) bench/run.py

# The same suite with the extension modules built under AddressSanitizer and
# UndefinedBehaviorSanitizer, and raylib under AddressSanitizer (.deps/raylib-asan, carried
# into the package as usual), in a build directory and venv of their own. CPython is
# not instrumented, so the runtimes are preloaded and objects go through malloc where
# ASan sees them. A report aborts the process that made it. ASan reports, also those of
# subprocesses that tests start, land in build/asan-logs and fail the run; UBSan writes
# to the process's stderr only, which pytest leaves uncaptured here (--capture=sys).
ASAN_VENV := .venv-asan
ASAN_PY := $(ASAN_VENV)/bin/python
ASAN_FLAGS := -fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all -fno-omit-frame-pointer
ASAN_LOGS := $(CURDIR)/build/asan-logs

$(ASAN_VENV)/.pelkin-stamp: $(ASAN_VENV)/.tools-stamp .deps/raylib-asan/.built $(SOURCES)
	$(ASAN_PY) -m pip install -q --no-build-isolation -C build-dir=build/asan \
	  -C cmake.build-type=RelWithDebInfo -C "cmake.define.PELKIN_EXTRA_FLAGS=$(ASAN_FLAGS)" \
	  -C cmake.define.PELKIN_RAYLIB_VARIANT=asan .
	touch $@

# The tests' C programs (the pixel comparisons, the C references) build against the plain
# raylib, so a fresh checkout needs it here too.
test-asan: $(ASAN_VENV)/.pelkin-stamp $(ASAN_VENV)/.typing-stamp .deps/raylib/.built
	@rm -rf $(ASAN_LOGS) && mkdir -p $(ASAN_LOGS)
	status=0; \
	LD_PRELOAD="$$(gcc -print-file-name=libasan.so) $$(gcc -print-file-name=libubsan.so)" \
	ASAN_OPTIONS="detect_leaks=0:abort_on_error=1:log_path=$(ASAN_LOGS)/asan" \
	UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:abort_on_error=1" \
	PYTHONMALLOC=malloc \
	  $(ASAN_PY) -m pytest -q -p no:cacheprovider --capture=sys || status=$$?; \
	if [ -n "$$(ls -A $(ASAN_LOGS))" ]; then \
	  echo "test-asan: sanitizer reports:"; cat $(ASAN_LOGS)/*; exit 1; \
	fi; \
	exit $$status

# The leak check alone (it also runs in `make test`).
leakcheck: setup
	$(PY) -m pytest -q -s tests/test_leaks.py

# The hostile-program fuzzer, much longer than in `make test`.
FUZZ_EXAMPLES ?= 20000
fuzz: setup
	PELKIN_FUZZ_EXAMPLES=$(FUZZ_EXAMPLES) $(PY) -m pytest -q -s tests/test_fuzz.py

# The file-format fuzzer, much longer than in `make test`: mutants per format, children at
# once. Failing mutants, trimmed, land in build/file-fuzz, the figures in its report.json.
FUZZ_FILE_MUTANTS ?= 20000
FUZZ_FILE_JOBS ?= 3
fuzz-files: setup
	@mkdir -p build/file-fuzz
	PELKIN_FILE_FUZZ_MUTANTS=$(FUZZ_FILE_MUTANTS) PELKIN_FILE_FUZZ_JOBS=$(FUZZ_FILE_JOBS) \
	PELKIN_FILE_FUZZ_OUT=$(CURDIR)/build/file-fuzz PELKIN_FILE_FUZZ_REPORT=$(CURDIR)/build/file-fuzz/report.json \
	  $(PY) -m pytest -q -s tests/test_file_fuzz.py -k mutated

clean:
	rm -rf build dist wheelhouse $(VENV) $(ASAN_VENV) $(BENCH_VENV) $(PYGAME_CE_VENV) $(WHEEL_TOOLS)
