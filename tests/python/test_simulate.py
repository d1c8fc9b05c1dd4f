"""simulate() against the console engine's result files, run descriptions
from settings files, engine inputs and code, and simulations on threads."""
from __future__ import annotations

import threading
from pathlib import Path

import numpy as np
import pytest

import sintrel
from conftest import RBS_ENGINE_INPUT, RBS_SETTINGS


@pytest.fixture(scope="module")
def rbs_result() -> sintrel.SimulationResult:
    return sintrel.simulate(sintrel.read_settings(RBS_SETTINGS))


def nonempty_range(values: np.ndarray) -> range:
    channels = np.flatnonzero(values != 0.0)
    return range(channels[0], channels[-1] + 1) if channels.size else range(0)


def expected_lines(kind: str, result: sintrel.SimulationResult, values: np.ndarray,
                   energy_axis: bool) -> list:
    """The lines the engine writes for a spectrum, made from the arrays."""
    return [sintrel._core.result_file_line(
                kind, energy_axis, result.energy_keV[c] if energy_axis else c, values[c])
            for c in nonempty_range(values)]


def file_lines(path: Path) -> list:
    return path.read_text().splitlines()


def test_rbs_example_equals_the_engine_files_digit_for_digit(rbs_result, rbs_engine_folder):
    result = rbs_result
    assert result.mode == "RBS"
    assert sorted(result.elements) == ["Au", "Si"]
    for name, spectrum in result.elements.items():
        stem = result.file_stems[name]
        assert file_lines(rbs_engine_folder / f"{stem}.teng") == \
            expected_lines("element", result, spectrum, energy_axis=True)
        assert file_lines(rbs_engine_folder / f"{stem}.tspc") == \
            expected_lines("element", result, spectrum, energy_axis=False)
        # Layer files: one block per layer, each closed by an empty line.
        blocks = []
        for layer in result.layers[name]:
            blocks += expected_lines("layer", result, layer, energy_axis=True) + [""]
        assert file_lines(rbs_engine_folder / f"{stem}.eng") == blocks
    assert not result.pileup_corrected
    assert file_lines(rbs_engine_folder / "meis.eng") == \
        expected_lines("total", result, result.total, energy_axis=True)
    assert file_lines(rbs_engine_folder / "meis.spc") == \
        expected_lines("total", result, result.total, energy_axis=False)


def test_the_total_is_the_sum_of_the_elements_and_of_the_layers(rbs_result):
    elements = sum(rbs_result.elements.values())
    np.testing.assert_allclose(rbs_result.total, elements, rtol=1e-12, atol=1e-9)
    np.testing.assert_allclose(rbs_result.layer_totals().sum(axis=0), elements, rtol=1e-9,
                               atol=1e-9)
    # Mid energies lie inside their channels.
    lower, upper = rbs_result.boundary_energy_keV[:-1], rbs_result.boundary_energy_keV[1:]
    inside = rbs_result.energy_keV[: lower.size]
    assert np.all((inside - lower) * (inside - upper) <= 0.0)


def depth_columns(path: Path) -> np.ndarray:
    return np.loadtxt(path, ndmin=2)


def test_depth_profiles_equal_the_engine_depth_files(rbs_result, rbs_engine_folder):
    for name, profile in rbs_result.depth.items():
        stem = rbs_result.file_stems[name]
        dep = depth_columns(rbs_engine_folder / f"{stem}.dep")  # F11.3, F11.5, F11.4
        assert dep.shape[0] == profile.composition.size
        np.testing.assert_allclose(profile.middle_depth_1e15_cm2, dep[:, 0], rtol=0, atol=0.5e-3)
        np.testing.assert_allclose(profile.composition, dep[:, 1], rtol=0, atol=0.5e-5)
        np.testing.assert_allclose(profile.thickness_1e15_cm2, dep[:, 2], rtol=0, atol=0.5e-4)
        pdep_angstrom = depth_columns(rbs_engine_folder / f"{stem}.pdepA")  # F11.3, F11.5
        np.testing.assert_allclose(profile.top_depth_angstrom, pdep_angstrom[:, 0], rtol=0,
                                   atol=0.5e-3)
        np.testing.assert_allclose(profile.composition * profile.close_encounter,
                                   pdep_angstrom[:, 1], rtol=0, atol=0.5e-5)
    # 100E15 atoms/cm2 of gold over 4000E15 of silicon, 5 and 10 per slab.
    gold = rbs_result.depth["Au"]
    assert gold.thickness_1e15_cm2.sum() == pytest.approx(4100.0, rel=1e-12)
    assert gold.composition[:20].tolist() == [1.0] * 20
    assert gold.composition[20:].tolist() == [0.0] * 400


def test_settings_file_and_engine_input_give_the_same_spectra(rbs_result):
    from_input = sintrel.simulate(sintrel.read_run_input(RBS_ENGINE_INPUT))
    assert list(from_input.elements) == ["Au", "Si"]
    np.testing.assert_array_equal(from_input.total, rbs_result.total)
    for name in rbs_result.elements:
        np.testing.assert_array_equal(from_input.elements[name], rbs_result.elements[name])


AVOGADRO = 6.02214076e23  # 1/mol
SILICON_MASS_U = 28.0855  # standard atomic weight


def test_a_target_built_in_code_reaches_the_run_with_its_amounts():
    beam = sintrel.Beam(energy_keV=2000.0, ion="He", incidence_deg=0.0, exit_deg=10.0)
    detector = sintrel.Detector(mode="RBS", resolution_keV=18.0, kev_per_channel=2.0)
    layers = [sintrel.Layer("Au", areal_density_1e15_cm2=100.0),
              sintrel.Layer("SiO2", areal_density_1e15_cm2=600.0, density_g_cm3=2.2),
              sintrel.Layer({"Si": 1}, thickness_angstrom=8000.0, density_g_cm3=2.33)]
    settings = sintrel.make_settings(beam, detector, layers)
    assert settings.elements == ["Au", "Si", "O"]
    assert settings.value("layer1.thickness") == pytest.approx(100.0, rel=1e-7)
    assert settings.value("layer2.thickness") == pytest.approx(600.0, rel=1e-7)
    # 8000 A of silicon at 2.33 g/cm3, by hand: rho t N_A / M.
    silicon_1e15 = 2.33 * 8000e-8 * AVOGADRO / SILICON_MASS_U / 1e15
    assert settings.value("layer3.thickness") == pytest.approx(silicon_1e15, rel=1e-4)

    result = sintrel.simulate(settings)
    # Oxygen lies in layer 2 only, at 2/3 of its atoms; gold in layer 1.
    oxygen = result.depth["O"]
    in_oxide = oxygen.composition > 0
    assert oxygen.thickness_1e15_cm2[in_oxide].sum() == pytest.approx(600.0, rel=1e-7)
    np.testing.assert_allclose(oxygen.composition[in_oxide], 2.0 / 3.0, rtol=1e-9)
    assert result.elements["O"].sum() > 0
    assert result.layers["Au"].shape[0] == 3
    assert result.layers["Au"][1:].sum() == 0.0


def test_simulations_on_threads_equal_serial_ones(rbs_result):
    # The engine runs without the interpreter lock: simulations on several
    # threads share one PhysicsData and must not disturb each other
    # (bench/python_threads.py shows the speed-up).
    settings = sintrel.read_settings(RBS_SETTINGS)
    engine_input = sintrel.read_run_input(RBS_ENGINE_INPUT)
    outputs = {}

    def work(key):
        run = settings if key % 2 else engine_input
        outputs[key] = [sintrel.simulate(run) for _ in range(3)]

    threads = [threading.Thread(target=work, args=(k,)) for k in range(4)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    assert sorted(outputs) == [0, 1, 2, 3]
    for runs in outputs.values():
        for output in runs:
            np.testing.assert_array_equal(output.total, rbs_result.total)
            np.testing.assert_array_equal(output.elements["Au"], rbs_result.elements["Au"])


def run_console_engine(settings: sintrel.Settings, folder: Path) -> Path:
    """The console engine on the engine input of the settings; its "spc"."""
    import subprocess
    from conftest import PROGRAM_DIR

    (folder / "strag.dat").write_text(settings.engine_input_text())
    (folder / "spc").mkdir()
    run = subprocess.run([str(PROGRAM_DIR / "Sintrel")], cwd=folder, stdin=subprocess.DEVNULL,
                         capture_output=True, text=True, timeout=120)
    assert run.returncode == 0, run.stdout + run.stderr
    return folder / "spc"


def test_pileup_corrected_totals_equal_the_engine_files(tmp_path):
    settings = sintrel.make_settings(
        sintrel.Beam(energy_keV=2000.0, ion="He", exit_deg=10.0),
        sintrel.Detector(mode="RBS", resolution_keV=18.0, kev_per_channel=2.0, charge_uC=50.0,
                         pileup_fraction=2.3),
        [sintrel.Layer("Au", areal_density_1e15_cm2=300.0),
         sintrel.Layer("Si", areal_density_1e15_cm2=2000.0)])
    result = sintrel.simulate(settings)
    folder = run_console_engine(settings, tmp_path)
    assert result.pileup_corrected
    assert result.pileup_added.sum() > 0.0
    # T - D + P over first .. 2 x last channel of T, each line's form chosen on T.
    first = nonempty_range(result.total_uncorrected)
    channels = range(first.start, 2 * (first.stop - 1) + 1)
    line = sintrel._core.result_file_line
    assert file_lines(folder / "meis.eng") == [
        line("total", True, result.energy_keV[c], result.total[c],
             result.total_uncorrected[c]) for c in channels]
    assert file_lines(folder / "meis.epup") == [
        line("total", True, result.energy_keV[c], result.pileup_added[c],
             result.total_uncorrected[c]) for c in channels]
    for name, spectrum in result.elements.items():
        assert file_lines(folder / f"{result.file_stems[name]}.teng") == \
            expected_lines("element", result, spectrum, energy_axis=True)
