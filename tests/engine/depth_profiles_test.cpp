// The depth profiles a simulation returns are the target as the console
// engine writes it into its depth files (".dep"), also after diffusion.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "engine/engine_main.h"
#include "engine/input_reader.h"
#include "engine/simulate.h"
#include "engine_test_support.h"

namespace sintrel {
namespace {

using testing::ContextFixture;
using testing::read_file;

const std::filesystem::path kSource = KORVANE_SOURCE_DIR;

// The columns of every line of a depth file.
std::vector<std::vector<double>> numbers_of(const std::string& text) {
    std::vector<std::vector<double>> rows;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::vector<double> row;
        double value = 0.0;
        while (words >> value) row.push_back(value);
        if (!row.empty()) rows.push_back(row);
    }
    return rows;
}

TEST(DepthProfiles, AreWhatTheConsoleEngineWritesIntoItsDepthFiles) {
    for (const char* folder :
         {"examples/rbs-au-si", "tests/golden/inputs/rbs-diffusion-au-ni-si"}) {
        ContextFixture fixture;
        std::filesystem::create_directory(fixture.folder() / "spc");
        for (const auto& entry : std::filesystem::directory_iterator(kSource / folder)) {
            std::filesystem::copy_file(entry.path(), fixture.folder() / entry.path().filename());
        }
        for (const auto& entry : std::filesystem::directory_iterator(kSource / "data")) {
            if (entry.is_regular_file()) {
                std::filesystem::copy_file(entry.path(),
                                           fixture.folder() / entry.path().filename());
            }
        }
        const PhysicsData data(DataFileLocator({kSource / "data"}));
        const RunResult result = simulate(read_run_input(fixture.context(), RunFiles{}), data);
        ASSERT_EQ(run_engine({}, fixture.context()), 0) << folder;

        ASSERT_EQ(result.depth.composition.size(), result.columns.size());
        for (std::size_t j = 0; j < result.columns.size(); ++j) {
            const auto rows = numbers_of(
                read_file(fixture.folder() / "spc" / (result.columns[j].file_stem + ".dep")));
            ASSERT_EQ(rows.size(), result.depth.middle_depth_1e15_atoms_cm2.size()) << folder;
            for (std::size_t k = 0; k < rows.size(); ++k) {
                // The file prints F11.3, F11.5 and F11.4: equal to half a last digit.
                EXPECT_NEAR(rows[k][0], result.depth.middle_depth_1e15_atoms_cm2[k], 0.5e-3)
                    << folder << " slab " << k;
                EXPECT_NEAR(rows[k][1], result.depth.composition[j][k], 0.5e-5)
                    << folder << " slab " << k;
                EXPECT_NEAR(rows[k][2], result.depth.thickness_1e15_atoms_cm2[k], 0.5e-4)
                    << folder << " slab " << k;
            }
        }
    }
}

}  // namespace
}  // namespace sintrel
