# Entry points. Each target installs what it needs, configures and builds.
BUILD_DIR ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all deps configure build test run engine-run screenshots clean

all: build

deps:
	@sh tools/ensure-deps.sh

# Further cmake options for the configure step (CI passes -DKORVANE_WERROR=ON).
CMAKE_ARGS ?=

configure: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release $(CMAKE_ARGS)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

# The headless engine run on the bundled examples.
engine-run: build
	sh tools/run-example.sh $(BUILD_DIR) examples/rbs-au-si
	sh tools/run-example.sh $(BUILD_DIR) examples/meis-sio2-si

# Rewrites the golden-folder test's expected result files (tests/golden/README.md).
.PHONY: golden-update
golden-update: configure
	JOBS=$(JOBS) sh tools/golden-update.sh $(BUILD_DIR)

# Whole-process engine timings on the benchmark cases (median wall and cpu time, peak memory).
.PHONY: bench
bench: build
	sh bench/run-engine-bench.sh -b $(BUILD_DIR)

# The engine's tests under ThreadSanitizer (concurrent simulations among
# them), in a build folder of their own.
TSAN_DIR ?= build-tsan
ENGINE_TESTS = $(patsubst tests/engine/%.cpp,engine_%,$(wildcard tests/engine/*_test.cpp))
.PHONY: tsan
tsan: deps
	cmake -S . -B $(TSAN_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVANE_SANITIZER=thread \
		-DKORVANE_BUILD_BENCH=OFF
	cmake --build $(TSAN_DIR) -j $(JOBS) --target Sintrel $(ENGINE_TESTS)
	set -e; for test in $(ENGINE_TESTS); do \
		echo "== $$test"; TSAN_OPTIONS=halt_on_error=1 $(TSAN_DIR)/tests/$$test --gtest_brief=1; done

# Each fuzz target (tests/fuzz) for FUZZ_SECONDS seconds, built with clang,
# libFuzzer and the address and undefined-behaviour sanitizers in FUZZ_DIR;
# FUZZ_TARGETS names some of them (engine_input, settings, ...).
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 600
FUZZ_TARGETS ?=
.PHONY: fuzz
fuzz: deps
	sh tools/fuzz.sh $(FUZZ_DIR) $(FUZZ_SECONDS) $(JOBS) $(FUZZ_TARGETS)

# Formatting of every tracked C++ file (tools/check-format.sh says which folders).
.PHONY: format-check
format-check:
	sh tools/check-format.sh

# The engine and the Qt-free libraries under AddressSanitizer and
# UndefinedBehaviorSanitizer, and the concurrent simulations under
# ThreadSanitizer (tools/sanitizer-checks.sh).
.PHONY: sanitize
sanitize: deps
	sh tools/sanitizer-checks.sh

# The desktop program with the bundled RBS example settings.
run: build
	$(BUILD_DIR)/program/Korvane examples/rbs-au-si.mei

# Pictures of the desktop program running each bundled example.
SCREENS_DIR ?= screens
screenshots: build
	sh tools/screenshots.sh $(BUILD_DIR) $(SCREENS_DIR)

clean:
	rm -rf $(BUILD_DIR) run
