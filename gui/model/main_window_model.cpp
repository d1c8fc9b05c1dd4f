#include "gui/model/main_window_model.h"

#include <array>

#include "gui/model/beam_geometry.h"
#include "gui/model/main_settings.h"
#include "gui/model/mode_presets.h"
#include "gui/model/number_text.h"
#include "gui/model/solid_angle.h"

namespace korvane {
namespace {

// The values the target's slab computation depends on.
constexpr std::array<MainEdit, 6> kBeamEdits{MainEdit::Z1Number, MainEdit::Z1Mass,
                                             MainEdit::Energy,   MainEdit::Theta1,
                                             MainEdit::Theta2,   MainEdit::ScatteringAngle};

}  // namespace

bool MainWindowModel::BeamValuesDiffer(const MainParameters& before) const {
    if (before.particle != parameters_.particle) return true;
    for (MainEdit edit : kBeamEdits) {
        if (before.Text(edit) != parameters_.Text(edit)) return true;
    }
    return false;
}

void MainWindowModel::Change(const std::function<void(MainParameters&)>& change) {
    const MainParameters before = parameters_;
    change(parameters_);
    MarkModified();
    if (beam_changed_ && BeamValuesDiffer(before)) beam_changed_();
}

void MainWindowModel::SetText(MainEdit edit, std::string text) {
    if (parameters_.Text(edit) == text) return;
    Change([&](MainParameters& parameters) { parameters.Text(edit) = std::move(text); });
}

void MainWindowModel::ModeClick(MeasurementMode mode) {
    Change([mode](MainParameters& parameters) {
        if (mode == MeasurementMode::Rbs) {
            ModeDefaultRBS(parameters);
        } else {
            ModeDefaultMEIS(parameters);
        }
        korvane::WriteGeometry(parameters);
    });
}

void MainWindowModel::Restore(const MainParameters& parameters) {
    if (parameters == parameters_) return;
    Change([&](MainParameters& current) { current = parameters; });
}

void MainWindowModel::ProtonClick() {
    Change([](MainParameters& parameters) {
        parameters.particle = Particle::Proton;
        parameters.Text(MainEdit::Z1Number) = std::string(kProtonZ1);
        parameters.Text(MainEdit::Z1Mass) = std::string(kProtonMass_u);
    });
}

void MainWindowModel::HeliumClick() {
    Change([](MainParameters& parameters) {
        parameters.particle = Particle::Helium;
        parameters.Text(MainEdit::Z1Number) = std::string(kHeliumZ1);
        parameters.Text(MainEdit::Z1Mass) = std::string(kHeliumMass_u);
    });
}

void MainWindowModel::SetStraggling(StragglingModel model) {
    Change([model](MainParameters& parameters) { parameters.straggling = model; });
}

void MainWindowModel::SetStoppingPower(StoppingPowerTable table) {
    Change([table](MainParameters& parameters) { parameters.stopping_power = table; });
}

void MainWindowModel::SetShape(PeakShape shape) {
    Change([shape](MainParameters& parameters) { parameters.shape = shape; });
}

void MainWindowModel::SetCrossSection(CrossSectionModel model) {
    Change([model](MainParameters& parameters) { parameters.cross_section = model; });
}

void MainWindowModel::SldAngClick(SolidAngleMode mode) {
    Change([mode](MainParameters& parameters) { parameters.solid_angle_mode = mode; });
}

void MainWindowModel::SetFraction(FractionModel model) {
    Change([model](MainParameters& parameters) { parameters.fraction = model; });
}

void MainWindowModel::SetPileup(PileupMode mode) {
    Change([mode](MainParameters& parameters) { parameters.pileup = mode; });
}

void MainWindowModel::SetEnergyLossSteps(EnergyLossSteps steps) {
    if (parameters_.energy_loss_steps == steps) return;
    Change([steps](MainParameters& parameters) { parameters.energy_loss_steps = steps; });
}

void MainWindowModel::SetStragglingPropagation(bool on) {
    if (parameters_.straggling_propagation == on) return;
    Change([on](MainParameters& parameters) { parameters.straggling_propagation = on; });
}

void MainWindowModel::WriteGeometry() {
    MainParameters updated = parameters_;
    korvane::WriteGeometry(updated);
    if (updated.Text(MainEdit::ScatteringAngle) == parameters_.Text(MainEdit::ScatteringAngle)) {
        return;
    }
    Change([&](MainParameters& parameters) { parameters = std::move(updated); });
}

void MainWindowModel::CommitScatteringAngle() {
    MainParameters updated = parameters_;
    korvane::CommitScatteringAngle(updated);
    if (updated == parameters_) return;
    Change([&](MainParameters& parameters) { parameters = std::move(updated); });
}

void MainWindowModel::CalcSldClick() {
    MainParameters updated = parameters_;
    korvane::CalcSldClick(updated);
    if (updated == parameters_) return;
    Change([&](MainParameters& parameters) { parameters = std::move(updated); });
}

void MainWindowModel::ApplyModeDefaultMEIS() {
    ModeDefaultMEIS(parameters_);
    korvane::WriteGeometry(parameters_);
    if (beam_changed_) beam_changed_();
}

void MainWindowModel::WriteSettings(SettingsTextWriter& writer) const {
    WriteMainParameters(parameters_, writer);
}

void MainWindowModel::ApplySettings(const SettingsDocument& document) {
    ApplyMainParameters(document, parameters_);
    try {
        korvane::WriteGeometry(parameters_);
    } catch (const NumberFormatError&) {
        // Angles that are not numbers stay as read; the user sees them and
        // the scattering angle is derived once they are corrected.
    }
    if (beam_changed_) beam_changed_();
}

void MainWindowModel::RegisterSettings(SettingsSections& sections) {
    sections.AddWriter(SettingsSlot::MainParameters,
                       [this](SettingsTextWriter& writer) { WriteSettings(writer); });
    sections.AddReader([this](const SettingsDocument& document) { ApplySettings(document); });
}

}  // namespace korvane
