#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gui/model/settings_document.h"
#include "gui/model/settings_sections.h"
#include "gui/model/settings_text_writer.h"
#include "gui/model/target_tables.h"

// Which isotopes of the target take their scattering cross section from an
// evaluated table (an R33 file) instead of the chosen model. An isotope may
// have several files: tables at other scattering angles (the engine
// interpolates between two that bracket the angle) or for another ion. The
// choices are stored in the settings file, each file relative
// to the settings file's folder, and given to the engine with every run.
namespace korvane {

inline constexpr std::string_view kCrossSecRowKey = "CrossSecRow";
inline constexpr std::string_view kCrossSecKey = "CrossSec";
// What an isotope without a table gets.
inline constexpr std::string_view kRutherfordChoiceText = "Rutherford";

struct CrossSectionChoice {
    int z = 0;
    double mass_amu = 0.0;
    std::filesystem::path r33_file;  // full path
    friend bool operator==(const CrossSectionChoice&, const CrossSectionChoice&) = default;
};

// One isotope as the target offers it.
struct TargetIsotope {
    int z = 0;
    double mass_amu = 0.0;
    std::string label;  // "28Si"
};

// Two masses name the same isotope when their whole-number parts round
// alike (the mass number), as the engine matches them.
bool SameIsotope(int z_a, double mass_a_amu, int z_b, double mass_b_amu);

// "28Si" for Z 14 and 27.977 amu.
std::string IsotopeLabel(int z, double mass_amu);

// The isotopes of the target's elements: the mass the mass list gives, or
// else the element's natural isotopes; in element order, then by mass.
std::vector<TargetIsotope> TargetIsotopes(const TargetTables& tables);

// The reaction and angle of an R33 file, as the Correction tab shows them.
struct R33Summary {
    std::string reaction;  // "28Si(p,p)28Si"
    double theta_deg = 0.0;
};

// Reads the summary of a file; nothing when it cannot be read.
using R33Describer = std::function<std::optional<R33Summary>(const std::filesystem::path&)>;

// "Rutherford" without a choice; "<reaction> at <angle> deg" for a readable
// file; "<file name> (cannot be read)" for a file that is not.
std::string CrossSectionChoiceText(const CrossSectionChoice* choice, const R33Describer& describe);

// "CrossSecRow <n>", then "CrossSec <Z> <mass> <file>" for each choice, the
// file relative to the settings folder when it can be.
void WriteCrossSectionLines(SettingsTextWriter& writer,
                            const std::vector<CrossSectionChoice>& choices,
                            const std::filesystem::path& settings_folder);

// The choices of a settings file, files joined to its folder. Lines with a Z
// outside 1 to 103, a mass that is no positive number, or no file are left
// out, and so is a later line naming a file the isotope already has.
std::vector<CrossSectionChoice> ReadCrossSectionLines(const SettingsDocument& document,
                                                      const std::filesystem::path& settings_folder);

class CrossSectionChoices;

// The Correction tab's lines: "<isotope>: <choice text>" for each isotope of
// the target (the texts of its files joined by " and "), then
// "<isotope>: <choice text> (not in the target)" for each file of an isotope
// that the target does not hold.
std::vector<std::string> CrossSectionTabLines(const std::vector<TargetIsotope>& isotopes,
                                              const CrossSectionChoices& choices,
                                              const R33Describer& describe);

class CrossSectionChoices {
public:
    const std::vector<CrossSectionChoice>& All() const { return choices_; }
    // The isotope's first choice, or null.
    const CrossSectionChoice* Find(int z, double mass_amu) const;
    // Every choice of the isotope, in the order they were made.
    std::vector<const CrossSectionChoice*> FindAll(int z, double mass_amu) const;

    // Sets the isotope's file, replacing every former one; marks the change.
    void Assign(CrossSectionChoice choice);
    // Adds a file to the isotope's files; false (and no change) when the
    // isotope has that file already. Marks the change.
    bool Add(CrossSectionChoice choice);
    // The isotope back to the model's cross section; false when it had no
    // file. Marks the change.
    bool Remove(int z, double mass_amu);

    // After every change the user makes (the unsaved-changes mark).
    void SetModifiedListener(std::function<void()> listener) { modified_ = std::move(listener); }
    // After every change, also by loading a settings file (redraws).
    void SetChangeListener(std::function<void()> listener) { changed_ = std::move(listener); }

    // Written into every settings file; every file loaded replaces the
    // choices with its own (none when it has none).
    void RegisterSettings(SettingsSections& sections);
    void ApplySettings(const SettingsDocument& document,
                       const std::filesystem::path& settings_folder);

private:
    void Changed() const;

    std::vector<CrossSectionChoice> choices_;
    std::function<void()> modified_;
    std::function<void()> changed_;
};

}  // namespace korvane
