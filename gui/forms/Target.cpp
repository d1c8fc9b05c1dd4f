#include "gui/forms/Target.h"

#include <QAction>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTabWidget>
#include <algorithm>
#include <system_error>

#include "gui/forms/dialogs.h"
#include "gui/forms/pane_width_keeper.h"
#include "gui/forms/simulation_controller.h"
#include "gui/forms/target_grid_view.h"
#include "gui/forms/target_table_models.h"
#include "gui/model/help_pages.h"
#include "gui/model/settings_session.h"
#include "gui/model/target_export.h"
#include "gui/model/window_placement.h"

namespace korvane {
namespace {

constexpr std::string_view kPanel4WidthKey = "FormTargetPanel4";
constexpr int kDesignWidth_px = 1060;
constexpr int kDesignHeight_px = 440;

// Grid colours: the table the user types into is white, the one derived from
// it grey; the PCL grid is aqua.
const QColor kInputTableColour(Qt::white);
const QColor kDerivedTableColour(0xD8, 0xD8, 0xD8);
const QColor kPclGridColour(0xC8, 0xFF, 0xFF);

// Column widths: the layer numbers and the element names of the lists are
// narrow, as is the density flag.
constexpr int kNumberColumnWidth_px = 32;
constexpr int kElementColumnWidth_px = 90;
constexpr int kThicknessColumnWidth_px = 80;
constexpr int kFlagColumnWidth_px = 28;
constexpr int kDiffusionColumnWidth_px = 100;
constexpr int kSlabColumnWidth_px = 84;
constexpr int kSlabCountColumnWidth_px = 70;
constexpr int kListValueColumnWidth_px = 92;

struct ListCaption {
    ElementList list;
    const char* caption;
    const char* hint;
};

constexpr std::array<ListCaption, kElementListCount> kListCaptions{{
    {ElementList::StopCorre, "Stopping Power\nCorrection", "Normal : 1.0"},
    {ElementList::StrgCorre, "Straggling\nCorrection", "Normal : 1.0"},
    {ElementList::ChExcEquili, "Equilibrium\nCharge Fraction",
     "for MEIS analysis. Don't change for conventional analysis."},
    {ElementList::ChExcIni, "Initial\nCharge Fraction",
     "for MEIS analysis. Don't change for conventional analysis."},
    {ElementList::ChExcCap, "Capture\nCross section",
     "for MEIS analysis. Don't change for conventional analysis."},
    {ElementList::ChExcReg, "Exchange\nRegion",
     "for MEIS analysis. Don't change for conventional analysis."},
    {ElementList::MassList, "Isotope", "* or Mass"},
}};

void SetBaseColour(QWidget* grid, const QColor& colour) {
    QPalette palette = grid->palette();
    palette.setColor(QPalette::Base, colour);
    grid->setPalette(palette);
}

void SetChecked(QRadioButton* button, bool checked) {
    if (button->isChecked() == checked) return;
    const QSignalBlocker blocker(button);
    button->setChecked(checked);
}

QString ToText(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

const char* RunEndStatus(SimulationOutcome outcome) {
    switch (outcome) {
        case SimulationOutcome::Completed:
            return kFinishedStatus;
        case SimulationOutcome::Cancelled:
            return kCancelledStatus;
        case SimulationOutcome::Failed:
            return kFailedStatus;
    }
    return kFailedStatus;
}

}  // namespace

TFormTarget::TFormTarget(TargetModel& model, SettingsSession& session, Dialogs& dialogs,
                         ElementPicker pick_element, std::filesystem::path program_file,
                         TargetFormPeers peers)
    : QMainWindow(nullptr),
      model_(model),
      session_(session),
      dialogs_(dialogs),
      pick_element_(std::move(pick_element)),
      program_file_(std::move(program_file)),
      peers_(std::move(peers)) {
    setObjectName("FormTarget");
    setWindowTitle("Target Structure");
    setAttribute(Qt::WA_QuitOnClose, false);
    auto* central = new QWidget(this);
    central->setObjectName("TargetPanel");
    setCentralWidget(central);
    controls_ = BuildTargetFormControls(*central);
    run_controls_ = AddSimulationRunControls(*controls_.ButtonSimulation);
    CreateMenus();
    CreateGrids();
    ConnectScrolling();
    ConnectButtons();
    ConnectSimulation();
    resize(kDesignWidth_px, kDesignHeight_px);
    setMinimumSize(1, 1);
    panel4_width_ = new PaneWidthKeeper(session_.Placements(), kPanel4WidthKey, *controls_.Panel4);
    if (const std::optional<SettingsDocument> defaults = session_.ReadDefaultSettings()) {
        if (const std::optional<int> width = ReadPaneWidth(*defaults, kPanel4WidthKey)) {
            panel4_width_px_ = *width;
            panel4_width_->Placed(*width);
        }
    }
    model_.SetChangeListener([this] { ShowTarget(); });
    ShowTarget();
    controls_.element_tabs->setCurrentIndex(0);
    for (TargetGridView* grid : controls_.LayerGrids()) grid->clearSelection();
}

TFormTarget::~TFormTarget() {
    model_.SetChangeListener({});
}

void TFormTarget::CreateMenus() {
    QMenu* file_menu = menuBar()->addMenu("File");
    file_menu->setObjectName("File1");
    QAction* save_as = file_menu->addAction("Save As");
    save_as->setObjectName("SaveAs1");
    connect(save_as, &QAction::triggered, this, &TFormTarget::SaveAs1Click);

    QMenu* tools_menu = menuBar()->addMenu("Tools");
    tools_menu->setObjectName("Tools1");
    QAction* density = tools_menu->addAction("Density");
    density->setObjectName("Density1");
    connect(density, &QAction::triggered, this, &TFormTarget::Density1Click);

    // F1 asks for this window's help page.
    auto* help_key = new QShortcut(QKeySequence::HelpContents, this);
    connect(help_key, &QShortcut::activated, this, &TFormTarget::ShowHelp);
    // F5 and Ctrl+R run the simulation from every window of the program.
    for (const QKeySequence& key : {QKeySequence(Qt::Key_F5), QKeySequence(Qt::CTRL | Qt::Key_R)}) {
        auto* run_key = new QShortcut(key, this);
        run_key->setObjectName("SimulationKey");
        run_key->setContext(Qt::ApplicationShortcut);
        connect(run_key, &QShortcut::activated, this, &TFormTarget::ButtonSimulationClick);
    }
}

void TFormTarget::CreateGrids() {
    const TargetTables& tables = model_.Tables();
    for (ElementGrid grid : kElementGrids) {
        const auto at = static_cast<std::size_t>(grid);
        element_tables_[at] = new TargetTableModel(ElementGridSource(tables, grid), this);
        TargetGridView* view = controls_.ElementGridView(grid);
        view->setModel(element_tables_[at]);
        view->SetColumnWidths({kNumberColumnWidth_px}, kElementColumnWidth_px);
        ConnectElementGrid(grid);
    }
    SetBaseColour(controls_.ElementGridView(ElementGrid::Pcl), kPclGridColour);
    element_tables_[static_cast<std::size_t>(ElementGrid::Pcl)]->SetHint(
        controls_.ElementGridView(ElementGrid::Pcl)->toolTip());

    thickness_table_ = new TargetTableModel(ThicknessGridSource(tables), this);
    controls_.StringGridThick->setModel(thickness_table_);
    controls_.StringGridThick->SetColumnWidths(
        {kThicknessColumnWidth_px, kThicknessColumnWidth_px, kFlagColumnWidth_px},
        kThicknessColumnWidth_px);
    ConnectThicknessGrid();

    diffusion_table_ = new TargetTableModel(DiffusionGridSource(tables), this);
    controls_.StringGridDiffu->setModel(diffusion_table_);
    controls_.StringGridDiffu->SetColumnWidths({}, kDiffusionColumnWidth_px);
    ConnectDiffusionGrid();

    slab_table_ = new TargetTableModel(SlabGridSource(tables), this);
    controls_.SimThick->setModel(slab_table_);
    controls_.SimThick->SetColumnWidths(
        {kSlabColumnWidth_px, kSlabCountColumnWidth_px, kSlabColumnWidth_px}, kSlabColumnWidth_px);
    ConnectSlabGrid();

    for (const ListCaption& entry : kListCaptions) {
        const auto at = static_cast<std::size_t>(entry.list);
        list_tables_[at] = new TargetTableModel(
            ElementListSource(tables, entry.list, {entry.caption, entry.hint}), this);
        TargetGridView* view = controls_.List(entry.list);
        view->setModel(list_tables_[at]);
        view->SetColumnWidths({kNumberColumnWidth_px}, kListValueColumnWidth_px);
        // The value fills the grid: its caption is the widest text.
        view->horizontalHeader()->setStretchLastSection(true);
        view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        ConnectList(entry.list);
    }
}

void TFormTarget::ConnectButtons() {
    connect(controls_.AngBase, &QRadioButton::toggled, this, [this](bool on) {
        if (on) AngBaseClick();
    });
    connect(controls_.AtomsBase, &QRadioButton::toggled, this, [this](bool on) {
        if (on) AtomsBaseClick();
    });
    connect(controls_.AutoSlabs, &QCheckBox::toggled, this,
            [this](bool on) { model_.SetAutomaticSlabs(on); });
    connect(controls_.MsgON, &QRadioButton::toggled, this, [this](bool on) {
        if (on) MsgONClick();
    });
    connect(controls_.MsgOFF, &QRadioButton::toggled, this, [this](bool on) {
        if (on) MsgOFFClick();
    });
    connect(controls_.ButtonSimulation, &QPushButton::clicked, this,
            &TFormTarget::ButtonSimulationClick);
    connect(run_controls_.ButtonCancel, &QPushButton::clicked, this,
            &TFormTarget::ButtonCancelClick);
}

void TFormTarget::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!panel4_width_px_) return;
    // The middle pane gives or takes what the left one changes.
    QList<int> sizes = controls_.splitter->sizes();
    sizes[1] = std::max(1, sizes[1] + sizes[0] - *panel4_width_px_);
    sizes[0] = *panel4_width_px_;
    controls_.splitter->setSizes(sizes);
    panel4_width_px_.reset();
}

QString TFormTarget::CompositionHint() const {
    return element_tables_[static_cast<std::size_t>(ElementGrid::Composition)]->Hint();
}

void TFormTarget::ShowCrossSections() {
    QListWidget& list = *controls_.CrossSectionList;
    list.clear();
    for (const std::string& line : CrossSectionTabLines(
             TargetIsotopes(model_.Tables()), peers_.cross_sections, peers_.describe_r33)) {
        // The pane is narrow: the whole line as the item's hint.
        auto* item = new QListWidgetItem(QString::fromStdString(line), &list);
        item->setToolTip(item->text());
    }
}

void TFormTarget::ShowTarget() {
    ShowCrossSections();
    for (TargetTableModel* table : element_tables_) table->Refresh();
    thickness_table_->Refresh();
    diffusion_table_->Refresh();
    slab_table_->Refresh();
    for (TargetTableModel* table : list_tables_) table->Refresh();
    ShowDepthUnit();
    if (controls_.AutoSlabs->isChecked() != model_.AutomaticSlabs()) {
        const QSignalBlocker blocker(controls_.AutoSlabs);
        controls_.AutoSlabs->setChecked(model_.AutomaticSlabs());
    }
}

// The input table of the depth unit is white and shown; the derived one grey.
void TFormTarget::ShowDepthUnit() {
    const DepthUnit unit = model_.Tables().Unit();
    if (shown_depth_unit_ == unit) return;
    shown_depth_unit_ = unit;
    const bool angstrom = unit == DepthUnit::Angstrom;
    SetChecked(controls_.AngBase, angstrom);
    SetChecked(controls_.AtomsBase, !angstrom);
    SetBaseColour(controls_.StringGridThick, angstrom ? kInputTableColour : kDerivedTableColour);
    SetBaseColour(controls_.SimThick, angstrom ? kDerivedTableColour : kInputTableColour);
    controls_.layer_tabs->setCurrentWidget(angstrom ? controls_.TabThickness
                                                    : controls_.TabSimulation);
}

void TFormTarget::AngBaseClick() {
    model_.SetDepthUnit(DepthUnit::Angstrom);
    ShowDepthUnit();
}

void TFormTarget::AtomsBaseClick() {
    model_.SetDepthUnit(DepthUnit::Atoms);
    ShowDepthUnit();
}

void TFormTarget::MsgONClick() {
    peers_.message_window.show();
}

void TFormTarget::MsgOFFClick() {
    peers_.message_window.hide();
}

void TFormTarget::Density1Click() {
    peers_.density_window.show();
    peers_.density_window.raise();
    peers_.density_window.activateWindow();
}

void TFormTarget::SaveAs1Click() {
    const std::filesystem::path folder = export_folder_ ? *export_folder_ : session_.DialogFolder();
    const FileDialogRequest request{
        .title = "Save As",
        .default_suffix = QString::fromUtf8(kTargetExportExtension.data(),
                                            static_cast<qsizetype>(kTargetExportExtension.size())),
        .file_name = QString::fromUtf8(kTargetExportFileName.data(),
                                       static_cast<qsizetype>(kTargetExportFileName.size())),
        .folder = ToText(folder),
        .filters = {"*.dat (*.dat)", "*.* All Files (*)"}};
    const std::optional<QString> chosen = dialogs_.ChooseFileToSave(this, request);
    if (!chosen) return;
    const std::filesystem::path path(chosen->toStdString());
    // Another file of that name is not replaced unasked.
    std::error_code error;
    if (std::filesystem::exists(path, error) &&
        !dialogs_.AskYesNo(this, QString::fromStdString(SettingsSession::ReplaceQuestion(path)))) {
        return;
    }
    try {
        SaveTargetExport(model_.Tables(), path);
    } catch (const TargetExportError& failure) {
        dialogs_.ShowError(this, QString::fromUtf8(failure.what()));
        return;
    }
    export_folder_ = path.parent_path();
}

void TFormTarget::ConnectSimulation() {
    SimulationController* simulation = &peers_.simulation;
    connect(simulation, &SimulationController::RunningChanged, this,
            &TFormTarget::SimulationRunningChanged);
    connect(simulation, &SimulationController::EngineRunningChanged, this,
            &TFormTarget::SimulationRunningChanged);
    connect(simulation, &SimulationController::RunEnded, this, [this](SimulationOutcome outcome) {
        run_controls_.RunStatus->setText(RunEndStatus(outcome));
    });
    SimulationRunningChanged();
}

// The engine's messages come into view as it writes them when the message
// switch is on.
void TFormTarget::ButtonSimulationClick() {
    if (peers_.simulation.Running()) return;
    if (controls_.MsgON->isChecked()) peers_.message_window.show();
    peers_.simulation.Start(this);
}

void TFormTarget::ButtonCancelClick() {
    peers_.simulation.Cancel();
}

// While a run goes on: no second run, the busy bar and the wait cursor, and
// "Cancel" while the engine computes.
void TFormTarget::SimulationRunningChanged() {
    const bool running = peers_.simulation.Running();
    ShowRunState(run_controls_, *controls_.ButtonSimulation, running,
                 peers_.simulation.EngineRunning());
    if (running) {
        setCursor(Qt::WaitCursor);
    } else {
        unsetCursor();
    }
}

void TFormTarget::ShowHelp() {
    const QString page =
        ToText(HelpPage(program_file_, static_cast<int>(HelpContext::TargetWindow)));
    if (!dialogs_.OpenHelpPage(page)) dialogs_.ShowError(this, "Cannot show the help page " + page);
}

}  // namespace korvane
