#!/usr/bin/env python3
"""Writes the engine inputs of the benchmark cases, bench/cases/<name>/strag.dat.

Each file has the layout the desktop program writes (see examples/rbs-au-si):
keywords, beam, the ten element columns, the layer blocks and the detector
lines. Run it from anywhere; it rewrites every case.

    python3 bench/make-cases.py
"""

from pathlib import Path

CASES_DIR = Path(__file__).resolve().parent / "cases"
COLUMNS = 10
STAR_RULER = "*" * 42
COMMENT = "********* Comment **********"
START_RULER = "------+------+------+------+--- Start ---+------+------+------+------+---"
LAYER_RULER = "------+------+------+------+------+------+------+------+------+--    0.00"
END_RULER = "END --+------+------+------+------+------+------+------+------+--    0.00"


def row(values, fmt):
    padded = list(values) + [0.0] * (COLUMNS - len(values))
    return ",".join(fmt.format(v) for v in padded) + ","


def composition_row(fractions, column_z, extra):
    """Fractions given per element Z; word 11 is the thickness or the slab count."""
    words = ["{:.4f}".format(fractions.get(z, 0.0)) for z in column_z]
    words += ["0.0000"] * (COLUMNS - len(words))
    return ",".join(words) + "," + extra


def layer_block(fractions, column_z, thickness, slabs, density, last):
    ones = ",".join(["1.0000"] * COLUMNS)
    return [
        composition_row(fractions, column_z, "{:.6f}".format(thickness)),
        ones + ",{}".format(slabs),
        ones + ",{:.6f}".format(density),
        END_RULER if last else LAYER_RULER,
    ]


def strag_dat(keywords, energy_keV, z1, m1, column_z, layers, angles, resolution_keV,
              kev_per_channel, meis_resolution, solid_angle_sr, efficiency,
              toroidal_kV=9.3, toroidal_ratio=0.1589, cutoff_keV=0.2,
              detector=(176.0, 19.544), pileup=2.3):
    lines = [STAR_RULER, keywords + "               ", STAR_RULER,
             "{:.6f}".format(energy_keV), "{}, {:.6f}".format(z1, m1)]
    lines += [COMMENT] * 9
    lines.append(",".join("{:6d}".format(z) for z in list(column_z) +
                          [0] * (COLUMNS - len(column_z))) + ",")
    lines.append(",".join(["     *"] * COLUMNS) +
                 ",  Mass (* or Num. : All Isotope or [amu])")
    lines.append(row([1.0] * COLUMNS, "{:6.4f}") + " Equilibrium Ion Fraction")
    lines.append(row([1.0] * COLUMNS, "{:6.3f}") + "  Initial Ion fraction of He")
    lines.append(row([0.2] * COLUMNS, "{:6.3f}") +
                 "  Electron capture cross section (E-15cm^2)")
    lines.append(row([0.5] * COLUMNS, "{:6.3f}") +
                 "  Charge Exchange Region (E15atoms/cm^2)")
    lines.append(" " * 78 + "only affect Charge Fraction")
    lines.append(row([1.0] * COLUMNS, "{:6.3f}") + "  Coefficient of Stopping Power")
    lines.append(row([1.0] * COLUMNS, "{:6.3f}") + "  Coefficient of Straggling(Omega_b**2)")
    lines.append(START_RULER)
    for index, (fractions, thickness, slabs, density) in enumerate(layers):
        lines += layer_block(fractions, column_z, thickness, slabs, density,
                             index == len(layers) - 1)
    lines += [
        " {:.2f}, {:.2f},   Incident and Emergent Angles (Deg) with Respect to Surf. Normal"
        .format(*angles),
        "*************  RBS & MEIS Parameter  ************************************",
        " {:.6f},     System Energy Resolution FWHM ( Omega (keV): RBS)".format(resolution_keV),
        " {:.6f}, 0.000000, 1, keV/channel (RBS,MEIS), Offset Channel (RBS,MEIS), Auto Setting "
        "of off set channel(for MEIS) 1-> Auto, 0-> Not".format(kev_per_channel),
        "*************  MEIS & SORIS Parameter  **********************************",
        " {:.6f},     System Energy Resolution ( dE/E : MEIS,SORIS )".format(meis_resolution),
        " {},       Toroidal Voltage (kV) (SORIS)".format(toroidal_kV),
        " {},     Toroidal Voltage(kV)/Particle Energy(keV)  at 256 Channel (SORIS)"
        .format(toroidal_ratio),
        "*************  CAICISS Parameter  ***************************************",
        " 10.0,      System Energy Resolution ( ns : CAICISS )",
        " 10.0,       ns / channel (ns)",
        " 710,        Flight Pass (mm)",
        "*************  Close Encounter Probability  Parameter  ******************",
        " 0.5,        Minimum distance between a layer and the next layer (A)",
        " 1.0,        Surface Half Layer (A)",
        "*************************************************************************",
        "{},           Cut Off Energy (keV)".format(cutoff_keV),
        "0, 1.000000, 1.000000 0 :  Linhard Sharf  ,  1: Bohr & Ratio( Ratio * Omega_b **2)",
        "1.0,           Stopping Power Coefficient",
        "10.000000, {:.6f}, {:.6f},   Dose (uC), Solid Angle (sr),  V Channel (channel wide), "
        "Detection Efficiency".format(solid_angle_sr, efficiency),
        "{:.6f}, {:.6f}, Length between the sample and the detector(mm), detector radius(mm), "
        "note the solid angle above will be ignored in LSLDANG mode".format(*detector),
        "{:.6f}, pileup fraction will be used for PILON mode. value 0.0-10.0 recommended"
        .format(pileup),
    ]
    return "\n".join(lines) + "\n"


# Ten elements in ten layers of 245 identical slabs (2450 slabs, about
# 19600 1E15 atoms/cm2): a metal, oxide and nitride-free multilayer.
TEN_ELEMENTS = [79, 47, 29, 28, 26, 22, 14, 13, 8, 6]
TEN_LAYERS = [
    ({79: 0.5, 47: 0.5}, 8.0, 245, 15.0),
    ({29: 0.3, 28: 0.3, 26: 0.4}, 8.0, 245, 8.5),
    ({22: 1.0 / 3.0, 8: 2.0 / 3.0}, 8.0, 245, 4.2),
    ({13: 0.4, 8: 0.6}, 8.0, 245, 3.9),
    ({14: 1.0 / 3.0, 8: 2.0 / 3.0}, 8.0, 245, 2.2),
    ({26: 0.5, 28: 0.5}, 8.0, 245, 8.2),
    ({6: 0.6, 8: 0.2, 14: 0.2}, 8.0, 245, 2.0),
    ({79: 0.1, 29: 0.3, 13: 0.3, 8: 0.3}, 8.0, 245, 5.0),
    ({47: 0.2, 22: 0.2, 14: 0.3, 6: 0.3}, 8.0, 245, 4.0),
    ({14: 1.0}, 8.0, 245, 2.33),
]


def rbs_ten_layers(calculation):
    return strag_dat("RBS,SURFACE,LLSON,COULOMB,FFIX,SRIM2011,AGAUS," + calculation,
                     2000.0, 2, 4.002603, TEN_ELEMENTS, TEN_LAYERS, (0.0, 10.0),
                     18.0, 2.0, 0.001, 0.002, 1.0)


def daily_sample(extra_keywords):
    return strag_dat(
        "RBS,SURFACE,LLSON,COULOMB,FFIX,SRIM2011,AGAUS" + extra_keywords, 2000.0, 2, 4.002603,
        [79, 28, 14, 8],
        [({79: 1.0}, 10.0, 20, 19.32),
         ({28: 1.0}, 10.0, 50, 8.9),
         ({14: 1.0 / 3.0, 8: 2.0 / 3.0}, 20.0, 50, 2.2),
         ({14: 1.0}, 50.0, 400, 2.33)],
        (0.0, 10.0), 18.0, 2.0, 0.001, 0.002, 1.0)


CASES = {
    # (a) and (b): the 2500-slab, ten-element target in both calculation modes.
    "rbs-10layer-mean": rbs_ten_layers("MEAN"),
    "rbs-10layer-exact": rbs_ten_layers("EXACT"),
    # (g) case (a) with Runge-Kutta energy-loss steps: its time over (a)'s is
    # the cost of the accurate stepping.
    "rbs-10layer-mean-rk4": rbs_ten_layers("MEAN,RK4"),
    # (h) case (a) with fourth-order Taylor energy-loss steps: accurate as
    # RK4, its time over (a)'s is the cost of one table position a step.
    "rbs-10layer-mean-taylor4": rbs_ten_layers("MEAN,TAYLOR4"),
    # (c) MEIS, 100 keV protons on HfO2 (3 nm) / SiO2 (1 nm) / Si, 11-strip detector.
    "meis-hfo2-lsldang": strag_dat(
        "MEIS,HALF,LLSON,LEE,FENG,SRIM2011,AGAUS,LSLDANG", 100.0, 1, 1.007825,
        [72, 8, 14],
        [({72: 1.0 / 3.0, 8: 2.0 / 3.0}, 1.0, 90, 9.68),
         ({14: 1.0 / 3.0, 8: 2.0 / 3.0}, 1.0, 66, 2.2),
         ({14: 1.0}, 2.5, 200, 2.33)],
        (0.0, 55.0), 13.0, 0.01, 0.001, 0.00028, 0.5),
    # (d) SORIS, 62 keV protons on Ta2O5 / Si, every slab filling all 512 channels.
    "soris-ta2o5-si": strag_dat(
        "SORIS,HALF,LLSON,LEE,FENG,SRIM2011,AGAUS", 62.0, 1, 1.007825,
        [73, 8, 14],
        [({73: 0.4, 8: 0.6}, 1.0, 60, 8.2),
         ({14: 1.0}, 2.5, 200, 2.33)],
        (0.0, 45.0), 13.0, 0.01, 0.004, 0.00028, 0.5),
    # (e) RBS with pile-up: 2 MeV He on a thick Au/Cu/Si stack.
    "rbs-pileup": strag_dat(
        "RBS,SURFACE,LLSON,COULOMB,FFIX,SRIM2011,AGAUS,PILON", 2000.0, 2, 4.002603,
        [79, 29, 14],
        [({79: 1.0}, 10.0, 50, 19.32),
         ({29: 1.0}, 20.0, 100, 8.96),
         ({14: 1.0}, 50.0, 400, 2.33)],
        (0.0, 10.0), 18.0, 2.0, 0.001, 0.002, 1.0),
    # (f) the daily four-layer sample: Au 200 / Ni 500 / SiO2 1000 / Si 20000,
    # 520 slabs, natural isotopes, 170 degrees.
    "rbs-au-ni-sio2-si": daily_sample(""),
    # (i) case (f) with each accurate energy-loss stepping.
    "rbs-au-ni-sio2-si-rk4": daily_sample(",RK4"),
    "rbs-au-ni-sio2-si-taylor4": daily_sample(",TAYLOR4"),
}


def main():
    for name, text in CASES.items():
        folder = CASES_DIR / name
        folder.mkdir(parents=True, exist_ok=True)
        (folder / "strag.dat").write_text(text)
        print(folder / "strag.dat")


if __name__ == "__main__":
    main()
