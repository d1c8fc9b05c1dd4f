/*
 * Checks which CSV columns the results view exports for each tab, and from which files. The
 * fixture writes one file for every expected output into a temporary folder. It marks every
 * element, measured spectrum, total and pileup box as visible, checked and with points. Each test
 * then unchecks boxes, empties series or removes files. It reads back the headers, file names and
 * header-line counts that CsvColumns returns.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "gui/results/export_columns.h"
#include "tests/gui_model/temp_folder.h"

namespace korvane {
namespace {

using testing::TempFolder;
using testing::WriteFile;
using Texts = std::vector<std::string>;

// Tab indexes into each box array: energy, detail, composition in Å, composition in E15.
constexpr std::size_t kEnergy = 0;
constexpr std::size_t kDetail = 1;
constexpr std::size_t kCompositionA = 2;
constexpr std::size_t kCompositionE15 = 3;

// A column needs all three flags; each of the two variants below fails exactly one of them.
const ShownBox kShown{.visible = true, .checked = true, .has_points = true};
const ShownBox kUnchecked{.visible = true, .checked = false, .has_points = true};
const ShownBox kNoPoints{.visible = true, .checked = true, .has_points = false};

Texts Headers(const std::vector<CsvColumn>& columns) {
    Texts headers;
    for (const CsvColumn& column : columns) headers.push_back(column.header);
    return headers;
}

Texts FileNames(const std::vector<CsvColumn>& columns) {
    Texts names;
    // Only the file name is compared, because the folder name is random.
    for (const CsvColumn& column : columns) names.push_back(column.file.filename().string());
    return names;
}

// A run on Si_a, O and Si_b (keys 14a, 08, 14b) with measured spectra in
// slots 0, 2 and 3, every file present (the total files in lower case, as
// the engine writes them) and every box checked with points.
class CsvColumnsTest : public ::testing::Test {
protected:
    CsvColumnsTest() {
        for (const char* name :
             {"exp_01.eng", "exp_03.eng", "exp_04.eng", "meis.eng", "meis.epup", "14a.teng",
              "14a.eng", "14a.pdepA", "14a.pdep", "08.teng", "08.eng", "08.pdepA", "08.pdep",
              "14b.teng", "14b.eng", "14b.pdepA", "14b.pdep"}) {
            WriteFile(folder_ / name, " 1.0 1.0 1.0\n");
        }
        view_.folder = folder_.Path();
        view_.element_names = {std::string("Si_a"), std::string("O"), std::string("Si_b")};
        view_.file_keys = {std::string("14a"), std::string("08"), std::string("14b")};
        for (std::size_t slot = 0; slot < 3; ++slot) view_.elements[slot].fill(kShown);
        // Slot n reads exp_0(n+1).eng. Slot 1 stays unset, so there is no exp_02 column.
        for (std::size_t slot : {0, 2, 3}) view_.experimental[slot].fill(kShown);
        view_.total.fill(kShown);
        view_.pileup.fill(kShown);
    }

    TempFolder folder_;
    ResultsView view_;
};

TEST_F(CsvColumnsTest, EnergyTabHeadersAndFilesInSlotOrder) {
    const std::vector<CsvColumn> columns = CsvColumns(view_, ResultsTab::EnergySpectra);
    // Measured headers count the included spectra ("Experiment", then "_2", "_3"), not slot
    // numbers. Element headers drop the tag, so Si_a and Si_b both show as "Si". This tab reads
    // the .teng files.
    EXPECT_EQ(Headers(columns), (Texts{"Experiment", "Experiment_2", "Experiment_3", "Total Spc",
                                       "pileup spc", "Si", "O", "Si"}));
    EXPECT_EQ(FileNames(columns), (Texts{"exp_01.eng", "exp_03.eng", "exp_04.eng", "meis.eng",
                                         "meis.epup", "14a.teng", "08.teng", "14b.teng"}));
}

TEST_F(CsvColumnsTest, DetailTabTakesTheEnergyTabsChoiceAndTheLayerSpectra) {
    // The Detail tab's own boxes do not count.
    view_.elements[1][kDetail] = kUnchecked;
    view_.experimental[0][kDetail] = kUnchecked;
    view_.total[kDetail] = kUnchecked;
    view_.elements[2][kEnergy] = kUnchecked;
    view_.pileup[kEnergy] = kNoPoints;
    const std::vector<CsvColumn> columns = CsvColumns(view_, ResultsTab::EnergyDetail);
    EXPECT_EQ(Headers(columns),
              (Texts{"Experiment", "Experiment_2", "Experiment_3", "Total Spc", "Si", "O"}));
    EXPECT_EQ(FileNames(columns),
              (Texts{"exp_01.eng", "exp_03.eng", "exp_04.eng", "meis.eng", "14a.eng", "08.eng"}));
}

TEST_F(CsvColumnsTest, AColumnNeedsItsBoxCheckedPointsInItsSeriesAndItsFile) {
    // Of the measured spectra, only slot 3 remains, and it takes the plain "Experiment" header.
    // The removed files drop the pileup and O columns.
    view_.experimental[0][kEnergy] = kUnchecked;
    view_.experimental[2][kEnergy] = kNoPoints;
    std::filesystem::remove(folder_ / "meis.epup");
    std::filesystem::remove(folder_ / "08.teng");
    view_.elements[2][kEnergy] = kNoPoints;
    EXPECT_EQ(Headers(CsvColumns(view_, ResultsTab::EnergySpectra)),
              (Texts{"Experiment", "Total Spc", "Si"}));
}

TEST_F(CsvColumnsTest, CompositionTabsTakeTheirOwnBoxesAndDepthProfiles) {
    view_.elements[0][kCompositionA] = kUnchecked;
    view_.elements[2][kCompositionE15] = kNoPoints;
    // Each composition tab reads its own boxes: the Å tab drops Si_a and uses .pdepA files, while
    // the E15 tab drops Si_b and uses .pdep files.
    const std::vector<CsvColumn> angstrom = CsvColumns(view_, ResultsTab::CompositionA);
    EXPECT_EQ(Headers(angstrom), (Texts{"O", "Si"}));
    EXPECT_EQ(FileNames(angstrom), (Texts{"08.pdepA", "14b.pdepA"}));
    const std::vector<CsvColumn> areal = CsvColumns(view_, ResultsTab::CompositionE15);
    EXPECT_EQ(Headers(areal), (Texts{"Si", "O"}));
    EXPECT_EQ(FileNames(areal), (Texts{"14a.pdep", "08.pdep"}));
}

TEST_F(CsvColumnsTest, TheHeaderCountOfEachMeasuredSpectrumComesFromTheDetector) {
    Texts asked;
    // The detector is asked only about measured spectra, in slot order. Its count is stored in
    // header_lines; other columns keep 0.
    const HeadSkipDetector detector = [&asked](const std::filesystem::path& file) {
        asked.push_back(file.filename().string());
        return file.filename() == "exp_03.eng" ? std::size_t{3} : std::size_t{1};
    };
    const std::vector<CsvColumn> columns = CsvColumns(view_, ResultsTab::EnergySpectra, detector);
    EXPECT_EQ(asked, (Texts{"exp_01.eng", "exp_03.eng", "exp_04.eng"}));
    std::vector<std::size_t> header_lines;
    for (const CsvColumn& column : columns) header_lines.push_back(column.header_lines);
    EXPECT_EQ(header_lines, (std::vector<std::size_t>{1, 3, 1, 0, 0, 0, 0, 0}));
    // Without a detector nothing is passed over.
    for (const CsvColumn& column : CsvColumns(view_, ResultsTab::EnergySpectra)) {
        EXPECT_EQ(column.header_lines, 0u) << column.file;
    }
}

}  // namespace
}  // namespace korvane
