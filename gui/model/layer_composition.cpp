#include "gui/model/layer_composition.h"

#include "gui/model/element_table.h"
#include "gui/model/slab_stopping.h"

namespace korvane {
namespace {

// Calls visit(cell, amount) for each cell of the row whose chosen amount
// exists.
template <typename Amount, typename Visit>
void ForEachWeightedCell(const TargetTables& tables, int row, Amount amount, Visit visit) {
    for (int column = 1; column <= tables.LastElementColumn(); ++column) {
        const ElementCell cell = tables.Composition(column, row);
        if (cell.IsEmpty()) continue;
        const std::optional<double> weight = amount(cell);
        if (weight) visit(cell, *weight);
    }
}

std::optional<double> FirstAmount(const ElementCell& cell) {
    return cell.FirstAmount();
}

std::optional<double> MeanAmount(const ElementCell& cell) {
    return cell.MeanAmount();
}

double ElementMass_u(const ElementCell& cell) {
    return ZToMass(SymbolToZ(cell.Symbol()));
}

}  // namespace

double LayerFirstAmountSum(const TargetTables& tables, int row) {
    double sum = 0.0;
    ForEachWeightedCell(tables, row, FirstAmount,
                        [&](const ElementCell&, double amount) { sum += amount; });
    return sum;
}

std::optional<double> LayerMeanMass(const TargetTables& tables, int row) {
    double amount_sum = 0.0;
    double weighted_mass_u = 0.0;
    ForEachWeightedCell(tables, row, MeanAmount, [&](const ElementCell& cell, double amount) {
        amount_sum += amount;
        weighted_mass_u += ElementMass_u(cell) * amount;
    });
    if (amount_sum == 0.0) return std::nullopt;
    return weighted_mass_u / amount_sum;
}

std::optional<double> LayerStopping(const TargetTables& tables, int row, int z1,
                                    double energy_keV) {
    double amount_sum = 0.0;
    double weighted_stopping = 0.0;
    ForEachWeightedCell(tables, row, FirstAmount, [&](const ElementCell& cell, double amount) {
        amount_sum += amount;
        weighted_stopping += amount * StoppingEstimate(z1, SymbolToZ(cell.Symbol()), energy_keV);
    });
    if (amount_sum == 0.0) return std::nullopt;
    return weighted_stopping / amount_sum;
}

std::string LayerDensityQuery(const TargetTables& tables, int row) {
    std::string query;
    for (int column = 1; column <= tables.LastElementColumn(); ++column) {
        const ElementCell cell = tables.Composition(column, row);
        if (cell.IsEmpty() || !cell.FirstAmount()) continue;
        query += cell.name + " " + cell.amounts.front();
    }
    return query;
}

}  // namespace korvane
