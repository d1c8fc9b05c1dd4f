#pragma once

#include <functional>
#include <string>

#include "gui/model/main_parameters.h"
#include "gui/model/settings_document.h"
#include "gui/model/settings_sections.h"
#include "gui/model/unsaved_changes.h"

// The main window without its widgets: the parameters, what each control
// does to them, and the unsaved-changes state that every window marks.
namespace korvane {

class MainWindowModel {
public:
    MainWindowModel() = default;

    const MainParameters& Parameters() const { return parameters_; }

    UnsavedChanges& Changes() { return changes_; }
    void MarkModified() { changes_.MarkModified(); }
    void MarkSaved() { changes_.MarkSaved(); }
    bool IsModified() const { return changes_.IsModified(); }

    // Called after the beam energy, an angle or the ion changed, so that the
    // target window can recompute its slabs.
    void SetBeamChangeListener(std::function<void()> listener) {
        beam_changed_ = std::move(listener);
    }

    // The user typed into an edit. Marks the change when the text differs.
    void SetText(MainEdit edit, std::string text);

    // "Mode" clicked: the preset of that mode, then the geometry; marks the change.
    void ModeClick(MeasurementMode mode);

    // Particle buttons: the ion's Z1 and mass; mark the change.
    void ProtonClick();
    void HeliumClick();

    // The other choices; each marks the change.
    void SetStraggling(StragglingModel model);
    void SetStoppingPower(StoppingPowerTable table);
    void SetShape(PeakShape shape);
    void SetCrossSection(CrossSectionModel model);
    void SldAngClick(SolidAngleMode mode);
    void SetFraction(FractionModel model);
    void SetPileup(PileupMode mode);
    void SetEnergyLossSteps(EnergyLossSteps steps);
    void SetStragglingPropagation(bool on);

    // Enter in, or leaving, an angle edit: the scattering angle is derived
    // again. Throws NumberFormatError when an angle is not a number.
    void WriteGeometry();

    // Enter in, or leaving, the scattering-angle edit: the exit angle follows.
    // Throws NumberFormatError when a text is not a number.
    void CommitScatteringAngle();

    // "CalcSld": the solid angle from detector diameter and distance. Throws
    // ValueError when they are not usable numbers.
    void CalcSldClick();

    // Undo and redo: the parameters as they were; marks the change.
    void Restore(const MainParameters& parameters);

    // Start-up without a settings file: the MEIS preset, then the geometry.
    void ApplyModeDefaultMEIS();

    // Settings file: this window's lines, and its keys applied from a file
    // (after which the scattering angle is derived from the angles read, if
    // they are numbers).
    void WriteSettings(SettingsTextWriter& writer) const;
    void ApplySettings(const SettingsDocument& document);

    // Makes this window's lines and keys part of every settings file.
    void RegisterSettings(SettingsSections& sections);

private:
    // Runs a change of the parameters, then marks it and tells the beam
    // listener when one of the beam values changed.
    void Change(const std::function<void(MainParameters&)>& change);
    bool BeamValuesDiffer(const MainParameters& before) const;

    MainParameters parameters_ = InitialMainParameters();
    UnsavedChanges changes_;
    std::function<void()> beam_changed_;
};

}  // namespace korvane
