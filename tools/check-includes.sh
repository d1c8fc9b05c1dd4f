#!/bin/sh
# Checks the include boundaries of the source tree:
#   - nothing under engine/ includes a file of gui/ or a Qt header;
#   - nothing under gui/model, gui/run, gui/results or fit/ includes a Qt
#     header (those libraries are plain C++ and build without Qt).
# Usage: check-includes.sh <source root>
# Prints every offending line as file:line: text and exits 1 when there is
# one, 0 when there is none, 2 when the source root is not usable.
set -u

if [ $# -ne 1 ]; then
    echo "usage: $0 <source root>" >&2
    exit 2
fi
root=$1
if [ ! -d "$root/engine" ] || [ ! -d "$root/gui" ]; then
    echo "$0: $root holds no engine/ and gui/ folders" >&2
    exit 2
fi

# An include line, with any spacing around the '#'.
include_line='^[[:space:]]*#[[:space:]]*include[[:space:]]*'
# A Qt header: <QString>, <QtCore/QString>, <QtWidgets>, <qglobal.h>,
# "QString", and the QCustomPlot header.
qt_header="${include_line}[<\"](Q[A-Za-z0-9_]*|Qt[A-Za-z0-9_]*/[^\">]*|q[a-z0-9_]*\.h|qcustomplot\.h)[\">]"
# A file of the desktop program's tree, also through ../ steps.
gui_file="${include_line}[<\"](\.\./)*gui/"

found=0

# Prints file:line:text for each line of the C++ files under the folder $1
# that matches the pattern $2.
matching_lines() {
    find "$1" -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.hh' -o -name '*.cpp' \
        -o -name '*.cc' -o -name '*.cxx' -o -name '*.inl' -o -name '*.ipp' \) \
        -exec grep -H -n -E "$2" {} + | sort
}

# Reports the lines of the files under folder $2 that match pattern $3, with
# the reason $1.
report() {
    reason=$1
    folder=$2
    pattern=$3
    [ -d "$folder" ] || return 0
    matches=$(matching_lines "$folder" "$pattern")
    if [ -n "$matches" ]; then
        printf '%s\n' "$matches" | sed "s|\$|  <- $reason|"
        found=1
    fi
}

report "the engine includes the desktop program" "$root/engine" "$gui_file"
report "the engine includes a Qt header" "$root/engine" "$qt_header"
for library in model run results; do
    report "gui/$library must build without Qt" "$root/gui/$library" "$qt_header"
done
report "fit/ must build without Qt" "$root/fit" "$qt_header"

if [ "$found" -ne 0 ]; then
    echo "include boundary check failed" >&2
    exit 1
fi
exit 0
