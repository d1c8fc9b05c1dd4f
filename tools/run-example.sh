#!/bin/sh
# Lays out a run folder (engine, data files, one example input, spc/) and
# runs Sintrel there on the bundled example.
# usage: tools/run-example.sh BUILD_DIR [EXAMPLE_DIR]
set -eu

build_dir=$1
example_dir=${2:-examples/rbs-au-si}
run_dir=run/$(basename "$example_dir")

rm -rf "$run_dir"
mkdir -p "$run_dir/spc"
cp "$build_dir/program/Sintrel" "$run_dir/"
cp data/* "$run_dir/" 2>/dev/null || true
rm -f "$run_dir/PROVENANCE.md"
cp "$example_dir/strag.dat" "$run_dir/strag.dat"

echo "Running Sintrel in $run_dir on $example_dir/strag.dat"
(cd "$run_dir" && ./Sintrel </dev/null | tee stdout.txt)
echo
echo "Run folder: $(cd "$run_dir" && pwd)"
echo "  run log:      $run_dir/stdout.txt"
echo "  check file:   $run_dir/strag.chk"
echo "  result files: $run_dir/spc/"
