# %% [markdown]
# # RBS of a gold film on silicon, simulated from Python
#
# The bundled example (examples/rbs-au-si.mei): 2 MeV 4He, incident along
# the surface normal, detected at 170 deg; 100E15 atoms/cm2 of gold on
# 4000E15 atoms/cm2 of silicon; 18 keV FWHM, 2 keV/channel, 10 uC, 2 msr.
# Run it as a script or cell by cell (# %% cells, as in Jupyter or VS Code):
#
#     PYTHONPATH=build/python /usr/bin/python3 examples/python/simulate_rbs.py [PICTURE.png]

# %%
import os
import sys
from pathlib import Path

import matplotlib

if not os.environ.get("DISPLAY"):
    matplotlib.use("Agg")
import matplotlib.pyplot as plt

import sintrel

EXAMPLES = Path(__file__).resolve().parent.parent if "__file__" in globals() else Path("examples")

# %% Read the settings file and simulate in memory.
settings = sintrel.read_settings(EXAMPLES / "rbs-au-si.mei")
result = sintrel.simulate(settings)
print(f"{result.mode}: elements {result.element_names}")
for name, spectrum in result.elements.items():
    print(f"  {name}: {spectrum.sum():.0f} counts")

# %% The same target built in code: layers by areal density.
in_code = sintrel.make_settings(
    sintrel.Beam(energy_keV=2000.0, ion="He", incidence_deg=0.0, exit_deg=10.0),
    sintrel.Detector(mode="RBS", resolution_keV=18.0, kev_per_channel=2.0, charge_uC=10.0,
                     solid_angle_msr=2.0),
    [sintrel.Layer("Au", areal_density_1e15_cm2=100.0),
     sintrel.Layer("Si", areal_density_1e15_cm2=4000.0)])
from_code = sintrel.simulate(in_code)
print(f"built in code: Au {from_code.elements['Au'].sum():.0f} counts "
      f"(slabs cut by the detector resolution)")

# %% Plot the total, the elements and the gold depth profile.
shown = (result.energy_keV > 300.0) & (result.energy_keV < 2000.0)
figure, (spectra, depth) = plt.subplots(1, 2, figsize=(11, 4.5))
spectra.plot(result.energy_keV[shown], result.total[shown], "k", lw=1.5, label="total")
for name, spectrum in result.elements.items():
    spectra.plot(result.energy_keV[shown], spectrum[shown], lw=1, label=name)
spectra.set_xlabel("energy (keV)")
spectra.set_ylabel("counts per channel")
spectra.set_title("2 MeV 4He on Au/Si, 170 deg")
spectra.legend()

gold = result.depth["Au"]
depth.step(gold.middle_depth_1e15_cm2, gold.composition, where="mid", label="Au")
depth.step(result.depth["Si"].middle_depth_1e15_cm2, result.depth["Si"].composition,
           where="mid", label="Si")
depth.set_xlim(0, 400)
depth.set_xlabel("depth (1E15 atoms/cm2)")
depth.set_ylabel("atom fraction")
depth.legend()
figure.tight_layout()

picture = Path(sys.argv[1]) if len(sys.argv) > 1 and sys.argv[1].endswith(".png") else Path(
    "rbs-au-si.png")
figure.savefig(picture, dpi=110)
print(f"plot: {picture}")
