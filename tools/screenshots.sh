#!/bin/sh
# Pictures of the desktop program running each bundled example: for every
# examples/*.mei the program starts on a virtual display with that settings
# file, runs the simulation, waits for its end and saves the main, target,
# message and results windows as PNG files into OUT_DIR/<example>/, with the
# engine's messages and result files of that run. An example with a measured
# spectrum (examples/measured/<example>-measured.dat) is then compared with
# it: comparison.png, summation.png and the chart as comparison.csv/.svg;
# then fitted in the Fit window: fit.png and fit-results.png.
# A new sample typed without densities (TiO2 on HfSiO4 on Si) follows, to
# show where the densities of its layers come from.
# Each run uses a program folder of its own (copies of Korvane, Sintrel and
# the data files), so the build's program folder keeps its settings.
# usage: tools/screenshots.sh BUILD_DIR OUT_DIR
set -eu

if [ $# -ne 2 ]; then
    echo "usage: $0 BUILD_DIR OUT_DIR" >&2
    exit 2
fi
build_dir=$1
out_dir=$2
source_dir=$(cd "$(dirname "$0")/.." && pwd)
program_dir="$build_dir/program"

for program in Korvane Sintrel; do
    if [ ! -x "$program_dir/$program" ]; then
        echo "$program_dir/$program is missing: build first" >&2
        exit 1
    fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

status=0
# Runs one settings file in a program folder of its own and saves its
# pictures into OUT_DIR/<name>/ (a measured spectrum as above if one exists).
shoot() {
    settings=$1
    example=$2
    folder="$work/$example"
    mkdir -p "$folder/data" "$out_dir/$example"
    cp "$program_dir/Korvane" "$program_dir/Sintrel" "$folder/"
    cp "$program_dir"/data/* "$folder/data/"
    cp "$settings" "$folder/$example.mei"
    shots=$(cd "$out_dir/$example" && pwd)
    # An example with a measured spectrum beside it is also compared with it.
    set -- --screenshot-run "$shots"
    measured="$source_dir/examples/measured/$example-measured.dat"
    if [ -f "$measured" ]; then
        set -- "$@" --screenshot-measured "$measured"
    fi
    echo "== $example"
    if (cd "$folder" && xvfb-run -a -s "-screen 0 1600x1000x24" \
            ./Korvane "$example.mei" "$@"); then
        ls "$shots"
    else
        echo "$example: the run did not complete" >&2
        status=1
    fi
    # The engine's messages and result files beside the pictures.
    cp "$folder/stdout.txt" "$folder/stderr.txt" "$shots/" 2>/dev/null || true
    rm -rf "$shots/spc"
    cp -R "$folder/spc" "$shots/spc" 2>/dev/null || true
}

for settings in "$source_dir"/examples/*.mei; do
    shoot "$settings" "$(basename "$settings" .mei)"
done

# A new sample as a new user types it: 2 MeV 4He RBS of TiO2 (200 A) on
# HfSiO4 (50 A) on silicon, no density typed, saved as the target window
# leaves it: TiO2 and Si with their densities from the shipped table (flag
# T), HfSiO4, in no table, with the rough estimate (flag 0), which its cell
# and the run's warning show.
sample="$work/tio2-hfsio4-si.mei"
grep -v -E '^(DepthScale|TargetColRow|Target|Thick|Diffu|Slab|StopCorre|StrgCorre|ChExc|MassList)' \
    "$source_dir/examples/rbs-au-si.mei" > "$sample"
cat >> "$sample" <<'SAMPLE'
DepthScale        Angstrom
TargetColRow 5 4
Target 1 0 Ti 1. Ti 1. Ti 1.
Target 2 0 O 2. O 1. O 1.
Target 1 1 Hf 1. Hf 1. Hf 1.
Target 2 1 Si 1. Si 1. Si 1.
Target 3 1 O 4. O 1. O 1.
Target 1 2 Si 1. Si 1. Si 1.
Thick 0 200 4.23 T
Thick 1 50 4.1 0
Thick 2 5000 2.329 T
SAMPLE
shoot "$sample" tio2-hfsio4-si
exit $status
