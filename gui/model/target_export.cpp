#include "gui/model/target_export.h"

#include <algorithm>
#include <fstream>
#include <vector>

#include "gui/model/number_text.h"

namespace korvane {
namespace {

constexpr std::size_t kLayerNumberWidth = 3;
constexpr std::size_t kValueWidth = 10;

// Surrounding blanks of a typed value.
std::string Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

std::string LeftAligned(std::string text, std::size_t width) {
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

}  // namespace

std::string LayerFormulaText(const TargetTables& tables, int row) {
    std::string formula;
    for (int column = 1; column <= tables.LastElementColumn(); ++column) {
        const ElementCell cell = tables.Composition(column, row);
        if (cell.IsEmpty()) continue;
        const std::string amount = cell.amounts.empty() ? std::string{} : cell.amounts.front();
        formula += cell.name + "_{" + amount + "}";
    }
    return formula;
}

std::string TargetExportText(const TargetTables& tables) {
    std::vector<std::string> formulas;
    std::size_t longest = 0;
    for (int row = 0; row < tables.LayerCount(); ++row) {
        formulas.push_back(LayerFormulaText(tables, row));
        longest = std::max(longest, formulas.back().size());
    }
    std::string text;
    for (int row = 0; row < tables.LayerCount(); ++row) {
        const LayerThickness& layer = tables.Thickness(row);
        text += LeftAligned(FormatInteger(row + 1), kLayerNumberWidth);
        text += ' ';
        text += LeftAligned(formulas[static_cast<std::size_t>(row)], longest + 1);
        text += '\t';
        text += LeftAligned(Trimmed(layer.thickness_A), kValueWidth);
        text += ' ';
        text += LeftAligned(Trimmed(layer.density_g_cm3), kValueWidth);
        text += '\n';
    }
    return text;
}

void SaveTargetExport(const TargetTables& tables, const std::filesystem::path& path) {
    const std::string text = TargetExportText(tables);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) throw TargetExportError("Cannot create target file " + path.string());
    file << text;
    file.close();
    if (!file) throw TargetExportError("Cannot write target file " + path.string());
}

}  // namespace korvane
