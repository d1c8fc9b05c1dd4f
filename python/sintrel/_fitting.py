"""Fits of simulations to measured spectra, as korvane-fit makes them."""
from __future__ import annotations

import math
import os
from dataclasses import dataclass, field
from typing import Dict, List, Mapping, Optional, Sequence, Tuple, Union

import numpy as np

from . import _core
from ._data import data_or_default

PathLike = Union[str, os.PathLike]
#: A parameter's start and bounds: {"start": 80, "min": 10, "max": 400,
#: "free": True} ("start" and "free" optional), or (min, max), or
#: (start, min, max).
ParameterSpec = Union[Mapping[str, Union[float, bool]], Sequence[float]]


@dataclass(frozen=True)
class FitCurve:
    """One spectrum of a fit: its x values (channels or keV), each point's
    energy (keV, mid of its bin), the measured counts, the counts the fitted
    model expects, and the indices of the points inside the fit ranges."""

    x: np.ndarray
    axis: str
    energy_keV: np.ndarray
    measured: np.ndarray
    fitted: np.ndarray
    fit_points: List[int]


@dataclass(frozen=True)
class FitResult:
    """A finished fit.

    names: every parameter, in the order given; values, uncertainties (1
    sigma; NaN for parameters that are not free or without covariance) and
    start_values in the parameters' units (layerN.thickness 1E15 atoms/cm2,
    calibration.gain keV/channel, calibration.offset channels, resolution keV
    FWHM or dE/E, charge uC, energy keV). correlation: matrix of the free
    parameters (free_names order). reduced_chi2: Poisson deviance over
    (points - free parameters).
    """

    names: List[str]
    free_names: List[str]
    start_values: np.ndarray
    values: np.ndarray
    uncertainties: np.ndarray
    at_bound: List[bool]
    correlation: np.ndarray
    covariance_computed: bool
    points: int
    free_parameters: int
    deviance: float
    pearson_chi2: float
    reduced_chi2: float
    pearson_reduced_chi2: float
    iterations: int
    residual_evaluations: int
    jacobian_evaluations: int
    simulations: int
    global_evaluations: int
    converged: bool
    termination: str
    curves: List[FitCurve] = field(repr=False)
    output_folder: Optional[str] = None

    def value(self, name: str) -> float:
        return float(self.values[self.names.index(name)])

    def uncertainty(self, name: str) -> float:
        return float(self.uncertainties[self.names.index(name)])

    def __getitem__(self, name: str) -> Tuple[float, float]:
        """(value, 1-sigma uncertainty) of a parameter."""
        return self.value(name), self.uncertainty(name)

    def as_dict(self) -> Dict[str, Tuple[float, float]]:
        return {name: self[name] for name in self.names}


def _fit_result(raw: dict) -> FitResult:
    raw = dict(raw)
    raw["curves"] = [FitCurve(**curve) for curve in raw["curves"]]
    return FitResult(**raw)


def _parameter_tuple(name: str, spec: ParameterSpec) -> tuple:
    if isinstance(spec, Mapping):
        unknown = set(spec) - {"start", "min", "max", "free"}
        if unknown:
            raise _core.FitError(f'parameter "{name}": unknown key "{sorted(unknown)[0]}"')
        if "min" not in spec or "max" not in spec:
            raise _core.FitError(f'parameter "{name}": "min" and "max" are required')
        start = spec.get("start")
        return (name, None if start is None else float(start), float(spec["min"]),
                float(spec["max"]), bool(spec.get("free", True)))
    values = [float(v) for v in spec]
    if len(values) == 2:
        return (name, None, values[0], values[1], True)
    if len(values) == 3:
        return (name, values[0], values[1], values[2], True)
    raise _core.FitError(f'parameter "{name}": give (min, max), (start, min, max) or a dict')


def read_measured_spectrum(path: PathLike, x: str = "channel",
                           header_lines: Optional[int] = None) -> _core.MeasuredSpectrum:
    """Reads a measured spectrum (counts at channel numbers, x="channel", or
    at energies in keV, x="energy"), in the formats the desktop program
    reads. Raises InputError naming the file and point that cannot be read."""
    return _core.read_measured_spectrum(os.fspath(path), x, header_lines)


def measured_spectrum(x: Sequence[float], counts: Sequence[float], axis: str = "channel",
                      name: str = "spectrum") -> _core.MeasuredSpectrum:
    """A measured spectrum from arrays: counts at channels or energies (keV)."""
    return _core.measured_spectrum(np.asarray(x, dtype=float).tolist(),
                                   np.asarray(counts, dtype=float).tolist(), axis, name)


def fit(settings: _core.Settings, spectrum: _core.MeasuredSpectrum,
        parameters: Mapping[str, ParameterSpec], ranges: Sequence[Tuple[float, float]],
        range_unit: Optional[str] = None, max_iterations: int = 100,
        global_search: Optional[str] = None, global_evaluations: int = 400,
        data: Optional[_core.PhysicsData] = None) -> FitResult:
    """Fits the simulation of `settings` to a measured spectrum.

    parameters: names as in job files ("layer1.thickness",
    "layer2.fraction.O", "calibration.gain", "calibration.offset",
    "resolution", "charge", "energy") with their start and bounds; a missing
    start is the settings' value. ranges: (from, to) intervals of the fit, in
    range_unit ("channel" or "keV"; default: the spectrum's x unit).
    global_search: None, "crs2" or "direct-l" (a global search over the
    bounds before the local fit, at most global_evaluations simulations).
    The fit takes the path of korvane-fit and gives its numbers. The
    interpreter lock is released while it runs. Raises FitError naming the
    parameter, key or value that is wrong.
    """
    tuples = [_parameter_tuple(name, spec) for name, spec in parameters.items()]
    pairs = [(float(a), float(b)) for a, b in ranges]
    raw = _core.fit(settings, spectrum, tuples, pairs, range_unit, int(max_iterations),
                    global_search, int(global_evaluations), data_or_default(data))
    return _fit_result(raw)


def fit_job(job_file: PathLike, write_outputs: bool = False,
            data: Optional[_core.PhysicsData] = None) -> FitResult:
    """Runs a JSON job file as korvane-fit runs it; with write_outputs the
    job's output folder gets korvane-fit's files (result.json, fitted.mei,
    spectrumK.csv, report.txt)."""
    return _fit_result(_core.fit_job(os.fspath(job_file), bool(write_outputs),
                                     data_or_default(data)))


def expected_counts(settings: _core.Settings, x: Sequence[float], axis: str = "channel",
                    values: Optional[Mapping[str, float]] = None,
                    data: Optional[_core.PhysicsData] = None) -> np.ndarray:
    """The counts the fit model expects at each x (channels, or keV with
    axis="energy") for parameter values by name (the settings' values for
    the rest): the curve a fit compares with measured counts."""
    pairs = [(name, float(value)) for name, value in (values or {}).items()]
    return _core.expected_counts(settings, np.asarray(x, dtype=float).tolist(), axis, pairs,
                                 data_or_default(data))
