#include "gui/model/target_settings.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "gui/model/number_text.h"

namespace korvane {
namespace {

constexpr std::size_t kDepthScaleKeyWidth = 18;
// The other target keys are followed by a single blank.
constexpr std::size_t kSingleBlank = 0;

constexpr std::string_view kDepthScaleKey = "DepthScale";
constexpr std::string_view kAngstromWord = "Angstrom";
constexpr std::string_view kAtomsWord = "Atoms";
constexpr std::string_view kShapeKey = "TargetColRow";
constexpr std::string_view kCellKey = "Target";
constexpr std::string_view kThicknessKey = "Thick";
constexpr std::string_view kDiffusionKey = "Diffu";
constexpr std::string_view kSlabKey = "Slab";
constexpr std::string_view kRowCountSuffix = "Row";

// A "Target" line with all three pairs: key, column, row, three names and
// amounts.
constexpr std::size_t kFullCellLineWords = 9;
constexpr std::size_t kFirstPairWord = 3;
constexpr std::size_t kWordsPerPair = 2;
// Names are padded to this width when read back ("O " for oxygen).
constexpr std::size_t kNameWidth = 2;
// An asymmetry factor missing from an old file.
constexpr std::string_view kDefaultAsymmetry = "1.0";
// A per-element list read from a file is held to this many rows.
constexpr std::int64_t kMaxListRows = 100;

constexpr std::array<std::string_view, kElementListCount> kListKeys{
    "StopCorre", "StrgCorre", "ChExcEquili", "ChExcIni", "ChExcCap", "ChExcReg", "MassList"};

std::string Integer(int value) {
    return FormatInteger(value);
}

// A cell as two words: its name and its amounts joined by "-", the same
// cell for every reader (a gradient typed with blanks stays one word).
std::array<std::string, kWordsPerPair> CellPair(const std::string& text) {
    const ElementCell cell = ParseElementCell(text);
    std::string amounts;
    for (const std::string& amount : cell.amounts) {
        if (!amounts.empty()) amounts += '-';
        amounts += amount;
    }
    return {cell.name, amounts};
}

std::string PaddedCell(const std::string& name, const std::string& amount) {
    if (name.empty() && amount.empty()) return {};
    std::string text = name;
    if (text.size() < kNameWidth) text.append(kNameWidth - text.size(), ' ');
    return text + " " + amount;
}

std::string PairCell(const SettingsLine& line, std::size_t pair) {
    const std::size_t word = kFirstPairWord + pair * kWordsPerPair;
    return PaddedCell(line.Text(word), line.Text(word + 1));
}

void WriteElementCells(const TargetTables& tables, SettingsTextWriter& writer) {
    for (int column = 1; column <= tables.LastElementColumn(); ++column) {
        for (int row = 0; row < tables.LayerCount(); ++row) {
            if (IsEmptyCell(tables.Cell(ElementGrid::Composition, column, row))) continue;
            std::vector<std::string> values{Integer(column), Integer(row)};
            for (ElementGrid grid : kElementGrids) {
                for (std::string& word : CellPair(tables.Cell(grid, column, row))) {
                    values.push_back(std::move(word));
                }
            }
            writer.Line(kCellKey, kSingleBlank, values);
        }
    }
}

void WriteLayerRows(const TargetTables& tables, SettingsTextWriter& writer) {
    for (int row = 0; row < tables.RowCount(); ++row) {
        const LayerThickness& layer = tables.Thickness(row);
        if (layer.thickness_A.empty()) continue;
        writer.Line(kThicknessKey, kSingleBlank,
                    {Integer(row), layer.thickness_A, layer.density_g_cm3, layer.density_flag});
    }
    for (int row = 0; row < tables.RowCount(); ++row) {
        if (tables.Diffusion(row).empty()) continue;
        writer.Line(kDiffusionKey, kSingleBlank, {Integer(row), tables.Diffusion(row)});
    }
    for (int row = 0; row < tables.RowCount(); ++row) {
        const LayerSlabs& slabs = tables.Slabs(row);
        if (slabs.slab_thickness.empty()) continue;
        writer.Line(kSlabKey, kSingleBlank,
                    {Integer(row), slabs.slab_thickness, slabs.slab_count, slabs.total});
    }
}

void WriteLists(const TargetTables& tables, SettingsTextWriter& writer) {
    for (std::size_t i = 0; i < kElementListCount; ++i) {
        const std::vector<ElementListRow>& rows = tables.List(static_cast<ElementList>(i));
        const std::string key(kListKeys[i]);
        writer.Line(key + std::string(kRowCountSuffix), kSingleBlank,
                    {FormatInteger(static_cast<std::int64_t>(rows.size()))});
        for (std::size_t row = 0; row < rows.size(); ++row) {
            if (rows[row].name.empty()) continue;
            writer.Line(
                key, kSingleBlank,
                {FormatInteger(static_cast<std::int64_t>(row)), rows[row].name, rows[row].value});
        }
    }
}

// The row of a line, when it lies within `count` rows.
std::optional<int> RowWithin(const SettingsLine& line, std::int64_t count) {
    const std::int64_t row = line.Integer(1);
    if (row < 0 || row >= count) return std::nullopt;
    return static_cast<int>(row);
}

std::optional<std::size_t> ListOfKey(std::string_view key) {
    for (std::size_t i = 0; i < kElementListCount; ++i) {
        if (key == kListKeys[i]) return i;
    }
    return std::nullopt;
}

std::optional<std::size_t> ListOfRowCountKey(std::string_view key) {
    if (key.size() <= kRowCountSuffix.size() || !key.ends_with(kRowCountSuffix)) {
        return std::nullopt;
    }
    return ListOfKey(key.substr(0, key.size() - kRowCountSuffix.size()));
}

// Keys that size a table: applied before the values that fill it, wherever
// they stand in the file.
void ApplyShapeLine(const SettingsLine& line, TargetTables& tables) {
    if (line.Key() == kShapeKey) {
        const std::int64_t columns =
            std::clamp<std::int64_t>(line.Integer(1), 0, kMaxTargetColumns);
        const std::int64_t rows = std::clamp<std::int64_t>(line.Integer(2), 0, kMaxTargetRows);
        tables.SetShape(static_cast<int>(columns), static_cast<int>(rows));
    } else if (const std::optional<std::size_t> list = ListOfRowCountKey(line.Key())) {
        const std::int64_t rows = std::clamp<std::int64_t>(line.Integer(1), 0, kMaxListRows);
        tables.List(static_cast<ElementList>(*list)).resize(static_cast<std::size_t>(rows));
    }
}

void ApplyCellLine(const SettingsLine& line, TargetTables& tables) {
    const std::int64_t column = line.Integer(1);
    const std::int64_t row = line.Integer(2);
    if (column < 1 || column > tables.LastElementColumn() || row < 0 ||
        row >= tables.LayerCount()) {
        return;
    }
    const int c = static_cast<int>(column);
    const int r = static_cast<int>(row);
    tables.SetCell(ElementGrid::Composition, c, r, PairCell(line, 0));
    tables.SetCell(ElementGrid::Pcl, c, r, PairCell(line, 1));
    tables.SetCell(ElementGrid::Asymmetry, c, r,
                   line.WordCount() == kFullCellLineWords
                       ? PairCell(line, 2)
                       : PaddedCell(line.Text(kFirstPairWord + kWordsPerPair),
                                    std::string(kDefaultAsymmetry)));
}

void ApplyValueLine(const SettingsLine& line, TargetTables& tables) {
    const std::string_view key = line.Key();
    if (key == kDepthScaleKey) {
        if (line.Word(1) == kAngstromWord) tables.SetUnit(DepthUnit::Angstrom);
        if (line.Word(1) == kAtomsWord) tables.SetUnit(DepthUnit::Atoms);
    } else if (key == kCellKey) {
        ApplyCellLine(line, tables);
    } else if (key == kThicknessKey) {
        if (const std::optional<int> row = RowWithin(line, tables.RowCount())) {
            tables.Thickness(*row) = {line.Text(2), line.Text(3), line.Text(4)};
        }
    } else if (key == kDiffusionKey) {
        if (const std::optional<int> row = RowWithin(line, tables.RowCount())) {
            tables.SetDiffusion(*row, line.Text(2));
        }
    } else if (key == kSlabKey) {
        if (const std::optional<int> row = RowWithin(line, tables.RowCount())) {
            tables.Slabs(*row) = {line.Text(2), line.Text(3), line.Text(4)};
        }
    } else if (const std::optional<std::size_t> list = ListOfKey(key)) {
        std::vector<ElementListRow>& rows = tables.List(static_cast<ElementList>(*list));
        if (const std::optional<int> row =
                RowWithin(line, static_cast<std::int64_t>(rows.size()))) {
            rows[static_cast<std::size_t>(*row)] = {line.Text(2), line.Text(3)};
        }
    }
}

}  // namespace

void WriteDepthScale(const TargetTables& tables, SettingsTextWriter& writer) {
    writer.Line(kDepthScaleKey, kDepthScaleKeyWidth,
                {tables.Unit() == DepthUnit::Atoms ? kAtomsWord : kAngstromWord});
}

void WriteTargetStructure(const TargetTables& tables, SettingsTextWriter& writer) {
    writer.Line(kShapeKey, kSingleBlank,
                {Integer(tables.ColumnCount()), Integer(tables.RowCount())});
    WriteElementCells(tables, writer);
    WriteLayerRows(tables, writer);
    WriteLists(tables, writer);
}

void ApplyTargetSettings(const SettingsDocument& document, TargetTables& tables) {
    tables.ClearLayers();
    for (const SettingsLine& line : document.Lines()) ApplyShapeLine(line, tables);
    for (const SettingsLine& line : document.Lines()) ApplyValueLine(line, tables);
    tables.NumberLayers();
    tables.ResetPlaceholderRow();
}

}  // namespace korvane
