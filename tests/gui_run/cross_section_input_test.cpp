// The cross-section choices on their way to the engine: "crosssec.dat"
// written beside "strag.dat" by every run that has choices and removed by
// every run that has none; the R33 files of a folder as the Cross Sections
// window lists them.
#include "gui/run/cross_section_input.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/crosssec/crosssec_assignments.h"
#include "gui/run/r33_listing.h"
#include "gui/run/run_error.h"
#include "gui/run/simulation_run.h"
#include "tests/gui_model/temp_folder.h"
#include "tests/gui_run/silica_run_inputs.h"

namespace korvane {
namespace {

using testing::SilicaRunModels;
using testing::TempFolder;
using testing::WriteFile;

constexpr double kSilicon28_amu = 27.9769265;
constexpr double kOxygen16_amu = 15.9949146;

// A made-up ratio table (not physical data).
std::string RatioTable(const std::string& reaction, const std::string& masses, double theta_deg) {
    return "Comment: made up for the tests\n"
           "Source: nowhere\n"
           "Reaction: " +
           reaction +
           "\n"
           "Masses: " +
           masses +
           "\n"
           "Theta: " +
           std::to_string(theta_deg) +
           "\n"
           "Units: rr\n"
           "Data:\n"
           "1000 0 1.2 0\n"
           "2500 0 1.5 0\n"
           "EndData:\n";
}

class CrossSectionInputTest : public ::testing::Test, protected SilicaRunModels {
protected:
    std::filesystem::path crosssec() const {
        return program.Path() / std::string(sintrel::kCrossSectionAssignmentFile);
    }
    RunSetup Inputs() { return RunSetup{settings, run_folder, parameters, target, &choices}; }
    TempFolder tables;
    CrossSectionChoices choices;
};

TEST_F(CrossSectionInputTest, ARunWithChoicesWritesTheirFullPathsForTheEngine) {
    choices.Assign({14, kSilicon28_amu, tables.Path() / "Si28 pp.r33"});
    choices.Assign({8, kOxygen16_amu, tables.Path() / "sub" / ".." / "O16.r33"});
    SimulationRun run(Inputs());
    run.Prepare();

    // The engine's own reader gives the isotopes and the full paths back.
    const auto read = sintrel::read_crosssec_assignment_file(crosssec());
    ASSERT_EQ(read.size(), 2U);
    EXPECT_EQ(read[0].z, 14);
    EXPECT_DOUBLE_EQ(read[0].mass_amu, kSilicon28_amu);
    EXPECT_EQ(read[0].r33_file, tables.Path() / "Si28 pp.r33");
    EXPECT_EQ(read[1].z, 8);
    EXPECT_DOUBLE_EQ(read[1].mass_amu, kOxygen16_amu);
    EXPECT_EQ(read[1].r33_file, tables.Path() / "O16.r33");
    EXPECT_TRUE(std::filesystem::exists(program.Path() / "strag.dat"));
}

TEST_F(CrossSectionInputTest, ARunWithoutChoicesRemovesTheFileOfAnEarlierRun) {
    for (const bool with_list : {true, false}) {
        WriteFile(crosssec(), "14 27.977 /old/Si28.r33\n");
        RunSetup setup = Inputs();
        if (!with_list) setup.cross_sections = nullptr;
        SimulationRun run(setup);
        run.Prepare();
        EXPECT_FALSE(std::filesystem::exists(crosssec())) << with_list;
    }
}

TEST_F(CrossSectionInputTest, AFileNameTheEngineInputCannotHoldStopsTheRunBeforeAnyFileIsTouched) {
    choices.Assign({14, kSilicon28_amu, tables.Path() / "quote\"d.r33"});
    SimulationRun run(Inputs());
    try {
        run.Prepare();
        FAIL() << "the run went on";
    } catch (const RunError& error) {
        EXPECT_NE(std::string(error.what()).find("quote\"d.r33"), std::string::npos)
            << error.what();
    }
    EXPECT_EQ(run.Stage(), RunStage::Ready);
    EXPECT_FALSE(std::filesystem::exists(program.Path() / "strag.dat"));
    EXPECT_FALSE(std::filesystem::exists(crosssec()));
}

TEST(R33Listing, EveryR33FileOfTheFolderIsListedTheUnreadableOnesWithTheReadersMessage) {
    TempFolder folder;
    WriteFile(folder.Path() / "b_Si28.R33",
              RatioTable("28Si(p,p)28Si", "27.977, 1.008, 1.008, 27.977", 165.0));
    WriteFile(folder.Path() / "a_broken.r33", "Reaction: 28Si(p,p)28Si\nData:\n1 2\n");
    WriteFile(folder.Path() / "c_notes.txt", "not a table\n");
    std::filesystem::create_directory(folder.Path() / "d_folder.r33");

    const std::vector<R33ListingRow> rows = ListR33Folder(folder.Path());
    ASSERT_EQ(rows.size(), 2U);
    EXPECT_EQ(rows[0].file, folder.Path() / "a_broken.r33");
    ASSERT_TRUE(rows[0].problem.has_value());
    EXPECT_NE(rows[0].problem->find("a_broken.r33"), std::string::npos) << *rows[0].problem;

    const R33ListingRow& silicon = rows[1];
    EXPECT_FALSE(silicon.problem.has_value()) << silicon.problem.value_or("");
    EXPECT_EQ(silicon.reaction, "28Si(p,p)28Si");
    EXPECT_EQ(silicon.target_z, 14);
    EXPECT_EQ(silicon.target_mass_number, 28);
    EXPECT_DOUBLE_EQ(silicon.theta_deg, 165.0);
    EXPECT_DOUBLE_EQ(silicon.lowest_energy_keV, 1000.0);
    EXPECT_DOUBLE_EQ(silicon.highest_energy_keV, 2500.0);
    EXPECT_EQ(silicon.units, "rr");
    EXPECT_EQ(silicon.source, "nowhere");

    const std::optional<R33Summary> summary = DescribeR33File(silicon.file);
    ASSERT_TRUE(summary.has_value());
    EXPECT_EQ(summary->reaction, "28Si(p,p)28Si");
    EXPECT_FALSE(DescribeR33File(folder.Path() / "gone.r33").has_value());
}

TEST(R33Listing, ATableServesOnlyItsOwnNucleusANaturalOneEveryIsotope) {
    const auto row = [](std::string reaction, int z, int mass_number) {
        R33ListingRow listed;
        listed.file = "/t/x.r33";
        listed.reaction = std::move(reaction);
        listed.target_z = z;
        listed.target_mass_number = mass_number;
        return listed;
    };
    const TargetIsotope silicon28{14, kSilicon28_amu, "28Si"};
    EXPECT_FALSE(AssignmentProblem(row("28Si(p,p)28Si", 14, 28), silicon28).has_value());
    EXPECT_FALSE(AssignmentProblem(row("natSi(p,p)natSi", 14, 0), silicon28).has_value());
    EXPECT_EQ(AssignmentProblem(row("29Si(p,p)29Si", 14, 29), silicon28),
              "x.r33 is a table of 29Si(p,p)29Si, not of 28Si");
    EXPECT_EQ(AssignmentProblem(row("16O(p,p)16O", 8, 16), silicon28),
              "x.r33 is a table of 16O(p,p)16O, not of 28Si");
    R33ListingRow broken = row("", 0, 0);
    broken.problem = "/t/x.r33:3: no Theta";
    EXPECT_EQ(AssignmentProblem(broken, silicon28), "x.r33 cannot be used: /t/x.r33:3: no Theta");
}

}  // namespace
}  // namespace korvane
