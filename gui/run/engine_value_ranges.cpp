#include "gui/run/engine_value_ranges.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input_checks.h"
#include "engine/input_limits.h"
#include "engine/text_helpers.h"
#include "engine/units_and_constants.h"
#include "gui/model/number_text.h"
#include "gui/model/target_cells.h"
#include "gui/model/target_element_lists.h"
#include "gui/model/target_number_text.h"
#include "gui/run/element_list_labels.h"
#include "gui/run/engine_number_text.h"
#include "gui/run/main_field_labels.h"
#include "gui/run/strag_dat_fields.h"

namespace korvane {
namespace {

using sintrel::kSteradiansPerMillisteradian;

using sintrel::ValueRange;

constexpr double kDetectorDiameterToRadius = 0.5;  // the file's diameter, read as a radius

constexpr std::string_view kCannotWrite = "The engine input cannot be written: ";

// How a range reads in a message, in the unit the value is typed in
// (`typed_per_read` converts the engine's unit back: 1000 msr per sr).
std::string RangeText(const ValueRange& range, double typed_per_read) {
    return (range.above_lowest ? "above " : "from ") +
           FormatGeneral(range.lowest * typed_per_read) + " to " +
           FormatGeneral(range.highest * typed_per_read);
}

// `read` is the value as the engine reads it from the file, `shown` what the
// user typed.
void Check(double read, const ValueRange& range, std::string_view where, std::string_view shown,
           double typed_per_read = 1.0) {
    if (sintrel::in_range(read, range)) return;
    throw ValueError(std::string(kCannotWrite) + std::string(where) + " '" + std::string(shown) +
                     "' is outside what the engine accepts (" + RangeText(range, typed_per_read) +
                     ").");
}

// The value of a number written with that many decimals, as it reads back.
std::optional<double> AsWritten(double value, int width, int decimals) {
    return ReadNumber(FormatFixedWidth(value, width, decimals));
}

constexpr int kNoWidth = 0;
constexpr int kSixDecimals = 6;  // "%f"

class MainChecks {
public:
    explicit MainChecks(const MainParameters& parameters) : parameters_(parameters) {}

    // A value the file carries as typed.
    void Typed(MainEdit edit, const ValueRange& range) const {
        const std::string& text = parameters_.Text(edit);
        if (const std::optional<double> value = ReadNumber(text)) {
            Check(*value, range, FieldLabel(edit), text);
        }
    }

    // A value the file carries with fixed decimals, read in the engine's
    // unit (`read_per_typed` of it per typed unit).
    void Fixed(MainEdit edit, const ValueRange& range, int width = kNoWidth,
               int decimals = kSixDecimals, double read_per_typed = 1.0) const {
        const std::string& text = parameters_.Text(edit);
        const std::optional<double> value = ReadNumber(text);
        if (!value) return;
        const std::optional<double> written = AsWritten(*value * read_per_typed, width, decimals);
        if (written) Check(*written, range, FieldLabel(edit), text, 1.0 / read_per_typed);
    }

private:
    const MainParameters& parameters_;
};

// The check of one main-window value; edits the engine input does not
// carry as a number (or, like the ratio of the straggling model not chosen,
// does not carry at all) pass.
void CheckMainEdit(const MainParameters& parameters, MainEdit edit) {
    const MainChecks main(parameters);
    switch (edit) {
        case MainEdit::Z1Number:
            return main.Typed(edit, sintrel::kProjectileZRange);
        case MainEdit::Energy:
            return main.Typed(edit, sintrel::kIncidentEnergyRange_keV);
        case MainEdit::Z1Mass:
            return main.Typed(edit, sintrel::kMassRange_amu);
        case MainEdit::Theta1:
        case MainEdit::Theta2:
            return main.Fixed(edit, sintrel::kAngleRange_deg, 5, 2);
        case MainEdit::SystemResolution:
            return main.Fixed(edit, sintrel::kNonNegativeRange);
        case MainEdit::KeVPerChannel:
            return main.Fixed(edit, sintrel::kChannelWidthRange_keV);
        case MainEdit::OffsetChannel:
            return main.Fixed(edit, sintrel::kOffsetChannelRange);
        case MainEdit::MeisResolution:
            return main.Fixed(edit, sintrel::kRelativeResolutionRange);
        case MainEdit::BohrRatio:
            if (parameters.straggling != StragglingModel::BohrRatio) return;
            return main.Typed(edit, sintrel::kNonNegativeRange);
        case MainEdit::LindhardSharffRatio:
            if (parameters.straggling == StragglingModel::BohrRatio) return;
            return main.Typed(edit, sintrel::kNonNegativeRange);
        case MainEdit::EmgRatio:
            return main.Typed(edit, parameters.shape == PeakShape::Emg
                                        ? sintrel::kEmgRatioRange
                                        : sintrel::kNonNegativeRange);
        case MainEdit::TotalCurrent:
        case MainEdit::DetecEfficiency:
        case MainEdit::LengthSample2Detector:
        case MainEdit::PileupFraction:
            return main.Fixed(edit, sintrel::kNonNegativeRange);
        case MainEdit::SolidAngle:
            // The solid angle goes to the file in sr with every digit it needs.
            if (const std::optional<double> msr = ReadNumber(parameters.Text(edit))) {
                Check(*msr * kSteradiansPerMillisteradian, sintrel::kSolidAngleRange_sr,
                      FieldLabel(edit), parameters.Text(edit), 1.0 / kSteradiansPerMillisteradian);
            }
            return;
        case MainEdit::DetectorDiameter:
            if (const std::optional<double> diameter = ReadNumber(parameters.Text(edit))) {
                if (const std::optional<double> written =
                        AsWritten(*diameter, kNoWidth, kSixDecimals)) {
                    Check(*written * kDetectorDiameterToRadius, sintrel::kNonNegativeRange,
                          FieldLabel(edit), parameters.Text(edit), 1.0 / kDetectorDiameterToRadius);
                }
            }
            return;
        case MainEdit::EditFraction:
            if (parameters.fraction != FractionModel::Fixed) return;
            return main.Fixed(edit, sintrel::kFractionRange, 6, 4);
        case MainEdit::ScatteringAngle:  // derived from the two angles
        case MainEdit::Note:
            return;
    }
}

// The engine input's order of the main-window values.
constexpr std::array kMainEditsInInputOrder{MainEdit::Z1Number,
                                            MainEdit::Energy,
                                            MainEdit::Z1Mass,
                                            MainEdit::Theta1,
                                            MainEdit::Theta2,
                                            MainEdit::SystemResolution,
                                            MainEdit::KeVPerChannel,
                                            MainEdit::OffsetChannel,
                                            MainEdit::MeisResolution,
                                            MainEdit::BohrRatio,
                                            MainEdit::LindhardSharffRatio,
                                            MainEdit::EmgRatio,
                                            MainEdit::TotalCurrent,
                                            MainEdit::SolidAngle,
                                            MainEdit::DetecEfficiency,
                                            MainEdit::LengthSample2Detector,
                                            MainEdit::DetectorDiameter,
                                            MainEdit::PileupFraction,
                                            MainEdit::EditFraction};

void CheckMainWindow(const MainParameters& parameters) {
    for (const MainEdit edit : kMainEditsInInputOrder) CheckMainEdit(parameters, edit);
}

// A check's message without the words that introduce it on a run.
std::optional<std::string> ProblemOf(const std::function<void()>& check) {
    try {
        check();
    } catch (const ValueError& error) {
        std::string message = error.what();
        if (message.starts_with(kCannotWrite)) message.erase(0, kCannotWrite.size());
        return message;
    }
    return std::nullopt;
}

// ---- the per-element lists ----------------------------------------------------

std::optional<std::string> ListText(const TargetTables& target, ElementList list,
                                    const std::string& name) {
    for (const ElementListRow& row : target.List(list)) {
        if (row.name == name) return row.value;
    }
    return std::nullopt;
}

void CheckList(const StragDatInput& input, ElementList list, const ValueRange& range) {
    for (const std::string& name : input.elements) {
        const std::optional<std::string> text = ListText(input.target, list, name);
        if (!text) continue;  // the default value
        const std::optional<double> value = ReadNumber(*text);
        if (!value) continue;
        // "%6.3f" fields.
        if (const std::optional<double> written = AsWritten(*value, 6, 3)) {
            Check(*written, range, std::string(ElementListLabel(list)) + " of " + name, *text);
        }
    }
}

void CheckMassList(const StragDatInput& input) {
    for (const std::string& name : input.elements) {
        const std::optional<std::string> text = ListText(input.target, ElementList::MassList, name);
        if (!text) continue;
        const std::optional<double> mass_u = ReadNumber(*text);
        // "*" (natural isotopes) and what is no mass are the writer's to judge.
        if (!mass_u || *mass_u <= 0.0) continue;
        Check(*mass_u, sintrel::kMassRange_amu,
              std::string(ElementListLabel(ElementList::MassList)) + " of " + name, *text);
    }
}

void CheckLists(const StragDatInput& input) {
    CheckMassList(input);
    if (input.parameters.fraction == FractionModel::ChargeExchange) {
        CheckList(input, ElementList::ChExcEquili, sintrel::kFractionRange);
    }
    CheckList(input, ElementList::ChExcIni, sintrel::kFractionRange);
    CheckList(input, ElementList::ChExcCap, sintrel::kNonNegativeRange);
    CheckList(input, ElementList::ChExcReg, sintrel::kNonNegativeRange);
    CheckList(input, ElementList::StopCorre, sintrel::kNonNegativeRange);
    CheckList(input, ElementList::StrgCorre, sintrel::kNonNegativeRange);
}

// ---- the layers ----------------------------------------------------------------

std::optional<int> ElementColumnInLayer(const TargetTables& tables, int row,
                                        const std::string& name) {
    for (int column = tables.LastElementColumn(); column >= 1; --column) {
        if (tables.Composition(column, row).name == name) return column;
    }
    return std::nullopt;
}

// How the layer lines write a single value: a composition amount keeps its
// value (four decimals when they show it exactly, else its own digits), a
// close-encounter probability is written with four decimals.
enum class SingleValue { Kept, FourDecimals };

// The values of a cell as the engine reads its word: every point of a
// gradient, or the one value.
std::vector<double> CellValues(const ElementCell& cell, const FieldPlace& place,
                               SingleValue single) {
    if (cell.IsGradient()) {
        const std::vector<std::string> words =
            sintrel::split_line(GradientWord(cell.amounts, place));
        return words.empty() ? std::vector<double>{} : sintrel::graded_points(words.front());
    }
    if (cell.amounts.empty()) return {};
    const std::optional<double> value = ReadNumber(cell.amounts.front());
    if (!value) return {};
    if (single == SingleValue::Kept) return {*value};
    const std::optional<double> written = AsWritten(*value, 6, 4);
    return written ? std::vector<double>{*written} : std::vector<double>{};
}

void CheckCell(const ElementCell& cell, const FieldPlace& place, const ValueRange& range,
               SingleValue single) {
    std::string shown;
    for (const std::string& amount : cell.amounts) shown += (shown.empty() ? "" : "-") + amount;
    for (const double value : CellValues(cell, place, single)) {
        Check(value, range, place.Describe(), shown);
    }
}

std::string LayerName(int row) {
    return "Layer " + FormatInteger(row + 1);
}

void CheckDensity(int row, const std::string& density) {
    if (const std::optional<double> value = ReadNumber(density)) {
        if (const std::optional<double> written = AsWritten(*value, kNoWidth, kSixDecimals)) {
            Check(*written, sintrel::kDensityRange_g_cm3, LayerName(row) + ": density (g/cm3)",
                  density);
        }
    }
}

void CheckDiffusion(int row, const std::string& diffusion) {
    if (const std::optional<double> value = ReadNumber(diffusion)) {
        // The ruler's "%7.2f" field.
        if (const std::optional<double> written = AsWritten(*value, 7, 2)) {
            Check(*written, sintrel::kDiffusionLengthRange_1e15_atoms_cm2,
                  LayerName(row) + ": diffusion value (1E15 atoms/cm2)", diffusion);
        }
    }
}

void CheckLayer(const StragDatInput& input, int row) {
    const TargetTables& tables = input.target;
    const std::string layer = LayerName(row);
    for (const std::string& name : input.elements) {
        const std::optional<int> column = ElementColumnInLayer(tables, row, name);
        if (!column) continue;
        CheckCell(tables.Composition(*column, row), {row, "composition", name},
                  sintrel::kCompositionRange, SingleValue::Kept);
        CheckCell(ParseElementCell(tables.Cell(ElementGrid::Pcl, *column, row)),
                  {row, "close-encounter probability (PCL)", name}, sintrel::kNonNegativeRange,
                  SingleValue::FourDecimals);
        const ElementCell asymmetry =
            ParseElementCell(tables.Cell(ElementGrid::Asymmetry, *column, row));
        if (!asymmetry.IsGradient() && !asymmetry.amounts.empty()) {
            if (const std::optional<double> value = ReadNumber(asymmetry.amounts.front())) {
                if (const std::optional<double> written = AsWritten(*value, 6, 4)) {
                    Check(*written, sintrel::kNonNegativeRange,
                          FieldPlace{row, "asymmetry factor", name}.Describe(),
                          asymmetry.amounts.front());
                }
            }
        }
    }
    CheckDensity(row, tables.Thickness(row).density_g_cm3);
    CheckDiffusion(row, tables.Diffusion(row));
    if (static_cast<std::size_t>(row) < input.slabs.layers.size()) {
        const double slab_thickness =
            input.slabs.layers[static_cast<std::size_t>(row)].slab_thickness;
        if (const std::optional<double> written =
                AsWritten(slab_thickness, kNoWidth, kSixDecimals)) {
            Check(*written, sintrel::kThicknessRange_1e15_atoms_cm2,
                  layer +
                      ": the slab thickness (1E15 atoms/cm2) that its thickness and density "
                      "give",
                  FormatGeneral(slab_thickness));
        }
    }
}

}  // namespace

void CheckEngineValueRanges(const StragDatInput& input) {
    CheckMainWindow(input.parameters);
    CheckLists(input);
    for (int row = 0; row < input.target.LayerCount(); ++row) CheckLayer(input, row);
}

std::optional<std::string> MainEditRangeProblem(const MainParameters& parameters, MainEdit edit) {
    return ProblemOf([&] { CheckMainEdit(parameters, edit); });
}

std::optional<std::string> DensityRangeProblem(int row, const std::string& density_g_cm3) {
    return ProblemOf([&] { CheckDensity(row, density_g_cm3); });
}

std::optional<std::string> DiffusionRangeProblem(int row, const std::string& diffusion) {
    return ProblemOf([&] { CheckDiffusion(row, diffusion); });
}

}  // namespace korvane
