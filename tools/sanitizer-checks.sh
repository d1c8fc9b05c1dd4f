#!/bin/sh
# The engine, the fit library and the Qt-free libraries of the desktop
# program (gui/model, gui/run, gui/results) built with clang,
# AddressSanitizer and UndefinedBehaviorSanitizer (warnings are errors, any
# undefined behaviour stops the program) in ASAN_DIR, and all their tests run
# there; then the concurrent-simulation test under ThreadSanitizer
# (`make tsan`, in its own folder).
#
# Usage: tools/sanitizer-checks.sh (from anywhere; `make sanitize`).
# ASAN_DIR (build-asan), TSAN_DIR (build-tsan) and JOBS (nproc) may be set.
set -eu
cd "$(dirname "$0")/.."

asan_dir=${ASAN_DIR:-build-asan}
tsan_dir=${TSAN_DIR:-build-tsan}
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}

# The Python module is left out (a sanitized extension cannot be loaded by
# the system Python), and so are the benchmarks.
# -O1 with line tables: quick to build, stack traces with file and line, and
# assertions on.
cmake -S . -B "$asan_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only" -DCMAKE_CXX_COMPILER=clang++ \
    -DKORVANE_BUILD_GUI=OFF -DKORVANE_BUILD_BENCH=OFF -DKORVANE_SANITIZER=address,undefined \
    -DKORVANE_WERROR=ON -DCMAKE_CXX_FLAGS=-fno-sanitize-recover=all
cmake --build "$asan_dir" -j "$jobs"
(cd "$asan_dir" && ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --output-on-failure -j "$jobs")

# The concurrent simulations (several runs on threads sharing one set of
# physics data, and one run's element columns shared between threads) under
# ThreadSanitizer.
make tsan TSAN_DIR="$tsan_dir" JOBS="$jobs" TSAN_FILTER='Simulate.Concurrent*:Simulate.ColumnGroups*'
