#pragma once

#include <optional>
#include <string>

#include "gui/model/target_tables.h"

// What the element cells of one layer say about the layer as a whole. A cell
// takes part through its amounts: by the mean of all its numbers in the mean
// mass (a gradient counts by its mean), by its first number in the stopping
// weights and the areal densities. An element symbol the element table does
// not know counts with mass 1.0 u and atomic number 0.
namespace korvane {

// Sum of the first amounts of the layer's cells whose first amount is a
// number.
double LayerFirstAmountSum(const TargetTables& tables, int row);

// Mean atomic mass of the layer in u, weighted by the cells' mean amounts;
// nothing when the amounts sum to 0.
std::optional<double> LayerMeanMass(const TargetTables& tables, int row);

// Stopping of the layer by Bragg's rule over the cells' first amounts, in eV
// per 1E15 atoms/cm2; nothing when the amounts sum to 0.
std::optional<double> LayerStopping(const TargetTables& tables, int row, int z1, double energy_keV);

// The layer as a formula for the user density list: each cell's name and
// first amount, one after another ("Si 1.O 2.").
std::string LayerDensityQuery(const TargetTables& tables, int row);

}  // namespace korvane
