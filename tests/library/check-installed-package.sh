#!/bin/sh
# Installs the engine library from a build folder into a fresh prefix, builds
# examples/library against the installed package (find_package(Sintrel)) and
# runs it with the installed data: it must print the same gold peak area as
# the example built in the tree.
# The outside build takes its compiler and flags from CXX and CXXFLAGS, as
# CMake does (the test sets them to those of the build folder).
# usage: check-installed-package.sh BUILD_DIR SOURCE_DIR WORK_DIR IN_TREE_EXAMPLE
set -eu

build_dir=$1
source_dir=$2
work_dir=$3
in_tree_example=$4
prefix=$work_dir/prefix

rm -rf "$work_dir"
mkdir -p "$work_dir"
cmake --install "$build_dir" --prefix "$prefix" --component Unspecified >"$work_dir/install.log"

# Every engine header, in its root-relative place.
missing=$(cd "$source_dir" && find engine -name '*.h' | while read -r header; do
    [ -f "$prefix/include/$header" ] || echo "$header"
done)
if [ -n "$missing" ]; then
    echo "headers not installed:"; echo "$missing"; exit 1
fi
[ -f "$prefix/include/engine/sintrel.h" ] || { echo "engine/sintrel.h not installed"; exit 1; }

compiler_launcher=$(command -v ccache || true)
cmake -S "$source_dir/examples/library" -B "$work_dir/build" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_PREFIX_PATH="$prefix" ${compiler_launcher:+-DCMAKE_CXX_COMPILER_LAUNCHER=$compiler_launcher} \
    >"$work_dir/configure.log"
cmake --build "$work_dir/build" >"$work_dir/build.log"

# The program finds the installed data folder by itself (no argument).
output=$(env -u SINTREL_DATA "$work_dir/build/sintrel-library-example")
echo "$output"
expected=$("$in_tree_example" "$source_dir/data")
if [ "$output" != "$expected" ]; then
    echo "the installed example printed \"$output\", the one built in the tree \"$expected\""
    exit 1
fi
