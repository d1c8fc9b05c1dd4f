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
# them), built with clang in a build folder of their own; TSAN_FILTER (a
# GoogleTest filter, "Simulate.Concurrent*") picks some of them.
TSAN_DIR ?= build-tsan
TSAN_FILTER ?= *
.PHONY: tsan
tsan: deps
	cmake -S . -B $(TSAN_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only" -DCMAKE_CXX_COMPILER=clang++ \
		-DKORVANE_SANITIZER=thread -DKORVANE_WERROR=ON -DKORVANE_BUILD_GUI=OFF \
		-DKORVANE_BUILD_BENCH=OFF
	cmake --build $(TSAN_DIR) -j $(JOBS) --target Sintrel engine_tests
	TSAN_OPTIONS=halt_on_error=1 $(TSAN_DIR)/tests/engine_tests --gtest_brief=1 \
		--gtest_filter='$(TSAN_FILTER)'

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

# The engine, the fit library and the Qt-free libraries of the desktop
# program built with clang under AddressSanitizer and UndefinedBehavior-
# Sanitizer (warnings are errors) in build-asan/ and all their tests run,
# then the concurrent simulations under ThreadSanitizer
# (tools/sanitizer-checks.sh; CI runs it).
.PHONY: sanitize
sanitize: deps
	JOBS=$(JOBS) sh tools/sanitizer-checks.sh

# The desktop program with the bundled RBS example settings.
run: build
	$(BUILD_DIR)/program/Korvane examples/rbs-au-si.mei

# Pictures of the desktop program running each bundled example.
SCREENS_DIR ?= screens
screenshots: build
	sh tools/screenshots.sh $(BUILD_DIR) $(SCREENS_DIR)

clean:
	rm -rf $(BUILD_DIR) run
