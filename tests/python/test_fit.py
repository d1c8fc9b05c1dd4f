"""fit() against known truths and against the console fitter on the same
job, and the failures a user meets first, with the messages of the engine
and of korvane-fit."""
from __future__ import annotations

import json
import math
import shutil
from pathlib import Path

import numpy as np
import pytest

import sintrel
from conftest import RBS_SETTINGS, SOURCE_DIR, run_korvane_fit

CHANNELS = np.arange(1, 1101, dtype=float)  # 2 keV/channel
TRUE_GOLD_1e15 = 120.0  # the settings say 100
TRUE_CHARGE_uC = 10.0
PARAMETERS = {"layer1.thickness": {"start": 80.0, "min": 10.0, "max": 400.0},
              "charge": {"start": 8.0, "min": 1.0, "max": 100.0}}
RANGE_KEV = (400.0, 1950.0)


def synthetic_counts(seed: int) -> np.ndarray:
    settings = sintrel.read_settings(RBS_SETTINGS)
    expected = sintrel.expected_counts(settings, CHANNELS,
                                       values={"layer1.thickness": TRUE_GOLD_1e15})
    return np.random.default_rng(seed).poisson(expected).astype(float)


def write_spectrum(path: Path, counts: np.ndarray) -> None:
    lines = ["synthetic RBS spectrum: Au 120E15/Si, Poisson noise"]
    lines += [f"{int(c)} {int(n)}" for c, n in zip(CHANNELS, counts)]
    path.write_text("\n".join(lines) + "\n")


def fit_synthetic(seed: int) -> sintrel.FitResult:
    settings = sintrel.read_settings(RBS_SETTINGS)
    spectrum = sintrel.measured_spectrum(CHANNELS, synthetic_counts(seed))
    return sintrel.fit(settings, spectrum, PARAMETERS, ranges=[RANGE_KEV], range_unit="keV")


def test_fit_recovers_a_known_thickness_within_two_sigma():
    result = fit_synthetic(seed=5)
    assert result.converged, result.termination
    assert result.names == ["layer1.thickness", "charge"]
    assert result.free_names == result.names
    gold, gold_sigma = result["layer1.thickness"]
    charge, charge_sigma = result["charge"]
    # Counting statistics of ~1e5 gold counts: sigma ~ 0.2% of the value.
    assert 0.0 < gold_sigma < 0.01 * TRUE_GOLD_1e15
    assert abs(gold - TRUE_GOLD_1e15) < 2.0 * gold_sigma
    assert abs(charge - TRUE_CHARGE_uC) < 2.0 * charge_sigma
    assert result.correlation.shape == (2, 2)
    np.testing.assert_allclose(np.diag(result.correlation), 1.0, rtol=1e-12)
    assert -1.0 < result.correlation[0, 1] < 1.0
    assert result.reduced_chi2 == pytest.approx(result.deviance / (result.points - 2), rel=1e-12)
    curve = result.curves[0]
    assert curve.fitted.shape == curve.measured.shape == CHANNELS.shape


def test_fitted_thicknesses_scatter_as_their_uncertainties_say():
    # Pulls (fitted - true) / sigma over eight noise seeds: none beyond 3,
    # and their spread near 1 (0.5 .. 1.6 holds with 8 values at > 95 %).
    pulls = []
    for seed in range(1, 9):
        gold, gold_sigma = fit_synthetic(seed)["layer1.thickness"]
        pulls.append((gold - TRUE_GOLD_1e15) / gold_sigma)
    pulls = np.array(pulls)
    assert np.all(np.abs(pulls) < 3.0), pulls
    assert 0.5 < np.sqrt(np.mean(pulls ** 2)) < 1.6, pulls


def test_fit_equals_korvane_fit_on_the_same_job(tmp_path):
    counts = synthetic_counts(seed=5)
    write_spectrum(tmp_path / "measured.dat", counts)
    shutil.copy(RBS_SETTINGS, tmp_path / "sample.mei")
    job = {"settings": "sample.mei",
           "spectra": [{"data": "measured.dat", "x": "channel", "ranges": [list(RANGE_KEV)],
                        "range_unit": "keV"}],
           "parameters": PARAMETERS, "output": "fit-result"}
    run = run_korvane_fit(job, tmp_path)
    assert run.returncode == 0, run.stderr
    console = json.loads((tmp_path / "fit-result" / "result.json").read_text())
    console_values = {p["name"]: p for p in console["parameters"]} if isinstance(
        console["parameters"], list) else console["parameters"]

    in_memory = sintrel.fit(sintrel.read_settings(tmp_path / "sample.mei"),
                            sintrel.read_measured_spectrum(tmp_path / "measured.dat"),
                            PARAMETERS, ranges=[RANGE_KEV], range_unit="keV")
    from_job = sintrel.fit_job(tmp_path / "job.json")
    for result in (in_memory, from_job):
        for name in PARAMETERS:
            assert result.value(name) == console_values[name]["value"]
            assert result.uncertainty(name) == console_values[name]["uncertainty"]
        assert result.reduced_chi2 == console["reduced_chi2"]
        assert console["correlation"]["parameters"] == result.free_names
        np.testing.assert_array_equal(result.correlation,
                                      np.array(console["correlation"]["matrix"]))
    # The in-memory spectrum from arrays is the same fit again.
    from_arrays = sintrel.fit(sintrel.read_settings(tmp_path / "sample.mei"),
                              sintrel.measured_spectrum(CHANNELS, counts), PARAMETERS,
                              ranges=[RANGE_KEV], range_unit="keV")
    np.testing.assert_array_equal(from_arrays.values, in_memory.values)


def korvane_fit_message(tmp_path: Path, settings: str, parameter: str) -> str:
    shutil.copy(SOURCE_DIR / "examples" / "measured" / "rbs-au-si-measured.dat",
                tmp_path / "measured.dat")
    job = {"settings": settings,
           "spectra": [{"data": "measured.dat", "x": "channel", "ranges": [[400, 1950]],
                        "range_unit": "keV"}],
           "parameters": {parameter: {"start": 80, "min": 10, "max": 400}},
           "output": "out"}
    run = run_korvane_fit(job, tmp_path)
    assert run.returncode == 1
    return run.stderr


def test_errors_carry_the_messages_of_the_console_fitter(tmp_path):
    measured = SOURCE_DIR / "examples" / "measured" / "rbs-au-si-measured.dat"
    (tmp_path / "unknown-element.mei").write_text(
        RBS_SETTINGS.read_text().replace("Target 1 0 Au 1. Au 1. Au 1.",
                                         "Target 1 0 Xx 1. Xx 1. Xx 1."))
    cases = [
        # (what the user does, the exception, the job's settings and parameter)
        (lambda: sintrel.read_settings(tmp_path / "missing.mei"), sintrel.InputError,
         "missing.mei", "layer1.thickness"),
        (lambda: sintrel.read_settings(tmp_path / "unknown-element.mei"), sintrel.InputError,
         "unknown-element.mei", "layer1.thickness"),
        (lambda: sintrel.fit(sintrel.read_settings(RBS_SETTINGS),
                             sintrel.read_measured_spectrum(measured),
                             {"layer1.thicknes": (80, 10, 400)}, ranges=[(400, 1950)],
                             range_unit="keV"),
         sintrel.FitError, str(RBS_SETTINGS), "layer1.thicknes"),
    ]
    for action, error_type, settings, parameter in cases:
        with pytest.raises(error_type) as raised:
            action()
        message = str(raised.value)
        assert message and message in korvane_fit_message(tmp_path, str(tmp_path / settings)
                                                          if not Path(settings).is_absolute()
                                                          else settings, parameter)
        assert isinstance(raised.value, sintrel.SintrelError)
    assert "'Xx'" in str(pytest.raises(sintrel.InputError,
                                       sintrel.read_settings,
                                       tmp_path / "unknown-element.mei").value)


@pytest.mark.parametrize("action, error_type, words", [
    (lambda: sintrel.Layer("Xx2O3", areal_density_1e15_cm2=10), None, None),
    (lambda: sintrel.make_settings(sintrel.Beam(energy_keV=2000), sintrel.Detector(),
                                   [sintrel.Layer("Xx2O3", areal_density_1e15_cm2=10)]),
     sintrel.InputError, 'unknown element "Xx"'),
    (lambda: sintrel.read_measured_spectrum("/no/such/spectrum.dat"), sintrel.InputError,
     "/no/such/spectrum.dat"),
    (lambda: sintrel.read_run_input("/no/such/strag.dat"), sintrel.InputError, "strag.dat"),
    (lambda: sintrel.simulate(sintrel.read_settings(RBS_SETTINGS),
                              data=sintrel.PhysicsData("/no/such/data")),
     sintrel.DataFileError, "Cannot open file"),
    (lambda: sintrel.fit(sintrel.read_settings(RBS_SETTINGS),
                         sintrel.measured_spectrum([1, 2, 3], [1, 2, 3]),
                         {"layer3.thickness": (1, 10)}, ranges=[(1, 3)]),
     sintrel.FitError, "layer3.thickness"),
])
def test_other_failures_raise_with_the_message_naming_the_fault(action, error_type, words):
    if error_type is None:
        action()  # a layer is only described; the material is checked when it is used
        return
    with pytest.raises(error_type) as raised:
        action()
    assert words in str(raised.value)
    assert raised.value.args
