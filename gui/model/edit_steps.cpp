#include "gui/model/edit_steps.h"

namespace korvane {
namespace {

std::optional<std::string> MainTextKey(const MainParameters& before, const MainParameters& after) {
    std::optional<std::string> key;
    for (std::size_t index = 0; index < kMainEditCount; ++index) {
        const auto edit = static_cast<MainEdit>(index);
        if (before.Text(edit) == after.Text(edit)) continue;
        if (key) return std::nullopt;
        MainParameters only_this = after;
        only_this.Text(edit) = before.Text(edit);
        if (!(only_this == before)) return std::nullopt;
        key = "main " + std::to_string(index);
    }
    return key;
}

std::optional<std::string> TargetKey(const TargetTables& before, const TargetTables& after) {
    if (before.RowCount() != after.RowCount() || before.ColumnCount() != after.ColumnCount()) {
        return std::nullopt;
    }
    for (const ElementGrid grid : kElementGrids) {
        for (int row = 0; row < after.RowCount(); ++row) {
            for (int column = 0; column < after.ColumnCount(); ++column) {
                if (before.Cell(grid, column, row) == after.Cell(grid, column, row)) continue;
                TargetTables only_this = after;
                only_this.SetCell(grid, column, row, before.Cell(grid, column, row));
                if (!(only_this == before)) return std::nullopt;
                return "cell " + std::to_string(static_cast<int>(grid)) + " " +
                       std::to_string(column) + " " + std::to_string(row);
            }
        }
    }
    for (int row = 0; row < after.RowCount(); ++row) {
        if (before.Thickness(row) == after.Thickness(row) && before.Slabs(row) == after.Slabs(row))
            continue;
        TargetTables only_this = after;
        only_this.Thickness(row) = before.Thickness(row);
        only_this.Slabs(row) = before.Slabs(row);
        if (!(only_this == before)) return std::nullopt;
        return "layer " + std::to_string(row);
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> EditMergeKey(const EditState& before, const EditState& after) {
    if (before.target == after.target) return MainTextKey(before.main, after.main);
    if (before.main == after.main) return TargetKey(before.target, after.target);
    return std::nullopt;
}

}  // namespace korvane
