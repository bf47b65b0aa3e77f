# Thin wrapper: the real build is CMake (see CMakePresets.json).
PRESET ?= default

.PHONY: all deps configure build run test bench clean

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build --preset $(PRESET)

test: build
	@ctest --preset $(PRESET)

run: build
	@scripts/run-local

bench: build
	@scripts/run-bench

clean:
	rm -rf build build-debug
