"""Type hints of the extension module behind the sintrel package. Use the
package's functions (sintrel.simulate, sintrel.fit, ...); these are the
plain calls they make."""
from typing import Dict, List, Optional, Sequence, Tuple

import numpy as np

class SintrelError(RuntimeError):
    """A failure of the engine or the fit library; `lines` holds the
    message's lines as the console programs print them."""
    lines: List[str]

class InputError(SintrelError):
    """An input that cannot be read or used (settings file, engine input
    file, measured spectrum, layer, value)."""

class DataFileError(SintrelError):
    """A physical data file is missing or damaged."""

class SimulationError(SintrelError):
    """A run that cannot go on; `log` is the run log up to the stop."""
    log: str

class FitError(SintrelError):
    """A fit that cannot be set up or run (job, parameter name, bounds)."""

class PhysicsData:
    """The physical data folder and its tables, shared by every simulation
    and thread that uses it."""
    def __init__(self, folder: str) -> None: ...
    @property
    def folder(self) -> str: ...

class Settings:
    """A settings file (".mei") and the engine run built from it."""
    @property
    def source(self) -> str: ...
    @property
    def text(self) -> str: ...
    @property
    def elements(self) -> List[str]: ...
    @property
    def layer_count(self) -> int: ...
    def engine_input_text(self) -> str:
        """The engine input file ("strag.dat") the desktop program writes
        for these settings."""
    def value(self, name: str) -> float:
        """A value by fit parameter name: "layerN.thickness" (1E15
        atoms/cm2), "layerN.fraction.El", "calibration.gain" (keV/channel),
        "calibration.offset" (channel), "resolution" (keV FWHM or dE/E),
        "charge" (uC), "energy" (keV)."""

class RunInput:
    """An engine input file ("strag.dat") as read."""
    @property
    def source(self) -> str: ...

class MeasuredSpectrum:
    """Counts at channel numbers (axis "channel") or energies in keV
    (axis "energy")."""
    @property
    def file(self) -> str: ...
    @property
    def axis(self) -> str: ...
    @property
    def x(self) -> np.ndarray: ...
    @property
    def counts(self) -> np.ndarray: ...

def read_settings(path: str) -> Settings: ...
def settings_from_text(text: str, name: str) -> Settings: ...
def read_run_input(path: str, data: PhysicsData) -> RunInput: ...
def formula_pairs(formula: str) -> List[Tuple[str, str]]: ...
def mean_mass_u(pairs: Sequence[Tuple[str, str]]) -> float: ...
def table_density_g_cm3(pairs: Sequence[Tuple[str, str]], data: PhysicsData) -> Optional[float]: ...
def thickness_angstrom(areal_density_1e15_cm2: float, density_g_cm3: float,
                       mean_mass_u: float) -> float: ...
def rough_density_g_cm3(mean_mass_u: float) -> float: ...
def build_data_folder() -> str: ...
def simulate_settings(settings: Settings, data: PhysicsData) -> Dict[str, object]: ...
def simulate_run_input(run: RunInput, data: PhysicsData) -> Dict[str, object]: ...
def result_file_line(kind: str, energy_axis: bool, x: float, yield_: float,
                     form_yield: Optional[float] = None) -> str:
    """A line of the engine's result files ("element", "layer", "total";
    energy axis "E yield" or channel axis "channel yield")."""
def read_measured_spectrum(path: str, x: str,
                           header_lines: Optional[int] = None) -> MeasuredSpectrum: ...
def measured_spectrum(x: Sequence[float], counts: Sequence[float], axis: str,
                      name: str) -> MeasuredSpectrum: ...
def fit(settings: Settings, spectrum: MeasuredSpectrum,
        parameters: Sequence[Tuple[str, Optional[float], float, float, bool]],
        ranges: Sequence[Tuple[float, float]], range_unit: Optional[str], max_iterations: int,
        global_algorithm: Optional[str], global_evaluations: int,
        data: PhysicsData) -> Dict[str, object]: ...
def fit_job(job_file: str, write_outputs: bool, data: PhysicsData) -> Dict[str, object]: ...
def expected_counts(settings: Settings, x: Sequence[float], axis: str,
                    values: Sequence[Tuple[str, float]], data: PhysicsData) -> np.ndarray: ...
