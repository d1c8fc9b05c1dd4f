#include "gui/model/density_list.h"

#include <algorithm>

#include "gui/model/density_formula.h"
#include "gui/model/number_text.h"
#include "gui/model/settings_file.h"
#include "gui/model/target_number_text.h"

namespace korvane {
namespace {

constexpr std::string_view kRowCountKey = "DensityListRow";
constexpr std::string_view kEntryKey = "Density";
// A list read from a file is held to this many entries.
constexpr std::int64_t kMaxEntries = 10000;

bool SameAmounts(const ParsedFormula& query, const ParsedFormula& entry) {
    if (query.pairs.size() != entry.pairs.size()) return false;
    return std::all_of(query.pairs.begin(), query.pairs.end(), [&](const FormulaPair& wanted) {
        return std::any_of(entry.pairs.begin(), entry.pairs.end(), [&](const FormulaPair& have) {
            return have.symbol == wanted.symbol &&
                   ReadNumber(have.amount) == ReadNumber(wanted.amount);
        });
    });
}

}  // namespace

bool DensityList::AddToList(std::string_view formula, std::string_view density_g_cm3) {
    if (!ParseFormula(formula).valid || !ReadNumber(density_g_cm3)) return false;
    entries_.push_back({std::string(formula), std::string(density_g_cm3)});
    ReportModified();
    return true;
}

bool DensityList::DeleteRow(int row) {
    if (row < 1 || row > static_cast<int>(entries_.size())) return false;
    entries_.erase(entries_.begin() + (row - 1));
    ReportModified();
    return true;
}

std::optional<double> DensityList::FindDensity(std::string_view query_formula) const {
    const ParsedFormula query = ParseFormula(query_formula);
    if (!query.valid) return std::nullopt;
    for (const DensityEntry& entry : entries_) {
        const ParsedFormula formula = ParseFormula(entry.formula);
        if (!formula.valid || !SameAmounts(query, formula)) continue;
        const std::optional<double> density = ReadNumber(entry.density_g_cm3);
        if (density && *density != 0.0) return density;
    }
    return std::nullopt;
}

void DensityList::ApplySettings(const SettingsDocument& document) {
    entries_.clear();
    for (const SettingsLine& line : document.Lines()) {
        if (line.Key() == kRowCountKey) {
            const std::int64_t rows =
                std::clamp<std::int64_t>(line.Integer(1), kFrameRows, kMaxEntries + kFrameRows);
            entries_.resize(static_cast<std::size_t>(rows - kFrameRows));
        } else if (line.Key() == kEntryKey) {
            const std::int64_t row = line.Integer(1);
            if (row < 1 || row > static_cast<std::int64_t>(entries_.size())) continue;
            entries_[static_cast<std::size_t>(row - 1)] = {line.Text(2), line.Text(3)};
        }
    }
}

bool DensityList::ReadDensityList(const std::filesystem::path& path) {
    const std::optional<SettingsDocument> document = ReadSettingsFile(path);
    ApplySettings(document ? *document : SettingsDocument{});
    return document.has_value();
}

void DensityList::WriteSettings(SettingsTextWriter& writer) const {
    writer.Line(kRowCountKey, 0, {FormatInteger(RowCount())});
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const DensityEntry& entry = entries_[i];
        if (entry.formula.empty()) continue;
        writer.Line(
            kEntryKey, 0,
            {FormatInteger(static_cast<std::int64_t>(i) + 1), entry.formula, entry.density_g_cm3});
    }
}

void DensityList::RegisterSettings(SettingsSections& sections) const {
    sections.AddWriter(SettingsSlot::DensityList,
                       [this](SettingsTextWriter& writer) { WriteSettings(writer); });
}

}  // namespace korvane
