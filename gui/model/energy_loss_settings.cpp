#include "gui/model/energy_loss_settings.h"

#include <array>
#include <optional>

#include "gui/model/main_settings.h"

namespace korvane {
namespace {

constexpr std::string_view kOnWord = "1";
constexpr std::string_view kOffWord = "0";

// The words of EnergyLossSteps, in the order of the enumeration.
constexpr std::array<std::string_view, 3> kStepsWords{"0", "1", "2"};

void WriteChoice(std::string_view key, bool on, SettingsTextWriter& writer) {
    writer.Line(key, kMainKeyWidth, {on ? kOnWord : kOffWord});
}

bool ReadChoice(const SettingsDocument& document, std::string_view key) {
    const SettingsLine* line = document.Last(key);
    return line != nullptr && line->Word(1) == kOnWord;
}

std::optional<EnergyLossSteps> ReadSteps(const SettingsDocument& document) {
    const SettingsLine* line = document.Last(kEnergyLossStepsKey);
    if (line == nullptr) return std::nullopt;
    for (std::size_t index = 0; index < kStepsWords.size(); ++index) {
        if (line->Word(1) == kStepsWords[index]) return static_cast<EnergyLossSteps>(index);
    }
    return std::nullopt;
}

}  // namespace

void WriteEnergyLossChoices(const MainParameters& parameters, SettingsTextWriter& writer) {
    WriteChoice(kRungeKuttaStepsKey, parameters.energy_loss_steps == EnergyLossSteps::RungeKutta,
                writer);
    writer.Line(kEnergyLossStepsKey, kMainKeyWidth,
                {kStepsWords[static_cast<std::size_t>(parameters.energy_loss_steps)]});
    WriteChoice(kStragglingPropagationKey, parameters.straggling_propagation, writer);
}

void ReadEnergyLossChoices(const SettingsDocument& document, MainParameters& parameters) {
    const bool runge_kutta = ReadChoice(document, kRungeKuttaStepsKey);
    parameters.energy_loss_steps = ReadSteps(document).value_or(
        runge_kutta ? EnergyLossSteps::RungeKutta : EnergyLossSteps::StartEnergy);
    parameters.straggling_propagation = ReadChoice(document, kStragglingPropagationKey);
}

}  // namespace korvane
