#include "gui/results/summation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "gui/results/export_columns.h"
#include "tests/gui_model/temp_folder.h"
#include "tests/gui_results/sums_run_view.h"

namespace korvane {
namespace {

using Row = std::vector<std::string>;
using Cells = std::vector<Row>;

const std::filesystem::path& kRunFolder = testing::kSumsRunFolder;

ResultsView ShownView() {
    return testing::ShownSumsRunView(/*with_pileup=*/true);
}

RegionList Regions(const std::vector<std::pair<double, double>>& drags) {
    RegionList regions;
    for (const auto& [start, end] : drags) {
        regions.StartMarking();
        regions.PlaceStartLine(start, ResultsTab::EnergyDetail);
        regions.PlaceEndLine(end, ResultsTab::EnergyDetail);
    }
    return regions;
}

TEST(SumSpectrumFile, SumsTheYieldsBetweenBothBoundsIncluded) {
    // meis.eng: 1, 2, 4, ... 64 at 570, 580, ... 630 keV.
    EXPECT_DOUBLE_EQ(SumSpectrumFile(kRunFolder / "meis.eng", 580.0, 620.0), 2 + 4 + 8 + 16 + 32);
    EXPECT_DOUBLE_EQ(SumSpectrumFile(kRunFolder / "meis.eng", 580.001, 619.999), 4 + 8 + 16);
    EXPECT_DOUBLE_EQ(SumSpectrumFile(kRunFolder / "meis.eng", 600.0, 600.0), 8.0);
    EXPECT_DOUBLE_EQ(SumSpectrumFile(kRunFolder / "meis.eng", 631.0, 700.0), 0.0);
    // The header line of the measured spectrum is passed over.
    EXPECT_DOUBLE_EQ(SumSpectrumFile(kRunFolder / "exp_01.eng", 0.0, 1000.0),
                     10 + 20 + 30 + 40 + 50 + 60);
    EXPECT_DOUBLE_EQ(SumSpectrumFile(kRunFolder / "missing.eng", 0.0, 1000.0), 0.0);
}

TEST(SumDepthFile, SumsCompositionTimesSlabThicknessOverLinesOfThreeNumbers) {
    // 14.pdep: slabs of 10 at depths 5, 15, 25 with compositions 0.5, 0.5, 1;
    // the line at 35 has no thickness and does not count.
    EXPECT_DOUBLE_EQ(SumDepthFile(kRunFolder / "14.pdep", 5.0, 15.0), 0.5 * 10 + 0.5 * 10);
    EXPECT_DOUBLE_EQ(SumDepthFile(kRunFolder / "14.pdep", 0.0, 100.0), 0.5 * 10 + 0.5 * 10 + 10);
    EXPECT_DOUBLE_EQ(SumDepthFile(kRunFolder / "08.pdep", 0.0, 10.0), 0.00001 * 2.5);
    EXPECT_DOUBLE_EQ(SumDepthFile(kRunFolder / "missing.pdep", 0.0, 100.0), 0.0);
}

TEST(CalcEnergySums, ColumnsOfMeasuredSpectraTotalAndElementsWithTwoDecimals) {
    const RegionList regions = Regions({{620.0, 580.0}, {600.0, 600.0}});
    const SumTable table = CalcEnergySums(regions, EnergySumColumns(ShownView()));
    EXPECT_EQ(table.kind, SumTable::Kind::Energy);
    // Exp. 1: 20 + 30 + 40 + 50; Exp. 2: 1.5 + 2.25; Total: 2 + 4 + 8 + 16 + 32;
    // Si: 0.5 + 1.25 + 0.25; O: 0.0004, below 0.001, is left out. Each sum N
    // with its counting uncertainty sqrt(N) (sqrt(140) = 11.832, sqrt(3.75) =
    // 1.936, ...); then, for each measured column, (measured - total) /
    // sqrt(measured): (140 - 62)/11.832 = 6.592, (3.75 - 62)/1.936 = -30.08,
    // (2.25 - 8)/1.5 = -3.833.
    EXPECT_EQ(
        table.cells,
        (Cells{
            {"", "Exp. 1", "Exp. 2", "Total", "Si", "O", "(Exp. 1 - Total)/\u221aN",
             "(Exp. 2 - Total)/\u221aN"},
            {"1", "140.00 \u00b1 11.83", "3.75 \u00b1 1.94", "62.00 \u00b1 7.87",
             "2.00 \u00b1 1.41", "", "6.59", "-30.08"},
            {"2", "", "2.25 \u00b1 1.50", "8.00 \u00b1 2.83", "1.25 \u00b1 1.12", "", "", "-3.83"},
        }));
}

TEST(CalcEnergySums, WithoutTheTotalThereIsNoComparisonColumn) {
    std::vector<SumColumn> columns = EnergySumColumns(ShownView());
    std::erase_if(columns, [](const SumColumn& c) { return c.source == SumSource::Total; });
    const SumTable table = CalcEnergySums(Regions({{620.0, 580.0}}), columns);
    EXPECT_EQ(table.cells[0], (Row{"", "Exp. 1", "Exp. 2", "Si", "O"}));
}

TEST(CalcEnergySums, DraggingEitherWayGivesTheSameSums) {
    const std::vector<SumColumn> columns = EnergySumColumns(ShownView());
    const SumTable down = CalcEnergySums(Regions({{620.0, 580.0}}), columns);
    const SumTable up = CalcEnergySums(Regions({{580.0, 620.0}}), columns);
    EXPECT_EQ(down.cells, up.cells);
}

TEST(CalcEnergySums, WithoutRegionsTheTableIsAnEmptyHeaderRowAndOneEmptyRow) {
    const SumTable table = CalcEnergySums(RegionList{}, EnergySumColumns(ShownView()));
    EXPECT_EQ(table.cells, (Cells{{"", ""}, {"", ""}}));
}

TEST(CalcEnergySums, ARegionStillBeingMarkedHasItsNumberAndNoSums) {
    RegionList regions = Regions({{580.0, 620.0}});
    regions.StartMarking();
    const SumTable table = CalcEnergySums(regions, EnergySumColumns(ShownView()));
    ASSERT_EQ(table.RowCount(), 3u);
    EXPECT_EQ(table.cells[2], (Row{"2", "", "", "", "", "", "", ""}));
}

TEST(CalcEnergySums, DeleteThenSumGivesRegionThreeAgainWithItsNewInterval) {
    RegionList regions = Regions({{570.0, 570.0}, {580.0, 580.0}, {590.0, 590.0}});
    regions.DeleteLast();
    const std::vector<SumColumn> total{{"Total", kRunFolder / "meis.eng"}};
    EXPECT_EQ(CalcEnergySums(regions, total).cells,
              (Cells{{"", "Total"}, {"1", "1.00 \u00b1 1.00"}, {"2", "2.00 \u00b1 1.41"}}));
    regions.StartMarking();
    regions.PlaceStartLine(630.0, ResultsTab::EnergySpectra);
    regions.PlaceEndLine(620.0, ResultsTab::EnergySpectra);
    EXPECT_EQ(CalcEnergySums(regions, total).cells, (Cells{{"", "Total"},
                                                           {"1", "1.00 \u00b1 1.00"},
                                                           {"2", "2.00 \u00b1 1.41"},
                                                           {"3", "96.00 \u00b1 9.80"}}));
}

TEST(CalcDepthSums, TwoDecimalsFromAThousandthSevenDecimalsDownToOneBillionth) {
    const RegionList regions = Regions({{0.0, 20.0}, {40.0, 20.0}, {14.0, 16.0}});
    const SumTable table = CalcDepthSums(regions, DepthSumColumns(ShownView()));
    EXPECT_EQ(table.kind, SumTable::Kind::Depth);
    // Si: 0.5 * 10 twice; then 1 * 10. O: 0.00001 * 2.5, then 0.5 * 10; the
    // slab at 15 holds no oxygen.
    EXPECT_EQ(table.cells, (Cells{
                               {"", "Si", "O"},
                               {"1", "10.00", "0.0000250"},
                               {"2", "10.00", "5.00"},
                               {"3", "5.00", ""},
                           }));
}

TEST(CalcDepthSums, SumsBelowOneBillionthAreLeftOut) {
    testing::TempFolder folder;
    testing::WriteFile(folder / "tiny.pdep",
                       "  5.000 0.00001 0.0001\n"     // 1E-9
                       " 15.000 0.00001 0.00009\n");  // 9E-10
    const std::vector<SumColumn> columns{{"Si", folder / "tiny.pdep"}};
    const SumTable table = CalcDepthSums(Regions({{0.0, 10.0}, {10.0, 20.0}}), columns);
    EXPECT_EQ(table.cells[1][1], "0.0000000");
    EXPECT_EQ(table.cells[2][1], "");
}

TEST(RangeTexts, LeftAlignedInEightCharactersWithThreeDecimals) {
    EXPECT_EQ(EnergyRangeText({580.0, 620.0}), "580.000  < Energy < 620.000  (keV)");
    EXPECT_EQ(EnergyRangeText({1.5, 12345.6789}), "1.500    < Energy < 12345.679 (keV)");
    EXPECT_EQ(DepthRangeText({0.0, 20.0}), "0.000    < Depth < 20.000   (E15atoms/cm2)");
}

}  // namespace
}  // namespace korvane
