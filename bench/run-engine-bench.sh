#!/bin/sh
# Times whole Sintrel runs on the benchmark cases: builds the engine and the
# timer if needed, then runs each case several times, each in a fresh
# temporary working folder with an spc/ subfolder, and prints per case the
# median wall time and the peak memory.
#
# usage: bench/run-engine-bench.sh [-n RUNS] [-b BUILD_DIR] [-k KEEP_DIR] [-c BEFORE_DIR] [CASE ...]
#   CASE      a folder holding strag.dat (default: every bench/cases/* and the
#             three examples); a folder holding .pcl files runs with the
#             first one as -in and the second as -out
#   -k DIR    keep the last run's working folder of each case in DIR/<case>
#             (result files, to compare two builds)
#   -c DIR    after the timings, compare the kept folders (-k) with those of an
#             earlier run kept in DIR, file by file and number by number, with
#             tools/golden-compare and bench/result-tolerance.txt; the exit
#             status is the comparer's (0 same, 1 different, 2 trouble)
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
runs=5
build_dir=$root/build
keep_dir=
before_dir=
usage="usage: $0 [-n RUNS] [-b BUILD_DIR] [-k KEEP_DIR] [-c BEFORE_DIR] [CASE ...]"
while getopts n:b:k:c: option; do
    case $option in
        n) runs=$OPTARG ;;
        b) build_dir=$OPTARG ;;
        k) keep_dir=$OPTARG ;;
        c) before_dir=$OPTARG ;;
        *) echo "$usage" >&2; exit 2 ;;
    esac
done
shift $((OPTIND - 1))
if [ -n "$before_dir" ] && [ -z "$keep_dir" ]; then
    echo "-c needs -k: the results of this run are kept there and compared" >&2
    exit 2
fi

if [ ! -f "$build_dir/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$build_dir" -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$build_dir" -j2 --target Sintrel sintrel_run_timer golden-compare >/dev/null

if [ $# -eq 0 ]; then
    set -- "$root"/bench/cases/*/ "$root"/examples/rbs-au-si "$root"/examples/meis-sio2-si \
        "$root"/examples/meis-pcl-si
fi

engine=$build_dir/program/Sintrel
timer=$build_dir/bench/sintrel_run_timer
printf '%-22s %s\n' "case" "whole Sintrel process: median (min-max) wall and cpu time, median peak memory"
for case_dir in "$@"; do
    case_dir=${case_dir%/}
    name=$(basename "$case_dir")
    set --
    if [ -n "$keep_dir" ]; then set -- --keep "$keep_dir/$name"; fi
    pcl_in=
    pcl_out=
    for pcl in "$case_dir"/*.pcl; do
        [ -f "$pcl" ] || continue
        set -- "$@" --with "$pcl"
        if [ -z "$pcl_in" ]; then pcl_in=$(basename "$pcl"); else pcl_out=$(basename "$pcl"); fi
    done
    set -- "$@" "$engine" "$case_dir/strag.dat"
    if [ -n "$pcl_in" ]; then set -- "$@" -- -in "$pcl_in"; fi
    if [ -n "$pcl_out" ]; then set -- "$@" -out "$pcl_out"; fi
    printf '%-22s %s\n' "$name" "$("$timer" --runs "$runs" "$@")"
done

if [ -n "$before_dir" ]; then
    echo
    echo "results of $keep_dir against $before_dir:"
    exec "$build_dir/tools/golden-compare/golden-compare" compare "$before_dir" "$keep_dir" \
        "$root/bench/result-tolerance.txt"
fi
