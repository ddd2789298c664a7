# The two commands of the README. Both install what is missing first.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)

# cmake --build runs make again below this make; its "Entering directory" lines would only
# repeat the build folder.
MAKEFLAGS += --no-print-directory

.PHONY: all deps test-deps configure build test run screenshots clean format

all: build

# What running needs; test-deps adds what the tests need.
deps:
	@scripts/install-deps run

test-deps:
	@scripts/install-deps test

# Release, as the g++ configuration of `make test` builds this same folder. The tests are left
# out until GoogleTest is installed (make test installs it).
configure: deps
	@cmake -S . -B $(BUILD_DIR) --log-level=WARNING -DCMAKE_BUILD_TYPE=Release

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

# Every configuration (g++, sanitizers, clang++), warnings as errors, and the whole suite on each.
test: test-deps
	@scripts/run-tests $(JOBS)

# Only the suite's programs, not the tests.
run: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target suite
	$(BUILD_DIR)/bin/numerix

# The README's pictures, taken from the real programs by the whole-session test.
screenshots: test-deps build
	mkdir -p docs
	NUMERIX_SCREENSHOTS=$(CURDIR)/docs $(BUILD_DIR)/bin/launcher_tests --gtest_filter='WholeSession.*'

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD_DIR) build-asan build-clang build-fuzz
