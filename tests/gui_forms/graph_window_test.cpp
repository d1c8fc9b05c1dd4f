// The results window: element slots and their check boxes, the series drawn
// from a run's results, layer blocks as separate curves, zoom history, reset,
// the logarithmic yield axis and the scale marker.
#include <qcustomplot.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTabWidget>
#include <QTest>
#include <map>
#include <utility>

#include "gui/forms/Graph.h"
#include "gui/forms/Setscale.h"
#include "gui/forms/Simmessage.h"
#include "gui/forms/radio_group.h"

namespace korvane::testing {

namespace {

// Results held in memory, keyed by file kind and file key, counting reads.
class MemoryResults : public GraphResultSource {
public:
    std::map<std::string, std::string> keys;  // element name -> file key
    std::map<std::pair<GraphResultFile, std::string>, GraphSeriesData> files;
    mutable int loads = 0;
    mutable std::map<std::pair<GraphResultFile, std::string>, int> loads_of;

    std::vector<std::string> FileKeys(const std::vector<std::string>& names) const override {
        std::vector<std::string> result;
        for (const auto& name : names) result.push_back(keys.at(name));
        return result;
    }

    GraphSeriesData Load(const std::filesystem::path&, GraphResultFile file,
                         const std::string& key) const override {
        ++loads;
        ++loads_of[{file, key}];
        const auto found = files.find({file, key});
        return found == files.end() ? GraphSeriesData{} : found->second;
    }
};

// Silicon at 1 MeV-ish energies and oxygen, with a total; the silicon layer
// file holds two blocks (two layers) whose energies overlap.
MemoryResults SiliconOxygenRun() {
    MemoryResults results;
    results.keys = {{"Si", "14"}, {"O", "08"}};
    results.files[{GraphResultFile::ElementEnergy, "14"}] = {
        {{{500.5, 10.0}, {501.5, 20.0}, {502.5, 40.0}, {503.5, 30.0}, {504.5, 5.0}}}};
    results.files[{GraphResultFile::ElementLayerEnergy, "14"}] = {
        {{{500.5, 4.0}, {501.5, 8.0}, {502.5, 6.0}}, {{501.5, 12.0}, {502.5, 34.0}}}};
    results.files[{GraphResultFile::ElementEnergy, "08"}] = {{{{300.5, 7.0}, {301.5, 9.0}}}};
    results.files[{GraphResultFile::ElementLayerEnergy, "08"}] = {{{{300.5, 7.0}}}};
    results.files[{GraphResultFile::TotalEnergy, ""}] = {
        {{{300.5, 7.0}, {301.5, 9.0}, {500.5, 10.0}, {501.5, 20.0}, {502.5, 40.0}}}};
    results.files[{GraphResultFile::ElementDepthAngstrom, "14"}] = {
        {{{0.0, 0.33}, {120.0, 0.33}, {240.0, 1.0}}}};
    results.files[{GraphResultFile::ElementDepthAreal, "14"}] = {{{{0.0, 0.33}, {66.5, 1.0}}}};
    return results;
}

struct GraphWindow {
    explicit GraphWindow(const MemoryResults& results,
                         GraphMainValues values = {false, 1.0, 1000.0})
        : main_values(values), form(results, scale, [this] { return main_values; }) {}

    GraphMainValues main_values;
    TScaleForm scale;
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
    void runResultsAreDrawnWithTheirPointsAndLayerBlocksAsSeparateCurves();
    void seriesAreReadOncePerRunAndUncheckedSeriesHide();
    void resetFitsTheShownSeriesAndUndoStepsBackThroughZooms();
    void aMouseDragZoomsAndIsRecorded();
    void theHistoryKeepsTheLastTenStates();
    void aSecondRunKeepsTabAndZoomWhenSeveralSlotsWereShown();
    void logSwitchesTheYieldAxis();
    void theScaleMarkerMultipliesYieldsAtAndBelowItsEnergy();
    void pointerSizeNeedsAnEnergyCalibration();
    void messageWindowHasOutputAboveAndErrorsBelow();
};

void GraphWindowTest::checkBoxesCarryTheElementNamesAndFreeSlotsHide() {
    MemoryResults results;
    results.keys = {{"Si_a", "14a"}, {"Si_b", "14b"}, {"Si_c", "14c"}, {"O", "08"}};
    GraphWindow window(results);
    window.form.ShowRunResults({"Si_a", "Si_b", "Si_c", "O"}, "run");

    const QStringList names = {"Si_a", "Si_b", "Si_c", "O"};
    for (int tab = 0; tab < TFormGraph::kTabCount; ++tab) {
        for (int slot = 0; slot < TFormGraph::kSlotCount; ++slot) {
            QCheckBox& box = window.form.ElementCheckBox(tab, slot);
            if (slot < names.size()) {
                QCOMPARE(box.text(), names[slot]);
                QVERIFY(box.isChecked());
                QVERIFY(!box.isHidden());
                QCOMPARE(box.pos(), QPoint(6, 88 + 16 * slot));
                // The series title is the first two characters of the name.
                QCOMPARE(window.form.ElementSeries(tab, slot).Title(), names[slot].left(2));
            } else {
                QVERIFY(box.isHidden());
                QVERIFY(!box.isChecked());
            }
        }
    }
    QCOMPARE(window.form.FileKey(2), std::string("14c"));
    QCOMPARE(window.form.FileKey(4), std::string());
    QCOMPARE(window.form.windowTitle(), QString("Graph"));
    QCOMPARE(window.form.PageResults().tabText(3), QString("Composition(atoms/cm2)"));
}

void GraphWindowTest::runResultsAreDrawnWithTheirPointsAndLayerBlocksAsSeparateCurves() {
    const MemoryResults results = SiliconOxygenRun();
    GraphWindow window(results);
    window.form.ShowRunResults({"Si", "O"}, "run");
    TFormGraph& form = window.form;

    // Energy Spectra: one continuous curve per element.
    QCOMPARE(form.ElementSeries(TFormGraph::EnergySpectra, 0).PointCount(), std::size_t{5});
    QCOMPARE(form.ElementSeries(TFormGraph::EnergySpectra, 0).CurveCount(), std::size_t{1});
    QCOMPARE(form.ElementSeries(TFormGraph::EnergySpectra, 1).PointCount(), std::size_t{2});
    QCOMPARE(form.TotalSeries(TFormGraph::EnergySpectra).PointCount(), std::size_t{5});
    QCOMPARE(form.TotalSeries(TFormGraph::EnergySpectra).Title(), QString("Total  "));

    // Detail: the two layer blocks of silicon are two curves of 3 and 2 points,
    // the second not joined to the end of the first.
    GraphSlotSeries& layers = form.ElementSeries(TFormGraph::EnergySpectra2, 0);
    QCOMPARE(layers.CurveCount(), std::size_t{2});
    QCOMPARE(layers.Curve(0).data()->size(), 3);
    QCOMPARE(layers.Curve(1).data()->size(), 2);
    QCOMPARE(layers.Curve(1).data()->at(1)->value, 34.0);
    QVERIFY(layers.IsVisible());
    QCOMPARE(layers.Curve(1).pen().color(), QColor(0, 0, 255));
    QCOMPARE(form.ElementSeries(TFormGraph::EnergySpectra2, 1).Curve(0).pen().color(),
             QColor(0, 255, 0));

    // Depth profiles; oxygen's files are missing: empty series, box stays checked.
    QCOMPARE(form.ElementSeries(TFormGraph::DepthComposition, 0).PointCount(), std::size_t{3});
    QCOMPARE(form.ElementSeries(TFormGraph::DepthE15, 0).PointCount(), std::size_t{2});
    QVERIFY(form.ElementSeries(TFormGraph::DepthE15, 1).IsEmpty());
    QVERIFY(form.ElementCheckBox(TFormGraph::DepthE15, 1).isChecked());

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
    QCOMPARE(Bottom(form, TFormGraph::EnergySpectra2).upper, 502.5);
    // Composition charts: depth from 0 to the deepest point, fraction -0.01 to 1.05.
    QCOMPARE(Bottom(form, TFormGraph::DepthComposition).upper, 240.0);
    QCOMPARE(Left(form, TFormGraph::DepthComposition).lower, -0.01);
    QCOMPARE(Left(form, TFormGraph::DepthComposition).upper, 1.05);
}

void GraphWindowTest::seriesAreReadOncePerRunAndUncheckedSeriesHide() {
    const MemoryResults results = SiliconOxygenRun();
    GraphWindow window(results);
    window.form.ShowRunResults({"Si", "O"}, "run");
    const int loads_after_run = results.loads;
    const std::pair silicon_layers{GraphResultFile::ElementLayerEnergy, std::string("14")};
    QCOMPARE(results.loads_of[silicon_layers], 1);

    QCheckBox& oxygen = window.form.ElementCheckBox(TFormGraph::EnergySpectra, 1);
    oxygen.click();
    QVERIFY(!window.form.ElementSeries(TFormGraph::EnergySpectra, 1).IsVisible());
    // Series that hold points are not read again; only oxygen's missing depth
    // files are tried anew.
    QCOMPARE(results.loads_of[silicon_layers], 1);
    QCOMPARE(results.loads - loads_after_run, 2);
    oxygen.click();
    QVERIFY(window.form.ElementSeries(TFormGraph::EnergySpectra, 1).IsVisible());
    QCOMPARE(window.form.ElementSeries(TFormGraph::EnergySpectra, 1).PointCount(), std::size_t{2});

    window.form.ClearSimulatedSeries();
    QVERIFY(window.form.ElementSeries(TFormGraph::EnergySpectra2, 0).IsEmpty());
    QCOMPARE(window.form.ElementSeries(TFormGraph::EnergySpectra2, 0).CurveCount(), std::size_t{1});
    window.form.RefreshSeries();
    QCOMPARE(results.loads_of[silicon_layers], 2);
    QCOMPARE(window.form.ElementSeries(TFormGraph::EnergySpectra2, 0).CurveCount(), std::size_t{2});
}

void GraphWindowTest::resetFitsTheShownSeriesAndUndoStepsBackThroughZooms() {
    const MemoryResults results = SiliconOxygenRun();
    GraphWindow window(results);
    TFormGraph& form = window.form;
    form.ShowRunResults({"Si", "O"}, "run");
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
    QCOMPARE(form.ZoomHistory(0).Position(), 0);

    // Undo works on the active tab only.
    SetAxes(form, 1, 400, 450, 0, 10);
    form.ChartZoomEnded(1);
    form.UndoZoomBtnClick();
    QCOMPARE(Bottom(form, 1).lower, 400.0);
}

void GraphWindowTest::aMouseDragZoomsAndIsRecorded() {
    const MemoryResults results = SiliconOxygenRun();
    GraphWindow window(results);
    TFormGraph& form = window.form;
    form.ShowRunResults({"Si", "O"}, "run");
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
    QCOMPARE(form.ZoomHistory(0).Position(), 1);
    QCOMPARE(form.ZoomHistory(0).Current().bottom_min, static_cast<int>(after.lower));

    form.UndoZoomBtnClick();
    QCOMPARE(Bottom(form, 0).lower, 300.0);
    QCOMPARE(Bottom(form, 0).upper, 504.0);
}

void GraphWindowTest::theHistoryKeepsTheLastTenStates() {
    GraphZoomHistory history;
    history.Reset(0, 1000, 0, 100);
    for (int zoom = 1; zoom <= 11; ++zoom) history.Record(zoom, 1000 - zoom, 0, 100);
    for (int undo = 0; undo < 9; ++undo) QVERIFY(history.Undo());
    QCOMPARE(history.Current().bottom_min, 2);  // the state after the second zoom
    QVERIFY(!history.Undo());
    QCOMPARE(history.Current().bottom_max, 998);
}

void GraphWindowTest::aSecondRunKeepsTabAndZoomWhenSeveralSlotsWereShown() {
    const MemoryResults results = SiliconOxygenRun();
    GraphWindow window(results);
    TFormGraph& form = window.form;
    form.ShowRunResults({"Si", "O"}, "run");
    form.PageResults().setCurrentIndex(TFormGraph::DepthE15);
    SetAxes(form, 0, 420, 480, 0, 12);

    form.ShowRunResults({"O", "Si"}, "run");
    QCOMPARE(form.PageResults().currentIndex(), int(TFormGraph::DepthE15));
    QCOMPARE(Bottom(form, 0).lower, 420.0);
    QCOMPARE(form.ElementCheckBox(0, 0).text(), QString("O"));
    QCOMPARE(form.ElementSeries(0, 1).PointCount(), std::size_t{5});
}

void GraphWindowTest::logSwitchesTheYieldAxis() {
    const MemoryResults results = SiliconOxygenRun();
    GraphWindow window(results);
    TFormGraph& form = window.form;
    form.ShowRunResults({"Si"}, "run");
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

void GraphWindowTest::theScaleMarkerMultipliesYieldsAtAndBelowItsEnergy() {
    MemoryResults results;
    results.keys = {{"Au", "79"}};
    results.files[{GraphResultFile::ElementEnergy, "79"}] = {
        {{{84.9, 2.0}, {85.0, 3.0}, {85.1, 4.0}}}};
    GraphWindow window(results, {false, 1.0, 100.0});
    window.scale.Setting().SetItemIndex(0);  // "On", factor 10 at 85.0 keV
    window.form.ShowRunResults({"Au"}, "run");

    const auto& data = *window.form.ElementSeries(0, 0).Curve(0).data();
    QCOMPARE(data.at(0)->value, 20.0);
    QCOMPARE(data.at(1)->value, 30.0);  // exactly at the position: multiplied
    QCOMPARE(data.at(2)->value, 4.0);

    window.scale.Setting().SetItemIndex(1);  // "Off": nothing changes
    window.form.ClearSimulatedSeries();
    window.form.LoadEnergySeries();
    QCOMPARE(window.form.ElementSeries(0, 0).Curve(0).data()->at(1)->value, 3.0);
}

void GraphWindowTest::pointerSizeNeedsAnEnergyCalibration() {
    MemoryResults results;
    GraphWindow window(results, {false, 0.0, 100.0});
    auto point_size = [&] { return window.form.ExpSeries(0, 3).Curve(0).scatterStyle().size(); };
    QCOMPARE(point_size(), 2.0);
    window.form.PageResults().setCurrentIndex(TFormGraph::EnergySpectra);
    window.form.PointerSize().SetItemIndex(3);
    window.form.PointerSizeClick();
    QCOMPARE(point_size(), 2.0);  // keV per channel 0: no change

    window.main_values.kev_per_channel = 0.5;
    window.form.PointerSizeClick();
    QCOMPARE(point_size(), 5.0);  // item "4": 4 + 1 pixels
    QCOMPARE(window.form.ExpSeries(1, 3).Curve(0).scatterStyle().size(), 2.0);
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
