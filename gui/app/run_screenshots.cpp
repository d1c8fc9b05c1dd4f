#include "gui/app/run_screenshots.h"

#include <qcustomplot.h>
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextStream>
#include <QTimer>
#include <array>
#include <functional>

#include "gui/app/application.h"
#include "gui/forms/Graph.h"
#include "gui/forms/Main.h"
#include "gui/forms/Simmessage.h"
#include "gui/forms/Summation.h"
#include "gui/forms/Target.h"
#include "gui/forms/cross_sections_window.h"
#include "gui/forms/fit_window.h"
#include "gui/forms/graph_export.h"
#include "gui/forms/graph_measured.h"
#include "gui/forms/graph_regions.h"
#include "gui/forms/simulation_controller.h"

namespace korvane {
namespace {

constexpr int kFailureExitCode = 1;
// Time for the windows to lay out and draw before they are saved.
constexpr int kSettleDelay_ms = 700;

constexpr std::array<const char*, TFormGraph::kTabCount> kResultsTabNames{
    "energy", "detail", "depth-angstrom", "depth-atoms"};

void Save(QWidget& window, const QDir& folder, const QString& name) {
    // Labels changed just before are laid out again first.
    QCoreApplication::processEvents();
    const QString path = folder.filePath(name);
    if (!window.grab().save(path)) QTextStream(stderr) << "Cannot save " << path << "\n";
}

void SaveAfterRun(KorvaneApplication& korvane, const QDir& folder) {
    Save(korvane.MainForm(), folder, kMainScreenshot);
    Save(korvane.FormTarget(), folder, kTargetScreenshot);
    Save(korvane.FormSimMsg(), folder, kMessagesScreenshot);
    TFormGraph& results = korvane.FormGraph();
    const int shown_tab = results.PageResults().currentIndex();
    for (int tab = 0; tab < TFormGraph::kTabCount; ++tab) {
        results.PageResults().setCurrentIndex(tab);
        Save(results, folder,
             QString("%1%2-%3.png")
                 .arg(kResultsScreenshotPrefix)
                 .arg(tab)
                 .arg(kResultsTabNames[tab]));
    }
    results.PageResults().setCurrentIndex(shown_tab);
}

// A made-up ratio table for the first isotope of the target (not physical
// data: it only shows how a table is listed) and a file the reader refuses.
void WriteDemonstrationTables(const QDir& folder, const TargetIsotope& isotope) {
    QFile table(folder.filePath("demonstration.r33"));
    if (table.open(QIODevice::WriteOnly | QIODevice::Text)) {
        const QString nucleus = QString::fromStdString(isotope.label);
        QTextStream(&table) << "Comment: made up to show the window, not physical data\n"
                            << "Source: Korvane screenshots\n"
                            << "Reaction: " << nucleus << "(4He,4He)" << nucleus << "\n"
                            << "Masses: " << isotope.mass_amu << ", 4.0026, 4.0026, "
                            << isotope.mass_amu << "\n"
                            << "Theta: 170\nUnits: rr\nData:\n"
                            << "1500 0 1.0 0\n2000 0 1.1 0\nEndData:\n";
    }
    QFile broken(folder.filePath("unfinished.r33"));
    if (broken.open(QIODevice::WriteOnly | QIODevice::Text))
        QTextStream(&broken) << "Comment: no reaction yet\nData:\n1000 1.0\n";
}

void ShowCrossSections(KorvaneApplication& korvane, const QDir& folder) {
    const std::vector<TargetIsotope> isotopes = TargetIsotopes(korvane.Target().Tables());
    if (isotopes.empty()) return;
    QDir tables(folder.filePath("r33"));
    tables.mkpath(".");
    WriteDemonstrationTables(tables, isotopes.front());
    UnsavedChanges& changes = korvane.MainModel().Changes();
    const bool had_changes = changes.IsModified();
    TCrossSectionsForm& window = korvane.CrossSectionsForm();
    window.Open();
    window.ShowFolder(tables.absolutePath().toStdString());
    window.FileTable().selectRow(0);
    window.IsotopeBox().setCurrentIndex(0);
    window.AssignClick();
    Save(window, folder, kCrossSectionsScreenshot);
    TFormTarget& target = korvane.FormTarget();
    QTabWidget& lists = *target.Controls().list_tabs;
    const int shown_tab = lists.currentIndex();
    lists.setCurrentIndex(0);
    Save(target, folder, kTargetCorrectionScreenshot);
    lists.setCurrentIndex(shown_tab);
    // The example's settings stay as they were.
    korvane.CrossSections().Remove(isotopes.front().z, isotopes.front().mass_amu);
    if (!had_changes) changes.MarkSaved();
    window.close();
}

// Types an energy the engine refuses into the main window, takes the
// picture and types the old value back.
void ShowOutOfRangeValue(KorvaneApplication& korvane, const QDir& folder) {
    TMainForm& main = korvane.MainForm();
    QLineEdit* energy = main.Controls().Edit(MainEdit::Energy);
    UnsavedChanges& changes = korvane.MainModel().Changes();
    const bool had_changes = changes.IsModified();
    const QString kept = energy->text();
    const auto type = [energy](const QString& text) {
        energy->setText(text);
        emit energy->textEdited(text);
    };
    type("1e307");
    Save(main, folder, kMainOutOfRangeScreenshot);
    type(kept);
    if (!had_changes) changes.MarkSaved();
}

// Smoothing of the measured spectrum, in points on each side.
constexpr int kComparisonSmoothing = 2;
// The summation table's row headers and frame beside its columns.
constexpr int kSummationFrame_px = 120;
// How often a waiting question box is looked for and answered.
constexpr int kAnswerInterval_ms = 100;
// The two regions, as fractions of the Energy Spectra chart's x range: the
// upper one takes the surface peak of the heaviest element, the lower one a
// stretch of the substrate's plateau.
constexpr double kPeakRegionFrom = 0.86;
constexpr double kPeakRegionTo = 0.99;
constexpr double kPlateauRegionFrom = 0.30;
constexpr double kPlateauRegionTo = 0.45;

// Answers every question box that opens with Yes, as the user loading a
// channel file would; stops with its owner.
void AnswerQuestionsYes(QObject* owner) {
    auto* timer = new QTimer(owner);
    QObject::connect(timer, &QTimer::timeout, [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) return;
        if (QAbstractButton* yes = box->button(QMessageBox::Yes)) yes->click();
    });
    timer->start(kAnswerInterval_ms);
}

void MarkRegion(TFormGraph& results, GraphRegions& regions, double from_fraction,
                double to_fraction) {
    const int tab = TFormGraph::EnergySpectra;
    const QCPRange range = results.Chart(tab).xAxis->range();
    const auto pixel = [&](double fraction) {
        const double x = range.lower + fraction * (range.upper - range.lower);
        return QPointF(results.Chart(tab).xAxis->coordToPixel(x), 0.0);
    };
    regions.Sum1Click();
    regions.ChartMouseDown(tab, pixel(from_fraction));
    regions.ChartMouseUp(tab, pixel(to_fraction));
}

// The mouse over the chart at a fraction of its x range (near the top of
// the chart), so that the read-out below it shows the spectra there.
void PointAt(TFormGraph& results, double fraction) {
    const int tab = TFormGraph::EnergySpectra;
    const QCPRange range = results.Chart(tab).xAxis->range();
    const double x = range.lower + fraction * (range.upper - range.lower);
    results.ChartEngMouseMove(tab, QPointF(results.Chart(tab).xAxis->coordToPixel(x),
                                           results.Chart(tab).yAxis->coordToPixel(0.0)));
}

void CompareWithMeasurement(KorvaneApplication& korvane, const QDir& folder,
                            const QString& measured_file) {
    TFormGraph& results = korvane.FormGraph();
    results.show();
    results.PageResults().setCurrentIndex(TFormGraph::EnergySpectra);
    AnswerQuestionsYes(&results);
    if (!korvane.MeasuredSpectra().LoadExpFile(measured_file.toStdString())) {
        QTextStream(stderr) << "Cannot load " << measured_file << "\n";
        return;
    }
    results.ResetZoom(-1);
    results.Smoothing().setValue(kComparisonSmoothing);
    MarkRegion(results, korvane.ResultRegions(), kPeakRegionFrom, kPeakRegionTo);
    MarkRegion(results, korvane.ResultRegions(), kPlateauRegionFrom, kPlateauRegionTo);
    PointAt(results, kPlateauRegionTo);
    korvane.ResultRegions().ShowSummation1Click();
    korvane.ChartExport().SaveChart((folder.filePath(kComparisonCsv)).toStdString());
    korvane.ChartExport().SaveChart((folder.filePath(kComparisonSvg)).toStdString());
    Save(results, folder, kComparisonScreenshot);
    // Wide enough for every column of the sums.
    korvane.Summation().resize(
        korvane.Summation().SumResults().horizontalHeader()->length() + kSummationFrame_px,
        korvane.Summation().height());
    Save(korvane.Summation(), folder, kSummationScreenshot);
}

// Start values of the screenshot fit, as fractions of the settings values.
constexpr double kFitThicknessStart = 0.8;
constexpr double kFitChargeStart = 1.2;

bool FreeFitRow(TFitForm& fit, const QString& name, double start_fraction) {
    QTableWidget& table = fit.ParameterTable();
    for (int row = 0; row < table.rowCount(); ++row) {
        if (table.item(row, TFitForm::Name)->text() != name) continue;
        QTableWidgetItem& start = *table.item(row, TFitForm::Start);
        table.item(row, TFitForm::Free)->setCheckState(Qt::Checked);
        start.setText(QString::number(start.text().toDouble() * start_fraction, 'g', 4));
        return true;
    }
    return false;
}

// Starts the fit; `done` runs once its pictures are saved. False when no
// fit could start (told on the error stream).
bool FitMeasurement(KorvaneApplication& korvane, const QDir& folder,
                    const std::function<void()>& done) {
    korvane.FormGraph().MenuAction(GraphMenu::Fit).trigger();
    TFitForm& fit = korvane.FitForm();
    if (!fit.isVisible() || !FreeFitRow(fit, "layer1.thickness", kFitThicknessStart) ||
        !FreeFitRow(fit, "charge", kFitChargeStart)) {
        QTextStream(stderr) << "The Fit window did not open with its parameters\n";
        return false;
    }
    QObject::connect(
        &fit, &TFitForm::FitEnded, &fit,
        [&korvane, &fit, folder, done] {
            QTextStream(stderr) << "Fit: " << fit.StatusLabel().text() << "\n";
            QTimer::singleShot(kSettleDelay_ms, &fit, [&korvane, &fit, folder, done] {
                Save(fit, folder, kFitScreenshot);
                Save(korvane.FormGraph(), folder, kFitResultsScreenshot);
                done();
            });
        },
        Qt::SingleShotConnection);
    fit.StartClick();
    return fit.Running();
}

const char* OutcomeText(SimulationOutcome outcome) {
    switch (outcome) {
        case SimulationOutcome::Completed:
            return "completed";
        case SimulationOutcome::Cancelled:
            return "cancelled";
        case SimulationOutcome::Failed:
            return "failed";
    }
    return "failed";
}

}  // namespace

void ScreenshotRun(KorvaneApplication& korvane, const QString& folder_path, int time_limit_ms,
                   const QString& measured_file) {
    QDir folder(folder_path);
    folder.mkpath(".");
    auto* main_window = &korvane.MainForm();

    QObject::connect(
        &korvane.Simulation(), &SimulationController::RunEnded, main_window,
        [&korvane, folder, main_window, measured_file](SimulationOutcome outcome) {
            QTextStream(stderr) << "Simulation " << OutcomeText(outcome) << "\n";
            QTimer::singleShot(
                kSettleDelay_ms, main_window,
                [&korvane, folder, main_window, outcome, measured_file] {
                    SaveAfterRun(korvane, folder);
                    ShowCrossSections(korvane, folder);
                    ShowOutOfRangeValue(korvane, folder);
                    const auto finish = [main_window](bool good) {
                        main_window->close();
                        QApplication::exit(good ? 0 : kFailureExitCode);
                    };
                    const bool completed = outcome == SimulationOutcome::Completed;
                    if (!measured_file.isEmpty() && completed) {
                        CompareWithMeasurement(korvane, folder, measured_file);
                        // A fit that cannot start fails the run.
                        if (!FitMeasurement(korvane, folder, [finish] { finish(true); }))
                            finish(false);
                        return;
                    }
                    finish(completed);
                });
        });

    QTimer::singleShot(kSettleDelay_ms, main_window, [&korvane, folder] {
        TFormTarget& target = korvane.FormTarget();
        target.show();
        korvane.FormSimMsg().show();
        target.Controls().ButtonSimulation->click();
        if (korvane.Simulation().EngineRunning()) Save(target, folder, kTargetRunningScreenshot);
    });

    // Every event loop ends, a message box's included.
    QTimer::singleShot(time_limit_ms, main_window, [] {
        QTextStream(stderr) << "The simulation did not end in time\n";
        QApplication::exit(kFailureExitCode);
    });
}

}  // namespace korvane
