#include "gui/model/cross_section_choices.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <iomanip>
#include <sstream>

#include "gui/model/element_data.h"
#include "gui/model/element_table.h"
#include "gui/model/exp_file_settings.h"
#include "gui/model/target_element_lists.h"

namespace korvane {
namespace {

constexpr std::size_t kCrossSecRowKeyWidth = kCrossSecRowKey.size() + 1;
constexpr std::size_t kCrossSecKeyWidth = kCrossSecKey.size() + 1;
// Digits enough to give every mass of the isotope table back unchanged.
constexpr int kMassDigits = 10;
constexpr int kAngleDigits = 6;

std::optional<double> WholeNumberText(std::string_view text) {
    const std::string copy(text);
    if (copy.empty()) return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::string Trimmed(std::string text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
    return text;
}

// "Si28(92.2)" -> symbol "Si", mass number 28.
struct IsotopeLabelParts {
    std::string symbol;
    int mass_number = 0;
};

IsotopeLabelParts LabelParts(std::string_view label) {
    IsotopeLabelParts parts;
    std::size_t at = 0;
    while (at < label.size() && std::isalpha(static_cast<unsigned char>(label[at]))) ++at;
    parts.symbol = std::string(label.substr(0, at));
    parts.mass_number = std::atoi(std::string(label.substr(at)).c_str());
    return parts;
}

std::string ListValue(const TargetTables& tables, ElementList list, const std::string& name) {
    for (const ElementListRow& row : tables.List(list)) {
        if (row.name == name) return row.value;
    }
    return {};
}

// Whether the isotope of `choice` has its file among `choices` already.
bool HasFile(const std::vector<CrossSectionChoice>& choices, const CrossSectionChoice& choice) {
    return std::any_of(choices.begin(), choices.end(), [&](const auto& other) {
        return SameIsotope(other.z, other.mass_amu, choice.z, choice.mass_amu) &&
               other.r33_file == choice.r33_file;
    });
}

}  // namespace

bool SameIsotope(int z_a, double mass_a_amu, int z_b, double mass_b_amu) {
    return z_a == z_b && std::lround(mass_a_amu) == std::lround(mass_b_amu);
}

std::string IsotopeLabel(int z, double mass_amu) {
    return std::to_string(std::lround(mass_amu)) + Trimmed(ZToSymbol(z));
}

std::vector<TargetIsotope> TargetIsotopes(const TargetTables& tables) {
    std::vector<TargetIsotope> isotopes;
    for (const std::string& name : CollectElements(tables)) {
        const int z = SymbolToZ(name);
        if (z == 0) continue;
        if (const std::optional<double> mass =
                WholeNumberText(Trimmed(ListValue(tables, ElementList::MassList, name)));
            mass && *mass > 0.0) {
            isotopes.push_back({z, *mass, IsotopeLabel(z, *mass)});
            continue;
        }
        const std::string symbol = Trimmed(ZToSymbol(z));
        for (const IsotopeEntry& entry : IsotopeEntries()) {
            if (LabelParts(entry.label).symbol == symbol) {
                isotopes.push_back({z, entry.mass_u, IsotopeLabel(z, entry.mass_u)});
            }
        }
    }
    return isotopes;
}

std::string CrossSectionChoiceText(const CrossSectionChoice* choice, const R33Describer& describe) {
    if (!choice) return std::string(kRutherfordChoiceText);
    const std::optional<R33Summary> summary =
        describe ? describe(choice->r33_file) : std::optional<R33Summary>{};
    if (!summary) return choice->r33_file.filename().string() + " (cannot be read)";
    std::ostringstream text;
    text << summary->reaction << " at " << std::setprecision(kAngleDigits) << summary->theta_deg
         << " deg";
    return text.str();
}

std::vector<std::string> CrossSectionTabLines(const std::vector<TargetIsotope>& isotopes,
                                              const CrossSectionChoices& choices,
                                              const R33Describer& describe) {
    std::vector<std::string> lines;
    for (const TargetIsotope& isotope : isotopes) {
        std::string text;
        for (const CrossSectionChoice* choice : choices.FindAll(isotope.z, isotope.mass_amu)) {
            text += (text.empty() ? "" : " and ") + CrossSectionChoiceText(choice, describe);
        }
        if (text.empty()) text = CrossSectionChoiceText(nullptr, describe);
        lines.push_back(isotope.label + ": " + text);
    }
    for (const CrossSectionChoice& choice : choices.All()) {
        const bool in_target =
            std::any_of(isotopes.begin(), isotopes.end(), [&](const auto& isotope) {
                return SameIsotope(isotope.z, isotope.mass_amu, choice.z, choice.mass_amu);
            });
        if (in_target) continue;
        lines.push_back(IsotopeLabel(choice.z, choice.mass_amu) + ": " +
                        CrossSectionChoiceText(&choice, describe) + " (not in the target)");
    }
    return lines;
}

void WriteCrossSectionLines(SettingsTextWriter& writer,
                            const std::vector<CrossSectionChoice>& choices,
                            const std::filesystem::path& settings_folder) {
    if (choices.empty()) return;
    writer.Line(kCrossSecRowKey, kCrossSecRowKeyWidth, {std::to_string(choices.size())});
    for (const CrossSectionChoice& choice : choices) {
        std::ostringstream mass;
        mass << std::setprecision(kMassDigits) << choice.mass_amu;
        writer.Line(kCrossSecKey, kCrossSecKeyWidth,
                    {std::to_string(choice.z), mass.str(),
                     StoredExpFilePath(choice.r33_file, settings_folder)});
    }
}

std::vector<CrossSectionChoice> ReadCrossSectionLines(
    const SettingsDocument& document, const std::filesystem::path& settings_folder) {
    std::vector<CrossSectionChoice> choices;
    for (const SettingsLine* line : document.All(kCrossSecKey)) {
        const std::optional<double> z = WholeNumberText(line->Word(1));
        const std::optional<double> mass = WholeNumberText(line->Word(2));
        const std::string stored = line->Text(3);
        if (!z || *z != std::round(*z) || *z < 1 || *z > kElementCount || !mass || *mass <= 0.0 ||
            stored.empty()) {
            continue;
        }
        CrossSectionChoice choice{static_cast<int>(*z), *mass,
                                  ExpFilePath(settings_folder, stored)};
        if (!HasFile(choices, choice)) choices.push_back(std::move(choice));
    }
    return choices;
}

const CrossSectionChoice* CrossSectionChoices::Find(int z, double mass_amu) const {
    const auto found = std::find_if(choices_.begin(), choices_.end(), [&](const auto& choice) {
        return SameIsotope(choice.z, choice.mass_amu, z, mass_amu);
    });
    return found == choices_.end() ? nullptr : &*found;
}

std::vector<const CrossSectionChoice*> CrossSectionChoices::FindAll(int z, double mass_amu) const {
    std::vector<const CrossSectionChoice*> found;
    for (const CrossSectionChoice& choice : choices_) {
        if (SameIsotope(choice.z, choice.mass_amu, z, mass_amu)) found.push_back(&choice);
    }
    return found;
}

void CrossSectionChoices::Assign(CrossSectionChoice choice) {
    // The first file of the isotope keeps its place in the list; the others go.
    const auto same = std::find_if(choices_.begin(), choices_.end(), [&](const auto& other) {
        return SameIsotope(other.z, other.mass_amu, choice.z, choice.mass_amu);
    });
    if (same != choices_.end()) {
        *same = choice;
        choices_.erase(std::remove_if(std::next(same), choices_.end(),
                                      [&](const auto& other) {
                                          return SameIsotope(other.z, other.mass_amu, choice.z,
                                                             choice.mass_amu);
                                      }),
                       choices_.end());
    } else {
        choices_.push_back(std::move(choice));
    }
    if (modified_) modified_();
    Changed();
}

bool CrossSectionChoices::Add(CrossSectionChoice choice) {
    if (HasFile(choices_, choice)) return false;
    choices_.push_back(std::move(choice));
    if (modified_) modified_();
    Changed();
    return true;
}

bool CrossSectionChoices::Remove(int z, double mass_amu) {
    const auto removed = std::remove_if(choices_.begin(), choices_.end(), [&](const auto& choice) {
        return SameIsotope(choice.z, choice.mass_amu, z, mass_amu);
    });
    if (removed == choices_.end()) return false;
    choices_.erase(removed, choices_.end());
    if (modified_) modified_();
    Changed();
    return true;
}

void CrossSectionChoices::RegisterSettings(SettingsSections& sections) {
    sections.AddWriter(SettingsSlot::CrossSections, [this](SettingsTextWriter& writer) {
        WriteCrossSectionLines(writer, choices_, writer.DestinationFolder());
    });
    sections.AddFolderReader(
        [this](const SettingsDocument& document, const std::filesystem::path& folder) {
            ApplySettings(document, folder);
        });
}

void CrossSectionChoices::ApplySettings(const SettingsDocument& document,
                                        const std::filesystem::path& settings_folder) {
    choices_ = ReadCrossSectionLines(document, settings_folder);
    Changed();
}

void CrossSectionChoices::Changed() const {
    if (changed_) changed_();
}

}  // namespace korvane
