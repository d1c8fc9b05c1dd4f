#include "gui/model/target_tables.h"

#include <algorithm>
#include <stdexcept>

#include "gui/model/number_text.h"

namespace korvane {
namespace {

// The empty target: the layer-number column and one empty element column,
// and the placeholder row.
constexpr int kEmptyTargetColumns = 2;
constexpr int kEmptyTargetRows = 1;

constexpr std::string_view kNewLayerThickness_A = "10.0";
constexpr std::string_view kNewLayerDensity_g_cm3 = "5.0";
constexpr std::string_view kNewLayerSlabThickness = "1.0";
constexpr std::string_view kNewLayerSlabCount = "1";
constexpr std::string_view kNewLayerSlabTotal = "1.0";

std::size_t Index(int value) {
    return static_cast<std::size_t>(value);
}

}  // namespace

LayerThickness NewLayerThickness() {
    return {std::string(kNewLayerThickness_A), std::string(kNewLayerDensity_g_cm3),
            std::string(kRoughDensityFlag)};
}

LayerSlabs NewLayerSlabs() {
    return {std::string(kNewLayerSlabThickness), std::string(kNewLayerSlabCount),
            std::string(kNewLayerSlabTotal)};
}

TargetTables::TargetTables() {
    ClearLayers();
    NumberLayers();
    ResetPlaceholderRow();
}

void TargetTables::CheckRow(int row) const {
    if (row < 0 || row >= RowCount()) {
        throw std::out_of_range("target row " + std::to_string(row) + " outside " +
                                std::to_string(RowCount()) + " rows");
    }
}

const std::string& TargetTables::Cell(ElementGrid grid, int column, int row) const {
    return Grid(grid).Cell(column, row);
}

void TargetTables::SetCell(ElementGrid grid, int column, int row, std::string text) {
    grids_[static_cast<std::size_t>(grid)].SetCell(column, row, std::move(text));
}

void TargetTables::SetElementCells(int column, int row, const std::string& text) {
    for (ElementGrid grid : kElementGrids) SetCell(grid, column, row, text);
}

ElementCell TargetTables::Composition(int column, int row) const {
    return ParseElementCell(Cell(ElementGrid::Composition, column, row));
}

bool TargetTables::LayerHasElement(int row) const {
    for (int column = 1; column <= LastElementColumn(); ++column) {
        if (!IsEmptyCell(Cell(ElementGrid::Composition, column, row))) return true;
    }
    return false;
}

bool TargetTables::ColumnHasElement(int column) const {
    for (int row = 0; row < LayerCount(); ++row) {
        if (!IsEmptyCell(Cell(ElementGrid::Composition, column, row))) return true;
    }
    return false;
}

const LayerThickness& TargetTables::Thickness(int row) const {
    CheckRow(row);
    return thickness_[Index(row)];
}

LayerThickness& TargetTables::Thickness(int row) {
    CheckRow(row);
    return thickness_[Index(row)];
}

const std::string& TargetTables::Diffusion(int row) const {
    CheckRow(row);
    return diffusion_[Index(row)];
}

void TargetTables::SetDiffusion(int row, std::string text) {
    CheckRow(row);
    diffusion_[Index(row)] = std::move(text);
}

const LayerSlabs& TargetTables::Slabs(int row) const {
    CheckRow(row);
    return slabs_[Index(row)];
}

LayerSlabs& TargetTables::Slabs(int row) {
    CheckRow(row);
    return slabs_[Index(row)];
}

const std::vector<ElementListRow>& TargetTables::List(ElementList list) const {
    return lists_[static_cast<std::size_t>(list)];
}

std::vector<ElementListRow>& TargetTables::List(ElementList list) {
    return lists_[static_cast<std::size_t>(list)];
}

void TargetTables::ClearLayers() {
    for (TextGrid& grid : grids_) {
        grid.Clear();
        grid.Resize(kEmptyTargetColumns, kEmptyTargetRows);
    }
    thickness_.assign(Index(kEmptyTargetRows), LayerThickness{});
    diffusion_.assign(Index(kEmptyTargetRows), std::string{});
    slabs_.assign(Index(kEmptyTargetRows), LayerSlabs{});
}

void TargetTables::SetShape(int columns, int rows) {
    columns = std::clamp(columns, kEmptyTargetColumns, kMaxTargetColumns);
    rows = std::clamp(rows, kEmptyTargetRows, kMaxTargetRows);
    for (TextGrid& grid : grids_) grid.Resize(columns, rows);
    thickness_.resize(Index(rows));
    diffusion_.resize(Index(rows));
    slabs_.resize(Index(rows));
    for (int row = 0; row < rows - 1; ++row) diffusion_[Index(row)] = kNewLayerDiffusion;
}

void TargetTables::InsertLayer(int row) {
    if (row < 0 || row > RowCount()) {
        throw std::out_of_range("layer insertion at row " + std::to_string(row) + " outside " +
                                std::to_string(RowCount()) + " rows");
    }
    const int row_count = RowCount();
    if (row == row_count) {
        // The placeholder keeps what it holds and becomes the last layer.
        diffusion_.back() = kNewLayerDiffusion;
        for (TextGrid& grid : grids_) grid.InsertRow(row_count);
        thickness_.push_back(LayerThickness{});
        diffusion_.emplace_back();
        slabs_.push_back(LayerSlabs{});
    } else {
        for (TextGrid& grid : grids_) grid.InsertRow(row);
        thickness_.insert(thickness_.begin() + row, NewLayerThickness());
        diffusion_.insert(diffusion_.begin() + row, std::string(kNewLayerDiffusion));
        slabs_.insert(slabs_.begin() + row, NewLayerSlabs());
    }
    NumberLayers();
    ResetPlaceholderRow();
}

void TargetTables::DeleteLayer(int row) {
    if (!IsLayerRow(row)) {
        throw std::out_of_range("layer deletion at row " + std::to_string(row) + ", but only " +
                                std::to_string(LayerCount()) + " layers");
    }
    for (TextGrid& grid : grids_) grid.EraseRow(row);
    thickness_.erase(thickness_.begin() + row);
    diffusion_.erase(diffusion_.begin() + row);
    slabs_.erase(slabs_.begin() + row);
    NumberLayers();
    ResetPlaceholderRow();
}

void TargetTables::AddColumn() {
    for (TextGrid& grid : grids_) grid.Resize(ColumnCount() + 1, RowCount());
}

void TargetTables::RemoveLastColumn() {
    if (ColumnCount() <= kEmptyTargetColumns) return;
    for (TextGrid& grid : grids_) grid.EraseColumn(LastColumn());
}

void TargetTables::MoveElementCell(int from_column, int to_column, int row) {
    for (TextGrid& grid : grids_) grid.SetCell(to_column, row, grid.Cell(from_column, row));
}

void TargetTables::EmptyElementCell(int column, int row) {
    for (TextGrid& grid : grids_) grid.SetCell(column, row, std::string{});
}

void TargetTables::ShiftColumnsLeft(int column) {
    if (!IsElementColumn(column)) return;
    for (int row = 0; row < RowCount(); ++row) ShiftRowCellsLeft(column, row);
}

void TargetTables::ShiftRowCellsLeft(int column, int row) {
    if (!IsElementColumn(column)) return;
    CheckRow(row);
    for (int to = column; to < LastElementColumn(); ++to) MoveElementCell(to + 1, to, row);
    EmptyElementCell(LastElementColumn(), row);
}

void TargetTables::NumberLayers() {
    for (TextGrid& grid : grids_) {
        for (int row = 0; row < grid.RowCount(); ++row) {
            grid.SetCell(0, row, FormatInteger(row + 1));
        }
    }
}

void TargetTables::ResetPlaceholderRow() {
    const int row = PlaceholderRow();
    for (int column = 1; column < ColumnCount(); ++column) EmptyElementCell(column, row);
    thickness_[Index(row)] = NewLayerThickness();
    diffusion_[Index(row)].clear();
    slabs_[Index(row)] = NewLayerSlabs();
}

}  // namespace korvane
