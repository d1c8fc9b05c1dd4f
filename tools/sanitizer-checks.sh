#!/bin/sh
# The engine and the Qt-free libraries built with AddressSanitizer and
# UndefinedBehaviorSanitizer (warnings are errors) in build-asan/, and their
# tests run; then the concurrent-simulation test under ThreadSanitizer.
# Usage: tools/sanitizer-checks.sh (from the source root; `make sanitize`).
set -eu
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVANE_BUILD_GUI=OFF \
    -DKORVANE_BUILD_BENCH=OFF -DKORVANE_SANITIZER=address,undefined -DKORVANE_WERROR=ON \
    -DCMAKE_CXX_FLAGS=-fno-sanitize-recover=undefined
cmake --build build-asan -j "$jobs"
(cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --output-on-failure -j "$jobs")
make tsan ENGINE_TESTS=engine_simulate_test
