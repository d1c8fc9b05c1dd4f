#include "gui/model/target_model.h"

#include "gui/model/settings_file.h"
#include "gui/model/slab_computation.h"
#include "gui/model/slab_resolution.h"
#include "gui/model/slab_settings.h"
#include "gui/model/target_cells.h"
#include "gui/model/target_element_lists.h"
#include "gui/model/target_number_text.h"
#include "gui/model/target_settings.h"

namespace korvane {

TargetModel::TargetModel(const MainParameters& main_parameters, const DensityList& density_list)
    : main_parameters_(main_parameters), density_list_(density_list) {}

void TargetModel::MarkModified() const {
    if (modified_) modified_();
}

void TargetModel::Changed() const {
    if (changed_) changed_();
}

void TargetModel::ChangedByUser() {
    Changed();
    MarkModified();
}

std::optional<SlabBeam> TargetModel::EditTimeBeam() const {
    return EditTimeSlabBeam(main_parameters_);
}

void TargetModel::RecomputeLayer(int row) {
    korvane::CalcLayerSlabs(tables_, row, EditTimeBeam(), density_list_);
    if (automatic_slabs_)
        ShowAutomaticSlabs(tables_, EditTimeBeam(), SlabEnergyLimit_keV(main_parameters_));
    korvane::RebuildElementLists(tables_);
}

// --- settings file ----------------------------------------------------------

void TargetModel::RegisterSettings(SettingsSections& sections) {
    sections.AddWriter(SettingsSlot::DepthScale,
                       [this](SettingsTextWriter& writer) { WriteDepthScale(tables_, writer); });
    sections.AddWriter(SettingsSlot::DepthScale, [this](SettingsTextWriter& writer) {
        WriteAutoSlabs(automatic_slabs_, writer);
    });
    sections.AddWriter(SettingsSlot::TargetStructure, [this](SettingsTextWriter& writer) {
        WriteTargetStructure(tables_, writer);
    });
    sections.AddReader([this](const SettingsDocument& document) { ApplySettings(document); });
}

void TargetModel::ApplySettings(const SettingsDocument& document) {
    ApplyTargetSettings(document, tables_);
    automatic_slabs_ = ReadAutoSlabs(document);
    Changed();
}

bool TargetModel::ReadTargetData(const std::filesystem::path& path) {
    const std::optional<SettingsDocument> document = ReadSettingsFile(path);
    ApplySettings(document ? *document : SettingsDocument{});
    return document.has_value();
}

// --- layers and elements ------------------------------------------------------

void TargetModel::InsertLayer(int row) {
    tables_.InsertLayer(row);
    ChangedByUser();
}

void TargetModel::DeleteLayer(int row) {
    tables_.DeleteLayer(row);
    ChangedByUser();
}

std::vector<std::string> TargetModel::CollectElements() const {
    return korvane::CollectElements(tables_);
}

void TargetModel::RebuildElementLists() {
    korvane::RebuildElementLists(tables_);
    Changed();
}

std::vector<std::string> TargetModel::CollectElementsForRun() {
    RebuildElementLists();
    return CollectElements();
}

// --- slabs --------------------------------------------------------------------

bool TargetModel::CalcLayerSlabs(int row) {
    const bool computed = korvane::CalcLayerSlabs(tables_, row, EditTimeBeam(), density_list_);
    if (computed && automatic_slabs_) {
        ShowAutomaticSlabs(tables_, EditTimeBeam(), SlabEnergyLimit_keV(main_parameters_));
    }
    if (computed) Changed();
    return computed;
}

void TargetModel::CalcAllSlabs() {
    korvane::CalcAllSlabs(tables_, EditTimeBeam(), density_list_);
    if (automatic_slabs_) {
        ShowAutomaticSlabs(tables_, EditTimeBeam(), SlabEnergyLimit_keV(main_parameters_));
    }
    Changed();
}

std::optional<std::string> TargetModel::CompositionHint(int column, int row) const {
    if (!tables_.IsElementColumn(column) || !tables_.IsLayerRow(row)) return std::nullopt;
    return korvane::CompositionHint(tables_, column, row);
}

RunSlabPlan TargetModel::PlanRunSlabs() const {
    return korvane::PlanRunSlabs(tables_, RunSlabBeam(main_parameters_), RunSlabChoice());
}

SlabChoice TargetModel::RunSlabChoice() const {
    return SlabChoice{automatic_slabs_, SlabEnergyLimit_keV(main_parameters_)};
}

void TargetModel::SetAutomaticSlabs(bool automatic) {
    if (automatic == automatic_slabs_) return;
    automatic_slabs_ = automatic;
    // Back to the computed division, or on to the automatic one.
    korvane::CalcAllSlabs(tables_, EditTimeBeam(), density_list_);
    if (automatic_slabs_) {
        ShowAutomaticSlabs(tables_, EditTimeBeam(), SlabEnergyLimit_keV(main_parameters_));
    }
    ChangedByUser();
}

// --- composition, PCL and asymmetry grids ---------------------------------------

void TargetModel::CopyLayerBelow(int row) {
    const int below = row + 1;
    for (int column = 1; column <= tables_.LastElementColumn(); ++column) {
        for (ElementGrid grid : kElementGrids) {
            tables_.SetCell(grid, column, row, tables_.Cell(grid, column, below));
        }
    }
    if (tables_.Unit() == DepthUnit::Angstrom) {
        // The copy keeps the new layer's thickness.
        tables_.Thickness(row).density_g_cm3 = tables_.Thickness(below).density_g_cm3;
        tables_.Thickness(row).density_flag = tables_.Thickness(below).density_flag;
    } else {
        LayerSlabs& slabs = tables_.Slabs(row);
        slabs.slab_thickness = tables_.Slabs(below).slab_thickness;
        slabs.slab_count = tables_.Slabs(below).slab_count;
        UpdateSlabTotal(slabs);
    }
}

CellClickOutcome TargetModel::ClickLayerNumber(int row, MouseButton button,
                                               const ElementPicker& pick_element) {
    tables_.InsertLayer(row);
    ChangedByUser();
    switch (button) {
        case MouseButton::Left: {
            const std::optional<std::string> symbol = pick_element();
            if (!symbol) {
                tables_.DeleteLayer(row);
                Changed();
                return CellClickOutcome::PickCancelled;
            }
            // The picked element goes into the first element column, which
            // must not be the always-empty last column.
            if (tables_.LastElementColumn() < 1) tables_.AddColumn();
            tables_.SetElementCells(1, row, PickedElementCellText(*symbol));
            RecomputeLayer(row);
            ChangedByUser();
            return CellClickOutcome::ElementAdded;
        }
        case MouseButton::Right:
            CopyLayerBelow(row);
            RecomputeLayer(row);
            ChangedByUser();
            return CellClickOutcome::LayerCopied;
        case MouseButton::Other:
            break;
    }
    return CellClickOutcome::LayerInserted;
}

CellClickOutcome TargetModel::ClickEmptyCell(int column, int row,
                                             const ElementPicker& pick_element) {
    const std::optional<std::string> symbol = pick_element();
    if (!symbol) return CellClickOutcome::PickCancelled;
    tables_.SetElementCells(column, row, PickedElementCellText(*symbol));
    if (column == tables_.LastColumn()) tables_.AddColumn();
    if (row == tables_.PlaceholderRow()) tables_.InsertLayer(row + 1);
    RecomputeLayer(row);
    ChangedByUser();
    return CellClickOutcome::ElementAdded;
}

CellClickOutcome TargetModel::ClickElementGrid(int column, int row, MouseButton button,
                                               const ElementPicker& pick_element) {
    if (row < 0 || row >= tables_.RowCount() || column < 0 || column >= tables_.ColumnCount()) {
        return CellClickOutcome::Nothing;
    }
    if (column == 0) {
        if (!tables_.IsLayerRow(row)) return CellClickOutcome::Nothing;
        return ClickLayerNumber(row, button, pick_element);
    }
    if (!IsEmptyCell(tables_.Cell(ElementGrid::Composition, column, row))) {
        return CellClickOutcome::Nothing;
    }
    return ClickEmptyCell(column, row, pick_element);
}

void TargetModel::RestoreTables(const TargetTables& tables) {
    if (tables == tables_) return;
    tables_ = tables;
    ChangedByUser();
}

void TargetModel::BeginCellEdit(ElementGrid grid, int column, int row) {
    edit_start_text_ = tables_.Cell(grid, column, row);
    MarkModified();
}

std::string TargetModel::CellTextChanged(ElementGrid grid, int column, int row,
                                         std::string_view text) {
    std::string cell(text);
    tables_.SetCell(grid, column, row, cell);
    ChangedByUser();
    return cell;
}

std::optional<std::string> TargetModel::CommitProblem(ElementGrid grid, int column, int row,
                                                      const std::string& cell) const {
    if (std::optional<std::string> problem =
            CellTextProblem(edit_start_text_, cell, grid == ElementGrid::Composition)) {
        return problem;
    }
    const std::string name = ParseElementCell(cell).name;
    if (grid != ElementGrid::Composition || name == ParseElementCell(edit_start_text_).name) {
        return std::nullopt;
    }
    // One element name once in a layer: the engine input takes one amount
    // per element and layer.
    for (int other = 1; other <= tables_.LastElementColumn(); ++other) {
        if (other != column &&
            ParseElementCell(tables_.Cell(ElementGrid::Composition, other, row)).name == name) {
            return name + " is in layer " + std::to_string(row + 1) + " already (column " +
                   std::to_string(other) + ").";
        }
    }
    return std::nullopt;
}

CommitOutcome TargetModel::CommitCellEdit(ElementGrid grid, int column, int row,
                                          std::string_view text) {
    const std::string cell = CellTextChanged(grid, column, row, text);
    refusal_ = CommitProblem(grid, column, row, cell);
    if (refusal_) {
        tables_.SetCell(grid, column, row, edit_start_text_);
        Changed();
        return CommitOutcome::Refused;
    }
    const std::string old_name = ParseElementCell(edit_start_text_).name;
    const std::string new_name = ParseElementCell(cell).name;
    if (grid == ElementGrid::Composition && new_name != old_name &&
        ChangesSymbol(edit_start_text_, cell)) {
        // Another element: the PCL and Asym. cells of the place follow with
        // their values, and the per-element lists with the element list.
        for (const ElementGrid follower : {ElementGrid::Pcl, ElementGrid::Asymmetry}) {
            const ElementCell values = ParseElementCell(tables_.Cell(follower, column, row));
            std::string renamed = new_name;
            for (const std::string& amount : values.amounts) renamed += " " + amount;
            if (!values.IsEmpty()) tables_.SetCell(follower, column, row, renamed);
        }
        korvane::RebuildElementLists(tables_);
    }
    RecomputeLayer(row);
    Changed();
    return CommitOutcome::Accepted;
}

void TargetModel::DeleteKey(int column, int row) {
    if (!tables_.IsElementColumn(column) || !tables_.IsLayerRow(row) ||
        IsEmptyCell(tables_.Cell(ElementGrid::Composition, column, row))) {
        MarkModified();
        return;
    }
    tables_.SetCell(ElementGrid::Composition, column, row, std::string{});
    korvane::RebuildElementLists(tables_);
    korvane::CalcLayerSlabs(tables_, row, EditTimeBeam(), density_list_);
    if (!tables_.LayerHasElement(row)) tables_.DeleteLayer(row);
    if (!tables_.ColumnHasElement(column)) tables_.ShiftColumnsLeft(column);
    if (IsEmptyCell(tables_.Cell(ElementGrid::Composition, column, row))) {
        tables_.ShiftRowCellsLeft(column, row);
    }
    if (tables_.LastElementColumn() >= 1 &&
        !tables_.ColumnHasElement(tables_.LastElementColumn())) {
        tables_.RemoveLastColumn();
    }
    // A last layer left without element becomes the placeholder.
    const int last_layer = tables_.LayerCount() - 1;
    if (last_layer >= 0 && !tables_.LayerHasElement(last_layer)) tables_.DeleteLayer(last_layer);
    ChangedByUser();
}

// --- thickness, diffusion and slab grids ------------------------------------------

void TargetModel::SetThicknessText(ThicknessColumn column, int row, std::string text) {
    LayerThickness& layer = tables_.Thickness(row);
    std::string& cell = column == ThicknessColumn::Thickness ? layer.thickness_A
                        : column == ThicknessColumn::Density ? layer.density_g_cm3
                                                             : layer.density_flag;
    if (cell == text) return;
    cell = std::move(text);
    if (column == ThicknessColumn::Density) layer.density_flag = std::string(kFixedDensityFlag);
    ChangedByUser();
}

void TargetModel::ThicknessKeyReleased(ThicknessColumn column, int row) {
    const LayerThickness& layer = tables_.Thickness(row);
    const std::string& cell = column == ThicknessColumn::Thickness ? layer.thickness_A
                              : column == ThicknessColumn::Density ? layer.density_g_cm3
                                                                   : layer.density_flag;
    const std::optional<double> value = ReadNumber(cell);
    if (!value || *value == 0.0) return;
    korvane::CalcLayerSlabs(tables_, row, EditTimeBeam(), density_list_);
    RebuildMassList(tables_);
    Changed();
}

bool TargetModel::ThicknessEnter(ThicknessColumn column, int row) {
    const LayerThickness& layer = tables_.Thickness(row);
    if (ReadNumber(layer.thickness_A) && ReadNumber(layer.density_g_cm3)) {
        korvane::CalcLayerSlabs(tables_, row, EditTimeBeam(), density_list_);
        Changed();
    }
    if (column != ThicknessColumn::Density || row >= tables_.PlaceholderRow()) return false;
    tables_.Thickness(row).density_flag = std::string(kFixedDensityFlag);
    ChangedByUser();
    return true;
}

void TargetModel::CycleDensityFlag(int row) {
    std::string& flag = tables_.Thickness(row).density_flag;
    if (flag == kFixedDensityFlag) {
        flag = std::string(kRoughDensityFlag);
    } else if (flag == kRoughDensityFlag || flag == kUserListDensityFlag ||
               flag == kTableDensityFlag) {
        flag = std::string(kFixedDensityFlag);
    }
    korvane::CalcLayerSlabs(tables_, row, EditTimeBeam(), density_list_);
    RebuildMassList(tables_);
    ChangedByUser();
}

void TargetModel::SetDiffusionText(int row, std::string text) {
    if (tables_.Diffusion(row) == text) return;
    tables_.SetDiffusion(row, std::move(text));
    ChangedByUser();
}

void TargetModel::SetSlabText(SlabColumn column, int row, std::string text) {
    LayerSlabs& slabs = tables_.Slabs(row);
    std::string& cell = column == SlabColumn::SlabThickness ? slabs.slab_thickness
                        : column == SlabColumn::SlabCount   ? slabs.slab_count
                                                            : slabs.total;
    if (cell == text) return;
    cell = std::move(text);
    ChangedByUser();
}

void TargetModel::SlabKeyReleased(int row) {
    if (UpdateSlabTotal(tables_.Slabs(row))) Changed();
}

// --- per-element lists and depth unit ------------------------------------------------

void TargetModel::SetListValue(ElementList list, int row, std::string text) {
    std::vector<ElementListRow>& rows = tables_.List(list);
    if (row < 0 || row >= static_cast<int>(rows.size())) {
        throw std::out_of_range("per-element list row " + std::to_string(row) + " outside " +
                                std::to_string(rows.size()) + " rows");
    }
    std::string& value = rows[static_cast<std::size_t>(row)].value;
    if (value == text) return;
    value = std::move(text);
    ChangedByUser();
}

void TargetModel::SetDepthUnit(DepthUnit unit) {
    if (tables_.Unit() == unit) return;
    tables_.SetUnit(unit);
    ChangedByUser();
}

void ConnectTargetToMainWindow(MainWindowModel& main_window, TargetModel& target,
                               DensityList& density_list) {
    target.SetModifiedListener([&main_window] { main_window.MarkModified(); });
    density_list.SetModifiedListener([&main_window] { main_window.MarkModified(); });
    main_window.SetBeamChangeListener([&target] { target.CalcAllSlabs(); });
}

}  // namespace korvane
