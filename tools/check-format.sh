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

unformatted=""
count=0
for file in $files; do
    count=$((count + 1))
    if ! clang-format --dry-run --Werror "$file" >/dev/null 2>&1; then
        unformatted="$unformatted $file"
    fi
done

if [ -n "$unformatted" ]; then
    echo "check-format: not formatted (clang-format -i FILE):"
    for file in $unformatted; do echo "  $file"; done
    exit 1
fi
echo "check-format: $count files under $folders are formatted"
