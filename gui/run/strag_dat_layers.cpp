#include "gui/run/strag_dat_layers.h"

#include <optional>
#include <stdexcept>
#include <string_view>

#include "gui/model/number_text.h"
#include "gui/model/target_cells.h"
#include "gui/model/target_element_lists.h"
#include "gui/model/target_number_text.h"
#include "gui/run/engine_input_line.h"
#include "gui/run/engine_number_text.h"
#include "gui/run/strag_dat_fields.h"

namespace korvane {
namespace {

// Close-encounter probability and asymmetry of a column without the element.
constexpr double kNeutralFactor = 1.0;
constexpr int kRulerSegments = 8;

// "%6.4f,": the fixed four-decimal field of the layer lines.
std::string FourDecimalField(double value) {
    return FormatFixedWidth(value, 6, 4) + ",";
}

// A gradient field of the layer lines: its word and the field's comma.
std::string GradientField(const std::vector<std::string>& amounts, const FieldPlace& place) {
    return GradientWord(amounts, place) + ",";
}

// A composition amount keeps the digits typed unless four decimals show it
// exactly (0.5 -> 0.5000, 0.33333 stays 0.33333).
std::string CompositionField(const ElementCell& cell, const FieldPlace& place) {
    if (cell.amounts.empty()) throw ValueError(place.Describe() + ": the amount is missing");
    if (cell.IsGradient()) return GradientField(cell.amounts, place);
    const double value = AmountValue(cell.amounts.front(), place);
    const std::optional<double> shown = ReadNumber(FormatFixed(value, 4));
    if (shown && *shown == value) return FourDecimalField(value);
    return EngineWordText(cell.amounts.front(), value) + ",";
}

// Close-encounter probability or asymmetry: four decimals, or the gradient;
// a cell without a value counts as 1.
std::string FactorField(const ElementCell& cell, const FieldPlace& place) {
    if (cell.amounts.empty()) return FourDecimalField(kNeutralFactor);
    if (cell.IsGradient()) return GradientField(cell.amounts, place);
    return FourDecimalField(AmountValue(cell.amounts.front(), place));
}

// The rightmost element column of the layer whose composition cell names the
// element.
std::optional<int> ElementColumnInLayer(const TargetTables& tables, int row,
                                        const std::string& name) {
    for (int column = tables.LastElementColumn(); column >= 1; --column) {
        if (tables.Composition(column, row).name == name) return column;
    }
    return std::nullopt;
}

double LayerNumber(const std::string& text, int row, std::string_view what) {
    const std::optional<double> value = ReadNumber(text);
    if (!value) {
        throw ValueError("Layer " + FormatInteger(row + 1) + ": " + std::string(what) + " '" +
                         text + "' is not a number");
    }
    return *value;
}

enum class LayerLine { Composition, CloseEncounter, Asymmetry };

std::string ElementFields(const TargetTables& tables, int row,
                          const std::vector<std::string>& elements, LayerLine line) {
    std::string fields;
    for (std::size_t k = 0; k < kMaxTargetElements; ++k) {
        const double absent = line == LayerLine::Composition ? 0.0 : kNeutralFactor;
        const std::optional<int> column =
            k < elements.size() ? ElementColumnInLayer(tables, row, elements[k]) : std::nullopt;
        if (!column) {
            fields += FourDecimalField(absent);
            continue;
        }
        switch (line) {
            case LayerLine::Composition:
                fields += CompositionField(tables.Composition(*column, row),
                                           {row, "composition", elements[k]});
                break;
            case LayerLine::CloseEncounter:
                fields += FactorField(ParseElementCell(tables.Cell(ElementGrid::Pcl, *column, row)),
                                      {row, "close-encounter probability (PCL)", elements[k]});
                break;
            case LayerLine::Asymmetry: {
                const ElementCell cell =
                    ParseElementCell(tables.Cell(ElementGrid::Asymmetry, *column, row));
                const FieldPlace place{row, "asymmetry factor", elements[k]};
                if (cell.IsGradient()) {
                    throw ValueError(place.Describe() +
                                     ": the factor cannot vary through a layer, give one value");
                }
                fields += FactorField(cell, place);
                break;
            }
        }
    }
    return fields;
}

}  // namespace

std::string LayerRuler(bool last_layer, double diffusion) {
    std::string ruler = last_layer ? "END --+" : "------+";
    for (int i = 0; i < kRulerSegments; ++i) ruler += "------+";
    return ruler + "-- " + FormatFixedWidth(diffusion, 7, 2) + "\n";
}

std::string StragDatLayerLines(const TargetTables& tables, const RunSlabPlan& plan,
                               const std::vector<std::string>& elements) {
    if (plan.layers.size() != static_cast<std::size_t>(tables.LayerCount())) {
        throw std::invalid_argument("the slab plan does not give one entry per layer");
    }
    std::string text;
    for (int row = 0; row < tables.LayerCount(); ++row) {
        const RunLayerSlabs& slabs = plan.layers[static_cast<std::size_t>(row)];
        const double density_g_cm3 =
            LayerNumber(tables.Thickness(row).density_g_cm3, row, "density");
        const double diffusion = LayerNumber(tables.Diffusion(row), row, "diffusion value");
        const std::string layer = "Layer " + FormatInteger(row + 1);
        text += EngineInputLine(ElementFields(tables, row, elements, LayerLine::Composition) +
                                    FormatFixed(slabs.slab_thickness, 6),
                                "", layer + ", its compositions and slab thickness,");
        text += EngineInputLine(ElementFields(tables, row, elements, LayerLine::CloseEncounter) +
                                    FormatInteger(slabs.slab_count),
                                "", layer + ", its close-encounter probabilities (PCL),");
        text += EngineInputLine(ElementFields(tables, row, elements, LayerLine::Asymmetry) +
                                    FormatFixed(density_g_cm3, 6),
                                "", layer + ", its asymmetry factors and density,");
        text += LayerRuler(row == tables.LayerCount() - 1, diffusion);
    }
    return text;
}

}  // namespace korvane
