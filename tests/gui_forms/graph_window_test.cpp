// The results window: element slots and their check boxes, the series drawn
// from a run's result folder, layer blocks as separate curves, zoom history,
// reset, the logarithmic yield axis, the scale marker, smoothing and the
// mouse read-out.
#include <qcustomplot.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "gui/forms/Graph.h"
#include "gui/forms/Setscale.h"
#include "gui/forms/Simmessage.h"
#include "gui/forms/radio_group.h"
#include "gui/model/settings_document.h"
#include "gui/model/settings_text_writer.h"
#include "tests/gui_forms/scripted_dialogs.h"
#include "tests/gui_forms/xy_file_points.h"

namespace korvane::testing {

namespace {

namespace fs = std::filesystem;

// A run of silicon and oxygen written in the engine's formats: silicon's
// layer file holds two blocks (two layers) whose energies overlap.
const fs::path kRunFolder = fs::path(KORVANE_SOURCE_DIR) / "tests" / "fixtures" / "graph" / "run";

void WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream file(path);
    file << text;
}

std::vector<SeriesPoint> CurvePoints(const QCPGraph& graph) {
    std::vector<SeriesPoint> points;
    for (const QCPGraphData& point : *graph.data()) points.push_back({point.key, point.value});
    return points;
}

MainParameters Parameters(const std::string& beam_energy_keV, const std::string& kev_per_channel) {
    MainParameters parameters = InitialMainParameters();
    parameters.Text(MainEdit::Energy) = beam_energy_keV;
    parameters.Text(MainEdit::KeVPerChannel) = kev_per_channel;
    parameters.pileup = PileupMode::NoPileup;
    return parameters;
}

struct GraphWindow {
    explicit GraphWindow(MainParameters values = Parameters("1000", "1"))
        : parameters(std::move(values)),
          form(parameters, scale, dialogs,
               GraphViewSetup{.result_folder = {},
                              .depth_files = [this](const std::filesystem::path& path) {
                                  depth_files.push_back(path);
                              }}) {}

    MainParameters parameters;
    ScriptedDialogs dialogs;
    TScaleForm scale;
    // The depth profile files the window told of reading.
    std::vector<std::filesystem::path> depth_files;
    TFormGraph form;
};

QCPRange Bottom(TFormGraph& form, int tab) {
    return form.Chart(tab).xAxis->range();
}
QCPRange Left(TFormGraph& form, int tab) {
    return form.Chart(tab).yAxis->range();
}

void SetAxes(TFormGraph& form, int tab, double x0, double x1, double y0, double y1) {
    form.Chart(tab).xAxis->setRange(x0, x1);
    form.Chart(tab).yAxis->setRange(y0, y1);
}

}  // namespace

class GraphWindowTest : public QObject {
    Q_OBJECT

private slots:
    void checkBoxesCarryTheElementNamesAndFreeSlotsHide();
    void runResultsAreDrawnWithExactlyTheFilesPoints();
    void resultFileNamesAreFoundWhateverTheirLetterCase();
    void seriesAreReadOncePerRunAndUncheckedSeriesHide();
    void resetFitsTheShownSeriesAndUndoStepsBackThroughZooms();
    void aMouseDragZoomsAndIsRecorded();
    void elevenZoomsLeaveNineUndos();
    void aSecondRunKeepsTabAndZoomWhenSeveralSlotsWereShown();
    void logSwitchesTheYieldAxis();
    void theScaleMarkerMultipliesSimulatedYieldsAtAndBelowItsEnergy();
    void aScaleThatIsNoNumberIsReportedAndDrawsNothing();
    void pointerSizeNeedsAnEnergyCalibration();
    void readOutNamesTheTargetMassAndItsYieldPer1e15Atoms();
    void readOutYieldIsTheSpectrumValueAtTheCursorEnergy();
    void scaleAndSmoothingSettingsSurviveTheSettingsFile();
    void messageWindowHasOutputAboveAndErrorsBelow();
};

void GraphWindowTest::checkBoxesCarryTheElementNamesAndFreeSlotsHide() {
    GraphWindow window;
    QTemporaryDir empty_folder;
    window.form.ShowRunResults({"Si_a", "Si_b", "Si_c", "O"}, empty_folder.path().toStdString());

    const QStringList names = {"Si_a", "Si_b", "Si_c", "O"};
    for (int tab = 0; tab < TFormGraph::kTabCount; ++tab) {
        for (int slot = 0; slot < TFormGraph::kSlotCount; ++slot) {
            QCheckBox& box = window.form.ElementCheckBox(tab, slot);
            if (slot < names.size()) {
                QCOMPARE(box.text(), names[slot]);
                QVERIFY(box.isChecked());
                QVERIFY(!box.isHidden());
                QCOMPARE(box.pos(), QPoint(6, 88 + 16 * slot));
                // The series title is the first two characters of the name;
                // the missing files leave the series empty, the box checked.
                QCOMPARE(window.form.ElementSeries(tab, slot).Title(), names[slot].left(2));
                QVERIFY(window.form.ElementSeries(tab, slot).IsEmpty());
            } else {
                QVERIFY(box.isHidden());
                QVERIFY(!box.isChecked());
            }
        }
    }
    const std::vector<std::string> keys = {"14a", "14b", "14c", "08", ""};
    for (int slot = 0; slot < 5; ++slot) QCOMPARE(window.form.FileKey(slot), keys[slot]);
    QCOMPARE(window.form.windowTitle(), QString("Graph"));
    QCOMPARE(window.form.PageResults().tabText(3), QString("Composition(atoms/cm2)"));
}

void GraphWindowTest::runResultsAreDrawnWithExactlyTheFilesPoints() {
    GraphWindow window;
    window.form.ShowRunResults({"Si", "O"}, kRunFolder);
    TFormGraph& form = window.form;

    // Energy Spectra: one continuous curve per element, the points of 14.teng.
    GraphSlotSeries& silicon = form.ElementSeries(TFormGraph::EnergySpectra, 0);
    QCOMPARE(silicon.CurveCount(), std::size_t{1});
    QCOMPARE(
        silicon.Points(),
        (std::vector<SeriesPoint>{{500.5, 10}, {501.5, 20}, {502.5, 40}, {503.5, 30}, {504.5, 5}}));
    QCOMPARE(form.ElementSeries(TFormGraph::EnergySpectra, 1).Points(),
             (std::vector<SeriesPoint>{{300.5, 7}, {301.5, 9}}));
    // The total comes from the engine's lower-case "meis.eng".
    QCOMPARE(form.TotalSeries(TFormGraph::EnergySpectra).PointCount(), std::size_t{7});
    QCOMPARE(form.TotalSeries(TFormGraph::EnergySpectra).Title(), QString("Total  "));
    QVERIFY(form.TotalSeries(TFormGraph::EnergySpectra).IsVisible());

    // Detail: the two layer blocks of silicon are two curves, the second not
    // joined to the end of the first.
    GraphSlotSeries& layers = form.ElementSeries(TFormGraph::EnergySpectra2, 0);
    QCOMPARE(layers.CurveCount(), std::size_t{2});
    QCOMPARE(CurvePoints(layers.Curve(0)),
             (std::vector<SeriesPoint>{{500.5, 4}, {501.5, 8}, {502.5, 6}}));
    QCOMPARE(CurvePoints(layers.Curve(1)), (std::vector<SeriesPoint>{{501.5, 12}, {502.5, 34}}));
    QVERIFY(layers.IsVisible());
    QCOMPARE(layers.Curve(1).pen().color(), QColor(0, 0, 255));
    QCOMPARE(form.ElementSeries(TFormGraph::EnergySpectra2, 1).Curve(0).pen().color(),
             QColor(0, 255, 0));

    // Depth profiles: (depth, composition); the third number of .pdep is not drawn.
    QCOMPARE(form.ElementSeries(TFormGraph::DepthComposition, 0).Points(),
             (std::vector<SeriesPoint>{{0, 0.33333}, {120, 0.33333}, {240, 1}}));
    QCOMPARE(form.ElementSeries(TFormGraph::DepthE15, 0).Points(),
             (std::vector<SeriesPoint>{{5, 0.33333}, {66.5, 1}}));
    QCOMPARE(form.ElementSeries(TFormGraph::DepthE15, 1).Points(),
             (std::vector<SeriesPoint>{{5, 0.66667}}));
    QCOMPARE(form.ElementSeries(TFormGraph::DepthComposition, 0).Curve(0).pen().width(), 2);
    // The depth files opened are told (the debug window lists them).
    QVERIFY(std::find(window.depth_files.begin(), window.depth_files.end(),
                      kRunFolder / "14.pdepA") != window.depth_files.end());

    // Without pile-up the pile-up boxes are hidden and unchecked, nothing drawn.
    for (int tab : {TFormGraph::EnergySpectra, TFormGraph::EnergySpectra2}) {
        QVERIFY(form.PileupCheckBox(tab).isHidden());
        QVERIFY(!form.PileupCheckBox(tab).isChecked());
        QVERIFY(!form.PileupSeries(tab).IsVisible());
        QVERIFY(!form.TotalCheckBox(tab).isHidden());
    }
    // A first run shows the Detail tab, fully zoomed out.
    QCOMPARE(form.PageResults().currentIndex(), int(TFormGraph::EnergySpectra2));
    QCOMPARE(Bottom(form, TFormGraph::EnergySpectra2).lower, 300.5);
    QCOMPARE(Bottom(form, TFormGraph::EnergySpectra2).upper, 504.5);
    // Composition charts: depth from 0 to the deepest point, fraction -0.01 to 1.05.
    QCOMPARE(Bottom(form, TFormGraph::DepthComposition).upper, 240.0);
    QCOMPARE(Left(form, TFormGraph::DepthComposition).lower, -0.01);
    QCOMPARE(Left(form, TFormGraph::DepthComposition).upper, 1.05);
}

void GraphWindowTest::resultFileNamesAreFoundWhateverTheirLetterCase() {
    QTemporaryDir folder;
    const fs::path run = folder.path().toStdString();
    WriteFile(run / "14.TENG", "      500.500000     10.000000\n      501.500000     20.000000\n");
    WriteFile(run / "14.Eng", "      500.500000      4.000000\n\n      501.500000     12.000000\n");
    WriteFile(run / "14.PDEPA", "      0.000     1.00000\n");
    WriteFile(run / "MEIS.ENG", "      500.500000     10.000000\n");
    WriteFile(run / "Meis.Epup", "      500.500000      0.250000\n");

    MainParameters with_pileup = Parameters("1000", "1");
    with_pileup.pileup = PileupMode::Pileup;
    GraphWindow window(with_pileup);
    window.form.ShowRunResults({"Si"}, run);

    TFormGraph& form = window.form;
    QCOMPARE(form.ElementSeries(TFormGraph::EnergySpectra, 0).PointCount(), std::size_t{2});
    QCOMPARE(form.ElementSeries(TFormGraph::EnergySpectra2, 0).CurveCount(), std::size_t{2});
    QCOMPARE(form.ElementSeries(TFormGraph::DepthComposition, 0).PointCount(), std::size_t{1});
    QCOMPARE(form.TotalSeries(TFormGraph::EnergySpectra2).PointCount(), std::size_t{1});
    // With "pileup" chosen the pile-up boxes are shown and checked and the
    // pile-up spectrum is drawn.
    QVERIFY(!form.PileupCheckBox(TFormGraph::EnergySpectra).isHidden());
    QCOMPARE(form.PileupSeries(TFormGraph::EnergySpectra).Points(),
             (std::vector<SeriesPoint>{{500.5, 0.25}}));
    QVERIFY(form.PileupSeries(TFormGraph::EnergySpectra).IsVisible());
}

void GraphWindowTest::seriesAreReadOncePerRunAndUncheckedSeriesHide() {
    QTemporaryDir folder;
    const fs::path run = folder.path().toStdString();
    for (const auto& entry : fs::directory_iterator(kRunFolder))
        fs::copy_file(entry.path(), run / entry.path().filename());
    GraphWindow window;
    TFormGraph& form = window.form;
    form.ShowRunResults({"Si", "O"}, run);

    // The files change after the run; a click on a box draws what was read.
    WriteFile(run / "14.teng", "      100.000000      1.000000\n");
    QCheckBox& oxygen = form.ElementCheckBox(TFormGraph::EnergySpectra, 1);
    oxygen.click();
    QVERIFY(!form.ElementSeries(TFormGraph::EnergySpectra, 1).IsVisible());
    QVERIFY(form.ElementSeries(TFormGraph::EnergySpectra, 0).IsVisible());
    QCOMPARE(form.ElementSeries(TFormGraph::EnergySpectra, 0).PointCount(), std::size_t{5});
    oxygen.click();
    QVERIFY(form.ElementSeries(TFormGraph::EnergySpectra, 1).IsVisible());
    QCOMPARE(form.ElementSeries(TFormGraph::EnergySpectra, 1).PointCount(), std::size_t{2});

    form.TotalCheckBox(TFormGraph::EnergySpectra).click();
    QVERIFY(!form.TotalSeries(TFormGraph::EnergySpectra).IsVisible());
    QVERIFY(form.TotalSeries(TFormGraph::EnergySpectra2).IsVisible());

    // Emptying the series is what makes the next read happen.
    form.ClearSimulatedSeries();
    QVERIFY(form.ElementSeries(TFormGraph::EnergySpectra2, 0).IsEmpty());
    QCOMPARE(form.ElementSeries(TFormGraph::EnergySpectra2, 0).CurveCount(), std::size_t{1});
    form.RefreshSeries();
    QCOMPARE(form.ElementSeries(TFormGraph::EnergySpectra, 0).Points(),
             (std::vector<SeriesPoint>{{100, 1}}));
    QCOMPARE(form.ElementSeries(TFormGraph::EnergySpectra2, 0).CurveCount(), std::size_t{2});
    // The unchecked total stays unread and hidden.
    QVERIFY(form.TotalSeries(TFormGraph::EnergySpectra).IsEmpty());
    QVERIFY(!form.TotalSeries(TFormGraph::EnergySpectra).IsVisible());
}

void GraphWindowTest::resetFitsTheShownSeriesAndUndoStepsBackThroughZooms() {
    GraphWindow window;
    TFormGraph& form = window.form;
    form.ShowRunResults({"Si", "O"}, kRunFolder);
    form.PageResults().setCurrentIndex(TFormGraph::EnergySpectra);

    // Shown series span 300.5 to 504.5 keV; the largest yield is 40, so the
    // top is 40 x 1.05 x 1.05 = 44.1.
    form.ZoomResetBtnClick();
    QCOMPARE(Bottom(form, 0).lower, 300.5);
    QCOMPARE(Bottom(form, 0).upper, 504.5);
    QCOMPARE(Left(form, 0).lower, -0.01);
    QVERIFY(qAbs(Left(form, 0).upper - 44.1) < 1e-9);

    SetAxes(form, 0, 512.7, 698.4, 1.9, 30.2);
    form.ChartZoomEnded(0);
    SetAxes(form, 0, 600.2, 650.8, 2.5, 20.5);
    form.ChartZoomEnded(0);
    form.UndoZoomBtnClick();
    QCOMPARE(Bottom(form, 0).lower, 512.0);
    QCOMPARE(Bottom(form, 0).upper, 698.0);
    QCOMPARE(Left(form, 0).lower, 1.0);
    QCOMPARE(Left(form, 0).upper, 30.0);
    form.UndoZoomBtnClick();  // back to the reset state, whole numbers
    QCOMPARE(Bottom(form, 0).lower, 300.0);
    QCOMPARE(Bottom(form, 0).upper, 504.0);
    form.UndoZoomBtnClick();  // nothing left
    QCOMPARE(Bottom(form, 0).upper, 504.0);
    QCOMPARE(form.ChartZoomHistory(0).Position(), 0);

    // Undo works on the active tab only.
    SetAxes(form, 1, 400, 450, 0, 10);
    form.ChartZoomEnded(1);
    form.UndoZoomBtnClick();
    QCOMPARE(Bottom(form, 1).lower, 400.0);

    // A hidden series does not count for the reset.
    form.ElementCheckBox(TFormGraph::EnergySpectra, 1).click();
    form.TotalCheckBox(TFormGraph::EnergySpectra).click();
    form.ZoomResetBtnClick();
    QCOMPARE(Bottom(form, 0).lower, 500.5);
}

void GraphWindowTest::aMouseDragZoomsAndIsRecorded() {
    GraphWindow window;
    TFormGraph& form = window.form;
    form.ShowRunResults({"Si", "O"}, kRunFolder);
    form.PageResults().setCurrentIndex(TFormGraph::EnergySpectra);
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCustomPlot& chart = form.Chart(TFormGraph::EnergySpectra);
    chart.replot();
    const QCPRange before = Bottom(form, 0);

    // Drag a rectangle over the middle of the plot area.
    const QRect area = chart.axisRect()->rect();
    const QPoint from = area.topLeft() + QPoint(area.width() / 4, area.height() / 4);
    const QPoint to = area.topLeft() + QPoint(area.width() / 2, area.height() / 2);
    QTest::mousePress(&chart, Qt::LeftButton, {}, from);
    QTest::mouseMove(&chart, to);
    QTest::mouseRelease(&chart, Qt::LeftButton, {}, to);

    const QCPRange after = Bottom(form, 0);
    QVERIFY(after.lower > before.lower);
    QVERIFY(after.upper < before.upper);
    QCOMPARE(form.ChartZoomHistory(0).Position(), 1);
    QCOMPARE(form.ChartZoomHistory(0).Entry(1).bottom_min, std::trunc(after.lower));

    form.UndoZoomBtnClick();
    QCOMPARE(Bottom(form, 0).lower, 300.0);
    QCOMPARE(Bottom(form, 0).upper, 504.0);
}

void GraphWindowTest::elevenZoomsLeaveNineUndos() {
    GraphWindow window;
    TFormGraph& form = window.form;
    form.ShowRunResults({"Si"}, kRunFolder);
    form.PageResults().setCurrentIndex(TFormGraph::EnergySpectra);
    form.ZoomResetBtnClick();
    for (int zoom = 1; zoom <= 11; ++zoom) {
        SetAxes(form, 0, 500 + zoom, 600 - zoom, 0, 50);
        form.ChartZoomEnded(0);
    }
    for (int undo = 0; undo < 9; ++undo) form.UndoZoomBtnClick();
    // The state after the second zoom; the reset and the first zoom dropped out.
    QCOMPARE(Bottom(form, 0).lower, 502.0);
    QCOMPARE(Bottom(form, 0).upper, 598.0);
    form.UndoZoomBtnClick();
    QCOMPARE(Bottom(form, 0).lower, 502.0);
    QCOMPARE(form.ChartZoomHistory(0).Position(), 0);
}

void GraphWindowTest::aSecondRunKeepsTabAndZoomWhenSeveralSlotsWereShown() {
    GraphWindow window;
    TFormGraph& form = window.form;
    form.ShowRunResults({"Si", "O"}, kRunFolder);
    form.PageResults().setCurrentIndex(TFormGraph::DepthE15);
    SetAxes(form, 0, 420, 480, 0, 12);
    form.ChartZoomEnded(0);  // as a mouse drag ends

    form.ShowRunResults({"O", "Si"}, kRunFolder);
    QCOMPARE(form.PageResults().currentIndex(), int(TFormGraph::DepthE15));
    QCOMPARE(Bottom(form, 0).lower, 420.0);
    QCOMPARE(form.ElementCheckBox(0, 0).text(), QString("O"));
    QCOMPARE(form.ElementSeries(0, 0).PointCount(), std::size_t{2});
    QCOMPARE(form.ElementSeries(0, 1).PointCount(), std::size_t{5});

    // Not zoomed again since that run: the next one shows its whole range.
    form.ShowRunResults({"O", "Si"}, kRunFolder);
    QCOMPARE(form.PageResults().currentIndex(), int(TFormGraph::DepthE15));
    QCOMPARE(Bottom(form, 0).lower, 300.5);

    // With one slot shown before, the next run resets and shows the Detail tab.
    form.ShowRunResults({"Si"}, kRunFolder);
    form.PageResults().setCurrentIndex(TFormGraph::DepthE15);
    form.ShowRunResults({"Si"}, kRunFolder);
    QCOMPARE(form.PageResults().currentIndex(), int(TFormGraph::EnergySpectra2));
    QCOMPARE(Bottom(form, 0).lower, 300.5);  // silicon and the total, fitted again
}

void GraphWindowTest::logSwitchesTheYieldAxis() {
    GraphWindow window;
    TFormGraph& form = window.form;
    form.ShowRunResults({"Si"}, kRunFolder);
    const double top = Left(form, 0).upper;

    form.LogCheckBox(0).click();
    QCOMPARE(form.Chart(0).yAxis->scaleType(), QCPAxis::stLogarithmic);
    QCOMPARE(Left(form, 0).lower, 0.1);
    QCOMPARE(Left(form, 0).upper, top);
    QCOMPARE(form.Chart(1).yAxis->scaleType(), QCPAxis::stLinear);  // the other tab's own box

    form.ResetZoom(0);
    QCOMPARE(Left(form, 0).lower, 0.001);
    form.LogCheckBox(0).click();
    QCOMPARE(form.Chart(0).yAxis->scaleType(), QCPAxis::stLinear);
    QCOMPARE(Left(form, 0).lower, 0.0);
}

void GraphWindowTest::theScaleMarkerMultipliesSimulatedYieldsAtAndBelowItsEnergy() {
    QTemporaryDir folder;
    const fs::path run = folder.path().toStdString();
    WriteFile(run / "79.teng",
              "       84.900000      2.000000\n       85.000000      3.000000\n"
              "       85.100000      4.000000\n");
    GraphWindow window(Parameters("100", "1"));
    window.scale.Setting().SetItemIndex(0);  // "On", factor 10 at 85.0 keV
    window.form.ShowRunResults({"Au"}, run);

    QCOMPARE(window.form.ElementSeries(0, 0).Points(),
             (std::vector<SeriesPoint>{{84.9, 20}, {85.0, 30}, {85.1, 4}}));

    window.scale.Setting().SetItemIndex(1);  // "Off": nothing changes
    window.form.ClearSimulatedSeries();
    window.form.LoadEnergySeries();
    QCOMPARE(window.form.ElementSeries(0, 0).Points(),
             (std::vector<SeriesPoint>{{84.9, 2}, {85.0, 3}, {85.1, 4}}));
}

void GraphWindowTest::aScaleThatIsNoNumberIsReportedAndDrawsNothing() {
    GraphWindow window;
    window.scale.Setting().SetItemIndex(0);
    window.scale.EditScale().setText("ten");
    window.form.ShowRunResults({"Si"}, kRunFolder);
    QCOMPARE(window.dialogs.errors.size(), 1);
    QVERIFY(window.dialogs.errors.front().contains("ten"));
    QVERIFY(window.form.ElementSeries(0, 0).IsEmpty());

    window.scale.EditScale().setText("10");
    window.form.ShowRunResults({"Si"}, kRunFolder);
    QCOMPARE(window.dialogs.errors.size(), 1);
    QCOMPARE(window.form.ElementSeries(0, 0).PointCount(), std::size_t{5});
}

void GraphWindowTest::pointerSizeNeedsAnEnergyCalibration() {
    GraphWindow window(Parameters("100", "0"));
    auto point_size = [&] { return window.form.ExpSeries(0, 3).Curve(0).scatterStyle().size(); };
    QCOMPARE(point_size(), 2.0);
    window.form.PageResults().setCurrentIndex(TFormGraph::EnergySpectra);
    window.form.PointerSize().SetItemIndex(3);
    window.form.PointerSizeClick();
    QCOMPARE(point_size(), 2.0);  // keV per channel 0: no change

    window.parameters.Text(MainEdit::KeVPerChannel) = "0.5";
    window.form.PointerSizeClick();
    QCOMPARE(point_size(), 4.0);  // item "4" (index 3): 3 + 1 pixels
    QCOMPARE(window.form.ExpSeries(1, 3).Curve(0).scatterStyle().size(), 2.0);

    window.form.PageResults().setCurrentIndex(TFormGraph::DepthE15);
    window.form.PointerSize().SetItemIndex(0);
    window.form.PointerSizeClick();
    QCOMPARE(point_size(), 4.0);  // composition tabs: nothing changes
}

void GraphWindowTest::readOutNamesTheTargetMassAndItsYieldPer1e15Atoms() {
    MainParameters helium = Parameters("100", "0.1");
    // Texts built as strings and moved in (GCC 12 warns falsely on short
    // literals assigned to strings).
    const std::pair<MainEdit, std::string> texts[] = {
        {MainEdit::Z1Number, "2"},          {MainEdit::Z1Mass, "4.0026"},
        {MainEdit::ScatteringAngle, "150"}, {MainEdit::Theta1, "0"},
        {MainEdit::TotalCurrent, "10"},  // uC
        {MainEdit::SolidAngle, "1"},     // msr
        {MainEdit::DetecEfficiency, "1"},   {MainEdit::EditFraction, "0.5"}};
    for (const auto& [edit, text] : texts) helium.Text(edit) = text;
    helium.cross_section = CrossSectionModel::Rutherford;
    helium.fraction = FractionModel::Fixed;
    GraphWindow window(helium);
    TFormGraph& form = window.form;
    form.ShowRunResults({"Si"}, kRunFolder);
    form.PageResults().setCurrentIndex(TFormGraph::EnergySpectra);
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    SetAxes(form, 0, 0, 110, 0, 100);
    form.Chart(0).replot();

    // Kinematic factor of 28Si (27.9769 u) for 4.0026 u at 150 degrees.
    const double m1 = 4.0026, m2 = 27.9769265, theta = 150.0 * M_PI / 180.0;
    const double root = std::sqrt(m2 * m2 - m1 * m1 * std::sin(theta) * std::sin(theta));
    const double k = std::pow((root + m1 * std::cos(theta)) / (m1 + m2), 2);
    const double energy_keV = 100.0 * k;
    const QPointF pixel(form.Chart(0).xAxis->coordToPixel(energy_keV),
                        form.Chart(0).yAxis->coordToPixel(25.0));
    form.ChartEngMouseMove(TFormGraph::EnergySpectra, pixel);

    QVERIFY(qAbs(form.EnergyLabel().text().toDouble() - energy_keV) < 0.001);
    // The yield is the spectra's value at that energy, not the cursor's
    // height: the total spectrum starts at 300.5 keV, so none reaches it.
    QCOMPARE(form.YieldLabel().text(), QString("-"));
    QVERIFY(qAbs(form.MassLabel().text().toDouble() - 27.98) < 0.01);
    QCOMPARE(form.ElemLabel().text(), QString("Si28(92.2), Si"));

    // Expected yield of 1E15 Si atoms/cm2 (mean mass 28.0855 u), Rutherford
    // cross section in the laboratory frame at the beam energy:
    // (Z1 Z2 e^2 / 4E)^2 4 (sqrt(M^2 - m^2 sin^2) + M cos)^2 / (M sin^4 sqrt(M^2 - m^2 sin^2)).
    const double mean_mass = 28.0855;
    const double e2_keV_cm = 1.439968e-10;  // e^2 / (4 pi eps0), keV cm
    const double w = std::sqrt(mean_mass * mean_mass - std::pow(m1 * std::sin(theta), 2));
    const double sigma_cm2 = std::pow(2 * 14 * e2_keV_cm / (4 * 100.0), 2) * 4 *
                             std::pow(w + mean_mass * std::cos(theta), 2) /
                             (mean_mass * std::pow(std::sin(theta), 4) * w);
    const double ions = 10e-6 / 1.602e-19;
    const double expected = ions * sigma_cm2 * 1e-3 * 0.5 * 1.0 * 1e15;
    const QStringList words = form.PesudoSigmaLabel().text().split(' ', Qt::SkipEmptyParts);
    QCOMPARE(words.size(), 2);
    QCOMPARE(words[1], QString("(Si)"));
    QVERIFY2(qAbs(words[0].toDouble() / expected - 1) < 1e-4,
             qPrintable(words[0] + " vs " + QString::number(expected)));

    // Outside 1 keV .. 1.1 E0 nothing changes.
    form.ChartEngMouseMove(TFormGraph::EnergySpectra,
                           QPointF(form.Chart(0).xAxis->coordToPixel(0.5), pixel.y()));
    QVERIFY(qAbs(form.EnergyLabel().text().toDouble() - energy_keV) < 0.001);
}

void GraphWindowTest::readOutYieldIsTheSpectrumValueAtTheCursorEnergy() {
    GraphWindow window;  // 1000 keV beam
    TFormGraph& form = window.form;
    form.ShowRunResults({"Si"}, kRunFolder);
    form.PageResults().setCurrentIndex(TFormGraph::EnergySpectra);
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    SetAxes(form, 0, 280, 520, 0, 100);
    form.Chart(0).replot();
    auto move_to = [&form](double energy_keV, double yield) {
        form.ChartEngMouseMove(TFormGraph::EnergySpectra,
                               QPointF(form.Chart(0).xAxis->coordToPixel(energy_keV),
                                       form.Chart(0).yAxis->coordToPixel(yield)));
        return form.YieldLabel().text();
    };
    // meis.eng holds 500.5 keV: 10 and 501.5 keV: 20 counts; halfway between
    // them the straight line gives 15, wherever the cursor is in height.
    const std::vector<SeriesPoint> total = PointsAfterHeader(kRunFolder / "meis.eng", 0);
    QCOMPARE(total.at(2).x, 500.5);
    QCOMPARE(total.at(3).x, 501.5);
    const double halfway = 0.5 * (total[2].y + total[3].y);
    QCOMPARE(move_to(501.0, 80.0), QString::number(halfway, 'f', 3) + " (sim.)");
    QCOMPARE(move_to(503.5, 2.0), QString::number(total[5].y, 'f', 3) + " (sim.)");
    // Between the two blocks of the file (301.5 .. 500.5 keV) the line joins
    // them; below the first point nothing reaches.
    QCOMPARE(move_to(290.0, 50.0), QString("-"));
}

void GraphWindowTest::scaleAndSmoothingSettingsSurviveTheSettingsFile() {
    GraphWindow window;
    window.scale.Setting().SetItemIndex(0);
    window.scale.EditScale().setText("25");
    window.scale.EngPosition().setText("140.5");
    window.form.Smoothing().setValue(7);
    SettingsTextWriter writer;
    window.scale.WriteSettings(writer);
    window.form.WriteSettings(writer);
    QCOMPARE(QString::fromStdString(writer.Text()),
             QString("YScale            25\nEngPosition       140.5\nScaleOnOff        0\n"
                     "Smoothing         7\n"));

    GraphWindow other;
    const SettingsDocument document = SettingsDocument::Parse(writer.Text());
    other.scale.ReadSettings(document);
    other.form.ReadSettings(document);
    QVERIFY(other.scale.IsOn());
    QCOMPARE(other.scale.EditScale().text(), QString("25"));
    QCOMPARE(other.scale.EngPosition().text(), QString("140.5"));
    QCOMPARE(other.form.Smoothing().value(), 7);

    // A smoothing beyond the scroll bar stops at its end; an unknown on/off
    // item leaves the choice.
    other.scale.ReadSettings(SettingsDocument::Parse("ScaleOnOff 5\n"));
    QVERIFY(other.scale.IsOn());
    other.form.ReadSettings(SettingsDocument::Parse("Smoothing 80\n"));
    QCOMPARE(other.form.Smoothing().value(), 50);
}

void GraphWindowTest::messageWindowHasOutputAboveAndErrorsBelow() {
    TFormSimMsg messages;
    QCOMPARE(messages.windowTitle(), QString("SimMessages"));
    QCOMPARE(messages.SimStdout().objectName(), QString("SimStdout"));
    auto* splitter = messages.findChild<QSplitter*>();
    QVERIFY(splitter != nullptr);
    QCOMPARE(splitter->widget(0), &messages.SimStdout());
    auto* panel = qobject_cast<QGroupBox*>(splitter->widget(1));
    QVERIFY(panel != nullptr);
    QCOMPARE(panel->title(), QString("Error Messages"));
    QVERIFY(panel->isAncestorOf(&messages.SimStderr()));
}

}  // namespace korvane::testing

QTEST_MAIN(korvane::testing::GraphWindowTest)
#include "graph_window_test.moc"
