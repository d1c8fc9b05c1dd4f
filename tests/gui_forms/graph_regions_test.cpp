// Regions of interest marked on the results window's charts and summed in
// the Summation window.
#include <qcustomplot.h>

#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>

#include "gui/forms/Graph.h"
#include "gui/forms/Setscale.h"
#include "gui/forms/Summation.h"
#include "gui/forms/graph_regions.h"
#include "tests/gui_forms/scripted_dialogs.h"

namespace korvane::testing {

namespace {

namespace fs = std::filesystem;

const fs::path kRunFolder = fs::path(KORVANE_SOURCE_DIR) / "tests" / "fixtures" / "graph" / "run";

struct GraphWindow {
    GraphWindow()
        : parameters(InitialMainParameters()),
          form(parameters, scale, dialogs),
          summation(regions,
                    [this] {
                        return SummationContext{.active_tab = form.ActiveTab(),
                                                .view = form.CurrentView()};
                    }),
          marking(form, regions, summation) {
        parameters.Text(MainEdit::Energy) = std::string("600");
        form.ShowRunResults({"Si", "O"}, kRunFolder);
    }

    MainParameters parameters;
    ScriptedDialogs dialogs;
    TScaleForm scale;
    TFormGraph form;
    RegionList regions;
    TSummation summation;
    GraphRegions marking;
};

QPoint PixelAt(QCustomPlot& chart, double x_keV) {
    const QRect area = chart.axisRect()->rect();
    return QPoint(static_cast<int>(std::lround(chart.xAxis->coordToPixel(x_keV))),
                  area.center().y());
}

}  // namespace

class GraphRegionsTest : public QObject {
    Q_OBJECT

private slots:
    void aDraggedRegionIsSummedWithoutZooming();
    void deletingTheLastRegionRemovesItsLines();
};

void GraphRegionsTest::aDraggedRegionIsSummedWithoutZooming() {
    GraphWindow window;
    TFormGraph& form = window.form;
    form.PageResults().setCurrentIndex(TFormGraph::EnergySpectra);
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCustomPlot& chart = form.Chart(TFormGraph::EnergySpectra);
    chart.xAxis->setRange(490, 510);
    chart.replot();
    const QCPRange before = chart.xAxis->range();

    window.marking.Sum1Click();
    // The cursor line follows the mouse while the region is being marked.
    form.ChartEngMouseMove(TFormGraph::EnergySpectra, PixelAt(chart, 505.0));
    QVERIFY(window.marking.CursorLineX(TFormGraph::EnergySpectra).has_value());
    QVERIFY(qAbs(*window.marking.CursorLineX(TFormGraph::EnergySpectra) - 505.0) < 0.1);

    // Dragged from high to low energy: 503.0 down to 501.0 keV.
    const QPoint from = PixelAt(chart, 503.0);
    const QPoint to = PixelAt(chart, 501.0);
    QTest::mousePress(&chart, Qt::LeftButton, {}, from);
    QTest::mouseMove(&chart, to);
    QTest::mouseRelease(&chart, Qt::LeftButton, {}, to);

    QCOMPARE(chart.xAxis->range(), before);  // no zoom
    QVERIFY(!window.marking.CursorLineX(TFormGraph::EnergySpectra).has_value());
    QCOMPARE(window.marking.MarkerLinesOn(TFormGraph::EnergySpectra).size(), std::size_t{2});
    QCOMPARE(window.marking.Regions().Count(), std::size_t{1});

    // Columns: Total (Detail tab's box), then the elements checked on the
    // Energy Spectra tab. Lines from 501.5 to 502.5 keV lie in the region:
    // silicon 20 + 40, the total the same, oxygen nothing (empty cell).
    QVERIFY(window.summation.isVisible());
    QCOMPARE(window.summation.Cell(0, 1), QString("Total"));
    QCOMPARE(window.summation.Cell(0, 2), QString("Si"));
    QCOMPARE(window.summation.Cell(0, 3), QString("O"));
    QCOMPARE(window.summation.Cell(1, 0), QString("1"));
    // Each sum with its counting uncertainty, sqrt(60) = 7.746.
    QCOMPARE(window.summation.Cell(1, 1), QString::fromUtf8("60.00 \u00b1 7.75"));
    QCOMPARE(window.summation.Cell(1, 2), QString::fromUtf8("60.00 \u00b1 7.75"));
    QCOMPARE(window.summation.Cell(1, 3), QString());

    // With the region marked, a drag zooms again.
    QTest::mousePress(&chart, Qt::LeftButton, {}, PixelAt(chart, 495.0));
    QTest::mouseMove(&chart, PixelAt(chart, 505.0));
    QTest::mouseRelease(&chart, Qt::LeftButton, {}, PixelAt(chart, 505.0));
    QVERIFY(chart.xAxis->range().lower > before.lower);
}

void GraphRegionsTest::deletingTheLastRegionRemovesItsLines() {
    GraphWindow window;
    TFormGraph& form = window.form;
    form.PageResults().setCurrentIndex(TFormGraph::DepthE15);
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCustomPlot& chart = form.Chart(TFormGraph::DepthE15);
    chart.replot();
    for (const auto& [lo, hi] : {std::pair{0.0, 10.0}, std::pair{20.0, 70.0}}) {
        window.marking.Sum1Click();
        window.marking.ChartMouseDown(TFormGraph::DepthE15, PixelAt(chart, lo));
        window.marking.ChartMouseUp(TFormGraph::DepthE15, PixelAt(chart, hi));
    }
    QCOMPARE(window.marking.MarkerLinesOn(TFormGraph::DepthE15).size(), std::size_t{4});
    // Depth sums: silicon's slab at 66.5 (composition 1, 10 thick) in region 2.
    QCOMPARE(window.summation.Cell(2, 1), QString("10.00"));

    window.summation.DeleteROIClick();
    QCOMPARE(window.marking.Regions().Count(), std::size_t{1});
    const std::vector<double> left = window.marking.MarkerLinesOn(TFormGraph::DepthE15);
    QCOMPARE(left.size(), std::size_t{2});
    for (double x : left) QVERIFY(x < 15);
}

}  // namespace korvane::testing

QTEST_MAIN(korvane::testing::GraphRegionsTest)
#include "graph_regions_test.moc"
