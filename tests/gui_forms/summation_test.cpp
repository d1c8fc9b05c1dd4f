// The Summation window: the table of region sums over the results window's
// shown spectra, the range label and colour of a region, Delete, Re Calc.
// and its placement.
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <filesystem>

#include "gui/forms/Summation.h"
#include "gui/forms/placement_keeper.h"
#include "gui/model/settings_document.h"
#include "tests/gui_results/sums_run_view.h"

namespace korvane::testing {

namespace {

// The results window as the Summation window sees it: Si and O and two
// measured spectra, everything shown and checked.
struct ResultsWindowStandIn {
    ResultsTab active_tab = ResultsTab::EnergyDetail;

    SummationContext Context() const {
        return SummationContext{active_tab, ShownSumsRunView(/*with_pileup=*/false)};
    }
};

std::size_t Mark(RegionList& regions, double start, double end, ResultsTab tab) {
    const std::size_t region = regions.StartMarking().value();
    regions.PlaceStartLine(start, tab);
    regions.PlaceEndLine(end, tab);
    return region;
}

QStringList Row(const TSummation& window, int row) {
    QStringList cells;
    for (int column = 0; column < window.ColumnCount(); ++column) {
        cells << window.Cell(row, column);
    }
    return cells;
}

// Presses the mouse on the table's first cell of a row (1: the first region).
void PressRow(TSummation& window, int row) {
    QTableWidget& table = window.SumResults();
    const QRect cell = table.visualRect(table.model()->index(row - 1, 0));
    QTest::mousePress(table.viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseRelease(table.viewport(), Qt::LeftButton, {}, cell.center());
}

// A sum N as the table shows it with its uncertainty: "N ± sqrt(N)".
QString Sum(const char* sum, const char* uncertainty) {
    return QString(sum) + QString::fromUtf8(" \u00b1 ") + uncertainty;
}

QString Deviation(const char* measured) {
    return QString("(") + measured + QString::fromUtf8(" - Total)/\u221aN");
}

}  // namespace

class SummationTest : public QObject {
    Q_OBJECT

private slots:
    void startsEmptyWithItsControls();
    void aMarkedRegionIsSummedOverTheShownSpectra();
    void pressingARowShowsThatRegionsRange();
    void deleteRemovesTheLastRegionsRow();
    void reCalcFollowsTheActiveTab();
    void placementComesFromTheDefaultSettingsFile();
};

void SummationTest::startsEmptyWithItsControls() {
    RegionList regions;
    ResultsWindowStandIn results;
    TSummation window(regions, [&results] { return results.Context(); });
    QCOMPARE(window.windowTitle(), QString("Summation"));
    QCOMPARE(window.DeleteROI().text(), QString("Delete"));
    QCOMPARE(window.ReCalcSum().text(), QString("Re Calc."));
    QCOMPARE(window.EngRange().text(), QString("Eng Range"));
    QCOMPARE(window.RowCount(), 2);
    QCOMPARE(window.ColumnCount(), 2);
    QCOMPARE(window.SumResults().horizontalHeader()->defaultSectionSize(), 80);
    QCOMPARE(window.SumResults().verticalHeader()->defaultSectionSize(), 20);

    // "Re Calc." without a region: the header row and one empty row.
    window.ReCalcSum().click();
    QCOMPARE(window.RowCount(), 2);
    QCOMPARE(window.ColumnCount(), 2);
    QCOMPARE(Row(window, 0), (QStringList{"", ""}));
    QCOMPARE(Row(window, 1), (QStringList{"", ""}));
}

void SummationTest::aMarkedRegionIsSummedOverTheShownSpectra() {
    RegionList regions;
    ResultsWindowStandIn results;
    TSummation window(regions, [&results] { return results.Context(); });
    // Dragged from 620 down to 580 keV on the Detail chart.
    window.RegionMarked(Mark(regions, 620.0, 580.0, ResultsTab::EnergyDetail));

    QVERIFY(window.isVisible());
    QCOMPARE(Row(window, 0), (QStringList{"", "Exp. 1", "Exp. 2", "Total", "Si", "O",
                                          Deviation("Exp. 1"), Deviation("Exp. 2")}));
    // Exp. 1: 20 + 30 + 40 + 50; Exp. 2: 1.5 + 2.25; total 2 + 4 + 8 + 16 + 32;
    // Si 0.5 + 1.25 + 0.25; O 0.0004 is below 0.001. Each sum N with sqrt(N);
    // then (measured - total)/sqrt(measured): 78/11.83 and -58.25/1.936.
    QCOMPARE(Row(window, 1),
             (QStringList{"1", Sum("140.00", "11.83"), Sum("3.75", "1.94"), Sum("62.00", "7.87"),
                          Sum("2.00", "1.41"), "", "6.59", "-30.08"}));
    QCOMPARE(window.EngRange().text(), QString("580.000  < Energy < 620.000  (keV)"));
    QCOMPARE(window.ColorPanel().palette().color(QPalette::Window), QColor(0, 0, 255));
}

void SummationTest::pressingARowShowsThatRegionsRange() {
    RegionList regions;
    ResultsWindowStandIn results;
    TSummation window(regions, [&results] { return results.Context(); });
    window.RegionMarked(Mark(regions, 570.0, 590.0, ResultsTab::EnergyDetail));
    window.RegionMarked(Mark(regions, 600.0, 630.0, ResultsTab::EnergyDetail));
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.EngRange().text(), QString("600.000  < Energy < 630.000  (keV)"));

    PressRow(window, 1);
    QCOMPARE(window.EngRange().text(), QString("570.000  < Energy < 590.000  (keV)"));
    QCOMPARE(window.ColorPanel().palette().color(QPalette::Window), QColor(0, 0, 255));
    PressRow(window, 2);
    QCOMPARE(window.EngRange().text(), QString("600.000  < Energy < 630.000  (keV)"));
    QCOMPARE(window.ColorPanel().palette().color(QPalette::Window), QColor(0, 255, 0));

    // A depth table speaks of depths when a row is pressed.
    results.active_tab = ResultsTab::CompositionE15;
    window.ReCalcSum().click();
    PressRow(window, 1);
    QCOMPARE(window.EngRange().text(), QString("570.000  < Depth < 590.000  (E15atoms/cm2)"));
}

void SummationTest::deleteRemovesTheLastRegionsRow() {
    RegionList regions;
    ResultsWindowStandIn results;
    TSummation window(regions, [&results] { return results.Context(); });
    Mark(regions, 570.0, 570.0, ResultsTab::EnergyDetail);
    Mark(regions, 580.0, 580.0, ResultsTab::EnergyDetail);
    window.RegionMarked(Mark(regions, 590.0, 590.0, ResultsTab::EnergyDetail));
    QCOMPARE(window.RowCount(), 4);
    QSignalSpy deleted(&window, &TSummation::RegionDeleted);

    window.DeleteROI().click();
    QCOMPARE(regions.Count(), 2u);
    QCOMPARE(window.RowCount(), 3);
    QCOMPARE(deleted.count(), 1);
    QCOMPARE(deleted.front().front().toInt(), 2);
    QCOMPARE(Row(window, 2),
             (QStringList{"2", "", "", Sum("2.00", "1.41"), Sum("0.50", "0.71"), "", "", ""}));

    // The next region is number 3 again.
    window.RegionMarked(Mark(regions, 630.0, 620.0, ResultsTab::EnergyDetail));
    // (60 - 96)/sqrt(60) = -4.648.
    QCOMPARE(Row(window, 3), (QStringList{"3", Sum("60.00", "7.75"), "", Sum("96.00", "9.80"),
                                          Sum("0.25", "0.50"), "", "-4.65", ""}));

    window.DeleteROI().click();
    window.DeleteROI().click();
    window.DeleteROI().click();
    QCOMPARE(regions.Count(), 0u);
    QCOMPARE(window.RowCount(), 2);
    QCOMPARE(Row(window, 1), (QStringList{"", "", "", "", "", "", "", ""}));
    // Nothing left to delete.
    window.DeleteROI().click();
    QCOMPARE(deleted.count(), 4);
}

void SummationTest::reCalcFollowsTheActiveTab() {
    RegionList regions;
    ResultsWindowStandIn results;
    TSummation window(regions, [&results] { return results.Context(); });
    Mark(regions, 0.0, 20.0, ResultsTab::CompositionE15);

    results.active_tab = ResultsTab::CompositionE15;
    window.ReCalcSum().click();
    // Si: 0.5 * 10 twice; O: 0.00001 * 2.5.
    QCOMPARE(Row(window, 0), (QStringList{"", "Si", "O"}));
    QCOMPARE(Row(window, 1), (QStringList{"1", "10.00", "0.0000250"}));

    // The Composition (A) tab has no sums: the table stays as it is.
    results.active_tab = ResultsTab::CompositionA;
    window.ReCalcSum().click();
    QCOMPARE(Row(window, 1), (QStringList{"1", "10.00", "0.0000250"}));

    results.active_tab = ResultsTab::EnergySpectra;
    window.ReCalcSum().click();
    QCOMPARE(Row(window, 0), (QStringList{"", "Exp. 1", "Exp. 2", "Total", "Si", "O",
                                          Deviation("Exp. 1"), Deviation("Exp. 2")}));
    QCOMPARE(Row(window, 1), (QStringList{"1", "", "", "", "", "", "", ""}));
}

void SummationTest::placementComesFromTheDefaultSettingsFile() {
    WindowPlacementStore store;
    PlacementKeeper keeper(store, SettingsDocument::Parse("Summation        500 300 400 250\n"),
                           ScreenSize{1920, 1080});
    RegionList regions;
    ResultsWindowStandIn results;
    TSummation window(regions, [&results] { return results.Context(); });
    keeper.Track(window, "Summation");
    QCOMPARE(window.pos(), QPoint(500, 300));
    QCOMPARE(window.size(), QSize(400, 250));
}

}  // namespace korvane::testing

QTEST_MAIN(korvane::testing::SummationTest)
#include "summation_test.moc"
