#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gui/model/density_list.h"
#include "gui/model/main_parameters.h"
#include "gui/model/main_window_model.h"
#include "gui/model/settings_document.h"
#include "gui/model/settings_sections.h"
#include "gui/model/slab_run_plan.h"
#include "gui/model/target_tables.h"

// The target window without its widgets: the layered target and every
// operation its grids, buttons and menus perform on it. The window shows
// Tables() and calls these operations from its event handlers.
namespace korvane {

// Shown when a committed element cell is refused.
inline constexpr std::string_view kInvalidInputMessage = "The input value is not valid!";

enum class MouseButton { Left, Right, Other };

// The periodic table shown modally: the symbol picked (as the table gives
// it, one-letter symbols padded with a blank), or nothing when cancelled.
using ElementPicker = std::function<std::optional<std::string>()>;

// What a mouse click on the composition, PCL or asymmetry grid did.
enum class CellClickOutcome {
    Nothing,        // no change
    LayerInserted,  // an empty layer was inserted (another mouse button)
    LayerCopied,    // a copy of the layer below was inserted (right button)
    ElementAdded,   // a picked element went into the cell(s)
    PickCancelled,  // the periodic table was cancelled: close the editors
};

enum class CommitOutcome { Accepted, Refused };

enum class ThicknessColumn { Thickness = 0, Density = 1, DensityFlag = 2 };
enum class SlabColumn { SlabThickness = 0, SlabCount = 1, Total = 2 };

class TargetModel {
public:
    // The ion and geometry come from the main window's parameters; the
    // densities the user knows from the density list. Both must outlive the
    // model.
    TargetModel(const MainParameters& main_parameters, const DensityList& density_list);

    TargetModel(const TargetModel&) = delete;
    TargetModel& operator=(const TargetModel&) = delete;

    const TargetTables& Tables() const { return tables_; }

    // Called after every change the user makes to the target (connect it to
    // the main window's MarkModified).
    void SetModifiedListener(std::function<void()> listener) { modified_ = std::move(listener); }
    // Called whenever the tables changed, also by a recomputation (the
    // window redraws its grids).
    void SetChangeListener(std::function<void()> listener) { changed_ = std::move(listener); }

    // The grids' click and Enter handlers only report a change.
    void MarkModified() const;

    // --- settings file ---------------------------------------------------
    // Writes the depth unit and the target into every settings file, and
    // reads the target from every file that is loaded.
    void RegisterSettings(SettingsSections& sections);
    // Replaces the target by the document's (an empty target when it has
    // none); the per-element lists keep rows the document does not give.
    void ApplySettings(const SettingsDocument& document);
    // ReadTargetData: the same from a file; an empty target when it does not
    // exist. Returns whether the file was read.
    bool ReadTargetData(const std::filesystem::path& path);

    // --- layers and elements ---------------------------------------------
    void InsertLayer(int row);
    void DeleteLayer(int row);
    std::vector<std::string> CollectElements() const;
    // The four list rebuilds.
    void RebuildElementLists();
    // The start of a run: the element list, with the per-element lists
    // rebuilt to follow it exactly.
    std::vector<std::string> CollectElementsForRun();

    // --- slabs -----------------------------------------------------------
    bool CalcLayerSlabs(int row);
    // Every layer again; the main window calls it when the energy, an angle
    // or the ion changed (connect it to SetBeamChangeListener).
    void CalcAllSlabs();
    std::optional<std::string> CompositionHint(int column, int row) const;
    // The slab division for the engine input, within the 2500-slab budget.
    // Throws NumberFormatError when the main window's Z1, energy or angles
    // are not numbers and ValueError when a layer's value is not.
    RunSlabPlan PlanRunSlabs() const;
    // Automatic slabs: every layer cut by the detector resolution
    // (SlabChoice). On for a new target; a settings file without the
    // "AutoSlabs" line turns it off, so that its slabs stay as they were.
    bool AutomaticSlabs() const { return automatic_slabs_; }
    void SetAutomaticSlabs(bool automatic);
    // The choice as the run uses it, with the limit from the main window.
    SlabChoice RunSlabChoice() const;

    // --- composition, PCL and asymmetry grids ------------------------------
    // A mouse click on cell (column, row). On a layer number (column 0 of a
    // layer) a layer is inserted there: the left button then asks for its
    // element (cancel removes it again), the right button makes it a copy of
    // the layer below (its elements; its density and flag in Angstrom mode,
    // its slab thickness and count in atoms mode), another button leaves it
    // empty. On an empty element cell the element is asked for; it goes into
    // the three grids, a column or a new placeholder row follows when the
    // cell was in the last column or the placeholder row.
    CellClickOutcome ClickElementGrid(int column, int row, MouseButton button,
                                      const ElementPicker& pick_element);

    // Editing a cell begins: its text is kept as the text to return to.
    void BeginCellEdit(ElementGrid grid, int column, int row);
    // The editor's text changed: the cell takes it as typed. Returns the
    // cell's text (what the editor should show).
    std::string CellTextChanged(ElementGrid grid, int column, int row, std::string_view text);
    // The edit is committed: an invalid text (a name alone, an amount that
    // is not a number, no element symbol, an element the layer holds in
    // another column, another element in a PCL or Asym. cell) is refused and
    // the cell returns to its text from before the edit (show
    // kInvalidInputMessage with CommitRefusal); a valid one recomputes the
    // layer. Another element in a Composition cell ("Pt 1" over "Au 1.")
    // renames the PCL and Asym. cells of the place, keeping their values,
    // and rebuilds the per-element lists.
    CommitOutcome CommitCellEdit(ElementGrid grid, int column, int row, std::string_view text);
    // Why the last commit was refused (CellTextProblem, or an element the
    // layer holds already); nothing after an accepted one.
    const std::optional<std::string>& CommitRefusal() const { return refusal_; }

    // Undo and redo: the tables as they were; marks the change.
    void RestoreTables(const TargetTables& tables);

    // The Delete key on cell (column, row), no editor open: the element is
    // removed from the composition; a layer left without element, an
    // element column left empty and the gaps they leave are removed.
    void DeleteKey(int column, int row);

    // --- thickness, diffusion and slab grids ------------------------------
    // A typed value. Typing a density fixes it (flag "1"), so that it is
    // not replaced by an estimate.
    void SetThicknessText(ThicknessColumn column, int row, std::string text);
    // A key released in the thickness grid: when the cell holds a non-zero
    // number, the layer is recomputed.
    void ThicknessKeyReleased(ThicknessColumn column, int row);
    // Enter in the thickness grid: the layer is recomputed when thickness and
    // density are numbers; in the density column of a layer the density is
    // then fixed and true is returned (the cursor moves to the next row).
    bool ThicknessEnter(ThicknessColumn column, int row);
    // A click on the density flag: "1" -> "0", "0" -> "1", "U" -> "1"; then
    // the layer is recomputed.
    void CycleDensityFlag(int row);

    void SetDiffusionText(int row, std::string text);
    void SetSlabText(SlabColumn column, int row, std::string text);
    // A key released (or Enter) in the slab grid: the total follows slab
    // thickness times count when they are numbers.
    void SlabKeyReleased(int row);

    // --- per-element lists ---------------------------------------------------
    void SetListValue(ElementList list, int row, std::string text);

    // --- depth unit ------------------------------------------------------------
    void SetDepthUnit(DepthUnit unit);

private:
    std::optional<SlabBeam> EditTimeBeam() const;
    void ChangedByUser();
    std::optional<std::string> CommitProblem(ElementGrid grid, int column, int row,
                                             const std::string& cell) const;
    void Changed() const;
    void RecomputeLayer(int row);
    void CopyLayerBelow(int row);
    CellClickOutcome ClickLayerNumber(int row, MouseButton button,
                                      const ElementPicker& pick_element);
    CellClickOutcome ClickEmptyCell(int column, int row, const ElementPicker& pick_element);

    const MainParameters& main_parameters_;
    const DensityList& density_list_;
    TargetTables tables_;
    std::string edit_start_text_;
    std::optional<std::string> refusal_;
    std::function<void()> modified_;
    std::function<void()> changed_;
    bool automatic_slabs_ = true;
};

// Wires the target into the program: its changes mark the main window's
// unsaved-changes state, the main window's beam changes recompute its slabs,
// and the density list's changes mark the state too.
void ConnectTargetToMainWindow(MainWindowModel& main_window, TargetModel& target,
                               DensityList& density_list);

}  // namespace korvane
