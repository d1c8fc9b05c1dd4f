/*
 * Checks how result columns become CSV text. FileEnergyRange reads a file's energy span.
 * EnergyCsvText lays all columns on one energy grid stepped by the channel width. DetailCsvText
 * writes each column's blocks on rows of its own, and the composition functions follow the first
 * file's depths. The Save functions write the text or throw ResultExportError. Values are printed
 * with six decimals. A yield scale multiplies rows at or below its energy position and marks the
 * boundary with a line of commas.
 */
#include "gui/results/csv_export.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/gui_model/temp_folder.h"

namespace korvane {
namespace {

using testing::ReadFile;
using testing::TempFolder;
using testing::WriteFile;

// A factor of 1 leaves the yields as read.
constexpr double kNoScaleFactor = 1.0;
const Range kWideWindow{0.0, 1000.0};

// The default window covers every energy these tests write.
EnergyCsvSettings Settings(double kev_per_channel, Range window = kWideWindow,
                           YieldScale scale = {kNoScaleFactor, 0.0}) {
    return {.window_keV = window, .kev_per_channel = kev_per_channel, .scale = scale};
}

TEST(FileEnergyRange, SmallestAndLargestEnergyAfterTheHeaderLines) {
    TempFolder folder;
    // A header line that holds two numbers (a channel count and a dose).
    WriteFile(folder / "exp_01.eng", "1024 20.0\n 102.5 1\n 100.5 2\n\n 101.5 3\n");
    // Skipping one header line leaves 100.5 to 102.5, and the blank line is ignored. A missing
    // file, or one without number lines, gives {0, 0}.
    EXPECT_EQ(FileEnergyRange(folder / "exp_01.eng", 1), (Range{100.5, 102.5}));
    // Not passed over, the header line's first number counts as an energy.
    EXPECT_EQ(FileEnergyRange(folder / "exp_01.eng", 0), (Range{100.5, 1024.0}));
    EXPECT_EQ(FileEnergyRange(folder / "missing.eng", 0), (Range{0.0, 0.0}));
    WriteFile(folder / "empty.eng", "title only\n");
    EXPECT_EQ(FileEnergyRange(folder / "empty.eng", 0), (Range{0.0, 0.0}));
}

TEST(EnergyCsv, RowsFollowTheLowestEnergyAndAColumnOffTheRowEnergiesStaysEmpty) {
    TempFolder folder;
    // The energy copy: bin centres at odd multiples of half a channel
    // (1 keV per channel), after a header line that holds two numbers.
    WriteFile(folder / "exp_01.eng",
              "1024 20.0\n100.500000 1.000000\n101.500000 2.000000\n102.500000 3.000000\n"
              "103.500000 4.000000\n");
    // The total at whole multiples.
    WriteFile(folder / "meis.eng",
              "    101.000000     10.000000\n    102.000000     20.000000\n"
              "    103.000000     30.000000\n");
    const std::vector<CsvColumn> columns{{"Experiment", folder / "exp_01.eng", 1},
                                         {"Total Spc", folder / "meis.eng", 0}};
    // Rows start at the lowest energy, 100.5, and step by 1.0. The total's points at 101, 102 and
    // 103 match no row energy, so its cells stay empty.
    EXPECT_EQ(EnergyCsvText(columns, Settings(1.0, {50.0, 500.0})),
              "Energy,Experiment,Total Spc\n"
              "100.500000,1.000000,\n"
              "101.500000,2.000000,\n"
              "102.500000,3.000000,\n"
              "103.500000,4.000000,\n");
}

TEST(EnergyCsv, ColumnsOnTheSameStepShareTheirRowsAndEndWhereTheirFilesEnd) {
    TempFolder folder;
    WriteFile(folder / "meis.eng", " 10.0 1\n 10.5 2\n 11.0 3\n 11.5 4\n");
    WriteFile(folder / "14.teng", " 10.5 0.25\n 11.0 0.5\n");
    const std::vector<CsvColumn> columns{{"Total Spc", folder / "meis.eng", 0},
                                         {"Si", folder / "14.teng", 0}};
    // From 10.0 in steps of 0.5, Si fills only the rows at 10.5 and 11.0, where its file has
    // points.
    EXPECT_EQ(EnergyCsvText(columns, Settings(0.5)),
              "Energy,Total Spc,Si\n"
              "10.000000,1.000000,\n"
              "10.500000,2.000000,0.250000\n"
              "11.000000,3.000000,0.500000\n"
              "11.500000,4.000000,\n");
}

TEST(EnergyCsv, ScaledRowsAtOrBelowThePositionThenOneLineOfCommas) {
    TempFolder folder;
    WriteFile(folder / "meis.eng", " 83.0 1\n 84.0 2\n 85.0 3\n 86.0 4\n 87.0 5\n");
    WriteFile(folder / "14.teng", " 83.0 0.5\n 84.0 0.5\n 85.0 0.5\n 86.0 0.5\n 87.0 0.5\n");
    const std::vector<CsvColumn> columns{{"Total Spc", folder / "meis.eng", 0},
                                         {"Si", folder / "14.teng", 0}};
    const YieldScale scale{.factor = 10.0, .energy_position_keV = 85.0};
    // Rows up to 85 keV are multiplied by 10 (1 → 10, 0.5 → 5). The separator line then has one
    // comma per column after the energy.
    EXPECT_EQ(EnergyCsvText(columns, Settings(1.0, kWideWindow, scale)),
              "Energy,Total Spc,Si\n"
              "83.000000,10.000000,5.000000\n"
              "84.000000,20.000000,5.000000\n"
              "85.000000,30.000000,5.000000\n"
              ",,\n"
              "86.000000,4.000000,0.500000\n"
              "87.000000,5.000000,0.500000\n");
    // A factor of 1 changes nothing and separates nothing.
    EXPECT_EQ(EnergyCsvText(columns, Settings(1.0, kWideWindow, {1.0, 85.0})),
              "Energy,Total Spc,Si\n"
              "83.000000,1.000000,0.500000\n"
              "84.000000,2.000000,0.500000\n"
              "85.000000,3.000000,0.500000\n"
              "86.000000,4.000000,0.500000\n"
              "87.000000,5.000000,0.500000\n");
}

TEST(EnergyCsv, OnlyRowsInsideTheZoomedWindowAreWritten) {
    TempFolder folder;
    std::string total;
    // Energies 400 to 800 in steps of 50, with a yield of energy / 10. Both ends of the 500–700
    // window are written.
    for (int energy = 400; energy <= 800; energy += 50) {
        total.append(std::to_string(energy)).append(".0 ").append(std::to_string(energy / 10));
        total.push_back('\n');
    }
    WriteFile(folder / "meis.eng", total);
    const std::vector<CsvColumn> columns{{"Total Spc", folder / "meis.eng", 0}};
    EXPECT_EQ(EnergyCsvText(columns, Settings(50.0, {500.0, 700.0})),
              "Energy,Total Spc\n"
              "500.000000,50.000000\n"
              "550.000000,55.000000\n"
              "600.000000,60.000000\n"
              "650.000000,65.000000\n"
              "700.000000,70.000000\n");
}

TEST(EnergyCsv, HeaderOnlyWithoutColumnsAndNoTableWithoutAChannelWidth) {
    // With no columns, only the energy header is written.
    EXPECT_EQ(EnergyCsvText({}, Settings(1.0)), "Energy\n");
    TempFolder folder;
    WriteFile(folder / "meis.eng", " 1.0 1\n 2.0 2\n");
    const std::vector<CsvColumn> columns{{"Total Spc", folder / "meis.eng", 0}};
    // A channel width of zero or below is rejected. At 1e-12 the 1–2 keV span would need about
    // 10¹² rows.
    for (double kev_per_channel : {0.0, -0.5}) {
        EXPECT_THROW(EnergyCsvText(columns, Settings(kev_per_channel)), ResultExportError)
            << kev_per_channel;
    }
    // A step so small that the table would never end.
    EXPECT_THROW(EnergyCsvText(columns, Settings(1e-12)), ResultExportError);
}

TEST(DetailCsv, BlocksOfAFileAreSeparatedAndZeroYieldsLeftOut) {
    TempFolder folder;
    // A blank line ends a block, and each block is followed by a line of commas. Both 590 keV
    // points have zero yield and are dropped.
    WriteFile(folder / "14.eng",
              "    590.000000      0.000000\n"
              "    600.000000      2.000000\n"
              "    610.000000      3.000000\n"
              "\n"
              "    580.000000      1.000000\n"
              "    590.000000      0.000000\n"
              "    600.000000      4.000000\n"
              "\n");
    const std::vector<CsvColumn> columns{{"Si", folder / "14.eng", 0}};
    EXPECT_EQ(DetailCsvText(columns, Settings(1.0)),
              "Energy,Si\n"
              "600.000000,2.000000\n"
              "610.000000,3.000000\n"
              ",\n"
              "580.000000,1.000000\n"
              "600.000000,4.000000\n"
              ",\n");
}

TEST(DetailCsv, EachColumnOnRowsOfItsOwnInsideTheWindowWithTheScaleSeparator) {
    TempFolder folder;
    WriteFile(folder / "meis.eng", " 84.0 1\n 86.0 2\n 300.0 9\n");
    WriteFile(folder / "14.eng", " 84.0 0.5\n 86.0 0\n 87.0 0.25\n\n");
    const std::vector<CsvColumn> columns{{"Total Spc", folder / "meis.eng", 0},
                                         {"Si", folder / "14.eng", 0}};
    // Total: 84 is scaled to 10, then the boundary line, then 86 unscaled, then a line at its end.
    // Si fills only its own cells: 84 is scaled to 5, then the boundary, then 87 unscaled.
    const YieldScale scale{.factor = 10.0, .energy_position_keV = 85.0};
    // The point at 300 keV lies outside the window. Above the position the
    // Si zero at 86 keV comes before the separator and is left out.
    EXPECT_EQ(DetailCsvText(columns, Settings(1.0, {0.0, 200.0}, scale)),
              "Energy,Total Spc,Si\n"
              "84.000000,10.000000,\n"
              ",,\n"
              "86.000000,2.000000,\n"
              ",,\n"
              "84.000000,,5.000000\n"
              ",,\n"
              "87.000000,,0.250000\n"
              ",,\n");
}

TEST(CompositionCsv, RowsFollowTheFirstFileAndOtherColumnsMatchTheirDepths) {
    TempFolder folder;
    // A trailing empty line in the first file makes no row of its own.
    WriteFile(folder / "14.pdepA",
              "      0.000    0.50000\n     10.000    0.60000\n"
              "     20.000    0.70000\n\n");
    WriteFile(folder / "08.pdepA", "     10.000    0.40000\n     20.000    0.30000\n");
    const std::vector<CsvColumn> columns{{"Si", folder / "14.pdepA", 0},
                                         {"O_", folder / "08.pdepA", 0}};
    // Depths come from the first file only. O fills the rows whose depth matches one of its lines,
    // and stays empty at depth 0.
    EXPECT_EQ(CompositionCsvText(columns),
              "Depth,Si,O_\n"
              "0.000000,0.500000,\n"
              "10.000000,0.600000,0.400000\n"
              "20.000000,0.700000,0.300000\n");
    EXPECT_EQ(CompositionCsvText({}), "Depth\n");
}

TEST(CompositionE15Csv, LinesOfThreeNumbersGiveDepthAndComposition) {
    TempFolder folder;
    // The 15.000 line has only two numbers and gives no row. Only lines with three numbers count.
    WriteFile(folder / "14.pdep",
              "      5.000    0.50000     10.0000\n"
              "     15.000    0.25000\n"
              "     25.000    1.00000     10.0000\n");
    WriteFile(folder / "08.pdep",
              "      5.000    0.50000     10.0000\n"
              "     25.000    0.00000     10.0000\n");
    const std::vector<CsvColumn> columns{{"Si", folder / "14.pdep", 0},
                                         {"O", folder / "08.pdep", 0}};
    EXPECT_EQ(CompositionE15CsvText(columns),
              "Depth,Si,O\n"
              "5.000000,0.500000,0.500000\n"
              "25.000000,1.000000,0.000000\n");
}

TEST(SaveCsv, TheChosenFileIsReplacedAndAnUnwritableOneReported) {
    TempFolder folder;
    WriteFile(folder / "14.pdepA", " 0.0 1.0\n");
    WriteFile(folder / "out.csv", "an older table, longer than the new one\n");
    const std::vector<CsvColumn> columns{{"Si", folder / "14.pdepA", 0}};
    // The whole old file is replaced, so nothing of the longer text remains.
    SaveCompositionCsv(columns, folder / "out.csv");
    EXPECT_EQ(ReadFile(folder / "out.csv"), "Depth,Si\n0.000000,1.000000\n");
    EXPECT_THROW(SaveCompositionCsv(columns, folder / "no such folder" / "out.csv"),
                 ResultExportError);
    // Here the target passed to SaveEnergyCsv is the folder itself, and the call throws
    // ResultExportError.
    EXPECT_THROW(SaveEnergyCsv(columns, Settings(1.0), folder.Path()), ResultExportError);
}

}  // namespace
}  // namespace korvane
