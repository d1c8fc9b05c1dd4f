#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "gui/model/target_cells.h"
#include "gui/model/target_grid.h"

// The layered target as the target window shows it: parallel tables of
// texts, one row per layer plus a last placeholder row for a new layer.
//
// - Three element tables of the same shape (composition, close-encounter
//   probability, asymmetry factor): column 0 holds the layer number, columns
//   1 to ColumnCount() - 2 hold element cells, and the last column is always
//   empty. A cell at the same position in the three tables names the same
//   element.
// - Thickness (Å), density (g/cm3) and density flag of each layer; its
//   diffusion value (1E15 atoms/cm2); its slab division (slab thickness in
//   1E15 atoms/cm2, slab count, total in 1E15 atoms/cm2).
// - Seven per-element lists (one row per element name of the target: the
//   isotope mass and the correction and charge-exchange values).
//
// All six per-layer tables always have the same number of rows; the
// operations below keep them in step.
namespace korvane {

// What the depth values are given in: thickness in Å (the slab division is
// derived) or slab thickness and count in 1E15 atoms/cm2 (the thickness in Å
// is derived).
enum class DepthUnit { Angstrom, Atoms };

enum class ElementGrid : std::size_t { Composition = 0, Pcl = 1, Asymmetry = 2 };
inline constexpr std::size_t kElementGridCount = 3;
inline constexpr std::array<ElementGrid, kElementGridCount> kElementGrids{
    ElementGrid::Composition, ElementGrid::Pcl, ElementGrid::Asymmetry};

// Density flag of a layer: the density is a rough estimate from the mean
// atomic mass, was typed by the user, came from the user density list, or
// from the density table shipped with the program.
inline constexpr std::string_view kRoughDensityFlag = "0";
inline constexpr std::string_view kFixedDensityFlag = "1";
inline constexpr std::string_view kUserListDensityFlag = "U";
inline constexpr std::string_view kTableDensityFlag = "T";

struct LayerThickness {
    std::string thickness_A;
    std::string density_g_cm3;
    std::string density_flag;
    friend bool operator==(const LayerThickness&, const LayerThickness&) = default;
};

struct LayerSlabs {
    std::string slab_thickness;  // 1E15 atoms/cm2
    std::string slab_count;
    std::string total;  // 1E15 atoms/cm2
    friend bool operator==(const LayerSlabs&, const LayerSlabs&) = default;
};

// The values a new layer (and the placeholder row) starts with.
LayerThickness NewLayerThickness();
LayerSlabs NewLayerSlabs();
inline constexpr std::string_view kNewLayerDiffusion = "0.0";

// The per-element lists, in the order of their settings entries.
enum class ElementList : std::size_t {
    StopCorre = 0,    // stopping-power correction factor
    StrgCorre = 1,    // straggling correction factor
    ChExcEquili = 2,  // equilibrium charge fraction
    ChExcIni = 3,     // initial charge fraction
    ChExcCap = 4,     // electron capture cross section, 1E-15 cm2
    ChExcReg = 5,     // charge exchange region, 1E15 atoms/cm2
    MassList = 6,     // isotope mass in u, or "*" for the natural mix
};
inline constexpr std::size_t kElementListCount = 7;

struct ElementListRow {
    std::string name;
    std::string value;
    friend bool operator==(const ElementListRow&, const ElementListRow&) = default;
};

class TargetTables {
public:
    // The empty target: no layer, one empty element column.
    TargetTables();

    int ColumnCount() const { return grids_[0].ColumnCount(); }
    int RowCount() const { return grids_[0].RowCount(); }
    int LayerCount() const { return RowCount() - 1; }
    int PlaceholderRow() const { return RowCount() - 1; }
    int LastColumn() const { return ColumnCount() - 1; }
    int LastElementColumn() const { return ColumnCount() - 2; }
    bool IsElementColumn(int column) const { return column >= 1 && column <= LastElementColumn(); }
    bool IsLayerRow(int row) const { return row >= 0 && row < LayerCount(); }

    const TextGrid& Grid(ElementGrid grid) const { return grids_[static_cast<std::size_t>(grid)]; }
    const std::string& Cell(ElementGrid grid, int column, int row) const;
    void SetCell(ElementGrid grid, int column, int row, std::string text);
    // The same text in the three element tables.
    void SetElementCells(int column, int row, const std::string& text);
    ElementCell Composition(int column, int row) const;

    bool LayerHasElement(int row) const;
    bool ColumnHasElement(int column) const;

    // Throw std::out_of_range for a row outside the tables.
    const LayerThickness& Thickness(int row) const;
    LayerThickness& Thickness(int row);
    const std::string& Diffusion(int row) const;
    void SetDiffusion(int row, std::string text);
    const LayerSlabs& Slabs(int row) const;
    LayerSlabs& Slabs(int row);

    const std::vector<ElementListRow>& List(ElementList list) const;
    std::vector<ElementListRow>& List(ElementList list);

    DepthUnit Unit() const { return depth_unit_; }
    void SetUnit(DepthUnit unit) { depth_unit_ = unit; }

    // Every per-layer cell emptied, two columns and one row; the per-element
    // lists and the depth unit are kept.
    void ClearLayers();
    // The shape named by a settings file: the element tables get that many
    // columns and rows, the other tables that many rows; the diffusion cells
    // of the layer rows become "0.0". The shape is held to at least the empty
    // target and at most kMaxTargetColumns and kMaxTargetRows.
    void SetShape(int columns, int rows);

    // A new empty layer at `row` (0 to RowCount()): the layers from there move
    // down. At RowCount(), the placeholder becomes a layer as it stands and a
    // new placeholder follows it. Throws std::out_of_range otherwise.
    void InsertLayer(int row);
    // Removes layer `row`; the layers below move up and the placeholder row
    // starts afresh. Throws std::out_of_range unless `row` is a layer.
    void DeleteLayer(int row);

    void AddColumn();
    // Removes the last column when an element column is left before it.
    void RemoveLastColumn();
    // Every element column right of `column` moves one place to the left; the
    // last element column is emptied.
    void ShiftColumnsLeft(int column);
    // The element cells right of `column` in `row` move one place to the
    // left; the row's last element cell is emptied.
    void ShiftRowCellsLeft(int column, int row);

    // Layer numbers (row + 1) in column 0 of the element tables.
    void NumberLayers();
    // The placeholder row gets the values of a new layer and an empty
    // diffusion cell and no element.
    void ResetPlaceholderRow();

    friend bool operator==(const TargetTables&, const TargetTables&) = default;

private:
    void CheckRow(int row) const;
    void MoveElementCell(int from_column, int to_column, int row);
    void EmptyElementCell(int column, int row);

    std::array<TextGrid, kElementGridCount> grids_;
    std::vector<LayerThickness> thickness_;
    std::vector<std::string> diffusion_;
    std::vector<LayerSlabs> slabs_;
    std::array<std::vector<ElementListRow>, kElementListCount> lists_;
    DepthUnit depth_unit_ = DepthUnit::Angstrom;
};

// Bounds on a target read from a file: the engine takes at most 2500 slabs,
// so at most 2500 layers (plus the placeholder row); element columns beyond
// a few dozen have no use (the engine takes ten elements).
inline constexpr int kMaxTargetRows = 2501;
inline constexpr int kMaxTargetColumns = 64;

}  // namespace korvane
