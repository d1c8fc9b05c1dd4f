"""Sintrel: ion-beam-analysis spectra (RBS, MEIS) simulated and fitted from
Python.

    import sintrel
    settings = sintrel.read_settings("examples/rbs-au-si.mei")
    result = sintrel.simulate(settings)
    result.energy_keV, result.total, result.elements["Au"]

Units: energies in keV, areal densities in 1E15 atoms/cm2, thicknesses in Å,
densities in g/cm3, angles in degrees from the surface normal, charge in uC,
solid angle in msr, spectra in counts per channel.

The physical data folder is $SINTREL_DATA, else the one installed with the
package, else the one of the build tree; :func:`physics_data` picks another.
Failures raise :class:`SintrelError` subclasses carrying the engine's
messages: InputError, DataFileError, SimulationError, FitError.
"""
from __future__ import annotations

import os
from typing import Union

from . import _core
from ._build import Beam, Detector, Layer, make_settings, settings_text
from ._core import (DataFileError, FitError, InputError, MeasuredSpectrum, PhysicsData,
                    RunInput, Settings, SimulationError, SintrelError)
from ._data import default_data_folder, physics_data
from ._fitting import (FitCurve, FitResult, expected_counts, fit, fit_job, measured_spectrum,
                       read_measured_spectrum)
from ._simulation import DepthProfile, SimulationResult, simulate

__all__ = [
    "Beam", "DataFileError", "DepthProfile", "Detector", "FitCurve", "FitError", "FitResult",
    "InputError", "Layer", "MeasuredSpectrum", "PhysicsData", "RunInput", "Settings",
    "SimulationError", "SimulationResult", "SintrelError", "default_data_folder",
    "expected_counts", "fit", "fit_job", "make_settings", "measured_spectrum", "physics_data",
    "read_measured_spectrum", "read_run_input", "read_settings", "settings_from_text",
    "settings_text", "simulate",
]


def read_settings(path: Union[str, os.PathLike]) -> Settings:
    """Reads a settings file (".mei"): beam, geometry, detector and target,
    built into the engine's run as the desktop program builds it. Raises
    InputError naming the file or value that cannot be used."""
    return _core.read_settings(os.fspath(path))


def settings_from_text(text: str, name: str = "settings") -> Settings:
    """Settings from the text of a settings file; `name` names it in
    messages."""
    return _core.settings_from_text(text, name)


def read_run_input(path: Union[str, os.PathLike], data: Union[PhysicsData, None] = None) -> RunInput:
    """Reads an engine input file ("strag.dat"); its relative file names are
    taken from its folder. Raises InputError with the engine's message."""
    return _core.read_run_input(os.fspath(path), data if data is not None else physics_data())
