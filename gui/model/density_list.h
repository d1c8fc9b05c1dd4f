#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gui/model/material_densities.h"
#include "gui/model/settings_document.h"
#include "gui/model/settings_sections.h"
#include "gui/model/settings_text_writer.h"

// The user's list of compound densities: formulas with a density in g/cm3
// that replace the rough estimate of a layer whose density is not fixed.
// As a table it has a header row, one row per entry and an empty last row.
namespace korvane {

inline constexpr std::string_view kDensityCompositionHeader = "Composition";
inline constexpr std::string_view kDensityValueHeader = "Density (g/cm3)";

struct DensityEntry {
    std::string formula;        // as typed
    std::string density_g_cm3;  // as typed
    friend bool operator==(const DensityEntry&, const DensityEntry&) = default;
};

class DensityList {
public:
    // `table`: the densities shipped with the program, asked where the
    // user's list has no entry (FindInTable).
    explicit DensityList(MaterialDensities table = {}) : table_(std::move(table)) {}

    const std::vector<DensityEntry>& Entries() const { return entries_; }

    // Rows of the table: header, entries, the empty last row.
    int RowCount() const { return static_cast<int>(entries_.size()) + kFrameRows; }

    // "AddToList": the entry is added when the formula is valid and the
    // density is a number; otherwise nothing changes and false is returned.
    bool AddToList(std::string_view formula, std::string_view density_g_cm3);

    // "Delete" on a table row: only entry rows (1 to RowCount() - 2) can be
    // deleted; false for the header and the empty last row.
    bool DeleteRow(int row);

    // The density of the first entry whose formula has the same elements with
    // numerically equal amounts as the query (element order does not matter;
    // a repeated element counts by its sum). Entries with an invalid formula,
    // a density of 0 or a density that is not a number are passed over.
    // Nothing when no entry matches or the query is not a valid formula.
    std::optional<double> FindDensity(std::string_view query_formula) const;
    // The shipped table's entry for the formula (MaterialDensities::Find).
    std::optional<MaterialDensity> FindInTable(std::string_view query_formula) const {
        return table_.Find(query_formula);
    }

    // Replaces the list by the one of a settings document ("DensityListRow",
    // "Density"); an empty list when the document has none.
    void ApplySettings(const SettingsDocument& document);
    // ReadDensityList: the list of a settings file; an empty list when the
    // file does not exist. Returns whether the file was read.
    bool ReadDensityList(const std::filesystem::path& path);

    void WriteSettings(SettingsTextWriter& writer) const;
    // The list is written into every settings file. It is read back only
    // from the default settings file when the program starts (ReadDensityList),
    // so no reader is registered for Load.
    void RegisterSettings(SettingsSections& sections) const;

    // Called after every change by the user (add, delete).
    void SetModifiedListener(std::function<void()> listener) { modified_ = std::move(listener); }

private:
    // The header row and the empty last row.
    static constexpr int kFrameRows = 2;

    void ReportModified() const {
        if (modified_) modified_();
    }

    std::vector<DensityEntry> entries_;
    MaterialDensities table_;
    std::function<void()> modified_;
};

}  // namespace korvane
