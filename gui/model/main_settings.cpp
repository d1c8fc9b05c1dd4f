#include "gui/model/main_settings.h"

#include <array>
#include <cstdint>
#include <string_view>

#include "gui/model/energy_loss_settings.h"
#include "gui/model/number_text.h"

namespace korvane {
namespace {

struct TextKey {
    std::string_view key;
    MainEdit edit;
};

// Keys whose second word is the text of an edit.
constexpr std::array<TextKey, 19> kTextKeys{{
    {"Z1Mass", MainEdit::Z1Mass},
    {"Eng", MainEdit::Energy},
    {"EditTheta1", MainEdit::Theta1},
    {"EditTheta2", MainEdit::Theta2},
    {"EditSang", MainEdit::ScatteringAngle},
    {"keVChannel", MainEdit::KeVPerChannel},
    {"OffsetChannel", MainEdit::OffsetChannel},
    {"SystemReso", MainEdit::SystemResolution},
    {"ResoMEIS", MainEdit::MeisResolution},
    {"BohrRatio", MainEdit::BohrRatio},
    {"LindhardSharffRatio", MainEdit::LindhardSharffRatio},
    {"EMGRatio", MainEdit::EmgRatio},
    {"TotalCurrent", MainEdit::TotalCurrent},
    {"SolidAngle", MainEdit::SolidAngle},
    {"LengthSample2Detector", MainEdit::LengthSample2Detector},
    {"DetectorDiameter", MainEdit::DetectorDiameter},
    {"EditFraction", MainEdit::EditFraction},
    {"DetecEfficiency", MainEdit::DetecEfficiency},
    {"PileupFraction", MainEdit::PileupFraction},
}};

struct StoppingPowerWord {
    std::string_view word;
    StoppingPowerTable table;
};

constexpr std::array<StoppingPowerWord, 5> kStoppingPowerWords{{
    {"Zig77", StoppingPowerTable::Zig77},
    {"Zig85", StoppingPowerTable::Zig85},
    {"MRS", StoppingPowerTable::Mrs},
    {"SRIM2K", StoppingPowerTable::Srim2k},
    {"SRIM2011", StoppingPowerTable::Srim2011},
}};

constexpr std::string_view kGaussWord = "Gauss";
constexpr std::string_view kEmgWord = "EMG";
constexpr std::int64_t kProtonZ = 1;
constexpr std::int64_t kHeliumZ = 2;

std::string_view StoppingPowerName(StoppingPowerTable table) {
    for (const StoppingPowerWord& entry : kStoppingPowerWords) {
        if (entry.table == table) return entry.word;
    }
    return {};
}

template <typename Choice>
std::string ItemIndexText(Choice choice) {
    return FormatInteger(static_cast<std::int64_t>(choice));
}

// A radio group's item index from the file; an index the group does not
// have leaves the choice as it is.
template <typename Choice>
void SetItemIndex(Choice& choice, std::int64_t index, int item_count) {
    if (index >= 0 && index < item_count) choice = static_cast<Choice>(index);
}

void ApplyLine(const SettingsLine& line, MainParameters& parameters) {
    const std::string_view key = line.Key();
    for (const TextKey& text_key : kTextKeys) {
        if (text_key.key == key) {
            parameters.Text(text_key.edit) = line.Text(1);
            return;
        }
    }
    if (key == "Mode") {
        SetItemIndex(parameters.mode, line.Integer(1), kMeasurementModeCount);
    } else if (key == "Z1") {
        parameters.Text(MainEdit::Z1Number) = line.Text(1);
        const std::int64_t z1 = line.Integer(1);
        if (z1 == kProtonZ) parameters.particle = Particle::Proton;
        if (z1 == kHeliumZ) parameters.particle = Particle::Helium;
    } else if (key == "Straggling1") {
        parameters.straggling =
            line.Integer(1) == 1 ? StragglingModel::BohrRatio : StragglingModel::LindhardScharff;
    } else if (key == "StoppingPower") {
        for (const StoppingPowerWord& entry : kStoppingPowerWords) {
            if (entry.word == line.Word(1)) parameters.stopping_power = entry.table;
        }
    } else if (key == "Shape") {
        if (line.Word(1) == kGaussWord) parameters.shape = PeakShape::Gaussian;
        if (line.Word(1) == kEmgWord) parameters.shape = PeakShape::Emg;
    } else if (key == "CrossSection") {
        SetItemIndex(parameters.cross_section, line.Integer(1), kCrossSectionModelCount);
    } else if (key == "SolidAngleMode") {
        SetItemIndex(parameters.solid_angle_mode, line.Integer(1), kSolidAngleModeCount);
    } else if (key == "Fraction") {
        SetItemIndex(parameters.fraction, line.Integer(1), kFractionModelCount);
    } else if (key == "Pileup") {
        SetItemIndex(parameters.pileup, line.Integer(1), kPileupModeCount);
    } else if (key == "Note") {
        parameters.Text(MainEdit::Note) = line.Text(1);
    }
}

}  // namespace

void WriteMainParameters(const MainParameters& parameters, SettingsTextWriter& writer) {
    auto text = [&](std::string_view key, MainEdit edit) {
        writer.Line(key, kMainKeyWidth, {parameters.Text(edit)});
    };
    auto value = [&](std::string_view key, std::string_view word) {
        writer.Line(key, kMainKeyWidth, {word});
    };
    value("Mode", ItemIndexText(parameters.mode));
    text("Z1", MainEdit::Z1Number);
    text("Z1Mass", MainEdit::Z1Mass);
    text("Eng", MainEdit::Energy);
    text("EditTheta1", MainEdit::Theta1);
    text("EditTheta2", MainEdit::Theta2);
    text("EditSang", MainEdit::ScatteringAngle);
    text("keVChannel", MainEdit::KeVPerChannel);
    text("OffsetChannel", MainEdit::OffsetChannel);
    text("SystemReso", MainEdit::SystemResolution);
    text("ResoMEIS", MainEdit::MeisResolution);
    value("Straggling1", parameters.straggling == StragglingModel::BohrRatio ? "1" : "0");
    value("StoppingPower", StoppingPowerName(parameters.stopping_power));
    text("BohrRatio", MainEdit::BohrRatio);
    text("LindhardSharffRatio", MainEdit::LindhardSharffRatio);
    value("Shape", parameters.shape == PeakShape::Gaussian ? kGaussWord : kEmgWord);
    text("EMGRatio", MainEdit::EmgRatio);
    text("TotalCurrent", MainEdit::TotalCurrent);
    value("CrossSection", ItemIndexText(parameters.cross_section));
    text("SolidAngle", MainEdit::SolidAngle);
    text("LengthSample2Detector", MainEdit::LengthSample2Detector);
    text("DetectorDiameter", MainEdit::DetectorDiameter);
    value("SolidAngleMode", ItemIndexText(parameters.solid_angle_mode));
    value("Fraction", ItemIndexText(parameters.fraction));
    text("EditFraction", MainEdit::EditFraction);
    text("DetecEfficiency", MainEdit::DetecEfficiency);
    value("Pileup", ItemIndexText(parameters.pileup));
    text("PileupFraction", MainEdit::PileupFraction);
    WriteEnergyLossChoices(parameters, writer);
    writer.QuotedLine("Note", kMainKeyWidth, parameters.Text(MainEdit::Note));
}

void ApplyMainParameters(const SettingsDocument& document, MainParameters& parameters) {
    for (const SettingsLine& line : document.Lines()) ApplyLine(line, parameters);
    ReadEnergyLossChoices(document, parameters);
}

}  // namespace korvane
