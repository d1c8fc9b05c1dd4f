#!/bin/sh
# Rewrites the expected result files of every golden case (tests/golden/*/)
# from the engine as it is now built. Run it only after reviewing the change
# that moves the results; then review `git diff --stat tests/golden` and
# commit the new expected files with that change.
# usage: tools/golden-update.sh [BUILD_DIR]
set -eu

build_dir=${1:-build}
source_root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${JOBS:-2}

cmake --build "$build_dir" -j "$jobs" --target Sintrel golden-compare

engine="$build_dir/program/Sintrel"
comparer="$build_dir/tools/golden-compare/golden-compare"

found=0
for case_file in "$source_root"/tests/golden/*/case.txt; do
    [ -f "$case_file" ] || continue
    found=1
    "$comparer" update "$engine" "$source_root" "$(dirname "$case_file")"
done
if [ "$found" = 0 ]; then
    echo "no golden cases found below $source_root/tests/golden" >&2
    exit 1
fi

echo
echo "Review the new expected sets before committing them:"
if git -C "$source_root" rev-parse --git-dir >/dev/null 2>&1; then
    git -C "$source_root" status --short -- tests/golden
    git -C "$source_root" diff --stat -- tests/golden
fi
