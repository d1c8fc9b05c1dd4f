#include "gui/run/strag_dat_writer.h"

#include <initializer_list>
#include <optional>
#include <stdexcept>

#include "engine/units_and_constants.h"
#include "gui/model/element_table.h"
#include "gui/model/number_text.h"
#include "gui/model/replace_file.h"
#include "gui/model/target_cells.h"
#include "gui/model/target_element_lists.h"
#include "gui/model/target_number_text.h"
#include "gui/run/element_list_labels.h"
#include "gui/run/engine_input_line.h"
#include "gui/run/engine_keywords.h"
#include "gui/run/engine_number_text.h"
#include "gui/run/engine_value_ranges.h"
#include "gui/run/main_field_labels.h"
#include "gui/run/strag_dat_layers.h"

namespace korvane {
namespace {

using sintrel::kSteradiansPerMillisteradian;

constexpr std::string_view kStarRuler = "******************************************\n";
constexpr std::string_view kCommentLine = "********* Comment **********\n";
constexpr int kCommentLines = 9;
constexpr std::string_view kNaturalIsotopes = "*";
// The mass field is right-aligned in six characters ("     *").
constexpr int kMassFieldWidth = 6;
constexpr int kZFieldWidth = 6;
constexpr int kChargeOnlyIndent = 78;

// Charge-exchange values of the empty element columns.
constexpr double kEmptyChargeFraction = 1.0;
constexpr double kEmptyCaptureCrossSection = 0.2;  // 1E-15 cm2
constexpr double kEmptyExchangeRegion = 0.5;       // 1E15 atoms/cm2
constexpr double kEmptyCorrection = 1.0;

[[noreturn]] void ThrowNotANumber(std::string_view field, std::string_view text,
                                  std::string_view kind = "a number") {
    throw ValueError("The engine input cannot be written: " + std::string(field) + " '" +
                     std::string(text) + "' is not " + std::string(kind) + ".");
}

class MainValues {
public:
    explicit MainValues(const MainParameters& parameters) : parameters_(parameters) {}

    const std::string& Text(MainEdit edit) const { return parameters_.Text(edit); }

    double Number(MainEdit edit) const {
        const std::optional<double> value = ReadNumber(Text(edit));
        if (!value) ThrowNotANumber(FieldLabel(edit), Text(edit));
        return *value;
    }

    // A value written as typed: it must be a number the engine reads.
    const std::string& NumberText(MainEdit edit) const {
        Number(edit);
        return Text(edit);
    }

    const std::string& WholeNumberText(MainEdit edit) const {
        if (!ReadWholeNumber(Text(edit))) {
            ThrowNotANumber(FieldLabel(edit), Text(edit), "a whole number");
        }
        return Text(edit);
    }

private:
    const MainParameters& parameters_;
};

// "%f": six decimals, except that a value which six decimals would change
// (a solid angle of 0.0123 msr is 1.23E-5 sr) keeps all its digits.
std::string FixedKeepingValue(double value) {
    const std::string six = FormatFixed(value, 6);
    const std::optional<double> shown = ReadNumber(six);
    if (shown && *shown == value) return six;
    return EngineWordNumber(value);
}

std::string PadLeft(std::string text, int width) {
    if (text.size() < static_cast<std::size_t>(width)) {
        text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
    }
    return text;
}

// The element's value in a per-element list, or the list's default when the
// element has no row.
std::string ListText(const TargetTables& target, ElementList list, const std::string& name) {
    for (const ElementListRow& row : target.List(list)) {
        if (row.name == name) return row.value;
    }
    return DefaultListValue(list);
}

double ListNumber(const TargetTables& target, ElementList list, const std::string& name) {
    const std::string text = ListText(target, list, name);
    const std::optional<double> value = ReadNumber(text);
    if (!value) ThrowNotANumber(std::string(ElementListLabel(list)) + " of " + name, text);
    return *value;
}

class StragDatBuilder {
public:
    explicit StragDatBuilder(const StragDatInput& input)
        : input_(input), main_(input.parameters), elements_(input.elements) {
        if (elements_.size() > kMaxTargetElements) {
            throw std::invalid_argument("the engine takes at most ten elements");
        }
    }

    std::string Build() {
        // The ion and the energy are checked before anything else.
        const std::string& z1 = main_.WholeNumberText(MainEdit::Z1Number);
        const std::string& energy = main_.NumberText(MainEdit::Energy);
        text_ += kStarRuler;
        text_ += EngineKeywords(input_.parameters) + "               \n";
        text_ += kStarRuler;
        text_ += EngineInputLine(energy, "", FieldLabel(MainEdit::Energy));
        text_ += EngineInputLine(z1 + ", " + main_.NumberText(MainEdit::Z1Mass), "",
                                 std::string(FieldLabel(MainEdit::Z1Number)) + " and " +
                                     std::string(FieldLabel(MainEdit::Z1Mass)));
        for (int i = 0; i < kCommentLines; ++i) text_ += kCommentLine;
        AtomicNumberLine();
        MassLine();
        EquilibriumFractionLine();
        ListLine(ElementList::ChExcIni, kEmptyChargeFraction, "  Initial Ion fraction of He");
        ListLine(ElementList::ChExcCap, kEmptyCaptureCrossSection,
                 "  Electron capture cross section (E-15cm^2)");
        ListLine(ElementList::ChExcReg, kEmptyExchangeRegion,
                 "  Charge Exchange Region (E15atoms/cm^2)");
        text_ += std::string(kChargeOnlyIndent, ' ') + "only affect Charge Fraction\n";
        ListLine(ElementList::StopCorre, kEmptyCorrection, "  Coefficient of Stopping Power");
        ListLine(ElementList::StrgCorre, kEmptyCorrection,
                 "  Coefficient of Straggling(Omega_b**2)");
        text_ += "------+------+------+------+--- Start ---+------+------+------+------+---\n";
        text_ += StragDatLayerLines(input_.target, input_.slabs, elements_);
        DetectorLines();
        return std::move(text_);
    }

private:
    bool HasElement(std::size_t k) const { return k < elements_.size(); }

    void AtomicNumberLine() {
        for (std::size_t k = 0; k < kMaxTargetElements; ++k) {
            int z = 0;
            if (HasElement(k)) {
                z = SymbolToZ(NameSymbol(elements_[k]));
                if (z == 0) {
                    throw ValueError("The engine input cannot be written: the element name '" +
                                     elements_[k] + "' does not begin with an element symbol.");
                }
            }
            text_ += PadLeft(FormatInteger(z), kZFieldWidth) + ",";
        }
        text_ += "\n";
    }

    void MassLine() {
        std::string fields;
        for (std::size_t k = 0; k < kMaxTargetElements; ++k) {
            std::string field(kNaturalIsotopes);
            if (HasElement(k)) {
                const std::string text =
                    ListText(input_.target, ElementList::MassList, elements_[k]);
                const std::string_view trimmed = Trimmed(text);
                if (trimmed != kNaturalIsotopes) {
                    const std::optional<double> mass_u = ReadNumber(trimmed);
                    if (!mass_u || *mass_u <= 0.0) {
                        ThrowNotANumber("isotope mass of " + elements_[k], text,
                                        "\"*\" or a mass in u");
                    }
                    field = EngineWordText(trimmed, *mass_u);
                }
            }
            fields += PadLeft(field, kMassFieldWidth) + ",";
        }
        text_ += EngineInputLine(fields, "  Mass (* or Num. : All Isotope or [amu])",
                                 "the isotope mass list");
    }

    void EquilibriumFractionLine() {
        switch (input_.parameters.fraction) {
            case FractionModel::Fixed: {
                const double fraction = main_.Number(MainEdit::EditFraction);
                std::string fields;
                for (std::size_t k = 0; k < kMaxTargetElements; ++k) {
                    fields += FormatFixedWidth(fraction, 6, 4) + ",";
                }
                text_ += EngineInputLine(fields, " Equilibrium Ion Fraction",
                                         FieldLabel(MainEdit::EditFraction));
                return;
            }
            case FractionModel::EnergyDependent:
                text_ +=
                    "   1.0,   1.0,   1.0,   1.0,   1.0,   1.0,   1.0,   1.0,   1.0,   1.0, "
                    "Equilibrium Ion Fraction\n";
                return;
            case FractionModel::ChargeExchange:
                ListLine(ElementList::ChExcEquili, kEmptyChargeFraction,
                         "  Equilibrium Ion Fraction");
                return;
        }
    }

    // Ten "%6.3f," fields from a per-element list, the empty columns' value
    // after the elements.
    void ListLine(ElementList list, double empty_value, std::string_view comment) {
        std::string fields;
        for (std::size_t k = 0; k < kMaxTargetElements; ++k) {
            const double value =
                HasElement(k) ? ListNumber(input_.target, list, elements_[k]) : empty_value;
            fields += FormatFixedWidth(value, 6, 3) + ",";
        }
        text_ += EngineInputLine(fields, comment,
                                 "the " + std::string(ElementListLabel(list)) + " list");
    }

    void DetectorLines() {
        const MainParameters& parameters = input_.parameters;
        text_ +=
            EngineInputLine(FormatFixedWidth(main_.Number(MainEdit::Theta1), 5, 2) + ", " +
                                FormatFixedWidth(main_.Number(MainEdit::Theta2), 5, 2) + ",",
                            "   Incident and Emergent Angles (Deg) with Respect to Surf. Normal",
                            Labels({MainEdit::Theta1, MainEdit::Theta2}));
        text_ += "*************  RBS & MEIS Parameter  ************************************\n";
        text_ += EngineInputLine(Indented(Fixed(MainEdit::SystemResolution) + ","),
                                 "     System Energy Resolution FWHM ( Omega (keV): RBS)",
                                 Labels({MainEdit::SystemResolution}));
        text_ += EngineInputLine(Indented(Fixed(MainEdit::KeVPerChannel) + ", " +
                                          Fixed(MainEdit::OffsetChannel) + ", 1,"),
                                 " keV/channel (RBS,MEIS), Offset Channel (RBS,MEIS), Auto Setting "
                                 "of off set channel(for MEIS) 1-> Auto, 0-> Not",
                                 Labels({MainEdit::KeVPerChannel, MainEdit::OffsetChannel}));
        text_ += "*************  MEIS & SORIS Parameter  **********************************\n";
        text_ += EngineInputLine(Indented(Fixed(MainEdit::MeisResolution) + ","),
                                 "     System Energy Resolution ( dE/E : MEIS,SORIS )",
                                 Labels({MainEdit::MeisResolution}));
        text_ +=
            " 9.3,       Toroidal Voltage (kV) (SORIS)\n"
            " 0.1589,     Toroidal Voltage(kV)/Particle Energy(keV)  at 256 Channel (SORIS)\n"
            "*************  CAICISS Parameter  ***************************************\n"
            " 10.0,      System Energy Resolution ( ns : CAICISS )\n"
            " 10.0,       ns / channel (ns)\n"
            " 710,        Flight Pass (mm)\n"
            "*************  Close Encounter Probability  Parameter  ******************\n"
            " 0.5,        Minimum distance between a layer and the next layer (A)\n"
            " 1.0,        Surface Half Layer (A)\n"
            "*************************************************************************\n"
            "0.2,           Cut Off Energy (keV)\n";
        const MainEdit ratio = parameters.straggling == StragglingModel::BohrRatio
                                   ? MainEdit::BohrRatio
                                   : MainEdit::LindhardSharffRatio;
        const std::string model =
            parameters.straggling == StragglingModel::BohrRatio ? "1, " : "0, ";
        text_ += EngineInputLine(
            model + main_.NumberText(ratio) + ", " + main_.NumberText(MainEdit::EmgRatio),
            " 0 :  Linhard Sharf  ,  1: Bohr & Ratio( Ratio * Omega_b **2)",
            Labels({ratio, MainEdit::EmgRatio}));
        text_ += "1.0,           Stopping Power Coefficient\n";
        text_ += EngineInputLine(
            Fixed(MainEdit::TotalCurrent) + ", " +
                FixedKeepingValue(main_.Number(MainEdit::SolidAngle) *
                                  kSteradiansPerMillisteradian) +
                ", " + Fixed(MainEdit::DetecEfficiency) + ",",
            "   Dose (uC), Solid Angle (sr),  V Channel (channel wide), Detection Efficiency",
            Labels({MainEdit::TotalCurrent, MainEdit::SolidAngle, MainEdit::DetecEfficiency}));
        text_ += EngineInputLine(
            Fixed(MainEdit::LengthSample2Detector) + ", " + Fixed(MainEdit::DetectorDiameter) + ",",
            " Length between the sample and the detector(mm), detector radius(mm), note the "
            "solid angle above will be ignored in LSLDANG mode",
            Labels({MainEdit::LengthSample2Detector, MainEdit::DetectorDiameter}));
        text_ += EngineInputLine(
            Fixed(MainEdit::PileupFraction) + ",",
            " pileup fraction will be used for PILON mode. value 0.0-10.0 recommended",
            Labels({MainEdit::PileupFraction}));
    }

    // The values of a detector line stand after one blank.
    static std::string Indented(const std::string& values) {
        std::string line(1, ' ');
        line += values;
        return line;
    }

    // The main-window labels of the values on one line, for its message.
    static std::string Labels(std::initializer_list<MainEdit> edits) {
        std::string labels;
        for (const MainEdit edit : edits) {
            if (!labels.empty()) labels += ", ";
            labels += FieldLabel(edit);
        }
        return labels;
    }

    std::string Fixed(MainEdit edit) const { return FormatFixed(main_.Number(edit), 6); }

    static std::string_view Trimmed(std::string_view text) {
        while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
            text.remove_prefix(1);
        while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
        return text;
    }

    const StragDatInput& input_;
    MainValues main_;
    const std::vector<std::string>& elements_;
    std::string text_;
};

}  // namespace

void CheckBeamValues(const MainParameters& parameters) {
    const MainValues values(parameters);
    values.WholeNumberText(MainEdit::Z1Number);
    values.Number(MainEdit::Energy);
    values.Number(MainEdit::Theta1);
    values.Number(MainEdit::Theta2);
}

std::string StragDatText(const StragDatInput& input) {
    StragDatBuilder builder(input);
    // A value the engine would refuse is named where it is typed.
    CheckEngineValueRanges(input);
    return builder.Build();
}

void WriteStragDat(const std::filesystem::path& path, const StragDatInput& input) {
    ReplaceFileWithText(path, StragDatText(input));
}

}  // namespace korvane
