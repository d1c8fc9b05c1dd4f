#include "gui/forms/cross_sections_window.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>
#include <system_error>

#include "gui/forms/dialogs.h"

namespace korvane {
namespace {

enum FileColumn { FileName = 0, Reaction, Angle, EnergyRange, Units, Source, ColumnCount };

constexpr int kWindowWidth_px = 820;
constexpr int kWindowHeight_px = 440;
constexpr int kFileColumnWidth_px = 170;
constexpr int kReactionColumnWidth_px = 130;

QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

QString Number(double value) {
    return QString::number(value, 'g', 6);
}

QTableWidgetItem* Cell(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return item;
}

}  // namespace

TCrossSectionsForm::TCrossSectionsForm(CrossSectionChoices& choices, Dialogs& dialogs,
                                       CrossSectionsWindowPeers peers, QWidget* parent)
    : QWidget(parent, Qt::Window), choices_(choices), dialogs_(dialogs), peers_(std::move(peers)) {
    setObjectName("FormCrossSections");
    setWindowTitle("Cross Sections");
    resize(kWindowWidth_px, kWindowHeight_px);

    auto* layout = new QVBoxLayout(this);
    auto* folder_row = new QHBoxLayout;
    folder_row->addWidget(new QLabel("Folder", this));
    folder_edit_ = new QLineEdit(this);
    folder_edit_->setObjectName("FolderEdit");
    folder_edit_->setReadOnly(true);
    folder_row->addWidget(folder_edit_, 1);
    folder_button_ = new QPushButton("Folder...", this);
    folder_button_->setObjectName("FolderButton");
    folder_row->addWidget(folder_button_);
    layout->addLayout(folder_row);

    file_table_ = new QTableWidget(0, ColumnCount, this);
    file_table_->setObjectName("R33Files");
    file_table_->setHorizontalHeaderLabels(
        {"File", "Reaction", "Angle (deg)", "Energy (keV)", "Units", "Source"});
    file_table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    file_table_->setSelectionMode(QAbstractItemView::SingleSelection);
    file_table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    file_table_->verticalHeader()->hide();
    file_table_->horizontalHeader()->setStretchLastSection(true);
    file_table_->setColumnWidth(FileName, kFileColumnWidth_px);
    file_table_->setColumnWidth(Reaction, kReactionColumnWidth_px);
    layout->addWidget(file_table_, 1);

    auto* assign_row = new QHBoxLayout;
    assign_row->addWidget(new QLabel("Isotope", this));
    isotope_box_ = new QComboBox(this);
    isotope_box_->setObjectName("IsotopeBox");
    assign_row->addWidget(isotope_box_);
    assign_button_ = new QPushButton("Assign", this);
    assign_button_->setObjectName("AssignButton");
    assign_button_->setToolTip(
        "The isotope takes its cross section from the chosen file alone, in place of any other");
    assign_row->addWidget(assign_button_);
    add_button_ = new QPushButton("Add", this);
    add_button_->setObjectName("AddButton");
    add_button_->setToolTip(
        "The chosen file joins the isotope's files: a table at another scattering angle (two "
        "tables on either side of the angle are interpolated) or for another ion");
    assign_row->addWidget(add_button_);
    remove_button_ = new QPushButton("Remove", this);
    remove_button_->setObjectName("RemoveButton");
    remove_button_->setToolTip(
        "The isotope takes the cross section of the chosen model again (all its files go)");
    assign_row->addWidget(remove_button_);
    assign_row->addStretch();
    layout->addLayout(assign_row);

    layout->addWidget(new QLabel("Cross section of each isotope", this));
    choice_list_ = new QListWidget(this);
    choice_list_->setObjectName("ChoiceList");
    choice_list_->setMaximumHeight(kWindowHeight_px / 4);
    layout->addWidget(choice_list_);

    connect(folder_button_, &QPushButton::clicked, this, [this] { FolderClick(); });
    connect(assign_button_, &QPushButton::clicked, this, [this] { AssignClick(); });
    connect(add_button_, &QPushButton::clicked, this, [this] { AddClick(); });
    connect(remove_button_, &QPushButton::clicked, this, [this] { RemoveClick(); });
}

void TCrossSectionsForm::Open() {
    ShowChoices();
    show();
    raise();
    activateWindow();
}

void TCrossSectionsForm::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) ShowChoices();
}

void TCrossSectionsForm::FolderClick() {
    const std::filesystem::path start =
        !folder_.empty() ? folder_
                         : (peers_.start_folder ? peers_.start_folder() : std::filesystem::path{});
    const std::optional<QString> chosen =
        dialogs_.ChooseFolder(this, "R33 Folder", Text(start.string()));
    if (chosen) ShowFolder(chosen->toStdString());
}

void TCrossSectionsForm::ShowFolder(const std::filesystem::path& folder) {
    folder_ = folder;
    folder_edit_->setText(Text(folder.string()));
    rows_.clear();
    file_table_->clearSpans();
    file_table_->setRowCount(0);
    try {
        rows_ = ListR33Folder(folder);
    } catch (const std::filesystem::filesystem_error& error) {
        dialogs_.ShowError(this, "Cannot read the folder " + Text(folder.string()) + ": " +
                                     Text(error.code().message()));
        return;
    }
    file_table_->setRowCount(static_cast<int>(rows_.size()));
    for (int row = 0; row < static_cast<int>(rows_.size()); ++row) {
        const R33ListingRow& listed = rows_[static_cast<std::size_t>(row)];
        file_table_->setItem(row, FileName, Cell(Text(listed.file.filename().string())));
        if (listed.problem) {
            // The reader's message over the rest of the row.
            QTableWidgetItem* message = Cell(Text(*listed.problem));
            message->setForeground(Qt::darkRed);
            message->setToolTip(message->text());
            file_table_->setItem(row, Reaction, message);
            file_table_->setSpan(row, Reaction, 1, ColumnCount - Reaction);
            continue;
        }
        file_table_->setItem(row, Reaction, Cell(Text(listed.reaction)));
        file_table_->setItem(row, Angle, Cell(Number(listed.theta_deg)));
        file_table_->setItem(
            row, EnergyRange,
            Cell(Number(listed.lowest_energy_keV) + " - " + Number(listed.highest_energy_keV)));
        file_table_->setItem(row, Units, Cell(Text(listed.units)));
        QTableWidgetItem* source = Cell(Text(listed.source));
        source->setToolTip(source->text());
        file_table_->setItem(row, Source, source);
    }
}

void TCrossSectionsForm::ShowChoices() {
    const QString chosen = isotope_box_->currentText();
    isotopes_ = peers_.target_isotopes ? peers_.target_isotopes() : std::vector<TargetIsotope>{};
    {
        const QSignalBlocker blocker(isotope_box_);
        isotope_box_->clear();
        for (const TargetIsotope& isotope : isotopes_) isotope_box_->addItem(Text(isotope.label));
        const int again = isotope_box_->findText(chosen);
        if (again >= 0) isotope_box_->setCurrentIndex(again);
    }
    choice_list_->clear();
    for (const std::string& line : CrossSectionTabLines(isotopes_, choices_, DescribeR33File)) {
        choice_list_->addItem(Text(line));
    }
    for (const CrossSectionChoice& choice : choices_.All()) {
        choice_list_->addItem(
            Text(IsotopeLabel(choice.z, choice.mass_amu) + " file: " + choice.r33_file.string()));
    }
}

const TargetIsotope* TCrossSectionsForm::ChosenIsotope() const {
    const int index = isotope_box_->currentIndex();
    if (index < 0 || index >= static_cast<int>(isotopes_.size())) return nullptr;
    return &isotopes_[static_cast<std::size_t>(index)];
}

const R33ListingRow* TCrossSectionsForm::ChosenAssignment(const TargetIsotope*& isotope) {
    isotope = ChosenIsotope();
    if (!isotope) {
        dialogs_.ShowError(this, "The target has no isotope to assign a file to.");
        return nullptr;
    }
    const int row = file_table_->currentRow();
    if (row < 0 || row >= static_cast<int>(rows_.size())) {
        dialogs_.ShowError(this, "Choose an R33 file in the list first.");
        return nullptr;
    }
    const R33ListingRow& listed = rows_[static_cast<std::size_t>(row)];
    if (const std::optional<std::string> problem = AssignmentProblem(listed, *isotope)) {
        dialogs_.ShowError(this, Text(*problem));
        return nullptr;
    }
    return &listed;
}

void TCrossSectionsForm::AssignClick() {
    const TargetIsotope* isotope = nullptr;
    const R33ListingRow* listed = ChosenAssignment(isotope);
    if (!listed) return;
    choices_.Assign({isotope->z, isotope->mass_amu, listed->file});
    ShowChoices();
}

void TCrossSectionsForm::AddClick() {
    const TargetIsotope* isotope = nullptr;
    const R33ListingRow* listed = ChosenAssignment(isotope);
    if (!listed) return;
    // The engine refuses two tables of one reaction at one angle.
    constexpr double kSameAngle_deg = 1e-6;
    for (const CrossSectionChoice* choice : choices_.FindAll(isotope->z, isotope->mass_amu)) {
        const std::optional<R33Summary> summary = DescribeR33File(choice->r33_file);
        if (summary && summary->reaction == listed->reaction &&
            std::fabs(summary->theta_deg - listed->theta_deg) < kSameAngle_deg) {
            dialogs_.ShowError(
                this, Text(isotope->label) + " has a table of " + Text(listed->reaction) + " at " +
                          Number(listed->theta_deg) + " deg already (" +
                          Text(choice->r33_file.filename().string()) + "); Assign replaces it.");
            return;
        }
    }
    if (!choices_.Add({isotope->z, isotope->mass_amu, listed->file})) {
        dialogs_.Inform(this, Text(isotope->label) + " has this file already.");
        return;
    }
    ShowChoices();
}

void TCrossSectionsForm::RemoveClick() {
    const TargetIsotope* isotope = ChosenIsotope();
    if (!isotope) return;
    if (!choices_.Remove(isotope->z, isotope->mass_amu)) {
        dialogs_.Inform(this, Text(isotope->label) + " has no R33 file.");
        return;
    }
    ShowChoices();
}

}  // namespace korvane
