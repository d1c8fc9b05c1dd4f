#include "gui/results/exp_merge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/model/number_text.h"
#include "gui/results/exp_fields.h"
#include "tests/gui_model/temp_folder.h"

namespace korvane {
namespace {

using testing::ReadFile;
using testing::TempFolder;
using testing::WriteFile;

const std::filesystem::path kFixtures = std::filesystem::path(KORVANE_TEST_FIXTURES) / "exp";
const std::filesystem::path kLow = kFixtures / "merge_low.dat";    // 50..100 keV, dose 10
const std::filesystem::path kHigh = kFixtures / "merge_high.dat";  // 100..150 keV, dose 20

// Dose in header line 2, field 2, as the fixtures have it.
constexpr int kDoseLine = 2;
constexpr int kDoseColumn = 2;

// The merged lines "%f %f" for x = from, from + 5, ... below `to`, with the
// fixtures' counts (per_keV x) times factor.
std::string Points(int from, int to, double per_keV, double factor) {
    std::string text;
    for (int x = from; x < to; x += 5) {
        text += FormatFixed(x, 6) + " " + FormatFixed(per_keV * x * factor, 6) + "\n";
    }
    return text;
}

ExpMergeTable FixtureTable() {
    return {ScanRow(kLow, kDoseLine, kDoseColumn), ScanRow(kHigh, kDoseLine, kDoseColumn)};
}

TEST(ScanExpFile, RangeDoseAndHeaderOfEachPart) {
    const ExpFileScan low = ScanExpFile(kLow, kDoseLine, kDoseColumn);
    EXPECT_EQ(low.header_lines, 2);
    EXPECT_DOUBLE_EQ(low.min_energy, 50);
    EXPECT_DOUBLE_EQ(low.max_energy, 100);
    EXPECT_DOUBLE_EQ(low.dose, 10);
    EXPECT_EQ(ScanRow(kHigh, kDoseLine, kDoseColumn),
              (ExpMergeRow{kHigh.string(), "100", "150", "20"}));
    // A dose field that is not there, or not a number, reads as 0.
    EXPECT_DOUBLE_EQ(ScanExpFile(kLow, kDoseLine, 3).dose, 0);
    EXPECT_DOUBLE_EQ(ScanExpFile(kLow, 1, 1).dose, 0);
}

TEST(ScanExpFile, ValuesNeverFoundAreZero) {
    TempFolder folder;
    WriteFile(folder / "empty.dat", "only words here\n");
    const ExpFileScan scan = ScanExpFile(folder / "empty.dat", 1, 2);
    EXPECT_EQ(ScanRow(folder / "empty.dat", 1, 2).min_energy, "0");
    EXPECT_DOUBLE_EQ(scan.max_energy, 0);
    EXPECT_DOUBLE_EQ(scan.dose, 0);
}

TEST(PlainDecimal, NoExponentAndNoNeedlessDigits) {
    EXPECT_EQ(PlainDecimal(50), "50");
    EXPECT_EQ(PlainDecimal(100.5), "100.5");
    EXPECT_EQ(PlainDecimal(0.001), "0.001");
    EXPECT_EQ(PlainDecimal(1e21), "1000000000000000000000");
}

TEST(RangesOverlap, TouchingRangesDoNotOverlap) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> ranges;
        bool overlap;
    };
    const Case cases[] = {
        {"touching", {{"50", "100"}, {"100", "150"}}, false},
        {"touching, listed high first", {{"100", "150"}, {"50", "100"}}, false},
        {"shared part", {{"50", "100"}, {"90", "150"}}, true},
        {"shared part, listed high first", {{"90", "150"}, {"50", "100"}}, true},
        {"one inside the other", {{"50", "150"}, {"60", "70"}}, true},
        {"apart", {{"10", "20"}, {"30", "40"}, {"20", "30"}}, false},
        {"third row meets the first", {{"10", "20"}, {"30", "40"}, {"15", "16"}}, true},
    };
    for (const Case& c : cases) {
        ExpMergeTable table;
        for (const auto& [lo, hi] : c.ranges) table.push_back({"f", lo, hi, "1"});
        EXPECT_EQ(RangesOverlap(table), c.overlap) << c.name;
    }
}

TEST(RangesOverlap, ACellThatIsNoNumberIsNamedByRowAndColumn) {
    const ExpMergeTable table{{"a", "50", "100", "10"}, {"b", "100", "1O0", "20"}};
    try {
        RangesOverlap(table);
        FAIL() << "no error";
    } catch (const ExpDataError& error) {
        EXPECT_STREQ(error.what(), "Row 2, \"Max Eng\": '1O0' is not a number");
    }
}

TEST(MoveRows, UpAndDownExchangeNeighboursAndTheSelectionFollows) {
    const ExpMergeRow a{"a", "1", "2", "3"}, b{"b", "4", "5", "6"}, c{"c", "7", "8", "9"};
    ExpMergeTable table{a, b, c};
    EXPECT_EQ(MoveRowUp(table, 0), 0u);
    EXPECT_EQ(table, (ExpMergeTable{a, b, c}));
    EXPECT_EQ(MoveRowUp(table, 2), 1u);
    EXPECT_EQ(table, (ExpMergeTable{a, c, b}));
    EXPECT_EQ(MoveRowDown(table, 2), 2u);
    EXPECT_EQ(table, (ExpMergeTable{a, c, b}));
    EXPECT_EQ(MoveRowDown(table, 0), 1u);
    EXPECT_EQ(table, (ExpMergeTable{c, a, b}));
}

TEST(DoseTextsDiffer, TextsAreComparedNotNumbers) {
    EXPECT_TRUE(DoseTextsDiffer({{"a", "", "", "10"}, {"b", "", "", "20"}}));
    EXPECT_FALSE(DoseTextsDiffer({{"a", "", "", "10"}, {"b", "", "", "10"}}));
    EXPECT_TRUE(DoseTextsDiffer({{"a", "", "", "10"}, {"b", "", "", "10.0"}}));
    EXPECT_FALSE(DoseTextsDiffer({{"a", "", "", "10"}}));
}

TEST(MergeExpFiles, TouchingPartsJoinWithTheUpperBoundLeftOut) {
    TempFolder folder;
    // Listed high first: the merge orders the rows by Min Eng.
    ExpMergeTable table{ScanRow(kHigh, kDoseLine, kDoseColumn),
                        ScanRow(kLow, kDoseLine, kDoseColumn)};
    MergeExpFiles(table, 2, false, 1.0, folder / "merged.1d");
    EXPECT_EQ(ReadFile(folder / "merged.1d"),
              "Low range part\nDose 10\n" + Points(50, 100, 2, 1) + Points(100, 150, 3, 1));
    EXPECT_EQ(table[0].file, kLow.string()) << "the grid shows the new order";
}

TEST(MergeExpFiles, NormalisationToTheFirstDoseHalvesTheSecondPart) {
    TempFolder folder;
    ExpMergeTable table = FixtureTable();
    ASSERT_TRUE(DoseTextsDiffer(table));
    MergeExpFiles(table, 2, true, *NormalisationDose(table[0].dose), folder / "merged.1d");
    EXPECT_EQ(ReadFile(folder / "merged.1d"),
              "Low range part\nDose 10\n" + Points(50, 100, 2, 1) + Points(100, 150, 3, 0.5));
}

TEST(MergeExpFiles, AnEditedMaxEngChangesWhichPointsAreMerged) {
    TempFolder folder;
    ExpMergeTable table = FixtureTable();
    table[0].max_energy = "80";
    table[1].min_energy = "120";
    MergeExpFiles(table, 2, false, 1.0, folder / "merged.1d");
    EXPECT_EQ(ReadFile(folder / "merged.1d"),
              "Low range part\nDose 10\n" + Points(50, 80, 2, 1) + Points(120, 150, 3, 1));
}

TEST(MergeExpFiles, AtMostNineHeaderLinesOfTheFirstPartAreCopied) {
    TempFolder folder;
    std::string header;
    for (int i = 1; i <= 12; ++i) header += "header line " + std::to_string(i) + "\n";
    WriteFile(folder / "long_header.dat", header + "1 10\n2 20\n");
    ExpMergeTable table{{(folder / "long_header.dat").string(), "0", "10", "1"}};
    MergeExpFiles(table, 12, false, 1.0, folder / "merged.1d");
    std::string nine;
    for (int i = 1; i <= 9; ++i) nine += "header line " + std::to_string(i) + "\n";
    EXPECT_EQ(ReadFile(folder / "merged.1d"), nine + "1.000000 10.000000\n2.000000 20.000000\n");
}

TEST(MergeExpFiles, AFileThatNoLongerExistsAddsNothing) {
    TempFolder folder;
    ExpMergeTable table{{(folder / "gone.dat").string(), "0", "50", "10"},
                        ScanRow(kHigh, kDoseLine, kDoseColumn)};
    MergeExpFiles(table, 2, false, 1.0, folder / "merged.1d");
    // The first part of the order is gone, so no header is copied.
    EXPECT_EQ(ReadFile(folder / "merged.1d"), Points(100, 150, 3, 1));
}

TEST(MergeExpFiles, BadNumbersAreRefusedAndNothingIsWritten) {
    TempFolder folder;
    WriteFile(folder / "no_count.dat", "title\n60 5\n65\n70 7\n");
    struct Case {
        const char* name;
        ExpMergeTable table;
        bool normalise;
        const char* message_part;
    };
    const Case cases[] = {
        {"range cell", {{kLow.string(), "fifty", "100", "10"}}, false, "Row 1, \"Min Eng\""},
        {"zero dose",
         {ScanRow(kLow, 2, 2), {kHigh.string(), "100", "150", "0"}},
         true,
         "Row 2, \"Dose\""},
        {"dose no number",
         {ScanRow(kLow, 2, 2), {kHigh.string(), "100", "150", "?"}},
         true,
         "Row 2, \"Dose\""},
        {"line without a count",
         {{(folder / "no_count.dat").string(), "50", "100", "1"}},
         false,
         "no_count.dat, line 3"},
    };
    for (const Case& c : cases) {
        WriteFile(folder / "merged.1d", "older output\n");
        ExpMergeTable table = c.table;
        try {
            MergeExpFiles(table, 1, c.normalise, 10.0, folder / "merged.1d");
            ADD_FAILURE() << c.name << ": no error";
        } catch (const ExpDataError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message_part), std::string::npos)
                << c.name << ": " << error.what();
        }
        EXPECT_EQ(ReadFile(folder / "merged.1d"), "older output\n") << c.name;
        EXPECT_EQ(table, c.table) << c.name;
    }
}

TEST(NormalisationDose, OnlyANumberAboveZero) {
    EXPECT_EQ(NormalisationDose("10"), 10.0);
    EXPECT_EQ(NormalisationDose(" 0.5 "), 0.5);
    for (const char* text : {"0", "-1", "0.0", "ten", ""}) {
        EXPECT_FALSE(NormalisationDose(text)) << text;
    }
}

}  // namespace
}  // namespace korvane
