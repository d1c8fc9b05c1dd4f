#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "gui/model/target_tables.h"

// The target summary file: one line per layer with its number, its formula
// (Si_{1.}O_{2.}), thickness (Å) and density (g/cm3).
namespace korvane {

// What the export dialog proposes.
inline constexpr std::string_view kTargetExportFileName = "Target";
inline constexpr std::string_view kTargetExportExtension = "dat";

class TargetExportError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The layer's formula: each element cell's name and first amount as
// "name_{amount}", one after another.
std::string LayerFormulaText(const TargetTables& tables, int row);

// The file's text: per layer the number left-aligned in 3 characters and a
// blank, the formula left-aligned in a field one wider than the longest
// formula, a tab, and the thickness and density each left-aligned in 10
// characters, separated by a blank.
std::string TargetExportText(const TargetTables& tables);

// Writes the summary; throws TargetExportError when the file cannot be
// written.
void SaveTargetExport(const TargetTables& tables, const std::filesystem::path& path);

}  // namespace korvane
