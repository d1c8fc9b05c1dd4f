#include "gui/forms/Main.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QUrl>
#include <optional>
#include <string>
#include <string_view>

#include "gui/forms/About.h"
#include "gui/forms/Debugmessage.h"
#include "gui/forms/Simmessage.h"
#include "gui/forms/dialogs.h"
#include "gui/forms/geometry_sketch_view.h"
#include "gui/forms/placement_keeper.h"
#include "gui/forms/radio_group.h"
#include "gui/model/help_pages.h"
#include "gui/model/number_text.h"
#include "gui/model/recent_files.h"
#include "gui/model/run_folder.h"
#include "gui/model/solid_angle.h"
#include "gui/run/engine_value_ranges.h"

namespace korvane {
namespace {

// The mark of a main-window value outside what the engine accepts.
constexpr char kRangeProblemProperty[] = "rangeProblem";
constexpr char kRangeProblemStyle[] = "color: #b00000;";

// The main window's line among the window placements.
constexpr std::string_view kMainFormPlacementKey = "MainForm";

// The toolbar Save button's images.
constexpr int kModifiedImage = 0;
constexpr int kSavedImage = 1;
const char* const kImageIndexProperty = "imageIndex";
constexpr int kIconSize_px = 32;
constexpr int kMarkDiameter_px = 12;

// The Save icon with a red mark: there are changes to save.
QIcon ModifiedSaveIcon(const QIcon& saved) {
    QPixmap pixmap = saved.pixmap(kIconSize_px, kIconSize_px);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 1));
    painter.setBrush(QColor(220, 40, 30));
    painter.drawEllipse(kIconSize_px - kMarkDiameter_px - 1, 1, kMarkDiameter_px, kMarkDiameter_px);
    return QIcon(pixmap);
}

std::optional<double> AngleValue(const QLineEdit& edit) {
    try {
        return ParseReal(edit.text().toStdString());
    } catch (const NumberFormatError&) {
        return std::nullopt;  // nothing to draw until the angle is a number
    }
}

void SetChecked(QAbstractButton* button, bool checked) {
    if (button->isChecked() == checked) return;
    const QSignalBlocker blocker(button);
    button->setChecked(checked);
}

QString WithTrailingSeparator(const std::filesystem::path& folder) {
    std::string text = folder.string();
    if (text.empty() || text.back() != std::filesystem::path::preferred_separator) {
        text += std::filesystem::path::preferred_separator;
    }
    return QString::fromStdString(text);
}

}  // namespace

TMainForm::TMainForm(MainWindowModel& model, SettingsSession& session, PlacementKeeper& placements,
                     Dialogs& dialogs, const StartUpContext& context, MainFormPeers peers)
    : model_(model),
      session_(session),
      placements_(placements),
      dialogs_(dialogs),
      program_file_(context.program_file),
      peers_(peers),
      temp_dir_(WithTrailingSeparator(context.temporary_folder)) {
    setObjectName("MainForm");
    // The result folder names this copy of the program.
    setWindowIconText(
        QString::fromStdString(session_.ApplicationTitle(peers_.run_folder.Path().string())));
    auto* central = new QWidget(this);
    central->setObjectName("MainPanel");
    setCentralWidget(central);
    controls_ = BuildMainFormControls(*central);
    CreateMenusAndToolBar();
    // The status line is made with the window: one made when its first
    // message comes, after the window is shown, stays hidden.
    statusBar()->setObjectName("StatusBar");
    ConnectControls();
    setAcceptDrops(true);
    recent_files_ = ReadRecentFiles(session_.ProgramFolder() / kRecentFilesName);
    ShowRecentFiles();
    model_.Changes().SetListener([this](bool modified) { ShowModified(modified); });
    ShowModified(model_.IsModified());
    ShowParameters();
    DrawSketch();
    UpdateCaption();
    placements_.Track(*this, kMainFormPlacementKey);
}

void TMainForm::CreateMenusAndToolBar() {
    QMenu* file_menu = menuBar()->addMenu("&File");
    file_menu->setObjectName("File1");
    auto add = [this](QMenu* menu, const char* name, const QString& caption,
                      void (TMainForm::*handler)()) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(name);
        if (handler) connect(action, &QAction::triggered, this, handler);
        return action;
    };
    add(file_menu, "Load1", "Load", &TMainForm::LoadClick)->setShortcut(QKeySequence::Open);
    recent_menu_ = file_menu->addMenu("Recent Files");
    recent_menu_->setObjectName("RecentFiles1");
    add(file_menu, "Save1", "Save", &TMainForm::SaveClick)->setShortcut(QKeySequence::Save);
    add(file_menu, "SaveAs1", "Save As...", &TMainForm::SaveAsClick)
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    file_menu->addSeparator();
    add(file_menu, "Exit1", "Exit", &TMainForm::Exit1Click)
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));

    QMenu* tools_menu = menuBar()->addMenu("Tools");
    tools_menu->setObjectName("Tools1");
    add(tools_menu, "GraphSum1", "GraphSum", nullptr);
    // Opened by the program, which owns the Cross Sections window.
    add(tools_menu, "CrossSections1", "Cross Sections", nullptr);

    QMenu* help_menu = menuBar()->addMenu("Help");
    help_menu->setObjectName("Help1");
    add(help_menu, "Contents1", "Contents", &TMainForm::Contents1Click);
    add(help_menu, "About1", "About", &TMainForm::About1Click);

    QToolBar* tool_bar = addToolBar("ToolBar1");
    tool_bar->setObjectName("ToolBar1");
    tool_bar->setMovable(false);
    tool_bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    auto add_button = [this, tool_bar](const char* name, const QString& caption,
                                       QStyle::StandardPixmap image, void (TMainForm::*handler)()) {
        QAction* action = tool_bar->addAction(style()->standardIcon(image), caption);
        action->setObjectName(name);
        action->setIconText(caption);  // kept whole, "..." included
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    add_button("MainOpenBtn", "Load", QStyle::SP_DialogOpenButton, &TMainForm::LoadClick);
    save_button_ =
        add_button("MainSaveBtn", "Save", QStyle::SP_DialogSaveButton, &TMainForm::SaveClick);
    saved_icon_ = save_button_->icon();
    modified_icon_ = ModifiedSaveIcon(saved_icon_);
    add_button("MainSaveAsBtn", "Save As...", QStyle::SP_DialogSaveButton, &TMainForm::SaveAsClick);

    // F1 asks for this window's help page.
    auto* help_key = new QShortcut(QKeySequence::HelpContents, this);
    connect(help_key, &QShortcut::activated, this,
            [this] { ShowHelp(static_cast<int>(HelpContext::MainWindow)); });
}

void TMainForm::ConnectControls() {
    const MainFormControls& c = controls_;
    for (std::size_t index = 0; index < kMainEditCount; ++index) {
        const auto which = static_cast<MainEdit>(index);
        connect(c.Edit(which), &QLineEdit::textEdited, this,
                [this, which](const QString& text) { EditChange(which, text); });
    }
    connect(c.Edit(MainEdit::Theta1), &QLineEdit::editingFinished, this, &TMainForm::WriteGeometry);
    connect(c.Edit(MainEdit::Theta2), &QLineEdit::editingFinished, this, &TMainForm::WriteGeometry);
    connect(c.Edit(MainEdit::ScatteringAngle), &QLineEdit::editingFinished, this,
            &TMainForm::EditSangExit);

    connect(c.Mode, &RadioGroup::ItemChosen, this, &TMainForm::ModeClick);
    connect(c.Proton, &QRadioButton::toggled, this, [this](bool on) {
        if (on) ProtonClick();
    });
    connect(c.Helium, &QRadioButton::toggled, this, [this](bool on) {
        if (on) HeliumClick();
    });
    auto on_check = [this](QRadioButton* button, auto change) {
        connect(button, &QRadioButton::toggled, this, [this, change](bool on) {
            if (!on) return;
            change();
            ShowParameters();
        });
    };
    on_check(c.Straggling1, [this] { model_.SetStraggling(StragglingModel::BohrRatio); });
    on_check(c.Straggling2, [this] { model_.SetStraggling(StragglingModel::LindhardScharff); });
    for (std::size_t index = 0; index < c.stopping_power.size(); ++index) {
        const auto table = static_cast<StoppingPowerTable>(index);
        on_check(c.stopping_power[index], [this, table] { model_.SetStoppingPower(table); });
    }
    on_check(c.GaussShape, [this] { model_.SetShape(PeakShape::Gaussian); });
    on_check(c.EMGShape, [this] { model_.SetShape(PeakShape::Emg); });

    connect(c.CrossSection, &RadioGroup::ItemChosen, this, [this](int index) {
        model_.SetCrossSection(static_cast<CrossSectionModel>(index));
        ShowParameters();
    });
    connect(c.SldAng, &RadioGroup::ItemChosen, this, &TMainForm::SldAngClick);
    connect(c.Fraction, &RadioGroup::ItemChosen, this, [this](int index) {
        model_.SetFraction(static_cast<FractionModel>(index));
        ShowParameters();
    });
    connect(c.Pileup, &RadioGroup::ItemChosen, this, [this](int index) {
        model_.SetPileup(static_cast<PileupMode>(index));
        ShowParameters();
    });

    connect(c.EnergyLossSteps, &QComboBox::currentIndexChanged, this, [this](int index) {
        model_.SetEnergyLossSteps(static_cast<EnergyLossSteps>(index));
        ShowParameters();
    });
    connect(c.StragglingPropagation, &QCheckBox::toggled, this, [this](bool on) {
        model_.SetStragglingPropagation(on);
        ShowParameters();
    });

    connect(c.CalcSld, &QPushButton::clicked, this, &TMainForm::CalcSldClick);
    connect(c.ButtonTerget, &QPushButton::clicked, this, &TMainForm::ButtonTergetClick);
    connect(c.UpdateExp, &QPushButton::clicked, this, &TMainForm::UpdateExpClick);
}

void TMainForm::ShowParameters() {
    const MainParameters& p = model_.Parameters();
    const MainFormControls& c = controls_;
    for (std::size_t index = 0; index < kMainEditCount; ++index) {
        const auto which = static_cast<MainEdit>(index);
        const QString text = QString::fromStdString(p.Text(which));
        if (c.Edit(which)->text() != text) c.Edit(which)->setText(text);
        ShowRangeProblem(which);
    }
    c.Mode->SetItemIndex(static_cast<int>(p.mode));
    SetChecked(c.Proton, p.particle == Particle::Proton);
    SetChecked(c.Helium, p.particle == Particle::Helium);
    SetChecked(c.Straggling1, p.straggling == StragglingModel::BohrRatio);
    SetChecked(c.Straggling2, p.straggling == StragglingModel::LindhardScharff);
    for (std::size_t index = 0; index < c.stopping_power.size(); ++index) {
        SetChecked(c.stopping_power[index],
                   p.stopping_power == static_cast<StoppingPowerTable>(index));
    }
    SetChecked(c.GaussShape, p.shape == PeakShape::Gaussian);
    SetChecked(c.EMGShape, p.shape == PeakShape::Emg);
    c.CrossSection->SetItemIndex(static_cast<int>(p.cross_section));
    c.SldAng->SetItemIndex(static_cast<int>(p.solid_angle_mode));
    c.Fraction->SetItemIndex(static_cast<int>(p.fraction));
    c.Pileup->SetItemIndex(static_cast<int>(p.pileup));
    {
        const QSignalBlocker blocker(c.EnergyLossSteps);
        c.EnergyLossSteps->setCurrentIndex(static_cast<int>(p.energy_loss_steps));
    }
    SetChecked(c.StragglingPropagation, p.straggling_propagation);

    c.Edit(MainEdit::SystemResolution)->setEnabled(p.SystemResolutionEnabled());
    c.Edit(MainEdit::MeisResolution)->setEnabled(p.MeisResolutionEnabled());
    c.Edit(MainEdit::SolidAngle)->setEnabled(p.SolidAngleEnabled());
    c.Edit(MainEdit::LengthSample2Detector)->setEnabled(p.DetectorLengthsEnabled());
    c.Edit(MainEdit::DetectorDiameter)->setEnabled(p.DetectorLengthsEnabled());
}

void TMainForm::ShowModelParameters() {
    ShowParameters();
    DrawSketch();
    UpdateCaption();
}

void TMainForm::DrawSketch() {
    const std::optional<double> theta1_deg = AngleValue(*controls_.Edit(MainEdit::Theta1));
    const std::optional<double> theta2_deg = AngleValue(*controls_.Edit(MainEdit::Theta2));
    if (theta1_deg && theta2_deg) controls_.Image1->SetAngles(*theta1_deg, *theta2_deg);
}

void TMainForm::UpdateCaption() {
    // "[*]" shows as "*" while there are unsaved changes.
    const char* mode = model_.Parameters().mode == MeasurementMode::Rbs ? "RBS" : "MEIS";
    setWindowTitle(QString::fromStdString(session_.WindowCaption(mode)) + "[*]");
}

void TMainForm::ShowModified(bool modified) {
    setWindowModified(modified);
    if (!save_button_) return;
    save_button_->setIcon(modified ? modified_icon_ : saved_icon_);
    save_button_->setProperty(kImageIndexProperty, modified ? kModifiedImage : kSavedImage);
}

int TMainForm::SaveButtonImageIndex() const {
    return save_button_->property(kImageIndexProperty).toInt();
}

QString TMainForm::ApplicationTitle() const {
    return windowIconText();
}

void TMainForm::AppendDebug(const QString& line) {
    peers_.debug_messages.Append(line);
}

void TMainForm::ShowError(const QString& text) {
    dialogs_.ShowError(this, text);
}

void TMainForm::ModeClick(int item_index) {
    model_.ModeClick(static_cast<MeasurementMode>(item_index));
    ShowParameters();
    DrawSketch();
    UpdateCaption();
}

void TMainForm::ProtonClick() {
    model_.ProtonClick();
    ShowParameters();
}

void TMainForm::HeliumClick() {
    model_.HeliumClick();
    ShowParameters();
}

void TMainForm::EditChange(MainEdit edit, const QString& text) {
    model_.SetText(edit, text.toStdString());
    ShowRangeProblem(edit);
}

void TMainForm::ShowRangeProblem(MainEdit edit) {
    // A value the engine would refuse is shown in red with the reason in the
    // status line as it is typed, not only when a run is refused.
    QLineEdit* box = controls_.Edit(edit);
    const std::optional<std::string> problem = MainEditRangeProblem(model_.Parameters(), edit);
    const bool marked = box->property(kRangeProblemProperty).toBool();
    if (problem) {
        box->setStyleSheet(kRangeProblemStyle);
        box->setProperty(kRangeProblemProperty, true);
        statusBar()->showMessage(QString::fromStdString(*problem));
    } else if (marked) {
        box->setStyleSheet({});
        box->setProperty(kRangeProblemProperty, false);
        statusBar()->clearMessage();
    }
}

void TMainForm::WriteGeometry() {
    try {
        model_.WriteGeometry();
    } catch (const ValueError& error) {
        ShowError(error.what());
    }
    ShowParameters();
    DrawSketch();
}

void TMainForm::EditSangExit() {
    try {
        model_.CommitScatteringAngle();
    } catch (const ValueError& error) {
        ShowError(error.what());
    }
    ShowParameters();
    DrawSketch();
}

void TMainForm::SldAngClick(int item_index) {
    const SolidAngleMode before = model_.Parameters().solid_angle_mode;
    model_.SldAngClick(static_cast<SolidAngleMode>(item_index));
    ShowParameters();
    if (model_.Parameters().solid_angle_mode == before) return;
    // The engine then takes another solid angle than the one shown: say so.
    const QString note = QString::fromStdString(SolidAngleChoiceNote(model_.Parameters()));
    statusBar()->showMessage(note);
    peers_.messages.AddOutputNote(note + "\n");
}

void TMainForm::CalcSldClick() {
    try {
        model_.CalcSldClick();
    } catch (const ValueError& error) {
        ShowError(error.what());
    }
    ShowParameters();
}

void TMainForm::ButtonTergetClick() {
    peers_.target_window.show();
    peers_.target_window.raise();
    peers_.target_window.activateWindow();
}

void TMainForm::UpdateExpClick() {
    emit ExperimentalDataUpdateRequested();
}

void TMainForm::ShowHelp(int context) {
    const QString page = QString::fromStdString(HelpPage(program_file_, context).string());
    if (!dialogs_.OpenHelpPage(page)) ShowError("Cannot show the help page " + page);
}

void TMainForm::Contents1Click() {
    ShowHelp(static_cast<int>(HelpContext::Contents));
}

void TMainForm::About1Click() {
    peers_.about_box.exec();
}

void TMainForm::Exit1Click() {
    close();
}

void TMainForm::closeEvent(QCloseEvent* event) {
    if (FormClose()) {
        event->accept();
        emit Closed();
    } else {
        event->ignore();
    }
}

namespace {

// The settings files among dropped files.
std::vector<std::filesystem::path> DroppedSettingsFiles(const QMimeData& data) {
    std::vector<std::filesystem::path> files;
    for (const QUrl& url : data.urls()) {
        if (url.isLocalFile() && url.toLocalFile().endsWith(".mei", Qt::CaseInsensitive))
            files.emplace_back(url.toLocalFile().toStdString());
    }
    return files;
}

}  // namespace

void TMainForm::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData() && DroppedSettingsFiles(*event->mimeData()).size() == 1)
        event->acceptProposedAction();
}

void TMainForm::dropEvent(QDropEvent* event) {
    const std::vector<std::filesystem::path> files = DroppedSettingsFiles(*event->mimeData());
    if (files.size() != 1) return;
    event->acceptProposedAction();
    LoadSettingsFile(files.front());
}

void TMainForm::RememberRecentFile(const std::filesystem::path& path) {
    recent_files_ = WithRecentFile(std::move(recent_files_), path);
    WriteRecentFiles(session_.ProgramFolder() / kRecentFilesName, recent_files_);
    ShowRecentFiles();
}

void TMainForm::ShowRecentFiles() {
    recent_menu_->clear();
    for (const std::filesystem::path& file : recent_files_) {
        QAction* action = recent_menu_->addAction(QString::fromStdString(file.string()));
        connect(action, &QAction::triggered, this, [this, file] { LoadSettingsFile(file); });
    }
    recent_menu_->setEnabled(!recent_files_.empty());
}

}  // namespace korvane
