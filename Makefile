# Thin wrapper: the real build is CMake (see CMakePresets.json).
PRESET ?= default

.PHONY: all deps configure build build-app run test test-sanitized test-clang-sanitized bench package clean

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

# The same layer tests built by clang, under its AddressSanitizer with UBSan and under its
# ThreadSanitizer (Qt's own libraries are not instrumented: their accesses are left out).
test-clang-sanitized:
	@scripts/install-deps --clang
	@cmake --preset clang-asan >/dev/null
	@cmake --build --preset clang-asan-layers
	@ctest --preset clang-asan-layers
	@cmake --preset clang-tsan >/dev/null
	@cmake --build --preset clang-tsan-layers
	@ctest --preset clang-tsan-layers

run: build-app
	@scripts/run-local

bench: build
	@scripts/run-bench

# The Debian package, in build/ (see "Install" in the README): the target builds what it packs.
package: configure
	@cmake --build --preset $(PRESET) --target ztl_package

clean:
	rm -rf build build-debug build-clang-asan build-clang-tsan
