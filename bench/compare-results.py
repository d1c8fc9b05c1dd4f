#!/usr/bin/env python3
"""Compares the result folders of two engine builds, file by file and word by word.

    python3 bench/compare-results.py BEFORE_DIR AFTER_DIR

Both folders hold one working folder per case (run-engine-bench.sh -k DIR):
spc/*, stdout.txt and strag.chk. Words that are not numbers must be equal;
numbers must agree to a relative 1e-9 or differ by at most one unit of the
last printed digit (a rounding that flipped). Lines must match in number and
in their count of words. Exits 1 and lists the first differences otherwise.
"""

import sys
from pathlib import Path

RELATIVE_TOLERANCE = 1e-9
MAX_REPORTED = 20


def last_digit_unit(word):
    mantissa = word.lower().split("e")[0]
    if "." not in mantissa:
        return 1.0
    return 10.0 ** -(len(mantissa) - mantissa.index(".") - 1)


def exponent_of(word):
    parts = word.lower().split("e")
    return int(parts[1]) if len(parts) == 2 and parts[1].lstrip("+-").isdigit() else 0


def words_agree(a, b):
    if a == b:
        return True
    try:
        x, y = float(a), float(b)
    except ValueError:
        return False
    if abs(x - y) <= RELATIVE_TOLERANCE * max(abs(x), abs(y)):
        return True
    unit = max(last_digit_unit(a) * 10.0 ** exponent_of(a),
               last_digit_unit(b) * 10.0 ** exponent_of(b))
    return abs(x - y) <= unit * 1.000001


def compare_file(before, after, problems):
    lines_a = before.read_text(errors="replace").splitlines()
    lines_b = after.read_text(errors="replace").splitlines()
    if len(lines_a) != len(lines_b):
        problems.append(f"{after}: {len(lines_b)} lines, before {len(lines_a)}")
        return
    for number, (line_a, line_b) in enumerate(zip(lines_a, lines_b), start=1):
        if line_a == line_b:
            continue
        words_a, words_b = line_a.split(), line_b.split()
        if len(words_a) != len(words_b) or not all(
                words_agree(a, b) for a, b in zip(words_a, words_b)):
            problems.append(f"{after}:{number}: '{line_b}' before '{line_a}'")
            if len(problems) >= MAX_REPORTED:
                return


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    before_root, after_root = Path(sys.argv[1]), Path(sys.argv[2])
    problems = []
    compared = 0
    for before in sorted(before_root.rglob("*")):
        if not before.is_file() or before.name == "stderr.txt":
            continue
        after = after_root / before.relative_to(before_root)
        if not after.is_file():
            problems.append(f"{after}: missing")
            continue
        compare_file(before, after, problems)
        compared += 1
        if len(problems) >= MAX_REPORTED:
            break
    for problem in problems:
        print(problem)
    print(f"{compared} files compared, {len(problems)} differences")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
