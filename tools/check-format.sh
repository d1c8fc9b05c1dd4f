#!/bin/sh
# Checks that every C++ file git tracks in the folders below is formatted as
# the repository's .clang-format says. Prints the files that are not and
# ends with status 1; formats nothing.
#
# Folders checked: engine gui fit tests tools bench examples (all their
# .cpp and .h files, nothing left out).
set -eu
cd "$(dirname "$0")/.."

folders="engine gui fit tests tools bench examples"

if ! command -v git >/dev/null 2>&1 || ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    echo "check-format: needs git and a git work tree to list the tracked files" >&2
    exit 2
fi
if ! command -v clang-format >/dev/null 2>&1; then
    echo "check-format: clang-format is not installed (sh tools/ensure-deps.sh)" >&2
    exit 2
fi

# shellcheck disable=SC2086
files=$(git ls-files -- $folders | grep -E '\.(cpp|h)$' || true)
if [ -z "$files" ]; then
    echo "check-format: no C++ files found under $folders" >&2
    exit 2
fi

count=$(printf '%s\n' "$files" | wc -l)
# One clang-format run over all files; it names each unformatted file in
# "file:line:col: error: code should be clang-formatted" lines.
# shellcheck disable=SC2086
report=$(clang-format --dry-run --Werror $files 2>&1) && status=0 || status=$?
if [ "$status" -ne 0 ]; then
    unformatted=$(printf '%s\n' "$report" | sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' | sort -u)
    if [ -z "$unformatted" ]; then
        printf '%s\n' "$report" >&2
        echo "check-format: clang-format failed" >&2
        exit 2
    fi
    echo "check-format: not formatted (clang-format -i FILE):"
    for file in $unformatted; do echo "  $file"; done
    exit 1
fi
echo "check-format: $count files under $folders are formatted"
