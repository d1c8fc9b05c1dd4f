#include "gui/run/run_input_builder.h"

#include <cmath>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/diffusion_values.h"
#include "engine/free_format_reader.h"
#include "engine/input_reader.h"
#include "engine/run_options.h"
#include "engine/text_helpers.h"
#include "engine/units_and_constants.h"
#include "gui/model/element_table.h"
#include "gui/model/number_text.h"
#include "gui/model/target_cells.h"
#include "gui/model/target_element_lists.h"
#include "gui/model/target_number_text.h"
#include "gui/run/element_list_labels.h"
#include "gui/run/engine_keywords.h"
#include "gui/run/engine_number_text.h"
#include "gui/run/main_field_labels.h"
#include "gui/run/strag_dat_fields.h"
#include "gui/run/strag_dat_layers.h"

// Every number goes the way the engine input file takes it: formatted as the
// file formats it (fixed decimals, typed text, the shortest exact text), then
// read by the engine's reader for that place in the file (the free-format
// list reader for value lines, the word reader for the mass, layer and ruler
// words).
namespace korvane {
namespace {

using sintrel::kSteradiansPerMillisteradian;

constexpr std::string_view kNaturalIsotopes = "*";

// The fixed values the file always carries.
constexpr double kEnergyRuleFraction = 1.0;  // the fraction line of the energy rule
constexpr double kToroidalVoltage_kV = 9.3;
constexpr double kToroidalVoltagePerEnergy_kV_per_keV = 0.1589;
constexpr double kCaicissResolution_ns = 10.0;
constexpr double kNsPerChannel = 10.0;
constexpr double kFlightPath_mm = 710.0;
constexpr double kMinLayerDistance_angstrom = 0.5;
constexpr double kSurfaceHalfLayer_angstrom = 1.0;
constexpr double kCutOffEnergy_keV = 0.2;
constexpr double kTargetStoppingCoefficient = 1.0;
constexpr int kAutomaticOffset = 1;
constexpr int kBohrWithRatio = 1;
constexpr int kLindhardScharff = 0;
constexpr double kDetectorDiameterToRadius = 0.5;

// Composition, close-encounter and asymmetry cells without the element
// read as these.
constexpr double kAbsentAmount = 0.0;
constexpr double kNeutralFactor = 1.0;

[[noreturn]] void ThrowNotANumber(std::string_view field, std::string_view text,
                                  std::string_view kind = "a number") {
    throw ValueError("The run cannot be built: " + std::string(field) + " '" + std::string(text) +
                     "' is not " + std::string(kind) + ".");
}

// The first value of a free-format list made of the text, as the engine's
// list reader reads it.
double ListValue(std::string_view text, std::string_view field) {
    std::istringstream stream{std::string(text)};
    sintrel::FreeFormatReader reader(stream, std::string(kStragDatFileName));
    try {
        reader.start_list();
        return reader.next_real();
    } catch (const sintrel::FreeFormatError&) {
        ThrowNotANumber(field, text);
    }
}

int ListInteger(std::string_view text, std::string_view field) {
    std::istringstream stream{std::string(text)};
    sintrel::FreeFormatReader reader(stream, std::string(kStragDatFileName));
    try {
        reader.start_list();
        return reader.next_integer();
    } catch (const sintrel::FreeFormatError&) {
        ThrowNotANumber(field, text, "a whole number");
    }
}

// The text as one word of a line the engine cuts into words.
std::string EngineWord(std::string_view text) {
    const std::vector<std::string> words = sintrel::split_line(text);
    return words.empty() ? std::string() : words.front();
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

class MainValues {
public:
    explicit MainValues(const MainParameters& parameters) : parameters_(parameters) {}

    double Number(MainEdit edit) const {
        const std::string& text = parameters_.Text(edit);
        const std::optional<double> value = ReadNumber(text);
        if (!value) ThrowNotANumber(FieldLabel(edit), text);
        return *value;
    }

    // A value the file carries as typed.
    double TypedValue(MainEdit edit) const {
        Number(edit);
        return ListValue(parameters_.Text(edit), FieldLabel(edit));
    }

    // A value the file carries in "%f" form.
    double SixDecimalValue(MainEdit edit) const {
        return ListValue(FormatFixed(Number(edit), 6), FieldLabel(edit));
    }

private:
    const MainParameters& parameters_;
};

// "%f", or every digit when six decimals would change the value.
std::string FixedKeepingValue(double value) {
    const std::string six = FormatFixed(value, 6);
    const std::optional<double> shown = ReadNumber(six);
    if (shown && *shown == value) return six;
    return EngineWordNumber(value);
}

std::string ListText(const TargetTables& target, ElementList list, const std::string& name) {
    for (const ElementListRow& row : target.List(list)) {
        if (row.name == name) return row.value;
    }
    return DefaultListValue(list);
}

// ---- the layer table ------------------------------------------------------

// The points of a gradient, read from the word the engine input holds.
std::vector<double> GradientPoints(const std::vector<std::string>& amounts,
                                   const FieldPlace& place) {
    return sintrel::graded_points(EngineWord(GradientWord(amounts, place)));
}

std::vector<double> WordPoints(const std::string& word) {
    return sintrel::graded_points(EngineWord(word));
}

std::vector<double> FourDecimalPoints(double value) {
    return WordPoints(FormatFixedWidth(value, 6, 4));
}

std::vector<double> CompositionPoints(const ElementCell& cell, const FieldPlace& place) {
    if (cell.amounts.empty()) throw ValueError(place.Describe() + ": the amount is missing");
    if (cell.IsGradient()) return GradientPoints(cell.amounts, place);
    const double value = AmountValue(cell.amounts.front(), place);
    const std::optional<double> shown = ReadNumber(FormatFixed(value, 4));
    if (shown && *shown == value) return FourDecimalPoints(value);
    return WordPoints(EngineWordText(cell.amounts.front(), value));
}

std::vector<double> FactorPoints(const ElementCell& cell, const FieldPlace& place) {
    if (cell.amounts.empty()) return FourDecimalPoints(kNeutralFactor);
    if (cell.IsGradient()) return GradientPoints(cell.amounts, place);
    return FourDecimalPoints(AmountValue(cell.amounts.front(), place));
}

// The asymmetry line is a value list: one factor per layer.
double AsymmetryFactor(const ElementCell& cell, const FieldPlace& place) {
    if (cell.IsGradient()) {
        throw ValueError(place.Describe() +
                         ": the factor cannot vary through a layer, give one value");
    }
    const double value =
        cell.amounts.empty() ? kNeutralFactor : AmountValue(cell.amounts.front(), place);
    return ListValue(FormatFixedWidth(value, 6, 4), place.Describe());
}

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

double FirstPoint(const std::vector<double>& points) {
    return points.empty() ? 0.0 : points.front();
}

// Value of a column in slab k of a layer of n slabs: the first slab takes the
// first point, a plain number holds through the layer, a graded word is taken
// at k / (n - 1), and a layer of two slabs takes its second slab at the top.
double ValueInSlab(const std::vector<double>& points, int k, int n) {
    if (k == 0 || points.size() < 2) return FirstPoint(points);
    const double x = n == 2 ? 0.0 : static_cast<double>(k) / (n - 1);
    return sintrel::graded_value(points, x);
}

using ColumnPoints = std::array<std::vector<double>, sintrel::kMaxColumns>;

struct LayerColumns {
    ColumnPoints composition;
    ColumnPoints close_encounter;
    std::array<double, sintrel::kMaxColumns> asymmetry{};
};

// Every element column's composition and close-encounter points and its
// asymmetry factor in one layer. Every element of the list has its Z, so no
// composition lands in an empty column.
LayerColumns ReadLayerColumns(const TargetTables& tables, int row,
                              const std::vector<std::string>& elements) {
    LayerColumns layer;
    for (std::size_t k = 0; k < kMaxTargetElements; ++k) {
        const std::optional<int> column =
            k < elements.size() ? ElementColumnInLayer(tables, row, elements[k]) : std::nullopt;
        if (!column) {
            layer.composition[k] = FourDecimalPoints(kAbsentAmount);
            layer.close_encounter[k] = FourDecimalPoints(kNeutralFactor);
            layer.asymmetry[k] = ListValue(FormatFixedWidth(kNeutralFactor, 6, 4), "asymmetry");
            continue;
        }
        layer.composition[k] =
            CompositionPoints(tables.Composition(*column, row), {row, "composition", elements[k]});
        layer.close_encounter[k] =
            FactorPoints(ParseElementCell(tables.Cell(ElementGrid::Pcl, *column, row)),
                         {row, "close-encounter probability (PCL)", elements[k]});
        layer.asymmetry[k] =
            AsymmetryFactor(ParseElementCell(tables.Cell(ElementGrid::Asymmetry, *column, row)),
                            {row, "asymmetry factor", elements[k]});
    }
    return layer;
}

// The diffusion value of a layer's ruler line: the second of exactly two
// words, when it is not 0.
std::optional<double> RulerDiffusion(bool last_layer, double diffusion) {
    const std::vector<std::string> words = sintrel::split_line(LayerRuler(last_layer, diffusion));
    if (words.size() != 2) return std::nullopt;
    const double value = sintrel::parse_real(words[1]);
    if (value == 0.0) return std::nullopt;
    return value;
}

void BuildSlabTable(const StragDatInput& input, sintrel::SlabTable& table) {
    const TargetTables& tables = input.target;
    if (input.slabs.layers.size() != static_cast<std::size_t>(tables.LayerCount())) {
        throw std::invalid_argument("the slab plan does not give one entry per layer");
    }
    int slabs_before = 0;
    for (int row = 0; row < tables.LayerCount(); ++row) {
        const RunLayerSlabs& plan = input.slabs.layers[static_cast<std::size_t>(row)];
        const double density_g_cm3 =
            LayerNumber(tables.Thickness(row).density_g_cm3, row, "density");
        const double diffusion = LayerNumber(tables.Diffusion(row), row, "diffusion value");
        if (diffusion < 0.0) {
            throw ValueError("Layer " + FormatInteger(row + 1) +
                             ": a diffusion value below 0 is refused by the engine.");
        }
        const LayerColumns layer = ReadLayerColumns(tables, row, input.elements);

        const double thickness_atoms_cm2 =
            sintrel::parse_real(EngineWord(FormatFixed(plan.slab_thickness, 6))) *
            sintrel::kAtomsCm2Per1e15AtomsCm2;
        const double slab_count_read =
            std::trunc(sintrel::parse_real(EngineWord(FormatInteger(plan.slab_count))));
        if (slab_count_read < 1.0) {
            throw ValueError("Layer " + FormatInteger(row + 1) +
                             " has no slab: the engine needs at least one.");
        }
        if (slabs_before + slab_count_read > sintrel::kMaxSlabs) {
            throw ValueError("The run cannot be built: the target has more than " +
                             FormatInteger(sintrel::kMaxSlabs) + " slabs.");
        }
        const double density_read = ListValue(FormatFixed(density_g_cm3, 6), "density");

        const int slab_count = static_cast<int>(slab_count_read);
        for (int k = 0; k < slab_count; ++k) {
            sintrel::Slab& slab = table.slabs[slabs_before + k];
            slab.thickness_atoms_cm2 = thickness_atoms_cm2;
            slab.density_g_cm3 = density_read;
            slab.asymmetry = layer.asymmetry;
            for (std::size_t column = 0; column < kMaxTargetElements; ++column) {
                slab.composition[column] = ValueInSlab(layer.composition[column], k, slab_count);
                slab.close_encounter[column] =
                    ValueInSlab(layer.close_encounter[column], k, slab_count);
            }
            slab.diffusion_1e15_atoms_cm2 = 0.0;
        }
        table.layers[table.layer_count] =
            sintrel::LayerRange{slabs_before, slabs_before + slab_count,
                                RulerDiffusion(row == tables.LayerCount() - 1, diffusion)};
        ++table.layer_count;
        slabs_before += slab_count;
        table.slab_count = slabs_before;
    }
    sintrel::resolve_diffusion_values(table);
}

// ---- element columns ------------------------------------------------------

class ColumnBuilder {
public:
    using Columns = std::array<std::optional<sintrel::ElementColumn>, sintrel::kMaxColumns>;

    ColumnBuilder(const StragDatInput& input, MainValues main)
        : input_(input), main_(main), elements_(input.elements) {}

    // One column per target element in order; the columns after the last
    // element stay empty (std::nullopt).
    void Build(Columns& columns) const {
        for (std::size_t k = 0; k < kMaxTargetElements; ++k) {
            columns[k].reset();
            if (!HasElement(k)) continue;
            sintrel::ElementColumn& column = columns[k].emplace();
            column.z = AtomicNumber(k);
            column.chosen_mass_amu = ChosenMass(k);
        }
        EquilibriumFractions(columns);
        for (std::size_t k = 0; k < kMaxTargetElements; ++k) {
            if (!columns[k]) continue;
            sintrel::ElementColumn& column = *columns[k];
            column.initial_ion_fraction = ListValueOf(ElementList::ChExcIni, k);
            column.capture_cross_section_1e15_cm2 = ListValueOf(ElementList::ChExcCap, k);
            column.exchange_region_1e15_atoms_cm2 = ListValueOf(ElementList::ChExcReg, k);
            column.stopping_coefficient = ListValueOf(ElementList::StopCorre, k);
            column.straggling_coefficient = ListValueOf(ElementList::StrgCorre, k);
        }
    }

private:
    bool HasElement(std::size_t k) const { return k < elements_.size(); }

    double AtomicNumber(std::size_t k) const {
        const int z = SymbolToZ(NameSymbol(elements_[k]));
        if (z == 0) {
            throw ValueError("The run cannot be built: the element name '" + elements_[k] +
                             "' does not begin with an element symbol.");
        }
        if (z > sintrel::kHighestCalculableZ) {
            throw ValueError("The run cannot be built: the engine calculates elements up to Z " +
                             FormatInteger(sintrel::kHighestCalculableZ) + ", not " + elements_[k] +
                             " (Z " + FormatInteger(z) + ").");
        }
        return static_cast<double>(z);
    }

    // None for the natural isotopes, else the typed mass as the mass word
    // reads it.
    std::optional<double> ChosenMass(std::size_t k) const {
        const std::string text = ListText(input_.target, ElementList::MassList, elements_[k]);
        const std::string_view trimmed = Trimmed(text);
        if (trimmed == kNaturalIsotopes) return std::nullopt;
        const std::optional<double> mass_u = ReadNumber(trimmed);
        if (!mass_u || *mass_u <= 0.0) {
            ThrowNotANumber("isotope mass of " + elements_[k], text, "\"*\" or a mass in u");
        }
        return sintrel::parse_real(EngineWord(EngineWordText(trimmed, *mass_u)));
    }

    void EquilibriumFractions(Columns& columns) const {
        switch (input_.parameters.fraction) {
            case FractionModel::Fixed: {
                const double fraction = ListValue(
                    FormatFixedWidth(main_.Number(MainEdit::EditFraction), 6, 4), "Ion Fraction F");
                for (std::optional<sintrel::ElementColumn>& column : columns) {
                    if (column) column->equilibrium_ion_fraction = fraction;
                }
                return;
            }
            case FractionModel::EnergyDependent:
                for (std::optional<sintrel::ElementColumn>& column : columns) {
                    if (column) column->equilibrium_ion_fraction = kEnergyRuleFraction;
                }
                return;
            case FractionModel::ChargeExchange:
                for (std::size_t k = 0; k < kMaxTargetElements; ++k) {
                    if (!columns[k]) continue;
                    columns[k]->equilibrium_ion_fraction = ListValueOf(ElementList::ChExcEquili, k);
                }
                return;
        }
    }

    // A "%6.3f" field of a per-element line, for target element k.
    double ListValueOf(ElementList list, std::size_t k) const {
        const std::string text = ListText(input_.target, list, elements_[k]);
        const std::optional<double> read = ReadNumber(text);
        if (!read)
            ThrowNotANumber(std::string(ElementListLabel(list)) + " of " + elements_[k], text);
        return ListValue(FormatFixedWidth(*read, 6, 3), ElementListLabel(list));
    }

    const StragDatInput& input_;
    MainValues main_;
    const std::vector<std::string>& elements_;
};

// ---- detector -------------------------------------------------------------

// RBS: keV; MEIS and SORIS: dE/E; CAICISS: channels (ns over ns per channel).
double EffectiveResolution(sintrel::SpectrometerMode mode, const sintrel::DetectorSetup& detector) {
    switch (mode) {
        case sintrel::SpectrometerMode::Rbs:
            return detector.rbs_resolution_keV;
        case sintrel::SpectrometerMode::Meis:
        case sintrel::SpectrometerMode::Soris:
            return detector.meis_resolution_dE_over_E;
        case sintrel::SpectrometerMode::Caiciss:
            return detector.caiciss_resolution_ns /
                   (detector.seconds_per_channel / sintrel::kSecondsPerNs);
    }
    return 0.0;
}

void BuildDetector(const MainParameters& parameters, const MainValues& main,
                   const sintrel::RunOptions& options, sintrel::DetectorSetup& detector) {
    detector.rbs_resolution_keV = main.SixDecimalValue(MainEdit::SystemResolution);
    detector.kev_per_channel = main.SixDecimalValue(MainEdit::KeVPerChannel);
    detector.offset_channel = ListInteger(FormatFixed(main.Number(MainEdit::OffsetChannel), 6),
                                          FieldLabel(MainEdit::OffsetChannel));
    detector.automatic_offset_flag = kAutomaticOffset;
    detector.meis_resolution_dE_over_E = main.SixDecimalValue(MainEdit::MeisResolution);
    detector.toroidal_voltage_kV = kToroidalVoltage_kV;
    detector.toroidal_voltage_per_energy_kV_per_keV = kToroidalVoltagePerEnergy_kV_per_keV;
    detector.caiciss_resolution_ns = kCaicissResolution_ns;
    detector.seconds_per_channel = kNsPerChannel * sintrel::kSecondsPerNs;
    detector.flight_path_cm = kFlightPath_mm * sintrel::kCmPerMm;
    detector.min_layer_distance_angstrom = kMinLayerDistance_angstrom;
    detector.surface_half_layer_angstrom = kSurfaceHalfLayer_angstrom;
    detector.cutoff_energy_keV = kCutOffEnergy_keV;
    if (parameters.straggling == StragglingModel::BohrRatio) {
        detector.straggling_model = kBohrWithRatio;
        detector.straggling_ratio = main.TypedValue(MainEdit::BohrRatio);
    } else {
        detector.straggling_model = kLindhardScharff;
        detector.straggling_ratio = main.TypedValue(MainEdit::LindhardSharffRatio);
    }
    detector.emg_ratio = main.TypedValue(MainEdit::EmgRatio);
    if (options.peak_shape == sintrel::PeakShape::ExponentiallyModifiedGaussian &&
        detector.emg_ratio == 0.0) {
        throw ValueError("The run cannot be built: the EMG peak shape needs an EMG ratio above 0.");
    }
    detector.target_stopping_coefficient = kTargetStoppingCoefficient;
    detector.dose_uC = main.SixDecimalValue(MainEdit::TotalCurrent);
    detector.solid_angle_sr = ListValue(
        FixedKeepingValue(main.Number(MainEdit::SolidAngle) * kSteradiansPerMillisteradian),
        FieldLabel(MainEdit::SolidAngle));
    detector.detection_efficiency = main.SixDecimalValue(MainEdit::DetecEfficiency);
    detector.sample_detector_distance_mm = main.SixDecimalValue(MainEdit::LengthSample2Detector);
    detector.detector_radius_mm =
        kDetectorDiameterToRadius * main.SixDecimalValue(MainEdit::DetectorDiameter);
    detector.pileup_fraction = main.SixDecimalValue(MainEdit::PileupFraction);
    detector.effective_resolution = EffectiveResolution(options.mode, detector);
}

}  // namespace

sintrel::RunInput BuildRunInput(const StragDatInput& input) {
    if (input.elements.size() > kMaxTargetElements) {
        throw std::invalid_argument("the engine takes at most ten elements");
    }
    CheckBeamValues(input.parameters);
    const MainValues main(input.parameters);
    sintrel::RunInput run;
    run.options =
        sintrel::run_options_from_keywords(sintrel::split_line(EngineKeywords(input.parameters)));

    sintrel::BeamSetup& beam = run.beam;
    beam.incident_energy_eV = main.TypedValue(MainEdit::Energy) * sintrel::kEvPerKev;
    beam.z1 = ListValue(input.parameters.Text(MainEdit::Z1Number), "Z1");
    beam.m1_amu = main.TypedValue(MainEdit::Z1Mass);

    ColumnBuilder(input, main).Build(run.columns);
    BuildSlabTable(input, run.slabs);

    beam.incident_angle_rad =
        ListValue(FormatFixedWidth(main.Number(MainEdit::Theta1), 5, 2), "Incident Angle") *
        sintrel::kLegacyRadiansPerDegree;
    beam.emergent_angle_rad =
        ListValue(FormatFixedWidth(main.Number(MainEdit::Theta2), 5, 2), "Exit Angle") *
        sintrel::kLegacyRadiansPerDegree;
    BuildDetector(input.parameters, main, run.options, run.detector);

    // Without close-encounter files the input's geometry rule: both angles
    // change sign when their sum is negative.
    if (beam.incident_angle_rad + beam.emergent_angle_rad < 0.0) {
        beam.incident_angle_rad = -beam.incident_angle_rad;
        beam.emergent_angle_rad = -beam.emergent_angle_rad;
    }
    // What the file could not carry, or the engine would refuse on reading
    // it (a value outside the engine's ranges, a line longer than the engine
    // reads), is refused here as well.
    StragDatText(input);
    return run;
}

}  // namespace korvane
