// What the results window shows after a run, through the whole program with
// the real engine: each run is shown whole unless the user zoomed since the
// last one, and loading another sample's settings clears the measured
// spectra, regions and sums of the one before.
#include <qcustomplot.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "gui/app/application.h"
#include "gui/forms/Graph.h"
#include "gui/forms/Main.h"
#include "gui/forms/Summation.h"
#include "gui/forms/Target.h"
#include "gui/forms/graph_measured.h"
#include "gui/forms/graph_regions.h"
#include "gui/forms/graph_slot_series.h"
#include "gui/forms/simulation_controller.h"
#include "gui/forms/simulation_controls.h"
#include "tests/gui_forms/program_fixture.h"
#include "tests/gui_forms/scripted_dialogs.h"

namespace korvane::testing {
namespace {

constexpr int kRunTimeout_ms = 120000;

const std::filesystem::path kExamples = std::filesystem::path(KORVANE_SOURCE_DIR) / "examples";

class ExampleProgram {
public:
    ExampleProgram() {
        std::filesystem::create_symlink(std::filesystem::path(KORVANE_PROGRAM_DIR) / "Sintrel",
                                        folders.Program() / "Sintrel");
        for (const char* example : {"rbs-au-si.mei", "meis-sio2-si.mei"})
            std::filesystem::copy_file(kExamples / example, folders.Start() / example);
        korvane.emplace(folders.Context({(folders.Start() / "rbs-au-si.mei").string()}), dialogs);
        korvane->Show();
        korvane->FormTarget().show();
    }

    void Run() {
        Click(korvane->FormTarget().Controls().ButtonSimulation);
        QTRY_VERIFY_WITH_TIMEOUT(!korvane->Simulation().Running(), kRunTimeout_ms);
        QCOMPARE(korvane->FormTarget().RunControls().RunStatus->text(), QString(kFinishedStatus));
    }
    TFormGraph& Graph() { return korvane->FormGraph(); }
    QCPRange Bottom(int tab) { return Graph().Chart(tab).xAxis->range(); }
    QCPRange Left(int tab) { return Graph().Chart(tab).yAxis->range(); }

    ProgramFolders folders;
    ScriptedDialogs dialogs;
    std::optional<KorvaneApplication> korvane;
};

// The largest x of every point the chart's element series hold.
double LargestDepth(TFormGraph& graph, int tab) {
    double largest = 0.0;
    for (int slot = 0; slot < TFormGraph::kSlotCount; ++slot) {
        for (const SeriesPoint& point : graph.ElementSeries(tab, slot).Points())
            largest = std::max(largest, point.x);
    }
    return largest;
}

// With KORVANE_TEST_SCREENSHOTS set to a folder, the window is saved there
// as a picture, for a person to look at.
void SaveShot(QWidget& window, const char* name) {
    if (const char* folder = std::getenv("KORVANE_TEST_SCREENSHOTS"))
        window.grab().save(QString(folder) + "/" + name);
}

double LargestYield(const GraphSlotSeries& series) {
    double largest = 0.0;
    for (const SeriesPoint& point : series.Points()) largest = std::max(largest, point.y);
    return largest;
}

}  // namespace

class RunViewWindowTest : public QObject {
    Q_OBJECT

private slots:
    void eachRunIsShownWholeUnlessTheUserZoomed();
};

void RunViewWindowTest::eachRunIsShownWholeUnlessTheUserZoomed() {
    ExampleProgram program;
    TMainForm& main = program.korvane->MainForm();
    TFormGraph& graph = program.Graph();
    GraphMeasuredSpectra& measured_spectra = program.korvane->MeasuredSpectra();
    GraphRegions& regions = program.korvane->ResultRegions();
    constexpr int kEnergy = TFormGraph::EnergySpectra;

    // A tenfold dose first: ten times the yields.
    TypeAndEnter(Edit(main, "TotalCurrent"), "100");
    program.Run();
    const double tall_top = program.Left(kEnergy).upper;

    // The measured spectrum (taken at 10 uC) in two slots, as when two
    // measurements are compared.
    const std::filesystem::path measured = kExamples / "measured" / "rbs-au-si-measured.dat";
    program.dialogs.answers = {Answer::Yes, Answer::Yes, Answer::Yes, Answer::Yes};
    QVERIFY(measured_spectra.LoadExpFile(measured));
    QVERIFY(measured_spectra.LoadExpFile(measured));
    QVERIFY(measured_spectra.ExperimentalSlots().InUse(1));

    // The dose of the measurement: the new spectrum, a tenth as high, is
    // shown whole instead of lying low in the old axes.
    TypeAndEnter(Edit(main, "TotalCurrent"), "10");
    program.Run();
    graph.PageResults().setCurrentIndex(kEnergy);
    SaveShot(graph, "second-run-whole.png");
    QVERIFY2(program.Left(kEnergy).upper < 0.5 * tall_top,
             qPrintable(QString::number(program.Left(kEnergy).upper) + " of " +
                        QString::number(tall_top)));
    QVERIFY(program.Left(kEnergy).upper >= LargestYield(graph.TotalSeries(kEnergy)));

    // A zoom of the user's since the last run stays.
    graph.PageResults().setCurrentIndex(kEnergy);
    graph.Chart(kEnergy).xAxis->setRange(1500, 1800);
    graph.Chart(kEnergy).yAxis->setRange(0, 500);
    graph.ChartZoomEnded(kEnergy);
    program.Run();
    QCOMPARE(program.Bottom(kEnergy).lower, 1500.0);
    QCOMPARE(program.Bottom(kEnergy).upper, 1800.0);
    QCOMPARE(program.Left(kEnergy).upper, 500.0);

    // A region of interest and its sums.
    graph.PageResults().setCurrentIndex(kEnergy);
    QVERIFY(QTest::qWaitForWindowExposed(&graph));
    QCustomPlot& chart = graph.Chart(kEnergy);
    regions.Sum1Click();
    regions.ChartMouseDown(kEnergy, QPointF(chart.xAxis->coordToPixel(1600), 50));
    regions.ChartMouseUp(kEnergy, QPointF(chart.xAxis->coordToPixel(1700), 50));
    QCOMPARE(regions.Regions().Count(), std::size_t{1});
    QVERIFY(!regions.MarkerLinesOn(kEnergy).empty());

    // Another sample: the settings of the SiO2 MEIS example (the dose edit is
    // let go). Nothing of the gold sample's measurement stays.
    program.dialogs.answers = {Answer::No};
    QVERIFY(main.LoadSettingsFile(program.folders.Start() / "meis-sio2-si.mei"));
    for (std::size_t slot = 0; slot < kExpSlotCount; ++slot)
        QVERIFY(!measured_spectra.ExperimentalSlots().InUse(slot));
    QCOMPARE(regions.Regions().Count(), std::size_t{0});
    QVERIFY(regions.MarkerLinesOn(kEnergy).empty());
    QCOMPARE(program.korvane->Summation().RowCount(), 2);

    // Its run is shown whole on every chart, the depth charts over the
    // depth of the new target.
    program.Run();
    graph.PageResults().setCurrentIndex(kEnergy);
    SaveShot(graph, "other-sample-energy.png");
    // The measured spectra that went are neither drawn nor in the legend.
    for (int slot = 0; slot < 2; ++slot) {
        QVERIFY(!graph.ExpSeries(kEnergy, slot).IsVisible());
        QVERIFY(!graph.ExpSeries(TFormGraph::EnergySpectra2, slot).IsVisible());
    }
    graph.PageResults().setCurrentIndex(TFormGraph::DepthE15);
    SaveShot(graph, "other-sample-depth.png");
    const std::vector<SeriesPoint> total = graph.TotalSeries(kEnergy).Points();
    QVERIFY(!total.empty());
    const auto [lowest, highest] = std::minmax_element(
        total.begin(), total.end(), [](const auto& a, const auto& b) { return a.x < b.x; });
    // The whole of the new spectrum, and not the old 2 MeV range.
    QVERIFY(program.Bottom(kEnergy).lower <= lowest->x);
    QVERIFY(program.Bottom(kEnergy).upper >= highest->x);
    QVERIFY2(program.Bottom(kEnergy).upper < 1.5 * highest->x,
             qPrintable(QString::number(program.Bottom(kEnergy).upper)));
    QVERIFY(program.Left(kEnergy).upper >= LargestYield(graph.TotalSeries(kEnergy)));
    for (const int depth_tab : {int(TFormGraph::DepthComposition), int(TFormGraph::DepthE15)}) {
        QCOMPARE(program.Bottom(depth_tab).lower, 0.0);
        QCOMPARE(program.Bottom(depth_tab).upper, LargestDepth(graph, depth_tab));
    }
    QVERIFY2(program.dialogs.errors.isEmpty(), qPrintable(program.dialogs.errors.join("\n")));
}

}  // namespace korvane::testing

QTEST_MAIN(korvane::testing::RunViewWindowTest)
#include "run_view_window_test.moc"
