// The Fit window through the whole program with the real engine library: the
// RBS example and its measured spectrum (simulated for Au 100E15 atoms/cm2 at
// 10 uC with Poisson noise) are loaded, a region of interest marked, the gold
// thickness and the charge fitted from 80 and 12. The fit runs on a worker
// thread; Accept puts the values into the target and main windows as one
// undoable step, Cancel and Reject leave everything as it was.
#include <qcustomplot.h>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QUndoStack>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "gui/app/application.h"
#include "gui/forms/Graph.h"
#include "gui/forms/Main.h"
#include "gui/forms/Target.h"
#include "gui/forms/edit_history.h"
#include "gui/forms/fit_window.h"
#include "gui/forms/graph_fit_overlay.h"
#include "gui/forms/graph_measured.h"
#include "gui/forms/graph_regions.h"
#include "gui/forms/simulation_controller.h"
#include "gui/forms/simulation_controls.h"
#include "gui/forms/target_grid_view.h"
#include "gui/model/number_text.h"
#include "tests/gui_forms/program_fixture.h"
#include "tests/gui_forms/scripted_dialogs.h"

namespace korvane::testing {
namespace {

constexpr int kFitTimeout_ms = 120000;
const std::filesystem::path kExamples = std::filesystem::path(KORVANE_SOURCE_DIR) / "examples";

// With KORVANE_TEST_SCREENSHOTS set to a folder, the window is saved there
// as a picture, for a person to look at.
void SaveShot(QWidget& window, const char* name) {
    if (const char* folder = std::getenv("KORVANE_TEST_SCREENSHOTS"))
        window.grab().save(QString(folder) + "/" + name);
}

class FitProgram {
public:
    FitProgram() {
        std::filesystem::create_symlink(std::filesystem::path(KORVANE_PROGRAM_DIR) / "Sintrel",
                                        folders.Program() / "Sintrel");
        std::filesystem::copy_file(kExamples / "rbs-au-si.mei", folders.Start() / "rbs-au-si.mei");
        korvane.emplace(folders.Context({(folders.Start() / "rbs-au-si.mei").string()}), dialogs);
        korvane->Show();
        korvane->FormTarget().show();
        korvane->FormGraph().show();
    }

    // The bundled measured spectrum (channel numbers: the question is
    // answered Yes) and the region 400 .. 1950 keV on the energy chart.
    void LoadMeasured() {
        dialogs.answers = {Answer::Yes};
        QVERIFY(korvane->MeasuredSpectra().LoadExpFile(kExamples / "measured" /
                                                       "rbs-au-si-measured.dat"));
        RegionList& regions = korvane->ResultRegions().Regions();
        regions.StartMarking();
        regions.PlaceStartLine(400, ResultsTab::EnergySpectra);
        regions.PlaceEndLine(1950, ResultsTab::EnergySpectra);
    }

    TFitForm& Fit() { return korvane->FitForm(); }
    QTableWidget& Table() { return Fit().ParameterTable(); }

    int Row(const QString& name) {
        for (int r = 0; r < Table().rowCount(); ++r) {
            if (Table().item(r, TFitForm::Name)->text() == name) return r;
        }
        qFatal("no row %s", qPrintable(name));
    }

    void Free(const QString& name, const QString& start) {
        const int row = Row(name);
        Table().item(row, TFitForm::Free)->setCheckState(Qt::Checked);
        Table().item(row, TFitForm::Start)->setText(start);
    }

    void OpenWithGoldAndCharge() {
        Find<QAction>(korvane->FormGraph(), "Fit1")->trigger();
        QVERIFY(Fit().isVisible());
        Free("layer1.thickness", "80");
        Free("charge", "12");
    }

    void StartAndWait() {
        Click(&Fit().StartButton());
        QVERIFY(Fit().Running());
        QVERIFY(!Fit().StartButton().isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(!Fit().Running(), kFitTimeout_ms);
    }

    QString DoseText() { return Text(korvane->MainForm(), "TotalCurrent"); }

    ProgramFolders folders;
    ScriptedDialogs dialogs;
    std::optional<KorvaneApplication> korvane;
};

}  // namespace

class FitWindowTest : public QObject {
    Q_OBJECT

private slots:
    void fitsTheGoldLayerAndTheAcceptedValuesCanBeUndone();
    void cancelAndRejectLeaveEverythingAsItWas();
    void whatCannotBeFittedIsToldByName();
    void aGlobalSearchFirstFindsTheGoldFromFarAway();
};

void FitWindowTest::aGlobalSearchFirstFindsTheGoldFromFarAway() {
    // The gold layer started at a fifth of its thickness, anywhere in 1 to
    // 500: with "Global search first" ticked the search runs before the
    // local fit (the status says how many simulations it took) and the fit
    // ends at the gold thickness the bundled measurement was made with.
    FitProgram program;
    program.LoadMeasured();
    Find<QAction>(program.korvane->FormGraph(), "Fit1")->trigger();
    program.Free("layer1.thickness", "20");
    const int row = program.Row("layer1.thickness");
    program.Table().item(row, TFitForm::Min)->setText("1");
    program.Table().item(row, TFitForm::Max)->setText("500");
    program.Fit().GlobalSearchBox().setChecked(true);
    program.StartAndWait();
    QVERIFY2(program.dialogs.errors.isEmpty(), qPrintable(program.dialogs.errors.join("\n")));
    QVERIFY(program.Fit().LastResult().has_value());
    const fit::FitResult& result = *program.Fit().LastResult();
    QVERIFY(result.global_evaluations > 0);
    QVERIFY(result.converged);
    const fit::ParameterResult gold = result.values[0];
    QVERIFY2(std::abs(gold.value - 100.0) < 3 * gold.uncertainty,
             qPrintable(QString("%1 +- %2").arg(gold.value).arg(gold.uncertainty)));
    QVERIFY2(program.Fit().StatusLabel().text().contains("in the global search"),
             qPrintable(program.Fit().StatusLabel().text()));
}

void FitWindowTest::fitsTheGoldLayerAndTheAcceptedValuesCanBeUndone() {
    FitProgram program;
    // The simulated spectrum beside the measured one, from the engine.
    Click(program.korvane->FormTarget().Controls().ButtonSimulation);
    QTRY_VERIFY_WITH_TIMEOUT(!program.korvane->Simulation().Running(), kFitTimeout_ms);
    program.LoadMeasured();
    program.korvane->MainModel().MarkSaved();

    program.OpenWithGoldAndCharge();
    QCOMPARE(program.Fit().RangesEdit().text(), QString("400-1950"));
    QVERIFY(program.Fit().SpectraLabel().text().contains("rbs-au-si-measured.dat"));
    QVERIFY(!program.Fit().AcceptButton().isEnabled());
    const int undo_steps = program.korvane->History().Stack().count();

    program.StartAndWait();
    QVERIFY2(program.dialogs.errors.isEmpty(), qPrintable(program.dialogs.errors.join("\n")));
    QVERIFY(program.Fit().LastResult().has_value());
    const fit::FitResult& result = *program.Fit().LastResult();
    QVERIFY(result.converged);
    // The truth within three standard deviations, each below 2 %.
    const fit::ParameterResult gold = result.values[0];
    const fit::ParameterResult dose = result.values[1];
    QVERIFY2(std::abs(gold.value - 100.0) < 3 * gold.uncertainty && gold.uncertainty < 2.0,
             qPrintable(QString("%1 +- %2").arg(gold.value).arg(gold.uncertainty)));
    QVERIFY2(std::abs(dose.value - 10.0) < 3 * dose.uncertainty && dose.uncertainty < 0.2,
             qPrintable(QString("%1 +- %2").arg(dose.value).arg(dose.uncertainty)));
    QVERIFY(program.Fit().StatusLabel().text().startsWith("Converged"));
    const int gold_row = program.Row("layer1.thickness");
    // Shown with six digits.
    QVERIFY(std::abs(program.Table().item(gold_row, TFitForm::Result)->text().toDouble() -
                     gold.value) < 1e-5 * gold.value);
    QVERIFY(program.Table().item(gold_row, TFitForm::Uncertainty)->text().toDouble() > 0.0);
    QCOMPARE(program.Table().item(gold_row, TFitForm::Start)->text(), QString("80"));

    // The energy chart: the fit curve, the residuals of the 775 points of
    // 400 .. 1950 keV in a strip below it, and the reduced chi-square.
    GraphFitOverlay& overlay = program.korvane->FitOverlay();
    QVERIFY(overlay.HasResidualStrip());
    QCOMPARE(overlay.ResidualPoints().size(), std::size_t{775});
    QVERIFY(!overlay.CurvePoints().empty());
    QCOMPARE(program.korvane->FormGraph().Chart(TFormGraph::EnergySpectra).axisRectCount(), 2);
    QVERIFY(overlay.Chi2Text().contains(QString::number(result.reduced_chi2, 'f', 3)));
    QVERIFY(std::abs(result.reduced_chi2 - 1.0) < 0.7);
    // The strip's energy axis follows the spectrum's zoom.
    QCustomPlot& chart = program.korvane->FormGraph().Chart(TFormGraph::EnergySpectra);
    const QCPRange whole = chart.xAxis->range();
    chart.xAxis->setRange(700, 1000);
    QVERIFY(chart.axisRect(1)->axis(QCPAxis::atBottom)->range() == QCPRange(700, 1000));
    chart.xAxis->setRange(whole);
    program.korvane->FormGraph().PageResults().setCurrentIndex(TFormGraph::EnergySpectra);
    SaveShot(program.korvane->FormGraph(), "fit-results-window.png");
    SaveShot(program.Fit(), "fit-window.png");

    // Nothing changed yet.
    QCOMPARE(program.korvane->Target().Tables().Slabs(0).total, std::string("100"));
    QCOMPARE(program.DoseText(), QString("10.000000"));
    QVERIFY(!program.korvane->MainModel().IsModified());

    Click(&program.Fit().AcceptButton());
    QVERIFY(!program.Fit().isVisible());
    const std::string total = program.korvane->Target().Tables().Slabs(0).total;
    // Stored with ten digits.
    QVERIFY(std::abs(ParseReal(total) - gold.value) < 1e-9 * gold.value);
    QVERIFY(std::abs(program.DoseText().toDouble() - dose.value) < 1e-9 * dose.value);
    QVERIFY(program.korvane->MainModel().IsModified());
    QCOMPARE(program.korvane->History().Stack().count(), undo_steps + 1);
    // The target window's slab grid shows the fitted areal density.
    const QAbstractItemModel& slabs = *program.korvane->FormTarget().Controls().SimThick->model();
    bool shown = false;
    for (int r = 0; r < slabs.rowCount(); ++r) {
        for (int c = 0; c < slabs.columnCount(); ++c)
            shown = shown || slabs.index(r, c).data().toString().toStdString() == total;
    }
    QVERIFY(shown);
    // The strip stays with the accepted fit.
    QVERIFY(overlay.HasResidualStrip());

    // One undo puts both values back.
    program.korvane->History().Stack().undo();
    QCOMPARE(program.korvane->Target().Tables().Slabs(0).total, std::string("100"));
    QCOMPARE(program.DoseText(), QString("10.000000"));
    program.korvane->History().Stack().redo();
    QCOMPARE(program.korvane->Target().Tables().Slabs(0).total, total);
}

void FitWindowTest::cancelAndRejectLeaveEverythingAsItWas() {
    FitProgram program;
    program.LoadMeasured();
    program.korvane->MainModel().MarkSaved();
    const EditState before{program.korvane->MainModel().Parameters(),
                           program.korvane->Target().Tables()};
    const int undo_steps = program.korvane->History().Stack().count();
    const auto unchanged = [&] {
        return EditState{program.korvane->MainModel().Parameters(),
                         program.korvane->Target().Tables()} == before &&
               program.korvane->History().Stack().count() == undo_steps &&
               !program.korvane->MainModel().IsModified();
    };

    // Cancel at once: the first simulation is still running when the flag
    // is set, so the fit stops before its first iteration.
    program.OpenWithGoldAndCharge();
    Click(&program.Fit().StartButton());
    QVERIFY(program.Fit().CancelButton().isEnabled());
    Click(&program.Fit().CancelButton());
    QTRY_VERIFY_WITH_TIMEOUT(!program.Fit().Running(), kFitTimeout_ms);
    QVERIFY(!program.Fit().LastResult().has_value());
    QVERIFY(program.Fit().StatusLabel().text().startsWith("Cancelled"));
    QVERIFY(!program.Fit().AcceptButton().isEnabled());
    QCOMPARE(program.Table().item(program.Row("layer1.thickness"), TFitForm::Start)->text(),
             QString("80"));
    QCOMPARE(program.Table().item(program.Row("layer1.thickness"), TFitForm::Result)->text(),
             QString());
    QVERIFY(!program.korvane->FitOverlay().HasResidualStrip());
    QVERIFY(unchanged());

    // A finished fit rejected: the chart loses it, the windows keep theirs.
    program.StartAndWait();
    QVERIFY(program.Fit().LastResult().has_value());
    QVERIFY(program.korvane->FitOverlay().HasResidualStrip());
    Click(&program.Fit().RejectButton());
    QVERIFY(!program.Fit().isVisible());
    QVERIFY(!program.korvane->FitOverlay().HasResidualStrip());
    QVERIFY(program.korvane->FitOverlay().CurvePoints().empty());
    QCOMPARE(program.korvane->FormGraph().Chart(TFormGraph::EnergySpectra).axisRectCount(), 1);
    QVERIFY(unchanged());

    // Closing the window while a fit runs stops it and changes nothing.
    program.OpenWithGoldAndCharge();
    Click(&program.Fit().StartButton());
    program.Fit().close();
    QVERIFY(!program.Fit().Running());
    QTest::qWait(50);  // what the stopped fit still posts is ignored
    QVERIFY(!program.korvane->FitOverlay().HasResidualStrip());
    QVERIFY(unchanged());
    QVERIFY2(program.dialogs.errors.isEmpty(), qPrintable(program.dialogs.errors.join("\n")));
}

void FitWindowTest::whatCannotBeFittedIsToldByName() {
    FitProgram program;
    // No measured spectrum: the window does not open.
    Find<QAction>(program.korvane->FormGraph(), "Fit1")->trigger();
    QVERIFY(!program.Fit().isVisible());
    QCOMPARE(program.dialogs.errors.size(), 1);
    QVERIFY2(program.dialogs.errors.back().contains("no measured spectrum"),
             qPrintable(program.dialogs.errors.back()));

    program.LoadMeasured();
    Find<QAction>(program.korvane->FormGraph(), "Fit1")->trigger();
    QVERIFY(program.Fit().isVisible());
    struct Case {
        const char* row;
        const char* column_text;
        int column;
        const char* ranges;
        const char* named;
    };
    const Case cases[] = {
        {"charge", "twelve", TFitForm::Start, "400-1950", "\"twelve\""},
        {"charge", "200", TFitForm::Start, "400-1950", "charge"},
        {"charge", "12", TFitForm::Start, "400-", "400-"},
        {"charge", "12", TFitForm::Start, "90000-95000", "rbs-au-si-measured.dat"},
    };
    for (const Case& c : cases) {
        program.dialogs.errors.clear();
        program.Free(c.row, c.column_text);
        program.Fit().RangesEdit().setText(c.ranges);
        Click(&program.Fit().StartButton());
        QVERIFY(!program.Fit().Running());
        QCOMPARE(program.dialogs.errors.size(), 1);
        QVERIFY2(program.dialogs.errors.back().contains(c.named),
                 qPrintable(program.dialogs.errors.back()));
        QVERIFY(program.Fit().StatusLabel().text().contains(c.named));
    }

    // The windows changed while the fit ran: accepting would undo that, so
    // it is refused and nothing changes.
    program.Free("charge", "12");
    program.Fit().RangesEdit().setText("400-1950");
    program.dialogs.errors.clear();
    program.StartAndWait();
    QVERIFY(program.Fit().LastResult().has_value());
    program.korvane->MainModel().SetText(MainEdit::Note, "changed meanwhile");
    const TargetTables tables = program.korvane->Target().Tables();
    Click(&program.Fit().AcceptButton());
    QCOMPARE(program.dialogs.errors.size(), 1);
    QVERIFY2(program.dialogs.errors.back().contains("changed while the fit ran"),
             qPrintable(program.dialogs.errors.back()));
    QVERIFY(program.korvane->Target().Tables() == tables);
    QCOMPARE(program.DoseText(), QString("10.000000"));
    QCOMPARE(program.korvane->MainModel().Parameters().Text(MainEdit::Note),
             std::string("changed meanwhile"));
    QVERIFY(program.Fit().isVisible());
}

}  // namespace korvane::testing

QTEST_MAIN(korvane::testing::FitWindowTest)
#include "fit_window_test.moc"
