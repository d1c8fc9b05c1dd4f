#pragma once

#include <array>

#include "gui/model/target_tables.h"

class QCheckBox;
class QGroupBox;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSplitter;
class QTabWidget;
class QWidget;

// The controls of the target window, laid out on its central widget. Each
// control carries its name as object name ("StringGridTarget", "AngBase",
// ...).
namespace korvane {

class TargetGridView;

struct TargetFormControls {
    // Left pane: the composition, PCL and asymmetry grids on their tabs.
    QSplitter* splitter = nullptr;
    QWidget* Panel4 = nullptr;
    QTabWidget* element_tabs = nullptr;
    std::array<TargetGridView*, kElementGridCount> element_grids{};

    // Middle pane: thickness, diffusion and slab grids.
    QTabWidget* layer_tabs = nullptr;
    QWidget* TabThickness = nullptr;
    QWidget* TabSimulation = nullptr;
    TargetGridView* StringGridThick = nullptr;
    TargetGridView* StringGridDiffu = nullptr;
    TargetGridView* SimThick = nullptr;

    // Right pane: the per-element lists, indexed by ElementList.
    QTabWidget* list_tabs = nullptr;
    std::array<TargetGridView*, kElementListCount> lists{};
    // On the Correction tab: each isotope's cross section ("Rutherford" or
    // its R33 table).
    QListWidget* CrossSectionList = nullptr;

    // Bottom row.
    QRadioButton* AngBase = nullptr;
    QRadioButton* AtomsBase = nullptr;
    // Slabs cut by the detector resolution (Angstrom mode).
    QCheckBox* AutoSlabs = nullptr;
    QGroupBox* Msg = nullptr;
    QRadioButton* MsgON = nullptr;
    QRadioButton* MsgOFF = nullptr;
    QPushButton* ButtonSimulation = nullptr;

    TargetGridView* ElementGridView(ElementGrid grid) const {
        return element_grids[static_cast<std::size_t>(grid)];
    }
    TargetGridView* List(ElementList list) const { return lists[static_cast<std::size_t>(list)]; }
    // The six grids that show one line per layer.
    std::array<TargetGridView*, 6> LayerGrids() const {
        return {element_grids[0], element_grids[1], element_grids[2],
                StringGridThick,  StringGridDiffu,  SimThick};
    }
};

// Creates every control of the target window on `central`, with its
// caption and hint; the grids get their tables from the window.
TargetFormControls BuildTargetFormControls(QWidget& central);

}  // namespace korvane
