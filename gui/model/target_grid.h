#pragma once

#include <string>
#include <vector>

// A rectangular table of texts, addressed as (column, row) like the grids
// that show it. New cells are empty; cells cut off by a smaller shape are
// dropped.
namespace korvane {

class TextGrid {
public:
    TextGrid() = default;
    TextGrid(int columns, int rows);

    int ColumnCount() const { return columns_; }
    int RowCount() const { return static_cast<int>(rows_.size()); }

    // Throw std::out_of_range outside the grid.
    const std::string& Cell(int column, int row) const;
    void SetCell(int column, int row, std::string text);

    void Resize(int columns, int rows);
    void InsertRow(int row);
    void EraseRow(int row);
    void EraseColumn(int column);
    void Clear();

    friend bool operator==(const TextGrid&, const TextGrid&) = default;

private:
    void CheckCell(int column, int row) const;

    int columns_ = 0;
    std::vector<std::vector<std::string>> rows_;
};

}  // namespace korvane
