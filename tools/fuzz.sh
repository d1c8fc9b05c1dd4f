#!/bin/sh
# Runs each fuzz target for SECONDS seconds (tests/fuzz): builds the
# libFuzzer programs with clang, AddressSanitizer and UndefinedBehavior-
# Sanitizer in BUILD_DIR, then fuzzes every target in turn from its seed
# corpus and past findings. New interesting inputs collect in
# BUILD_DIR/fuzz-corpus/<target>; a crash, hang, escaped exception or wrong
# result is saved in BUILD_DIR/fuzz-artifacts/<target>/ and makes the script
# end with status 1 after all targets have run. A finding, once mended, goes
# to tests/fuzz/<target>/findings so that "make test" replays it.
#
# Usage: tools/fuzz.sh BUILD_DIR SECONDS JOBS [TARGET...]
set -eu
cd "$(dirname "$0")/.."

build_dir=$1
seconds=$2
jobs=$3
shift 3

if [ $# -gt 0 ]; then
    targets="$*"
else
    targets=$(for src in tests/fuzz/*_fuzz.cpp; do basename "$src" _fuzz.cpp; done)
fi

cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DKORVANE_BUILD_GUI=OFF -DKORVANE_BUILD_BENCH=OFF -DKORVANE_SANITIZER=address,undefined \
    -DKORVANE_FUZZ=ON
programs=$(for name in $targets; do printf 'fuzz_%s ' "$name"; done)
# shellcheck disable=SC2086
cmake --build "$build_dir" -j "$jobs" --target $programs

failed=""
for name in $targets; do
    corpus="$build_dir/fuzz-corpus/$name"
    artifacts="$build_dir/fuzz-artifacts/$name"
    mkdir -p "$corpus" "$artifacts"
    echo "== fuzz $name for $seconds s"
    if ! UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
        "$build_dir/tests/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=20 \
            -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$artifacts/" \
            "$corpus" "tests/fuzz/$name/corpus" "tests/fuzz/$name/findings"; then
        failed="$failed $name"
    fi
done

if [ -n "$failed" ]; then
    echo "fuzz: findings in:$failed (see $build_dir/fuzz-artifacts/)" >&2
    exit 1
fi
echo "fuzz: no finding"
