"""A series of RBS spectra of a gold film that grows along the series, each
fitted for its thickness, and thickness +- sigma plotted against the series
index.

    PYTHONPATH=build/python /usr/bin/python3 examples/python/thickness_series.py [--count 12] [--out DIR]

The spectra are synthetic: the model's expected counts for the bundled RBS
example (2 MeV 4He on Au over Si, examples/rbs-au-si.mei) at a true gold
areal density of 60 + 5 x index (1E15 atoms/cm2), with Poisson counting
noise from the seed of their index. Each fit frees the gold layer's areal
density and the charge, from 80 and 8 uC.

The batch functions are shared with thickness_series_dask.py: a task gets
the settings text and the counts (no file needs to be shared between
machines) and returns one row of the table.
"""
from __future__ import annotations

import argparse
import csv
import os
import sys
from pathlib import Path
from typing import Dict, List, Sequence

import numpy as np

import sintrel

EXAMPLES = Path(__file__).resolve().parent.parent
SETTINGS_FILE = EXAMPLES / "rbs-au-si.mei"

CHANNELS = np.arange(1, 1101, dtype=float)  # 2 keV/channel: up to 2200 keV
FIRST_THICKNESS_1e15 = 60.0  # 1E15 atoms/cm2, gold
THICKNESS_STEP_1e15 = 5.0
FIT_RANGE_KEV = (400.0, 1950.0)
PARAMETERS = {
    "layer1.thickness": {"start": 80.0, "min": 10.0, "max": 400.0},
    "charge": {"start": 8.0, "min": 1.0, "max": 100.0},
}
COLUMNS = ["index", "true_thickness_1e15_cm2", "thickness_1e15_cm2", "thickness_sigma_1e15_cm2",
           "charge_uC", "charge_sigma_uC", "reduced_chi2", "converged"]


def true_thickness(index: int) -> float:
    return FIRST_THICKNESS_1e15 + THICKNESS_STEP_1e15 * index


def synthetic_counts(settings_text: str, index: int) -> np.ndarray:
    """Poisson counts around the model's expectation for spectrum `index`."""
    settings = sintrel.settings_from_text(settings_text, SETTINGS_FILE.name)
    expected = sintrel.expected_counts(settings, CHANNELS,
                                       values={"layer1.thickness": true_thickness(index)})
    return np.random.default_rng(index).poisson(expected).astype(float)


def fit_one(settings_text: str, index: int, counts: Sequence[float]) -> Dict[str, object]:
    """One task of the batch: fits spectrum `index` and returns its row."""
    settings = sintrel.settings_from_text(settings_text, SETTINGS_FILE.name)
    spectrum = sintrel.measured_spectrum(CHANNELS, counts, name=f"spectrum {index}")
    result = sintrel.fit(settings, spectrum, PARAMETERS, ranges=[FIT_RANGE_KEV], range_unit="keV")
    thickness, thickness_sigma = result["layer1.thickness"]
    charge, charge_sigma = result["charge"]
    return {"index": index, "true_thickness_1e15_cm2": true_thickness(index),
            "thickness_1e15_cm2": thickness, "thickness_sigma_1e15_cm2": thickness_sigma,
            "charge_uC": charge, "charge_sigma_uC": charge_sigma,
            "reduced_chi2": result.reduced_chi2, "converged": result.converged}


def make_series(count: int) -> List[np.ndarray]:
    text = SETTINGS_FILE.read_text()
    return [synthetic_counts(text, index) for index in range(count)]


def fit_serial(series: Sequence[np.ndarray]) -> List[Dict[str, object]]:
    text = SETTINGS_FILE.read_text()
    return [fit_one(text, index, counts) for index, counts in enumerate(series)]


def table_text(rows: Sequence[Dict[str, object]]) -> str:
    """The table as CSV, every number written exactly (repr)."""
    lines = [",".join(COLUMNS)]
    for row in sorted(rows, key=lambda r: r["index"]):
        lines.append(",".join(repr(row[c]) for c in COLUMNS))
    return "\n".join(lines) + "\n"


def plot(rows: Sequence[Dict[str, object]], picture: Path) -> None:
    import matplotlib
    if not os.environ.get("DISPLAY"):
        matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    rows = sorted(rows, key=lambda r: r["index"])
    index = [r["index"] for r in rows]
    fitted = [r["thickness_1e15_cm2"] for r in rows]
    sigma = [r["thickness_sigma_1e15_cm2"] for r in rows]
    truth = [r["true_thickness_1e15_cm2"] for r in rows]
    figure, (axes, offsets) = plt.subplots(2, 1, figsize=(7, 6), sharex=True,
                                           gridspec_kw={"height_ratios": [2, 1]})
    axes.errorbar(index, fitted, yerr=sigma, fmt="o", capsize=3, label="fitted (1 sigma)")
    axes.plot(index, truth, "k--", lw=1, label="true")
    axes.set_ylabel("Au areal density (1E15 atoms/cm2)")
    axes.legend()
    # The error bars are small beside the growth: fitted - true, enlarged.
    offsets.errorbar(index, [f - t for f, t in zip(fitted, truth)], yerr=sigma, fmt="o",
                     capsize=3)
    offsets.axhline(0.0, color="k", lw=1, ls="--")
    offsets.set_xlabel("spectrum index")
    offsets.set_ylabel("fitted - true")
    figure.tight_layout()
    figure.savefig(picture, dpi=120)
    print(f"plot: {picture}")


def arguments(description: str) -> argparse.ArgumentParser:
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument("--count", type=int, default=12, help="spectra in the series")
    parser.add_argument("--out", type=Path, default=Path("thickness-series"),
                        help="folder for the table and the plot")
    return parser


def main() -> int:
    options = arguments("Fits a thickness series one spectrum after another.").parse_args()
    options.out.mkdir(parents=True, exist_ok=True)
    rows = fit_serial(make_series(options.count))
    table = options.out / "thickness-serial.csv"
    table.write_text(table_text(rows))
    print(f"table: {table}")
    plot(rows, options.out / "thickness-serial.png")
    return 0


if __name__ == "__main__":
    sys.exit(main())
