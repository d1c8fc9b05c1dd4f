"""Simulations and their results as NumPy arrays."""
from __future__ import annotations

from dataclasses import dataclass, field
from typing import Dict, List, Optional, Union

import numpy as np

from . import _core
from ._data import data_or_default


@dataclass(frozen=True)
class DepthProfile:
    """One element's depth profile, slab by slab from the surface.

    middle_depth_1e15_cm2: depth of each slab's middle (1E15 atoms/cm2);
    thickness_1e15_cm2: slab thickness (1E15 atoms/cm2); top_depth_angstrom:
    depth of each slab's top (Å); composition: atom fraction of the element;
    close_encounter: close-encounter probability. The engine's ".dep",
    ".pcl", ".pdep" and ".pdepA" files hold the same numbers.
    """

    middle_depth_1e15_cm2: np.ndarray
    thickness_1e15_cm2: np.ndarray
    top_depth_angstrom: np.ndarray
    composition: np.ndarray
    close_encounter: np.ndarray


@dataclass(frozen=True)
class SimulationResult:
    """A simulated spectrum over the channels of the run.

    Every spectrum array has one value per channel (index = channel number),
    in counts per channel. energy_keV is each channel's mid energy (keV),
    boundary_energy_keV the channel boundaries (channel c spans
    boundary_energy_keV[c] .. [c + 1]). total is the sum of the elements
    (with the pile-up correction when the run asks for it: total_uncorrected
    - pileup_removed + pileup_added). elements maps each element name to its
    spectrum; layers maps it to a 2-D array (layer, channel) of its spectrum
    layer by layer (the first 50 layers); depth maps it to its
    :class:`DepthProfile`.
    """

    mode: str
    channel: np.ndarray
    energy_keV: np.ndarray
    boundary_energy_keV: np.ndarray
    total: np.ndarray
    total_uncorrected: np.ndarray
    pileup_corrected: bool
    pileup_removed: np.ndarray
    pileup_added: np.ndarray
    offset_channel: int
    elements: Dict[str, np.ndarray]
    layers: Dict[str, np.ndarray]
    depth: Dict[str, DepthProfile]
    element_z: Dict[str, float]
    file_stems: Dict[str, str]
    log: str = field(repr=False)

    @property
    def element_names(self) -> List[str]:
        return list(self.elements)

    def layer_totals(self) -> np.ndarray:
        """Every layer's spectrum summed over the elements: (layer, channel)."""
        stacks = [layers for layers in self.layers.values() if layers.shape[0] > 0]
        if not stacks:
            return np.zeros((0, self.channel.size))
        depth = max(stack.shape[0] for stack in stacks)
        total = np.zeros((depth, self.channel.size))
        for stack in stacks:
            total[: stack.shape[0]] += stack
        return total


def _result(raw: dict) -> SimulationResult:
    columns = raw["columns"]
    return SimulationResult(
        mode=raw["mode"],
        channel=raw["channel"],
        energy_keV=raw["energy_keV"],
        boundary_energy_keV=raw["boundary_energy_keV"],
        total=raw["total"],
        total_uncorrected=raw["total_uncorrected"],
        pileup_corrected=raw["pileup_corrected"],
        pileup_removed=raw["pileup_removed"],
        pileup_added=raw["pileup_added"],
        offset_channel=raw["offset_channel"],
        elements={c["name"]: c["spectrum"] for c in columns},
        layers={c["name"]: c["layers"] for c in columns},
        depth={c["name"]: DepthProfile(**c["depth"]) for c in columns},
        element_z={c["name"]: c["z"] for c in columns},
        file_stems={c["name"]: c["file_stem"] for c in columns},
        log=raw["log"],
    )


def simulate(run: Union[_core.Settings, _core.RunInput],
             data: Optional[_core.PhysicsData] = None) -> SimulationResult:
    """Simulates a run in memory: settings (:func:`read_settings`,
    :func:`make_settings`) or an engine input file (:func:`read_run_input`).

    The interpreter lock is released while the engine computes, so Python
    threads simulate in parallel. Raises SimulationError (with the engine's
    messages and its log) for a run that cannot go on, DataFileError for a
    missing or damaged data file.
    """
    data = data_or_default(data)
    if isinstance(run, _core.Settings):
        return _result(_core.simulate_settings(run, data))
    if isinstance(run, _core.RunInput):
        return _result(_core.simulate_run_input(run, data))
    raise TypeError(f"simulate() takes Settings or RunInput, not {type(run).__name__}")
