#include "gui/forms/target_form_controls.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>
#include <vector>

#include "gui/forms/target_grid_view.h"

namespace korvane {
namespace {

const char* const kChargeExchangeHint =
    "for MEIS analysis. Don't change for conventional analysis.";

const char* const kCrossSectionHint =
    "Cross section of each isotope: Rutherford (the chosen model) or an R33 table "
    "(main window, Tools, Cross Sections)";
constexpr int kLeftPaneWidth_px = 330;
constexpr int kMiddlePaneWidth_px = 262;
constexpr int kRightPaneWidth_px = 450;
// About five lines of the Correction tab's cross-section list.
constexpr int kCrossSectionListHeight_px = 90;

struct GridTab {
    const char* name;
    const char* caption;
    const char* tab_hint;
    const char* grid_name;
    const char* grid_hint;
};

constexpr std::array<GridTab, kElementGridCount> kElementTabs{{
    {"TabComposition", "Composition", "", "StringGridTarget", ""},
    {"TabPCL", "PCL", "Probability of Closed Encounter", "StringGridPCL",
     "Probability of close encounter"},
    {"TabAsym", "Asym.",
     "Asymmetric Factor for MEIS analysis.  It should be 1.0 for conventional analysis.",
     "StringGridAsym", ""},
}};

struct ListTab {
    const char* name;
    const char* caption;
    std::vector<ElementList> grids;
};

const char* ListGridName(ElementList list) {
    switch (list) {
        case ElementList::StopCorre:
            return "StopCorre";
        case ElementList::StrgCorre:
            return "StrgCorre";
        case ElementList::ChExcEquili:
            return "ChExcEquili";
        case ElementList::ChExcIni:
            return "ChExcIni";
        case ElementList::ChExcCap:
            return "ChExcCap";
        case ElementList::ChExcReg:
            return "ChExcReg";
        case ElementList::MassList:
            return "MassList";
    }
    return "";
}

bool IsChargeExchangeList(ElementList list) {
    return list == ElementList::ChExcEquili || list == ElementList::ChExcIni ||
           list == ElementList::ChExcCap || list == ElementList::ChExcReg;
}

// A tab page holding grids side by side.
QWidget* TabPage(QTabWidget& tabs, const char* name, const QString& caption,
                 const std::vector<QWidget*>& grids, const QString& hint = {},
                 QBoxLayout::Direction direction = QBoxLayout::LeftToRight) {
    auto* page = new QWidget;
    page->setObjectName(name);
    auto* layout = new QBoxLayout(direction, page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    for (QWidget* grid : grids) layout->addWidget(grid);
    const int at = tabs.addTab(page, caption);
    if (!hint.isEmpty()) tabs.setTabToolTip(at, hint);
    return page;
}

QTabWidget* Tabs(const char* name, QWidget* parent) {
    auto* tabs = new QTabWidget(parent);
    tabs->setObjectName(name);
    tabs->setDocumentMode(true);
    tabs->setMinimumSize(1, 1);
    return tabs;
}

void BuildElementPane(TargetFormControls& c) {
    c.Panel4 = new QWidget(c.splitter);
    c.Panel4->setObjectName("Panel4");
    auto* layout = new QVBoxLayout(c.Panel4);
    layout->setContentsMargins(0, 0, 0, 0);
    c.element_tabs = Tabs("PageControlTarget", c.Panel4);
    for (std::size_t i = 0; i < kElementGridCount; ++i) {
        const GridTab& tab = kElementTabs[i];
        auto* grid = new TargetGridView(tab.grid_name);
        if (*tab.grid_hint) grid->setToolTip(tab.grid_hint);
        c.element_grids[i] = grid;
        TabPage(*c.element_tabs, tab.name, tab.caption, {grid}, tab.tab_hint);
    }
    layout->addWidget(c.element_tabs);
    c.splitter->addWidget(c.Panel4);
}

void BuildLayerPane(TargetFormControls& c) {
    c.layer_tabs = Tabs("PageControlThick", c.splitter);
    c.StringGridThick = new TargetGridView("StringGridThick");
    c.StringGridDiffu = new TargetGridView("StringGridDiffu");
    c.SimThick = new TargetGridView("SimThick");
    c.TabThickness = TabPage(*c.layer_tabs, "TabThickness", "Thickness", {c.StringGridThick});
    TabPage(*c.layer_tabs, "TabDiffusion", "Diffusion", {c.StringGridDiffu});
    c.TabSimulation = TabPage(*c.layer_tabs, "TabSimulation", "Simulation", {c.SimThick});
    c.splitter->addWidget(c.layer_tabs);
}

void BuildListPane(TargetFormControls& c) {
    c.list_tabs = Tabs("PageControlCorre", c.splitter);
    const std::array<ListTab, 3> tabs{{
        {"TabCorrection",
         "Correction",
         {ElementList::MassList, ElementList::StopCorre, ElementList::StrgCorre}},
        {"TabChExc1", "Charge exc. 1", {ElementList::ChExcEquili, ElementList::ChExcIni}},
        {"TabChExc2", "Charge exc. 2", {ElementList::ChExcCap, ElementList::ChExcReg}},
    }};
    for (const ListTab& tab : tabs) {
        std::vector<QWidget*> grids;
        for (const ElementList list : tab.grids) {
            auto* grid = new TargetGridView(ListGridName(list));
            if (IsChargeExchangeList(list)) grid->setToolTip(kChargeExchangeHint);
            c.lists[static_cast<std::size_t>(list)] = grid;
            grids.push_back(grid);
        }
        if (tab.grids.front() != ElementList::MassList) {
            TabPage(*c.list_tabs, tab.name, tab.caption, grids);
            continue;
        }
        // The correction grids side by side, each isotope's cross section
        // below them over the page's whole width (reactions and angles are
        // long texts).
        auto* grid_row = new QWidget;
        auto* row_layout = new QHBoxLayout(grid_row);
        row_layout->setContentsMargins(0, 0, 0, 0);
        row_layout->setSpacing(2);
        for (QWidget* grid : grids) row_layout->addWidget(grid);
        c.CrossSectionList = new QListWidget;
        c.CrossSectionList->setObjectName("CrossSectionList");
        c.CrossSectionList->setToolTip(kCrossSectionHint);
        c.CrossSectionList->setMaximumHeight(kCrossSectionListHeight_px);
        QWidget* page = TabPage(*c.list_tabs, tab.name, tab.caption,
                                {grid_row, new QLabel("Cross sections"), c.CrossSectionList}, {},
                                QBoxLayout::TopToBottom);
        static_cast<QBoxLayout*>(page->layout())->setStretchFactor(grid_row, 1);
    }
    c.splitter->addWidget(c.list_tabs);
}

QWidget* BuildBottomRow(TargetFormControls& c, QWidget& central) {
    auto* row = new QWidget(&central);
    row->setObjectName("Panel1");
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(4, 0, 4, 4);

    // The depth unit's two buttons are exclusive among themselves only.
    auto* depth_unit = new QWidget(row);
    depth_unit->setObjectName("DepthUnit");
    auto* depth_layout = new QHBoxLayout(depth_unit);
    depth_layout->setContentsMargins(0, 0, 0, 0);
    c.AngBase = new QRadioButton("Angstrom", depth_unit);
    c.AngBase->setObjectName("AngBase");
    c.AtomsBase = new QRadioButton("1E15 atoms/cm2", depth_unit);
    c.AtomsBase->setObjectName("AtomsBase");
    depth_layout->addWidget(c.AngBase);
    depth_layout->addWidget(c.AtomsBase);

    c.AutoSlabs = new QCheckBox("Automatic slabs", row);
    c.AutoSlabs->setObjectName("AutoSlabs");
    c.AutoSlabs->setToolTip(
        "Cut each layer into slabs thin enough for the detector resolution (the ion loses at "
        "most a third of the FWHM in one slab), within 2500 slabs in all.");

    c.Msg = new QGroupBox("Msg.", row);
    c.Msg->setObjectName("GroupBoxMsg");
    auto* msg_layout = new QHBoxLayout(c.Msg);
    msg_layout->setContentsMargins(6, 0, 6, 2);
    c.MsgON = new QRadioButton("ON", c.Msg);
    c.MsgON->setObjectName("MsgON");
    c.MsgOFF = new QRadioButton("OFF", c.Msg);
    c.MsgOFF->setObjectName("MsgOFF");
    c.MsgON->setChecked(true);
    msg_layout->addWidget(c.MsgON);
    msg_layout->addWidget(c.MsgOFF);

    c.ButtonSimulation = new QPushButton("Simulation", row);
    c.ButtonSimulation->setObjectName("ButtonSimulation");
    c.ButtonSimulation->setEnabled(false);

    layout->addWidget(depth_unit);
    layout->addWidget(c.AutoSlabs);
    layout->addStretch();
    layout->addWidget(c.Msg);
    layout->addWidget(c.ButtonSimulation);
    return row;
}

}  // namespace

TargetFormControls BuildTargetFormControls(QWidget& central) {
    TargetFormControls c;
    auto* layout = new QVBoxLayout(&central);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);

    c.splitter = new QSplitter(Qt::Horizontal, &central);
    c.splitter->setObjectName("Splitter1");
    c.splitter->setChildrenCollapsible(false);
    BuildElementPane(c);
    BuildLayerPane(c);
    BuildListPane(c);
    c.splitter->setSizes({kLeftPaneWidth_px, kMiddlePaneWidth_px, kRightPaneWidth_px});

    layout->addWidget(c.splitter, 1);
    layout->addWidget(BuildBottomRow(c, central));
    return c;
}

}  // namespace korvane
