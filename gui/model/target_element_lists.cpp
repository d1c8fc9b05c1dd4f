#include "gui/model/target_element_lists.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "gui/model/number_text.h"
#include "gui/model/target_number_text.h"

namespace korvane {
namespace {

// Numeric list values: at most 6 significant digits, 3 decimals.
constexpr int kListValuePrecision = 6;
constexpr int kListValueDecimals = 3;

constexpr std::string_view kNaturalIsotopeMix = "*";
constexpr double kDefaultCorrection = 1.0;
constexpr double kDefaultChargeFraction = 1.0;
constexpr double kDefaultCaptureCrossSection_1e15cm2 = 0.2;
constexpr double kDefaultExchangeRegion_1e15atoms_cm2 = 0.5;

constexpr std::array<ElementList, 4> kChargeExchangeLists{
    ElementList::ChExcEquili, ElementList::ChExcIni, ElementList::ChExcCap, ElementList::ChExcReg};

double DefaultNumber(ElementList list) {
    switch (list) {
        case ElementList::ChExcEquili:
        case ElementList::ChExcIni:
            return kDefaultChargeFraction;
        case ElementList::ChExcCap:
            return kDefaultCaptureCrossSection_1e15cm2;
        case ElementList::ChExcReg:
            return kDefaultExchangeRegion_1e15atoms_cm2;
        case ElementList::StopCorre:
        case ElementList::StrgCorre:
        case ElementList::MassList:
            break;
    }
    return kDefaultCorrection;
}

std::string NumericListText(double value) {
    return FormatSignificantFixed(value, kListValuePrecision, kListValueDecimals);
}

// A kept value in the list's format; a text that is not a number stays as
// typed, so nothing the user entered is lost.
std::string KeptValue(ElementList list, const std::string& text) {
    if (list == ElementList::MassList) return text;
    const std::optional<double> value = ReadNumber(text);
    return value ? NumericListText(*value) : text;
}

std::optional<std::size_t> RowOfName(const std::vector<ElementListRow>& rows,
                                     const std::string& name) {
    const auto found = std::find_if(rows.begin(), rows.end(),
                                    [&](const ElementListRow& row) { return row.name == name; });
    if (found == rows.end()) return std::nullopt;
    return static_cast<std::size_t>(found - rows.begin());
}

void RebuildList(TargetTables& tables, ElementList list, const std::vector<std::string>& names) {
    const std::vector<ElementListRow>& old_rows = tables.List(list);
    std::vector<ElementListRow> rows;
    rows.reserve(names.size());
    for (const std::string& name : names) {
        const std::optional<std::size_t> old = RowOfName(old_rows, name);
        rows.push_back(
            {name, old ? KeptValue(list, old_rows[*old].value) : DefaultListValue(list)});
    }
    tables.List(list) = std::move(rows);
}

}  // namespace

std::string DefaultListValue(ElementList list) {
    if (list == ElementList::MassList) return std::string(kNaturalIsotopeMix);
    return NumericListText(DefaultNumber(list));
}

std::vector<std::string> CollectElements(const TargetTables& tables) {
    std::vector<std::string> names;
    for (int column = 1; column <= tables.LastElementColumn(); ++column) {
        for (int row = 0; row < tables.LayerCount(); ++row) {
            const ElementCell cell = tables.Composition(column, row);
            if (cell.IsEmpty()) continue;
            if (std::find(names.begin(), names.end(), cell.name) != names.end()) continue;
            if (names.size() == kMaxTargetElements) return names;
            names.push_back(cell.name);
        }
    }
    return names;
}

void RebuildStopCorre(TargetTables& tables) {
    RebuildList(tables, ElementList::StopCorre, CollectElements(tables));
}

void RebuildStrgCorre(TargetTables& tables) {
    RebuildList(tables, ElementList::StrgCorre, CollectElements(tables));
}

void RebuildMassList(TargetTables& tables) {
    RebuildList(tables, ElementList::MassList, CollectElements(tables));
}

void RebuildChExc(TargetTables& tables) {
    const std::vector<std::string> names = CollectElements(tables);
    const std::vector<ElementListRow>& equilibrium = tables.List(ElementList::ChExcEquili);
    std::array<std::vector<ElementListRow>, kChargeExchangeLists.size()> rebuilt;
    for (const std::string& name : names) {
        const std::optional<std::size_t> old = RowOfName(equilibrium, name);
        for (std::size_t i = 0; i < kChargeExchangeLists.size(); ++i) {
            const ElementList list = kChargeExchangeLists[i];
            const std::vector<ElementListRow>& old_rows = tables.List(list);
            const bool kept = old && *old < old_rows.size();
            rebuilt[i].push_back(
                {name, kept ? KeptValue(list, old_rows[*old].value) : DefaultListValue(list)});
        }
    }
    for (std::size_t i = 0; i < kChargeExchangeLists.size(); ++i) {
        tables.List(kChargeExchangeLists[i]) = std::move(rebuilt[i]);
    }
}

void RebuildElementLists(TargetTables& tables) {
    RebuildStopCorre(tables);
    RebuildStrgCorre(tables);
    RebuildChExc(tables);
    RebuildMassList(tables);
}

}  // namespace korvane
