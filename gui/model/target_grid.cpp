#include "gui/model/target_grid.h"

#include <stdexcept>

namespace korvane {
namespace {

std::size_t Index(int value) {
    return static_cast<std::size_t>(value);
}

}  // namespace

TextGrid::TextGrid(int columns, int rows) {
    Resize(columns, rows);
}

void TextGrid::CheckCell(int column, int row) const {
    if (column < 0 || column >= columns_ || row < 0 || row >= RowCount()) {
        throw std::out_of_range("grid cell (" + std::to_string(column) + "," + std::to_string(row) +
                                ") outside " + std::to_string(columns_) + " columns and " +
                                std::to_string(RowCount()) + " rows");
    }
}

const std::string& TextGrid::Cell(int column, int row) const {
    CheckCell(column, row);
    return rows_[Index(row)][Index(column)];
}

void TextGrid::SetCell(int column, int row, std::string text) {
    CheckCell(column, row);
    rows_[Index(row)][Index(column)] = std::move(text);
}

void TextGrid::Resize(int columns, int rows) {
    if (columns < 0 || rows < 0) throw std::invalid_argument("negative grid shape");
    columns_ = columns;
    rows_.resize(Index(rows));
    for (std::vector<std::string>& row : rows_) row.resize(Index(columns));
}

void TextGrid::InsertRow(int row) {
    if (row < 0 || row > RowCount()) throw std::out_of_range("grid row insertion outside grid");
    rows_.insert(rows_.begin() + row, std::vector<std::string>(Index(columns_)));
}

void TextGrid::EraseRow(int row) {
    if (row < 0 || row >= RowCount()) throw std::out_of_range("grid row removal outside grid");
    rows_.erase(rows_.begin() + row);
}

void TextGrid::EraseColumn(int column) {
    if (column < 0 || column >= columns_) {
        throw std::out_of_range("grid column removal outside grid");
    }
    for (std::vector<std::string>& row : rows_) row.erase(row.begin() + column);
    --columns_;
}

void TextGrid::Clear() {
    for (std::vector<std::string>& row : rows_) {
        for (std::string& cell : row) cell.clear();
    }
}

}  // namespace korvane
