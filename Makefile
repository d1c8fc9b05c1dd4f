# Entry points. Each target installs what it needs, configures and builds.
BUILD_DIR ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all deps configure build test run engine-run screenshots clean

all: build

deps:
	@sh tools/ensure-deps.sh

configure: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release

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

# The desktop program with the bundled RBS example settings.
run: build
	$(BUILD_DIR)/program/Korvane examples/rbs-au-si.mei

# Pictures of the desktop program running each bundled example.
SCREENS_DIR ?= screens
screenshots: build
	sh tools/screenshots.sh $(BUILD_DIR) $(SCREENS_DIR)

clean:
	rm -rf $(BUILD_DIR) run
