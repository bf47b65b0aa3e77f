# Thin wrapper: the real build is CMake (see CMakePresets.json).
PRESET ?= default

.PHONY: all deps configure build build-app run test test-sanitized bench clean

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build --preset $(PRESET)

# Only what `make run` needs: the application (with its plugins) and the local web service.
build-app: configure
	@cmake --build --preset $(PRESET) --target zentrel devserver

test: build
	@ctest --preset $(PRESET)

# The tests of the layers below the screens, under AddressSanitizer and UBSan (halting on the
# first error).
test-sanitized: deps
	@cmake --preset debug >/dev/null
	@cmake --build --preset debug-layers
	@ctest --preset debug-layers

run: build-app
	@scripts/run-local

bench: build
	@scripts/run-bench

clean:
	rm -rf build build-debug
