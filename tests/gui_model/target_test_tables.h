#pragma once

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "gui/model/main_parameters.h"
#include "gui/model/target_tables.h"

namespace korvane {

// Readable values in test failures.
inline std::ostream& operator<<(std::ostream& out, const LayerThickness& layer) {
    return out << "{" << layer.thickness_A << ", " << layer.density_g_cm3 << ", "
               << layer.density_flag << "}";
}
inline std::ostream& operator<<(std::ostream& out, const LayerSlabs& slabs) {
    return out << "{" << slabs.slab_thickness << ", " << slabs.slab_count << ", " << slabs.total
               << "}";
}
inline std::ostream& operator<<(std::ostream& out, const ElementListRow& row) {
    return out << "{" << row.name << ", " << row.value << "}";
}

}  // namespace korvane

// Small targets for the target model's tests, built directly in the tables.
namespace korvane::testing {

struct TestLayer {
    std::vector<std::string> cells;  // element cells, the same in all three grids
    std::string thickness_A = "10.0";
    std::string density_g_cm3 = "5.0";
    std::string density_flag = "0";
};

inline TargetTables MakeTarget(const std::vector<TestLayer>& layers,
                               DepthUnit unit = DepthUnit::Angstrom) {
    std::size_t widest = 0;
    for (const TestLayer& layer : layers) widest = std::max(widest, layer.cells.size());
    TargetTables tables;
    tables.SetUnit(unit);
    tables.SetShape(static_cast<int>(widest) + 2, static_cast<int>(layers.size()) + 1);
    for (int row = 0; row < static_cast<int>(layers.size()); ++row) {
        const TestLayer& layer = layers[static_cast<std::size_t>(row)];
        for (int i = 0; i < static_cast<int>(layer.cells.size()); ++i) {
            tables.SetElementCells(i + 1, row, layer.cells[static_cast<std::size_t>(i)]);
        }
        tables.Thickness(row) = {layer.thickness_A, layer.density_g_cm3, layer.density_flag};
        tables.Slabs(row) = NewLayerSlabs();
    }
    tables.NumberLayers();
    tables.ResetPlaceholderRow();
    return tables;
}

// The main window's beam: protons of 100 keV, normal incidence, exit at
// 54.74 degrees from the normal.
inline MainParameters ProtonBeam100keV() {
    MainParameters parameters = InitialMainParameters();
    parameters.Text(MainEdit::Z1Number) = "1";
    parameters.Text(MainEdit::Energy) = "100";
    parameters.Text(MainEdit::Theta1) = "0";
    parameters.Text(MainEdit::Theta2) = "54.74";
    return parameters;
}

// The element cells of one row of a grid, columns 1 to the last.
inline std::vector<std::string> RowCells(const TargetTables& tables, ElementGrid grid, int row) {
    std::vector<std::string> cells;
    for (int column = 1; column < tables.ColumnCount(); ++column) {
        cells.push_back(tables.Cell(grid, column, row));
    }
    return cells;
}

}  // namespace korvane::testing
