#!/bin/sh
# Self-test of check-includes.sh: plants one include at a time in a small
# scratch tree and expects the check to fail on each forbidden one (naming
# the file) and to pass on each allowed one.
# Usage: check-includes-selftest.sh <path of check-includes.sh>
set -u

check=${1:?usage: $0 <path of check-includes.sh>}
scratch=$(mktemp -d "${TMPDIR:-/tmp}/check-includes.XXXXXX") || exit 2
trap 'rm -rf "$scratch"' EXIT
failures=0

# Runs the check on a fresh tree whose only file beyond the clean ones is
# $2 holding the line $3; $1 is "fail" or "pass", the expected outcome.
expect() {
    outcome=$1
    file=$2
    line=$3
    tree=$scratch/tree
    rm -rf "$tree"
    mkdir -p "$tree/engine/physics" "$tree/gui/model" "$tree/gui/run" "$tree/gui/results" \
        "$tree/gui/forms" "$tree/tools"
    printf '#pragma once\n#include <vector>\n#include "engine/physics/spline.h"\n' \
        >"$tree/engine/clean.h"
    printf '#include "gui/model/clean.h"\n#include <string>\n' >"$tree/gui/run/clean.cpp"
    mkdir -p "$(dirname "$tree/$file")"
    printf '// planted\n%s\n' "$line" >"$tree/$file"
    output=$(sh "$check" "$tree" 2>&1)
    status=$?
    case $outcome in
    fail)
        if [ "$status" -ne 1 ] || ! printf '%s' "$output" | grep -q "$tree/$file:2:"; then
            echo "NOT CAUGHT ($status): $file: $line"
            printf '%s\n' "$output"
            failures=$((failures + 1))
        fi
        ;;
    pass)
        if [ "$status" -ne 0 ]; then
            echo "WRONGLY REJECTED ($status): $file: $line"
            printf '%s\n' "$output"
            failures=$((failures + 1))
        fi
        ;;
    esac
}

# Forbidden: the engine reaching into the desktop program or Qt.
expect fail engine/run.cpp '#include "gui/model/number_text.h"'
expect fail engine/physics/x.h '#include <gui/results/series.h>'
expect fail engine/physics/y.cpp '#include "../../gui/run/run_lock.h"'
expect fail engine/z.cpp '#  include <QString>'
expect fail engine/z.cpp '#include <QtCore/QString>'
expect fail engine/z.cpp '#include <qglobal.h>'
# Forbidden: Qt in the plain C++ libraries of the desktop program.
expect fail gui/model/a.h '#include <QVector>'
expect fail gui/model/deep/b.cpp '#include "QObject"'
expect fail gui/run/c.cpp '  #include <QtWidgets>'
expect fail gui/results/d.cpp '#include <qcustomplot.h>'
expect fail gui/results/e.hpp '# include <QtGui/QColor>'
# Allowed: standard and own headers; Qt in the windows; text that only
# mentions a Qt name.
expect pass engine/ok.cpp '#include <queue>'
expect pass engine/ok.cpp '#include "engine/physics/quadrature.h"'
expect pass gui/model/ok.cpp '#include "gui/model/target_model.h"'
expect pass gui/forms/ok.cpp '#include <QWidget>'
expect pass gui/forms/ok.cpp '#include "gui/model/target_model.h"'
expect pass gui/results/ok.cpp '// Unlike #include <QString>, this compiles anywhere.'
expect pass engine/ok.txt '#include <QString>'

# A tree without the expected folders is an error, not a pass.
mkdir -p "$scratch/empty"
sh "$check" "$scratch/empty" >/dev/null 2>&1
status=$?
if [ "$status" -ne 2 ]; then
    echo "a tree without engine/ and gui/ gave status $status, not 2"
    failures=$((failures + 1))
fi

if [ "$failures" -ne 0 ]; then
    echo "$failures self-test case(s) failed"
    exit 1
fi
echo "all self-test cases behave as expected"
