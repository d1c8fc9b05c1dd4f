#pragma once

#include <optional>
#include <string>
#include <vector>

#include "gui/model/density_list.h"
#include "gui/model/main_parameters.h"
#include "gui/model/slab_division.h"
#include "gui/model/target_tables.h"

// The slab values of the target window, kept up to date while the user edits:
// densities the user did not fix, the slab division of each layer (Angstrom
// mode) or the thickness that the typed slabs make (atoms mode), and the
// areal density of one element shown as a hint.
namespace korvane {

// The ion as the main window gives it, for the edit-time computation:
// nothing unless the energy and both angles are complete numbers, the energy
// is at least 1 keV and Z1 is a whole number.
std::optional<SlabBeam> EditTimeSlabBeam(const MainParameters& parameters);

// CalcLayerSlabs: recomputes layer `row` from its composition, thickness and
// density. A density whose flag is not "1" is first replaced by a match of
// the layer in the user density list (flag "U"), else by the density table
// shipped with the program (flag "T"), or else by the rough estimate from
// the mean mass (flag kept; "T" becomes "0"). Then, in Angstrom mode, the slab
// division is written; in atoms mode the total of the typed slabs and the
// thickness in Å that it makes.
// The layer is left as it is (false) without a beam, when its amounts sum
// to 0, or when a value it needs is not a number.
bool CalcLayerSlabs(TargetTables& tables, int row, const std::optional<SlabBeam>& beam,
                    const DensityList& density_list);

// Angstrom mode, automatic slabs: the slab table of every layer shows the
// division by the detector resolution that the run will use (PlanRunSlabs
// with the choice). Left as it is in atoms mode, without a beam or limit, or
// while a layer's thickness or density is not a number.
void ShowAutomaticSlabs(TargetTables& tables, const std::optional<SlabBeam>& beam,
                        std::optional<double> slab_energy_limit_keV);

// CalcLayerSlabs for every layer, then the mass-list rebuild (once: the
// element list it follows is the composition's, which no layer's slab
// values change).
void CalcAllSlabs(TargetTables& tables, const std::optional<SlabBeam>& beam,
                  const DensityList& density_list);

// The rough density of a material of that mean atomic mass, g/cm3: 5.5e22
// atoms/cm3 of atoms of mass M·1.66e-24 g.
double RoughDensity_g_cm3(double mean_mass_u);

// Areal density of the element in cell (column, row) in 1E15 atoms/cm2: its
// share of the layer's first amounts times the total of the layer's slabs.
// 0 when the amounts sum to 0; nothing when the cell's first amount or the
// slab total is not a number.
std::optional<double> ElementArealDensity(const TargetTables& tables, int column, int row);

// The hint of an element cell clicked on the composition tab: name, layer
// number, column and areal density; for a gradient cell it warns that the
// value (from the first amount) does not describe the gradient. Nothing for a
// cell whose first amount is missing, not a number or 0.
std::optional<std::string> CompositionHint(const TargetTables& tables, int column, int row);

// Why a layer's density (flag "0") is an estimate and how it was made, for
// the target window's cell and the warning on run.
std::string RoughDensityNote(const TargetTables& tables, int row);

// One warning ("Warning: the density of layer 2 (...) ...") for each layer
// whose density is the rough estimate.
std::vector<std::string> RoughDensityWarnings(const TargetTables& tables);

// A typed slab thickness and whole slab count give the total as their
// product; false (nothing written) when they are not numbers.
bool UpdateSlabTotal(LayerSlabs& slabs);

}  // namespace korvane
