"""Beam, detector and layered target described in code, turned into a
settings text (the desktop program's ".mei" format) and read back as
:class:`Settings`, so that a target built in code is cut into slabs and
simulated exactly as the desktop program does it."""
from __future__ import annotations

from dataclasses import dataclass
from typing import Dict, List, Mapping, Optional, Sequence, Tuple, Union

from . import _core
from ._data import data_or_default

#: Ions by name: atomic number and mass (u), as the desktop program's
#: particle buttons give them.
IONS: Dict[str, Tuple[int, float]] = {"H": (1, 1.007825), "He": (2, 4.002603)}

_MODES = {"RBS": 0, "MEIS": 1}
_STOPPING_TABLES = ("Zig77", "Zig85", "MRS", "SRIM2K", "SRIM2011")
_CROSS_SECTIONS = {"Rutherford": 0, "screened": 1}
_STRAGGLING = {"Bohr": "1", "Lindhard-Scharff": "0"}
_SHAPES = {"Gauss": "Gauss", "EMG": "EMG"}
_FRACTIONS = {"fixed": 0, "energy-dependent": 1, "charge-exchange": 2}


def _number(value: float) -> str:
    return repr(float(value))


@dataclass(frozen=True)
class Beam:
    """The ion beam and the scattering geometry.

    ion: "H" or "He" (or give ``z`` and ``mass_u``); energy_keV: incident
    energy in keV; incidence_deg and exit_deg: angles of the incoming beam and
    of the detected ions from the surface normal, in degrees (scattering angle
    = 180 - incidence - exit).
    """

    energy_keV: float
    ion: str = "He"
    incidence_deg: float = 0.0
    exit_deg: float = 10.0
    z: Optional[int] = None
    mass_u: Optional[float] = None

    def identity(self) -> Tuple[int, float]:
        if self.z is not None and self.mass_u is not None:
            return self.z, self.mass_u
        if self.ion not in IONS:
            raise _core.InputError(f'ion "{self.ion}" is neither "H" nor "He"; give z and mass_u')
        return IONS[self.ion]


@dataclass(frozen=True)
class Detector:
    """The detector and the physics choices of the run.

    mode: "RBS" or "MEIS"; resolution_keV: RBS resolution, keV FWHM;
    resolution_dE_E: MEIS relative resolution dE/E; kev_per_channel: keV per
    channel; offset_channel: channel of zero energy; charge_uC: dose in uC;
    solid_angle_msr: solid angle in msr; efficiency: detection efficiency
    (0..1). stopping: "Zig77", "Zig85", "MRS", "SRIM2K" or "SRIM2011";
    cross_section: "Rutherford" or "screened"; straggling: "Bohr" (with
    bohr_ratio) or "Lindhard-Scharff"; shape: "Gauss" or "EMG" (emg_ratio);
    ion_fraction: "fixed" (fixed_fraction), "energy-dependent" or
    "charge-exchange"; pileup_fraction: pile-up strength (RBS), None for no
    pile-up correction.
    """

    mode: str = "RBS"
    resolution_keV: float = 15.0
    resolution_dE_E: float = 0.001
    kev_per_channel: float = 1.0
    offset_channel: float = 0.0
    charge_uC: float = 10.0
    solid_angle_msr: float = 2.0
    efficiency: float = 1.0
    stopping: str = "SRIM2011"
    cross_section: str = "Rutherford"
    straggling: str = "Bohr"
    bohr_ratio: float = 1.0
    lindhard_scharff_ratio: float = 1.0
    shape: str = "Gauss"
    emg_ratio: float = 1.0
    ion_fraction: str = "fixed"
    fixed_fraction: float = 1.0
    pileup_fraction: Optional[float] = None


Composition = Union[str, Mapping[str, float]]


@dataclass(frozen=True)
class Layer:
    """One layer of the target, from the surface down.

    composition: a formula ("SiO2", "Au") or element amounts ({"Si": 1,
    "O": 2}). Its amount: areal_density_1e15_cm2 (all atoms of the layer, in
    1E15 atoms/cm2), or thickness_angstrom (Å) with density_g_cm3 (g/cm3).
    A layer given by areal density takes density_g_cm3 when given, else the
    shipped density table's value for its material, else the rough estimate
    from its mean atomic mass; the density only sets its depth in Å.
    """

    composition: Composition
    areal_density_1e15_cm2: Optional[float] = None
    thickness_angstrom: Optional[float] = None
    density_g_cm3: Optional[float] = None


def _pairs(composition: Composition) -> List[Tuple[str, str]]:
    if isinstance(composition, str):
        return [(symbol, amount) for symbol, amount in _core.formula_pairs(composition)]
    pairs = [(str(symbol), _number(amount)) for symbol, amount in composition.items()]
    if not pairs:
        raise _core.InputError("a layer needs at least one element")
    return pairs


def _layer_depth(layer: Layer, pairs: List[Tuple[str, str]], row: int,
                 data: _core.PhysicsData) -> Tuple[float, float]:
    """Thickness (Å) and density (g/cm3) of a layer."""
    by_areal = layer.areal_density_1e15_cm2 is not None
    by_length = layer.thickness_angstrom is not None
    if by_areal == by_length:
        raise _core.InputError(f"layer {row + 1}: give either areal_density_1e15_cm2 or "
                               "thickness_angstrom with density_g_cm3")
    if by_length:
        if layer.density_g_cm3 is None:
            raise _core.InputError(f"layer {row + 1}: thickness_angstrom needs density_g_cm3")
        return float(layer.thickness_angstrom), float(layer.density_g_cm3)
    if not layer.areal_density_1e15_cm2 > 0:
        raise _core.InputError(f"layer {row + 1}: the areal density "
                               f"{layer.areal_density_1e15_cm2} is not positive")
    mean_mass_u = _core.mean_mass_u(pairs)
    density = layer.density_g_cm3
    if density is None:
        density = _core.table_density_g_cm3(pairs, data)
    if density is None:
        density = _core.rough_density_g_cm3(mean_mass_u)
    return _core.thickness_angstrom(layer.areal_density_1e15_cm2, density, mean_mass_u), density


def _beam_lines(beam: Beam, detector: Detector) -> List[str]:
    z1, mass_u = beam.identity()
    if detector.mode not in _MODES:
        raise _core.InputError(f'mode "{detector.mode}" is neither "RBS" nor "MEIS"')
    choices = [("stopping", detector.stopping, _STOPPING_TABLES),
               ("cross_section", detector.cross_section, _CROSS_SECTIONS),
               ("straggling", detector.straggling, _STRAGGLING),
               ("shape", detector.shape, _SHAPES),
               ("ion_fraction", detector.ion_fraction, _FRACTIONS)]
    for name, value, allowed in choices:
        if value not in allowed:
            raise _core.InputError(f'{name} "{value}" is none of {", ".join(allowed)}')
    scattering_deg = 180.0 - beam.incidence_deg - beam.exit_deg
    pileup = detector.pileup_fraction is not None
    return [
        f"Mode {_MODES[detector.mode]}",
        f"Z1 {z1}",
        f"Z1Mass {_number(mass_u)}",
        f"Eng {_number(beam.energy_keV)}",
        f"EditTheta1 {_number(beam.incidence_deg)}",
        f"EditTheta2 {_number(beam.exit_deg)}",
        f"EditSang {_number(scattering_deg)}",
        f"keVChannel {_number(detector.kev_per_channel)}",
        f"OffsetChannel {_number(detector.offset_channel)}",
        f"SystemReso {_number(detector.resolution_keV)}",
        f"ResoMEIS {_number(detector.resolution_dE_E)}",
        f"Straggling1 {_STRAGGLING[detector.straggling]}",
        f"StoppingPower {detector.stopping}",
        f"BohrRatio {_number(detector.bohr_ratio)}",
        f"LindhardSharffRatio {_number(detector.lindhard_scharff_ratio)}",
        f"Shape {_SHAPES[detector.shape]}",
        f"EMGRatio {_number(detector.emg_ratio)}",
        f"TotalCurrent {_number(detector.charge_uC)}",
        f"CrossSection {_CROSS_SECTIONS[detector.cross_section]}",
        f"SolidAngle {_number(detector.solid_angle_msr)}",
        "SolidAngleMode 0",
        f"Fraction {_FRACTIONS[detector.ion_fraction]}",
        f"EditFraction {_number(detector.fixed_fraction)}",
        f"DetecEfficiency {_number(detector.efficiency)}",
        f"Pileup {0 if pileup else 1}",
        f"PileupFraction {_number(detector.pileup_fraction if pileup else 0.0)}",
    ]


def _target_lines(layers: Sequence[Layer], data: _core.PhysicsData) -> List[str]:
    if not layers:
        raise _core.InputError("the target has no layer")
    layer_pairs = [_pairs(layer.composition) for layer in layers]
    columns = max(len(pairs) for pairs in layer_pairs) + 2
    lines = ["DepthScale Angstrom", "AutoSlabs 1", f"TargetColRow {columns} {len(layers) + 1}"]
    for row, pairs in enumerate(layer_pairs):
        for column, (symbol, amount) in enumerate(pairs, start=1):
            lines.append(f"Target {column} {row} {symbol} {amount} {symbol} 1. {symbol} 1.")
    for row, (layer, pairs) in enumerate(zip(layers, layer_pairs)):
        thickness, density = _layer_depth(layer, pairs, row, data)
        lines.append(f"Thick {row} {_number(thickness)} {_number(density)} 1")
        lines.append(f"Diffu {row} 0.0")
    return lines


def settings_text(beam: Beam, detector: Detector, layers: Sequence[Layer],
                  data: Optional[_core.PhysicsData] = None) -> str:
    """The settings file text (".mei") of a beam, detector and target."""
    lines = _beam_lines(beam, detector) + _target_lines(layers, data_or_default(data))
    return "\n".join(lines) + "\n"


def make_settings(beam: Beam, detector: Detector, layers: Sequence[Layer],
                  data: Optional[_core.PhysicsData] = None,
                  name: str = "settings") -> _core.Settings:
    """Settings of a beam, detector and target built in code. The layers are
    cut into slabs by the detector resolution, as the desktop program does
    for a new target."""
    return _core.settings_from_text(settings_text(beam, detector, layers, data), name)
