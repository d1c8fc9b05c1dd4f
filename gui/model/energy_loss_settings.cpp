#include "gui/model/energy_loss_settings.h"

#include "gui/model/main_settings.h"

namespace korvane {
namespace {

constexpr std::string_view kOnWord = "1";
constexpr std::string_view kOffWord = "0";

void WriteChoice(std::string_view key, bool on, SettingsTextWriter& writer) {
    writer.Line(key, kMainKeyWidth, {on ? kOnWord : kOffWord});
}

bool ReadChoice(const SettingsDocument& document, std::string_view key) {
    const SettingsLine* line = document.Last(key);
    return line != nullptr && line->Word(1) == kOnWord;
}

}  // namespace

void WriteEnergyLossChoices(const MainParameters& parameters, SettingsTextWriter& writer) {
    WriteChoice(kRungeKuttaStepsKey, parameters.runge_kutta_steps, writer);
    WriteChoice(kStragglingPropagationKey, parameters.straggling_propagation, writer);
}

void ReadEnergyLossChoices(const SettingsDocument& document, MainParameters& parameters) {
    parameters.runge_kutta_steps = ReadChoice(document, kRungeKuttaStepsKey);
    parameters.straggling_propagation = ReadChoice(document, kStragglingPropagationKey);
}

}  // namespace korvane
